// SPDX-License-Identifier: GPL-3.0-or-later

// What LeakSanitizer leaves unreported in the sanitizer build
// (MOVIRA_SANITIZE). It is built into every program, so that it holds also
// where a test starts the program with a cleared environment. Each entry
// names memory that a library of the system keeps until the process ends, by
// that library's own frames; none names a frame of this program.

extern "C" const char* __lsan_default_suppressions()
{
    return
        // D-Bus, and the Wayland client library and xkbcommon behind Qt's
        // Wayland platform, keep their connection and keymap state until
        // the process ends.
        "leak:libdbus-1.so\n"
        "leak:libwayland-client.so\n"
        "leak:libxkbcommon.so\n"
        // Qt 6.4's X platform makes a pointer device for each input device
        // that appears while it runs (GNOME's remote-desktop input, which
        // the desktop tests type with) and never frees it.
        "leak:QXcbConnection::xi2SetupSlavePointerDevice\n"
        // Qt 6.8's platform services (libQt6Gui, made by the X11 and the
        // Wayland platform as the application starts) ask the desktop portal
        // for its screenshot version through a QDBusPendingCallWatcher
        // without a parent, which deletes itself once the answer comes.
        // Without a session bus (the tests' own X servers and Westons have
        // none) the call never goes out, no answer comes, and the watcher,
        // its private part and its connection stay until the process ends.
        "leak:QGenericUnixServices::QGenericUnixServices\n";
}
