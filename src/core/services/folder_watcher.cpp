// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "folder_watcher.h"

#include "util/errors.h"

#include <QFile>

#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Written in place (closed after writing, or still being written), made, renamed in or out, removed.
constexpr quint32 entryEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE;
// The folder itself went away or was moved: its watch ends.
constexpr quint32 folderEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

int addWatch(int fd, const QString& folder)
{
    return ::inotify_add_watch(fd, QFile::encodeName(folder).constData(),
                               entryEvents | folderEvents | IN_ONLYDIR | IN_DONT_FOLLOW);
}

} // namespace

FolderWatcher::FolderWatcher(const QString& folder, QObject* parent) : QObject(parent), _folder(folder)
{
    _fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (_fd < 0)
        throw OmbrelError(QStringLiteral("Kan inte bevaka %1: %2").arg(folder, qt_error_string(errno)));
    _watch = addWatch(_fd, folder);
    if (_watch < 0) {
        const int error = errno;
        ::close(_fd);
        throw OmbrelError(QStringLiteral("Kan inte bevaka %1: %2").arg(folder, qt_error_string(error)));
    }
    _notifier = std::make_unique<QSocketNotifier>(_fd, QSocketNotifier::Read);
    connect(_notifier.get(), &QSocketNotifier::activated, this, &FolderWatcher::_readEvents);
    for (QTimer* timer : {&_settle, &_deadline}) {
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, &FolderWatcher::_flush);
    }
    _settle.setInterval(settleMs);
    _deadline.setInterval(batchMaxMs);
}

FolderWatcher::~FolderWatcher()
{
    _notifier.reset();
    ::close(_fd);
}

void FolderWatcher::_readEvents()
{
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t length = ::read(_fd, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            _takeEvent(*event);
            offset += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    if (_pending.isEmpty() && !_lost)
        return;
    _settle.start();
    if (!_deadline.isActive())
        _deadline.start();
}

void FolderWatcher::_takeEvent(const inotify_event& event)
{
    if (event.mask & IN_Q_OVERFLOW) {
        _lost = true;
        return;
    }
    // Events of a watch that was replaced (its last one is IN_IGNORED) tell nothing more.
    if (event.wd != _watch)
        return;
    if (event.mask & folderEvents)
        _lost = true;
    else if (event.len > 0)
        _pending.insert(QFile::decodeName(event.name));
}

void FolderWatcher::_flush()
{
    _settle.stop();
    _deadline.stop();
    if (std::exchange(_lost, false)) {
        _pending.clear();
        // A folder put back in place of the one watched is watched from now on.
        ::inotify_rm_watch(_fd, _watch);
        _watch = addWatch(_fd, _folder);
        emit lost();
        return;
    }
    const QStringList names(_pending.cbegin(), _pending.cend());
    _pending.clear();
    if (!names.isEmpty())
        emit changed(names);
}
