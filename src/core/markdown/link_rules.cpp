// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "markdown/link_rules.h"

#include <QDir>
#include <QFileInfo>

namespace markdown::link_rules {

namespace {

// Tolerant: a link with spaces or letters such as "å" is still the link it looks like; whatever the
// text, the URL is written fully encoded, so nothing of it can leave the attribute it goes into.
QUrl parsed(const QString& target) { return QUrl(target.trimmed(), QUrl::TolerantMode); }

bool isWeb(const QUrl& url)
{
    const QString scheme = url.scheme();
    return (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

// The file's real place (links resolved) when it is a regular file inside the folder.
QString fileInside(const QString& path, const QString& folder)
{
    const QFileInfo file(path);
    const QString real = file.canonicalFilePath();
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty() || root.isEmpty() || !QFileInfo(real).isFile())
        return {};
    return real.startsWith(root + u'/') ? real : QString();
}

} // namespace

QUrl openableLink(const QString& target)
{
    const QUrl url = parsed(target);
    if (!url.isValid())
        return {};
    if (isWeb(url) || (url.scheme() == u"mailto" && !url.path().isEmpty()))
        return url;
    return {};
}

ImageSource imageSource(const QString& target, const QString& notesDir, const QString& attachmentsDir)
{
    const QUrl url = parsed(target);
    if (!url.isValid())
        return {};
    if (isWeb(url))
        return {ImageKind::remote, {}, url};
    if (!url.scheme().isEmpty() || target.trimmed().isEmpty() || QDir::isAbsolutePath(target.trimmed()))
        return {};
    const QString path = fileInside(QDir(notesDir).filePath(target.trimmed()), attachmentsDir);
    if (path.isEmpty())
        return {};
    return {ImageKind::attachment, path, {}};
}

} // namespace markdown::link_rules
