// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "models/note.h"
#include "services/notes_loader.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

// The one owner of the notes on disk and in memory. Every operation does its file work first,
// then changes the note and the list, then announces the whole list on `changes`; listeners hear
// it once the operation has returned to the event loop. File errors are thrown as OmbrelError,
// with the system's reason, and leave the notes in memory as they are on disk.
//
// Other programs write the notes folder too. Each note remembers the version of its file that the
// repository last read or wrote, and no operation writes over a version it has not seen: an
// action (star, trash, restore, tags, images, rename) is applied to the newer version instead, and
// a whole note written over one (the editor's text, a note from the cloud) first keeps the newer
// version as a conflict copy. A note whose file is gone, or whose file holds something that is no
// readable note of that id, is not written at all.
class NotesRepo : public QObject {
    Q_OBJECT
public:
    // rootDir is the data folder; empty means the folder "Ombrel" in the platform's data location.
    explicit NotesRepo(QString rootDir = {}, QObject* parent = nullptr);

    // Creates the folders and reads every note file, then announces the list; throws OmbrelError when
    // the notes or attachments folder is a symbolic link.
    void init();
    // The two halves of init, for a start-up that reads the notes on worker threads: the folders
    // are made first (throwing when they cannot be, or are links), then the list that
    // NotesLoader::load read from notesDir() is taken and announced.
    void prepareFolders();
    void takeLoaded(LoadedNotes loaded);
    // Whether the list has been read (by init) or taken; until then it is empty.
    bool isLoaded() const { return _initialized; }
    // Reads every note file again and announces the new list; refuses linked folders as init does.
    void reload();

    NoteList all() const { return _notes; }
    NotePtr byId(const QString& id) const;
    // The note files that could not be read at the last load or since; they are left untouched.
    const QList<UnreadableFile>& unreadable() const { return _unreadable; }

    // Follows the notes folder from now on (changes seen before the list is loaded are applied to
    // it once it is): files that other programs create, change, rename or
    // remove are read into the list within a fraction of a second. Throws OmbrelError when the
    // system refuses to watch the folder.
    void followFolder();
    // Reads the named files of the notes folder again (names, not paths) and announces the list
    // once when any note was added, changed or removed; files this repository wrote last are not
    // read as changes. Of two files with one id the one modified last is taken, as at load.
    void applyFolderChanges(const QStringList& names);

    // A new empty note titled "Untitled".
    NotePtr create();
    // A new note with the draft's title, tags, attachments, favourite mark and body, written once;
    // the repository gives it an id that no note and no file in the notes folder carries.
    NotePtr create(Note draft);
    // A conflict copy of the note ofId: a new note with the version's body, tags and images, the
    // conflict title of its title, not a favourite, written and announced like any new note.
    NotePtr createConflictCopy(const Note& version, const QString& ofId);
    void save(const NotePtr& note, bool silent = false);
    // The editor's save: the title (renaming the file when its name changes; a blank title keeps
    // the old one) and the body, stamped now. The conflict copy made of a version that another
    // program wrote meanwhile, or none.
    NotePtr edit(const NotePtr& note, const QString& title, const QString& body);
    void rename(const NotePtr& note, const QString& title);
    void moveToTrash(const NotePtr& note);
    void restoreFromTrash(const NotePtr& note);
    // Takes a note out of the trash as it was before it went in: with the favourite mark it had.
    void undoMoveToTrash(const NotePtr& note, bool favorite);
    void toggleFavorite(const NotePtr& note);
    void addTag(const NotePtr& note, const QString& tag);
    void removeTag(const NotePtr& note, const QString& tag);
    void deleteNote(const NotePtr& note);
    void permanentDelete(const NotePtr& note) { deleteNote(note); }
    int emptyTrash();

    QString addImageToNote(const NotePtr& note, const QByteArray& bytes, const QString& extension);
    QString addImageToNoteFromPath(const NotePtr& note, const QString& path);
    void removeImageFromNote(const NotePtr& note, const QString& link);

    void applyRemote(const NotePtr& note);
    void applyRemoteDelete(const QString& id);
    // Gives each note of these ids a new id, minted as create mints them, and points the conflict
    // copies of those notes at the new ids. A note keeps its record and everything else; it is
    // written under the new id before its old file goes, so an interruption leaves a note twice,
    // never lost. Cloud sync is not told: to it these are new notes. Returns each old id's new id.
    QHash<QString, QString> renewIds(const QSet<QString>& ids);

    // Installed by cloud sync; called without waiting.
    std::function<void(const NotePtr&)> onPushNote;
    std::function<void(const QString&)> onDeleteRemote;

    const QString& rootDir() const { return _rootDir; }
    const QString& notesDir() const { return _notesDir; }
    const QString& attachmentsDir() const { return _attachmentsDir; }

    // Reads one note file as UTF-8 (strictly) with the note file rules; throws OmbrelError.
    static Note readNoteFile(const QString& path);

    // The file name of a note: the cleaned title, " — ", the id's file form and ".md". The id's
    // form is the id itself when that is safe in a name; otherwise the cleaned id, "~" and a short
    // hash of the id, so that two ids never share a file.
    static QString safeFileName(const QString& title, const QString& id);

signals:
    void changes(const NoteList& notes);
    // A version that another program wrote was kept as this new note, so that a write over it lost
    // nothing. Emitted before the write, directly.
    void conflictCopyMade(const NotePtr& copy);

private:
    void _resolveBaseDir();
    void _refuseLinkedFolders() const;
    void _reload();
    QString _newId() const;
    QString _pathFor(const QString& title, const QString& id) const;
    bool _writeNew(Note& note);
    QStringList _filesCarrying(const QString& id) const;
    void _writeToDisk(Note& note);
    void _writeUnderNewId(Note& note);
    // What a change does when the note's file holds a version the repository has not seen: make
    // the change to that version; the same, after keeping that version as a conflict copy when its
    // title or body differ from what was seen; or keep it as such a copy and write the note given.
    enum class OnUnseen { changeNewer, copyNewerTextThenChangeIt, copyNewerThenReplaceIt };
    template<typename Change>
    NotePtr _change(const NotePtr& note, const Note& seen, OnUnseen onUnseen, Change change, bool silent = false);
    std::optional<Note> _unseenVersion(const Note& seen) const;
    std::optional<QString> _fileOf(const QString& id) const;
    void _refuseForeignFile(const QString& path, const QString& id) const;
    void _saveChanged(const NotePtr& note, Note changed, bool silent);
    bool _isAsWritten(const QString& path) const;
    bool _takesFolderNote(const NotePtr& read, QHash<QString, NotePtr>& byId);
    bool _replaceFolderNotes(const NoteList& takenNewestLast, const QSet<QString>& dropped);
    void _setUnreadable(const QString& path, const QString& reason);
    QString _storeImage(const QByteArray& bytes, const QString& extension);
    void _putFirst(const NotePtr& note);
    void _removeFromList(const QString& id);
    void _removeFile(const QString& path);
    void _announce();

    QString _rootDir;
    QString _notesDir;
    QString _attachmentsDir;
    NoteList _notes;
    QList<UnreadableFile> _unreadable;
    QStringList _changedBeforeLoad;
    // Each file as this repository last wrote it, while the list holds what it wrote there, so
    // that the folder's report of the write is recognised without reading the file or looking at
    // any other note.
    QHash<QString, FileVersion> _written;
    bool _initialized = false;
};
