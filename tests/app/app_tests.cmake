foreach(name IN ITEMS mainwindow imcpage fpppage fertilpage aboutpage accessibility hostileinput
                    startup direction)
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
