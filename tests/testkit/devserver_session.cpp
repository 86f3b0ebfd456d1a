// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "devserver_session.h"

#include <QCoreApplication>
#include <QTest>

namespace {

DevServerSession* running = nullptr;

void stopRunning()
{
    delete running;
    running = nullptr;
}

} // namespace

DevServerSession* DevServerSession::shared()
{
    if (running)
        return running;
    auto session = std::unique_ptr<DevServerSession>(new DevServerSession);
    const QString error = session->_process.start();
    if (!error.isEmpty()) {
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        return nullptr;
    }
    session->_http = std::make_unique<TestHttp>(session->url(), session->key());
    running = session.release();
    qAddPostRoutine(stopRunning);
    return running;
}

SignedInUser DevServerSession::user(const QString& email)
{
    if (!_users.contains(email))
        _users.insert(email, _http->signIn(email));
    return _users.value(email);
}

void DevServerSession::failNext(const QString& path, int status, int count, const QString& method)
{
    QJsonObject body{{"path", path}, {"status", status}, {"count", count}};
    if (!method.isEmpty())
        body.insert("method", method);
    tool(QStringLiteral("fail"), body);
}

void DevServerSession::dropNext(const QString& path, const QString& method, int count)
{
    tool(QStringLiteral("drop"), {{"path", path}, {"method", method}, {"count", count}});
}

void DevServerSession::delay(const QString& path, int milliseconds, int count)
{
    tool(QStringLiteral("delay"), {{"path", path}, {"milliseconds", milliseconds}, {"count", count}});
}

void DevServerSession::closeWebsockets() { tool(QStringLiteral("close-websockets"), {}); }

void DevServerSession::changeSettings(const QJsonObject& settings) { tool(QStringLiteral("settings"), settings); }

void DevServerSession::reset() { tool(QStringLiteral("reset"), {}); }

void DevServerSession::tool(const QString& name, const QJsonObject& body)
{
    const HttpReply reply = _http->postJson(QStringLiteral("/devserver/v1/") + name, body);
    if (reply.status != 200)
        QTest::qFail(qPrintable(QStringLiteral("devserver switch %1 refused: %2").arg(name, QString::fromUtf8(reply.body))),
                     __FILE__, __LINE__);
}
