// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a Windows program with extra environment variables, for the tests
// under Wine: Wine hands a program the Unix environment less every variable
// whose name begins with "QT_" (QT_QPA_PLATFORM, QT_SCALE_FACTOR ...), which
// the tests need. Set here on the Windows side, they reach the program.
//
//   env_launcher.exe NAME=VALUE... -- PROGRAM [ARGUMENTS...]
//
// The program gets the rest of this command line exactly as it was written,
// and this launcher ends with the program's exit code.
#include <windows.h>

#include <stdio.h>
#include <wchar.h>

// The command line after the first argument that is exactly "--", spaces
// skipped; NULL when there is none.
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

int wmain(int argc, wchar_t** argv)
{
    int i = 1;
    for (; i < argc && wcscmp(argv[i], L"--") != 0; ++i) {
        wchar_t* equals = wcschr(argv[i], L'=');
        if (!equals) {
            fwprintf(stderr, L"env_launcher: not NAME=VALUE: %ls\n", argv[i]);
            return 125;
        }
        *equals = L'\0';
        SetEnvironmentVariableW(argv[i], equals + 1);
    }
    const wchar_t* rest = AfterSeparator(GetCommandLineW());
    if (i + 1 >= argc || !rest || !*rest) {
        fwprintf(stderr, L"env_launcher: usage: NAME=VALUE... -- PROGRAM [ARGUMENTS...]\n");
        return 125;
    }
    wchar_t* commandLine = _wcsdup(rest);
    STARTUPINFOW startup = {sizeof startup};
    PROCESS_INFORMATION process;
    if (!CreateProcessW(NULL, commandLine, NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process)) {
        fwprintf(stderr, L"env_launcher: cannot start %ls (error %lu)\n", argv[i + 1],
                 GetLastError());
        return 126;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    return (int)code;
}
