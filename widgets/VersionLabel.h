// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A text label that appends the running program's file version to its
// caption: "Versión: " becomes "Versión: 1.3.0.1". The version comes from the
// record the executable carries (desktop/VersionRecord.h), the note of the
// owner the label is given (the program's name); when there is none,
// or it cannot be read, the caption stays as it was and one of the two signals
// tells the owner so. In every other respect it is a plain QLabel.

#include <QLabel>

#include <string>

namespace movira {

class TVersionLabel : public QLabel {
    Q_OBJECT

public:
    // recordOwner: the owner of the version note the build wrote into the
    // program.
    TVersionLabel(const QString& text, std::string recordOwner, QWidget* parent = nullptr);

    // Appends VersionText() to the caption; each call appends again.
    void ShowVersion();

    // "major.minor.release.build", or empty after emitting noInfoAvailable
    // (no record) or errorOccurred (a record that cannot be read).
    QString VersionText();

signals:
    void noInfoAvailable();
    void errorOccurred();

private:
    const std::string m_recordOwner;
};

} // namespace movira
