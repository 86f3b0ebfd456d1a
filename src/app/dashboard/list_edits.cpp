// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/list_edits.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

// Where each key stands in a list of unique keys. Numbers are looked up in a table as long as the
// largest of them, texts in a hash.
class Positions {
public:
    explicit Positions(const QStringList& keys)
    {
        _byText.reserve(keys.size());
        for (qsizetype i = 0; i < keys.size(); ++i)
            _byText.insert(keys[i], i);
    }

    explicit Positions(const QList<quintptr>& keys)
    {
        const quintptr largest = keys.isEmpty() ? 0 : *std::max_element(keys.cbegin(), keys.cend());
        _byNumber.assign(keys.isEmpty() ? 0 : size_t(largest) + 1, -1);
        for (qsizetype i = 0; i < keys.size(); ++i)
            _byNumber[size_t(keys[i])] = i;
    }

    qsizetype of(const QString& key) const { return _byText.value(key, -1); }
    qsizetype of(quintptr key) const { return key < _byNumber.size() ? _byNumber[size_t(key)] : -1; }
    template<typename Key>
    bool contains(const Key& key) const
    {
        return of(key) >= 0;
    }

private:
    QHash<QString, qsizetype> _byText;
    std::vector<qsizetype> _byNumber;
};

template<typename Key>
class Planner {
public:
    Planner(const QList<Key>& from, const QList<Key>& to, int limit)
        : _work(from), _to(to), _limit(limit), _inFrom(from), _inTo(to)
    {}

    bool plan() { return _removeMissing() && _leastToArrange() <= _limit - edits.size() && _arrange(); }

    QList<ListEdit> edits;

private:
    bool _add(const ListEdit& edit)
    {
        edits.append(edit);
        return edits.size() <= _limit;
    }

    bool _removeMissing()
    {
        if (_missingRuns() > _limit)
            return false;
        for (int last = int(_work.size()) - 1; last >= 0; --last) {
            if (_inTo.contains(_work[last]))
                continue;
            int first = last;
            while (first > 0 && !_inTo.contains(_work[first - 1]))
                --first;
            _work.remove(first, last - first + 1);
            if (!_add({ListEdit::Remove, first, last}))
                return false;
            last = first;
        }
        return true;
    }

    // How many runs of neighbouring keys the new list does not hold, each one removal; counted
    // first so that a list beyond the limit is given up before any key is moved.
    qsizetype _missingRuns() const
    {
        qsizetype runs = 0;
        bool inRun = false;
        for (const Key& key : _work) {
            const bool missing = !_inTo.contains(key);
            runs += missing && !inRun;
            inRun = missing;
        }
        return runs;
    }

    // The fewest steps that can arrange the kept keys in the new order and insert the new ones: a
    // run of new keys is one insert, and a kept key that the new list puts before one it followed
    // needs a move (one move mends at most one such place). Counted before any key is moved.
    qsizetype _leastToArrange() const
    {
        qsizetype steps = 0;
        qsizetype previous = -1;
        bool inRun = false;
        for (const Key& key : _to) {
            const qsizetype position = _inFrom.of(key);
            const bool inserted = position < 0;
            steps += (inserted && !inRun) + (!inserted && position < previous);
            inRun = inserted;
            if (!inserted)
                previous = position;
        }
        return steps;
    }

    bool _arrange()
    {
        for (int row = 0; row < _to.size(); ++row) {
            if (row < _work.size() && _work[row] == _to[row])
                continue;
            if (!_inFrom.contains(_to[row])) {
                int last = row;
                while (last + 1 < _to.size() && !_inFrom.contains(_to[last + 1]))
                    ++last;
                for (int i = row; i <= last; ++i)
                    _work.insert(i, _to[i]);
                if (!_add({ListEdit::Insert, row, last}))
                    return false;
                row = last;
                continue;
            }
            const int found = int(_work.indexOf(_to[row], row + 1));
            _work.move(found, row);
            if (!_add({ListEdit::Move, row, row, found}))
                return false;
        }
        return true;
    }

    QList<Key> _work;
    const QList<Key>& _to;
    int _limit;
    const Positions _inFrom;
    const Positions _inTo;
};

// The usual change after a save: one key moved up, everything else in place. Found by comparing
// keys in order, without hashing the lists.
template<typename Key>
std::optional<ListEdit> singleMoveUp(const QList<Key>& from, const QList<Key>& to)
{
    if (from.size() != to.size())
        return std::nullopt;
    qsizetype first = 0;
    while (first < from.size() && from[first] == to[first])
        ++first;
    qsizetype last = from.size() - 1;
    while (last > first && from[last] == to[last])
        --last;
    if (first >= last || to[first] != from[last])
        return std::nullopt;
    for (qsizetype row = first + 1; row <= last; ++row) {
        if (to[row] != from[row - 1])
            return std::nullopt;
    }
    return ListEdit{ListEdit::Move, int(first), int(first), int(last)};
}

template<typename Key>
std::optional<QList<ListEdit>> plan(const QList<Key>& from, const QList<Key>& to, int limit)
{
    if (from == to)
        return QList<ListEdit>();
    if (const std::optional<ListEdit> move = singleMoveUp(from, to); move && limit >= 1)
        return QList<ListEdit>{*move};
    Planner<Key> planner(from, to, limit);
    if (!planner.plan())
        return std::nullopt;
    return planner.edits;
}

} // namespace

std::optional<QList<ListEdit>> planListEdits(const QStringList& from, const QStringList& to, int limit)
{
    return plan(from, to, limit);
}

std::optional<QList<ListEdit>> planListEdits(const QList<quintptr>& from, const QList<quintptr>& to, int limit)
{
    return plan(from, to, limit);
}
