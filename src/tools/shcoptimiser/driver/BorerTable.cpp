/*
 * Looks up in a file which needles carry borers, keeping one 128-byte entry in memory. Reset sets
 * the path and a starting entry, Read replaces that entry, and HasBorer answers from it without
 * touching the file.
 */
#include "tools/shcoptimiser/driver/BorerTable.h"

#include <fstream>

namespace corvantia::shcopt {

namespace {

constexpr int kBitsPerByte = 8;

} // namespace

void BorerTableFile::Reset(std::filesystem::path path)
{
    m_path = std::move(path);
    m_current = 1;
    m_entry.assign(kEntrySize, 0);
    m_entry[1] = 1;
    m_entry[kCountBytes] = 1;
}

bool BorerTableFile::Read(std::uint16_t table, std::int16_t& needleCount, std::int16_t& firstNeedle)
{
    std::ifstream in(m_path, std::ios::binary);
    if (!in)
        return false;
    std::vector<std::uint8_t> entry(kEntrySize);
    for (std::uint32_t index = 0; index <= table; ++index)
        if (!in.read(reinterpret_cast<char*>(entry.data()), static_cast<std::streamsize>(kEntrySize)))
            return false;
    // The members change only after the whole entry is in, so a failed read leaves the former
    // table current.
    m_entry = std::move(entry);
    m_current = table;
    const int count = (m_entry[0] << 8) | m_entry[1];
    needleCount = static_cast<std::int16_t>(count);
    firstNeedle = 0;
    const int bits = static_cast<int>((kEntrySize - kCountBytes) * kBitsPerByte);
    // Stops at 126 * 8 = 1008 needles, even if the count is larger.
    for (int needle = 1; needle <= count && needle <= bits; ++needle) {
        if (Bit(static_cast<std::uint16_t>(needle))) {
            firstNeedle = static_cast<std::int16_t>(needle);
            break;
        }
    }
    return true;
}

bool BorerTableFile::Bit(std::uint16_t needle) const
{
    if (needle < 1)
        return false;
    // Needle 9 is the lowest bit of byte 3.
    const std::size_t byte = kCountBytes + static_cast<std::size_t>(needle - 1) / kBitsPerByte;
    return byte < m_entry.size() && (m_entry[byte] >> ((needle - 1) % kBitsPerByte) & 1) != 0;
}

bool BorerTableFile::HasBorer(std::uint16_t table, std::uint16_t needle) const
{
    return table == m_current && Bit(needle);
}

} // namespace corvantia::shcopt
