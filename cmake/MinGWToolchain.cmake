# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building for 64-bit Windows on Debian with mingw-w64's POSIX-thread
# compilers (g++-mingw-w64-x86-64-posix): std::thread and std::mutex need
# them. Used for Qt itself and for the program (tools/build-windows.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MOVIRA_MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${MOVIRA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MOVIRA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MOVIRA_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${MOVIRA_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${MOVIRA_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers only from the target's side (mingw-w64 and the Qt
# built for Windows, which CMAKE_PREFIX_PATH names); programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${MOVIRA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The C and C++ runtimes inside each program: nothing of MinGW's to ship.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
