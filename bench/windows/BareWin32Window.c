// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the Windows start-up benchmark below the Qt one: a plain
// Win32 window of the main window's client size, shown, filled with the
// dialog colour once per WM_PAINT, and nothing else; no C++ runtime, no Qt.
// What it takes is what Windows (here Wine) costs any program with a window.
//
//   bare_win32_window.exe [--painted-event NAME]
//
// With --painted-event it sets the named event when its first WM_PAINT has
// ended, so that the launcher hears from the program itself that it painted.
#include <windows.h>

#include <wchar.h>

// The main window's client area, as app/rtMain.cpp gives it.
enum { kClientWidth = 470, kClientHeight = 477 };

static HANDLE painted;

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
        EndPaint(window, &paint);
        if (painted) {
            SetEvent(painted);
            CloseHandle(painted);
            painted = NULL;
        }
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The event's name follows "--painted-event " on the command line. Read
// there by hand: CommandLineToArgvW would load shell32, which a bare
// window does not need.
static void OpenPaintedEvent(void)
{
    static const wchar_t kOption[] = L"--painted-event ";
    const wchar_t* at = wcsstr(GetCommandLineW(), kOption);
    if (!at)
        return;
    wchar_t name[MAX_PATH];
    size_t length = 0;
    for (at += wcslen(kOption); *at && *at != L' ' && length + 1 < MAX_PATH; ++at)
        name[length++] = *at;
    name[length] = L'\0';
    painted = OpenEventW(EVENT_MODIFY_STATE, FALSE, name);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    (void)previous;
    (void)commandLine;
    OpenPaintedEvent();

    WNDCLASSEXW windowClass = {sizeof windowClass};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"MoviraBareWin32Window";
    if (!RegisterClassExW(&windowClass))
        return 1;
    // A window of fixed size, as Qt makes one for a widget of fixed size:
    // no sizing border, no maximize box.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame = {0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Movira bare Win32 window", style,
                                  CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                                  frame.bottom - frame.top, NULL, NULL, instance, NULL);
    if (!window)
        return 1;
    ShowWindow(window, show);
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return (int)message.wParam;
}
