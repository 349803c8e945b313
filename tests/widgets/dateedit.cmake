# SPDX-License-Identifier: GPL-3.0-or-later
# The date field with its drop-down calendar.
movira_qtest(tst_dateedit tst_dateedit.cpp)
target_link_libraries(tst_dateedit PRIVATE movira_widgets)

# The same field as a native Wayland client of a real Weston, with real keys,
# at scale 1 and 2 (tools/install-dependencies.sh installs Weston and Qt's
# Wayland platform).
add_executable(tst_dateedit_wayland tst_dateedit_wayland.cpp)
target_link_libraries(tst_dateedit_wayland PRIVATE movira_widgets Qt6::Test)
foreach(scale IN ITEMS 1 2)
  add_test(NAME tst_dateedit_wayland_scale${scale}
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/on_weston.sh ${scale} $<TARGET_FILE:tst_dateedit_wayland>)
  set_tests_properties(tst_dateedit_wayland_scale${scale} PROPERTIES ENVIRONMENT "${MOVIRA_TEST_ENV}" TIMEOUT 300)
endforeach()
