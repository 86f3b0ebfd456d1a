// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSet>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

struct inotify_event;

// Reports which entries of one folder were created, written, renamed or removed, by any program,
// this one included. The folder itself is watched, not its files, so one watch serves any number
// of notes. Events are gathered into batches: a batch is reported once the folder has been quiet
// for settleMs, or at the latest batchMaxMs after its first event, so that a checkout that replaces
// a thousand files gives a handful of batches, each name once.
class FolderWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int settleMs = 100;
    static constexpr int batchMaxMs = 400;

    // Throws OmbrelError when the system refuses to watch the folder (or it is a link).
    explicit FolderWatcher(const QString& folder, QObject* parent = nullptr);
    ~FolderWatcher() override;

signals:
    // Names of entries directly inside the folder, each once.
    void changed(const QStringList& names);
    // Events were lost (the system's queue overflowed, or the folder was replaced): anything in the
    // folder may have changed.
    void lost();

private:
    void _readEvents();
    void _takeEvent(const inotify_event& event);
    void _flush();

    QString _folder;
    int _fd = -1;
    int _watch = -1;
    std::unique_ptr<QSocketNotifier> _notifier;
    QSet<QString> _pending;
    bool _lost = false;
    QTimer _settle;
    QTimer _deadline;
};
