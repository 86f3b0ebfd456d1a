#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

class FailureReport;
class NotesRepo;

// The repository's note operations for QML, by note id. No exception can travel into QML, so each
// reports its outcome: false (or an empty id, or -1) when the note is unknown or the operation
// failed. A failure's reason goes to the failure report, which shows it; the dashboard keeps
// showing what the repository announces.
class NoteActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application state owns the note operations")
public:
    NoteActions(NotesRepo& repo, FailureReport& failures, QObject* parent = nullptr)
        : QObject(parent), _repo(repo), _failures(failures)
    {}

    // The new note's id.
    Q_INVOKABLE QString create();
    Q_INVOKABLE bool toggleFavorite(const QString& id);
    Q_INVOKABLE bool moveToTrash(const QString& id);
    Q_INVOKABLE bool restoreFromTrash(const QString& id);
    // Takes the note out of the trash with the favourite mark it had before it went in.
    Q_INVOKABLE bool undoMoveToTrash(const QString& id, bool favorite);
    // False also for an unknown note.
    Q_INVOKABLE bool isFavorite(const QString& id) const;
    Q_INVOKABLE bool permanentDelete(const QString& id);
    // The number of notes deleted.
    Q_INVOKABLE int emptyTrash();

private:
    template<typename Operation>
    bool _onNote(const QString& id, const QString& what, Operation operation);

    NotesRepo& _repo;
    FailureReport& _failures;
};
