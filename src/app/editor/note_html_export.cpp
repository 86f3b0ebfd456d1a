// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/note_html_export.h"

#include "markdown/note_export.h"
#include "services/notes_repo.h"
#include "shell/app_state.h"
#include "util/errors.h"
#include "util/files.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

void NoteHtmlExport::setState(AppState* state)
{
    if (_state == state)
        return;
    _state = state;
    emit stateChanged();
}

QUrl NoteHtmlExport::suggestedFile(const QString& title) const
{
    static const QRegularExpression unsafe(QStringLiteral(R"([\\/:*?"<>|\x00-\x1f]+)"));
    QString name = title.trimmed().replace(unsafe, QStringLiteral(" ")).simplified();
    if (name.isEmpty() || name.startsWith(u'.'))
        name = QStringLiteral("Anteckning");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QUrl::fromLocalFile(QDir(folder).filePath(name.left(120) + QStringLiteral(".html")));
}

bool NoteHtmlExport::write(const QString& noteId, const QUrl& file) const
{
    if (!_state || !file.isLocalFile())
        return false;
    const NotesRepo& repo = _state->repo();
    const NotePtr note = repo.byId(noteId);
    if (!note)
        return false;
    try {
        const markdown::ExportOptions options{
            .notesDir = repo.notesDir(), .attachmentsDir = repo.attachmentsDir(), .remoteImages = _remoteImages};
        files::writeAtomically(file.toLocalFile(), markdown::exportNote(*note, options));
        return true;
    } catch (const OmbrelError&) {
        return false;
    }
}
