// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "models/note.h"

#include <QDateTime>
#include <QQmlEngine>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QTimer>
#include <QUrl>

class AppState;
Q_MOC_INCLUDE("shell/app_state.h")

// What the editor screen does with its note. The screen gives it the application state and the
// note id; once both are set it looks the note up (falling back to the first note). The screen
// hands every change of its title and body fields to titleText/bodyText and calls scheduleSave for
// every text or cursor change; 500 ms after the last call the pending changes are written.
// close() (or destruction) writes once more.
//
// The editor follows its note when the repository announces another version of it (written by
// another program, ombrel-cli or cloud sync). With nothing typed waiting, it shows that version
// (followed). With typing waiting, the typed text is written at once and the other version is
// kept as a conflict copy (conflictCopied). A note trashed elsewhere keeps what was typed, in the
// trash; a note removed elsewhere keeps it as a conflict copy; either ends the editing.
//
// Repository errors cannot cross into QML: every operation that writes returns true when it
// succeeded (or had nothing to do) and false when the repository refused, and the screen shows no
// message of its own for either.
class NoteEditor : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(AppState* state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(QString noteId READ noteId WRITE setNoteId NOTIFY noteIdChanged)
    Q_PROPERTY(bool hasNote READ hasNote NOTIFY opened)
    // The id of the note being edited (the first note's when noteId matched none); empty before.
    Q_PROPERTY(QString editedId READ editedId NOTIFY opened)
    Q_PROPERTY(QString titleText READ titleText WRITE setTitleText NOTIFY titleTextChanged)
    Q_PROPERTY(QString bodyText READ bodyText WRITE setBodyText NOTIFY bodyTextChanged)
    Q_PROPERTY(QStringList tags READ tags NOTIFY contentChanged)
    Q_PROPERTY(QStringList attachments READ attachments NOTIFY contentChanged)
    // Counts the rebuilds of the content, so views can decide anew what depends on the disk.
    Q_PROPERTY(int revision READ revision NOTIFY contentChanged)
    Q_PROPERTY(bool favorite READ favorite NOTIFY noteAnnounced)
    // When the note was last written; the top bar shows it relative to AppState.clock.
    Q_PROPERTY(QDateTime savedAt READ savedAt NOTIFY noteAnnounced)
public:
    static constexpr int saveDelayMs = 500;

    explicit NoteEditor(QObject* parent = nullptr);
    ~NoteEditor() override;

    void classBegin() override {}
    void componentComplete() override;

    AppState* state() const { return _state; }
    void setState(AppState* state);
    const QString& noteId() const { return _noteId; }
    void setNoteId(const QString& id);
    bool hasNote() const { return _note != nullptr; }
    QString editedId() const { return _note ? _note->id : QString(); }

    const QString& titleText() const { return _titleText; }
    void setTitleText(const QString& text);
    const QString& bodyText() const { return _bodyText; }
    void setBodyText(const QString& text);

    QStringList tags() const;
    QStringList attachments() const;
    int revision() const { return _revision; }
    bool favorite() const;
    QDateTime savedAt() const;

    // Restarts the 500 ms autosave timer.
    Q_INVOKABLE void scheduleSave();
    // Writes the title and body fields when they differ from the note: a changed title renames the
    // note (and its file), a changed body alone saves it. A blank title never counts as a change.
    Q_INVOKABLE bool flushNow();
    // Stops the timer, writes what is pending, and ends the editing: later calls write nothing.
    Q_INVOKABLE bool close();

    // Adds the typed text, cleaned by editor_rules::normaliseTag, at the end of the tags unless it
    // is empty or already there.
    Q_INVOKABLE bool addTag(const QString& typed);
    // Removes every equal tag and saves, even when the tag was not there.
    Q_INVOKABLE bool removeTag(const QString& tag);

    // Attaches each local file in turn and stops at the first that cannot be read.
    Q_INVOKABLE bool attachFiles(const QList<QUrl>& files);
    // Like attachFiles for the files whose names end in an image extension; the others are skipped.
    Q_INVOKABLE bool attachDroppedFiles(const QList<QUrl>& files);
    Q_INVOKABLE bool removeImage(const QString& link);

    // Where an attachment link points: the notes folder joined with the link, normalised.
    Q_INVOKABLE QUrl attachmentUrl(const QString& link) const;
    Q_INVOKABLE bool attachmentExists(const QString& link) const;

    Q_INVOKABLE bool toggleFavorite();
    // Writes what is pending first.
    Q_INVOKABLE bool moveToTrash();
    // Puts the note's body as last written on the clipboard.
    Q_INVOKABLE void copyBody() const;

signals:
    void stateChanged();
    void noteIdChanged();
    void opened();
    void titleTextChanged();
    void bodyTextChanged();
    // The note's tags or attachments were changed by this editor: the screen rebuilds its content.
    void contentChanged();
    // The application state announced a change: the top bar follows it.
    void noteAnnounced();
    // Another version of the note replaced the title and body texts.
    void followed();
    // A version written elsewhere was kept as a conflict copy, the typed text in the note.
    void conflictCopied();
    // The note was moved to the trash elsewhere; the editing has ended.
    void trashedElsewhere();
    // The note was deleted elsewhere; the editing has ended. keptTyping: what was typed is now a
    // conflict copy.
    void removedElsewhere(bool keptTyping);

private:
    void _open();
    void _follow();
    void _adopt(const NotePtr& current);
    void _keepTypingOfRemoved();
    bool _hasTyping() const;
    bool _attachOne(const QString& path);
    bool _attachAll(const QStringList& paths);
    QString _attachmentPath(const QString& link) const;
    // Runs one repository operation; false when it threw, after reporting the failure as `what`.
    template<typename Operation>
    bool _write(const QString& what, Operation operation);
    void _rebuild();

    QPointer<AppState> _state;
    QString _noteId;
    NotePtr _note;
    QString _titleText;
    QString _bodyText;
    QTimer _saveTimer;
    bool _complete = false;
    bool _closed = false;
    int _revision = 0;
};
