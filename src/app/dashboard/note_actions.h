// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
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
    // The note that the undo key takes back out of the trash: the one last moved there, until the
    // notes change again; empty when there is none.
    Q_PROPERTY(QString undoableTrash READ undoableTrash NOTIFY undoableTrashChanged)
public:
    NoteActions(NotesRepo& repo, FailureReport& failures, QObject* parent = nullptr);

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

    // Called right after the note went to the trash, before the repository announces it.
    Q_INVOKABLE void offerUndo(const QString& id, bool wasFavorite);
    // Restores the undoable note as it was, its favourite mark included; false when there is none
    // or the restore failed.
    Q_INVOKABLE bool undoTrash();
    const QString& undoableTrash() const { return _undoableTrash; }

signals:
    void undoableTrashChanged();

private:
    void _onNotesChanged();
    void _setUndoable(const QString& id);

    template<typename Operation>
    bool _onNote(const QString& id, const QString& what, Operation operation);

    NotesRepo& _repo;
    FailureReport& _failures;
    QString _undoableTrash;
    bool _undoableWasFavorite = false;
    // The trash's own announcement is still to come.
    bool _trashAnnounced = true;
};
