/*
 * Reads objects of an older file format from one named stream of a compound file. OpenStorage
 * finds the stream and takes the version from its header; after that each read method except
 * AlphabetText consumes the next length-prefixed record. Records carry no type that is checked
 * here, so the caller must ask for them in the order of the file. Some results feed later reads:
 * ReadTextParams uses the layout kind kept by ReadTextLayout and the entry count set by
 * ReadFillParams. The two derived classes differ from the base only in supplying a version offset
 * and ways to open.
 */
#include "document/oldfiles/Oru3ObjectFile.h"

#include "nativefile/CompoundFile.h"
#include "platform/files/FindIgnoringCase.h"
#include "platform/host/Host.h"
#include "styles/LetteringStyleFiles.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace corvantia {

const CRuntimeClass COru3ObjectFile::classRecord{"COru3ObjectFile", NoSchema, nullptr, &CObject::classRecord, {}};
const CRuntimeClass CZivFile::classRecord{"CZivFile", NoSchema, nullptr, &COru3ObjectFile::classRecord, {}};
const CRuntimeClass COefFile::classRecord{"COefFile", NoSchema, nullptr, &COru3ObjectFile::classRecord, {}};

namespace {

constexpr std::size_t kLengthBytes = 4;
constexpr std::size_t kEntryBytes = 5;
constexpr std::uint8_t kStitchBit = 0x80;
// This code and the next both have the stitch bit set, so they pass the bit test in ReadStitches
// and are told apart from points by their full value.
constexpr std::uint8_t kFunctionRecord = 0x87;
constexpr std::uint8_t kDataRecord = 0x86;
constexpr std::uint8_t kSkipMark = 0x7F;
constexpr std::uint8_t kSkipStart = 0x04;
constexpr std::uint8_t kSkipEnd = 0x05;
/// The first versions whose records carry run and fill settings, and the fill's order table.
constexpr std::uint16_t kFirstSettingsVersion = 5;
constexpr std::uint16_t kFirstTableVersion = 8;
constexpr int kPullBase = 100;
constexpr double kWideSpacing = 254;
constexpr int kWideFactor = 3;
constexpr std::size_t kAlphabetNameBytes = 24;
constexpr std::size_t kAlphabetTextOffset = 22;
constexpr std::size_t kAlphabetTextBytes = 16;
constexpr const char* kFallbackAlphabet = "M003.alp";

/// Little-endian values of a record; bytes past its end read as zeros.
class Record {
public:
    // Keeps a reference, not a copy, so the byte vector must outlive the record.
    explicit Record(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) { }
    std::uint8_t Byte(std::size_t at) const { return at < m_bytes.size() ? m_bytes[at] : 0; }
    std::int16_t Int16(std::size_t at) const
    {
        // The bytes are joined unsigned and then reinterpreted as signed: FE FF becomes 0xFFFE,
        // which is -2.
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(Byte(at) | (Byte(at + 1) << 8)));
    }
    std::uint32_t UInt32(std::size_t at) const
    {
        // The top byte is widened before the shift, because shifting an int by 24 would run into
        // its sign bit.
        return Byte(at) | (Byte(at + 1) << 8) | (Byte(at + 2) << 16) | (static_cast<std::uint32_t>(Byte(at + 3)) << 24);
    }
    double Float(std::size_t at) const
    {
        // Infinity and NaN read as 0, so the rounding and scaling done by the callers work on
        // finite values.
        const float value = std::bit_cast<float>(UInt32(at));
        return std::isfinite(value) ? value : 0.0;
    }
    std::string Text(std::size_t at, std::size_t most) const
    {
        std::string text;
        // Ends at the first zero byte or at `most` characters. The end of the record also stops
        // it, since bytes beyond it read as zero.
        for (std::size_t i = 0; i < most && Byte(at + i) != 0; ++i)
            text.push_back(static_cast<char>(Byte(at + i)));
        return text;
    }
    std::size_t Size() const { return m_bytes.size(); }

private:
    const std::vector<std::uint8_t>& m_bytes;
};

