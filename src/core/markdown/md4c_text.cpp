// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "markdown/md4c_text.h"

#include <QHash>

namespace markdown::md4c_text {

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

// The named entities notes are likely to hold; md4c reports any name of the right shape.
const QHash<QString, char32_t>& namedEntities()
{
    // Built once, on the first call; a name missing here is left as written by decodeEntity.
    static const QHash<QString, char32_t> names{
        {QStringLiteral("amp"), U'&'},      {QStringLiteral("lt"), U'<'},      {QStringLiteral("gt"), U'>'},
        {QStringLiteral("quot"), U'"'},     {QStringLiteral("apos"), U'\''},   {QStringLiteral("nbsp"), 0xA0},
        {QStringLiteral("copy"), 0xA9},     {QStringLiteral("reg"), 0xAE},     {QStringLiteral("trade"), 0x2122},
        {QStringLiteral("hellip"), 0x2026}, {QStringLiteral("mdash"), 0x2014}, {QStringLiteral("ndash"), 0x2013},
        {QStringLiteral("laquo"), 0xAB},    {QStringLiteral("raquo"), 0xBB},   {QStringLiteral("ldquo"), 0x201C},
        {QStringLiteral("rdquo"), 0x201D},  {QStringLiteral("lsquo"), 0x2018}, {QStringLiteral("rsquo"), 0x2019},
        {QStringLiteral("euro"), 0x20AC},   {QStringLiteral("deg"), 0xB0},     {QStringLiteral("times"), 0xD7},
        {QStringLiteral("divide"), 0xF7},   {QStringLiteral("middot"), 0xB7},  {QStringLiteral("bull"), 0x2022},
        {QStringLiteral("sect"), 0xA7},     {QStringLiteral("para"), 0xB6},    {QStringLiteral("shy"), 0xAD},
        {QStringLiteral("auml"), 0xE4},     {QStringLiteral("ouml"), 0xF6},    {QStringLiteral("aring"), 0xE5},
        {QStringLiteral("Auml"), 0xC4},     {QStringLiteral("Ouml"), 0xD6},    {QStringLiteral("Aring"), 0xC5},
        {QStringLiteral("eacute"), 0xE9},   {QStringLiteral("rarr"), 0x2192},  {QStringLiteral("larr"), 0x2190},
    };
    return names;
}

// CommonMark: zero, surrogates and values beyond Unicode become the replacement character.
char32_t codePoint(QStringView digits, int base)
{
    bool ok = false;
    const uint value = digits.toUInt(&ok, base);
    // "&#0;", "&#xD800;" and numbers past 0x10FFFF all give U+FFFD, as does a number too large for
    // toUInt; "&#228;" gives its own code point.
    if (!ok || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return replacementCharacter;
    return value;
}

QString fromCodePoint(char32_t value) { return QString::fromUcs4(&value, 1); }

} // namespace

QString decodeEntity(QStringView entity)
{
    // Anything shorter than "&x;", or not starting with "&" and ending with ";", is returned
    // unchanged.
    if (entity.size() < 3 || entity.front() != u'&' || entity.back() != u';')
        return entity.toString();
    const QStringView inner = entity.mid(1, entity.size() - 2);
    // The hex form is tested first because both numeric forms start with "#".
    if (inner.startsWith(u"#x") || inner.startsWith(u"#X"))
        return fromCodePoint(codePoint(inner.mid(2), 16));
    if (inner.startsWith(u'#'))
        return fromCodePoint(codePoint(inner.mid(1), 10));
    const auto named = namedEntities().constFind(inner.toString());
    // The lookup is case-sensitive, so "Auml" and "auml" name different characters.
    return named == namedEntities().constEnd() ? entity.toString() : fromCodePoint(*named);
}

QString attribute(const MD_ATTRIBUTE& attribute)
{
    QString decoded;
    // An attribute md4c left empty, such as a code block with no language, gives an empty string.
    if (!attribute.text || !attribute.substr_offsets)
        return decoded;
    // The offsets list ends with one equal to size, which stops the loop; offsets i and i+1 bound
    // piece i of type substr_types[i], so the target "a&amp;b" arrives as "a", "&amp;" and "b" and
    // decodes to "a&b".
    for (int i = 0; attribute.substr_offsets[i] < attribute.size; ++i) {
        const MD_OFFSET from = attribute.substr_offsets[i];
        const MD_OFFSET to = attribute.substr_offsets[i + 1];
        const QString piece = QString::fromUtf8(attribute.text + from, qsizetype(to - from));
        switch (attribute.substr_types[i]) {
        case MD_TEXT_ENTITY: decoded += decodeEntity(piece); break;
        case MD_TEXT_NULLCHAR: decoded += QChar(QChar::ReplacementCharacter); break;
        default: decoded += piece;
        }
    }
    return decoded;
}

} // namespace markdown::md4c_text
