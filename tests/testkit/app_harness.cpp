// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_harness.h"

#include "services/notes_repo.h"
#include "shell/app_state.h"
#include "shell/app_theme.h"
#include "shell/startup.h"
#include "shell/system_appearance.h"
#include "util/files.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QQmlEngine>

using namespace Qt::Literals::StringLiterals;

namespace {

// Name of the engine property under which installInto stores the harness and from which
// AppHarnessSingleton::create reads it back.
constexpr char harnessKey[] = "ombrel.testing.harness";

} // namespace

// _temp is declared before _services, so dataDir(), which uses _temp.path(), is valid here.
// _appearance is likewise built before _theme, which reads it.
AppHarness::AppHarness(BackendSetup backend)
    : _services(std::make_unique<Services>(startServices(dataDir(), std::move(backend)))),
      _appearance(std::make_unique<SystemAppearance>()), _theme(std::make_unique<AppTheme>(*_appearance, ThemeChoice::light))
{
    // Blocks until the notes are read and handed to the repository, so a test starts with them
    // present.
    _services->notesLoading->waitAndHandOver();
}

AppHarness::~AppHarness() = default;

QString AppHarness::dataDir() const { return QDir(_temp.path()).filePath(u"Ombrel"_s); }

void AppHarness::installInto(QQmlEngine& engine)
{
    provideToQml(engine, *_services->state, *_theme);
    // Keeps the QML engine from deleting the harness it receives as the singleton; the harness's
    // owner frees it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    engine.setProperty(harnessKey, QVariant::fromValue<QObject*>(this));
}

AppHarness* AppHarnessSingleton::create(QQmlEngine* engine, QJSEngine*)
{
    auto* harness = qobject_cast<AppHarness*>(engine->property(harnessKey).value<QObject*>());
    // Null when installInto was never called on this engine.
    if (!harness)
        qFatal("No test harness was installed into this QML engine");
    return harness;
}

NotePtr AppHarness::addNote(const NoteSeed& seed)
{
    NotesRepo& repo = *_services->repo;
    // All fields are set before the single save. Moving to trash happens after it, so the trash
    // step acts on a note already written.
    const NotePtr note = repo.create();
    repo.rename(note, seed.title);
    note->onBodyEdited(seed.body);
    note->tags = seed.tags;
    note->attachments = seed.attachments;
    note->favorite = seed.favorite;
    repo.save(note);
    if (seed.trashed)
        repo.moveToTrash(note);
    return note;
}

QString AppHarness::addNote(const QVariantMap& fields)
{
    // Only the title falls back to NoteSeed's default. Absent keys convert to an empty string or
    // list, or to false.
    const NoteSeed defaults;
    return addNote(NoteSeed{
                       .title = fields.value(u"title"_s, defaults.title).toString(),
                       .body = fields.value(u"body"_s).toString(),
                       .tags = fields.value(u"tags"_s).toStringList(),
                       .attachments = fields.value(u"attachments"_s).toStringList(),
                       .favorite = fields.value(u"favorite"_s).toBool(),
                       .trashed = fields.value(u"trashed"_s).toBool(),
                   })
        ->id;
}

QVariantMap AppHarness::stored(const QString& id) const
{
    // Reads the files on disk, not the repository, so the result shows what was actually written.
    // Only the top folder is scanned, and the first file with the id wins.
    QDirIterator entries(_services->repo->notesDir(), {u"*.md"_s}, QDir::Files);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const Note note = Note::fromFileString(*files::decodeUtf8(files::read(path)), path);
        if (note.id != id)
            continue;
        return {
            {u"id"_s, note.id},
            {u"title"_s, note.title},
            {u"body"_s, note.body()},
            {u"tags"_s, note.tags},
            {u"attachments"_s, note.attachments},
            {u"favorite"_s, note.favorite},
            {u"trashed"_s, note.trashed},
            {u"fileName"_s, QFileInfo(path).fileName()},
        };
    }
    return {};
}

QString AppHarness::writeImage(const QString& name) const
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // QImage picks the image format from the name's suffix.
    image.save(QDir(_services->repo->attachmentsDir()).filePath(name));
    return u"../attachments/"_s + name;
}
