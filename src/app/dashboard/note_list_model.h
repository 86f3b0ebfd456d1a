// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/keyed_list_model.h"
#include "models/note.h"

#include <QQmlEngine>
#include <QStringList>

#include <memory>

// The filtered notes as a QML list model, one row per note card. Rows keep their identity by note
// record: a new list moves, inserts and removes rows instead of resetting, and only rows whose note
// changed report new data, so a delegate stays with its note (and its hover state) and a save
// touches one card. A new list that is a different list altogether (a new search, another view)
// replaces the rows whole, which costs the view less than thousands of single steps and costs this
// model no look at any note: a row a single step inserts is stamped with what its card shows at
// once, a row of a replacement when it is first read, and only stamped rows are compared when their
// notes may have changed (a row no one has read has no card to refresh).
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
    // A list that brings more new rows than this replaces the rows whole too: rows that single steps
    // insert are stamped at once, rows of a replacement only when they are read.
    static constexpr int newRowLimit = 1000;

    // Whether a list can hold two records that claim one id. The repository's lists hold one
    // record per id; any other list may not.
    enum class Ids { MayRepeat, OnePerRecord };

    // Image links of the notes are resolved against notesDir.
    explicit NoteListModel(QString notesDir = {}, QObject* parent = nullptr);

    // Shows the notes in their order; of notes that share an id only the first gets a row. Given
    // Ids::OnePerRecord no id is read: a record given twice still gets one row.
    void setNotes(const NoteList& notes, Ids ids = Ids::MayRepeat);
    NotePtr noteAt(int row) const { return _rows.notes.value(row); }
    int count() const { return int(_rows.notes.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    // What a card shows of a note at the time its row was read; notes are changed in place, so a
    // row compares against this copy to know whether its card must be refreshed.
    struct Stamp {
        qint64 modifiedAt = 0;
        bool favorite = false;
        bool trashed = false;
        QString title;
        QStringList tags;
        QStringList attachments;

        static std::shared_ptr<const Stamp> of(const Note& note);
        // Whether the note still shows as stamped; reads the note without copying from it.
        bool matches(const Note& note) const;
    };
    using StampPtr = std::shared_ptr<const Stamp>;

    // A row as a single step inserts it.
    struct Row {
        NotePtr note;
        StampPtr stamp;
    };
    // The notes of the rows in their order, and the stamp of each row, or none while no one has
    // read the row since it came or was last refreshed.
    struct Rows {
        NoteList notes;
        mutable QList<StampPtr> stamps;

        void remove(qsizetype first, qsizetype count);
        void insert(qsizetype row, const Row& made);
        void move(qsizetype from, qsizetype to);
    };

    // The notes a list gives rows, each record once, and for each the number of the row that shows
    // it now, or a number past the rows for a note that has none.
    struct Keyed {
        NoteList notes;
        QList<quintptr> keys;
        qsizetype added = 0;
    };

    Keyed _keyedByRecord(const NoteList& notes) const;
    QList<quintptr> _rowNumbers() const;
    const Note& _readRow(int row) const;
    void _replaceAll(const NoteList& notes);
    void _refreshChangedRows();

    QString _notesDir;
    Rows _rows;
};
