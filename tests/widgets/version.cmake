# SPDX-License-Identifier: GPL-3.0-or-later
# The version record: the note reader on hand-built notes and on this test
# program's own note, and the version label inside small probe programs, one
# per kind of record, whose output tst_version_label checks.

movira_gtest(tst_version_record VersionRecordTest.cpp)
target_link_libraries(tst_version_record PRIVATE movira_widgets)
movira_add_version_note(tst_version_record 2 10 0 315)

set(MOVIRA_VERSION_PROBES)
function(movira_version_probe name)
  add_executable(${name} version_probe.cpp)
  target_link_libraries(${name} PRIVATE movira_widgets)
  set(MOVIRA_VERSION_PROBES ${MOVIRA_VERSION_PROBES} ${name} PARENT_SCOPE)
endfunction()

movira_version_probe(version_probe_1_3_0_1)
movira_add_version_note(version_probe_1_3_0_1 1 3 0 1)
movira_version_probe(version_probe_2_10_0_315)
movira_add_version_note(version_probe_2_10_0_315 2 10 0 315)
movira_version_probe(version_probe_65535)
movira_add_version_note(version_probe_65535 65535 65535 65535 65535)
movira_version_probe(version_probe_1_0_0_0)
movira_add_version_note(version_probe_1_0_0_0 1 0 0 0)
movira_version_probe(version_probe_none)
# Records the reader has to refuse, and a look-alike owner it must not take.
movira_version_probe(version_probe_short)
movira_add_note(version_probe_short OWNER Movira TYPE 1 WORDS 1 3 0)
movira_version_probe(version_probe_long)
movira_add_note(version_probe_long OWNER Movira TYPE 1 WORDS 1 3 0 1 7)
movira_version_probe(version_probe_type)
movira_add_note(version_probe_type OWNER Movira TYPE 2 WORDS 1 3 0 1)
movira_version_probe(version_probe_other_owner)
movira_add_note(version_probe_other_owner OWNER Movir TYPE 1 WORDS 1 3 0 1)

movira_qtest(tst_version_label tst_version_label.cpp)
target_link_libraries(tst_version_label PRIVATE movira_widgets)
target_compile_definitions(tst_version_label PRIVATE
  VERSION_PROBE_DIR="$<TARGET_FILE_DIR:version_probe_none>")
add_dependencies(tst_version_label ${MOVIRA_VERSION_PROBES})
