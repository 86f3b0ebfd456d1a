// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/tag_summary_model.h"

#include "dashboard/list_edits.h"

namespace {

QStringList tagsOf(const QList<TagSummary>& summaries)
{
    QStringList tags;
    tags.reserve(summaries.size());
    for (const TagSummary& summary : summaries)
        tags.append(summary.tag);
    return tags;
}

} // namespace

int TagSummaryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QHash<int, QByteArray> TagSummaryModel::roleNames() const { return {{TagRole, "tag"}, {CountRole, "count"}}; }

QVariant TagSummaryModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TagSummary& summary = _rows.at(index.row());
    switch (role) {
    case TagRole: return summary.tag;
    case CountRole: return summary.count;
    default: return {};
    }
}

void TagSummaryModel::setSummaries(const QList<TagSummary>& summaries)
{
    const int before = count();
    const std::optional<QList<ListEdit>> edits = planListEdits(tagsOf(_rows), tagsOf(summaries), editLimit);
    if (!edits) {
        beginResetModel();
        _rows = summaries;
        endResetModel();
    } else {
        applyEdits(*edits, _rows, summaries, [](const TagSummary& summary) { return summary; });
        for (int row = 0; row < _rows.size(); ++row) {
            if (_rows[row].count == summaries[row].count)
                continue;
            _rows[row].count = summaries[row].count;
            emit dataChanged(index(row), index(row), {CountRole});
        }
    }
    if (count() != before)
        emit countChanged();
}
