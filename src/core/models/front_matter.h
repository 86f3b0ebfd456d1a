// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The YAML block at the top of a note file, with plain scalars resolved by the YAML 1.2 core
// schema: only true/True/TRUE and false/False/FALSE are booleans ("yes" stays text), numbers read
// as their value's usual literal form, and ~, null and the empty value are null.
class FrontMatter {
public:
    // Cuts "---" LF ... LF "---" from the start of a text. No block leaves the whole text as body.
    struct Split {
        std::optional<QStringView> yaml;
        QStringView body;
    };
    static Split split(QStringView text);
    // The same cut made on a file's UTF-8 bytes, where a byte-order mark at the start is passed over
    // as the decoder drops it.
    struct ByteSplit {
        std::optional<QByteArrayView> yaml;
        QByteArrayView body;
    };
    static ByteSplit splitBytes(QByteArrayView bytes);

    // Parses a block; throws OmbrelError when it is not YAML or not a mapping. An empty or
    // comment-only block gives a front matter without keys.
    static FrontMatter parse(QStringView yaml);

    // The two readers behind parse: the one for the usual shape of note files, and the full one.
    static std::optional<FrontMatter> parseSimple(QStringView yaml);
    static FrontMatter parseFull(QStringView yaml);

    // The text of a scalar value; none when the key is absent or null (or holds a collection).
    std::optional<QString> text(const QString& key) const;
    // True only for the YAML boolean true.
    bool isTrue(const QString& key) const;
    // The elements of a sequence as texts, empty ones dropped; absent or null gives an empty list,
    // anything else throws OmbrelError.
    QStringList textList(const QString& key) const;

    // One resolved value of the mapping.
    struct Value {
        enum class Kind { null, scalar, sequence, other };
        Kind kind = Kind::null;
        std::optional<QString> text;
        bool isTrue = false;
        QStringList items;
        bool operator==(const Value&) const = default;
    };

    bool operator==(const FrontMatter& other) const { return _values == other._values; }

private:
    QHash<QString, Value> _values;
};
