#include "front_matter.h"

#include "util/errors.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <utility>

namespace {

enum class ScalarKind { null, boolean, integer, real, string };

bool isPlain(const YAML::Node& node) { return node.Tag() == "?"; }

ScalarKind kindOf(const std::string& s)
{
    static const QRegularExpression nullForm(QStringLiteral("^(?:~|null|Null|NULL|)$"));
    static const QRegularExpression boolForm(QStringLiteral("^(?:true|True|TRUE|false|False|FALSE)$"));
    static const QRegularExpression intForm(QStringLiteral("^(?:[-+]?[0-9]+|0o[0-7]+|0x[0-9a-fA-F]+)$"));
    static const QRegularExpression realForm(QStringLiteral(
        R"(^(?:[-+]?(?:\.[0-9]+|[0-9]+(?:\.[0-9]*)?)(?:[eE][-+]?[0-9]+)?|[-+]?\.(?:inf|Inf|INF)|\.(?:nan|NaN|NAN))$)"));
    const QString q = QString::fromStdString(s);
    if (nullForm.match(q).hasMatch())
        return ScalarKind::null;
    if (boolForm.match(q).hasMatch())
        return ScalarKind::boolean;
    if (intForm.match(q).hasMatch())
        return ScalarKind::integer;
    if (realForm.match(q).hasMatch())
        return ScalarKind::real;
    return ScalarKind::string;
}

QString integerText(const QString& literal)
{
    bool ok = false;
    qlonglong value = 0;
    if (literal.startsWith(u"0x"))
        value = literal.mid(2).toLongLong(&ok, 16);
    else if (literal.startsWith(u"0o"))
        value = literal.mid(2).toLongLong(&ok, 8);
    else
        value = literal.toLongLong(&ok, 10);
    return ok ? QString::number(value) : literal;
}

QString realText(const QString& literal)
{
    const QString lower = literal.toLower();
    if (lower.endsWith(u".nan"))
        return QStringLiteral("NaN");
    if (lower.endsWith(u".inf"))
        return lower.startsWith(u'-') ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    const double value = literal.toDouble();
    if (value == std::trunc(value) && std::abs(value) < 1e21)
        return QString::number(value, 'f', 1);
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The text form of a scalar node, or none for null.
std::optional<QString> scalarText(const YAML::Node& node)
{
    if (!node.IsScalar())
        return std::nullopt;
    const QString raw = QString::fromStdString(node.Scalar());
    if (!isPlain(node))
        return raw;
    switch (kindOf(node.Scalar())) {
    case ScalarKind::null:
        return std::nullopt;
    case ScalarKind::integer:
        return integerText(raw);
    case ScalarKind::real:
        return realText(raw);
    case ScalarKind::boolean:
        return raw.toLower();
    case ScalarKind::string:
        break;
    }
    return raw;
}

} // namespace

FrontMatter::Split FrontMatter::split(QStringView text)
{
    qsizetype start = 0;
    if (text.startsWith(u"---\n"))
        start = 4;
    else if (text.startsWith(u"---\r\n"))
        start = 5;
    else
        return {std::nullopt, text};

    const qsizetype close = text.indexOf(u"\n---", start);
    if (close < 0)
        return {std::nullopt, text};
    const qsizetype end = (close > start && text[close - 1] == u'\r') ? close - 1 : close;
    qsizetype rest = close + 4;
    if (rest < text.size() && text[rest] == u'\r')
        ++rest;
    if (rest < text.size() && text[rest] == u'\n')
        ++rest;
    return {text.mid(start, end - start), text.mid(rest)};
}

FrontMatter FrontMatter::parse(QStringView yaml)
{
    FrontMatter result;
    try {
        result._map = YAML::Load(yaml.toString().toStdString());
    } catch (const YAML::Exception& e) {
        throw OmbrelError(QStringLiteral("Front matter is not valid YAML: %1").arg(QString::fromStdString(e.what())));
    }
    if (result._map.IsNull())
        result._map = YAML::Node(YAML::NodeType::Map);
    if (!result._map.IsMap())
        throw OmbrelError(QStringLiteral("Front matter is not a mapping"));
    return result;
}

std::optional<QString> FrontMatter::text(const char* key) const
{
    const YAML::Node node = std::as_const(_map)[key];
    return node ? scalarText(node) : std::nullopt;
}

bool FrontMatter::isTrue(const char* key) const
{
    const YAML::Node node = std::as_const(_map)[key];
    if (!node || !node.IsScalar() || !isPlain(node))
        return false;
    const std::string& s = node.Scalar();
    return s == "true" || s == "True" || s == "TRUE";
}

QStringList FrontMatter::textList(const char* key) const
{
    const YAML::Node node = std::as_const(_map)[key];
    if (!node || node.IsNull())
        return {};
    if (!node.IsSequence())
        throw OmbrelError(QStringLiteral("\"%1\" in the front matter is not a list").arg(QLatin1String(key)));
    QStringList items;
    for (const YAML::Node& element : node) {
        const std::optional<QString> value = scalarText(element);
        if (value && !value->isEmpty())
            items.append(*value);
    }
    return items;
}
