#include "editor_fixture.h"

#include "shell/app_state.h"
#include "shell/app_theme.h"
#include "services/notes_repo.h"
#include "shell/startup.h"
#include "shell/system_appearance.h"
#include "util/files.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>

using namespace Qt::Literals::StringLiterals;

EditorFixture::EditorFixture()
{
    _services = std::make_unique<Services>(startServices(QDir(_dir.path()).filePath(u"Ombrel"_s)));
    _appearance = std::make_unique<SystemAppearance>();
    _theme = std::make_unique<AppTheme>(*_appearance, ThemeChoice::light);
    connect(_services->repo.get(), &NotesRepo::changes, this, [this] {
        ++_writes;
        emit writesChanged();
    });
}

EditorFixture::~EditorFixture() = default;

QString EditorFixture::_notesDir() const { return _services->repo->notesDir(); }

QString EditorFixture::makeNote(const QString& title, const QString& body, const QStringList& tags)
{
    NotesRepo& repo = *_services->repo;
    const NotePtr note = repo.create();
    repo.rename(note, title);
    note->body = body;
    note->tags = tags;
    repo.save(note);
    return note->id;
}

QVariantMap EditorFixture::stored(const QString& id) const
{
    QDirIterator entries(_notesDir(), {u"*.md"_s}, QDir::Files);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const Note note = Note::fromFileString(*files::decodeUtf8(files::read(path)), path);
        if (note.id != id)
            continue;
        return {
            {u"id"_s, note.id},
            {u"title"_s, note.title},
            {u"body"_s, note.body},
            {u"tags"_s, note.tags},
            {u"attachments"_s, note.attachments},
            {u"favorite"_s, note.favorite},
            {u"trashed"_s, note.trashed},
            {u"fileName"_s, QFileInfo(path).fileName()},
        };
    }
    return {};
}

QUrl EditorFixture::makeImage(const QString& fileName, const QString& colour) const
{
    QImage image(64, 40, QImage::Format_RGB32);
    image.fill(QColor(colour));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return makeFile(fileName, bytes);
}

QUrl EditorFixture::makeFile(const QString& fileName, const QByteArray& bytes) const
{
    const QString folder = QDir(_dir.path()).filePath(u"desktop"_s);
    files::makeFolder(folder);
    const QString path = QDir(folder).filePath(fileName);
    files::writeAtomically(path, bytes);
    return QUrl::fromLocalFile(path);
}

bool EditorFixture::deleteAttachment(const QString& link) const
{
    return QFile::remove(QDir::cleanPath(QDir(_notesDir()).filePath(link)));
}

int EditorFixture::attachmentFileCount() const
{
    return int(QDir(_services->repo->attachmentsDir()).entryList(QDir::Files).size());
}
