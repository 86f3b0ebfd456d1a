#pragma once

#include "util/text.h"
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

    // Title, tags and body lower-cased for the search, each computed once per value.
    const QString& lowerTitle() const { return _lowerTitle.of(title); }
    const QStringList& lowerTags() const { return _lowerTags.of(tags); }
    const QString& lowerBody() const { return _lowerBody.of(body); }

private:
    // The lower-cased form of a value, kept until the value is replaced or changed.
    template<typename Text>
    class LowerCased {
    public:
        const Text& of(const Text& current) const
        {
            if (!_source.isSharedWith(current)) {
                _source = current;
                _lower = lowered(current);
            }
            return _lower;
        }

    private:
        static QString lowered(const QString& value) { return text::toLower(value); }
        static QStringList lowered(const QStringList& values)
        {
            QStringList result;
            result.reserve(values.size());
            for (const QString& value : values)
                result.append(text::toLower(value));
            return result;
        }
        mutable Text _source;
        mutable Text _lower;
    };

    LowerCased<QString> _lowerTitle;
    LowerCased<QStringList> _lowerTags;
    LowerCased<QString> _lowerBody;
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
