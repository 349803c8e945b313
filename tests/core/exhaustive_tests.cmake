# SPDX-License-Identifier: GPL-3.0-or-later
# Every day of the calendar against a day counter and Zeller's congruence,
# and AddMonths over spans of years.
movira_gtest(core_ExhaustiveCalendar_test ${CMAKE_CURRENT_LIST_DIR}/ExhaustiveCalendarTest.cpp)
target_link_libraries(core_ExhaustiveCalendar_test PRIVATE movira_core)
