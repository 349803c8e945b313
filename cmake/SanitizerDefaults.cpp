// SPDX-License-Identifier: GPL-3.0-or-later

// The sanitizers' settings of the sanitizer build (MOVIRA_SANITIZE), built
// into every program, so that they hold also where a test starts the program
// with a cleared environment. ASAN_OPTIONS and LSAN_OPTIONS add to them.

// The allocator never gives memory back to the system. Giving it back is
// timed with the monotonic clock, read inside the allocator the first time a
// class of block sizes is used. Where a test starts the program with
// libfaketime preloaded, that read is libfaketime's, whose first call looks
// its own symbols up with dlsym, which allocates again: the program hangs
// before its first window, on the allocator's lock (Debian 12) or on
// libfaketime's own one-time start (Debian 13).
extern "C" const char* __asan_default_options()
{
    return "allocator_release_to_os_interval_ms=-1";
}

// Libraries loaded at run time stay loaded until the process ends. Mesa's
// EGL, which Qt's Wayland platform loads, loads the DRI driver
// (swrast_dri.so) and closes it again as the connection ends; memory the
// driver allocated and kept is then a leak that LeakSanitizer can pin on no
// module, only on "<unknown module>", so that no suppression can name it.
// Never unloaded, the driver's memory stays reachable from its own data.
// The programs export this dlclose (CMakeLists.txt), so that it is the one
// every library's call reaches.
extern "C" int dlclose(void*)
{
    return 0;
}

// What LeakSanitizer leaves unreported. Each entry names memory that a
// library of the system keeps until the process ends, by that library's own
// frames; none names a frame of this program.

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
        "leak:QGenericUnixServices::QGenericUnixServices\n"
        // Mesa's GLX reads the frame-buffer configurations of the X
        // display's screen (glXChooseFBConfig) into lists that are still
        // unfreed when the program ends. KDE's Plasma platform theme of
        // Debian 13, which Qt loads where XDG_CURRENT_DESKTOP names KDE,
        // makes an OpenGL context as the application starts. Mesa is built
        // without frame pointers, so its own module is all a report shows.
        "leak:libGLX_mesa.so\n";
}
