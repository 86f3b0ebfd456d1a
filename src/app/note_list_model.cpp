#include "note_list_model.h"

#include <QDateTime>
#include <QSet>

namespace {

QDateTime toDateTime(const Timestamp& time) { return QDateTime::fromMSecsSinceEpoch(time.millis(), Qt::UTC); }

} // namespace

NoteListModel::NoteListModel(QObject* parent) : QAbstractListModel(parent) {}

int NoteListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QHash<int, QByteArray> NoteListModel::roleNames() const
{
    return {
        {NoteIdRole, "noteId"},       {TitleRole, "title"},         {PreviewRole, "preview"},
        {TagsRole, "tags"},           {AttachmentsRole, "attachments"}, {FavoriteRole, "favorite"},
        {TrashedRole, "trashed"},     {CreatedAtRole, "createdAt"}, {ModifiedAtRole, "modifiedAt"},
    };
}

QVariant NoteListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Note& note = *_notes.at(index.row());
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
    default: return {};
    }
}

void NoteListModel::setNotes(const NoteList& notes)
{
    const int before = count();
    _removeMissing(notes);
    for (int row = 0; row < notes.size(); ++row) {
        const int found = _rowOf(notes[row]->id, row);
        if (found < 0) {
            beginInsertRows({}, row, row);
            _notes.insert(row, notes[row]);
            endInsertRows();
            continue;
        }
        if (found != row) {
            beginMoveRows({}, found, found, {}, row);
            _notes.move(found, row);
            endMoveRows();
        }
        _notes[row] = notes[row];
        emit dataChanged(index(row), index(row));
    }
    if (count() != before)
        emit countChanged();
}

int NoteListModel::_rowOf(const QString& id, int from) const
{
    for (int row = from; row < _notes.size(); ++row) {
        if (_notes[row]->id == id)
            return row;
    }
    return -1;
}

void NoteListModel::_removeMissing(const NoteList& notes)
{
    QSet<QString> kept;
    for (const NotePtr& note : notes)
        kept.insert(note->id);
    for (int row = int(_notes.size()) - 1; row >= 0; --row) {
        if (kept.contains(_notes[row]->id))
            continue;
        beginRemoveRows({}, row, row);
        _notes.removeAt(row);
        endRemoveRows();
    }
}
