// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two boxes through which errors reach the user.
//
// - The error message box: for errors a handler expects and reports itself
//   (caption "Error", error icon, one button "Aceptar").
// - The default error box: for any error a handler raises and does not handle
//   (caption the application title, error icon, one OK button in the
//   system's language, a full stop appended when the message ends in a
//   character above "."); the system's own where it has one (Windows'
//   message box, desktop/SystemErrorBox.h), else drawn by Qt.
//
// Tests can install an observer that receives what a box would show instead
// of opening it; the program itself always shows the real box.

#include <QString>

#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

namespace movira {

enum class BoxKind { ErrorMessage, DefaultError };

struct BoxRecord {
    BoxKind kind;
    QString caption;
    QString text;
};

using BoxObserver = std::function<void(const BoxRecord&)>;

// Installs an observer (tests); an empty one restores the real boxes.
void SetBoxObserver(BoxObserver observer);

// The title of the program: the executable's file name without path, cut at
// its first ".", first character unchanged, the rest in small letters.
QString ApplicationTitleFromPath(const QString& executablePath);
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// The message with the default error box's full stop, when one is due.
QString WithFullStop(const QString& message);

// The boxes as they would be shown (not executed), for inspection.
std::unique_ptr<QMessageBox> MakeErrorMessageBox(QWidget* parent, const QString& text);
std::unique_ptr<QMessageBox> MakeDefaultErrorBox(const QString& message);

// Shows the error message box and waits until it is closed.
void ShowErrorMessage(QWidget* parent, const QString& text);

// Shows the default error box for message and waits until it is closed.
void ShowDefaultErrorBox(const QString& message);

} // namespace movira