/// A value to the given number of decimals: floor(v * 10^n + 0.5) / 10^n, the divisor never below 0.0001.
double ToDecimals(double value, int decimals)
{
    // 12.34 to one decimal is floor(123.4 + 0.5) / 10 = 12.3. Halves go up for negative values
    // too: -2.5 to no decimals gives -2.
    const double scale = std::max(std::pow(10.0, decimals), 0.0001);
    return std::floor(value * scale + 0.5) / scale;
}

double TimesHundred(double value)
{
    return std::floor(value * 100.0 + 0.5);
}

int RunStyle(int code, int kind)
{
    // Codes 1 and 2 keep their number for the plain run kind and swap for every other kind. An
    // unknown code gives -1.
    switch (code) {
    case 0:
        return 0;
    case 1:
        return kind == COru3ObjectFile::kPlainRunKind ? 1 : 2;
    case 2:
        return kind == COru3ObjectFile::kPlainRunKind ? 2 : 1;
    default:
        return -1;
    }
}

int TextStyle(std::uint8_t code)
{
    switch (code) {
    case 1:
        return 0;
    case 2:
        return 2;
    case 3:
        return 1;
    default:
        return -1;
    }
}

void SetFlags(std::uint32_t& word, std::uint32_t bits, bool on)
{
    // Only sets bits and leaves them alone otherwise, so a flag raised by the fill record survives
    // a text record that does not ask for it.
    if (on)
        word |= bits;
}

} // namespace

SharedStorage OpenObjectStorage(const std::filesystem::path& path)
{
    // The whole file is read into memory and split into streams there. A file that cannot be
    // opened and one that is not a compound file both give null.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::optional<CompoundStreams> streams = ReadCompoundFile(bytes);
    if (!streams)
        return nullptr;
    return std::make_shared<const CompoundStreams>(std::move(*streams));
}

bool IsOlderObjectFile(const std::filesystem::path& path)
{
    const SharedStorage storage = OpenObjectStorage(path);
    return storage && storage->contains(COru3ObjectFile::kStreamName);
}

COru3ObjectFile::COru3ObjectFile(std::filesystem::path alphabetFolder) : m_alphabetFolder(std::move(alphabetFolder))
{
    if (m_alphabetFolder.empty())
        m_alphabetFolder = CurrentHost().ShippedFolder(DataKind::Alphabets);
}

COru3ObjectFile::~COru3ObjectFile() = default;

bool COru3ObjectFile::OpenStorage(SharedStorage storage, std::size_t versionOffset)
{
    // Everything is cleared first, so a failed open leaves a reader without a stream and not one
    // still on the previous file.
    m_storage.reset();
    m_stream = nullptr;
    m_position = 0;
    m_version = 0;
    if (!storage)
        return false;
    const auto stream = storage->find(kStreamName);
    if (stream == storage->end())
        return false;
    // Moving the shared pointer does not move the map, so the iterator found above stays valid.
    // The object holds on to the storage because `m_stream` points into it.
    m_storage = std::move(storage);
    m_stream = &stream->second;
    std::uint8_t header[kHeaderBytes] = {};
    // A header cut short does not fail the open. The version then stays 0, and the run and fill
    // records are skipped over as too old.
    if (ReadObjectHeader(header))
        m_version = static_cast<std::uint16_t>(header[versionOffset] | (header[versionOffset + 1] << 8));
    return true;
}

std::size_t COru3ObjectFile::ReadBlock(std::uint8_t* buffer, std::size_t size)
{
    if (!m_stream)
        return 0;
    // The subtraction cannot wrap, because the position advances only by bytes that were really
    // there and so never passes the end.
    const std::size_t count = std::min(size, m_stream->size() - m_position);
    std::copy_n(m_stream->begin() + static_cast<std::ptrdiff_t>(m_position), count, buffer);
    m_position += count;
    return count;
}

