# SPDX-License-Identifier: GPL-3.0-or-later
movira_gtest(core_DateFieldText_test ${CMAKE_CURRENT_LIST_DIR}/DateFieldTextTest.cpp)
target_link_libraries(core_DateFieldText_test PRIVATE movira_core)
