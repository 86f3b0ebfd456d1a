#pragma once

#include "app_harness.h"

#include <QUrl>

// The application harness with helpers for the editor tests: image files to pick or drop, and a
// count of the repository's announcements (one per write).
class EditorFixture : public AppHarness {
    Q_OBJECT
    Q_PROPERTY(int writes READ writes NOTIFY writesChanged)
public:
    EditorFixture();

    int writes() const { return _writes; }

    // A small PNG (or any file) under the given name in a folder outside the data folder.
    Q_INVOKABLE QUrl makeImage(const QString& fileName, const QString& colour = QStringLiteral("red")) const;
    Q_INVOKABLE QUrl makeFile(const QString& fileName, const QByteArray& bytes) const;
    Q_INVOKABLE bool deleteAttachment(const QString& link) const;
    Q_INVOKABLE int attachmentFileCount() const;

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
};
