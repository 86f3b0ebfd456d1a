#pragma once

#include "models/note.h"

#include <QList>
#include <QString>

struct TagSummary {
    QString tag;
    int count = 0;
    bool operator==(const TagSummary&) const = default;
};

// Which tags exist and how many notes carry each, and the scored search over notes.
class TagIndex {
public:
    void rebuild(const NoteList& notes);

    // Most used first; equal counts alphabetically without regard to case.
    QList<TagSummary> summaries() const;

    // The notes that match the query as one substring, best score first, newest first among
    // equals; a blank query returns the notes unchanged.
    static NoteList search(const NoteList& notes, const QString& query);

private:
    struct Entry {
        QString tag;
        NoteList notes;
    };
    QList<Entry> _byTag;
};
