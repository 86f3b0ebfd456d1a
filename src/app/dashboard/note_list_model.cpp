// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/note_list_model.h"

#include "dashboard/list_edits.h"
#include "dashboard/note_card_rules.h"

#include <QDateTime>
#include <QSet>
#include <QUrl>

namespace {

QDateTime toDateTime(const Timestamp& time) { return QDateTime::fromMSecsSinceEpoch(time.millis(), Qt::UTC); }

QStringList idsOf(const NoteList& notes)
{
    QStringList ids;
    ids.reserve(notes.size());
    for (const NotePtr& note : notes)
        ids.append(note->id);
    return ids;
}

// Rows are keyed by note id, so a list that holds an id twice (two files claiming one id) shows the
// first of them only.
NoteList firstOfEachId(const NoteList& notes)
{
    QSet<QString> seen;
    seen.reserve(notes.size());
    NoteList unique;
    unique.reserve(notes.size());
    for (const NotePtr& note : notes) {
        if (!seen.contains(note->id)) {
            seen.insert(note->id);
            unique.append(note);
        }
    }
    return unique;
}

quintptr keyOf(const NotePtr& note) { return quintptr(note.get()); }

QUrl imageUrl(const Note& note, const QString& notesDir)
{
    const QString path = note_card::firstImagePath(note, notesDir);
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

} // namespace

NoteListModel::Stamp NoteListModel::Stamp::of(const NotePtr& note)
{
    return {note.get(), note->modifiedAt.micros(), note->favorite, note->trashed, note->title, note->tags, note->attachments};
}

NoteListModel::NoteListModel(QString notesDir, QObject* parent) : KeyedListModel(parent), _notesDir(std::move(notesDir)) {}

int NoteListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QHash<int, QByteArray> NoteListModel::roleNames() const
{
    return {
        {NoteIdRole, "noteId"},           {TitleRole, "title"},       {PreviewRole, "preview"}, {TagsRole, "tags"},
        {AttachmentsRole, "attachments"}, {FavoriteRole, "favorite"}, {TrashedRole, "trashed"}, {CreatedAtRole, "createdAt"},
        {ModifiedAtRole, "modifiedAt"},   {ImageUrlRole, "imageUrl"},
    };
}

QVariant NoteListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Note& note = *_rows.at(index.row()).note;
    switch (role) {
    case NoteIdRole: return note.id;
    case TitleRole: return note.title;
    case PreviewRole: return note.preview();
    case TagsRole: return note.tags;
    case AttachmentsRole: return note.attachments;
    case FavoriteRole: return note.favorite;
    case TrashedRole: return note.trashed;
    case CreatedAtRole: return toDateTime(note.createdAt);
    case ModifiedAtRole: return toDateTime(note.modifiedAt);
    case ImageUrlRole: return imageUrl(note, _notesDir);
    default: return {};
    }
}

void NoteListModel::setNotes(const NoteList& given)
{
    const int before = count();
    if (const std::optional<QList<quintptr>> keys = _rowKeysOf(given)) {
        _follow(given, planListEdits(_rowKeys(), *keys, editLimit));
    } else {
        const NoteList notes = firstOfEachId(given);
        _follow(notes, planListEdits(_ids(), idsOf(notes), editLimit));
    }
    if (count() != before)
        emit countChanged();
}

void NoteListModel::_follow(const NoteList& notes, const std::optional<QList<ListEdit>>& edits)
{
    if (edits) {
        applyEdits(*edits, _rows, notes, [](const NotePtr& note) { return Row{note, Stamp::of(note)}; });
        _refreshChangedRows(notes);
    } else {
        _replaceAll(notes);
    }
}

// Rows hold notes of distinct ids, so when every note of a list already has a row and none comes
// twice, the notes' addresses stand for their ids one to one, and the rows follow the list without
// reading an id (the usual case while a search is typed on).
std::optional<QList<quintptr>> NoteListModel::_rowKeysOf(const NoteList& notes) const
{
    if (notes.size() > _rows.size())
        return std::nullopt;
    const QList<quintptr> rowKeys = _rowKeys();
    const QSet<quintptr> shown(rowKeys.cbegin(), rowKeys.cend());
    QSet<quintptr> seen;
    seen.reserve(notes.size());
    QList<quintptr> keys;
    keys.reserve(notes.size());
    for (const NotePtr& note : notes) {
        const quintptr key = keyOf(note);
        if (!shown.contains(key) || seen.contains(key))
            return std::nullopt;
        seen.insert(key);
        keys.append(key);
    }
    return keys;
}

QList<quintptr> NoteListModel::_rowKeys() const
{
    QList<quintptr> keys;
    keys.reserve(_rows.size());
    for (const Row& row : _rows)
        keys.append(keyOf(row.note));
    return keys;
}

void NoteListModel::_replaceAll(const NoteList& notes)
{
    beginResetModel();
    _rows.clear();
    _rows.reserve(notes.size());
    for (const NotePtr& note : notes)
        _rows.append({note, Stamp::of(note)});
    endResetModel();
}

// Reports new data in runs of neighbouring rows whose note differs from what was last reported.
void NoteListModel::_refreshChangedRows(const NoteList& notes)
{
    int runStart = -1;
    for (int row = 0; row <= _rows.size(); ++row) {
        bool changed = false;
        if (row < _rows.size()) {
            Stamp now = Stamp::of(notes[row]);
            changed = !(now == _rows[row].stamp);
            if (changed)
                _rows[row] = {notes[row], std::move(now)};
        }
        if (changed && runStart < 0)
            runStart = row;
        if (!changed && runStart >= 0) {
            emit dataChanged(index(runStart), index(row - 1));
            runStart = -1;
        }
    }
}

QStringList NoteListModel::_ids() const
{
    QStringList ids;
    ids.reserve(_rows.size());
    for (const Row& row : _rows)
        ids.append(row.note->id);
    return ids;
}
