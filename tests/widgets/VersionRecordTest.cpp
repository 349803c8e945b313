// SPDX-License-Identifier: GPL-3.0-or-later
// The note reader on hand-built notes, and on the note that this test program
// itself carries (version 2.10.0.315, added in version.cmake).

#include "desktop/VersionRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using movira::FindNote;
using movira::FixedFileInfo;
using movira::QueryRootBlock;
using Bytes = std::vector<std::byte>;

void Append32(Bytes& out, std::uint32_t value)
{
    const auto* p = reinterpret_cast<const std::byte*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

void PadTo(Bytes& out, std::size_t start, std::size_t alignment)
{
    while ((out.size() - start) % alignment != 0)
        out.push_back(std::byte{0});
}

// One note as the linker lays it out: header, name with its zero, padding,
// descriptor, padding. namesz is the name's length plus one unless given.
void AppendNote(Bytes& out, std::string_view name, std::uint32_t type, const Bytes& desc,
                std::size_t alignment = 4, std::optional<std::uint32_t> namesz = std::nullopt)
{
    const std::size_t start = out.size();
    Append32(out, namesz.value_or(static_cast<std::uint32_t>(name.size() + 1)));
    Append32(out, static_cast<std::uint32_t>(desc.size()));
    Append32(out, type);
    for (char c : name)
        out.push_back(static_cast<std::byte>(c));
    if (!namesz)
        out.push_back(std::byte{0});
    PadTo(out, start, alignment);
    out.insert(out.end(), desc.begin(), desc.end());
    PadTo(out, start, alignment);
}

Bytes Words(std::initializer_list<std::uint16_t> words)
{
    Bytes out;
    for (std::uint16_t w : words) {
        const auto* p = reinterpret_cast<const std::byte*>(&w);
        out.insert(out.end(), p, p + sizeof w);
    }
    return out;
}

Bytes VersionNote(std::initializer_list<std::uint16_t> words, std::uint32_t type = 1)
{
    Bytes out;
    AppendNote(out, "Movira", type, Words(words));
    return out;
}

Bytes BuildId()
{
    Bytes out;
    AppendNote(out, "GNU", 3, Bytes(20, std::byte{0xAB}));
    return out;
}

std::ptrdiff_t OffsetIn(const Bytes& notes, std::span<const std::byte> found)
{
    return found.empty() ? -1 : found.data() - notes.data();
}

// --- FindNote ------------------------------------------------------------

struct FindCase {
    const char* name;
    Bytes notes;
    std::size_t alignment;
    std::ptrdiff_t offset; // -1: not found
    std::size_t size;
};

void PrintTo(const FindCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<FindCase> FindCases()
{
    std::vector<FindCase> cases;
    cases.push_back({"alone", VersionNote({1, 3, 0, 1}), 4, 0, 28});

    Bytes afterOthers = BuildId();
    AppendNote(afterOthers, "GNU", 1, Words({0, 3, 2, 0, 0, 0, 0, 0}));
    const std::ptrdiff_t ours = static_cast<std::ptrdiff_t>(afterOthers.size());
    const Bytes version = VersionNote({1, 3, 0, 1});
    afterOthers.insert(afterOthers.end(), version.begin(), version.end());
    cases.push_back({"after other owners", afterOthers, 4, ours, 28});

    Bytes twice = VersionNote({1, 3, 0, 1});
    const Bytes second = VersionNote({9, 9, 9, 9});
    twice.insert(twice.end(), second.begin(), second.end());
    cases.push_back({"first of two", twice, 4, 0, 28});

    cases.push_back({"other owner only", BuildId(), 4, -1, 0});

    Bytes prefix;
    AppendNote(prefix, "Movir", 1, Words({1, 3, 0, 1}));
    cases.push_back({"owner is a prefix of ours", prefix, 4, -1, 0});

    Bytes longer;
    AppendNote(longer, "Moviras", 1, Words({1, 3, 0, 1}));
    cases.push_back({"owner starts with ours", longer, 4, -1, 0});

    Bytes unterminated;
    AppendNote(unterminated, "Movira", 1, Words({1, 3, 0, 1}), 4, 6u);
    cases.push_back({"name without its zero", unterminated, 4, -1, 0});

    cases.push_back({"empty segment", Bytes{}, 4, -1, 0});

    Bytes header = VersionNote({1, 3, 0, 1});
    header.resize(11);
    cases.push_back({"header cut short", header, 4, -1, 0});

    Bytes name = VersionNote({1, 3, 0, 1});
    name.resize(16);
    cases.push_back({"name cut short", name, 4, -1, 0});

    Bytes desc = VersionNote({1, 3, 0, 1});
    desc.resize(24);
    cases.push_back({"descriptor cut short", desc, 4, 0, 24});

    // A note that claims a descriptor far past the end hides what follows.
    Bytes runaway;
    Append32(runaway, 4);
    Append32(runaway, 0xFFFFFFF0u);
    Append32(runaway, 1);
    runaway.insert(runaway.end(), {std::byte{'G'}, std::byte{'N'}, std::byte{'U'}, std::byte{0}});
    const Bytes hidden = VersionNote({1, 3, 0, 1});
    runaway.insert(runaway.end(), hidden.begin(), hidden.end());
    cases.push_back({"runaway descriptor size", runaway, 4, -1, 0});

    // With eight-byte alignment a 12-byte descriptor is followed by 4 bytes
    // of padding that four-byte stepping would read as the next header.
    Bytes eight;
    AppendNote(eight, "GNU", 5, Bytes(12, std::byte{0x11}), 8);
    const std::ptrdiff_t eightOurs = static_cast<std::ptrdiff_t>(eight.size());
    AppendNote(eight, "Movira", 1, Words({1, 3, 0, 1}), 8);
    cases.push_back({"eight-byte alignment", eight, 8, eightOurs, 32});
    cases.push_back({"alignment below four reads as four", VersionNote({1, 3, 0, 1}), 1, 0, 28});
    return cases;
}

class FindNoteTest : public testing::TestWithParam<FindCase> { };

TEST_P(FindNoteTest, FindsTheFirstNoteOfOurs)
{
    const FindCase& c = GetParam();
    const std::span<const std::byte> found = FindNote(c.notes, c.alignment, "Movira");
    EXPECT_EQ(OffsetIn(c.notes, found), c.offset);
    EXPECT_EQ(found.size(), c.size);
}

INSTANTIATE_TEST_SUITE_P(version_notes, FindNoteTest, testing::ValuesIn(FindCases()),
                         [](const testing::TestParamInfo<FindCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// --- QueryRootBlock ------------------------------------------------------

struct QueryCase {
    const char* name;
    Bytes record;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> words;
};

void PrintTo(const QueryCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<QueryCase> QueryCases()
{
    std::vector<QueryCase> cases;
    cases.push_back({"1.3.0.1", VersionNote({1, 3, 0, 1}), std::pair{0x00010003u, 0x00000001u}});
    cases.push_back(
        {"2.10.0.315", VersionNote({2, 10, 0, 315}), std::pair{0x0002000Au, 0x0000013Bu}});
    cases.push_back({"65535 everywhere", VersionNote({65535, 65535, 65535, 65535}),
                     std::pair{0xFFFFFFFFu, 0xFFFFFFFFu}});
    cases.push_back({"three numbers", VersionNote({1, 3, 0}), std::nullopt});
    cases.push_back({"five numbers", VersionNote({1, 3, 0, 1, 7}), std::nullopt});
    cases.push_back({"other type", VersionNote({1, 3, 0, 1}, 2), std::nullopt});

    Bytes other;
    AppendNote(other, "Movir", 1, Words({1, 3, 0, 1}));
    cases.push_back({"other owner", other, std::nullopt});

    Bytes cut = VersionNote({1, 3, 0, 1});
    cut.pop_back();
    cases.push_back({"cut by one byte", cut, std::nullopt});

    Bytes trailing = VersionNote({1, 3, 0, 1});
    trailing.push_back(std::byte{0});
    cases.push_back({"bytes after the note", trailing, std::nullopt});

    Bytes headerOnly = VersionNote({1, 3, 0, 1});
    headerOnly.resize(8);
    cases.push_back({"shorter than a header", headerOnly, std::nullopt});
    cases.push_back({"nothing", Bytes{}, std::nullopt});
    return cases;
}

class QueryRootBlockTest : public testing::TestWithParam<QueryCase> { };

TEST_P(QueryRootBlockTest, GivesTheFileVersionOfWellFormedNotesOnly)
{
    const QueryCase& c = GetParam();
    const std::optional<FixedFileInfo> info = QueryRootBlock(c.record, "Movira");
    ASSERT_EQ(info.has_value(), c.words.has_value());
    if (info) {
        EXPECT_EQ(info->fileVersionMS, c.words->first);
        EXPECT_EQ(info->fileVersionLS, c.words->second);
    }
}

INSTANTIATE_TEST_SUITE_P(version_records, QueryRootBlockTest, testing::ValuesIn(QueryCases()),
                         [](const testing::TestParamInfo<QueryCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// --- The running program -------------------------------------------------

TEST(RunningProgramVersionRecord, ReadsTheNoteThisProgramCarries)
{
    const std::size_t size = movira::VersionRecordSize("Movira");
    ASSERT_EQ(size, 28u);
    Bytes record(size);
    ASSERT_TRUE(movira::ReadVersionRecord("Movira", record));
    EXPECT_EQ(record, VersionNote({2, 10, 0, 315}));
    const std::optional<FixedFileInfo> info = QueryRootBlock(record, "Movira");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->fileVersionMS, 0x0002000Au);
    EXPECT_EQ(info->fileVersionLS, 0x0000013Bu);
    // Only the owner asked for counts: this program has no note of another.
    EXPECT_EQ(movira::VersionRecordSize("Movir"), 0u);
    EXPECT_FALSE(QueryRootBlock(record, "Movir"));
}

TEST(RunningProgramVersionRecord, RefusesABufferOfAnotherSize)
{
    const std::size_t size = movira::VersionRecordSize("Movira");
    ASSERT_GT(size, 0u);
    Bytes smaller(size - 1);
    Bytes larger(size + 1);
    EXPECT_FALSE(movira::ReadVersionRecord("Movira", smaller));
    EXPECT_FALSE(movira::ReadVersionRecord("Movira", larger));
}

// A record put in the program's place: the one the build writes, a program
// without one, then the program's own again.
TEST(RunningProgramVersionRecord, AReplacementStandsInUntilTakenBack)
{
    const Bytes made = movira::MakeVersionRecord("Movira", 1, 3, 0, 1);
    EXPECT_EQ(made, VersionNote({1, 3, 0, 1}));

    movira::SetVersionRecord(made);
    Bytes record(movira::VersionRecordSize("Movira"));
    ASSERT_TRUE(movira::ReadVersionRecord("Movira", record));
    EXPECT_EQ(record, made);

    movira::SetVersionRecord(Bytes{});
    EXPECT_EQ(movira::VersionRecordSize("Movira"), 0u);
    Bytes none;
    EXPECT_FALSE(movira::ReadVersionRecord("Movira", none));

    movira::SetVersionRecord(std::nullopt);
    Bytes own(movira::VersionRecordSize("Movira"));
    ASSERT_TRUE(movira::ReadVersionRecord("Movira", own));
    EXPECT_EQ(own, VersionNote({2, 10, 0, 315}));
}

} // namespace
