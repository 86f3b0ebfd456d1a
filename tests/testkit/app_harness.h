// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "git_isolation.h"
#include "models/note.h"
#include "shell/startup.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

class AppTheme;
class SystemAppearance;

// A note for a test to add: the fields a test sets, the rest as a new note has them.
struct NoteSeed {
    QString title = QStringLiteral("Untitled");
    QString body;
    QStringList tags;
    QStringList attachments;
    bool favorite = false;
    bool trashed = false;
};

// The application as a screen test needs it: git isolated, the real services started over a data
// folder in a temporary folder with the notes already read, and the light theme. The backend is the
// build's with the session kept for the run only, unless a test gives its own. installInto hands
// the state and theme to an engine and the harness itself as the singleton `Fixture` of the module
// Ombrel.Testing; area fixtures derive from it and add only their own helpers.
class AppHarness : public QObject {
    Q_OBJECT
public:
    explicit AppHarness(BackendSetup backend = BackendSetup::runOnly());
    ~AppHarness() override;

    Services& services() const { return *_services; }
    AppTheme& theme() { return *_theme; }
    // The temporary folder that holds the data folder; other files of a test go beside it.
    QString tempDir() const { return _temp.path(); }
    QString dataDir() const;

    void installInto(QQmlEngine& engine);

    // Adds the note through the repository, as the application would; each new note stands first.
    NotePtr addNote(const NoteSeed& seed);
    // The same from QML, with a NoteSeed's fields by name; gives the note's id.
    Q_INVOKABLE QString addNote(const QVariantMap& fields);
    // The note as its file holds it: id, title, body, tags, attachments, favorite, trashed and the
    // file's name; empty when no file carries that id.
    Q_INVOKABLE QVariantMap stored(const QString& id) const;
    // A small PNG in the attachments folder; gives the note's link to it.
    Q_INVOKABLE QString writeImage(const QString& name) const;

private:
    GitIsolation _git;
    QTemporaryDir _temp;
    std::unique_ptr<Services> _services;
    std::unique_ptr<SystemAppearance> _appearance;
    std::unique_ptr<AppTheme> _theme;
};

// QML's `Fixture` (import Ombrel.Testing): the harness, or the area fixture, installed into that
// engine. QML reaches an area fixture's own helpers through the same name.
struct AppHarnessSingleton {
    Q_GADGET
    QML_FOREIGN(AppHarness)
    QML_NAMED_ELEMENT(Fixture)
    QML_SINGLETON
public:
    // Stops the program when no harness was installed into the engine.
    static AppHarness* create(QQmlEngine* engine, QJSEngine*);
};
