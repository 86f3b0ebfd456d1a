// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/notes_loader.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <functional>

class NotesRepo;
class QQuickWindow;

// Reads the note files on worker threads and hands the notes to the repository on the UI thread,
// the whole list at once; the repository then announces it to its listeners. Until then the
// repository holds none.
class NotesLoading : public QObject {
    Q_OBJECT
public:
    // Starts reading the note files of a notes folder and returns the list to come.
    using Source = std::function<QFuture<LoadedNotes>(const QString& notesDir)>;

    // Reads with NotesLoader on the global thread pool.
    static QFuture<LoadedNotes> inBackground(const QString& notesDir);

    // The repository's folders must be prepared; the repository must outlive this object.
    NotesLoading(NotesRepo& repo, Source source, QObject* parent = nullptr);

    // Starts reading once the window has shown its first frame, so that the reading does not take
    // the cores the first frame needs.
    void startAfterFirstFrame(QQuickWindow& window);
    // Starts reading unless it has started.
    void start();
    // Starts reading if needed, waits for it to end and hands the list over now, for callers that
    // need the notes before the event loop runs.
    void waitAndHandOver();

private:
    void _handOver();

    NotesRepo& _repo;
    Source _source;
    bool _started = false;
    QFutureWatcher<LoadedNotes> _watcher;
};
