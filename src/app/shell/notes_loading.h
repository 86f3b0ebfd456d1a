#pragma once

#include "models/note.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <functional>

class NotesRepo;

// Hands the notes that worker threads read to the repository on the UI thread, the whole list at
// once; the repository then announces it to its listeners. Until then the repository holds none.
class NotesLoading : public QObject {
    Q_OBJECT
public:
    // Starts reading the note files of a notes folder and returns the list to come.
    using Source = std::function<QFuture<NoteList>(const QString& notesDir)>;

    // Reads with NotesLoader on the global thread pool.
    static QFuture<NoteList> inBackground(const QString& notesDir);

    // The repository's folders must be prepared; the repository must outlive this object.
    NotesLoading(NotesRepo& repo, QFuture<NoteList> reading, QObject* parent = nullptr);

    // Waits for the reading to end and hands the list over now, for callers that need the notes
    // before the event loop runs.
    void waitAndHandOver();

private:
    void _handOver();

    NotesRepo& _repo;
    QFutureWatcher<NoteList> _watcher;
};
