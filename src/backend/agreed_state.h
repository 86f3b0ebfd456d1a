// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "models/note.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// What this device and the server last agreed on for one note: the row's revision, a hash of the
// whole synced content, a hash of the text (title and body) and the fields that merge one by one;
// and, when the note was on disk as agreed, the digest of its file's bytes.
struct AgreedNote {
    qint64 revision = 0;
    QByteArray hash;
    QByteArray fileDigest;
    QByteArray textHash;
    bool favorite = false;
    bool trashed = false;
    QStringList tags;

    static AgreedNote of(const Note& note, qint64 revision);
};

namespace note_fingerprint {
// The note in the form its file keeps.
Note canonical(const Note& note);
// The hash of everything a note's row carries.
QByteArray content(const Note& note);
// The hash of the title and the body.
QByteArray text(const Note& note);
} // namespace note_fingerprint

// The sync state of one data folder on this device: the account the folder is bound to, the pull
// cursor, the agreed revision and hashes of every synced note, the deletions not yet confirmed
// by the server and the conflict copies already made. It lives outside the data folder, so git
// never carries it, and is written atomically.
class AgreedState {
public:
    explicit AgreedState(QString path);

    // Where the state of this data folder is kept: a file named after the folder's path in the
    // platform's data location, beside (never inside) the data folder.
    static QString defaultPathFor(const QString& dataDir);

    // Reads the file; no file is an empty state. Throws OmbrelError when it cannot be read.
    void load();
    // Throws OmbrelError when it cannot be written.
    void save() const;
    // Forgets everything and binds the folder to this account.
    void reset(const QString& account);

    const QString& account() const { return _account; }
    qint64 cursor() const { return _cursor; }
    void setCursor(qint64 cursor) { _cursor = cursor; }

    std::optional<AgreedNote> note(const QString& id) const;
    void agree(const QString& id, AgreedNote agreed) { _notes.insert(id, std::move(agreed)); }
    void forget(const QString& id) { _notes.remove(id); }
    QStringList agreedIds() const { return _notes.keys(); }
    // Whether the note differs from what was last agreed (or was never agreed). A note whose file
    // still has the bytes it had when agreed is not hashed: the repository keeps each note as its
    // file holds it, so the same bytes are the same note.
    bool changedHere(const Note& note) const;

    // Deletions made here, with the revision they were made at, until the server confirms them.
    const QHash<QString, qint64>& pendingDeletes() const { return _pendingDeletes; }
    void addPendingDelete(const QString& id, qint64 revision) { _pendingDeletes.insert(id, revision); }
    void removePendingDelete(const QString& id) { _pendingDeletes.remove(id); }

    // One copy per note, remote revision and local content.
    bool hasCopy(const QString& key) const { return _copies.contains(key); }
    void addCopy(const QString& key) { _copies.insert(key); }

private:
    QString _path;
    QString _account;
    qint64 _cursor = 0;
    QHash<QString, AgreedNote> _notes;
    QHash<QString, qint64> _pendingDeletes;
    QSet<QString> _copies;
};
