// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for the web browser in tst_windows: registered as the program
// that opens one kind of address, it appends to the file that
// MOVIRA_URL_PROBE_LOG names one line with how the shell asked it to show
// its window and the command line it was given:
//   <wShowWindow> <command line>
#include <windows.h>

#include <stdio.h>

int wmain(void)
{
    wchar_t log[MAX_PATH];
    if (!GetEnvironmentVariableW(L"MOVIRA_URL_PROBE_LOG", log, MAX_PATH))
        return 2;
    STARTUPINFOW startup;
    GetStartupInfoW(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;
    FILE* file = _wfopen(log, L"a, ccs=UTF-8");
    if (!file)
        return 3;
    fwprintf(file, L"%d %ls\n", show, GetCommandLineW());
    fclose(file);
    return 0;
}
