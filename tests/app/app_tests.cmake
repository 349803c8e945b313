# SPDX-License-Identifier: GPL-3.0-or-later
foreach(name IN ITEMS mainwindow imcpage fpppage fertilpage aboutpage accessibility hostileinput
                    startup direction)
  movira_qtest(tst_${name} tst_${name}.cpp FormFixture.h CalendarProbe.h)
  target_link_libraries(tst_${name} PRIVATE movira_app)
endforeach()

# What the window tells a screen reader while it is used: the events Qt hands
# to its accessibility bridge, which is switched on only on a real display.
add_executable(tst_screenreader tst_screenreader.cpp FormFixture.h)
target_link_libraries(tst_screenreader PRIVATE Qt6::Test movira_app)
movira_add_version_note(tst_screenreader ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR}
                        ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
add_test(NAME tst_screenreader COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/on_xvfb.sh $<TARGET_FILE:tst_screenreader>)
set_tests_properties(tst_screenreader PROPERTIES ENVIRONMENT "${MOVIRA_TEST_ENV}" TIMEOUT 120)

# What a screen reader gets over AT-SPI: the real program on a virtual X
# server, its IMC page filled in and read back (tools/install-dependencies.sh
# installs Xvfb, D-Bus, the AT-SPI bus and pyatspi).
add_test(NAME atspi_imc COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/atspi_imc.sh $<TARGET_FILE:Movira>)
set_tests_properties(atspi_imc PROPERTIES ENVIRONMENT "${MOVIRA_TEST_ENV}" TIMEOUT 60)

# The IMC page under the C-library locale of each kind of user: decimal comma
# (es_ES, de_DE, es_AR) and point (es_MX, en_US).
add_executable(tst_imclocale tst_imclocale.cpp FormFixture.h)
target_link_libraries(tst_imclocale PRIVATE Qt6::Test movira_app)
movira_add_version_note(tst_imclocale ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR}
                        ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
foreach(locale es_ES de_DE es_AR es_MX en_US)
  add_test(NAME tst_imclocale_${locale} COMMAND tst_imclocale)
  set_tests_properties(tst_imclocale_${locale} PROPERTIES TIMEOUT 120 ENVIRONMENT
    "LANG=${locale}.UTF-8;LC_ALL=${locale}.UTF-8;LANGUAGE=es;QT_QPA_PLATFORM=offscreen;TZ=UTC")
endforeach()

# The window on a virtual X server with openbox: placement, real keys, boxes,
# drop-down lists and the desktop's opener.
add_executable(tst_desktop tst_desktop.cpp FormFixture.h)
target_link_libraries(tst_desktop PRIVATE Qt6::Test movira_app)
movira_add_version_note(tst_desktop ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR}
                        ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
add_test(NAME tst_desktop COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/on_desktop.sh 1280x1024
                                  $<TARGET_FILE:tst_desktop>)
set_tests_properties(tst_desktop PROPERTIES ENVIRONMENT "${MOVIRA_TEST_ENV}" TIMEOUT 180)

# The window on a scaled X desktop, at 125, 150 and 200 % (Xft.dpi 120, 144,
# 192, as desktop settings write it), with a window manager: its size on the
# screen, every text inside its box, the pictures from their scaled copies,
# the calendars' cells even and hit exactly.
add_executable(tst_scaling tst_scaling.cpp FormFixture.h)
target_link_libraries(tst_scaling PRIVATE Qt6::Test movira_app)
movira_add_version_note(tst_scaling ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR}
                        ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
foreach(dpi IN ITEMS 120 144 192)
  add_test(NAME scaled_desktop_${dpi}
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scaled_desktop.sh ${dpi} $<TARGET_FILE:tst_scaling>)
  set_tests_properties(scaled_desktop_${dpi} PROPERTIES
                       ENVIRONMENT "LANG=es_MX.UTF-8;LC_ALL=es_MX.UTF-8;LANGUAGE=es;TZ=UTC" TIMEOUT 120)
endforeach()

# What a blind user hears: the Orca screen reader itself, on a virtual X
# server with a window manager, while real key presses walk the four pages
# (tools/install-dependencies.sh installs Orca, openbox and xdotool). The
# walk's transcript is written next to the test's working files.
add_test(NAME orca_speech COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/orca_speech.sh $<TARGET_FILE:Movira>
                                  ${CMAKE_CURRENT_BINARY_DIR}/orca_speech_transcript.txt)
set_tests_properties(orca_speech PROPERTIES ENVIRONMENT "${MOVIRA_TEST_ENV}" TIMEOUT 240)
