// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/Startup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QStyleFactory>

#include <dlfcn.h>

namespace movira {

// Reading the font configuration (fontconfig's XML files and font caches) is
// the largest single step before the window can be drawn, and it needs
// nothing from Qt: started first, it runs on another core while the
// application connects to the display. Qt's own FcInit() then finds it done.
// fontconfig is loaded with Qt's GUI library; without it nothing is started.
std::thread ReadFontsAhead()
{
    using Init = int (*)();
    if (const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit")))
        return std::thread(init);
    return {};
}

void ApplyPlatformStyle()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

QString QtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

} // namespace movira
