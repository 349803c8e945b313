# SPDX-License-Identifier: GPL-3.0-or-later
# The folder a Windows user gets, from the installer or the portable zip:
#
#   cmake --install build-windows --prefix <folder>
#
#   Movira.exe     the program, stripped, with Qt, its plugins and Qt's
#                  Spanish texts inside (a static build: nothing to deploy)
#   COPYING.txt    the GNU General Public License, version 3
#   licenses/      the licences of what the binary holds besides Movira
#                  (Qt, what Qt bundles, the MinGW-w64 runtime and GCC's
#                  runtime libraries) and where their source is
#
# MOVIRA_WINDOWS_LICENSES names the folder of licences that
# tools/windows/gather-licenses.sh made (tools/build-windows.sh sets it).
set(MOVIRA_WINDOWS_LICENSES "" CACHE PATH "Folder of the licences of Qt and the MinGW runtime")

install(TARGETS Movira RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME COPYING.txt)
if(MOVIRA_WINDOWS_LICENSES)
  install(DIRECTORY ${MOVIRA_WINDOWS_LICENSES}/ DESTINATION licenses)
endif()
