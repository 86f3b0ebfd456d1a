// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/note_actions.h"

#include "services/notes_repo.h"
#include "shell/failure_report.h"
#include "util/errors.h"

NoteActions::NoteActions(NotesRepo& repo, FailureReport& failures, QObject* parent)
    : QObject(parent), _repo(repo), _failures(failures)
{
    // Every change announcement feeds the undo tracking in _onNotesChanged.
    connect(&_repo, &NotesRepo::changes, this, &NoteActions::_onNotesChanged);
}

template<typename Operation>
bool NoteActions::_onNote(const QString& id, const QString& what, Operation operation)
{
    const NotePtr note = _repo.byId(id);
    // An unknown id returns false without any report.
    if (!note)
        return false;
    try {
        operation(note);
        return true;
    } catch (const OmbrelError& error) {
        // Only OmbrelError is caught; it is reported under the action's own text.
        _failures.report(what, error);
        return false;
    }
}

QString NoteActions::create()
{
    try {
        return _repo.create()->id;
    } catch (const OmbrelError& error) {
        _failures.report(QStringLiteral("Anteckningen kunde inte skapas"), error);
        // An empty id tells QML that the note was not created.
        return {};
    }
}

bool NoteActions::toggleFavorite(const QString& id)
{
    return _onNote(id, QStringLiteral("Favoriten kunde inte sparas"),
                   [this](const NotePtr& note) { _repo.toggleFavorite(note); });
}

bool NoteActions::moveToTrash(const QString& id)
{
    return _onNote(id, QStringLiteral("Anteckningen kunde inte flyttas till papperskorgen"),
                   [this](const NotePtr& note) { _repo.moveToTrash(note); });
}

bool NoteActions::restoreFromTrash(const QString& id)
{
    return _onNote(id, QStringLiteral("Anteckningen kunde inte återställas"),
                   [this](const NotePtr& note) { _repo.restoreFromTrash(note); });
}

bool NoteActions::undoMoveToTrash(const QString& id, bool favorite)
{
    return _onNote(id, QStringLiteral("Anteckningen kunde inte återställas"),
                   [this, favorite](const NotePtr& note) { _repo.undoMoveToTrash(note, favorite); });
}

bool NoteActions::isFavorite(const QString& id) const
{
    const NotePtr note = _repo.byId(id);
    // An unknown note reads as not a favourite.
    return note && note->favorite;
}

bool NoteActions::permanentDelete(const QString& id)
{
    return _onNote(id, QStringLiteral("Anteckningen kunde inte raderas"),
                   [this](const NotePtr& note) { _repo.permanentDelete(note); });
}

int NoteActions::emptyTrash()
{
    try {
        return _repo.emptyTrash();
    } catch (const OmbrelError& error) {
        _failures.report(QStringLiteral("Papperskorgen kunde inte tömmas"), error);
        // -1 tells a failure apart from a trash that held 0 notes.
        return -1;
    }
}

void NoteActions::offerUndo(const QString& id, bool wasFavorite)
{
    // This arms the skip of one announcement. After moveToTrash and offerUndo, the repository's
    // announcement of that trash is skipped, and the change after it clears the undo.
    _trashAnnounced = false;
    _undoableWasFavorite = wasFavorite;
    _setUndoable(id);
}

bool NoteActions::undoTrash()
{
    // The id is copied before it is cleared, and the offer is used up even if the restore fails.
    const QString id = _undoableTrash;
    _setUndoable({});
    // The restore's own announcement finds _trashAnnounced true and the id already empty, so
    // nothing is signalled.
    return !id.isEmpty() && undoMoveToTrash(id, _undoableWasFavorite);
}

// The first announcement after the trash is its own; any later one is another change, after which
// the undo key no longer reaches back.
void NoteActions::_onNotesChanged()
{
    // The flag starts true, so announcements before any offer only clear an id that is already
    // empty.
    if (!_trashAnnounced) {
        _trashAnnounced = true;
        return;
    }
    _setUndoable({});
}

void NoteActions::_setUndoable(const QString& id)
{
    // No signal is emitted when the id does not change.
    if (_undoableTrash == id)
        return;
    _undoableTrash = id;
    emit undoableTrashChanged();
}
