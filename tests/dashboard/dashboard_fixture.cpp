#include "dashboard_fixture.h"

#include "shell/app_state.h"
#include "shell/app_theme.h"
#include "services/notes_repo.h"
#include "shell/startup.h"
#include "shell/system_appearance.h"

#include <QDir>
#include <QImage>

DashboardFixture::DashboardFixture()
    : _services(std::make_unique<Services>(startServices(_dir.path()))), _appearance(std::make_unique<SystemAppearance>()),
      _theme(std::make_unique<AppTheme>(*_appearance, ThemeChoice::light))
{}

DashboardFixture::~DashboardFixture() = default;

void DashboardFixture::clear()
{
    NotesRepo& repo = *_services->repo;
    for (const NotePtr& note : repo.all())
        repo.permanentDelete(note);
    _services->state->clearFilters();
}

QString DashboardFixture::addNote(const QVariantMap& fields)
{
    NotesRepo& repo = *_services->repo;
    const NotePtr note = repo.create();
    repo.rename(note, fields.value(QStringLiteral("title"), QStringLiteral("Untitled")).toString());
    note->onBodyEdited(fields.value(QStringLiteral("body")).toString());
    note->tags = fields.value(QStringLiteral("tags")).toStringList();
    note->attachments = fields.value(QStringLiteral("attachments")).toStringList();
    note->favorite = fields.value(QStringLiteral("favorite")).toBool();
    repo.save(note);
    if (fields.value(QStringLiteral("trashed")).toBool())
        repo.moveToTrash(note);
    return note->id;
}

bool DashboardFixture::exists(const QString& id) const { return _services->repo->byId(id) != nullptr; }

bool DashboardFixture::isFavorite(const QString& id) const
{
    const NotePtr note = _services->repo->byId(id);
    return note && note->favorite;
}

bool DashboardFixture::isTrashed(const QString& id) const
{
    const NotePtr note = _services->repo->byId(id);
    return note && note->trashed;
}

QString DashboardFixture::writeImage(const QString& name) const
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(QDir(_services->repo->attachmentsDir()).filePath(name));
    return QStringLiteral("../attachments/") + name;
}

QUrl DashboardFixture::attachmentUrl(const QString& name) const
{
    return QUrl::fromLocalFile(QDir(_services->repo->attachmentsDir()).filePath(name));
}
