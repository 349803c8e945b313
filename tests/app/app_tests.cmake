# SPDX-License-Identifier: GPL-3.0-or-later
foreach(name IN ITEMS mainwindow imcpage fpppage fertilpage aboutpage accessibility hostileinput
                    startup)
  movira_qtest(tst_${name} tst_${name}.cpp FormFixture.h CalendarProbe.h)
  target_link_libraries(tst_${name} PRIVATE movira_app)
  # The window reads the version of the program it runs in.
  movira_add_version_note(tst_${name} ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR}
                          ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
endforeach()

# What a screen reader gets over AT-SPI: the real program on a virtual X
# server, its IMC page filled in and read back (tools/install-dependencies.sh
# installs Xvfb, D-Bus, the AT-SPI bus and pyatspi).
add_test(NAME atspi_imc COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/atspi_imc.sh $<TARGET_FILE:Movira>)
set_tests_properties(atspi_imc PROPERTIES ENVIRONMENT "${MOVIRA_TEST_ENV}" TIMEOUT 60)
