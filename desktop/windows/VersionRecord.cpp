// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/VersionRecord.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace movira {

namespace {

// The full name of the file this process was started from, however long.
std::wstring RunningProgramPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::optional<std::vector<std::byte>>& Replacement()
{
    static std::optional<std::vector<std::byte>> record;
    return record;
}

// The header every block of a version resource starts with, and the key
// of its root block.
constexpr wchar_t kRootKey[] = L"VS_VERSION_INFO";
constexpr std::size_t kBlockHeader = 3 * sizeof(WORD);

constexpr std::size_t AlignToDword(std::size_t n)
{
    return (n + 3) / 4 * 4;
}

} // namespace

std::optional<FixedFileInfo> QueryRootBlock(std::span<const std::byte> record, std::string_view)
{
    if (record.size() < kBlockHeader)
        return std::nullopt;
    // VerQueryValueW only reads the record when asked for the root block;
    // it takes a pointer to writable memory all the same.
    void* block = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(const_cast<std::byte*>(record.data()), L"\\", &block, &length) || !block
        || length < sizeof(VS_FIXEDFILEINFO))
        return std::nullopt;
    // The block must lie inside the record it was asked of.
    const auto* start = static_cast<const std::byte*>(block);
    if (start < record.data() || start + sizeof(VS_FIXEDFILEINFO) > record.data() + record.size())
        return std::nullopt;
    VS_FIXEDFILEINFO info;
    std::memcpy(&info, start, sizeof info);
    if (info.dwSignature != VS_FFI_SIGNATURE)
        return std::nullopt;
    return FixedFileInfo{info.dwFileVersionMS, info.dwFileVersionLS};
}

std::size_t VersionRecordSize(std::string_view)
{
    if (const auto& replacement = Replacement())
        return replacement->size();
    DWORD handle = 0;
    return GetFileVersionInfoSizeW(RunningProgramPath().c_str(), &handle);
}

bool ReadVersionRecord(std::string_view, std::span<std::byte> buffer)
{
    if (const auto& replacement = Replacement()) {
        if (replacement->empty() || replacement->size() != buffer.size())
            return false;
        std::copy(replacement->begin(), replacement->end(), buffer.begin());
        return true;
    }
    return buffer.size() <= MAXDWORD && !buffer.empty()
        && GetFileVersionInfoW(RunningProgramPath().c_str(), 0, static_cast<DWORD>(buffer.size()),
                               buffer.data());
}

void SetVersionRecord(std::optional<std::vector<std::byte>> record)
{
    Replacement() = std::move(record);
}

std::vector<std::byte> MakeVersionRecord(std::string_view, std::uint16_t major, std::uint16_t minor,
                                         std::uint16_t release, std::uint16_t build)
{
    // The root block: its header, its key with the terminating zero, padding
    // to 32 bits, then the fixed file information; no children.
    const std::size_t keyBytes = sizeof kRootKey;
    const std::size_t valueOffset = AlignToDword(kBlockHeader + keyBytes);
    const std::size_t size = valueOffset + sizeof(VS_FIXEDFILEINFO);
    std::vector<std::byte> record(size);
    const WORD header[3] = {static_cast<WORD>(size), sizeof(VS_FIXEDFILEINFO), 0};
    std::memcpy(record.data(), header, sizeof header);
    std::memcpy(record.data() + kBlockHeader, kRootKey, keyBytes);
    VS_FIXEDFILEINFO info{};
    info.dwSignature = VS_FFI_SIGNATURE;
    info.dwStrucVersion = VS_FFI_STRUCVERSION;
    info.dwFileVersionMS = DWORD{major} << 16 | minor;
    info.dwFileVersionLS = DWORD{release} << 16 | build;
    info.dwProductVersionMS = info.dwFileVersionMS;
    info.dwProductVersionLS = info.dwFileVersionLS;
    info.dwFileOS = VOS_NT_WINDOWS32;
    info.dwFileType = VFT_APP;
    std::memcpy(record.data() + valueOffset, &info, sizeof info);
    return record;
}

} // namespace movira
