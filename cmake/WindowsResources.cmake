# SPDX-License-Identifier: GPL-3.0-or-later
# What a Windows program carries in its resources, from the one version of
# project(): the version record (VS_VERSIONINFO) that the version label reads
# back with the version-information functions, and for the program itself its
# icon "MAINICON" and its manifest.
#
# movira_add_version_note(<target> <major> <minor> <release> <build>)
#   The version record alone (the same name as the ELF note of
#   cmake/VersionNote.cmake, so that test programs carry theirs on either
#   system).
#
# movira_add_windows_resources(<target>)
#   The program's own: MAINICON (resources/movira.ico), the manifest
#   (resources/Movira.exe.manifest.in) and the version record with its text
#   fields: the file version in full, the product version as its first three
#   numbers and a zero (1.3.0.1 and 1.3.0.0).

set(MOVIRA_WINDOWS_PUBLISHER "Quirvel - Ostrivan")
# Windows' record has no owner; the name stays for the code that is given one.
set(MOVIRA_VERSION_NOTE_OWNER Movira)

function(_movira_check_version_number value what)
  if(NOT "${value}" MATCHES "^[0-9]+$" OR "${value}" GREATER 65535)
    message(FATAL_ERROR "${what} must be a number from 0 to 65535, not \"${value}\"")
  endif()
endfunction()

# Writes <binary dir>/<target>.rc with the given body and adds it to target.
function(_movira_add_rc target body)
  string(MAKE_C_IDENTIFIER "${target}" id)
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${id}_resources.rc")
  file(CONFIGURE OUTPUT "${rc}" CONTENT "// Generated for ${target} by cmake/WindowsResources.cmake; edits are lost.\n#include <winver.h>\n${body}" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
endfunction()

# A VERSIONINFO block: fixed file and product version four numbers each, and
# a Spanish (Spain, Unicode) string table when strings are given.
function(_movira_version_block out major minor release build)
  cmake_parse_arguments(PARSE_ARGV 5 V "" "FILE_TEXT;PRODUCT_TEXT" "")
  foreach(number IN ITEMS major minor release build)
    _movira_check_version_number("${${number}}" "version ${number}")
  endforeach()
  set(block "VS_VERSION_INFO VERSIONINFO
FILEVERSION ${major},${minor},${release},${build}
PRODUCTVERSION ${major},${minor},${release},${build}
FILEFLAGSMASK VS_FFI_FILEFLAGSMASK
FILEFLAGS 0
FILEOS VOS_NT_WINDOWS32
FILETYPE VFT_APP
FILESUBTYPE VFT2_UNKNOWN
")
  if(V_FILE_TEXT)
    string(APPEND block "BEGIN
  BLOCK \"StringFileInfo\"
  BEGIN
    BLOCK \"0C0A04B0\"
    BEGIN
      VALUE \"CompanyName\", \"${MOVIRA_WINDOWS_PUBLISHER}\"
      VALUE \"FileDescription\", \"${PROJECT_NAME}\"
      VALUE \"FileVersion\", \"${V_FILE_TEXT}\"
      VALUE \"InternalName\", \"${PROJECT_NAME}\"
      VALUE \"LegalCopyright\", \"GPL-3.0-or-later\"
      VALUE \"OriginalFilename\", \"${PROJECT_NAME}.exe\"
      VALUE \"ProductName\", \"${PROJECT_NAME}\"
      VALUE \"ProductVersion\", \"${V_PRODUCT_TEXT}\"
    END
  END
  BLOCK \"VarFileInfo\"
  BEGIN
    VALUE \"Translation\", 0x0C0A, 1200
  END
END
")
  else()
    string(APPEND block "BEGIN\nEND\n")
  endif()
  set(${out} "${block}" PARENT_SCOPE)
endfunction()

function(movira_add_version_note target major minor release build)
  _movira_version_block(block ${major} ${minor} ${release} ${build})
  _movira_add_rc(${target} "${block}")
endfunction()

function(movira_add_windows_resources target)
  set(version "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.${PROJECT_VERSION_TWEAK}")
  set(product "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  set(MOVIRA_MANIFEST_VERSION "${version}")
  configure_file(${PROJECT_SOURCE_DIR}/resources/Movira.exe.manifest.in
                 ${CMAKE_CURRENT_BINARY_DIR}/Movira.exe.manifest @ONLY)
  _movira_version_block(block ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR}
                        ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK}
                        FILE_TEXT "${version}" PRODUCT_TEXT "${product}")
  # The icon Explorer, the taskbar and Settings › Apps show is the first
  # icon group of the executable; the manifest is resource 1 of type 24
  # (RT_MANIFEST), which Windows reads when it starts the program.
  _movira_add_rc(${target} "MAINICON ICON \"${PROJECT_SOURCE_DIR}/resources/movira.ico\"
1 24 \"${CMAKE_CURRENT_BINARY_DIR}/Movira.exe.manifest\"
${block}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
               ${PROJECT_SOURCE_DIR}/resources/movira.ico ${CMAKE_CURRENT_BINARY_DIR}/Movira.exe.manifest)
endfunction()
