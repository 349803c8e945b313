// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of the start-up benchmark under Wine: starts one program
// and tells movira_wine_startup_bench, which runs it on the Unix side and
// watches the X server, what only Windows knows: the moment the program is
// started, when it says it has painted, and its memory as Windows counts it.
//
//   startup_launcher.exe [--painted-event] -- PROGRAM [ARGUMENTS...]
//   startup_launcher.exe --hold-desktop
//
// One line on standard output per event, written as it happens:
//
//   starting          just before CreateProcess: the start of the clock
//   started PID       the program's Windows process id
//   painted           (--painted-event) the program has set the event that
//                     its command line names after "--painted-event"
//   memory PEAK_WORKING_SET WORKING_SET PEAK_PAGEFILE PRIVATE
//                     bytes, GetProcessMemoryInfo of the program, in answer
//                     to "memory" on standard input
//   exited CODE (0xCODE) after MS ms
//                     in answer to "close": WM_CLOSE posted to the program's
//                     windows, and the program ended with CODE (an
//                     exception's code when it crashed)
//   killed after 5000 ms
//                     or it had not ended by then and was terminated
//   failed WHAT       and this launcher ends
//
// The program gets the command line after "--" as it stands.
//
// With --hold-desktop it starts no program: it keeps Wine's desktop open,
// says "holding" once it is, and ends at the end of its standard input.
#include <windows.h>

#include <psapi.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

static void Say(const char* format, ...)
{
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    const int length = vsnprintf(line, sizeof line - 1, format, arguments);
    va_end(arguments);
    if (length < 0)
        return;
    line[length] = '\n';
    DWORD written;
    // Straight to the handle, unbuffered: the other side stamps each line
    // with its clock as it arrives.
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, (DWORD)length + 1, &written, NULL);
}

// One line of standard input, without its end; 0 at its end.
static int ReadLine(char* line, size_t size)
{
    size_t length = 0;
    for (;;) {
        char c;
        DWORD read = 0;
        if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), &c, 1, &read, NULL) || read == 0)
            return 0;
        if (c == '\n')
            break;
        if (c != '\r' && length + 1 < size)
            line[length++] = c;
    }
    line[length] = '\0';
    return 1;
}

// The command line after the first argument that is exactly "--".
static const wchar_t* AfterSeparator(const wchar_t* line)
{
    int quoted = 0;
    const wchar_t* p = line;
    while (*p) {
        const wchar_t* start = p;
        while (*p && (quoted || (*p != L' ' && *p != L'\t'))) {
            if (*p == L'"')
                quoted = !quoted;
            ++p;
        }
        if (p - start == 2 && start[0] == L'-' && start[1] == L'-') {
            while (*p == L' ' || *p == L'\t')
                ++p;
            return p;
        }
        while (*p == L' ' || *p == L'\t')
            ++p;
    }
    return NULL;
}

static BOOL CALLBACK CloseWindowOf(HWND window, LPARAM process)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == (DWORD)process && IsWindowVisible(window))
        PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

// Wine's desktop (explorer.exe /desktop) ends a moment after the last
// program that used it, and the next program to start would wait for a new
// one; on Windows the desktop is always there. Holding it for the whole
// benchmark keeps every run's start as a Windows user's is.
static int HoldDesktop(void)
{
    if (!GetDesktopWindow()) {
        Say("failed GetDesktopWindow %lu", GetLastError());
        return 1;
    }
    Say("holding");
    char request[64];
    while (ReadLine(request, sizeof request)) { }
    return 0;
}

int main(void)
{
    const wchar_t* line = GetCommandLineW();
    if (wcsstr(line, L" --hold-desktop") && !AfterSeparator(line))
        return HoldDesktop();
    const wchar_t* program = AfterSeparator(line);
    if (!program || !*program) {
        Say("failed usage: startup_launcher.exe [--painted-event] -- PROGRAM [ARGUMENTS...]"
            " | --hold-desktop");
        return 2;
    }
    const wchar_t* option = wcsstr(line, L" --painted-event ");
    const int reports = option && option < program;

    wchar_t commandLine[32768];
    HANDLE painted = NULL;
    if (reports) {
        // The name is this launcher's own, so that a program left over from
        // an earlier run cannot set it.
        wchar_t name[64];
        swprintf(name, 64, L"Local\\MoviraBenchPainted-%lu", GetCurrentProcessId());
        painted = CreateEventW(NULL, TRUE, FALSE, name);
        if (!painted) {
            Say("failed CreateEvent %lu", GetLastError());
            return 1;
        }
        swprintf(commandLine, 32768, L"%ls --painted-event %ls", program, name);
    } else {
        swprintf(commandLine, 32768, L"%ls", program);
    }

    STARTUPINFOW startup = {sizeof startup};
    PROCESS_INFORMATION process;
    Say("starting");
    if (!CreateProcessW(NULL, commandLine, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) {
        Say("failed CreateProcess %lu", GetLastError());
        return 1;
    }
    Say("started %lu", process.dwProcessId);

    if (reports) {
        HANDLE waited[2] = {painted, process.hProcess};
        const DWORD which = WaitForMultipleObjects(2, waited, FALSE, 60000);
        if (which == WAIT_OBJECT_0) {
            Say("painted");
        } else {
            DWORD code = 0;
            GetExitCodeProcess(process.hProcess, &code);
            Say(which == WAIT_OBJECT_0 + 1 ? "failed the program ended (%lu) before it painted"
                                           : "failed no paint within 60 s (%lu)",
                code);
            TerminateProcess(process.hProcess, 1);
            return 1;
        }
    }

    char request[64];
    while (ReadLine(request, sizeof request)) {
        if (strcmp(request, "memory") == 0) {
            PROCESS_MEMORY_COUNTERS_EX counters = {sizeof counters};
            if (GetProcessMemoryInfo(process.hProcess, (PROCESS_MEMORY_COUNTERS*)&counters,
                                     sizeof counters))
                Say("memory %llu %llu %llu %llu", (unsigned long long)counters.PeakWorkingSetSize,
                    (unsigned long long)counters.WorkingSetSize,
                    (unsigned long long)counters.PeakPagefileUsage,
                    (unsigned long long)counters.PrivateUsage);
            else
                Say("failed GetProcessMemoryInfo %lu", GetLastError());
        } else if (strcmp(request, "close") == 0) {
            break;
        }
    }
    EnumWindows(CloseWindowOf, (LPARAM)process.dwProcessId);
    const ULONGLONG closing = GetTickCount64();
    if (WaitForSingleObject(process.hProcess, 5000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
        Say("killed after 5000 ms");
        return 0;
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    Say("exited %lu (0x%08lx) after %llu ms", code, code, GetTickCount64() - closing);
    return 0;
}
