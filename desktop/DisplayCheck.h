// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which window system the window opens on, decided before the application
// object exists. Qt aborts the process (SIGABRT, with an advice to reinstall)
// when its platform cannot reach its display; here every display that the
// environment names is tried first, the first one that answers is handed to
// Qt, and when none answers the program says which ones it could not reach
// and ends with exit code 2.
//
// The order: an explicit QT_QPA_PLATFORM (one name or a list separated by
// ";") is followed as given, its unreachable entries skipped. Otherwise a
// Wayland compositor named by WAYLAND_DISPLAY comes first when Qt's Wayland
// platform is installed, then the X server named by DISPLAY; except on GNOME
// (XDG_CURRENT_DESKTOP), whose compositor draws no title bars for Wayland
// windows, when the Qt at run time has no GNOME-style title bar of its own
// (before Qt 6.8): Qt would draw its own stand-in, and its boxes would open
// without any, away from the window. There the X server (XWayland) comes
// first, whose windows GNOME frames, attaching each box to its window.
//
// A Windows session always has its desktop: there SelectDisplay only lets
// the program go on, and the choice below (X11 and Wayland) is not built.

#include <functional>
#include <string>

namespace movira {

// The variables the choice depends on; empty when unset.
struct DisplayEnvironment {
    std::string platform;       // QT_QPA_PLATFORM
    std::string display;        // DISPLAY
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string waylandSocket;  // WAYLAND_SOCKET: a connection handed over by the parent
    std::string runtimeDir;     // XDG_RUNTIME_DIR
    std::string desktop;        // XDG_CURRENT_DESKTOP: names separated by ":"

    static DisplayEnvironment OfProcess();
};

// The tests put their own answers in place of the real connections.
struct DisplayProbes {
    // An X server answers on this display name and lets the program in.
    std::function<bool(const std::string& display)> xServer;
    // A compositor listens on this socket path.
    std::function<bool(const std::string& socketPath)> waylandCompositor;
    // Qt's Wayland platform plugin is installed.
    std::function<bool()> waylandPlugin;
    // Qt draws GNOME's kind of title bar on its Wayland windows (Qt 6.8's
    // decoration plugin adwaita).
    std::function<bool()> gnomeTitleBar;

    static DisplayProbes Real();
};

struct DisplayChoice {
    // The platform to hand to Qt; empty when no display can be reached.
    std::string platform;
    // When empty: what could not be reached, a Spanish line and an English one.
    std::string message;
};

DisplayChoice ChooseDisplay(const DisplayEnvironment& environment, const DisplayProbes& probes);

// The socket a Wayland client connects to for WAYLAND_DISPLAY (libwayland's
// rule: an absolute name as it is, else inside XDG_RUNTIME_DIR, "wayland-0"
// when unset). Empty when a relative name has no XDG_RUNTIME_DIR to live in.
std::string WaylandSocketPath(const DisplayEnvironment& environment);

// Decides for this process and hands the choice to Qt through
// QT_QPA_PLATFORM; RestorePlatformVariable() puts the user's own value back
// once the application object exists, so that programs started from here
// (the web browser) do not inherit it. Returns false, after writing the
// message to standard error, when no display can be reached. A "-platform"
// argument is Qt's own business and is left to it.
bool SelectDisplay(int argc, char* argv[]);
void RestorePlatformVariable();

} // namespace movira
