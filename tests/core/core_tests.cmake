# SPDX-License-Identifier: GPL-3.0-or-later
# One GoogleTest program per unit of core/.
foreach(unit DateTime Clock RegionalSettings NumberText DateFormat CalendarPair BodyMass DueDate Fertility)
  movira_gtest(core_${unit}_test ${CMAKE_CURRENT_LIST_DIR}/${unit}Test.cpp)
  target_link_libraries(core_${unit}_test PRIVATE movira_core)
endforeach()
