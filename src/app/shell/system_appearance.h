// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Whether the operating system currently shows a dark look. Qt 6.4 has no colour-scheme query, so
// the answer comes from the application palette (dark when the window colour is darker than its
// text) and is read again whenever the platform changes the palette or its theme.
class SystemAppearance : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
public:
    explicit SystemAppearance(QObject* parent = nullptr);

    bool dark() const { return _dark; }

signals:
    void darkChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _update();

    bool _dark = false;
};
