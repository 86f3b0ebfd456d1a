#include "dashboard/note_actions.h"

#include "services/notes_repo.h"
#include "util/errors.h"

NoteActions::NoteActions(NotesRepo& repo, QObject* parent) : QObject(parent), _repo(repo)
{
    connect(&_repo, &NotesRepo::changes, this, &NoteActions::_onNotesChanged);
}

template<typename Operation>
bool NoteActions::_onNote(const QString& id, Operation operation)
{
    const NotePtr note = _repo.byId(id);
    if (!note)
        return false;
    try {
        operation(note);
        return true;
    } catch (const OmbrelError&) {
        return false;
    }
}

QString NoteActions::create()
{
    try {
        return _repo.create()->id;
    } catch (const OmbrelError&) {
        return {};
    }
}

bool NoteActions::toggleFavorite(const QString& id)
{
    return _onNote(id, [this](const NotePtr& note) { _repo.toggleFavorite(note); });
}

bool NoteActions::moveToTrash(const QString& id)
{
    return _onNote(id, [this](const NotePtr& note) { _repo.moveToTrash(note); });
}

bool NoteActions::restoreFromTrash(const QString& id)
{
    return _onNote(id, [this](const NotePtr& note) { _repo.restoreFromTrash(note); });
}

bool NoteActions::permanentDelete(const QString& id)
{
    return _onNote(id, [this](const NotePtr& note) { _repo.permanentDelete(note); });
}

int NoteActions::emptyTrash()
{
    try {
        return _repo.emptyTrash();
    } catch (const OmbrelError&) {
        return -1;
    }
}

void NoteActions::offerUndo(const QString& id)
{
    _trashAnnounced = false;
    _setUndoable(id);
}

bool NoteActions::undoTrash()
{
    const QString id = _undoableTrash;
    _setUndoable({});
    return !id.isEmpty() && restoreFromTrash(id);
}

// The first announcement after the trash is its own; any later one is another change, after which
// the undo key no longer reaches back.
void NoteActions::_onNotesChanged()
{
    if (!_trashAnnounced) {
        _trashAnnounced = true;
        return;
    }
    _setUndoable({});
}

void NoteActions::_setUndoable(const QString& id)
{
    if (_undoableTrash == id)
        return;
    _undoableTrash = id;
    emit undoableTrashChanged();
}
