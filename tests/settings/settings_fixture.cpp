#include "settings_fixture.h"

#include "shell/app_state.h"
#include "shell/app_theme.h"
#include "services/notes_repo.h"
#include "services/profile_store.h"
#include "shell/startup.h"
#include "shell/system_appearance.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

void isolateFrom(const QString& home)
{
    QFile(QDir(home).filePath(".gitconfig")).open(QIODevice::WriteOnly);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(home).filePath(".config").toUtf8());
    qputenv("GIT_CONFIG_GLOBAL", QDir(home).filePath(".gitconfig").toUtf8());
    qputenv("GIT_CONFIG_NOSYSTEM", "1");
    qputenv("GIT_TERMINAL_PROMPT", "0");
}

void writeNotes(const QString& dataDir)
{
    NotesRepo repo(dataDir);
    repo.init();
    for (int i = 0; i < 12; ++i) {
        const NotePtr note = repo.create();
        repo.rename(note, QStringLiteral("Anteckning %1").arg(i + 1));
        if (i < 3)
            repo.moveToTrash(note);
    }
}

void git(const QString& dir, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(QStringLiteral("git"), arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("git %s failed: %s", qPrintable(arguments.join(' ')), process.readAllStandardError().constData());
}

} // namespace

SettingsFixture::SettingsFixture()
{
    isolateFrom(_home.path());
    writeNotes(rootDir());
    _services = std::make_unique<Services>(startServices(rootDir()));
    _appearance = std::make_unique<SystemAppearance>();
    _theme = std::make_unique<AppTheme>(*_appearance, ThemeChoice::light);
}

SettingsFixture::~SettingsFixture() = default;

QString SettingsFixture::rootDir() const { return QDir(_home.path()).filePath(QStringLiteral("Ombrel")); }

QVariantMap SettingsFixture::storedProfile() const
{
    ProfileStore store(Profile::empty(), rootDir());
    store.load();
    return store.profile().toJson().toVariantMap();
}

void SettingsFixture::resetProfile() { _services->state->updateProfile(Profile::empty()); }

QString SettingsFixture::makeRemoteWithNote(const QString& title)
{
    const QString remote = QDir(_home.path()).filePath(QStringLiteral("remote.git"));
    const QString device = QDir(_home.path()).filePath(QStringLiteral("other-device"));
    QDir().mkpath(remote);
    git(remote, {"init", "-q", "--bare"});
    NotesRepo repo(device);
    repo.init();
    repo.rename(repo.create(), title);
    git(device, {"init", "-q"});
    git(device, {"checkout", "-q", "-B", "main"});
    git(device, {"add", "notes"});
    git(device, {"-c", "user.name=Bea", "-c", "user.email=bea@example.org", "commit", "-q", "-m", "från en annan enhet"});
    git(device, {"push", "-q", remote, "main"});
    return remote;
}
