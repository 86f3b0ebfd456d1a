// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QObject>
#include <QString>

#include <utility>

// Mirrors a list model's rows in a plain list from its row signals alone: rowsInserted,
// rowsRemoved, rowsMoved and modelReset change the list as they say, dataChanged reads the rows it
// names again. A step reported wrongly (a move one row off, a changed row not reported) leaves the
// mirror different from the model. Each row is its key and its display text in the given roles.
class RowReplay : public QObject {
public:
    using Row = std::pair<QString, QString>;

    RowReplay(const QAbstractItemModel& model, int keyRole, int textRole);

    QList<Row> mirror() const { return _mirror; }
    // The rows as the model holds them now.
    QList<Row> rows() const;

private:
    Row _rowAt(int row) const;
    void _moved(int first, int last, int destination);

    const QAbstractItemModel& _model;
    int _keyRole;
    int _textRole;
    QList<Row> _mirror;
};
