#pragma once

#include "models/note.h"

#include <QAbstractListModel>

// The filtered notes as a QML list model, one row per note card. Rows keep their identity by note
// id: a new list moves, inserts and removes rows instead of resetting, so a delegate stays with its
// note (and its hover state) when the list changes.
class NoteListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        NoteIdRole = Qt::UserRole + 1,
        TitleRole,
        PreviewRole,
        TagsRole,
        AttachmentsRole,
        FavoriteRole,
        TrashedRole,
        CreatedAtRole,
        ModifiedAtRole,
    };

    explicit NoteListModel(QObject* parent = nullptr);

    void setNotes(const NoteList& notes);
    NotePtr noteAt(int row) const { return _notes.value(row); }
    int count() const { return int(_notes.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    int _rowOf(const QString& id, int from) const;
    void _removeMissing(const NoteList& notes);

    NoteList _notes;
};
