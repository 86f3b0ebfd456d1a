// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/note_list_model.h"

#include "dashboard/list_edits.h"
#include "dashboard/note_card_rules.h"

#include <QDateTime>
#include <QHash>
#include <QUrl>

#include <numeric>
#include <vector>

namespace {

QDateTime toDateTime(const Timestamp& time) { return QDateTime::fromMSecsSinceEpoch(time.millis(), Qt::UTC); }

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

bool NoteListModel::Stamp::matches(const Note& note) const
{
    return record == &note && modifiedAt == note.modifiedAt.micros() && favorite == note.favorite && trashed == note.trashed
        && (title.isSharedWith(note.title) || title == note.title) && (tags.isSharedWith(note.tags) || tags == note.tags)
        && (attachments.isSharedWith(note.attachments) || attachments == note.attachments);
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
    std::optional<Keyed> keyed = _keyedByRecord(given);
    if (!keyed)
        keyed = _keyedById(given);
    if (const std::optional<QList<ListEdit>> edits = planListEdits(_rowNumbers(), keyed->keys, editLimit)) {
        applyEdits(*edits, _rows, keyed->notes, [](const NotePtr& note) { return Row{note, Stamp::of(note)}; });
        _refreshChangedRows(keyed->notes);
    } else {
        _replaceAll(*keyed);
    }
    if (count() != before)
        emit countChanged();
}

// Rows hold notes of distinct ids, so when every note of a list already has a row and none comes
// twice, the notes' addresses stand for their ids one to one, and the rows follow the list without
// reading an id (the usual case while a search is typed on).
std::optional<NoteListModel::Keyed> NoteListModel::_keyedByRecord(const NoteList& notes) const
{
    if (notes.size() > _rows.size())
        return std::nullopt;
    QHash<const Note*, qsizetype> rowOf;
    rowOf.reserve(_rows.size());
    for (qsizetype row = 0; row < _rows.size(); ++row)
        rowOf.insert(_rows[row].note.get(), row);
    std::vector<bool> taken(size_t(_rows.size()), false);
    Keyed keyed{notes, {}};
    keyed.keys.reserve(notes.size());
    for (const NotePtr& note : notes) {
        const auto row = rowOf.constFind(note.get());
        if (row == rowOf.cend() || taken[size_t(*row)])
            return std::nullopt;
        taken[size_t(*row)] = true;
        keyed.keys.append(quintptr(*row));
    }
    return keyed;
}

// Rows are keyed by note id, so a list that holds an id twice (two files claiming one id) shows the
// first of them only.
NoteListModel::Keyed NoteListModel::_keyedById(const NoteList& notes) const
{
    QHash<QString, quintptr> keyOf;
    keyOf.reserve(_rows.size() + notes.size());
    for (qsizetype row = 0; row < _rows.size(); ++row)
        keyOf.insert(_rows[row].note->id, quintptr(row));
    std::vector<bool> taken(size_t(_rows.size()), false);
    quintptr next = quintptr(_rows.size());
    Keyed keyed;
    keyed.notes.reserve(notes.size());
    keyed.keys.reserve(notes.size());
    for (const NotePtr& note : notes) {
        const auto known = keyOf.constFind(note->id);
        quintptr key = next;
        if (known == keyOf.cend())
            keyOf.insert(note->id, next++);
        else if (*known < quintptr(_rows.size()) && !taken[*known])
            key = *known;
        else
            continue;
        if (key < quintptr(_rows.size()))
            taken[key] = true;
        keyed.notes.append(note);
        keyed.keys.append(key);
    }
    return keyed;
}

QList<quintptr> NoteListModel::_rowNumbers() const
{
    QList<quintptr> numbers(_rows.size());
    std::iota(numbers.begin(), numbers.end(), quintptr(0));
    return numbers;
}

// The rows of notes the new list keeps are taken over with their stamps when the note still shows
// as stamped; only the others are stamped.
void NoteListModel::_replaceAll(const Keyed& keyed)
{
    beginResetModel();
    QList<Row> rows;
    rows.reserve(keyed.notes.size());
    for (qsizetype i = 0; i < keyed.notes.size(); ++i) {
        const NotePtr& note = keyed.notes[i];
        const quintptr key = keyed.keys[i];
        if (key < quintptr(_rows.size()) && _rows[qsizetype(key)].stamp.matches(*note))
            rows.append(std::move(_rows[qsizetype(key)]));
        else
            rows.append({note, Stamp::of(note)});
    }
    _rows = std::move(rows);
    endResetModel();
}

// Reports new data in runs of neighbouring rows whose note differs from what was last reported.
void NoteListModel::_refreshChangedRows(const NoteList& notes)
{
    int runStart = -1;
    for (int row = 0; row <= _rows.size(); ++row) {
        const bool changed = row < _rows.size() && !_rows[row].stamp.matches(*notes[row]);
        if (changed)
            _rows[row] = {notes[row], Stamp::of(notes[row])};
        if (changed && runStart < 0)
            runStart = row;
        if (!changed && runStart >= 0) {
            emit dataChanged(index(runStart), index(row - 1));
            runStart = -1;
        }
    }
}
