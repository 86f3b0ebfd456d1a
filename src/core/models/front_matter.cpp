// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "front_matter.h"

#include "models/scalar_schema.h"
#include "models/simple_yaml.h"
#include "util/errors.h"
#include "util/text.h"

#include <QStringDecoder>

#include <yaml-cpp/yaml.h>

namespace {

using Value = FrontMatter::Value;

// The text of a scalar; a leading U+FEFF is part of it (QString::fromUtf8 would drop it).
QString scalarText(const YAML::Node& node)
{
    // ConvertInitialBom keeps a leading byte-order mark as a U+FEFF character instead of dropping
    // it.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(node.Scalar()));
}

Value scalarValue(const YAML::Node& node)
{
    const QString raw = scalarText(node);
    // yaml-cpp tags untagged plain scalars "?". Quoted or explicitly tagged scalars go to
    // quotedValue, so only bare, untagged text is resolved by the schema.
    const bool plain = node.Tag() == "?";
    return plain ? resolvedPlain(raw) : quotedValue(raw);
}

Value valueOf(const YAML::Node& node)
{
    if (node.IsNull())
        return {};
    if (node.IsScalar())
        return scalarValue(node);
    // Mappings and other nodes that are neither scalar nor sequence become kind other. text()
    // gives none for them, and textList() throws.
    if (!node.IsSequence())
        return {.kind = Value::Kind::other};
    Value list{.kind = Value::Kind::sequence};
    for (const YAML::Node& element : node) {
        // Nested collections inside a list are skipped, as are elements whose value has no text or
        // an empty text. Example: "[a, '', [b]]" gives just "a".
        if (!element.IsScalar())
            continue;
        const Value item = scalarValue(element);
        if (item.text && !item.text->isEmpty())
            list.items.append(*item.text);
    }
    return list;
}

} // namespace

FrontMatter FrontMatter::parseFull(QStringView yaml)
{
    YAML::Node root;
    try {
        // yaml-cpp reads a std::string, and toStdString hands it the text as UTF-8.
        root = YAML::Load(yaml.toString().toStdString());
    } catch (const YAML::Exception& e) {
        throw OmbrelError(QStringLiteral("Front matter är inte giltig YAML: %1").arg(QString::fromStdString(e.what())));
    }
    FrontMatter result;
    // An empty or comment-only block loads as a null node and yields a front matter without keys.
    if (root.IsNull())
        return result;
    if (!root.IsMap())
        throw OmbrelError(QStringLiteral("Front matter är ingen mappning"));
    for (const auto& pair : root) {
        if (!pair.first.IsScalar())
            continue;
        const QString key = scalarText(pair.first);
        // For a duplicated key the first occurrence wins, and later ones are ignored.
        if (!result._values.contains(key))
            result._values.insert(key, valueOf(pair.second));
    }
    return result;
}

std::optional<FrontMatter> FrontMatter::parseSimple(QStringView yaml)
{
    // When readSimpleYaml gives nothing, parse falls back to parseFull.
    std::optional<QHash<QString, Value>> values = readSimpleYaml(yaml);
    if (!values)
        return std::nullopt;
    FrontMatter result;
    result._values = std::move(*values);
    return result;
}

FrontMatter::Split FrontMatter::split(QStringView text)
{
    qsizetype start = 0;
    // Only an opening line of exactly three hyphens followed by LF or CRLF starts a block. Any
    // other start leaves the whole text as body.
    if (text.startsWith(u"---\n"))
        start = 4;
    else if (text.startsWith(u"---\r\n"))
        start = 5;
    else
        return {std::nullopt, text};

    // The block ends at the first line break followed by three hyphens, a CR before it included.
    const qsizetype close = text::find(text, u"\n---", start);
    if (close < 0)
        return {std::nullopt, text};
    // The close > start test keeps the CR check from reading before the block. Example: "---\r\na:
    // 1\r\n---\r\nbody" has start 5 and close 10, and text[9] is CR, so end is 9 and yaml is "a:
    // 1". Then rest moves from 14 past CR and LF to 16, leaving "body".
    const qsizetype end = (close > start && text[close - 1] == u'\r') ? close - 1 : close;
    qsizetype rest = close + 4;
    if (rest < text.size() && text[rest] == u'\r')
        ++rest;
    if (rest < text.size() && text[rest] == u'\n')
        ++rest;
    return {text.mid(start, end - start), text.mid(rest)};
}

FrontMatter::ByteSplit FrontMatter::splitBytes(QByteArrayView bytes)
{
    // The mark is sliced off before matching, so every offset and returned view refers to the
    // bytes after it.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    const qsizetype start = bytes.startsWith("---\n") ? 4 : bytes.startsWith("---\r\n") ? 5 : -1;
    if (start < 0)
        return {std::nullopt, bytes};
    // Offsets here are bytes rather than UTF-16 units, but every delimiter is ASCII, so the cut
    // falls where split would make it on the decoded text.
    const qsizetype close = bytes.indexOf("\n---", start);
    if (close < 0)
        return {std::nullopt, bytes};
    const qsizetype end = (close > start && bytes[close - 1] == '\r') ? close - 1 : close;
    qsizetype rest = close + 4;
    if (rest < bytes.size() && bytes[rest] == '\r')
        ++rest;
    if (rest < bytes.size() && bytes[rest] == '\n')
        ++rest;
    return {bytes.sliced(start, end - start), bytes.sliced(rest)};
}

FrontMatter FrontMatter::parse(QStringView yaml)
{
    // The simple reader is tried first, and the full YAML parser runs only when it declines.
    if (std::optional<FrontMatter> simple = parseSimple(yaml))
        return std::move(*simple);
    return parseFull(yaml);
}

std::optional<QString> FrontMatter::text(const QString& key) const
{
    const auto it = _values.constFind(key);
    // A key that is present but holds a sequence, other or null gives none, just as an absent key
    // does.
    return it != _values.cend() && it->kind == Value::Kind::scalar ? it->text : std::nullopt;
}

bool FrontMatter::isTrue(const QString& key) const
{
    const auto it = _values.constFind(key);
    return it != _values.cend() && it->isTrue;
}

QStringList FrontMatter::textList(const QString& key) const
{
    const auto it = _values.constFind(key);
    if (it == _values.cend() || it->kind == Value::Kind::null)
        return {};
    // A scalar such as "tags: foo" throws rather than being read as a one-element list.
    if (it->kind != Value::Kind::sequence)
        throw OmbrelError(QStringLiteral("\"%1\" i front matter är ingen lista").arg(key));
    return it->items;
}
