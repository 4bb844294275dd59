#include "lettering/container/OfaFile.h"

#include "platform/serial/File.h"

#include <array>
#include <cstring>

namespace corvantia {

namespace {

/// RIFF size of a fresh head: the form type, the INFO header and the LIST header counted as written later.
constexpr std::uint32_t FreshRiffSize = 16;
constexpr std::uint32_t ListSize = 4;
constexpr std::uint32_t JunkDataBytes = COfaFile::ReserveBytes - 8;

void WriteTag(CFile& file, const char* tag)
{
    file.Write(tag, 4);
}

void WriteU32(CFile& file, std::uint32_t value)
{
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    file.Write(bytes, sizeof bytes);
}

void WriteU16(CFile& file, std::uint16_t value)
{
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
    file.Write(bytes, sizeof bytes);
}

bool ReadExactly(CFile& file, void* bytes, std::size_t count)
{
    return file.Read(bytes, count) == count;
}

bool ReadU32(CFile& file, std::uint32_t& value)
{
    std::uint8_t bytes[4];
    if (!ReadExactly(file, bytes, sizeof bytes))
        return false;
    value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return true;
}

} // namespace

void COfaFile::WriteHead()
{
    if (!m_pFile)
        return;
    CFile& file = *m_pFile;
    const auto units = static_cast<std::uint32_t>(m_fontName.size());
    const std::uint32_t nameChunk = units > 0 ? 2 * units + 10 : 0;
    file.Seek(0);
    WriteTag(file, "RIFF");
    WriteU32(file, FreshRiffSize);
    WriteTag(file, "OFA9");
    m_nInfoPosition = static_cast<std::int64_t>(file.GetPosition());
    WriteTag(file, "INFO");
    WriteU32(file, ReserveBytes + nameChunk);
    if (units > 0) {
        WriteTag(file, " ttf");
        WriteU32(file, 2 * units + 2);
        for (char16_t unit : m_fontName)
            WriteU16(file, static_cast<std::uint16_t>(unit));
        WriteU16(file, 0);
    }
    WriteTag(file, "JUNK");
    WriteU32(file, JunkDataBytes);
    const std::array<std::uint8_t, JunkDataBytes> zeros{};
    file.Write(zeros.data(), zeros.size());
    m_nListPosition = static_cast<std::int64_t>(file.GetPosition());
    WriteTag(file, "LIST");
    WriteU32(file, ListSize);
    WriteTag(file, "LTRS");
}

void COfaFile::ReadHead()
{
    if (!m_pFile || m_nInfoPosition < 0)
        return;
    CFile& file = *m_pFile;
    m_fontName.clear();
    file.Seek(static_cast<std::uint64_t>(m_nInfoPosition));
    char id[4];
    std::uint32_t remainder = 0;
    if (!ReadExactly(file, id, sizeof id) || !ReadU32(file, remainder))
        return;
    while (remainder > 8) {
        std::uint32_t size = 0;
        if (!ReadExactly(file, id, sizeof id) || !ReadU32(file, size))
            return;
        remainder -= 8;
        // A sub-chunk larger than what is left of INFO is damage: the walk ends there.
        if (size > remainder)
            return;
        if (std::memcmp(id, " ttf", 4) == 0) {
            for (std::uint32_t i = 0; i < size / 2; ++i) {
                std::uint8_t unit[2];
                if (!ReadExactly(file, unit, sizeof unit))
                    return;
                remainder -= 2;
                if (const char16_t c = static_cast<char16_t>(unit[0] | (unit[1] << 8)))
                    m_fontName.push_back(c);
            }
            continue;
        }
        if (size != 0) {
            file.Seek(file.GetPosition() + size);
            remainder -= size;
        }
    }
}

} // namespace corvantia
