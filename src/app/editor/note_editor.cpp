// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/note_editor.h"

#include "shell/app_state.h"
#include "editor/editor_rules.h"
#include "services/notes_repo.h"
#include "util/errors.h"
#include "util/text.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>

namespace {

QStringList localPaths(const QList<QUrl>& files)
{
    QStringList paths;
    for (const QUrl& url : files)
        paths << url.toLocalFile();
    return paths;
}

} // namespace

NoteEditor::NoteEditor(QObject* parent) : QObject(parent)
{
    _saveTimer.setSingleShot(true);
    _saveTimer.setInterval(saveDelayMs);
    connect(&_saveTimer, &QTimer::timeout, this, &NoteEditor::flushNow);
}

NoteEditor::~NoteEditor() { close(); }

void NoteEditor::componentComplete()
{
    _complete = true;
    _open();
}

void NoteEditor::setState(AppState* state)
{
    if (_state == state)
        return;
    if (_state)
        disconnect(_state, nullptr, this, nullptr);
    _state = state;
    if (_state) {
        connect(_state, &AppState::notesChanged, this, &NoteEditor::_follow);
        connect(_state, &AppState::notesChanged, this, &NoteEditor::noteAnnounced);
    }
    emit stateChanged();
    _open();
}

void NoteEditor::setNoteId(const QString& id)
{
    if (_noteId == id)
        return;
    _noteId = id;
    emit noteIdChanged();
    _open();
}

void NoteEditor::_open()
{
    if (!_complete || _note || !_state)
        return;
    const NoteList notes = _state->repo().all();
    if (notes.isEmpty())
        return;
    const auto found = std::find_if(notes.begin(), notes.end(), [this](const NotePtr& note) { return note->id == _noteId; });
    _note = found != notes.end() ? *found : notes.first();
    _titleText = _note->title;
    _bodyText = _note->body();
    emit titleTextChanged();
    emit bodyTextChanged();
    emit opened();
    _rebuild();
    emit noteAnnounced();
}

void NoteEditor::setTitleText(const QString& text)
{
    if (_titleText == text)
        return;
    _titleText = text;
    emit titleTextChanged();
}

void NoteEditor::setBodyText(const QString& text)
{
    if (_bodyText == text)
        return;
    _bodyText = text;
    emit bodyTextChanged();
}

QStringList NoteEditor::tags() const { return _note ? _note->tags : QStringList(); }
QStringList NoteEditor::attachments() const { return _note ? _note->attachments : QStringList(); }
bool NoteEditor::favorite() const { return _note && _note->favorite; }

QDateTime NoteEditor::savedAt() const
{
    return _note ? QDateTime::fromMSecsSinceEpoch(_note->modifiedAt.millis(), Qt::UTC) : QDateTime();
}

void NoteEditor::scheduleSave()
{
    if (_note && !_closed)
        _saveTimer.start();
}

template<typename Operation>
bool NoteEditor::_write(const QString& what, Operation operation)
{
    if (!_note || !_state)
        return false;
    try {
        operation(_state->repo());
        return true;
    } catch (const OmbrelError& error) {
        _state->failures()->report(what, error);
        return false;
    }
}

bool NoteEditor::_hasTyping() const
{
    const QStringView title = text::trimmed(_titleText);
    const bool titleChanged = !title.isEmpty() && title != text::trimmed(_note->title);
    return titleChanged || !_note->compactBody().holds(_bodyText);
}

bool NoteEditor::flushNow()
{
    if (!_note || _closed || !_hasTyping())
        return true;
    NotePtr copy;
    const bool written = _write(QStringLiteral("Anteckningen kunde inte sparas"),
                                [&](NotesRepo& repo) { copy = repo.edit(_note, _titleText, _bodyText); });
    if (copy)
        emit conflictCopied();
    return written;
}

// The repository announced: when it holds another version of the note than the one shown, the
// editor takes it, or writes what was typed over it.
void NoteEditor::_follow()
{
    if (!_note || _closed || !_state)
        return;
    const NotePtr current = _state->repo().byId(_note->id);
    if (current == _note)
        return;
    if (!current) {
        _keepTypingOfRemoved();
        return;
    }
    if (current->trashed && !_note->trashed) {
        _note = current;
        flushNow();
        _closed = true;
        _saveTimer.stop();
        emit trashedElsewhere();
        return;
    }
    if (_hasTyping())
        flushNow();
    else
        _adopt(current);
}

