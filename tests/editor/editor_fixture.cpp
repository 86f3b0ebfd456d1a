#include "editor_fixture.h"

#include "services/notes_repo.h"
#include "shell/startup.h"
#include "util/files.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>

using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList linkSchemes{u"http"_s, u"https"_s, u"mailto"_s, u"javascript"_s, u"data"_s, u"vbscript"_s};

} // namespace

EditorFixture::EditorFixture()
{
    connect(services().repo.get(), &NotesRepo::changes, this, [this] {
        ++_writes;
        emit writesChanged();
    });
    for (const QString& scheme : linkSchemes)
        QDesktopServices::setUrlHandler(scheme, this, "recordOpenedLink");
}

EditorFixture::~EditorFixture()
{
    for (const QString& scheme : linkSchemes)
        QDesktopServices::unsetUrlHandler(scheme);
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
    const QString folder = QDir(tempDir()).filePath(u"desktop"_s);
    files::makeFolder(folder);
    const QString path = QDir(folder).filePath(fileName);
    files::writeAtomically(path, bytes);
    return QUrl::fromLocalFile(path);
}

bool EditorFixture::deleteAttachment(const QString& link) const
{
    return QFile::remove(QDir::cleanPath(QDir(services().repo->notesDir()).filePath(link)));
}

int EditorFixture::attachmentFileCount() const
{
    return int(QDir(services().repo->attachmentsDir()).entryList(QDir::Files).size());
}

QString EditorFixture::readText(const QUrl& file) const
{
    QFile text(file.toLocalFile());
    return text.open(QIODevice::ReadOnly) ? QString::fromUtf8(text.readAll()) : QString();
}

QUrl EditorFixture::tempFile(const QString& fileName) const { return QUrl::fromLocalFile(QDir(tempDir()).filePath(fileName)); }
