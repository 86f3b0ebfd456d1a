#include "shell/notes_loading.h"

#include "services/notes_loader.h"
#include "services/notes_repo.h"

#include <QtConcurrent/QtConcurrentRun>

QFuture<NoteList> NotesLoading::inBackground(const QString& notesDir) { return QtConcurrent::run(&NotesLoader::load, notesDir); }

NotesLoading::NotesLoading(NotesRepo& repo, QFuture<NoteList> reading, QObject* parent) : QObject(parent), _repo(repo)
{
    connect(&_watcher, &QFutureWatcherBase::finished, this, &NotesLoading::_handOver);
    _watcher.setFuture(std::move(reading));
}

void NotesLoading::waitAndHandOver()
{
    _watcher.waitForFinished();
    _handOver();
}

void NotesLoading::_handOver()
{
    if (!_repo.isLoaded())
        _repo.takeLoaded(_watcher.result());
}
