// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/notes_loading.h"

#include "services/notes_loader.h"
#include "services/notes_repo.h"

#include <QQuickWindow>
#include <QtConcurrent/QtConcurrentRun>

QFuture<LoadedNotes> NotesLoading::inBackground(const QString& notesDir)
{
    return QtConcurrent::run(&NotesLoader::load, notesDir);
}

NotesLoading::NotesLoading(NotesRepo& repo, Source source, QObject* parent)
    : QObject(parent), _repo(repo), _source(std::move(source))
{
    connect(&_watcher, &QFutureWatcherBase::finished, this, &NotesLoading::_handOver);
}

void NotesLoading::startAfterFirstFrame(QQuickWindow& window)
{
    // frameSwapped comes from the render thread; start() runs on this object's thread.
    connect(&window, &QQuickWindow::frameSwapped, this, &NotesLoading::start,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void NotesLoading::start()
{
    if (std::exchange(_started, true))
        return;
    _watcher.setFuture(_source(_repo.notesDir()));
}

void NotesLoading::waitAndHandOver()
{
    start();
    _watcher.waitForFinished();
    _handOver();
}

void NotesLoading::_handOver()
{
    if (!_repo.isLoaded())
        _repo.takeLoaded(_watcher.result());
}
