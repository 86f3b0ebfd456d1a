// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/background_filter.h"

#include "services/tag_index.h"

#include <QHash>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <optional>

namespace {

// Where the notes of a new list stood in the list before, for a list that mostly keeps the order
// of the one before: a save moves one note to the front, a deletion leaves a gap. The two lists
// are walked in step; a note out of step is looked for along the list before, and only a list
// with many such notes has the list before hashed.
class PositionsBefore {
public:
    explicit PositionsBefore(const NoteList& before) : _before(before) {}

    std::optional<qsizetype> of(const Note* note)
    {
        if (_byNote)
            return positionIn(*_byNote, note);
        for (const qsizetype step : {_next, _next + 1}) {
            if (step < _before.size() && _before[step].get() == note) {
                _next = step + 1;
                return step;
            }
        }
        if (++_searches > maxSearches) {
            _byNote = hashed();
            return positionIn(*_byNote, note);
        }
        const auto found = std::find_if(_before.cbegin(), _before.cend(), [note](const NotePtr& n) { return n.get() == note; });
        return found == _before.cend() ? std::nullopt : std::optional<qsizetype>(found - _before.cbegin());
    }

private:
    static constexpr int maxSearches = 16;

    static std::optional<qsizetype> positionIn(const QHash<const Note*, qsizetype>& byNote, const Note* note)
    {
        const auto it = byNote.constFind(note);
        return it == byNote.cend() ? std::nullopt : std::optional<qsizetype>(*it);
    }

    QHash<const Note*, qsizetype> hashed() const
    {
        QHash<const Note*, qsizetype> byNote;
        byNote.reserve(_before.size());
        for (qsizetype i = 0; i < _before.size(); ++i)
            byNote.insert(_before[i].get(), i);
        return byNote;
    }

    const NoteList& _before;
    qsizetype _next = 0;
    int _searches = 0;
    std::optional<QHash<const Note*, qsizetype>> _byNote;
};

} // namespace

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
        NoteList answer = filter.apply(all);
        _keepGiven(answer, Qt::QueuedConnection);
        return answer;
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
    _startWorking();
}

const std::shared_ptr<const BackgroundFilter::Copies>& BackgroundFilter::_copiesOf(const NoteList& all)
{
    if (!_copies || !_copies->originals.isSharedWith(all) || _copies->originals.size() != all.size())
        _copies = Copies::of(all, _copies.get());
    return _copies;
}

void BackgroundFilter::_queue(Request request)
{
    const std::lock_guard lock(_mutex);
    _next = std::move(request);
    _running.request_stop();
    _startWorking();
}

// Under _mutex.
void BackgroundFilter::_startWorking()
{
    if (!_working) {
        _working = true;
        _thread.start([this] { _work(); });
    }
}

// A list of tens of thousands of notes costs the thread that lets it go one reference count a note,
// each last written by the search thread; so a list that this thread no longer needs is let go
// there.
void BackgroundFilter::_letGoOnSearchThread(NoteList notes)
{
    const std::lock_guard lock(_mutex);
    _lettingGo.append(std::move(notes));
    _startWorking();
}

// On the search thread: the newest request until none is left, and the lists let go of here.
void BackgroundFilter::_work()
{
    for (;;) {
        auto [request, lettingGo] = _takeNext();
        if (!request && lettingGo.isEmpty())
            return;
        lettingGo.clear();
        if (!request)
            continue;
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
        if (!found || stop.stop_requested())
            continue;
        QMetaObject::invokeMethod(
            this,
            [this, number = request->number, notes = _originalsOf(request->copies, *found)]() mutable {
                _answer(number, std::move(notes));
            },
            Qt::QueuedConnection);
    }
}

// Notes copied anew take the search forms of their copies before; the others share them.
void BackgroundFilter::_takeFormsOf(const std::shared_ptr<const Copies>& copies)
{
    if (_formsTaken == copies)
        return;
    for (const auto& [copy, before] : copies->renewed)
        copy->adoptSearchForms(*before);
    _formsTaken = copies;
}

void BackgroundFilter::_prepareAll(const Copies& copies, std::stop_token stop)
{
    QtConcurrent::blockingMap(copies.notes.cbegin(), copies.notes.cend(), [&stop](const NotePtr& note) {
        if (!stop.stop_requested())
            note->prepareSearch();
    });
}

// Ends the work (returns nothing at all) when there is neither a request nor a list to let go.
std::pair<std::optional<BackgroundFilter::Request>, QList<NoteList>> BackgroundFilter::_takeNext()
{
    const std::lock_guard lock(_mutex);
    std::optional<Request> next = std::exchange(_next, std::nullopt);
    QList<NoteList> lettingGo = std::exchange(_lettingGo, {});
    if (!next && lettingGo.isEmpty())
        _working = false;
    return {std::move(next), std::move(lettingGo)};
}

void BackgroundFilter::_answer(quint64 number, NoteList notes)
{
    if (number != _asked) {
        _letGoOnSearchThread(std::move(notes));
        return;
    }
    emit found(notes);
    _setSearching(false);
    _keepGiven(notes, Qt::DirectConnection);
}

// The answer given last is kept until the next one, so that the rows that showed it never hold its
// last reference; a long one is let go on the search thread once the rows took the next (at once,
// or after the asker has taken an answer given at once).
void BackgroundFilter::_keepGiven(const NoteList& answer, Qt::ConnectionType when)
{
    NoteList before = std::exchange(_given, answer);
    if (before.size() <= _atOnceLimit)
        return;
    QMetaObject::invokeMethod(
        this, [this, before = std::move(before)]() mutable { _letGoOnSearchThread(std::move(before)); }, when);
}

void BackgroundFilter::_setSearching(bool searching)
{
    if (_searching == searching)
        return;
    _searching = searching;
    emit searchingChanged();
}

NoteList BackgroundFilter::_originalsOf(const std::shared_ptr<const Copies>& copies, const NoteList& found)
{
    if (_indexed != copies) {
        _originalOf.clear();
        _originalOf.reserve(copies->notes.size());
        for (qsizetype i = 0; i < copies->notes.size(); ++i)
            _originalOf.insert(copies->notes[i].get(), copies->originals[i]);
        _indexed = copies;
    }
    NoteList notes;
    notes.reserve(found.size());
    for (const NotePtr& copy : found)
        notes.append(_originalOf.value(copy.get()));
    return notes;
}

std::shared_ptr<const BackgroundFilter::Copies> BackgroundFilter::Copies::of(const NoteList& all, const Copies* before)
{
    const NoteList none;
    PositionsBefore positions(before ? before->originals : none);
    auto copies = std::make_shared<Copies>();
    copies->originals = all;
    copies->notes.reserve(all.size());
    for (const NotePtr& note : all) {
        const std::optional<qsizetype> position = positions.of(note.get());
        if (!position) {
            copies->notes.append(std::make_shared<Note>(*note));
            continue;
        }
        const NotePtr& copy = before->notes[*position];
        if (copy->sameValues(*note)) {
            copies->notes.append(copy);
            continue;
        }
        copies->notes.append(std::make_shared<Note>(*note));
        copies->renewed.append({copies->notes.last(), copy});
    }
    return copies;
}
