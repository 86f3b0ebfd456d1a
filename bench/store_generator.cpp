// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store_generator.h"

#include "models/note.h"
#include "services/notes_repo.h"
#include "util/files.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace {

const QStringList words
    = QStringLiteral("anteckning möte projekt plan kaffe resa bok idé kod test rapport budget kund mål vecka "
                     "lista handla träning design server fråga svar sommar vinter familj hem arbete skola musik film")
          .split(u' ');

const QStringList tagPool
    = QStringLiteral("work home ideas travel reading code meeting todo health music finance family garden recipes "
                     "projects/alpha projects/beta archive inbox later")
          .split(u' ');

QString sentence(QRandomGenerator& rng)
{
    QStringList parts;
    // The upper bound is exclusive, so a sentence has 6 to 15 words.
    const int n = rng.bounded(6, 16);
    for (int i = 0; i < n; ++i)
        parts.append(words[rng.bounded(words.size())]);
    // Capitalises the first letter of the first word; the list is never empty, since at least six
    // words are drawn.
    parts.first()[0] = parts.first()[0].toUpper();
    return parts.join(u' ') + u'.';
}

QString body(QRandomGenerator& rng)
{
    // The target is 500 to 8191 characters. Blocks are appended whole until it is reached, so the
    // text may overshoot it by up to one block.
    const int target = rng.bounded(500, 8 * 1024);
    QString text = QStringLiteral("# ") + sentence(rng) + QStringLiteral("\n\n");
    while (text.size() < target) {
        // bounded(6) yields 0 to 5: a list item and a code block each come one time in six, and a
        // paragraph of two sentences comes the other four times.
        switch (rng.bounded(6)) {
        case 0: text += QStringLiteral("- ") + sentence(rng) + u'\n'; break;
        case 1: text += QStringLiteral("```\nlet x = 1; // ") + sentence(rng) + QStringLiteral("\n```\n\n"); break;
        default: text += sentence(rng) + u' ' + sentence(rng) + QStringLiteral("\n\n");
        }
    }
    return text;
}

QString blockList(const QStringList& items)
{
    QString out;
    for (const QString& item : items)
        out += QStringLiteral("  - ") + item + u'\n';
    return out;
}

// The same note as another editor writes it: title first, quoted in one of YAML's two ways, the
// dates quoted, the lists as block lists, the id further down, no trashed key when false.
QString otherToolsText(const Note& note, int i)
{
    // Odd i gets double quotes and even i single quotes, so both quoting styles appear in one
    // store.
    const QString title = i % 2 ? u'"' + note.title + u'"' : u'\'' + note.title + u'\'';
    QString out = QStringLiteral("---\ntitle: ") + title + u'\n';
    out += QStringLiteral("created: \"") + note.createdAt.toString() + QStringLiteral("\"\n");
    out += QStringLiteral("modified: '") + note.modifiedAt.toString() + QStringLiteral("'\n");
    // An empty tag list is written as a flow list, because a block list with no items would be
    // empty.
    out += note.tags.isEmpty() ? QStringLiteral("tags: []\n") : QStringLiteral("tags:\n") + blockList(note.tags);
    if (!note.attachments.isEmpty())
        out += QStringLiteral("attachments:\n") + blockList(note.attachments);
    out += QStringLiteral("# written by another editor\nid: ") + note.id + u'\n';
    if (note.favorite)
        out += QStringLiteral("favorite: true\n");
    out += QStringLiteral("---\n\n") + note.body();
    return out;
}

// A plain write: the store is scratch, so it is not flushed file by file.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

qint64 generateStore(const QString& rootDir, int count, StoreForm form, quint32 seed)
{
    // All random draws come from this one generator in a fixed order, so the same seed and count
    // give the same files byte for byte; adding or reordering a draw changes every later note.
    QRandomGenerator rng(seed);
    const QString notesDir = QDir(rootDir).filePath(QStringLiteral("notes"));
    files::makeFolder(notesDir);
    files::makeFolder(QDir(rootDir).filePath(QStringLiteral("attachments")));
    const qint64 start = 1'700'000'000'000'000LL;
    qint64 bytes = 0;
    for (int i = 0; i < count; ++i) {
        Note note;
        // For example, i = 26 gives "10000026-00001a": a decimal part and the index in hex, padded
        // to six digits.
        note.id = QStringLiteral("%1-%2").arg(10000000 + i).arg(i, 6, 16, QLatin1Char('0'));
        note.title = sentence(rng).left(40);
        // Zero to six draws; a tag drawn twice is kept once, so a note can end up with fewer
        // distinct tags.
        const int tagCount = rng.bounded(7);
        for (int t = 0; t < tagCount; ++t) {
            const QString tag = tagPool[rng.bounded(tagPool.size())];
            if (!note.tags.contains(tag))
                note.tags.append(tag);
        }
        // Only notes 0, 10, 20 and so on get an attachment, named by the index in hex padded to 16
        // digits.
        if (i % 10 == 0)
            note.attachments = {QStringLiteral("../attachments/%1.png").arg(i, 16, 16, QLatin1Char('0'))};
        // About one note in twenty is a favourite.
        note.favorite = rng.bounded(20) == 0;
        // Creation times are one second apart in index order.
        note.createdAt = Timestamp::fromMicros(start + i * 1'000'000LL);
        // The modification time is drawn independently of the creation time, so it can fall before
        // it; the extra 123 µs gives it a sub-second part.
        note.modifiedAt = Timestamp::fromMicros(start + qint64(rng.bounded(count)) * 1'000'000LL + 123);
        note.setBody(body(rng));
        const QString fileText = form == StoreForm::ours ? note.toFileString() : otherToolsText(note, i);
        const QByteArray text = fileText.toUtf8();
        writeFile(QDir(notesDir).filePath(NotesRepo::safeFileName(note.title, note.id)), text);
        // Counts UTF-8 bytes, not characters, so letters like "ö" count twice.
        bytes += text.size();
    }
    return bytes;
}
