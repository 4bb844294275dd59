/*
 * Holds a file of length-framed records in memory, walks it record by record in either direction
 * and rewrites older single stitches in the current layout. Load fills the block, has
 * ConvertToCurrent rebuild the records in a second object and copy them back, then lets
 * RecordsWhole decide whether the result is kept. Reads, writes and record steps share m_position,
 * so methods that only look, such as GetVersion and ReadHeader, save and restore it. Record steps
 * need the position at the start of a frame or at the end of the data.
 */
#include "tools/blockconverter/files/ObjectRecordFile.h"

#include <cstring>
#include <fstream>
#include <limits>
#include <new>

namespace corvantia::kestrol {

namespace {

constexpr std::size_t kNameAt = 12;
constexpr std::size_t kOldNameAt = 56;
constexpr std::size_t kOldNameLength = 13;
constexpr std::int32_t kFrame = 4;

enum SeekOrigin : std::int16_t { fromFirstRecord = 0, fromPosition = 1, fromEnd = 2 };

/// Builds the 16-byte single-stitch record of the current layout from a 40-byte one of version 30.
std::array<std::uint8_t, 16> CurrentSingleStitch(const std::array<std::uint8_t, 40>& old)
{
    std::array<std::uint8_t, 16> record{};
    std::memcpy(record.data(), old.data() + 2, 4); // stitch index
    // The values at 10, 12 and 14 land at 8, 10 and 12, where ReadSingleStitch takes the code and
    // the position from.
    std::memcpy(record.data() + 4, old.data() + 6, 10); // five 16-bit values, function code and position
    record[14] = old[20]; // flag
    record[15] = 0;
    return record;
}

} // namespace

CObjectRecordFile::CObjectRecordFile(const char* path) : m_workArea(kWorkAreaSize)
{
    Load(path);
}

void CObjectRecordFile::Free()
{
    m_block = {};
    m_capacity = m_size = m_position = 0;
}

void CObjectRecordFile::Load(const char* path)
{
    Free();
    if (!path)
        return;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return;
    const std::streamoff length = in.tellg();
    // The spare 100000 bytes are part of the limit, so that length + kGrowth still fits 32 bits.
    if (length < 0 || length > std::numeric_limits<std::int32_t>::max() - kGrowth)
        return;
    try {
        m_block.assign(std::size_t(length + kGrowth), 0);
    } catch (const std::bad_alloc&) {
        return;
    }
    in.seekg(0);
    if (length > 0 && !in.read(reinterpret_cast<char*>(m_block.data()), length)) {
        Free();
        return;
    }
    m_capacity = std::int32_t(length + kGrowth);
    m_size = m_position = std::int32_t(length);
    ConvertToCurrent();
    // Checked after the conversion, which changes record lengths; a file of no bytes skips the
    // check and stays loaded with its spare room.
    if (m_size > 0 && !RecordsWhole())
        Free();
}

void CObjectRecordFile::CreateSized(std::int32_t bytes)
{
    Free();
    if (bytes <= 0)
        return;
    try {
        m_block.assign(std::size_t(bytes), 0);
    } catch (const std::bad_alloc&) {
        return;
    }
    m_capacity = bytes;
}

int CObjectRecordFile::Seek(std::int32_t position)
{
    if (position < 0 || position > m_size)
        return 0;
    m_position = position;
    return 1;
}

int CObjectRecordFile::Truncate(std::int32_t size)
{
    if (size < 0 || size > m_size)
        return 0;
    m_size = size;
    return 1;
}

int CObjectRecordFile::Read(void* bytes, std::int32_t count)
{
    if (m_position < 0 || m_position >= m_size || std::int64_t(m_position) + count > m_capacity)
        return 0;
    std::memcpy(bytes, m_block.data() + m_position, std::size_t(count));
    m_position += count;
    return 1;
}

int CObjectRecordFile::ReadHeaderBytes(ObjectFileHeader& header)
{
    if (!Read(&header, kHeaderSize))
        return 0;
    auto* raw = reinterpret_cast<std::uint8_t*>(&header);
    // The old name is used only when the current field starts with zero. Offset 56 lies inside the
    // same 78-byte name field, so the 13 bytes are cleared there once moved.
    if (raw[kNameAt] == 0 && raw[kOldNameAt] != 0) {
        std::memmove(raw + kNameAt, raw + kOldNameAt, kOldNameLength);
        std::memset(raw + kOldNameAt, 0, kOldNameLength);
    }
    return 1;
}

bool CObjectRecordFile::Grow()
{
    // Room is counted from the position, not from the request, so one write must not exceed 100000
    // bytes.
    const std::int64_t capacity = std::int64_t(m_position) + kGrowth;
    try {
        if (capacity > std::numeric_limits<std::int32_t>::max())
            throw std::bad_alloc();
        m_block.resize(std::size_t(capacity), 0);
    } catch (const std::bad_alloc&) {
        Free();
        return false;
    }
    m_capacity = std::int32_t(capacity);
    return true;
}

int CObjectRecordFile::Write(const void* bytes, std::int32_t count)
{
    if (m_position < 0)
        return 0;
    if (std::int64_t(m_position) + count >= m_capacity && !Grow())
        return 0;
    std::memcpy(m_block.data() + m_position, bytes, std::size_t(count));
    m_position += count;
    if (m_position > m_size)
        m_size = m_position;
    return 1;
}

void CObjectRecordFile::CopyBytes(CObjectRecordFile& source, CObjectRecordFile& target, std::int32_t count)
{
    // A failed read leaves the zero in byte, so the target is still given count bytes when the
    // source runs out.
    for (std::int32_t k = 0; k < count; ++k) {
        std::uint8_t byte = 0;
        source.ReadByte(byte);
        target.WriteByte(byte);
    }
}

int CObjectRecordFile::NextRecord()
{
    std::int32_t length = 0;
    if (!ReadInt(length))
        return 0;
    // The position is behind the leading length here: a 16-byte body framed at 102 gives 106 + 16
    // + 4 = 126, the next frame.
    return Seek(std::int32_t(std::int64_t(m_position) + length + kFrame));
}

int CObjectRecordFile::PreviousRecord()
{
    if (!Seek(m_position - kFrame))
        return 0;
    if (m_position < kHeaderSize) {
        Seek(kHeaderSize);
        return 0;
    }
    std::int32_t length = 0;
    if (!ReadInt(length))
        return 0;
    // Reading the trailing length brought the position back to where it began: from 126 with
    // length 16 the start is 126 - 16 - 8 = 102. A start inside the head gives 0 and leaves the
    // position there.
    const std::int64_t start = std::int64_t(m_position) - length - 2 * kFrame;
    return start < kHeaderSize ? 0 : Seek(std::int32_t(start));
}

int CObjectRecordFile::SeekRecord(std::int32_t count, std::int16_t origin)
{
    const std::int32_t before = m_position;
    if (origin == fromFirstRecord && count >= 0) {
        if (!Seek(kHeaderSize))
            return 0;
        for (std::int32_t k = 0; k < count && NextRecord(); ++k) { }
    } else if (origin == fromEnd && count <= 0) {
        if (!Seek(m_size))
            return 0;
        // Negated in 64 bits, since the smallest 32-bit value has no positive counterpart.
        for (std::int32_t k = 0; k < -std::int64_t(count) && PreviousRecord(); ++k) { }
    } else if (origin == fromPosition && count > 0) {
        for (std::int32_t k = 0; k < count && NextRecord(); ++k) { }
    } else if (origin == fromPosition && count < 0) {
        for (std::int32_t k = 0; k < -std::int64_t(count) && PreviousRecord(); ++k) { }
    }
    // Tells movement, not success: asking for the first record while already there gives 0.
    return m_position != before ? 1 : 0;
}

int CObjectRecordFile::ReadHeader(ObjectFileHeader& header)
{
    const std::int32_t before = m_position;
    m_position = 0;
    const int read = ReadHeaderBytes(header);
    m_position = before;
    return read && header.kind == kFileKind && (header.version == kOldVersion || header.version == kCurrentVersion) ? 1
                                                                                                                    : 0;
}

std::uint8_t CObjectRecordFile::GetVersion()
{
    const std::int32_t before = m_position;
    m_position = 0;
    std::uint8_t bytes[2] = {0, 0};
    Read(bytes, 2);
    m_position = before;
    return bytes[1];
}

void CObjectRecordFile::ConvertToCurrent()
{
    if (m_size == 0 || GetVersion() == kCurrentVersion)
        return;
    CObjectRecordFile current;
    current.Create();
    Seek(0);
    current.Seek(0);
    CopyBytes(*this, current, kHeaderSize);
    SeekRecord(0, fromFirstRecord);
    current.SeekRecord(0, fromFirstRecord);
    for (;;) {
        std::int32_t length = 0;
        if (!ReadInt(length))
            break;
        // These bodies already have the current layout, so they are copied with both length
        // fields, which is why the position steps back first.
        if (length >= kObjectBodyMinimum || length == kSingleStitchBody) {
            m_position -= kFrame;
            if (std::int64_t(m_position) + length + 2 * kFrame > m_size)
                break; // a record past the end: left for the check after loading
            CopyBytes(*this, current, length + 2 * kFrame);
            continue;
        }
        // Other lengths are read as the 40-byte body, and its 48 framed bytes become 24.
        std::array<std::uint8_t, 40> old{};
        if (!Read(old.data(), kOldSingleStitchBody))
            break;
        std::int32_t trailing = 0;
        ReadInt(trailing);
        const auto record = CurrentSingleStitch(old);
        current.WriteInt(kSingleStitchBody);
        current.Write(record.data(), kSingleStitchBody);
        current.WriteInt(kSingleStitchBody);
    }
    if (!current.IsLoaded()) {
        Free();
        return;
    }
    Seek(0);
    current.Seek(0);
    CopyBytes(current, *this, current.GetSize());
    // The rebuilt data can be shorter than the old, and writing only ever raises m_size; without
    // this the old tail would remain as records.
    Truncate(current.GetSize());
    SeekToEnd();
}

// Follows the leading lengths alone, in 64 bits so that a huge length cannot wrap: a 16-byte body
// framed at 102 must end at 126 or before the data does.
bool CObjectRecordFile::RecordsWhole()
{
    const std::int32_t before = m_position;
    bool whole = m_size >= kHeaderSize;
    std::int64_t at = kHeaderSize;
    while (whole && at < m_size) {
        std::int32_t leading = 0;
        if (at + kFrame > m_size) {
            whole = false;
            break;
        }
        std::memcpy(&leading, m_block.data() + at, kFrame);
        const std::int64_t end = at + kFrame + std::int64_t(leading) + kFrame;
        whole = leading >= 0 && end <= m_size;
        at = end;
    }
    m_position = before;
    return whole;
}

} // namespace corvantia::kestrol
