#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Points HOME and git's configuration at an empty temporary folder, so neither the user's git
// settings nor a missing git identity on the machine changes what the tests see.
class IsolatedGitEnvironment {
public:
    IsolatedGitEnvironment()
    {
        const QString home = _home.path();
        QFile(home + "/.gitconfig").open(QIODevice::WriteOnly);
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
        qputenv("GIT_CONFIG_GLOBAL", (home + "/.gitconfig").toUtf8());
        qputenv("GIT_CONFIG_NOSYSTEM", "1");
        qputenv("GIT_TERMINAL_PROMPT", "0");
        qputenv("XDG_DATA_HOME", (home + "/data").toUtf8());
    }

private:
    QTemporaryDir _home;
};

struct GitOutput {
    int exitCode;
    QString stdOut;
};

// Runs the real git for setting up and inspecting repositories, outside the code under test.
inline GitOutput runGit(const QString& dir, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(QStringLiteral("git"), arguments);
    if (!process.waitForFinished(60000))
        qFatal("git %s did not finish", qPrintable(arguments.join(' ')));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).trimmed()};
}

inline void makeBareRemote(const QString& path)
{
    QDir().mkpath(path);
    QCOMPARE(runGit(path, {"init", "-q", "--bare"}).exitCode, 0);
}

// Every file below the folder, git's own folder left out, by relative path.
inline QMap<QString, QByteArray> filesBelow(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (relative.startsWith(".git/"))
            continue;
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        files.insert(relative, file.readAll());
    }
    return files;
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