bool COru3ObjectFile::ReadObjectHeader(std::uint8_t* header)
{
    return ReadBlock(header, kHeaderBytes) == kHeaderBytes;
}

std::optional<std::vector<std::uint8_t>> COru3ObjectFile::ReadRecord()
{
    // Only a length field that is cut off gives no record. A length of 0 gives an empty payload,
    // which the callers read as a record full of zeros.
    std::uint8_t length[kLengthBytes] = {};
    if (ReadBlock(length, kLengthBytes) != kLengthBytes)
        return std::nullopt;
    const std::uint32_t claimed
        = length[0] | (length[1] << 8) | (length[2] << 16) | (static_cast<std::uint32_t>(length[3]) << 24);
    // A damaged length gives what the stream still holds, never more.
    std::vector<std::uint8_t> payload(std::min<std::size_t>(claimed, m_stream->size() - m_position));
    ReadBlock(payload.data(), payload.size());
    return payload;
}

void COru3ObjectFile::ReadRunParams(ObjectDefaults& defaults, int kind)
{
    // The record is consumed before the version is tested, so that the next read starts at the
    // right place even when these values are ignored.
    const auto bytes = ReadRecord();
    if (!bytes || m_version < kFirstSettingsVersion)
        return;
    const Record r(*bytes);
    ObjectRunParams& run = defaults.run;
    // A zero at offset 26 means no style, whatever code follows at 28.
    run.style = r.Int16(26) == 0 ? -1 : RunStyle(r.Int16(28), kind);
    run.secondStyle = -1;
    run.length = ToDecimals(r.Float(30), 0);
    run.stitchLength = ToDecimals(r.Float(34), 1);
    run.count = r.Int16(38);
}

void COru3ObjectFile::ReadFillParams(ObjectDefaults& defaults)
{
    const auto bytes = ReadRecord();
    if (!bytes || m_version < kFirstSettingsVersion)
        return;
    const Record r(*bytes);
    ObjectFillParams& fill = defaults.fill;
    fill.float34 = ToDecimals(r.Float(34), 0);
    fill.value38 = r.Int16(38);
    // Three bytes form one word of switches: bit 8 is the lowest bit of byte 41, bit 12 its fifth,
    // and bit 17 the second bit of byte 42.
    const std::uint32_t bits = r.Byte(40) | (r.Byte(41) << 8) | (r.Byte(42) << 16);
    fill.switch17 = (bits & (1U << 17)) != 0;
    fill.switch8 = (bits & (1U << 8)) != 0;
    SetFlags(defaults.flags, ObjectDefaults::kTieFlags, (bits & (1U << 12)) != 0 || r.Int16(47) != 0);
    SetFlags(defaults.flags, ObjectDefaults::kFillFlag, (bits & (3U << 10)) != 0);
    fill.float49 = ToDecimals(r.Float(49), 1);
    // The value is turned into a percentage before rounding: 0.25 becomes 25.
    fill.float53 = ToDecimals(r.Float(53) * 100.0, 2);
    fill.float61 = ToDecimals(r.Float(61), 0);
    fill.value65 = static_cast<std::int32_t>(r.UInt32(65));
    fill.value69 = static_cast<std::int32_t>(r.UInt32(69));
    // The count is clamped to the table's size because ReadTextParams fills the table from it.
    // Before this version the count already in the defaults stays.
    if (m_version >= kFirstTableVersion)
        defaults.usedEntries = std::clamp<int>(r.Int16(89), 0, static_cast<int>(ObjectDefaults::kTableEntries));
}

