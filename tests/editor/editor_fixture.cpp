// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_fixture.h"

#include "services/notes_repo.h"
#include "shell/startup.h"
#include "util/files.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <cstdio>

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

void EditorFixture::writeElsewhere(const QString& id, const QString& body, const QString& how) const
{
    NotesRepo& repo = *services().repo;
    const QString path = repo.byId(id)->filePath;
    Note note = NotesRepo::readNoteFile(path);
    note.setBody(body);
    if (how == u"cloud"_s) {
        note.modifiedAt = Timestamp::now();
        repo.applyRemote(std::make_shared<Note>(note));
        return;
    }
    const QByteArray text = note.toFileString().toUtf8();
    const QString target = how == u"rename"_s ? path + u".swp"_s : path;
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(target));
    file.close();
    if (target != path && ::rename(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) != 0)
        qFatal("cannot rename onto %s", qPrintable(path));
}

void EditorFixture::removeElsewhere(const QString& id) const
{
    if (!QFile::remove(services().repo->byId(id)->filePath))
        qFatal("cannot remove the file of %s", qPrintable(id));
}

int EditorFixture::runCli(const QStringList& args) const
{
    QProcess process;
    process.start(QStringLiteral(OMBREL_CLI), QStringList{u"--data-dir"_s, dataDir()} + args);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000))
        qFatal("ombrel-cli did not finish");
    return process.exitCode();
}

QStringList EditorFixture::conflictCopiesOf(const QString& id) const
{
    QStringList bodies;
    QDirIterator entries(services().repo->notesDir(), {u"*.md"_s}, QDir::Files);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const Note note = NotesRepo::readNoteFile(path);
        if (note.conflictOf == id)
            bodies.append(note.body());
    }
    return bodies;
}
QString EditorFixture::readText(const QUrl& file) const
{
    QFile text(file.toLocalFile());
    return text.open(QIODevice::ReadOnly) ? QString::fromUtf8(text.readAll()) : QString();
}

QUrl EditorFixture::tempFile(const QString& fileName) const { return QUrl::fromLocalFile(QDir(tempDir()).filePath(fileName)); }
