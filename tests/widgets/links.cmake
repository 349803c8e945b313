# SPDX-License-Identifier: GPL-3.0-or-later
# The link label, the URL opener and the browse action.
movira_qtest(tst_link_label tst_link_label.cpp)
target_link_libraries(tst_link_label PRIVATE movira_widgets)

movira_qtest(tst_browse_url_action tst_browse_url_action.cpp)
target_link_libraries(tst_browse_url_action PRIVATE movira_widgets)
