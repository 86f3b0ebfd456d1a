// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/keyed_list_model.h"
#include "models/note.h"

#include <QQmlEngine>
#include <QStringList>

// The filtered notes as a QML list model, one row per note card. Rows keep their identity by note
// id: a new list moves, inserts and removes rows instead of resetting, and only rows whose note
// changed report new data, so a delegate stays with its note (and its hover state) and a save
// touches one card. A new list that is a different list altogether (a new search, another view)
// replaces the rows whole, which costs the view less than thousands of single steps; the rows of
// notes it keeps keep their stamps, so only the notes new to the list are stamped.
class NoteListModel : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application state owns the note list")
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
        ImageUrlRole,
    };

    // More single steps than this and the rows are replaced whole.
    static constexpr int editLimit = 64;

    // Image links of the notes are resolved against notesDir.
    explicit NoteListModel(QString notesDir = {}, QObject* parent = nullptr);

    // Shows the notes in their order; of notes that share an id only the first gets a row.
    void setNotes(const NoteList& notes);
    NotePtr noteAt(int row) const { return _rows.value(row).note; }
    int count() const { return int(_rows.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    // What a card shows of a note at the time its row was last reported; notes are changed in
    // place, so a row compares against this copy to know whether its card must be refreshed.
    struct Stamp {
        Note* record = nullptr;
        qint64 modifiedAt = 0;
        bool favorite = false;
        bool trashed = false;
        QString title;
        QStringList tags;
        QStringList attachments;

        static Stamp of(const NotePtr& note);
        // Whether the note still shows as stamped; reads the note without copying from it.
        bool matches(const Note& note) const;
    };
    struct Row {
        NotePtr note;
        Stamp stamp;
    };

    // The notes a list gives rows, and for each the number of the row that shows it now, or a
    // number past the rows for a note that has none.
    struct Keyed {
        NoteList notes;
        QList<quintptr> keys;
    };

    std::optional<Keyed> _keyedByRecord(const NoteList& notes) const;
    Keyed _keyedById(const NoteList& notes) const;
    QList<quintptr> _rowNumbers() const;
    void _replaceAll(const Keyed& keyed);
    void _refreshChangedRows(const NoteList& notes);

    QString _notesDir;
    QList<Row> _rows;
};
