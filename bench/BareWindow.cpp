// SPDX-License-Identifier: GPL-3.0-or-later
// The floors of the start-up benchmark: a Qt Widgets program that shows one
// empty window of the main window's size and does nothing else, and (built
// with MOVIRA_BARE_TEXT) the same window with one line of text, which adds
// what any program that draws text pays: the font database and one font.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
#ifdef MOVIRA_BARE_TEXT
    window.setWindowTitle(QStringLiteral("Movira bare text window"));
    QLabel text(QStringLiteral("Fecha Probable de Parto"), &window);
    text.move(20, 20);
#else
    window.setWindowTitle(QStringLiteral("Movira bare window"));
#endif
    window.setFixedSize(470, 477);
    window.show();
    return QApplication::exec();
}
