// SPDX-License-Identifier: GPL-3.0-or-later
// Movira: probable delivery date, fertile days and body-mass index.

#include "app/RegionalSettingsReader.h"
#include "app/WindowAccessibility.h"
#include "app/rtMain.h"
#include "desktop/AccessibilityBus.h"
#include "desktop/DisplayCheck.h"
#include "desktop/Startup.h"
#include "widgets/ErrorBoxes.h"
#include "widgets/Picture.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QPixmap>
#include <QTranslator>

#include <thread>

int main(int argc, char* argv[])
{
    // Qt would abort on a display it cannot reach; the program says which.
    if (!movira::SelectDisplay(argc, argv))
        return 2;
    // The layout is given in pixels at 96 dots per inch; on a scaled desktop
    // (Xft.dpi, QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS) Qt enlarges it as a
    // whole, by the exact factor: at 125 % and 150 % too, not rounded to the
    // next whole one. Fonts given in points then keep their size relative to
    // the layout. QT_SCALE_FACTOR_ROUNDING_POLICY still overrides this.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);

    std::thread fontConfiguration = movira::ReadFontsAhead();

    // Under a Qt that would not notice a screen reader turned on later.
    movira::JoinAccessibilityBusFromStart();

    QApplication application(argc, argv);
    movira::RestorePlatformVariable();
    // Before the first widget, after Qt's own factories.
    movira::InstallAccessibility();
    // The texts are Spanish and the pages placed by pixel: an Arabic or
    // Hebrew desktop translation of Qt's own texts must not mirror them.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    // Lets desktops match the window to its menu entry (Wayland's app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Movira"));
    // The title comes from the program's own file, so the lower-case link
    // movira gives "Movira" too. Qt would name the application after the
    // command typed, and the window's class after that name: the desktop
    // would then not match the window to its menu entry (StartupWMClass).
    const QString title = movira::ApplicationTitleFromPath(QCoreApplication::applicationFilePath());
    movira::SetApplicationTitle(title);
    QCoreApplication::setApplicationName(title);
    movira::ApplyPlatformStyle();
    QIcon icon;
    // Each size also drawn at 1.5 and 2 for scaled desktops; where two give the
    // same pixels (16 at 1.5 and 24), the later, drawn for that size, stays.
    for (const char* size : {"16", "24", "48"})
        for (const char* scale : {"", "@1.5x", "@2x"})
            icon.addPixmap(QPixmap::fromImage(movira::ReadImage(
                QStringLiteral(":/icon-%1%2.png").arg(QLatin1String(size), QLatin1String(scale)),
                "png")));
    QApplication::setWindowIcon(icon);

    // Qt's own texts (buttons of the boxes, the calendar's tooltips) in the
    // user's language.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          movira::QtTranslationsFolder()))
        QCoreApplication::installTranslator(&qtTranslator);

    movira::ReadRegionalSettings();

    // The window's first text needs the fonts.
    if (fontConfiguration.joinable())
        fontConfiguration.join();
    movira::TMoviraForm form;
    form.show();
    return QApplication::exec();
}
