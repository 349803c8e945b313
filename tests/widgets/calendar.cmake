# SPDX-License-Identifier: GPL-3.0-or-later
# The lit-day set (no Qt needed) and the two calendar controls.

# Discovered GoogleTest names carry the "listdates." prefix so that
# `ctest -R listdates` finds them.
add_executable(widgets_listdates_test ListDatesTest.cpp)
target_link_libraries(widgets_listdates_test PRIVATE movira_widgets GTest::gtest_main)
gtest_discover_tests(widgets_listdates_test TEST_PREFIX "listdates."
                     PROPERTIES ENVIRONMENT "${MOVIRA_TEST_ENV}" DISCOVERY_TIMEOUT 30)

movira_qtest(tst_calendar tst_calendar.cpp)
target_link_libraries(tst_calendar PRIVATE movira_widgets)

movira_qtest(tst_calendarlighted tst_calendarlighted.cpp)
target_link_libraries(tst_calendarlighted PRIVATE movira_widgets)
