// SPDX-License-Identifier: GPL-3.0-or-later
// The floors of the start-up benchmark, each a Qt Widgets program that shows
// one window of the main window's size and does nothing else:
//
// - bare: the empty window, the floor of any Qt Widgets program;
// - text (MOVIRA_BARE_TEXT): one line of text, which adds what any program
//   that draws text pays (the font database and one font);
// - layout (MOVIRA_BARE_LAYOUT): what the first page cannot do without, and
//   nothing more: the header banner decoded from its JPEG (Qt's JPEG plugin
//   and libjpeg) and one line in each face and size the page shows (the
//   metric twin of the layout's faces, the calendars' unsmoothed digits, the
//   status bar's desktop font).

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

namespace {

[[maybe_unused]] QLabel* AddLine(QWidget* window, int top, int pixels, bool bold,
                                 QFont::StyleStrategy strategy = QFont::PreferDefault)
{
    auto* line = new QLabel(QStringLiteral("Fecha Probable de Parto 15 de diciembre"), window);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleStrategy(strategy);
    line->setFont(font);
    line->move(20, top);
    return line;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
#if defined(MOVIRA_BARE_LAYOUT)
    window.setWindowTitle(QStringLiteral("Movira bare layout window"));
    QLabel picture(&window);
    // Read as the program reads its pictures: by the JPEG plugin alone.
    QFile file(QStringLiteral(":/banner.jpg"));
    file.open(QIODevice::ReadOnly);
    QImageReader reader(&file, "jpg");
    reader.setAutoDetectImageFormat(false);
    picture.setPixmap(QPixmap::fromImage(reader.read()));
    picture.setGeometry(0, 0, 469, 42);
    AddLine(&window, 60, 11, false);
    AddLine(&window, 80, 11, false, QFont::NoAntialias);
    AddLine(&window, 100, 12, true);
    AddLine(&window, 120, 13, false);
    AddLine(&window, 140, 15, true);
    AddLine(&window, 160, 16, true);
    QLabel status(QStringLiteral("Escriba la Fecha de inicio de la Ultima Menstruación"), &window);
    status.setFont(QApplication::font("QStatusBar"));
    status.move(4, 460);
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
