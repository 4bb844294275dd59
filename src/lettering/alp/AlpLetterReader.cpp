/*
 * Decodes the letters of an ALP alphabet into five-byte records appended to m_records. Open must
 * succeed first: it picks the alphabet, loads its bytes and caches the header values that later
 * calls rely on. ReadLetter maps the code, lets FindLetter locate the letter's records and then
 * draws items from NextItem until none are left. Positions in the file are relative, so they are
 * summed over the whole letter, while the output holds absolute ones.
 */
#include "lettering/alp/AlpLetterReader.h"

#include "lettering/letters/AlphabetKeys.h"

#include <cmath>

namespace corvantia {

namespace {

constexpr std::size_t CountOffset = 84;
constexpr std::size_t FirstCodeOffset = 86;
constexpr std::size_t Flags1Offset = 88;
constexpr std::size_t Flags2Offset = 89;
// The letter table starts here. An entry holds the letter's offset and then its record count: 2 +
// 2 bytes when narrow, 4 + 2 when wide.
constexpr std::size_t LetterTableOffset = 100;
constexpr std::size_t NarrowEntryBytes = 4;
constexpr std::size_t WideEntryBytes = 6;
constexpr std::size_t LetterHeadBytes = 4;
constexpr std::size_t LongerHeadBytes = 8;
constexpr std::size_t RecordBytes = 4;

constexpr std::uint8_t CompanionSetsBit = 0x80;
constexpr std::uint8_t FoldedCaseBit = 0x02;
constexpr std::uint8_t LongHeadBit1 = 0x20;
constexpr std::uint8_t LongHeadBit2 = 0x40;
constexpr std::uint8_t HalfScaleBit = 0x02;
constexpr std::uint8_t WideTableBit = 0x04;

constexpr std::uint8_t MoveOnly = 5;
constexpr std::uint8_t PointInPlace = 6;
constexpr std::uint8_t FunctionRecord = 7;
/// The currency sign: never a letter.
constexpr int NoLetterCode = 164;
constexpr std::uint8_t ScaleMarkerData = 14;

constexpr const char* CompanionExtensions[] = {".ALP", ".CEN", ".TOP", ".BOT"};

/// A 14-bit two's-complement displacement.
int Displacement(std::uint8_t high, std::uint8_t low)
{
    // The top two bits of the high byte belong to the record type and are masked off. 0x3FFF gives
    // -1 and 0x2000 gives -8192, the lowest value.
    const int value = ((high & 0x3F) << 8) | low;
    return value >= 0x2000 ? value - 0x4000 : value;
}

std::int16_t RecordValue(std::uint8_t high, std::uint8_t low)
{
    return static_cast<std::int16_t>((high << 8) | low);
}

} // namespace

bool CAlpLetterReader::Open(std::string& name)
{
    // The caller's name is changed only on success, and then tells which alphabet was really
    // opened.
    m_alphabetName = name;
    AlpMapEntry entry;
    if (!LookupAlpAlphabet(m_alphabetName, entry)) {
        m_alphabetName = AlpFallbackAlphabet;
        if (!LookupAlpAlphabet(m_alphabetName, entry))
            return false;
    }
    m_path = entry.path;
    name = m_alphabetName;
    m_bytes = entry.data ? AlpBytes(entry.data, entry.size) : AlpBytes::FromFile(m_path);
    // The stream now holds the main file, whatever set an earlier alphabet was reading.
    m_companionSet = -1;

    m_flags1 = m_bytes.At(Flags1Offset);
    m_flags2 = m_bytes.At(Flags2Offset);
    m_companionSets = (m_flags1 & CompanionSetsBit) != 0;
    m_foldedCase = (m_flags1 & FoldedCaseBit) != 0;
    // These two header values are stored high byte first, unlike the letter table. A file that
    // cannot be read gives a count of 0, so Open still succeeds but FindLetter rejects every code.
    m_entryCount = m_bytes.Big16(CountOffset);
    m_firstCode = m_bytes.Big16(FirstCodeOffset);

    const bool halfScale = (m_flags2 & HalfScaleBit) != 0;
    m_baseScale = halfScale ? alp::FullBaseScale / 2 : alp::FullBaseScale;
    // The marker goes in ahead of the letters, with 1 as its last byte for half scale and 0 for
    // full.
    m_records.push_back(
        {alp::FunctionByte, alp::ScaleFunction, 0, ScaleMarkerData, halfScale ? std::uint8_t(1) : std::uint8_t(0)});
    m_scaleX = m_scaleY = 1;
    return true;
}

void CAlpLetterReader::SelectLetterFile(int set)
{
    // Set 0 goes by the plain name, the others by their number put in front. Bytes handed in under
    // that key take precedence over a file on disk.
    const std::string key = set == 0 ? m_alphabetName : std::to_string(set) + m_alphabetName;
    AlpMapEntry entry;
    if (LookupAlpAlphabet(key, entry) && entry.data) {
        m_bytes = AlpBytes(entry.data, entry.size);
        return;
    }
    if (set < 0 || set > 3)
        return;
    // Only the extension changes, so m_path can be switched again for the next set: "A12.ALP"
    // becomes "A12.TOP" for set 2 and "A12.BOT" for set 3.
    const std::size_t dot = m_path.rfind('.');
    m_path = m_path.substr(0, dot) + CompanionExtensions[set];
    m_bytes = AlpBytes::FromFile(m_path);
}

bool CAlpLetterReader::FindLetter(int code, int set, bool companionSets)
{
    // With a first code of 32 and 96 entries, codes 32 to 127 pass.
    if (code < m_firstCode || code > m_firstCode + m_entryCount - 1) {
        m_recordsLeft = 0;
        return false;
    }
    // Must come before the table is read, since it replaces m_bytes. The range and flags remain
    // those of the main file.
    if (companionSets && set != m_companionSet) {
        m_companionSet = set;
        SelectLetterFile(set);
    }
    const bool wide = (m_flags2 & WideTableBit) != 0;
    // For first code 32 and code 65, a narrow entry lies at 100 + 33 * 4 = 232 with its count at
    // 234; a wide one lies at 298 with its count at 302.
    const std::size_t entry
        = LetterTableOffset + static_cast<std::size_t>(code - m_firstCode) * (wide ? WideEntryBytes : NarrowEntryBytes);
    const std::size_t letterOffset = wide ? m_bytes.Little32(entry) : m_bytes.Little16(entry);
    m_recordsLeft = m_bytes.Little16(entry + (wide ? 4 : 2));
    m_readOffset = letterOffset + LetterHeadBytes;
    // Either flag lengthens the letter's head by 8 bytes, so records begin 4, 12 or 20 bytes after
    // the letter's offset.
    if (m_flags1 & LongHeadBit1)
        m_readOffset += LongerHeadBytes;
    if (m_flags1 & LongHeadBit2)
        m_readOffset += LongerHeadBytes;
    m_firstPointPending = true;
    m_pointPending = false;
    m_normalStitchPending = false;
    return code != NoLetterCode && m_recordsLeft != 0;
}

bool CAlpLetterReader::ReadLetter(int code, int set, int caseType, int caseKind)
{
    // Displacements start from the origin for each letter.
    m_x = m_y = 0;
    code &= 0xFF;
    if (m_foldedCase) {
        int mapped = MapAlphabetLetterCase(code, caseType, caseKind);
        // The key mapping is tried only when the case mapping has no answer; if both give 0, the
        // letter does not exist.
        if (mapped == 0)
            mapped = MapAlphabetKeyChar(code);
        if (mapped == 0)
            return false;
        code = mapped;
    }
    if (!FindLetter(code, set, m_companionSets))
        return false;
    // When the first point came from the last record, no records are left but the point is still
    // held back, hence the second condition.
    while (m_recordsLeft > 0 || m_pointPending) {
        switch (NextItem()) {
        case Item::point:
            AppendPoint();
            break;
        case Item::function:
            // The file's own needle-up record is replaced by the standard one, whatever its other
            // bytes hold.
            m_records.push_back(m_function[1] == alp::NeedleUpFunction ? alp::NeedleUp : m_function);
            break;
        case Item::none:
            return true;
        }
    }
    return true;
}

CAlpLetterReader::Item CAlpLetterReader::NextItem()
{
    // Held-back items go out before another record is read, because the point still relies on
    // m_type and the output position of its own record.
    if (m_pointPending) {
        m_pointPending = false;
        return Item::point;
    }
    if (m_normalStitchPending) {
        m_normalStitchPending = false;
        m_function = alp::NormalStitch;
        return Item::function;
    }
    do {
        if (m_recordsLeft <= 0)
            return Item::none;
        const std::uint8_t b0 = m_bytes.At(m_readOffset);
        const std::uint8_t b1 = m_bytes.At(m_readOffset + 1);
        const std::uint8_t b2 = m_bytes.At(m_readOffset + 2);
        const std::uint8_t b3 = m_bytes.At(m_readOffset + 3);
        m_readOffset += RecordBytes;
        --m_recordsLeft;
        // The type is put together from the top two bits of the first two bytes: 0x60 and 0xC5
        // give 1 and 3, so type 7, a function. Its number then takes bit 5 of the first byte as
        // bit 6, here 64 + 5 = 69.
        m_type = static_cast<std::uint8_t>(((b0 >> 6) << 2) | (b1 >> 6));
        if (m_type == FunctionRecord) {
            const auto number = static_cast<std::uint8_t>((((b0 >> 5) & 1) << 6) | (b1 & 0x3F));
            m_function = {alp::FunctionByte, number, static_cast<std::uint8_t>(b0 & 0x1F), b3, b2};
            return Item::function;
        }
        // A move-only record yields nothing but must still be added, or all later points would
        // shift: a move by (10, 0) and then a point at (5, 3) come out as (15, 3).
        if (m_type < PointInPlace) {
            m_x += Displacement(b0, b2);
            m_y += Displacement(b1, b3);
        }
    } while (m_type == MoveOnly);

    m_outX = m_x * m_scaleX;
    m_outY = m_y * m_scaleY;
    // A letter's first point is wrapped: needle up goes out now, the point on the next call and
    // the normal stitch after it.
    if (m_firstPointPending) {
        m_firstPointPending = false;
        m_pointPending = true;
        m_normalStitchPending = true;
        m_function = alp::NeedleUp;
        return Item::function;
    }
    return Item::point;
}

void CAlpLetterReader::AppendPoint()
{
    // Positions stay far inside 64 bits (at most 65,535 records of 8,191 units); 16 bits keep the low part.
    const auto x = static_cast<std::uint16_t>(static_cast<std::int64_t>(std::floor(m_outX + 0.5)));
    // Adding 0.5 and taking the floor rounds halves upwards: 2.5 gives 3 and -2.5 gives -2. Going
    // through a signed integer keeps negative values defined; -3 is stored as 0xFF, 0xFD.
    const auto y = static_cast<std::uint16_t>(static_cast<std::int64_t>(std::floor(m_outY + 0.5)));
    m_records.push_back({static_cast<std::uint8_t>(alp::PointByte + m_type), static_cast<std::uint8_t>(x >> 8),
        static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y >> 8), static_cast<std::uint8_t>(y)});
}

// Skips function records such as the scale marker from Open and decodes the earliest point.
// ReadLetter appends, so reading further letters does not change the answer; without any point it
// is (0, 0).
std::pair<double, double> CAlpLetterReader::GetFirstPoint() const
{
    const auto value = [](std::uint8_t high, std::uint8_t low) {
        const int v = RecordValue(high, low);
        // Values from 0x2000 up come back 0x4000 lower, so 8200 gives -8184; stored negatives pass
        // unchanged.
        return v >= 0x2000 ? v - 0x4000 : v;
    };
    for (const DavRecord& record : m_records)
        if (record[0] != alp::FunctionByte)
            return {value(record[1], record[2]), value(record[3], record[4])};
    return {0.0, 0.0};
}

} // namespace corvantia
