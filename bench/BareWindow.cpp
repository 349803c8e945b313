// SPDX-License-Identifier: GPL-3.0-or-later
// The floors of the start-up benchmark: a Qt Widgets program that shows one
// empty window of the main window's size and does nothing else; built with
// MOVIRA_BARE_TEXT, the same window with one line of text, which adds what
// any program that draws text pays (the font database and one font); built
// with MOVIRA_BARE_PICTURE as well, that window with the header banner
// decoded from its JPEG, which adds what any program that shows one pays
// (Qt's JPEG plugin and libjpeg).

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
#if defined(MOVIRA_BARE_PICTURE)
    window.setWindowTitle(QStringLiteral("Movira bare picture window"));
    QLabel picture(&window);
    // Read as the program reads its pictures: by the JPEG plugin alone.
    QFile file(QStringLiteral(":/banner.jpg"));
    file.open(QIODevice::ReadOnly);
    QImageReader reader(&file, "jpg");
    reader.setAutoDetectImageFormat(false);
    picture.setPixmap(QPixmap::fromImage(reader.read()));
    picture.setGeometry(0, 0, 469, 42);
    QLabel text(QStringLiteral("Fecha Probable de Parto"), &window);
    text.move(20, 60);
#elif defined(MOVIRA_BARE_TEXT)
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
