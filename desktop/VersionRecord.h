// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The version record of the running program.
//
// On Windows it is the executable's version resource (VS_VERSIONINFO),
// written from the build's version by cmake/WindowsResources.cmake; on Linux
// an ELF note (owned by the program's name, type 1, descriptor four 16-bit
// numbers: major, minor, release, build), written by
// movira_add_version_note() in cmake/VersionNote.cmake, whose owner the
// caller gives (Windows' record has none, and the owner is not looked at
// there). Reading it goes in three steps, and each step can answer
// "nothing":
//
//   VersionRecordSize(owner)        0 when the program carries no record
//                                   (GetFileVersionInfoSizeW on Windows);
//   ReadVersionRecord(owner, buf)   copies the record into a buffer of
//                                   exactly that size; false when it cannot
//                                   (GetFileVersionInfoW);
//   QueryRootBlock(record, owner)   the fixed file information inside the
//                                   copy (VerQueryValueW of the root block);
//                                   nothing when the record holds no
//                                   well-formed one (on Linux: wrong owner,
//                                   wrong type, wrong size, cut short).
//
// QueryRootBlock (and FindNote on Linux) work on bytes only, so they can be
// tried on any record; the other two look at the running program's file, or
// at the record put in their place with SetVersionRecord (tests), so that a
// window can be tested in a program that carries none.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace movira {

#ifndef _WIN32
inline constexpr std::uint32_t VersionNoteType = 1;
#endif

// The file version as two 32-bit words: major and minor in the high and low
// half of the first, release and build in the halves of the second.
struct FixedFileInfo {
    std::uint32_t fileVersionMS = 0;
    std::uint32_t fileVersionLS = 0;
};

#ifndef _WIN32
// The first note owned by owner in a run of notes (the contents of a PT_NOTE
// segment) whose name and descriptor are padded to alignment (4 or 8). The
// answer spans the note's header, name and descriptor; a descriptor that runs
// past the end is cut there. Empty when no note has that owner, or when the
// run stops making sense before one is found.
std::span<const std::byte> FindNote(std::span<const std::byte> notes, std::size_t alignment,
                                    std::string_view owner);
#endif

// The fixed file information of a version record: on Windows the root block
// of a version resource, when it is a whole VS_FIXEDFILEINFO with its
// signature; on Linux, when the record is one whole note of owner and our
// type whose descriptor holds exactly four 16-bit numbers.
std::optional<FixedFileInfo> QueryRootBlock(std::span<const std::byte> record,
                                            std::string_view owner);

// The size in bytes of the running program's version record; 0 when it has
// none.
std::size_t VersionRecordSize(std::string_view owner);

// Copies the running program's version record into buffer, which must be
// exactly as large as the record. False when there is no record or the sizes
// differ; the buffer's contents are then unspecified.
bool ReadVersionRecord(std::string_view owner, std::span<std::byte> buffer);

// Puts record in the place of the running program's own (tests): the two
// functions above then answer from a copy of it; an empty record stands for a
// program without one. std::nullopt gives the program's own back.
void SetVersionRecord(std::optional<std::vector<std::byte>> record);

// A well-formed version record of the four numbers, as the build writes it
// (on Windows a version resource with no text fields).
std::vector<std::byte> MakeVersionRecord(std::string_view owner, std::uint16_t major,
                                         std::uint16_t minor, std::uint16_t release,
                                         std::uint16_t build);

} // namespace movira
