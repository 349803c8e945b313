// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What screen readers are told of a line edit (the date field, the number
// fields, the editor of any editable list): Qt's own account of the control
// (its role, state, text, caret and selection), except that its text is one
// run of attributes from the first character to the last.
//
// Qt's QAccessibleLineEdit::attributes() answers every offset with an empty
// run (start = end = offset: "QLineEdit doesn't have text attributes"), and
// its AT-SPI adaptor passes that on for GetAttributeRun. Orca 43 splits a
// line by the language of its runs, joins those empty runs into 0 ... n-1
// and reads the text cut to them: the last character of every field was
// never heard ("01/01/202" for 01/01/2025, "17" for 170). Qt 6.4.2 and 6.8.2
// alike, by measure (tst_lineedit_accessibility, which fails once a Qt
// answers with the whole run), and the function is the same in 6.8.3's
// simplewidgets.cpp: no Qt release has it right, so the factory is installed
// under every Qt. (Orca 48 reads a field whole whatever its runs.)
//
// A field with an input mask in which nothing has been typed (the blank
// date field, whose text is only its separators) is read as empty.

class QString;

namespace movira {

// Registers the factory of line edits, ahead of Qt's own (Qt keeps one copy
// of a factory however often it is installed). Part of
// InstallWidgetAccessibility() (WidgetAccessibility.h): once the
// QApplication exists (it installs Qt's factory, which would otherwise be
// asked first) and before the first line edit is built.
void InstallLineEditAccessibility();

// The characters of an input mask that stand for themselves ("//" of
// "00/00/0000; "): the text of a masked field in which nothing is typed.
QString MaskLiterals(const QString& inputMask);

} // namespace movira
