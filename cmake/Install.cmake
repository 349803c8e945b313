# Installation in the usual places of a Linux desktop, and the Debian package.
#
#   cmake --install build --prefix /usr        the program, desktop entry,
#                                              metainfo and icons
#   cpack -G DEB --config build/CPackConfig.cmake
#                                              movira_<version>_<arch>.deb

set(MOVIRA_SCREENSHOT_URL "https://www.example.com/movira/capturas/"
    CACHE STRING "Web folder that holds the pictures of docs/screenshots (named in the AppStream metainfo)")

include(GNUInstallDirs)

# Desktop entry, metainfo and icons share one name: the application id.
set(MOVIRA_APP_ID org.example.Movira)

# Qt's project setup gives programs a run path next to themselves; this one
# finds its libraries in the system's folders.
set_target_properties(Movira PROPERTIES INSTALL_RPATH "")
install(TARGETS Movira RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/resources/${MOVIRA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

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

# The Debian package. dpkg-shlibdeps finds the libraries the program links;
# what Qt and fontconfig load by name at run time it cannot see: the fonts
# that stand in for "Arial", "MS Sans Serif" and "Verdana". Debian 12 ships
# the xcb platform plugin and the JPEG reader inside libqt6gui6, which
# dpkg-shlibdeps does find. Qt's own Spanish texts (qtbase_es.qm) and
# xdg-open, which opens the web links, are welcome but not required; so is
# Qt's Wayland platform (qt6-wayland), with which the window opens as a native
# client of a Wayland desktop instead of going through XWayland.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME movira)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Quirvel)
set(CPACK_PACKAGE_CONTACT "Quirvel <movira@example.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL ${MOVIRA_SITE_URL})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "due date, fertile days and body-mass index calculator")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland, xdg-utils")
# CPack puts the summary in front as the description's first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Movira is a small desktop calculator with a Spanish interface. It estimates
the probable delivery date and the gestational age from the first day of the
last menstrual period, the fertile days and the probable ovulation day of a
cycle from the shortest and the longest cycle, and the body-mass index from
weight and height. It reads and writes no files.")
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/build[^/]*/" "/\\.cache/")
include(CPack)
