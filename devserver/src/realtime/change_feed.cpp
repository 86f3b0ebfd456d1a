// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "change_feed.h"

#include <QJsonDocument>

namespace {

const QString channel = QStringLiteral("realtime_changes");

} // namespace

ChangeFeed::ChangeFeed(const QString& conninfo, PgConnection& admin, QObject* parent)
    : QObject(parent), _listener(conninfo), _admin(admin)
{
    _listener.exec(QStringLiteral("listen realtime_changes"));
    _notifier = std::make_unique<QSocketNotifier>(_listener.socket(), QSocketNotifier::Read);
    connect(_notifier.get(), &QSocketNotifier::activated, this, &ChangeFeed::readNotifications);
}

void ChangeFeed::readNotifications()
{
    QList<QString> ids;
    try {
        ids = _listener.takeNotifications(channel);
    } catch (const PgError& error) {
        _notifier->setEnabled(false);
        emit lost(error.message);
        return;
    }
    for (const QString& id : ids) {
        try {
            emit changed(takeChange(id));
        } catch (const PgError& error) {
            qWarning().noquote() << "realtime: cannot read change" << id << ":" << error.message;
        }
    }
}

TableChange ChangeFeed::takeChange(const QString& id)
{
    const PgResult row
        = _admin.exec(QStringLiteral("delete from realtime.changes where id = $1::bigint returning schema_name, table_name,"
                                     " type, coalesce(record, '{}')::text, coalesce(old_record, '{}')::text,"
                                     " to_char(commit_timestamp at time zone 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"')"),
                      {id});
    if (row.rows() == 0)
        throw PgError(QStringLiteral("P0002"), QStringLiteral("change is gone"), {}, {});
    return TableChange{row.text(0, 0),
                       row.text(0, 1),
                       row.text(0, 2),
                       QJsonDocument::fromJson(row.bytes(0, 3)).object(),
                       QJsonDocument::fromJson(row.bytes(0, 4)).object(),
                       row.text(0, 5)};
}
