// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "row_replay.h"

RowReplay::RowReplay(const QAbstractItemModel& model, int keyRole, int textRole)
    : _model(model), _keyRole(keyRole), _textRole(textRole), _mirror(rows())
{
    connect(&model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        for (int row = first; row <= last; ++row)
            _mirror.insert(row, _rowAt(row));
    });
    connect(&model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { _mirror.remove(first, last - first + 1); });
    connect(&model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int destination) {
                _moved(first, last, destination);
            });
    connect(&model, &QAbstractItemModel::modelReset, this, [this] { _mirror = rows(); });
    connect(&model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
            _mirror[row] = _rowAt(row);
    });
}

QList<RowReplay::Row> RowReplay::rows() const
{
    QList<Row> rows;
    for (int row = 0; row < _model.rowCount(); ++row)
        rows.append(_rowAt(row));
    return rows;
}

RowReplay::Row RowReplay::_rowAt(int row) const
{
    const QModelIndex index = _model.index(row, 0);
    return {_model.data(index, _keyRole).toString(), _model.data(index, _textRole).toString()};
}

// The destination counts rows before the move, as beginMoveRows takes it.
void RowReplay::_moved(int first, int last, int destination)
{
    const int count = last - first + 1;
    const QList<Row> moving = _mirror.mid(first, count);
    _mirror.remove(first, count);
    const int at = destination > first ? destination - count : destination;
    for (int i = 0; i < count; ++i)
        _mirror.insert(at + i, moving[i]);
}
