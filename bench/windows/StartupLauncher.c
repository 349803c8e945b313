// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of the start-up benchmark under Wine: starts one program
// and tells movira_wine_startup_bench, which runs it on the Unix side and
// watches the X server, what only Windows knows: the moment the program is
// started, when it says it has painted, and its memory as Windows counts it.
//
//   startup_launcher.exe [--painted-event] -- PROGRAM [ARGUMENTS...]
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
//   exited CODE       in answer to "close": WM_CLOSE posted to the program's
//                     windows, and the program ended (killed after 5 s)
//   failed WHAT       and this launcher ends
//
// The program gets the command line after "--" as it stands.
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

int main(void)
{
    const wchar_t* line = GetCommandLineW();
    const wchar_t* program = AfterSeparator(line);
    if (!program || !*program) {
        Say("failed usage: startup_launcher.exe [--painted-event] -- PROGRAM [ARGUMENTS...]");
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
    if (WaitForSingleObject(process.hProcess, 5000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    Say("exited %lu", code);
    return 0;
}
