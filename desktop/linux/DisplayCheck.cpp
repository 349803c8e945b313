// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/DisplayCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QString>
#include <QVersionNumber>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace movira {

namespace {

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsWaylandPlatform(const std::string& entry)
{
    return entry.rfind("wayland", 0) == 0;
}

// One of the names in XDG_CURRENT_DESKTOP ("ubuntu:GNOME", "GNOME-Classic:GNOME")
// is name, in any case.
bool DesktopIs(const std::string& desktops, const std::string& name)
{
    std::size_t start = 0;
    while (start <= desktops.size()) {
        std::size_t end = desktops.find(':', start);
        if (end == std::string::npos)
            end = desktops.size();
        const std::string entry = Trimmed(desktops.substr(start, end - start));
        if (entry.size() == name.size()
            && std::equal(entry.begin(), entry.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a))
                       == std::tolower(static_cast<unsigned char>(b));
               }))
            return true;
        start = end + 1;
    }
    return false;
}

bool IsXPlatform(const std::string& entry)
{
    return entry == "xcb" || entry.rfind("xcb:", 0) == 0;
}

// One display that could not be reached, in both languages.
struct Unreached {
    std::string spanish;
    std::string english;
};

Unreached XUnreached(const DisplayEnvironment& environment)
{
    if (environment.display.empty())
        return {"una pantalla X (DISPLAY está vacía)", "an X display (DISPLAY is empty)"};
    const std::string quoted = '"' + environment.display + '"';
    return {"la pantalla X " + quoted, "the X display " + quoted};
}

Unreached WaylandUnreached(const DisplayEnvironment& environment)
{
    const std::string name =
        environment.waylandDisplay.empty() ? "wayland-0" : environment.waylandDisplay;
    const std::string path = WaylandSocketPath(environment);
    const std::string quoted = '"' + name + '"';
    if (path.empty())
        return {"el compositor Wayland " + quoted + " (XDG_RUNTIME_DIR está vacía)",
                "the Wayland compositor " + quoted + " (XDG_RUNTIME_DIR is empty)"};
    if (path == name)
        return {"el compositor Wayland " + quoted, "the Wayland compositor " + quoted};
    return {"el compositor Wayland " + quoted + " (" + path + ")",
            "the Wayland compositor " + quoted + " (" + path + ")"};
}

std::string Message(const std::vector<Unreached>& unreached)
{
    if (unreached.empty())
        return "Movira necesita un escritorio gráfico: no hay pantalla disponible "
               "(DISPLAY y WAYLAND_DISPLAY están vacías).\n"
               "Movira needs a graphical desktop: no display is available "
               "(DISPLAY and WAYLAND_DISPLAY are empty).\n";
    std::string spanish = "Movira no puede abrir su ventana: no se pudo conectar con ";
    std::string english = "Movira cannot open its window: could not connect to ";
    for (std::size_t i = 0; i < unreached.size(); ++i) {
        if (i > 0) {
            spanish += " ni con ";
            english += " or to ";
        }
        spanish += unreached[i].spanish;
        english += unreached[i].english;
    }
    return spanish + ".\n" + english + ".\n";
}

// Tries one platform entry; the reason it cannot be used, or nothing.
std::optional<Unreached> Try(const std::string& entry, const DisplayEnvironment& environment,
                             const DisplayProbes& probes)
{
    if (IsXPlatform(entry)) {
        if (environment.display.empty() || !probes.xServer(environment.display))
            return XUnreached(environment);
        return std::nullopt;
    }
    if (IsWaylandPlatform(entry)) {
        if (!probes.waylandPlugin())
            return Unreached{
                "Wayland (la plataforma Wayland de Qt no está instalada: paquete qt6-wayland)",
                "Wayland (Qt's Wayland platform is not installed: package qt6-wayland)"};
        // A connection handed over by the parent cannot be tried without
        // using it up: Qt takes it as it is.
        if (!environment.waylandSocket.empty())
            return std::nullopt;
        const std::string path = WaylandSocketPath(environment);
        if (path.empty() || !probes.waylandCompositor(path))
            return WaylandUnreached(environment);
        return std::nullopt;
    }
    // Platforms that need no display server (offscreen, vnc, the frame
    // buffer ones) are Qt's to judge.
    return std::nullopt;
}

