// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/note_list_model.h"

#include "dashboard/list_edits.h"
#include "dashboard/note_card_rules.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QUrl>

#include <numeric>
#include <utility>
#include <vector>

namespace {

QDateTime toDateTime(const Timestamp& time) { return QDateTime::fromMSecsSinceEpoch(time.millis(), Qt::UTC); }

// The first note of each id, in order; the list itself when no id comes twice.
NoteList firstOfEachId(const NoteList& notes)
{
    QSet<QString> seen;
    seen.reserve(notes.size());
    NoteList first;
    for (const NotePtr& note : notes) {
        if (!seen.contains(note->id)) {
            seen.insert(note->id);
            first.append(note);
        }
    }
    return first.size() == notes.size() ? notes : first;
}

QUrl imageUrl(const Note& note, const QString& notesDir)
{
    const QString path = note_card::firstImagePath(note, notesDir);
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

} // namespace

NoteListModel::StampPtr NoteListModel::Stamp::of(const Note& note)
{
    return std::make_shared<const Stamp>(
        Stamp{note.modifiedAt.micros(), note.favorite, note.trashed, note.title, note.tags, note.attachments});
}

bool NoteListModel::Stamp::matches(const Note& note) const
{
    return modifiedAt == note.modifiedAt.micros() && favorite == note.favorite && trashed == note.trashed
        && (title.isSharedWith(note.title) || title == note.title) && (tags.isSharedWith(note.tags) || tags == note.tags)
        && (attachments.isSharedWith(note.attachments) || attachments == note.attachments);
}

void NoteListModel::Rows::remove(qsizetype first, qsizetype count)
{
    notes.remove(first, count);
    stamps.remove(first, count);
}

void NoteListModel::Rows::insert(qsizetype row, const Row& made)
{
    notes.insert(row, made.note);
    stamps.insert(row, made.stamp);
}

void NoteListModel::Rows::move(qsizetype from, qsizetype to)
{
    notes.move(from, to);
    stamps.move(from, to);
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
    const Note& note = _readRow(index.row());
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

void NoteListModel::setNotes(const NoteList& given, Ids ids)
{
    const int before = count();
    const Keyed keyed = _keyedByRecord(ids == Ids::OnePerRecord ? given : firstOfEachId(given));
    const std::optional<QList<ListEdit>> edits
        = keyed.added > newRowLimit ? std::nullopt : planListEdits(_rowNumbers(), keyed.keys, editLimit);
    if (edits) {
        applyEdits(*edits, _rows, keyed.notes, [](const NotePtr& note) { return Row{note, Stamp::of(*note)}; });
        _rows.notes = keyed.notes; // the same notes in the same order, shared with the list given
        _refreshChangedRows();
    } else {
        _replaceAll(keyed.notes);
    }
    if (count() != before)
        emit countChanged();
}

// Each record is keyed by the row that shows it, through its address alone; a record given again is
// left out. The list itself is kept when nothing is left out.
NoteListModel::Keyed NoteListModel::_keyedByRecord(const NoteList& notes) const
{
    const qsizetype rows = _rows.notes.size();
    QHash<const Note*, quintptr> keyOf;
    keyOf.reserve(rows + notes.size());
    for (qsizetype row = 0; row < rows; ++row)
        keyOf.insert(_rows.notes[row].get(), quintptr(row));
    std::vector<bool> taken(size_t(rows), false);
    Keyed keyed;
    keyed.keys.reserve(notes.size());
    bool leftOut = false;
    for (qsizetype i = 0; i < notes.size(); ++i) {
        auto known = keyOf.find(notes[i].get());
        const bool again = known != keyOf.end() && (*known >= quintptr(rows) || taken[size_t(*known)]);
        if (again && !std::exchange(leftOut, true))
            keyed.notes = notes.first(i);
        if (again)
            continue;
        if (known == keyOf.end())
            known = keyOf.insert(notes[i].get(), quintptr(rows + keyed.added++));
        else
            taken[size_t(*known)] = true;
        keyed.keys.append(*known);
        if (leftOut)
            keyed.notes.append(notes[i]);
    }
    if (!leftOut)
        keyed.notes = notes;
    return keyed;
}

QList<quintptr> NoteListModel::_rowNumbers() const
{
    QList<quintptr> numbers(_rows.notes.size());
    std::iota(numbers.begin(), numbers.end(), quintptr(0));
    return numbers;
}

// A row read is stamped with what its card shows from then on.
const Note& NoteListModel::_readRow(int row) const
{
    const Note& note = *_rows.notes.at(row);
    StampPtr& stamp = _rows.stamps[row];
    if (!stamp)
        stamp = Stamp::of(note);
    return note;
}

// A reset has every view read its rows anew, so no row keeps its stamp.
void NoteListModel::_replaceAll(const NoteList& notes)
{
    beginResetModel();
    _rows.notes = notes;
    _rows.stamps = QList<StampPtr>(notes.size());
    endResetModel();
}

// Reports new data in runs of neighbouring stamped rows whose note differs from its stamp; such a
// row is stamped again when it is read.
void NoteListModel::_refreshChangedRows()
{
    int runStart = -1;
    for (int row = 0; row <= count(); ++row) {
        const bool changed = row < count() && _rows.stamps[row] && !_rows.stamps[row]->matches(*_rows.notes[row]);
        if (changed)
            _rows.stamps[row].reset();
        if (changed && runStart < 0)
            runStart = row;
        if (!changed && runStart >= 0) {
            emit dataChanged(index(runStart), index(row - 1));
            runStart = -1;
        }
    }
}
