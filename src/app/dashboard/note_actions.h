#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

class NotesRepo;

// The repository's note operations for QML, by note id. No exception can travel into QML, so each
// reports its outcome: false (or an empty id, or -1) when the note is unknown or the operation
// failed; the screens then show nothing, and the dashboard keeps showing what the repository
// announces.
class NoteActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application state owns the note operations")
    // The note that the undo key takes back out of the trash: the one last moved there, until the
    // notes change again; empty when there is none.
    Q_PROPERTY(QString undoableTrash READ undoableTrash NOTIFY undoableTrashChanged)
public:
    explicit NoteActions(NotesRepo& repo, QObject* parent = nullptr);

    // The new note's id.
    Q_INVOKABLE QString create();
    Q_INVOKABLE bool toggleFavorite(const QString& id);
    Q_INVOKABLE bool moveToTrash(const QString& id);
    Q_INVOKABLE bool restoreFromTrash(const QString& id);
    Q_INVOKABLE bool permanentDelete(const QString& id);
    // The number of notes deleted.
    Q_INVOKABLE int emptyTrash();

    // Called right after the note went to the trash, before the repository announces it.
    Q_INVOKABLE void offerUndo(const QString& id);
    // Restores the undoable note; false when there is none or the restore failed.
    Q_INVOKABLE bool undoTrash();
    const QString& undoableTrash() const { return _undoableTrash; }

signals:
    void undoableTrashChanged();

private:
    void _onNotesChanged();
    void _setUndoable(const QString& id);

    template<typename Operation>
    bool _onNote(const QString& id, Operation operation);

    NotesRepo& _repo;
    QString _undoableTrash;
    // The trash's own announcement is still to come.
    bool _trashAnnounced = true;
};
