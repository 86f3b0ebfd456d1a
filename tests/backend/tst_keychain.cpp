// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend_client.h"
#include "blocking_wait.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

// The credential store through the real QtKeychain. Run by `with_keyring`, which gives it a
// private D-Bus session with an unlocked gnome-keyring (OMBREL_KEYRING_READY set), or none at all.
class TestKeychain : public QObject {
    Q_OBJECT

private:
    // Readiness comes only from this environment variable, so each of the two tests below runs in
    // one kind of session and skips in the other.
    static bool keyringReady() { return qEnvironmentVariableIsSet("OMBREL_KEYRING_READY"); }

    // True when some file below the home folder holds `secret` in the clear.
    static bool writtenInTheClear(const QByteArray& secret)
    {
        // Walks every regular and hidden file under the home folder, including subfolders. A file
        // that cannot be opened is passed over, not counted as holding the secret.
        QDirIterator files(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(secret))
                return true;
        }
        return false;
    }

private slots:
    void sessionsRoundTripAndStaySeparate()
    {
        if (!keyringReady())
            QSKIP("no keyring in this run");
        const BackendConfig config = BackendConfig::make("http://127.0.0.1:54321", "key");
        // Two stores are built from one config but with different services, so the test can show
        // that saving or clearing under one service leaves the other alone.
        auto app = BackendClient::keychainStore(KeychainSessionStore::applicationService, config);
        auto cli = BackendClient::keychainStore(KeychainSessionStore::cliService, config);
        QVERIFY(blockingWait(cli->available()));
        QVERIFY(blockingWait(app->save("application-session-secret")));
        QVERIFY(blockingWait(cli->save("cli-session-secret")));

        // A fresh store for the same service must still find the secret, so the value is kept in
        // the keyring and not only in the first store object.
        auto reopened = BackendClient::keychainStore(KeychainSessionStore::applicationService, config);
        QCOMPARE(blockingWait(reopened->load()), std::optional<QByteArray>("application-session-secret"));
        QCOMPARE(blockingWait(cli->load()), std::optional<QByteArray>("cli-session-secret"));

        // Clearing the application session must leave the CLI session in place. The last clear
        // leaves the keyring without either entry for later runs.
        blockingWait(app->clear());
        QCOMPARE(blockingWait(reopened->load()), std::nullopt);
        QCOMPARE(blockingWait(cli->load()), std::optional<QByteArray>("cli-session-secret"));
        blockingWait(cli->clear());
    }

    void withoutACredentialStoreNothingIsWritten()
    {
        if (keyringReady())
            QSKIP("a keyring is running");
        const BackendConfig config = BackendConfig::make("http://127.0.0.1:54321", "key");
        auto store = BackendClient::keychainStore(KeychainSessionStore::applicationService, config);
        // With no keyring, availability, saving and loading all report nothing there instead of
        // falling back somewhere else.
        QVERIFY(!blockingWait(store->available()));
        QVERIFY(!blockingWait(store->save("session-without-a-keyring")));
        QCOMPARE(blockingWait(store->load()), std::nullopt);
        // Searches every file under home for the exact text passed to save, to show that the
        // failed save did not write it to a plain file instead.
        QVERIFY(!writtenInTheClear("session-without-a-keyring"));
    }
};

QTEST_GUILESS_MAIN(TestKeychain)
#include "tst_keychain.moc"
