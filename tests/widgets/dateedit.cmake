# SPDX-License-Identifier: GPL-3.0-or-later
# The date field with its drop-down calendar.
movira_qtest(tst_dateedit tst_dateedit.cpp)
target_link_libraries(tst_dateedit PRIVATE movira_widgets)
