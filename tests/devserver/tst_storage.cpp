// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "devserver_session.h"

#include <QJsonObject>
#include <QTest>

// Objects of the "attachments" bucket: each user reads and writes only their own folder.
class TestStorage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        _server = DevServerSession::shared();
        QVERIFY(_server);
        _http = &_server->http();
        _alice = _server->user("alice@example.com");
        _bob = _server->user("bob@example.com");
    }

    void uploadThenDownload()
    {
        const QString path = objectPath(_alice, "0123456789abcdef.png");
        const HttpReply uploaded = upload("POST", _alice, path, "first bytes", {{"Content-Type", "image/png"}});
        QCOMPARE(uploaded.status, 200);
        QCOMPARE(uploaded.object().value("Key").toString(), "attachments/" + _alice.id + "/0123456789abcdef.png");
        QVERIFY(!uploaded.object().value("Id").toString().isEmpty());

        const HttpReply downloaded = _http->get(path, _alice.accessToken);
        QCOMPARE(downloaded.status, 200);
        QCOMPARE(downloaded.body, "first bytes");
        QCOMPARE(downloaded.header("Content-Type"), "image/png");
        QCOMPARE(_http->get(authenticatedPath(_alice, "0123456789abcdef.png"), _alice.accessToken).body, "first bytes");
    }

    void existingObjectIsReplacedOnlyWhenAskedTo()
    {
        const QString path = objectPath(_alice, "replace.bin");
        QCOMPARE(upload("POST", _alice, path, "one").status, 200);

        const HttpReply duplicate = upload("POST", _alice, path, "two", {{"x-upsert", "false"}});
        QCOMPARE(duplicate.status, 400);
        QCOMPARE(duplicate.object().value("statusCode").toString(), "409");
        QCOMPARE(_http->get(path, _alice.accessToken).body, "one");

        QCOMPARE(upload("POST", _alice, path, "three", {{"x-upsert", "true"}}).status, 200);
        QCOMPARE(_http->get(path, _alice.accessToken).body, "three");
        QCOMPARE(upload("PUT", _alice, path, "four").status, 200);
        QCOMPARE(_http->get(path, _alice.accessToken).body, "four");
    }

    void otherUsersCannotReadOrWriteTheFolder()
    {
        const QString path = objectPath(_alice, "private.png");
        QCOMPARE(upload("POST", _alice, path, "alice's").status, 200);

        const HttpReply read = _http->get(path, _bob.accessToken);
        QCOMPARE(read.status, 400);
        QCOMPARE(read.object().value("statusCode").toString(), "404");
        QCOMPARE(read.object().value("code").toString(), "NoSuchKey");

        for (const char* method : {"POST", "PUT"}) {
            const HttpReply written = upload(method, _bob, path, "bob's", {{"x-upsert", "true"}});
            QCOMPARE(written.status, 400);
            QCOMPARE(written.object().value("statusCode").toString(), "403");
        }
        const HttpReply planted = upload("POST", _bob, objectPath(_alice, "planted.png"), "bob's");
        QCOMPARE(planted.object().value("statusCode").toString(), "403");
        QCOMPARE(_http->send("DELETE", path, {}, {}, _bob.accessToken).object().value("statusCode").toString(), "404");

        const HttpReply anonymous = _http->get(path);
        QCOMPARE(anonymous.status, 400);
        QCOMPARE(anonymous.object().value("message").toString(), "Bucket not found");
        QCOMPARE(upload("POST", {}, objectPath(_alice, "anon.png"), "anon").status, 400);

        QCOMPARE(_http->get(path, _alice.accessToken).body, "alice's");
        QCOMPARE(_http->get(objectPath(_alice, "planted.png"), _alice.accessToken).object().value("statusCode").toString(),
                 "404");
    }

    void deleteRemovesTheObject()
    {
        const QString path = objectPath(_alice, "gone.png");
        QCOMPARE(upload("POST", _alice, path, "bytes").status, 200);
        QCOMPARE(_http->send("DELETE", path, {}, {}, _alice.accessToken).status, 200);
        QCOMPARE(_http->get(path, _alice.accessToken).object().value("code").toString(), "NoSuchKey");
    }

    void badNamesAndTokensAreRefused()
    {
        const HttpReply nonAscii = upload("POST", _alice, objectPath(_alice, "b%C3%A5t.png"), "x");
        QCOMPARE(nonAscii.status, 400);
        QCOMPARE(nonAscii.object().value("code").toString(), "InvalidKey");
        QCOMPARE(upload("POST", _alice, "/storage/v1/object/nobucket/" + _alice.id + "/x.png", "x")
                     .object()
                     .value("statusCode")
                     .toString(),
                 "404");
        SignedInUser forged = _alice;
        forged.accessToken += "x";
        QCOMPARE(upload("POST", forged, objectPath(_alice, "forged.png"), "x").object().value("statusCode").toString(), "403");
    }

private:
    static QString objectPath(const SignedInUser& owner, const QString& file)
    {
        return "/storage/v1/object/attachments/" + owner.id + "/" + file;
    }

    static QString authenticatedPath(const SignedInUser& owner, const QString& file)
    {
        return "/storage/v1/object/authenticated/attachments/" + owner.id + "/" + file;
    }

    HttpReply upload(const QByteArray& method, const SignedInUser& user, const QString& path, const QByteArray& bytes,
                     Headers headers = {})
    {
        if (headers.isEmpty() || headers.first().first != "Content-Type")
            headers.prepend({"Content-Type", "application/octet-stream"});
        return _http->send(method, path, bytes, headers, user.accessToken);
    }

    DevServerSession* _server = nullptr;
    TestHttp* _http = nullptr;
    SignedInUser _alice;
    SignedInUser _bob;
};

QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
