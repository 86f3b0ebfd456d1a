// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/compact_text.h"
#include "util/file_version.h"
#include "util/text.h"
#include "util/timestamp.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class FrontMatter;

// One note: a Markdown body with its front matter fields. Records are shared by reference between
// the repository, the tag index and the open screens; lists inside are replaced whole.
class Note {
public:
    // The largest note file that is read or written, the size of the largest note the backend takes.
    static constexpr qint64 maxFileBytes = 10 * 1024 * 1024;
    // The limit as the user reads it.
    static QString maxFileSizeText() { return QStringLiteral("10 MB"); }

    QString id;
    QString title;
    QStringList tags;
    QStringList attachments;
    bool favorite = false;
    bool trashed = false;
    std::optional<Timestamp> trashedAt;
    Timestamp createdAt;
    Timestamp modifiedAt;
    QString filePath;
    // The id of the note this one is a conflict copy of; empty for every other note.
    QString conflictOf;
    // The file at filePath as the repository last read or wrote it; unknown for a note that is not
    // on disk yet.
    FileVersion fileVersion;

    // The Markdown body. It is held compactly (one byte a character when it can be), so body() makes
    // a string of it on every call: readers that look at every note read compactBody() instead.
    QString body() const { return _body.toString(); }
    const CompactText& compactBody() const { return _body; }
    void setBody(const QString& text) { _body = CompactText(text); }
    void setBody(CompactText text) { _body = std::move(text); }

    // The title a note without one of its own is given.
    static QString untitledTitle() { return QStringLiteral("Untitled"); }

    // The complete text of the note's file.
    QString toFileString() const;

    // Builds a note from a file's text; throws OmbrelError when the front matter cannot be read.
    // Dates that cannot be read become `now` (the time of reading when not given).
    static Note fromFileString(const QString& text, const QString& path);
    static Note fromFileString(const QString& text, const QString& path, Timestamp now);
    // The note of a file's UTF-8 bytes as fromFileString reads their text, built without making a
    // string of the body, for the usual file: a front matter with a title, and a body that reading
    // leaves as it is (no image link, no inline tag, no run of blank lines to shrink) whose
    // characters all lie in Latin-1. Nothing for any other file, which fromFileString reads; throws
    // OmbrelError as fromFileString does.
    static std::optional<Note> fromPlainFileBytes(QByteArrayView bytes, const QString& path, Timestamp now);
    // The fields that the front matter alone gives, as fromFileString reads them: everything but
    // the body and what comes from it (inline tags and images, and the title taken from the body,
    // which is left empty when the front matter has none). Throws OmbrelError as fromFileString does.
    static Note fromFrontMatter(const FrontMatter& front, const QString& path, Timestamp now);

    // One line for note cards.
    QString preview() const;

    // Whether every field holds the same value as in the other record (the search forms aside).
    // Texts and lists shared between the two compare without being read, so comparing a record
    // with a copy of it costs no more than reading the record.
    bool sameValues(const Note& other) const;

    void onBodyEdited(const QString& text);

    // Title and tags lower-cased for the search, each made once per value. The body has no such
    // form: the search lower-cases it as it reads it (lowerCaseContains), so no second copy of
    // every body is held.
    const QString& lowerTitle() const { return _lowerTitle.of(title); }
    const QStringList& lowerTags() const { return _lowerTags.of(tags); }
    // Makes the two now, so that the first search finds them ready.
    void prepareSearch() const;
    // Takes the search forms another record of this note has made; a form made from a value this
    // record does not share is made again when asked for.
    void adoptSearchForms(const Note& other);

private:
    CompactText _body;

    // A form of a value made by Make, kept until the value is replaced or changed.
    template<typename Value, typename Form, typename Make>
    class SearchForm {
    public:
        const Form& of(const Value& current) const
        {
            if (!_source.isSharedWith(current)) {
                _source = current;
                _form = Make{}(current);
            }
            return _form;
        }

    private:
        mutable Value _source;
        mutable Form _form;
    };
    struct LowerText {
        QString operator()(const QString& value) const { return text::toLower(value); }
    };
    struct LowerList {
        QStringList operator()(const QStringList& values) const;
    };

    SearchForm<QString, QString, LowerText> _lowerTitle;
    SearchForm<QStringList, QStringList, LowerList> _lowerTags;
};

using NotePtr = std::shared_ptr<Note>;
using NoteList = QList<NotePtr>;

Q_DECLARE_METATYPE(NotePtr)
Q_DECLARE_METATYPE(NoteList)

// The pure rules that the two conversions are built from.
namespace note_format {

QString yamlEscape(const QString& text);
std::optional<Timestamp> _parseDate(const std::optional<QString>& value);
std::optional<QString> _firstLineAsTitle(QStringView body);
QString _idFromPath(QStringView path);
QStringList extractInlineTags(QStringView rawBody);
QStringList extractInlineImages(QStringView rawBody);
QString stripInlineTagsAndImages(QStringView rawBody);

} // namespace note_format
