// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "request_admission.h"

#include "storage/storage_api.h"

#include <QJsonObject>

namespace {

const QString realtimePath = QStringLiteral("/realtime/v1/websocket");

bool isStorage(const QString& path) { return path.startsWith(QLatin1String("/storage/v1/")); }

} // namespace

RequestAdmission::RequestAdmission(const CallerResolver& callers) : _callers(callers) {}

std::optional<ApiResponse> RequestAdmission::refusal(const RequestHead& head) const
{
    if (head.malformed)
        return badFraming();
    if (!head.hasBody())
        return std::nullopt;
    if (behindGateway(head.request.path)) {
        if (auto rejection = _callers.rejectApiKey(head.request))
            return rejection;
    }
    if (head.contentLength.value_or(0) > bodyLimit(head.request.path))
        return bodyTooLarge(head.request.path);
    return std::nullopt;
}

bool RequestAdmission::behindGateway(const QString& path)
{
    return path.startsWith(QLatin1String("/auth/v1/")) || path.startsWith(QLatin1String("/rest/v1/")) || isStorage(path)
        || path == realtimePath;
}

qint64 RequestAdmission::bodyLimit(const QString& path) { return isStorage(path) ? StorageApi::maxObjectSize : maxJsonBody; }

ApiResponse RequestAdmission::headTooLarge()
{
    return ApiResponse::json(431, QJsonObject{{"message", "Request Header Fields Too Large"}});
}

ApiResponse RequestAdmission::badFraming() { return ApiResponse::json(400, QJsonObject{{"message", "Bad Request"}}); }

ApiResponse RequestAdmission::bodyTooLarge(const QString& path)
{
    if (isStorage(path))
        return StorageApi::objectTooLarge();
    return ApiResponse::json(413, QJsonObject{{"message", "Request Entity Too Large"}});
}