// The X server answers: xcb_connect() is what Qt's X platform calls itself.
bool XServerAnswers(const std::string& display)
{
    xcb_connection_t* const connection = xcb_connect(display.c_str(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    // Also for a connection in error, which xcb_connect() never leaves null.
    xcb_disconnect(connection);
    return answers;
}

bool CompositorListens(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool listens =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return listens;
}

bool HasWaylandPlugin()
{
    QStringList folders;
    if (const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty())
        folders << own;
    for (const QString& path :
         qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts))
        folders << path + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    for (const QString& folder : folders) {
        if (!QDir(folder).entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

// Qt draws GNOME's kind of title bar on its Wayland windows: the Qt at run
// time is 6.8 or later and its decoration plugin adwaita is installed (the
// package qt6-wayland of Qt 6.8 has it; Qt picks it itself on GNOME).
bool HasGnomeTitleBar()
{
    if (QLibraryInfo::version() < QVersionNumber(6, 8))
        return false;
    QStringList folders = qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts);
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const QString& folder : folders) {
        if (QFileInfo::exists(folder + QStringLiteral("/wayland-decoration-client/libadwaita.so")))
            return true;
    }
    return false;
}

struct SavedVariable {
    bool saved = false;
    std::optional<std::string> value;
};
SavedVariable savedPlatform;

} // namespace

DisplayEnvironment DisplayEnvironment::OfProcess()
{
    return {Variable("QT_QPA_PLATFORM"), Variable("DISPLAY"),
            Variable("WAYLAND_DISPLAY"), Variable("WAYLAND_SOCKET"),
            Variable("XDG_RUNTIME_DIR"), Variable("XDG_CURRENT_DESKTOP")};
}

DisplayProbes DisplayProbes::Real()
{
    return {XServerAnswers, CompositorListens, HasWaylandPlugin, HasGnomeTitleBar};
}

std::string WaylandSocketPath(const DisplayEnvironment& environment)
{
    const std::string name =
        environment.waylandDisplay.empty() ? "wayland-0" : environment.waylandDisplay;
    if (name.front() == '/')
        return name;
    if (environment.runtimeDir.empty())
        return {};
    return environment.runtimeDir + '/' + name;
}

DisplayChoice ChooseDisplay(const DisplayEnvironment& environment, const DisplayProbes& probes)
{
    std::vector<std::string> candidates;
    if (!Trimmed(environment.platform).empty()) {
        std::string rest = environment.platform;
        for (std::size_t end; !rest.empty();
             rest.erase(0, end == std::string::npos ? rest.size() : end + 1)) {
            end = rest.find(';');
            if (std::string entry = Trimmed(rest.substr(0, end)); !entry.empty())
                candidates.push_back(entry);
        }
    } else {
        const bool wayland =
            !environment.waylandDisplay.empty() || !environment.waylandSocket.empty();
        const bool x = !environment.display.empty();
        // GNOME's mutter draws no title bars for Wayland windows. Qt 6.4 draws
        // a stand-in of its own there, with a maximize button, and its boxes
        // open unattached at the screen's top left; through XWayland GNOME
        // frames the window and attaches its boxes, so XWayland comes first.
        // Qt 6.8 draws GNOME's kind of title bar itself (its decoration
        // plugin adwaita, with the buttons GNOME's settings name: the close
        // button by default), GNOME 48 attaches its boxes
        // centred over the window, and at a fractional scale (125 %, 150 %)
        // the window is drawn at the scale's own pixels, sharp, where
        // XWayland draws it at the next whole scale and mutter shrinks it,
        // or, without mutter's xwayland-native-scaling, at 100 % enlarged
        // and blurred: there native Wayland comes first.
        const bool xFirst = x && DesktopIs(environment.desktop, "GNOME") && !probes.gnomeTitleBar();
        if (xFirst)
            candidates.push_back("xcb");
        if (wayland)
            candidates.push_back("wayland");
        if (x && !xFirst)
            candidates.push_back("xcb");
    }

    std::vector<Unreached> unreached;
    for (const std::string& entry : candidates) {
        const std::optional<Unreached> reason = Try(entry, environment, probes);
        if (!reason)
            return {entry, {}};
        unreached.push_back(*reason);
    }
    return {{}, Message(unreached)};
}

bool SelectDisplay(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    const DisplayChoice choice =
        ChooseDisplay(DisplayEnvironment::OfProcess(), DisplayProbes::Real());
    if (choice.platform.empty()) {
        std::fputs(choice.message.c_str(), stderr);
        return false;
    }
    savedPlatform.saved = true;
    if (const char* own = std::getenv("QT_QPA_PLATFORM"))
        savedPlatform.value = own;
    setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
    return true;
}

void RestorePlatformVariable()
{
    if (!savedPlatform.saved)
        return;
    if (savedPlatform.value)
        setenv("QT_QPA_PLATFORM", savedPlatform.value->c_str(), 1);
    else
        unsetenv("QT_QPA_PLATFORM");
    savedPlatform = {};
}

} // namespace movira
