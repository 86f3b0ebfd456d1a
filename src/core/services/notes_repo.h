#pragma once

#include "models/note.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

// The one owner of the notes on disk and in memory. Every operation does its file work first,
// then changes the note and the list, then announces the whole list on `changes`; listeners hear
// it once the operation has returned to the event loop. File errors are thrown as OmbrelError,
// with the system's reason, and leave the notes in memory as they are on disk.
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
    void takeLoaded(NoteList notes);
    // Whether the list has been read (by init) or taken; until then it is empty.
    bool isLoaded() const { return _initialized; }
    // Reads every note file again and announces the new list; refuses linked folders as init does.
    void reload();

    NoteList all() const { return _notes; }
    NotePtr byId(const QString& id) const;

    // A new empty note titled "Untitled".
    NotePtr create();
    // A new note with the draft's title, tags, attachments, favourite mark and body, written once;
    // the repository gives it an id that no note and no file in the notes folder carries.
    NotePtr create(Note draft);
    // A conflict copy of the note ofId: a new note with the version's body, tags and images, the
    // conflict title of its title, not a favourite, written and announced like any new note.
    NotePtr createConflictCopy(const Note& version, const QString& ofId);
    void save(const NotePtr& note, bool silent = false);
    void rename(const NotePtr& note, const QString& title);
    void moveToTrash(const NotePtr& note);
    void restoreFromTrash(const NotePtr& note);
    void toggleFavorite(const NotePtr& note);
    void deleteNote(const NotePtr& note);
    void permanentDelete(const NotePtr& note) { deleteNote(note); }
    int emptyTrash();

    QString addImageToNote(const NotePtr& note, const QByteArray& bytes, const QString& extension);
    QString addImageToNoteFromPath(const NotePtr& note, const QString& path);
    void removeImageFromNote(const NotePtr& note, const QString& link);

    void applyRemote(const NotePtr& note);
    void applyRemoteDelete(const QString& id);

    // Installed by cloud sync; called without waiting.
    std::function<void(const NotePtr&)> onPushNote;
    std::function<void(const QString&)> onDeleteRemote;

    const QString& rootDir() const { return _rootDir; }
    const QString& notesDir() const { return _notesDir; }
    const QString& attachmentsDir() const { return _attachmentsDir; }

    // Reads one note file as UTF-8 (strictly) with the note file rules; throws OmbrelError.
    static Note readNoteFile(const QString& path);

    // The file name of a note: the cleaned title, " — ", the cleaned id and ".md".
    static QString safeFileName(const QString& title, const QString& id);

signals:
    void changes(const NoteList& notes);

private:
    void _resolveBaseDir();
    void _refuseLinkedFolders() const;
    void _reload();
    QString _newId() const;
    QString _pathFor(const QString& title, const QString& id) const;
    bool _writeNew(const Note& note);
    qsizetype _filesCarrying(const QString& id) const;
    void _writeToDisk(const Note& note);
    void _saveChanged(const NotePtr& note, Note changed, bool silent, const QString& movedFrom = {});
    QString _storeImage(const QByteArray& bytes, const QString& extension);
    void _putFirst(const NotePtr& note);
    void _removeFromList(const QString& id);
    void _removeFile(const QString& path);
    void _announce();

    QString _rootDir;
    QString _notesDir;
    QString _attachmentsDir;
    NoteList _notes;
    bool _initialized = false;
};
