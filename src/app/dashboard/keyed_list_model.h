// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/list_edits.h"

#include <QAbstractListModel>

// A list model whose rows follow a keyed list step by step (planListEdits), so views keep their
// delegates for the rows that stay.
class KeyedListModel : public QAbstractListModel {
protected:
    using QAbstractListModel::QAbstractListModel;

    // Applies the edits to `rows` (a QList, or anything with its remove, insert and move) and
    // announces every step; an inserted row is made by makeRow from the row of `source` at the same
    // place.
    template<typename Rows, typename Source, typename MakeRow>
    void applyEdits(const QList<ListEdit>& edits, Rows& rows, const Source& source, MakeRow makeRow)
    {
        for (const ListEdit& edit : edits) {
            switch (edit.kind) {
            case ListEdit::Remove:
                beginRemoveRows({}, edit.first, edit.last);
                rows.remove(edit.first, edit.last - edit.first + 1);
                endRemoveRows();
                break;
            case ListEdit::Insert:
                beginInsertRows({}, edit.first, edit.last);
                for (int row = edit.first; row <= edit.last; ++row)
                    rows.insert(row, makeRow(source[row]));
                endInsertRows();
                break;
            case ListEdit::Move:
                beginMoveRows({}, edit.from, edit.from, {}, edit.first);
                rows.move(edit.from, edit.first);
                endMoveRows();
                break;
            }
        }
    }
};