void COru3ObjectFile::ReadTextLayout(ObjectTextLayout& layout)
{
    const auto bytes = ReadRecord();
    if (!bytes)
        return;
    const Record r(*bytes);
    const std::uint8_t kind = r.Byte(0);
    layout.kindSet = (kind & kStitchBit) != 0;
    // With the top bit set, 0x81 gives kind 1 and every other value kind 2. Without it the byte is
    // the kind itself, which is the only way to get the kinds 3 and 4 that ReadTextParams treats
    // specially.
    layout.kind = layout.kindSet ? (kind == 0x81 ? 1 : 2) : kind;
    m_layoutKind = layout.kind;
    layout.clockwise = r.Byte(1) == 0;
    layout.angle = CompassToRadians(r.Int16(3));
    layout.float5 = TimesHundred(r.Float(5));
    layout.float9 = TimesHundred(r.Float(9));
    // Offsets 13 to 24 have room for three floats of heights and 25 to 36 for three of densities;
    // the text starts right after them at 37.
    for (std::size_t i = 0; i < layout.heights.size(); ++i) {
        layout.heights[i] = TimesHundred(r.Float(13 + 4 * i));
        layout.densities[i] = ToDecimals(r.Float(25 + 4 * i), 1);
    }
    // A record too short to hold text clears the text of an earlier one, while a missing record
    // returned above and left it as it was.
    m_text = r.Size() > 37 ? r.Text(37, r.Size() - 37) : std::string();
}

std::string COru3ObjectFile::AlphabetText(const std::string& name)
{
    std::optional<std::filesystem::path> found;
    // The folder is searched without regard to case. An empty name or one with a slash is not
    // looked up and goes straight to the fallback alphabet.
    if (!name.empty() && name.find('/') == std::string::npos)
        found = FindIgnoringCase(m_alphabetFolder, name + ".ALP");
    if (!found)
        found = FindIgnoringCase(m_alphabetFolder, kFallbackAlphabet);
    if (!found) {
        m_alphabetStatus = AlphabetStatus::kMissing;
        return name;
    }
    // The status is also "found" when the fallback was used; "missing" means that neither file
    // exists, and the name itself is then returned.
    m_alphabetStatus = AlphabetStatus::kFound;
    std::ifstream in(*found, std::ios::binary);
    std::vector<std::uint8_t> head(kAlphabetTextOffset + kAlphabetTextBytes);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // Cut to what was actually read, so a file shorter than the 38 bytes asked for gives a shorter
    // or empty text.
    head.resize(static_cast<std::size_t>(in.gcount()));
    return Record(head).Text(kAlphabetTextOffset, kAlphabetTextBytes);
}

void COru3ObjectFile::ReadTextParams(ObjectDefaults& defaults)
{
    const auto bytes = ReadRecord();
    if (!bytes)
        return;
    const Record r(*bytes);
    ObjectTextParams& text = defaults.text;
    text.style = TextStyle(r.Byte(0));
    text.secondStyle = -1;
    text.value1 = r.Int16(1);
    text.float3 = ToDecimals(r.Float(3), 1);
    text.value7 = r.Int16(7);
    text.alphabet = AlphabetText(r.Text(9, kAlphabetNameBytes));
    text.float33 = TimesHundred(r.Float(33));
    text.value37 = r.Int16(37);
    text.float39 = ToDecimals(r.Float(39), 1);
    text.value43 = r.Int16(43);
    // Cut down and not rounded, unlike TimesHundred: 1.999 gives 199 here and 200 there.
    text.float45 = std::floor(r.Float(45) * 100.0);
    text.float49 = std::floor(r.Float(49) * 100.0);
    text.value53 = r.Int16(53) + kPullBase;
    const int u = r.Int16(55) + kPullBase;
    text.value55 = u;
    // Needs `float33` and `m_layoutKind` to be set already. A stored 2.0 gives 200, and a stored 0
    // at offset 55 gives u = 100, so 10 is taken off and 190 remains; from a `float33` of 254
    // upwards this is tripled to 570. Negative values stay as read.
    if ((m_layoutKind == 3 || m_layoutKind == 4) && text.float45 >= 0) {
        text.float45 -= u / 10.0;
        if (text.float33 >= kWideSpacing)
            text.float45 *= kWideFactor;
    }
    text.value57 = r.Int16(57);
    SetFlags(defaults.flags, ObjectDefaults::kTieFlags, r.Int16(59) != 0);
    text.value61 = r.Int16(61);
    text.value63 = r.Int16(63);
    text.value65 = r.Int16(65);
    // With three used entries the table becomes 0, 1, 2 and the rest is marked unused.
    for (std::size_t i = 0; i < defaults.table.size(); ++i)
        defaults.table[i]
            = static_cast<int>(i) < defaults.usedEntries ? static_cast<int>(i) : ObjectDefaults::kUnusedEntry;
}

