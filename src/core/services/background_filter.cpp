// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/background_filter.h"

#include "services/tag_index.h"

#include <QHash>
#include <QtConcurrent/QtConcurrentMap>

BackgroundFilter::BackgroundFilter(qsizetype atOnceLimit, QObject* parent) : QObject(parent), _atOnceLimit(atOnceLimit)
{
    _thread.setMaxThreadCount(1);
}

BackgroundFilter::~BackgroundFilter()
{
    {
        const std::lock_guard lock(_mutex);
        _next.reset();
        _running.request_stop();
    }
    _thread.waitForDone();
}

std::optional<NoteList> BackgroundFilter::ask(const NoteFilter& filter, const NoteList& all)
{
    const quint64 number = ++_asked;
    if (all.size() <= _atOnceLimit || TagIndex::searchKey(filter.query).isEmpty()) {
        {
            const std::lock_guard lock(_mutex);
            _next.reset();
            _running.request_stop();
        }
        _setSearching(false);
        return filter.apply(all);
    }
    _queue({number, filter, _copiesOf(all)});
    _setSearching(true);
    return std::nullopt;
}

void BackgroundFilter::prepare(const NoteList& all)
{
    if (all.size() <= _atOnceLimit)
        return;
    const std::shared_ptr<const Copies>& copies = _copiesOf(all);
    const std::lock_guard lock(_mutex);
    if (_next)
        return;
    _next = Request{_asked, std::nullopt, copies};
    if (!_working) {
        _working = true;
        _thread.start([this] { _work(); });
    }
}

const std::shared_ptr<const BackgroundFilter::Copies>& BackgroundFilter::_copiesOf(const NoteList& all)
{
    if (!_copies || !_copies->originals.isSharedWith(all) || _copies->originals.size() != all.size())
        _copies = Copies::of(all);
    return _copies;
}

void BackgroundFilter::_queue(Request request)
{
    const std::lock_guard lock(_mutex);
    _next = std::move(request);
    _running.request_stop();
    if (!_working) {
        _working = true;
        _thread.start([this] { _work(); });
    }
}

// On the search thread: the newest request until none is left.
void BackgroundFilter::_work()
{
    while (std::optional<Request> request = _takeNext()) {
        std::stop_token stop;
        {
            const std::lock_guard lock(_mutex);
            _running = std::stop_source();
            stop = _running.get_token();
            if (_next)
                continue;
        }
        _takeFormsOf(request->copies);
        if (!request->filter) {
            _prepareAll(*request->copies, stop);
            continue;
        }
        const std::optional<NoteList> found = _remembered.apply(*request->filter, request->copies->notes, stop);
        if (!found)
            continue;
        QMetaObject::invokeMethod(
            this, [this, number = request->number, notes = request->copies->originalsOf(*found)] { _answer(number, notes); },
            Qt::QueuedConnection);
    }
}

// Copies of a new list take the search forms of the copies before, note by note.
void BackgroundFilter::_takeFormsOf(const std::shared_ptr<const Copies>& copies)
{
    if (_formsHeldBy == copies)
        return;
    if (_formsHeldBy) {
        QHash<const Note*, qsizetype> before;
        before.reserve(_formsHeldBy->originals.size());
        for (qsizetype i = 0; i < _formsHeldBy->originals.size(); ++i)
            before.insert(_formsHeldBy->originals[i].get(), i);
        for (qsizetype i = 0; i < copies->originals.size(); ++i) {
            const auto it = before.constFind(copies->originals[i].get());
            if (it != before.cend())
                (*copies->records)[size_t(i)].adoptSearchForms((*_formsHeldBy->records)[size_t(*it)]);
        }
    }
    _formsHeldBy = copies;
}

void BackgroundFilter::_prepareAll(const Copies& copies, std::stop_token stop)
{
    QtConcurrent::blockingMap(*copies.records, [&stop](const Note& note) {
        if (!stop.stop_requested())
            note.prepareSearch();
    });
}

std::optional<BackgroundFilter::Request> BackgroundFilter::_takeNext()
{
    const std::lock_guard lock(_mutex);
    std::optional<Request> next = std::exchange(_next, std::nullopt);
    if (!next)
        _working = false;
    return next;
}

void BackgroundFilter::_answer(quint64 number, const NoteList& notes)
{
    if (number != _asked)
        return;
    emit found(notes);
    _setSearching(false);
}

void BackgroundFilter::_setSearching(bool searching)
{
    if (_searching == searching)
        return;
    _searching = searching;
    emit searchingChanged();
}

std::shared_ptr<const BackgroundFilter::Copies> BackgroundFilter::Copies::of(const NoteList& all)
{
    auto copies = std::make_shared<Copies>();
    copies->originals = all;
    copies->records = std::make_shared<std::vector<Note>>();
    copies->records->reserve(size_t(all.size()));
    copies->notes.reserve(all.size());
    for (const NotePtr& note : all) {
        copies->records->push_back(*note);
        copies->notes.append(NotePtr(copies->records, &copies->records->back()));
    }
    return copies;
}

// The copies are records of one vector, so a copy's position is its distance from the first.
NoteList BackgroundFilter::Copies::originalsOf(const NoteList& found) const
{
    NoteList notes;
    notes.reserve(found.size());
    for (const NotePtr& copy : found)
        notes.append(originals.at(copy.get() - records->data()));
    return notes;
}