void NoteEditor::_adopt(const NotePtr& current)
{
    _note = current;
    const bool textChanged = _titleText != current->title || !current->compactBody().holds(_bodyText);
    _titleText = current->title;
    _bodyText = current->body();
    if (textChanged) {
        emit titleTextChanged();
        emit bodyTextChanged();
        emit followed();
    }
    _rebuild();
}

void NoteEditor::_keepTypingOfRemoved()
{
    _saveTimer.stop();
    bool kept = false;
    if (_hasTyping()) {
        Note typed = *_note;
        typed.title = text::trimmed(_titleText).isEmpty() ? _note->title : text::trimmed(_titleText).toString();
        typed.setBody(_bodyText);
        kept = _write(QStringLiteral("Anteckningen kunde inte sparas"),
                      [&](NotesRepo& repo) { repo.createConflictCopy(typed, typed.id); });
    }
    _closed = true;
    emit removedElsewhere(kept);
}

void NoteEditor::_rebuild()
{
    ++_revision;
    emit contentChanged();
}

bool NoteEditor::close()
{
    _saveTimer.stop();
    const bool written = flushNow();
    _closed = true;
    return written;
}

bool NoteEditor::addTag(const QString& typed)
{
    const QString tag = editor_rules::normaliseTag(typed);
    if (!_note || tag.isEmpty() || _note->tags.contains(tag))
        return true;
    const bool saved
        = _write(QStringLiteral("Anteckningen kunde inte sparas"), [&](NotesRepo& repo) { repo.addTag(_note, tag); });
    _rebuild();
    return saved;
}

bool NoteEditor::removeTag(const QString& tag)
{
    if (!_note)
        return true;
    const bool saved
        = _write(QStringLiteral("Anteckningen kunde inte sparas"), [&](NotesRepo& repo) { repo.removeTag(_note, tag); });
    _rebuild();
    return saved;
}

bool NoteEditor::_attachOne(const QString& path)
{
    return _write(QStringLiteral("Bilden kunde inte bifogas"),
                  [&](NotesRepo& repo) { repo.addImageToNoteFromPath(_note, path); });
}

bool NoteEditor::_attachAll(const QStringList& paths)
{
    if (!_note)
        return true;
    bool attached = true;
    for (const QString& path : paths) {
        attached = _attachOne(path);
        if (!attached)
            break;
    }
    _rebuild();
    return attached;
}

bool NoteEditor::attachFiles(const QList<QUrl>& files) { return _attachAll(localPaths(files)); }

bool NoteEditor::attachDroppedFiles(const QList<QUrl>& files)
{
    QStringList images;
    for (const QString& path : localPaths(files)) {
        if (editor_rules::isImagePath(path))
            images << path;
    }
    return _attachAll(images);
}

bool NoteEditor::removeImage(const QString& link)
{
    if (!_note)
        return true;
    const bool removed
        = _write(QStringLiteral("Bilden kunde inte tas bort"), [&](NotesRepo& repo) { repo.removeImageFromNote(_note, link); });
    _rebuild();
    return removed;
}

QString NoteEditor::_attachmentPath(const QString& link) const
{
    if (!_state)
        return {};
    return QDir::cleanPath(QDir(_state->repo().notesDir()).filePath(link));
}

QUrl NoteEditor::attachmentUrl(const QString& link) const { return QUrl::fromLocalFile(_attachmentPath(link)); }

bool NoteEditor::attachmentExists(const QString& link) const
{
    const QString path = _attachmentPath(link);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool NoteEditor::toggleFavorite()
{
    return _write(QStringLiteral("Favoriten kunde inte sparas"), [&](NotesRepo& repo) { repo.toggleFavorite(_note); });
}

bool NoteEditor::moveToTrash()
{
    flushNow();
    return _write(QStringLiteral("Anteckningen kunde inte flyttas till papperskorgen"),
                  [&](NotesRepo& repo) { repo.moveToTrash(_note); });
}

void NoteEditor::copyBody() const
{
    if (_note)
        QGuiApplication::clipboard()->setText(_note->body());
}
