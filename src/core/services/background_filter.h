// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/note_filter.h"

#include <QHash>
#include <QObject>
#include <QThreadPool>

#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>

// The dashboard's filter for a thread that must never wait for a search (the UI thread while a
// query is typed). A view without a query, and any request over a short list, is answered at once;
// every other request is searched on a thread of this filter's own, one search at a time and only
// for the newest request: a request stops the search under way, and an answer that a newer request
// has overtaken is never given. The answers are those of NoteFilter::apply, remembered between
// requests as RememberingFilter remembers them.
//
// The repository changes notes in place on the thread that asks, so the search never reads them:
// it reads copies, made on the asking thread for each new list, and answers with the notes
// themselves. A new list keeps the copies of the notes that did not change since the list before
// and copies only the others, so a save costs one copy. The lower-cased search forms live in the
// copies: a note copied anew takes the forms of its copy before, and `prepare` makes them for a
// list before the first search.
class BackgroundFilter : public QObject {
    Q_OBJECT
public:
    // Lists of at most this many notes are searched at once: well under a millisecond.
    static constexpr qsizetype defaultAtOnceLimit = 1000;

    explicit BackgroundFilter(qsizetype atOnceLimit = defaultAtOnceLimit, QObject* parent = nullptr);
    // Stops the search under way and waits for its thread.
    ~BackgroundFilter() override;

    // The notes that `filter` shows of `all`, or nothing when they come later through `found`.
    std::optional<NoteList> ask(const NoteFilter& filter, const NoteList& all);
    // Makes the search forms of `all` off this thread, so that the first search finds them ready;
    // a request waiting or coming takes its place. Short lists are searched without copies.
    void prepare(const NoteList& all);
    // Whether the answer to the newest request is still to come.
    bool searching() const { return _searching; }

signals:
    // The answer to the newest request, when it was not given at once.
    void found(const NoteList& notes);
    void searchingChanged();

private:
    // Copies of the notes of one list, in its order, and the list itself. The copies are never
    // changed after they are made, but for their search forms, which only the search thread makes.
    struct Copies {
        NoteList originals;
        NoteList notes;
        // Notes copied anew that had a copy in the list before, with that copy.
        QList<std::pair<NotePtr, NotePtr>> renewed;

        // Shares the copies of `before` for every note whose values they still hold.
        static std::shared_ptr<const Copies> of(const NoteList& all, const Copies* before);
    };
    struct Request {
        quint64 number = 0;
        std::optional<NoteFilter> filter; // none: only the search forms are made
        std::shared_ptr<const Copies> copies;
    };

    const std::shared_ptr<const Copies>& _copiesOf(const NoteList& all);
    void _queue(Request request);
    void _startWorking();
    void _letGoOnSearchThread(NoteList notes);
    void _work();
    void _takeFormsOf(const std::shared_ptr<const Copies>& copies);
    static void _prepareAll(const Copies& copies, std::stop_token stop);
    NoteList _originalsOf(const std::shared_ptr<const Copies>& copies, const NoteList& found);
    std::pair<std::optional<Request>, QList<NoteList>> _takeNext();
    void _answer(quint64 number, NoteList notes);
    void _keepGiven(const NoteList& answer, Qt::ConnectionType when);
    void _setSearching(bool searching);

    const qsizetype _atOnceLimit;
    // Only on the asking thread.
    quint64 _asked = 0;
    bool _searching = false;
    std::shared_ptr<const Copies> _copies;
    NoteList _given;
    // Shared with the search thread, under _mutex.
    std::mutex _mutex;
    std::optional<Request> _next;
    QList<NoteList> _lettingGo;
    std::stop_source _running;
    bool _working = false;
    // Only on the search thread.
    RememberingFilter _remembered;
    std::shared_ptr<const Copies> _formsTaken; // the newest copies that took the forms of those before
    std::shared_ptr<const Copies> _indexed; // the copies that _originalOf maps
    QHash<const Note*, NotePtr> _originalOf;
    QThreadPool _thread;
};
