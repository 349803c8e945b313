// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/VersionRecord.h"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstring>

namespace movira {

namespace {

// Finds, reads, decodes and builds a version number kept as an ELF note: a 12-byte header, the
// owner's name, padding, then four 16-bit numbers. VersionRecordSize and ReadVersionRecord take
// their bytes from CurrentRecord, which prefers the record held in Replacement() to the note
// mapped with the running program. ReadVersionRecord wants a buffer of exactly the size
// VersionRecordSize gives. QueryRootBlock then decodes such bytes, and MakeVersionRecord builds
// ones it accepts for the same owner.
constexpr std::size_t HeaderSize = sizeof(Elf64_Nhdr);
static_assert(HeaderSize == 12);

// Integer division drops the remainder: 19 with alignment 4 gives 22 / 4 * 4 = 20.
constexpr std::size_t AlignUp(std::size_t n, std::size_t alignment)
{
    return (n + alignment - 1) / alignment * alignment;
}

// Copied out because the bytes at offset need not be aligned for the struct; the caller checks
// first that HeaderSize bytes remain.
Elf64_Nhdr HeaderAt(std::span<const std::byte> bytes, std::size_t offset)
{
    Elf64_Nhdr header;
    std::memcpy(&header, bytes.data() + offset, HeaderSize);
    return header;
}

// A note's name counts its terminating zero.
bool NameIs(std::span<const std::byte> name, std::string_view owner)
{
    // The size test comes first: it guarantees the one byte that back() needs.
    return name.size() == owner.size() + 1 && name.back() == std::byte{0}
    && std::memcmp(name.data(), owner.data(), owner.size()) == 0;
}

// The note of owner in the program's own note segments; the first object
// that dl_iterate_phdr reports is the program itself.
std::span<const std::byte> RunningProgramNote(std::string_view owner)
{
    struct Search {
        std::string_view owner;
        std::span<const std::byte> found;
    } search{owner, {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) -> int {
            auto& [owner, note] = *static_cast<Search*>(data);
            for (ElfW(Half) i = 0; i < info->dlpi_phnum && note.empty(); ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_NOTE)
                    continue;
                // Load address plus p_vaddr is where the segment sits in memory; the note found
                // stays a view of it, not a copy.
                const auto* start =
                    reinterpret_cast<const std::byte*>(info->dlpi_addr + segment.p_vaddr);
                note = FindNote({start, static_cast<std::size_t>(segment.p_memsz)},
                                static_cast<std::size_t>(segment.p_align), owner);
            }
            // A nonzero result stops the iteration after the first object.
            return 1;
        },
        &search);
    return search.found;
}

// The record that replaces the program's own, when a test has set one.
std::optional<std::vector<std::byte>>& Replacement()
{
    static std::optional<std::vector<std::byte>> record;
    return record;
}

// A replacement wins even when empty, which then reads as no record. The span only views it, so
// SetVersionRecord invalidates the span.
std::span<const std::byte> CurrentRecord(std::string_view owner)
{
    const auto& replacement = Replacement();
    return replacement ? std::span<const std::byte>(*replacement) : RunningProgramNote(owner);
}

} // namespace

std::span<const std::byte> FindNote(std::span<const std::byte> notes, std::size_t alignment,
                                    std::string_view owner)
{
    // Segments that claim an alignment below 4 are laid out with 4, as
    // readelf reads them.
    alignment = alignment == 8 ? 8 : 4;
    std::size_t offset = 0;
    // Cannot wrap: next is checked against the bytes left before offset grows by it.
    while (notes.size() - offset >= HeaderSize) {
        const Elf64_Nhdr header = HeaderAt(notes, offset);
        const std::size_t left = notes.size() - offset - HeaderSize;
        if (header.n_namesz > left)
            return {};
        const std::size_t descOffset = AlignUp(HeaderSize + header.n_namesz, alignment);
        if (NameIs(notes.subspan(offset + HeaderSize, header.n_namesz), owner)) {
            // The result runs from the header to the descriptor's end, without trailing padding,
            // and is cut where notes end.
            const std::size_t end =
                std::min<std::size_t>(offset + descOffset + header.n_descsz, notes.size());
            return notes.subspan(offset, end - offset);
        }
        const std::size_t next = AlignUp(descOffset + header.n_descsz, alignment);
        if (next > notes.size() - offset)
            return {};
        offset += next;
    }
    return {};
}

std::optional<FixedFileInfo> QueryRootBlock(std::span<const std::byte> record,
                                            std::string_view owner)
{
    // Our notes are written with four-byte alignment.
    if (record.size() < HeaderSize)
        return std::nullopt;
    const Elf64_Nhdr header = HeaderAt(record, 0);
    const std::size_t descOffset = AlignUp(HeaderSize + header.n_namesz, 4);
    std::uint16_t numbers[4];
    // The size must match before subspan runs, since n_namesz comes from the record itself and
    // could point past its end.
    if (header.n_type != VersionNoteType || header.n_descsz != sizeof numbers
        || record.size() != descOffset + sizeof numbers
        || !NameIs(record.subspan(HeaderSize, header.n_namesz), owner))
        return std::nullopt;
    std::memcpy(numbers, record.data() + descOffset, sizeof numbers);
    return FixedFileInfo{std::uint32_t{numbers[0]} << 16 | numbers[1],
                         std::uint32_t{numbers[2]} << 16 | numbers[3]};
}

std::size_t VersionRecordSize(std::string_view owner)
{
    return CurrentRecord(owner).size();
}

bool ReadVersionRecord(std::string_view owner, std::span<std::byte> buffer)
{
    const std::span<const std::byte> note = CurrentRecord(owner);
    if (note.empty() || note.size() != buffer.size())
        return false;
    std::copy(note.begin(), note.end(), buffer.begin());
    return true;
}

void SetVersionRecord(std::optional<std::vector<std::byte>> record)
{
    Replacement() = std::move(record);
}

std::vector<std::byte> MakeVersionRecord(std::string_view owner, std::uint16_t major,
                                         std::uint16_t minor, std::uint16_t release,
                                         std::uint16_t build)
{
    const std::uint16_t numbers[4] = {major, minor, release, build};
    const Elf64_Nhdr header{static_cast<Elf64_Word>(owner.size() + 1), sizeof numbers,
                            VersionNoteType};
    const std::size_t descOffset = AlignUp(HeaderSize + header.n_namesz, 4);
    // The vector starts zeroed, which supplies the name's terminating zero and the padding. A
    // six-letter owner gives n_namesz 7, descOffset 20 and 28 bytes in all.
    std::vector<std::byte> record(descOffset + sizeof numbers);
    std::memcpy(record.data(), &header, HeaderSize);
    std::memcpy(record.data() + HeaderSize, owner.data(), owner.size());
    std::memcpy(record.data() + descOffset, numbers, sizeof numbers);
    return record;
}

} // namespace movira
