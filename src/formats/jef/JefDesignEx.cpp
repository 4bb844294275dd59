/*
 * Adds custom thread records and one extra value per colour to a plain design, and reads and
 * writes both as a part image. Records and values sit in tables parallel to the colour tables,
 * sized when the design is allocated or its colours are resized, so a slot must exist before
 * anything can be stored in it. The thread getters answer from a used record and otherwise fall
 * back to the base class. Loaded records go in through SetThreadRecord, which keeps the count of
 * used records that the part's size and offsets are computed from.
 */
#include "formats/jef/JefDesign.h"

#include <cstring>

namespace corvantia {

using namespace Jef;

namespace {

// Has bits above the 24 that a used record's colour can have, so a caller can tell it from a real
// colour; masked to 24 bits, as Draw does, it becomes white.
constexpr ColorRef kNoRecordColor = 0xFFFFFFFF;
// The words after the slot index: RGB, number and eight words of name, so 4 + 40 = 44 bytes for a
// stored record.
constexpr int kRecordWords = 10;
/// A part image carries the record count after its colour tables.
constexpr int kPartHeaderExtra = 4;

bool InRange(int i, std::size_t count)
{
    return i >= 0 && static_cast<std::size_t>(i) < count;
}

} // namespace

ColorRef CJefDesignEx::GetThreadColor(int i) const
{
    if (m_records.empty() || !InRange(i, m_records.size()))
        return kNoRecordColor;
    if (m_records[i].used)
        return m_records[i].rgb & 0xFFFFFF;
    return CJefDesign::GetThreadColor(i);
}

std::string CJefDesignEx::GetThreadName(int i) const
{
    if (InRange(i, m_records.size()) && m_records[i].used) {
        const auto& name = m_records[i].name;
        // A name of 32 characters fills the field without a terminating zero, so the length is
        // bounded by the field.
        return std::string(name.data(), strnlen(name.data(), name.size()));
    }
    return CJefDesign::GetThreadName(i);
}

std::string CJefDesignEx::GetThreadNumber(int i) const
{
    // A negative number stands for a thread without one and gives an empty string instead of
    // falling back to the thread table.
    if (InRange(i, m_records.size()) && m_records[i].used)
        return m_records[i].number < 0 ? std::string() : std::to_string(m_records[i].number);
    return CJefDesign::GetThreadNumber(i);
}

// The header's colour count must be set before the call, since the tables here take their size
// from it. When the base class fails they stay as they were.
bool CJefDesignEx::Allocate()
{
    if (!CJefDesign::Allocate())
        return false;
    m_records.assign(m_header.colors, JefThreadRecord{});
    m_usedRecords = 0;
    // -1 marks a colour without a value; HasColorValues looks for anything else.
    m_colorValues.assign(m_header.colors, -1);
    return true;
}

void CJefDesignEx::FreeBuffers()
{
    CJefDesign::FreeBuffers();
    m_records.clear();
    m_usedRecords = 0;
    m_colorValues.clear();
}

void CJefDesignEx::Reset()
{
    CJefDesign::Reset();
    m_colorValuesOn = true;
}

// Custom records and colour values are dropped, not carried over, so they have to be set again
// after a resize.
bool CJefDesignEx::ResizeColors(int count)
{
    if (!CJefDesign::ResizeColors(count))
        return false;
    m_records.assign(count, JefThreadRecord{});
    m_usedRecords = 0;
    m_colorValues.assign(count, -1);
    return true;
}

bool CJefDesignEx::GetThreadRecord(int i, std::int32_t* out11) const
{
    if (m_usedRecords == 0 || !InRange(i, m_records.size()) || !m_records[i].used)
        return false;
    const JefThreadRecord& r = m_records[i];
    out11[0] = i;
    out11[1] = static_cast<std::int32_t>(r.rgb);
    out11[2] = r.number;
    std::memcpy(out11 + 3, r.name.data(), r.name.size());
    return true;
}

bool CJefDesignEx::SetThreadRecord(int i, const std::uint32_t* ten)
{
    if (!InRange(i, m_records.size()))
        return false;
    JefThreadRecord& r = m_records[i];
    // Overwriting a used slot must not count twice: GetPartSize and WritePart multiply this count
    // by the record size, while WriteRecords goes by the used flags.
    if (!r.used)
        ++m_usedRecords;
    r.used = true;
    // All 32 bits are kept, so a record is written back as it came; GetThreadColor masks off the
    // top byte.
    r.rgb = ten[0];
    r.number = static_cast<std::int32_t>(ten[1]);
    std::memcpy(r.name.data(), ten + 2, r.name.size());
    return true;
}

bool CJefDesignEx::GetColorValue(int i, int* value) const
{
    if (!InRange(i, m_colorValues.size()))
        return false;
    *value = m_colorValues[i];
    return true;
}

bool CJefDesignEx::SetColorValue(int i, int value)
{
    if (!InRange(i, m_colorValues.size()))
        return false;
    m_colorValues[i] = value;
    return true;
}

bool CJefDesignEx::HasColorValues() const
{
    if (!m_colorValuesOn)
        return false;
    for (std::int32_t v : m_colorValues)
        if (v != -1)
            return true;
    return false;
}

// Takes a 44-byte record: the slot index, then ten words. An index outside the table, including
// one that turns negative in the cast, is skipped without an error, and a repeated index replaces
// the earlier record.
void CJefDesignEx::ApplyRecord(const std::uint8_t* record)
{
    std::uint32_t words[kRecordWords];
    for (int w = 0; w < kRecordWords; ++w)
        words[w] = GetU32(record + 4 + 4 * w);
    SetThreadRecord(static_cast<int>(GetU32(record)), words);
}

void CJefDesignEx::LoadThreadRecords(std::span<const std::uint8_t> block)
{
    if (block.size() < 4)
        RaiseJef(JefStatus::ReadBuffer);
    // Held in 64 bits so that the product below can't wrap for a huge count. A block of 92 bytes
    // has room for two records: 2 * 44 = 88 = 92 - 4.
    const std::uint64_t count = GetU32(block.data());
    if (count * JefThreadRecord::kSize > block.size() - 4)
        RaiseJef(JefStatus::ReadBuffer);
    for (std::uint64_t k = 0; k < count; ++k)
        ApplyRecord(block.data() + 4 + k * JefThreadRecord::kSize);
}

void CJefDesignEx::LoadColorValues(std::span<const std::uint8_t> block)
{
    if (block.size() < 4)
        RaiseJef(JefStatus::ReadBuffer);
    const std::uint32_t count = GetU32(block.data());
    // Values for another number of colours can't be matched to this design, so they are ignored
    // and the rest of the load goes on.
    if (count != m_header.colors)
        return;
    if (4 + 4 * std::uint64_t{count} > block.size())
        RaiseJef(JefStatus::ReadBuffer);
    for (std::uint32_t i = 0; i < count; ++i)
        SetColorValue(static_cast<int>(i), static_cast<std::int32_t>(GetU32(block.data() + 4 + 4 * i)));
}

void CJefDesignEx::WriteRecords(std::uint8_t* out) const
{
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const JefThreadRecord& r = m_records[i];
        if (!r.used)
            continue;
        PutU32(out, static_cast<std::uint32_t>(i));
        PutU32(out + 4, r.rgb);
        PutU32(out + 8, static_cast<std::uint32_t>(r.number));
        std::memcpy(out + 12, r.name.data(), r.name.size());
        out += JefThreadRecord::kSize;
    }
}

