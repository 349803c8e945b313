foreach(name IN ITEMS mainwindow imcpage fpppage fertilpage aboutpage accessibility)
  movira_qtest(tst_${name} tst_${name}.cpp FormFixture.h CalendarProbe.h)
  target_link_libraries(tst_${name} PRIVATE movira_app)
  # The window reads the version of the program it runs in.
  movira_add_version_note(tst_${name} ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR}
                          ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
endforeach()
