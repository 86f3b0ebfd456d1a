// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

// What a note's links and images may do. Note bodies arrive from other devices and programs, so
// nothing in them is trusted: a link opens only when it is http, https or mailto; an image is read
// only from the data folder's attachments, and a remote image is fetched only when the user asked.
namespace markdown::link_rules {

// The link as the desktop's browser should get it; an empty URL when it must not open.
QUrl openableLink(const QString& target);

enum class ImageKind {
    // A file of the attachments folder: localPath is set.
    attachment,
    // An http(s) image elsewhere: url is set; it is fetched only when remote images are shown.
    remote,
    // Anything else (another scheme, a file outside the attachments, a missing file).
    refused,
};

struct ImageSource {
    ImageKind kind = ImageKind::refused;
    QString localPath;
    QUrl url;
};

// Where an image's target leads. A relative target is resolved against the notes folder, as the
// editor resolves attachment links, and is accepted only when the file it names (links followed)
// lies inside the attachments folder.
ImageSource imageSource(const QString& target, const QString& notesDir, const QString& attachmentsDir);

} // namespace markdown::link_rules
