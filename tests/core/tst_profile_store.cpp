// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/profile_store.h"
#include "util/errors.h"
#include "util/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class ProfileStoreTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir _dir;
    QString profileFile() const { return _dir.filePath(QStringLiteral("profile.json")); }
    void writeProfile(const QByteArray& text) { files::writeAtomically(profileFile(), text); }

private slots:
    void init() { QFile::remove(profileFile()); }

    void savesCompactJsonInKeyOrder()
    {
        ProfileStore store(Profile::empty(), _dir.path());
        const Profile profile = Profile::empty().copyWith(
            {.displayName = QStringLiteral("Ålle \"A\""), .gitBranch = QStringLiteral("main"), .themeChoice = ThemeChoice::dark});
        store.save(profile);
        QCOMPARE(files::read(profileFile()),
                 QByteArray("{\"displayName\":\"Ålle \\\"A\\\"\",\"gitRemoteUrl\":null,\"gitBranch\":\"main\","
                            "\"gitAuthorName\":null,\"gitAuthorEmail\":null,\"themeChoice\":\"dark\"}"));
        ProfileStore again(Profile::empty(), _dir.path());
        again.load();
        QCOMPARE(again.profile(), profile);
        QVERIFY(!again.profile().gitRemoteUrl);
    }

    void missingFileGivesTheEmptyProfileAndWritesNothing()
    {
        ProfileStore store(Profile::empty().copyWith({.displayName = QStringLiteral("x")}), _dir.path());
        store.load();
        QCOMPARE(store.profile(), Profile::empty());
        QVERIFY(!QFile::exists(profileFile()));
    }

    void loadFallbacks_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<int>("theme");
        QTest::newRow("whitespace only") << QByteArray(" \n\t ") << "" << int(ThemeChoice::system);
        QTest::newRow("not JSON") << QByteArray("{oops") << "" << int(ThemeChoice::system);
        QTest::newRow("an array") << QByteArray("[1]") << "" << int(ThemeChoice::system);
        QTest::newRow("number as name empties everything")
            << QByteArray("{\"displayName\":3,\"themeChoice\":\"dark\"}") << "" << int(ThemeChoice::system);
        QTest::newRow("theme in other case")
            << QByteArray("{\"displayName\":\"Eva\",\"themeChoice\":\"Dark\"}") << "Eva" << int(ThemeChoice::system);
        QTest::newRow("no theme") << QByteArray("{\"displayName\":\"Eva\"}") << "Eva" << int(ThemeChoice::system);
        QTest::newRow("theme not text") << QByteArray("{\"themeChoice\":1}") << "" << int(ThemeChoice::system);
        QTest::newRow("light") << QByteArray("{\"themeChoice\":\"light\"}") << "" << int(ThemeChoice::light);
    }
    void loadFallbacks()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, displayName);
        QFETCH(int, theme);
        writeProfile(text);
        ProfileStore store(Profile::empty(), _dir.path());
        store.load();
        QCOMPARE(store.profile().displayName, displayName);
        QCOMPARE(int(store.profile().themeChoice), theme);
        QCOMPARE(files::read(profileFile()), text);
    }

    void aPipeGivesTheEmptyProfileWithoutWaiting()
    {
        QVERIFY(::mkfifo(QFile::encodeName(profileFile()).constData(), 0644) == 0);
        ProfileStore store(Profile::empty().copyWith({.displayName = QStringLiteral("x")}), _dir.path());
        store.load();
        QCOMPARE(store.profile(), Profile::empty());
    }

    void copyWithKeepsWhatIsNotGiven()
    {
        const Profile base
            = Profile::empty().copyWith({.gitRemoteUrl = QStringLiteral("u"), .gitAuthorName = QStringLiteral("n")});
        const Profile changed = base.copyWith({.themeChoice = ThemeChoice::light});
        QCOMPARE(changed.gitRemoteUrl, std::optional<QString>(QStringLiteral("u")));
        QCOMPARE(changed.gitAuthorName, std::optional<QString>(QStringLiteral("n")));
        QCOMPARE(changed.themeChoice, ThemeChoice::light);
    }

    void failedSaveKeepsTheNewProfileInMemory()
    {
        const QString blocked = _dir.filePath(QStringLiteral("blocked"));
        QVERIFY(QFile(blocked).open(QIODevice::WriteOnly));
        ProfileStore store(Profile::empty(), blocked + QStringLiteral("/sub"));
        const Profile profile = Profile::empty().copyWith({.displayName = QStringLiteral("Ny")});
        QVERIFY_THROWS_EXCEPTION(OmbrelError, store.save(profile));
        QCOMPARE(store.profile(), profile);
    }
};

QTEST_GUILESS_MAIN(ProfileStoreTest)
#include "tst_profile_store.moc"
