// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app_harness.h"

#include <QUrl>

// The application harness with helpers for the editor tests: image files to pick or drop, a
// count of the repository's announcements (one per write), and the links handed to the desktop to
// open (caught here for every scheme a note could name, so nothing reaches a real browser).
class EditorFixture : public AppHarness {
    Q_OBJECT
    Q_PROPERTY(int writes READ writes NOTIFY writesChanged)
public:
    EditorFixture();
    ~EditorFixture() override;

    int writes() const { return _writes; }

    // A small PNG (or any file) under the given name in a folder outside the data folder.
    Q_INVOKABLE QUrl makeImage(const QString& fileName, const QString& colour = QStringLiteral("red")) const;
    Q_INVOKABLE QUrl makeFile(const QString& fileName, const QByteArray& bytes) const;
    Q_INVOKABLE bool deleteAttachment(const QString& link) const;
    Q_INVOKABLE int attachmentFileCount() const;
    Q_INVOKABLE QString readText(const QUrl& file) const;
    Q_INVOKABLE QUrl tempFile(const QString& fileName) const;
    Q_INVOKABLE QStringList openedLinks() const { return _openedLinks; }

public slots:
    void recordOpenedLink(const QUrl& url) { _openedLinks << url.toString(); }

    // Another program's version of a note: the body changed in its file "in place", by writing a
    // temporary file and renaming it over the note ("rename"), or arriving from the cloud ("cloud").
    Q_INVOKABLE void writeElsewhere(const QString& id, const QString& body, const QString& how) const;
    // The note's file removed by another program.
    Q_INVOKABLE void removeElsewhere(const QString& id) const;
    // ombrel-cli, in a process of its own, on the data folder; its exit code.
    Q_INVOKABLE int runCli(const QStringList& args) const;
    // The bodies of the conflict copies of a note, as their files hold them.
    Q_INVOKABLE QStringList conflictCopiesOf(const QString& id) const;

signals:
    void writesChanged();

private:
    int _writes = 0;
    QStringList _openedLinks;
};
