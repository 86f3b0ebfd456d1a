// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile.h"

#include "util/errors.h"
#include "util/ordered_json.h"

namespace {

const char* const keys[] = {"displayName", "gitRemoteUrl", "gitBranch", "gitAuthorName", "gitAuthorEmail", "themeChoice"};

std::optional<QString> optionalText(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw OmbrelError(QStringLiteral("\"%1\" i profilen är ingen text").arg(QLatin1String(key)));
    return value.toString();
}

} // namespace

QString themeChoiceName(ThemeChoice choice)
{
    switch (choice) {
    case ThemeChoice::light: return QStringLiteral("light");
    case ThemeChoice::dark: return QStringLiteral("dark");
    case ThemeChoice::system: break;
    }
    return QStringLiteral("system");
}

std::optional<ThemeChoice> themeChoiceFromName(const QString& name)
{
    for (ThemeChoice choice : {ThemeChoice::system, ThemeChoice::light, ThemeChoice::dark}) {
        if (themeChoiceName(choice) == name)
            return choice;
    }
    return std::nullopt;
}

Profile Profile::copyWith(const Changes& changes) const
{
    Profile p = *this;
    if (changes.displayName)
        p.displayName = *changes.displayName;
    if (changes.gitRemoteUrl)
        p.gitRemoteUrl = changes.gitRemoteUrl;
    if (changes.gitBranch)
        p.gitBranch = changes.gitBranch;
    if (changes.gitAuthorName)
        p.gitAuthorName = changes.gitAuthorName;
    if (changes.gitAuthorEmail)
        p.gitAuthorEmail = changes.gitAuthorEmail;
    if (changes.themeChoice)
        p.themeChoice = *changes.themeChoice;
    return p;
}

QJsonObject Profile::toJson() const
{
    auto orNull = [](const std::optional<QString>& v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); };
    return QJsonObject{
        {QLatin1String(keys[0]), displayName},
        {QLatin1String(keys[1]), orNull(gitRemoteUrl)},
        {QLatin1String(keys[2]), orNull(gitBranch)},
        {QLatin1String(keys[3]), orNull(gitAuthorName)},
        {QLatin1String(keys[4]), orNull(gitAuthorEmail)},
        {QLatin1String(keys[5]), themeChoiceName(themeChoice)},
    };
}

QByteArray Profile::toJsonText() const
{
    const QJsonObject object = toJson();
    OrderedJsonObject ordered;
    for (const char* key : keys)
        ordered.insert(QLatin1String(key), object.value(QLatin1String(key)));
    return ordered.toJson();
}

Profile Profile::fromJson(const QJsonObject& object)
{
    Profile p;
    p.displayName = optionalText(object, "displayName").value_or(QString());
    p.gitRemoteUrl = optionalText(object, "gitRemoteUrl");
    p.gitBranch = optionalText(object, "gitBranch");
    p.gitAuthorName = optionalText(object, "gitAuthorName");
    p.gitAuthorEmail = optionalText(object, "gitAuthorEmail");
    p.themeChoice = themeChoiceFromName(object.value(QStringLiteral("themeChoice")).toString()).value_or(ThemeChoice::system);
    return p;
}
