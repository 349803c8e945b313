# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's hardening for every program of the build: what dpkg-buildflags
# gives with hardening=+all (fortified C library calls, stack protector,
# format checks, relocations read-only and resolved at start), and
# position-independent executables. Off for the sanitizer and fuzzer builds,
# where the sanitizers' own checks take the place of fortified calls.
option(MOVIRA_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ON)

if(MOVIRA_HARDENING AND WIN32)
  # The same for Windows with MinGW: fortified calls and the stack protector
  # (libssp, linked into each program), and images that Windows loads at a
  # random place of the whole 64-bit space (ASLR with high entropy) with
  # data never executable (DEP). mingw-w64's linker writes relocations for
  # that; no relro there, Windows maps the sections by their own rights.
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2> -fstack-protector-strong
                      -Wformat -Werror=format-security)
  add_link_options(-fstack-protector-strong -Wl,--dynamicbase -Wl,--nxcompat
                   -Wl,--high-entropy-va)
elseif(MOVIRA_HARDENING AND NOT MOVIRA_SANITIZE AND NOT MOVIRA_BUILD_FUZZERS)
  # Only the hardening options of what dpkg-buildflags gives: its -g, -O2 and
  # file prefix maps are the build type's and the build tree's business.
  set(_movira_hardening_pattern
      "^-(D_FORTIFY_SOURCE=.*|fstack-protector.*|fstack-clash-protection|fcf-protection.*|Wformat.*|Werror=format-security|Wl,-z,.*)$")
  set(_movira_compile_flags -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat -Werror=format-security)
  set(_movira_link_flags -Wl,-z,relro -Wl,-z,now)
  find_program(MOVIRA_DPKG_BUILDFLAGS dpkg-buildflags)
  mark_as_advanced(MOVIRA_DPKG_BUILDFLAGS)
  if(MOVIRA_DPKG_BUILDFLAGS)
    foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${MOVIRA_DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
      if(NOT result EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
      endif()
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(FILTER flags INCLUDE REGEX "${_movira_hardening_pattern}")
      set(_movira_${kind} ${flags})
    endforeach()
    set(_movira_compile_flags ${_movira_CPPFLAGS} ${_movira_CXXFLAGS})
    set(_movira_link_flags ${_movira_LDFLAGS})
  endif()
  # Fortified calls need the optimizer; a debug build goes without them.
  foreach(flag IN LISTS _movira_compile_flags)
    if(flag MATCHES "^-D_FORTIFY_SOURCE")
      add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
    else()
      add_compile_options(${flag})
    endif()
  endforeach()
  add_link_options(${_movira_link_flags})

  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
