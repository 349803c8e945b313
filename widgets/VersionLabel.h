// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A text label that appends the running program's file version to its
// caption: "Versión: " becomes "Versión: 1.3.0.1". The version comes from the
// record the executable carries (widgets/VersionRecord.h); when there is none,
// or it cannot be read, the caption stays as it was and one of the two events
// tells the owner so. In every other respect it is a plain QLabel.

#include <QLabel>

#include <functional>

namespace movira {

class TVersionLabel : public QLabel {
    Q_OBJECT

public:
    using NotifyEvent = std::function<void(QObject* sender)>;

    explicit TVersionLabel(QWidget* parent = nullptr);
    explicit TVersionLabel(const QString& text, QWidget* parent = nullptr);

    // Appends VersionText() to the caption; each call appends again. Errors
    // raised by an event handler leave the caption as it was and reach the
    // caller.
    void ShowVersion();

    // "major.minor.release.build", or empty after raising OnNoInfoAvailable
    // (no record) or OnError (a record that cannot be read).
    QString VersionText();

    const NotifyEvent& OnError() const { return m_onError; }
    void SetOnError(NotifyEvent handler) { m_onError = std::move(handler); }
    const NotifyEvent& OnNoInfoAvailable() const { return m_onNoInfoAvailable; }
    void SetOnNoInfoAvailable(NotifyEvent handler) { m_onNoInfoAvailable = std::move(handler); }

private:
    NotifyEvent m_onError;
    NotifyEvent m_onNoInfoAvailable;
};

} // namespace movira
