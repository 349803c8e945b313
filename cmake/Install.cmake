# SPDX-License-Identifier: GPL-3.0-or-later
# Installation in the usual places of a Linux desktop, and the Debian package.
#
#   cmake --install build --prefix /usr        the program and its lower-case
#                                              name, desktop entry, metainfo,
#                                              icons, manual pages, copyright
#   cpack -G DEB --config build/CPackConfig.cmake
#                                              movira_<version>-<revision>_<arch>.deb

include(GNUInstallDirs)

# Desktop entry, metainfo and icons share one name: the application id.
set(MOVIRA_APP_ID org.example.Movira)

# Qt's project setup gives programs a run path next to themselves; this one
# finds its libraries in the system's folders.
set_target_properties(Movira PROPERTIES INSTALL_RPATH "")
install(TARGETS Movira RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (cpack, cmake --install --strip) also drops the sections
# nobody reads at run time, as Debian's own packages do; the version note
# (.note.movira.version) stays.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/Movira\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")

# Files that the build tree prepares for the installation: links and the
# compressed manual pages and changelog.
set(package_files ${PROJECT_BINARY_DIR}/package)
file(MAKE_DIRECTORY ${package_files}/man/es)

# People type the name in lower case: movira is the same program. Started
# through the link the program still finds its own file name, so the
# application title stays "Movira".
file(CREATE_LINK Movira ${package_files}/movira SYMBOLIC)
install(FILES ${package_files}/movira DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages in English and Spanish, for both names, and the package's
# copyright and changelog; compressed the way Debian's tools do it (gzip -9n:
# no name, no time stamp).
set(MOVIRA_RELEASE_DATE 2026-12-15)
find_program(MOVIRA_GZIP gzip REQUIRED)
mark_as_advanced(MOVIRA_GZIP)
function(movira_gzip source target)
  execute_process(COMMAND ${MOVIRA_GZIP} -9n -c ${source} OUTPUT_FILE ${target}
                  COMMAND_ERROR_IS_FATAL ANY)
endfunction()
foreach(language IN ITEMS en es)
  if(language STREQUAL en)
    set(page ${PROJECT_SOURCE_DIR}/docs/man/movira.1.in)
    set(folder ${package_files}/man)
    set(destination ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    set(page ${PROJECT_SOURCE_DIR}/docs/man/movira.${language}.1.in)
    set(folder ${package_files}/man/${language})
    set(destination ${CMAKE_INSTALL_MANDIR}/${language}/man1)
  endif()
  configure_file(${page} ${folder}/movira.1 @ONLY)
  movira_gzip(${folder}/movira.1 ${folder}/movira.1.gz)
  file(CREATE_LINK movira.1.gz ${folder}/Movira.1.gz SYMBOLIC)
  install(FILES ${folder}/movira.1.gz ${folder}/Movira.1.gz DESTINATION ${destination})
endforeach()

set(MOVIRA_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/movira)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog ${package_files}/changelog.Debian COPYONLY)
movira_gzip(${package_files}/changelog.Debian ${package_files}/changelog.Debian.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${package_files}/changelog.Debian.gz
        DESTINATION ${MOVIRA_DOCDIR})
# The one lintian tag that does not apply, with the reason inside.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME movira)

install(FILES ${PROJECT_SOURCE_DIR}/resources/${MOVIRA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The developer, in the form the AppStream of the target system reads: a
# <developer> with an id and a name since AppStream 1.0 (Debian 13), which
# deprecates <developer_name>; 0.16 (Debian 12) knows only <developer_name>
# and rejects the new element as unknown. The version is appstreamcli's
# where it is installed, else 1.0.
set(MOVIRA_APPSTREAM_VERSION "" CACHE STRING
    "AppStream version the metainfo is written for (empty: appstreamcli's, else 1.0)")
set(appstream_version "${MOVIRA_APPSTREAM_VERSION}")
if(NOT appstream_version)
  find_program(MOVIRA_APPSTREAMCLI appstreamcli)
  if(MOVIRA_APPSTREAMCLI)
    execute_process(COMMAND ${MOVIRA_APPSTREAMCLI} --version OUTPUT_VARIABLE appstream_output
                    ERROR_QUIET)
    string(REGEX MATCH "[0-9]+\\.[0-9]+(\\.[0-9]+)?" appstream_version "${appstream_output}")
  endif()
endif()
if(appstream_version AND appstream_version VERSION_LESS 1.0)
  set(MOVIRA_METAINFO_DEVELOPER "<developer_name>Quirvel</developer_name>")
else()
  set(MOVIRA_METAINFO_DEVELOPER "<developer id=\"org.example\">\n    <name>Quirvel</name>\n  </developer>")
endif()
configure_file(${PROJECT_SOURCE_DIR}/resources/${MOVIRA_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/${MOVIRA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${MOVIRA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(size IN ITEMS 16 24 48 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${MOVIRA_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/movira.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${MOVIRA_APP_ID}.svg)

# The Debian package. dpkg-shlibdeps finds the libraries the program links.
# What Qt loads by name at run time it cannot see, so it is listed here:
# - qt6-translations-l10n: Qt's own Spanish texts (qtbase_es.qm), the
#   "Aceptar" of the boxes' buttons; the window is not Spanish without it;
# - libxcursor1: libXcursor.so.1, which Qt's X platform plugin opens at
#   start-up for the desktop's cursor theme (without it the pointers fall
#   back to the X server's own, unscaled, cursors);
# - the fonts that stand in for "Arial", "MS Sans Serif" and "Verdana",
#   which fontconfig finds by name.
# Every other library mapped when the window is up (the xcb platform plugin,
# the JPEG reader and the compose input context) belongs to libqt6gui6 and
# its dependencies. Left to libqt6gui6's own Recommends, which apt installs
# by default: qt6-gtk-platformtheme and qt6-qpa-plugins, the desktop
# integration (GTK dialogs and palette, input methods), which the program
# does not need because it sets its own style. Recommended: xdg-utils, whose
# xdg-open opens the web links where the desktop has no opener of its own,
# and Qt's Wayland platform (qt6-wayland), with which the window opens as a
# native client of a Wayland desktop instead of going through XWayland.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME movira)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The package's own revision, which packaging/debian/changelog names too.
set(MOVIRA_DEBIAN_REVISION 1)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${MOVIRA_DEBIAN_REVISION})
set(CPACK_PACKAGE_VENDOR Quirvel)
set(CPACK_PACKAGE_CONTACT "Quirvel <movira@example.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL ${MOVIRA_SITE_URL})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "due date, fertile days and body-mass index calculator")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, libxcursor1, fonts-liberation, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, xdg-utils")
# CPack puts the summary in front as the description's first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Movira is a small desktop calculator with a Spanish interface. It estimates
the probable delivery date and the gestational age from the first day of the
last menstrual period, the fertile days and the probable ovulation day of a
cycle from the shortest and the longest cycle, and the body-mass index from
weight and height. It reads and writes no files.")
set(CPACK_SOURCE_GENERATOR TXZ)
# Regular expressions; [.] rather than an escaped dot, which CPack would
# write into CPackSourceConfig.cmake as an invalid escape sequence.
set(CPACK_SOURCE_IGNORE_FILES "/[.]git/" "/build[^/]*/" "/[.]cache/")
include(CPack)
