# SPDX-License-Identifier: GPL-3.0-or-later
# The folder a Windows user gets, from the installer or the portable zip, as
# tools/build-windows.sh makes it:
#
#   cmake --install build-windows --prefix <folder>    Movira.exe
#   tools/windows/gather-licenses.sh <folder> ...       COPYING.txt, licenses/
#
#   Movira.exe     the program, stripped, with Qt, its plugins and Qt's
#                  Spanish texts inside (a static build: nothing to deploy)
#   COPYING.txt    the GNU General Public License, version 3
#   licenses/      the licences of what the binary holds besides Movira
#                  (Qt, what Qt bundles, the MinGW-w64 runtime and GCC's
#                  runtime libraries) and where their source is
install(TARGETS Movira RUNTIME DESTINATION .)
