// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

enum class ThemeChoice { system, light, dark };

QString themeChoiceName(ThemeChoice choice);
// The choice whose name equals the text exactly; none for any other text.
std::optional<ThemeChoice> themeChoiceFromName(const QString& name);

// The user's settings. Immutable: a change is a new profile made with copyWith.
struct Profile {
    QString displayName;
    std::optional<QString> gitRemoteUrl;
    std::optional<QString> gitBranch;
    std::optional<QString> gitAuthorName;
    std::optional<QString> gitAuthorEmail;
    ThemeChoice themeChoice = ThemeChoice::system;

    static Profile empty() { return {}; }

    // The fields to replace; a field left unset keeps its value, so none cannot be set this way.
    struct Changes {
        std::optional<QString> displayName;
        std::optional<QString> gitRemoteUrl;
        std::optional<QString> gitBranch;
        std::optional<QString> gitAuthorName;
        std::optional<QString> gitAuthorEmail;
        std::optional<ThemeChoice> themeChoice;
    };
    Profile copyWith(const Changes& changes) const;

    QJsonObject toJson() const;
    // Compact JSON with the keys in their fixed order, as stored in profile.json.
    QByteArray toJsonText() const;
    // Throws OmbrelError on a member of the wrong type.
    static Profile fromJson(const QJsonObject& object);

    bool operator==(const Profile&) const = default;
};
