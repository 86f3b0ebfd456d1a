// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scalar_schema.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

using Value = FrontMatter::Value;

bool isNullForm(const QString& s) { return s.isEmpty() || s == u"~" || s == u"null" || s == u"Null" || s == u"NULL"; }

std::optional<bool> boolForm(const QString& s)
{
    if (s == u"true" || s == u"True" || s == u"TRUE")
        return true;
    if (s == u"false" || s == u"False" || s == u"FALSE")
        return false;
    return std::nullopt;
}

// Only the characters of number literals; dates and words fail here before any pattern is tried.
bool mayBeNumber(const QString& s)
{
    static const QString numberChars = QStringLiteral("0123456789+-.eEoxabcdefABCDEFinINaA");
    const QChar c = s.front();
    const bool start = c.isDigit() || c == u'-' || c == u'+' || c == u'.';
    return start && std::all_of(s.cbegin(), s.cend(), [](QChar ch) { return numberChars.contains(ch); });
}

// The decimal form of an integer literal (decimal, 0o octal, 0x hexadecimal); none if it is not one.
std::optional<QString> integerForm(const QString& s)
{
    static const QRegularExpression form(QStringLiteral("^(?:[-+]?[0-9]+|0o[0-7]+|0x[0-9a-fA-F]+)$"));
    if (!form.match(s).hasMatch())
        return std::nullopt;
    bool ok = false;
    qlonglong value = 0;
    if (s.startsWith(u"0x"))
        value = s.mid(2).toLongLong(&ok, 16);
    else if (s.startsWith(u"0o"))
        value = s.mid(2).toLongLong(&ok, 8);
    else
        value = s.toLongLong(&ok, 10);
    return ok ? QString::number(value) : s;
}

// The usual text form of a floating-point literal; none if it is not one.
std::optional<QString> realForm(const QString& s)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^(?:[-+]?(?:\.[0-9]+|[0-9]+(?:\.[0-9]*)?)(?:[eE][-+]?[0-9]+)?|[-+]?\.(?:inf|Inf|INF)|\.(?:nan|NaN|NAN))$)"));
    if (!form.match(s).hasMatch())
        return std::nullopt;
    const QString lower = s.toLower();
    if (lower.endsWith(u".nan"))
        return QStringLiteral("NaN");
    if (lower.endsWith(u".inf"))
        return lower.startsWith(u'-') ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    const double value = s.toDouble();
    if (value == std::trunc(value) && std::abs(value) < 1e21)
        return QString::number(value, 'f', 1);
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

Value resolvedPlain(const QString& raw)
{
    if (isNullForm(raw))
        return {};
    if (const std::optional<bool> flag = boolForm(raw))
        return {.kind = Value::Kind::scalar, .text = raw.toLower(), .isTrue = *flag};
    if (mayBeNumber(raw)) {
        if (std::optional<QString> number = integerForm(raw))
            return {.kind = Value::Kind::scalar, .text = number};
        if (std::optional<QString> number = realForm(raw))
            return {.kind = Value::Kind::scalar, .text = number};
    }
    return quotedValue(raw);
}

bool isPlainText(const QString& raw)
{
    if (isNullForm(raw) || boolForm(raw))
        return false;
    return !(mayBeNumber(raw) && (integerForm(raw) || realForm(raw)));
}

Value quotedValue(const QString& text) { return {.kind = Value::Kind::scalar, .text = text}; }
