foreach(name IN ITEMS mainwindow imcpage fpppage fertilpage aboutpage accessibility hostileinput
                    startup)
  movira_qtest(tst_${name} tst_${name}.cpp FormFixture.h CalendarProbe.h)
  target_link_libraries(tst_${name} PRIVATE movira_app)
  # The window reads the version of the program it runs in.
  movira_add_version_note(tst_${name} ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR}
                          ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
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

# What a blind user hears: the Orca screen reader itself, on a virtual X
# server with a window manager, while real key presses walk the four pages
# (tools/install-dependencies.sh installs Orca, openbox and xdotool). The
# walk's transcript is written next to the test's working files.
add_test(NAME orca_speech COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/orca_speech.sh $<TARGET_FILE:Movira>
                                  ${CMAKE_CURRENT_BINARY_DIR}/orca_speech_transcript.txt)
set_tests_properties(orca_speech PROPERTIES ENVIRONMENT "${MOVIRA_TEST_ENV}" TIMEOUT 240)
