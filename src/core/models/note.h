#pragma once

#include "util/timestamp.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// One note: a Markdown body with its front matter fields. Records are shared by reference between
// the repository, the tag index and the open screens; lists inside are replaced whole.
class Note {
public:
    QString id;
    QString title;
    QStringList tags;
    QStringList attachments;
    bool favorite = false;
    bool trashed = false;
    std::optional<Timestamp> trashedAt;
    Timestamp createdAt;
    Timestamp modifiedAt;
    QString body;
    QString filePath;

    // The complete text of the note's file.
    QString toFileString() const;

    // Builds a note from a file's text; throws OmbrelError when the front matter cannot be read.
    static Note fromFileString(const QString& text, const QString& path);

    // One line for note cards.
    QString preview() const;

    void onBodyEdited(const QString& text);

    // The body lower-cased, computed once per body text.
    const QString& lowerBody() const;

private:
    mutable QString _lowerBodySource;
    mutable QString _lowerBody;
};

using NotePtr = std::shared_ptr<Note>;
using NoteList = QList<NotePtr>;

Q_DECLARE_METATYPE(NotePtr)
Q_DECLARE_METATYPE(NoteList)

// The pure rules that the two conversions are built from.
namespace note_format {

QString _yamlEscape(const QString& text);
std::optional<Timestamp> _parseDate(const std::optional<QString>& value);
std::optional<QString> _firstLineAsTitle(QStringView body);
QString _idFromPath(QStringView path);
QStringList _extractInlineTags(const QString& rawBody);
QStringList _extractInlineImages(const QString& rawBody);
QString _stripInlineTagsAndImages(const QString& rawBody);

} // namespace note_format