void COru3ObjectFile::ReadPlacement()
{
    const auto bytes = ReadRecord();
    if (!bytes)
        return;
    const Record r(*bytes);
    // The values are read from offset 8 in steps of two; five of them fit before the single byte
    // at 18.
    for (std::size_t i = 0; i < m_placement.values.size(); ++i)
        m_placement.values[i] = r.Int16(8 + 2 * i);
    m_placement.byte18 = r.Byte(18);
    m_placement.value19 = r.Int16(19);
    m_placement.value21 = r.Int16(21);
    // These two do not come from the record, so they are cleared to keep nothing from an earlier
    // object.
    m_placement.further1 = 0;
    m_placement.further2 = 0;
}

void COru3ObjectFile::ReadStitches(ObjectStitches& stitches, int kind)
{
    const auto bytes = ReadRecord();
    if (!bytes)
        return;
    // A kind that is neither condensed nor expanded stores nothing, but its record has been
    // consumed all the same.
    const bool condensed = kind == kCondensedKind || kind == kCondensedKind2;
    const bool expanded = kind == kExpandedKind || kind == kExpandedKind2;
    bool skipping = false;
    const Record r(*bytes);
    // An incomplete entry at the end of the record is ignored.
    for (std::size_t at = 0; at + kEntryBytes <= bytes->size(); at += kEntryBytes) {
        const std::uint8_t function = r.Byte(at);
        const std::int16_t x = r.Int16(at + 1);
        const std::int16_t y = r.Int16(at + 3);
        if (condensed) {
            // The bytes 87 7F 04 start a skipped stretch and 87 7F 05 end it. The starting entry
            // is dropped with the stretch, whereas the ending one clears the state first and is
            // itself kept as a data entry.
            const bool mark = function == kFunctionRecord && r.Byte(at + 1) == kSkipMark;
            if (mark && r.Byte(at + 2) == kSkipStart)
                skipping = true;
            else if (mark && r.Byte(at + 2) == kSkipEnd)
                skipping = false;
            if (skipping || (function & kStitchBit) == 0)
                continue;
            // Function and data entries keep their five raw bytes, since their last four need not
            // be coordinates; other entries with the stitch bit become points.
            if (function == kFunctionRecord || function == kDataRecord) {
                CEmbData::Bytes entry{};
                std::copy_n(bytes->begin() + static_cast<std::ptrdiff_t>(at), kEntryBytes, entry.begin());
                stitches.condensed.push_back(std::make_unique<CEmbData>(entry));
            } else {
                stitches.condensed.push_back(std::make_unique<CCondensedPoint>(static_cast<char>(function), x, y));
            }
        } else if (expanded && function < kStitchBit) {
            stitches.expanded.emplace_back(function, CPoint2D{static_cast<double>(x), static_cast<double>(y)});
        }
    }
}

bool CZivFile::Open(const std::filesystem::path& path)
{
    // A path that cannot be read gives a null storage, which OpenStorage answers with false after
    // closing whatever was open.
    return OpenStorage(OpenObjectStorage(path), kVersionOffset);
}

bool CZivFile::OpenFromStorage(SharedStorage storage)
{
    return OpenStorage(std::move(storage), kVersionOffset);
}

bool COefFile::Open(const std::filesystem::path& path)
{
    return OpenStorage(OpenObjectStorage(path), kVersionOffset);
}

bool COefFile::OpenFromStorage(SharedStorage storage)
{
    return OpenStorage(std::move(storage), kVersionOffset);
}

} // namespace corvantia