// Must add up the same sections as WritePart. With 3 colours, one record and values set, 4 + 24 +
// 44 + 12 = 84 bytes lie between header and stitches.
int CJefDesignEx::GetPartSize() const
{
    if (!m_loaded)
        return 0;
    const int values = HasColorValues() ? 4 * Colors() : 0;
    return RoundUpToFour(kHeaderSize + kPartHeaderExtra + 8 * Colors() + JefThreadRecord::kSize * m_usedRecords + values
        + static_cast<int>(m_stitches.size()));
}

// Section order is header, colour tables, record count, records, optional values, stitches.
// WritePlain gets the stitch offset that leaves room for the middle sections, which are then
// filled in here. The version tells LoadPart whether values are present.
int CJefDesignEx::WritePart(std::uint8_t* buffer, int capacity) const
{
    if (!buffer || !m_loaded || capacity < GetPartSize())
        return 0;
    const bool values = HasColorValues();
    const int recordsAt = kHeaderSize + 8 * Colors();
    const int valuesAt = recordsAt + kPartHeaderExtra + JefThreadRecord::kSize * m_usedRecords;
    const int stitchOffset = valuesAt + (values ? 4 * Colors() : 0);
    const int size
        = WritePlain(buffer, static_cast<std::uint32_t>(stitchOffset), values ? kPartVersionWithValues : kPartVersion);
    PutU32(buffer + recordsAt, static_cast<std::uint32_t>(m_usedRecords));
    WriteRecords(buffer + recordsAt + kPartHeaderExtra);
    if (values)
        for (int i = 0; i < Colors(); ++i)
            PutU32(buffer + valuesAt + 4 * i, static_cast<std::uint32_t>(m_colorValues[i]));
    return size;
}

// A fault in the plain part empties the design and fails the load. A later fault in the records or
// values is swallowed: the stitches are usable without them, and what was applied before it stays.
bool CJefDesignEx::LoadPart(const std::uint8_t* data, int size)
{
    try {
        LoadPlain(data, size);
    } catch (const JefError&) {
        Reset();
        return false;
    }
    try {
        const std::size_t recordsAt = kHeaderSize + 8 * static_cast<std::size_t>(Colors());
        if (m_header.version >= kPartVersion) {
            if (recordsAt + 4 > static_cast<std::size_t>(size))
                RaiseJef(JefStatus::ReadBuffer);
            const std::uint32_t count = GetU32(data + recordsAt);
            if (count > m_header.colors)
                RaiseJef(JefStatus::UserColor);
            const std::size_t valuesAt = recordsAt + 4 + std::size_t{count} * JefThreadRecord::kSize;
            if (valuesAt > static_cast<std::size_t>(size))
                RaiseJef(JefStatus::ReadBuffer);
            for (std::uint32_t k = 0; k < count; ++k)
                ApplyRecord(data + recordsAt + 4 + k * JefThreadRecord::kSize);
            if (m_header.version >= kPartVersionWithValues) {
                if (valuesAt + 4 * static_cast<std::size_t>(Colors()) > static_cast<std::size_t>(size))
                    RaiseJef(JefStatus::ReadBuffer);
                for (int i = 0; i < Colors(); ++i)
                    SetColorValue(i, static_cast<std::int32_t>(GetU32(data + valuesAt + 4 * i)));
            }
        }
    } catch (const JefError&) {
    }
    return true;
}

} // namespace corvantia
