// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/keyed_list_model.h"
#include "services/tag_index.h"

#include <QQmlEngine>

// The tag index's summaries as a QML list model for the sidebar, most used first. Rows keep their
// identity by tag, and a row reports new data only when its count changed, so a save that changes
// no tag leaves the sidebar's rows alone.
class TagSummaryModel : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application state owns the tag summaries")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { TagRole = Qt::UserRole + 1, CountRole };

    // More single steps than this and the rows are replaced whole.
    static constexpr int editLimit = 64;

    explicit TagSummaryModel(QObject* parent = nullptr) : KeyedListModel(parent) {}

    void setSummaries(const QList<TagSummary>& summaries);
    int count() const { return int(_rows.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<TagSummary> _rows;
};
