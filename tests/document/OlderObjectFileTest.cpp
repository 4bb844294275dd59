/*
 * Checks the readers of two older object file kinds, CZivFile and COefFile, against streams
 * assembled byte by byte. RecordBuilder fills a record at fixed offsets, ObjectStream joins
 * records behind a file header, and Storage wraps the result so that a reader can open it without
 * a disk file. The readers keep a position in the stream, so a test has to call the Read methods
 * in the order in which it laid out the records.
 */
#include "document/oldfiles/Oru3ObjectFile.h"
#include "nativefile/CompoundFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <numbers>

namespace corvantia {
namespace {

using Bytes = std::vector<std::uint8_t>;

/// A record built at byte offsets, as the object files lay them out.
class RecordBuilder {
public:
    // Zero-fills the record, so an offset that a test does not set reads as 0. Byte, Int16 and
    // Float write in place and do not grow the record; the size given here must cover their last
    // byte.
    explicit RecordBuilder(std::size_t size) : m_bytes(size, 0) { }
    RecordBuilder& Byte(std::size_t at, std::uint8_t v)
    {
        m_bytes[at] = v;
        return *this;
    }
    // Stores the low byte first. For -5 the bytes are 0xFB and 0xFF, which read back as the same
    // negative number.
    RecordBuilder& Int16(std::size_t at, std::int16_t v)
    {
        m_bytes[at] = static_cast<std::uint8_t>(v & 0xFF);
        m_bytes[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
        return *this;
    }
    RecordBuilder& Float(std::size_t at, float v)
    {
        const auto bits = std::bit_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            m_bytes[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
        return *this;
    }
    RecordBuilder& Text(std::size_t at, const std::string& text)
    {
        // Keeps a zero byte after the text: writing HELLO at 37 in a record of 37 bytes grows it
        // to 43. A text that fits leaves the size alone, as NOSUCH at 9 does in a record of 67.
        if (m_bytes.size() < at + text.size() + 1)
            m_bytes.resize(at + text.size() + 1);
        std::copy(text.begin(), text.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return *this;
    }
    const Bytes& Get() const { return m_bytes; }

private:
    Bytes m_bytes;
};

/// The object stream: a file header with the version at the offset given, then length-prefixed records.
Bytes ObjectStream(std::uint16_t version, std::size_t versionOffset, const std::vector<Bytes>& records)
{
    Bytes stream(COru3ObjectFile::kHeaderBytes, 0);
    stream[versionOffset] = static_cast<std::uint8_t>(version & 0xFF);
    stream[versionOffset + 1] = static_cast<std::uint8_t>(version >> 8);
    for (const Bytes& record : records) {
        // The prefix counts the record's bytes without its own four, low byte first. A record of
        // 40 bytes is preceded by 40, 0, 0, 0.
        const auto n = static_cast<std::uint32_t>(record.size());
        for (int i = 0; i < 4; ++i)
            stream.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
        stream.insert(stream.end(), record.begin(), record.end());
    }
    return stream;
}

SharedStorage Storage(const Bytes& stream)
{
    return std::make_shared<const CompoundStreams>(CompoundStreams{{COru3ObjectFile::kStreamName, stream}});
}

Bytes RunRecord(std::int16_t enabled, std::int16_t style)
{
    return RecordBuilder(40).Int16(26, enabled).Int16(28, style).Float(30, 12.6f).Float(34, 2.46f).Int16(38, 3).Get();
}

TEST(OlderObjectFile, TheVersionIsReadWhereEachKindKeepsItAndGovernsTheRecords)
{
    const testing::TempFolder folder;
    // Version 5 at offset 1 in a ".ziv", at offset 4 in an ".oef"; each reads its run record.
    const std::vector<Bytes> records = {RunRecord(1, 1)};
    const Bytes zivBytes = WriteCompoundFile({{COru3ObjectFile::kStreamName, ObjectStream(5, 1, records)}});
    const Bytes oefBytes = WriteCompoundFile({{COru3ObjectFile::kStreamName, ObjectStream(5, 4, records)}});
    // The unnamed stream is destroyed at the end of the statement, which writes the file out
    // before Open reads it.
    std::ofstream(folder / "a.ziv", std::ios::binary)
        .write(reinterpret_cast<const char*>(zivBytes.data()), zivBytes.size());
    std::ofstream(folder / "a.oef", std::ios::binary)
        .write(reinterpret_cast<const char*>(oefBytes.data()), oefBytes.size());

    CZivFile ziv(folder.Path());
    ASSERT_TRUE(ziv.Open(folder / "a.ziv"));
    EXPECT_EQ(ziv.Version(), 5);
    COefFile oef(folder.Path());
    ASSERT_TRUE(oef.Open(folder / "a.oef"));
    EXPECT_EQ(oef.Version(), 5);
    for (COru3ObjectFile* file : {static_cast<COru3ObjectFile*>(&ziv), static_cast<COru3ObjectFile*>(&oef)}) {
        ObjectDefaults defaults;
        file->ReadRunParams(defaults, 2);
        EXPECT_EQ(defaults.run.style, 2);
        EXPECT_EQ(defaults.run.secondStyle, -1);
        EXPECT_DOUBLE_EQ(defaults.run.length, 13);
        EXPECT_DOUBLE_EQ(defaults.run.stitchLength, 2.5);
        EXPECT_EQ(defaults.run.count, 3);
    }

    // The ".oef" reader of the ".ziv" file finds version 0 at offset 4, and so leaves the run settings.
    COefFile wrong(folder.Path());
    // Open succeeds although the version then comes out as 0, so its result does not tell a caller
    // whether the reader matches the file kind.
    ASSERT_TRUE(wrong.Open(folder / "a.ziv"));
    ObjectDefaults untouched;
    wrong.ReadRunParams(untouched, 2);
    EXPECT_EQ(untouched.run.count, 0);
}

// The cases go from version, enabled, code and kind to a style. Kind 3 takes codes 1 and 2 as they
// are, kind 1 swaps them, and code 0 stays 0. A record that is not enabled gives -1. Version 4
// leaves the 0 that the defaults start with.
TEST(OlderObjectFile, RunStylesFollowTheKindAndOldRecordsChangeNothing)
{
    struct Case {
        std::uint16_t version;
        std::int16_t enabled, code;
        int kind, style;
    };
    for (const Case c : {Case{5, 1, 1, 3, 1}, Case{5, 1, 2, 3, 2}, Case{5, 1, 1, 1, 2}, Case{5, 1, 2, 1, 1},
             Case{5, 1, 0, 1, 0}, Case{5, 0, 1, 1, -1}, Case{4, 1, 1, 1, 0}}) {
        CZivFile file("/nonexistent");
        ASSERT_TRUE(file.OpenFromStorage(Storage(ObjectStream(c.version, 1, {RunRecord(c.enabled, c.code)}))));
        ObjectDefaults defaults;
        file.ReadRunParams(defaults, c.kind);
        EXPECT_EQ(defaults.run.style, c.style) << c.version << " " << c.code << " " << c.kind;
        if (c.version == 4)
            EXPECT_EQ(defaults.run.secondStyle, 0) << "a version 4 record leaves the defaults";
    }
}

TEST(OlderObjectFile, FillRecordsSetSwitchesFlagsAndTheOrderTable)
{
    // Bytes 41 and 42 belong to a group of switches that starts at 40: 0x11 in the second byte
    // sets bits 0 and 4 there, hence 8 and 12, and 0x02 in the third sets bit 1, hence 17. The
    // Int16 at 89 ends the 91 bytes.
    const Bytes fill = RecordBuilder(91)
                           .Float(34, 4.4f)
                           .Int16(38, 7)
                           .Byte(41, 0x11) // bits 8 and 12
                           .Byte(42, 0x02) // bit 17
                           .Float(49, 0.36f)
                           .Float(53, 0.1234f)
                           .Float(61, 99.5f)
                           .Int16(65, 1234)
                           .Int16(69, -2)
                           .Int16(89, 3)
                           .Get();
    const Bytes text = RecordBuilder(67).Byte(0, 3).Text(9, "NOSUCH").Get();
    // Version 1 leaves the fill defaults alone, version 7 takes the fields but keeps the table in
    // plain order, and version 8 also applies the value at 89: with 3 there, the first three
    // entries stay and the other five become 9.
    for (const std::uint16_t version : {1, 7, 8}) {
        COefFile file("/nonexistent");
        ASSERT_TRUE(file.OpenFromStorage(Storage(ObjectStream(version, 4, {fill, text}))));
        ObjectDefaults defaults;
        file.ReadFillParams(defaults);
        file.ReadTextParams(defaults);
        if (version == 1) {
            EXPECT_FALSE(defaults.fill.switch8);
            EXPECT_EQ(defaults.flags, 0U);
        } else {
            // The floats differ in scale and rounding: 4.4 goes to 4, 0.36 to 0.4, 0.1234 to 12.34
            // and 99.5 to 100. The -2 stored at 69 is taken as unsigned, 65536 - 2 = 65534.
            EXPECT_DOUBLE_EQ(defaults.fill.float34, 4);
            EXPECT_EQ(defaults.fill.value38, 7);
            EXPECT_TRUE(defaults.fill.switch8);
            EXPECT_TRUE(defaults.fill.switch17);
            EXPECT_EQ(defaults.flags, ObjectDefaults::kTieFlags);
            EXPECT_DOUBLE_EQ(defaults.fill.float49, 0.4);
            EXPECT_DOUBLE_EQ(defaults.fill.float53, 12.34);
            EXPECT_DOUBLE_EQ(defaults.fill.float61, 100);
            EXPECT_EQ(defaults.fill.value65, 1234);
            EXPECT_EQ(defaults.fill.value69, 65534);
        }
        // The text record was read whatever the version: the next record starts in the right place.
        EXPECT_EQ(defaults.text.style, 1);
        const std::array<int, 8> table
            = version == 8 ? std::array<int, 8>{0, 1, 2, 9, 9, 9, 9, 9} : std::array<int, 8>{0, 1, 2, 3, 4, 5, 6, 7};
        EXPECT_EQ(defaults.table, table) << version;
    }
}

// Compass angles run clockwise from north, mathematical ones anticlockwise from east, so the
// result is 90 minus the compass angle, brought into one turn. For 300 that is -210, which becomes
// 150 degrees or about 2.618 radians.
TEST(OlderObjectFile, CompassAnglesBecomeMathematicalAngles)
{
    for (const auto [compass, degrees] : {std::pair{0, 90.0}, std::pair{90, 0.0}, std::pair{300, 150.0}}) {
        CZivFile file("/nonexistent");
        const Bytes layout = RecordBuilder(37).Int16(3, static_cast<std::int16_t>(compass)).Get();
        ASSERT_TRUE(file.OpenFromStorage(Storage(ObjectStream(5, 1, {layout}))));
        ObjectTextLayout read;
        file.ReadTextLayout(read);
        EXPECT_NEAR(read.angle, degrees * std::numbers::pi / 180, 1e-6) << compass;
    }
}

TEST(OlderObjectFile, TextLayoutAndParametersReadTheirTextAndAlphabet)
{
    const testing::TempFolder alphabets;
    Bytes alp(40, 0);
    const std::string display = "Block Letters";
    std::copy(display.begin(), display.end(), alp.begin() + 22);
    std::ofstream(alphabets / "m003.ALP", std::ios::binary)
        .write(reinterpret_cast<const char*>(alp.data()), alp.size());

    const Bytes layout = RecordBuilder(37)
                             .Byte(0, 0x83)
                             .Byte(1, 0)
                             .Float(5, 1.234f)
                             .Float(13, 0.5f)
                             .Float(25, 4.46f)
                             .Text(37, "HELLO")
                             .Get();
    const Bytes params = RecordBuilder(67)
                             .Byte(0, 2)
                             .Float(3, 0.44f)
                             .Text(9, "NOSUCH")
                             .Float(33, 2.6f)
                             .Float(45, 0.459f)
                             .Int16(55, 20)
                             .Int16(59, 1)
                             .Get();
    CZivFile file(alphabets.Path());
    ASSERT_TRUE(file.OpenFromStorage(Storage(ObjectStream(5, 1, {layout, params}))));
    ObjectTextLayout read;
    // The layout has to be read before the parameters: they follow it in the stream, and the kind
    // of layout decides how their float45 is worked out.
    file.ReadTextLayout(read);
    EXPECT_EQ(read.kind, 2);
    EXPECT_TRUE(read.kindSet);
    EXPECT_TRUE(read.clockwise);
    EXPECT_DOUBLE_EQ(read.float5, 123);
    EXPECT_DOUBLE_EQ(read.heights[0], 50);
    EXPECT_DOUBLE_EQ(read.densities[0], 4.5);
    EXPECT_EQ(file.Text(), "HELLO");

    ObjectDefaults defaults;
    file.ReadTextParams(defaults);
    EXPECT_EQ(defaults.text.style, 2);
    EXPECT_DOUBLE_EQ(defaults.text.float3, 0.4);
    // The record names NOSUCH, yet the display name from the .ALP file is expected. The name in
    // the record is what remains when no alphabet is found, as the second reader shows below.
    EXPECT_EQ(file.AlphabetStatus(), AlphabetStatus::kFound);
    EXPECT_EQ(defaults.text.alphabet, display);
    EXPECT_DOUBLE_EQ(defaults.text.float33, 260);
    EXPECT_EQ(defaults.text.value55, 120);
    // Layout kind 2: the spacing is only taken down.
    EXPECT_DOUBLE_EQ(defaults.text.float45, 45);
    EXPECT_EQ(defaults.flags, ObjectDefaults::kTieFlags);

    CZivFile bare("/nonexistent");
    ASSERT_TRUE(bare.OpenFromStorage(Storage(ObjectStream(5, 1, {RecordBuilder(37).Byte(0, 3).Get(), params}))));
    // Both targets still hold the values of the first reading, so NOSUCH also shows that the
    // earlier display name is overwritten. The 12 in the last expectation is a tenth of the 120 in
    // value55, so 45 ends up as 33 * 3 = 99.
    bare.ReadTextLayout(read);
    bare.ReadTextParams(defaults);
    EXPECT_EQ(bare.AlphabetStatus(), AlphabetStatus::kMissing);
    EXPECT_EQ(defaults.text.alphabet, "NOSUCH");
    // Layout kind 3: lowered by u / 10 and tripled, as the spacing is at least 254.
    EXPECT_DOUBLE_EQ(defaults.text.float45, (45 - 12) * 3);
}

Bytes Entries(const std::vector<std::array<std::uint8_t, 5>>& entries)
{
    Bytes bytes;
    for (const auto& entry : entries)
        bytes.insert(bytes.end(), entry.begin(), entry.end());
    return bytes;
}

TEST(OlderObjectFile, CondensedStitchesDropTheMarkedStretch)
{
    const Bytes record = Entries({
        {0x80, 0x10, 0x00, 0xF6, 0xFF}, // stitch 16, -10
        {0x01, 0x01, 0x00, 0x01, 0x00}, // no stitch bit: not taken
        {0x87, 0x7F, 0x04, 0x00, 0x00}, // the stretch starts
        {0x81, 0x05, 0x00, 0x05, 0x00}, {0x86, 0x01, 0x02, 0x03, 0x04},
        {0x87, 0x7F, 0x05, 0x00, 0x00}, // the stretch ends and is kept
        {0x86, 0x0A, 0x0B, 0x0C, 0x0D}, {0x82, 0x02}, // a part entry at the end is not read
    });
    CZivFile file("/nonexistent");
    // Cutting three of the forty bytes leaves seven whole entries and two bytes of the eighth,
    // which must not be read as a stitch.
    ASSERT_TRUE(file.OpenFromStorage(Storage(ObjectStream(5, 1, {Bytes(record.begin(), record.end() - 3)}))));
    ObjectStitches stitches;
    file.ReadStitches(stitches, COru3ObjectFile::kCondensedKind);
    // Of the seven, the entry without 0x80, the start marker and the two entries inside the
    // stretch drop out. The markers share 0x87 0x7F and differ in the third byte, 0x04 for the
    // start and 0x05 for the end.
    ASSERT_EQ(stitches.condensed.size(), 3U);
    const auto* first = dynamic_cast<const CCondensedPoint*>(stitches.condensed[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetFunction(), 0x80);
    EXPECT_EQ(first->GetX(), 16);
    EXPECT_EQ(first->GetY(), -10);
    EXPECT_EQ(stitches.condensed[1]->GetBytes(), (CEmbData::Bytes{0x87, 0x7F, 0x05, 0x00, 0x00}));
    EXPECT_EQ(stitches.condensed[2]->GetBytes(), (CEmbData::Bytes{0x86, 0x0A, 0x0B, 0x0C, 0x0D}));
    EXPECT_TRUE(stitches.expanded.empty());
}

TEST(OlderObjectFile, ExpandedStitchesTakeTheEntriesBelowTheStitchBit)
{
    const Bytes record
        = Entries({{0x00, 0x10, 0x00, 0x20, 0x00}, {0x80, 0x01, 0x00, 0x01, 0x00}, {0x01, 0xF6, 0xFF, 0x05, 0x00}});
    // The kind decides what is taken. Kind 2 takes the first and third entries, whose function
    // byte lacks 0x80; kind 3 adds nothing to the expanded list from the same record.
    for (const int kind : {2, 3}) {
        CZivFile file("/nonexistent");
        ASSERT_TRUE(file.OpenFromStorage(Storage(ObjectStream(5, 1, {record}))));
        ObjectStitches stitches;
        file.ReadStitches(stitches, kind);
        if (kind == 3) {
            EXPECT_TRUE(stitches.expanded.empty());
            continue;
        }
        ASSERT_EQ(stitches.expanded.size(), 2U);
        EXPECT_EQ(stitches.expanded[1].GetFunctionCode(), 1);
        EXPECT_EQ(stitches.expanded[1].GetPoint(), (IntPoint{-10, 5}));
    }
}

TEST(OlderObjectFile, PlacementAndObjectHeadersFollowTheRecords)
{
    const Bytes placement = RecordBuilder(23).Int16(8, 1).Int16(16, -5).Byte(18, 9).Int16(19, 300).Int16(21, 7).Get();
    Bytes stream = ObjectStream(5, 1, {placement});
    // An object header follows the record without a length prefix. The first ReadObjectHeader uses
    // up these bytes, so the second finds the end and returns false.
    stream.insert(stream.end(), {2, 0, 0, 0, 0, 0, 0});
    CZivFile file("/nonexistent");
    ASSERT_TRUE(file.OpenFromStorage(Storage(stream)));
    file.ReadPlacement();
    EXPECT_EQ(file.Placement().values, (std::array<std::int16_t, 5>{1, 0, 0, 0, -5}));
    EXPECT_EQ(file.Placement().byte18, 9);
    EXPECT_EQ(file.Placement().value19, 300);
    EXPECT_EQ(file.Placement().value21, 7);
    std::uint8_t header[COru3ObjectFile::kHeaderBytes] = {};
    EXPECT_TRUE(file.ReadObjectHeader(header));
    EXPECT_EQ(header[0], 2);
    EXPECT_FALSE(file.ReadObjectHeader(header));
}

TEST(OlderObjectFile, WithoutTheObjectStreamNothingIsRead)
{
    const testing::TempFolder folder;
    std::ofstream(folder / "plain.oef") << "not a compound file";
    COefFile plain(folder.Path());
    EXPECT_FALSE(plain.Open(folder / "plain.oef"));
    EXPECT_FALSE(plain.Open(folder / "missing.oef"));

    CZivFile other(folder.Path());
    // A compound storage is not enough; the stream must have the expected name. After a failed
    // opening the reads below do nothing and leave their targets as they were.
    EXPECT_FALSE(other.OpenFromStorage(std::make_shared<const CompoundStreams>(CompoundStreams{{"Contents", {1, 2}}})));
    EXPECT_FALSE(other.HasStream());
    std::uint8_t header[COru3ObjectFile::kHeaderBytes] = {};
    EXPECT_FALSE(other.ReadObjectHeader(header));
    EXPECT_EQ(other.ReadBlock(header, sizeof header), 0U);
    ObjectDefaults defaults;
    ObjectStitches stitches;
    other.ReadRunParams(defaults, 1);
    other.ReadStitches(stitches, 1);
    EXPECT_EQ(defaults.run.style, 0);
    EXPECT_TRUE(stitches.condensed.empty());
}

TEST(OlderObjectFile, ALengthBeyondTheStreamReadsWhatIsLeft)
{
    Bytes stream = ObjectStream(5, 1, {});
    // The prefix reads 0x7FFFFFFF while five bytes follow. The reader has to limit the length to
    // these, which make one condensed entry, and stands at the end of the stream afterwards.
    stream.insert(stream.end(), {0xFF, 0xFF, 0xFF, 0x7F, 0x80, 0x01, 0x00, 0x02, 0x00});
    CZivFile file("/nonexistent");
    ASSERT_TRUE(file.OpenFromStorage(Storage(stream)));
    ObjectStitches stitches;
    file.ReadStitches(stitches, 1);
    EXPECT_EQ(stitches.condensed.size(), 1U);
    std::uint8_t header[COru3ObjectFile::kHeaderBytes] = {};
    EXPECT_FALSE(file.ReadObjectHeader(header));
}

} // namespace
} // namespace corvantia
