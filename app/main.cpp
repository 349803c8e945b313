// SPDX-License-Identifier: GPL-3.0-or-later
// Movira: probable delivery date, fertile days and body-mass index.

#include "app/RegionalSettingsReader.h"
#include "app/rtMain.h"
#include "widgets/ErrorBoxes.h"
#include "widgets/Picture.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QStyleFactory>
#include <QTranslator>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// Without a display Qt would abort with a message few people understand.
bool HasDisplay()
{
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

// Reading the font configuration (fontconfig's XML files and font caches) is
// the largest single step before the window can be drawn, and it needs
// nothing from Qt: started first, it runs on another core while the
// application connects to the display. Qt's own FcInit() then finds it done.
// fontconfig is loaded with Qt's GUI library; without it nothing is started.
std::thread ReadFontConfigurationAhead()
{
    using Init = int (*)();
    if (const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit")))
        return std::thread(init);
    return {};
}

} // namespace

int main(int argc, char* argv[])
{
    if (!HasDisplay()) {
        std::fputs("Movira necesita un escritorio gráfico: no hay pantalla disponible "
                   "(DISPLAY y WAYLAND_DISPLAY están vacías).\n"
                   "Movira needs a graphical desktop: no display is available.\n",
                   stderr);
        return 2;
    }
    // The layout is drawn in pixels at 96 dots per inch and does not scale.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");

    std::thread fontConfiguration = ReadFontConfigurationAhead();

    QApplication application(argc, argv);
    // Lets desktops match the window to its menu entry (Wayland's app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Movira"));
    // The title comes from the program's own file, so the lower-case link
    // movira gives "Movira" too. Qt would name the application after the
    // command typed, and the window's class after that name: the desktop
    // would then not match the window to its menu entry (StartupWMClass).
    const QString title = movira::ApplicationTitleFromPath(QCoreApplication::applicationFilePath());
    movira::SetApplicationTitle(title);
    QCoreApplication::setApplicationName(title);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QIcon icon;
    for (const char* size : {"16", "24", "48"})
        icon.addPixmap(QPixmap::fromImage(
            movira::ReadImage(QStringLiteral(":/icon-%1.png").arg(QLatin1String(size)), "png")));
    QApplication::setWindowIcon(icon);

    // Qt's own texts (buttons of the boxes, the calendar's tooltips) in the
    // user's language.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslator);

    movira::ReadRegionalSettings();

    // The window's first text needs the fonts.
    if (fontConfiguration.joinable())
        fontConfiguration.join();
    movira::TMoviraForm form;
    form.show();
    return QApplication::exec();
}
