/*
 * Checks the JEF thread table and the loading, mending, drawing and writing of JEF designs. Tests
 * that need an image get one from JefFrom, which runs the short stitch program kTwoColours through
 * the converter; they then overwrite fields with PutAt, or add and remove bytes, before a loader
 * sees the result. The patches rely on fixed byte offsets: 0 holds the stitch offset, 24 the
 * colour count, 28 the stitch units, and the colour codes start at 116.
 */
#include "formats/jef/JefDesign.h"
#include "formats/jef/JefConvert.h"
#include "formats/jef/JefThreadTable.h"
#include "platform/graphics/RecordingSurface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace corvantia {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Overwrites four bytes in place and never grows the buffer, so at + 4 must not pass its end. The
// bytes land in the host's order, which matches the file's fields on a little-endian machine.
void PutAt(Bytes& b, std::size_t at, std::uint32_t v)
{
    std::memcpy(b.data() + at, &v, 4);
}

// Gives a signed result so that it can be added to iterators and reduced by a count; it suits
// values below 2^31.
int U32At(const Bytes& b, std::size_t at)
{
    int v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

/// A JEF image made by the converter from expanded bytes, colours numbered from 1.
Bytes JefFrom(const Bytes& exp)
{
    // The converter fills a buffer that its caller provides, so the size has to be computed from
    // the same bytes first.
    Bytes jef(static_cast<std::size_t>(ComputeJefSizeFromExp(exp.data(), static_cast<int>(exp.size()))));
    int size = 0;
    ConvertExpToJef(exp.data(), static_cast<int>(exp.size()), jef.data(), &size);
    return jef;
}

// Stitches (10, 0) and (0, 10), a colour change without travel, a stitch of (-10, 0), since 0xF6
// is -10 as a signed byte, and the end record. The needle passes (10, 0), (10, 10) and (0, 10),
// which is where the extents {0, 10, 10, 0} in the tests below come from.
const Bytes kTwoColours = {0x0A, 0x00, 0x00, 0x0A, 0x80, 0x01, 0, 0, 0xF6, 0x00, 0x80, 0x10};

TEST(JefThreadTable, CodesGiveTheirThreads)
{
    struct Case {
        int code;
        int row;
        const char* name;
        const char* number;
        ColorRef rgb;
    };
    // A code is not a row index: code 2 sits in row 4, and code 95 in row 82, the last of the 83
    // rows.
    const Case cases[] = {{1, 0, "Black", "002", 0x02000000}, {2, 4, "White", "001", 0x02FFFFFF},
        {78, 24, "Bamboo", "224", 0x0281ACE3}, {95, 82, "GRAY5", "000", 0x02F0F0F0}};
    for (const Case& c : cases) {
        int row = -1;
        ColorRef rgb = 0;
        std::string name, number;
        ASSERT_TRUE(FindThreadByCode(c.code, &row, &rgb, &name, &number));
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(rgb, c.rgb);
    }
    // Codes below 1 and codes in the gap between 78 and 95 have no thread. The colour lookup falls
    // back to black for them, while the name and number lookups return false and leave the
    // caller's string alone.
    for (int missing : {0, -1, 79, 90}) {
        std::string out = "kept";
        EXPECT_EQ(GetThreadRgb(missing), 0x02000000u);
        EXPECT_FALSE(GetThreadChartName(missing, out));
        EXPECT_FALSE(GetThreadChartNumber(missing, out));
        EXPECT_EQ(out, "kept");
    }
    EXPECT_EQ(JefThreadCount(), 83);
}

TEST(JefDesign, LoadsConvertedImagesAndWritesThemBack)
{
    Bytes jef = JefFrom(kTwoColours);
    // The two codes replace the converter's 1 and 2. Code 0 is no table row, yet the document
    // names it "Any", with number "0" and colour 0.
    PutAt(jef, 116, 10);
    PutAt(jef, 120, 0);
    CJefDocument design;
    ASSERT_TRUE(design.LoadWithEnhancement(jef.data(), static_cast<int>(jef.size())));
    EXPECT_EQ(design.Colors(), 2);
    EXPECT_EQ(design.GetThreadName(0), "Red");
    EXPECT_EQ(design.GetThreadName(1), "Any");
    EXPECT_EQ(design.GetThreadNumber(1), "0");
    EXPECT_EQ(design.GetThreadColor(1), 0u);
    EXPECT_EQ(design.Header().extents, (JefExtents{0, 10, 10, 0}));
    EXPECT_EQ(design.WriteImage(), jef);
}

TEST(JefDesign, DamagedImagesDoNotLoad)
{
    const Bytes good = JefFrom(kTwoColours);
    struct Case {
        const char* name;
        std::size_t at;
        std::uint32_t value;
    };
    // Each value breaks one field of a good image. The two huge ones also catch size checks done
    // in 32 bits: 0x40000000 colours at four bytes each make 2^32, which wraps to 0, and twice
    // 0x7FFFFFFF is -2 when read as signed.
    const Case cases[] = {{"colour count below the blocks", 24, 1}, {"colour count above the blocks", 24, 3},
        {"end record before the last unit", 28, 9}, {"stitch offset inside the tables", 0, 120}, {"no colours", 24, 0},
        {"units beyond the data", 28, 0x7FFFFFFF}, {"colours beyond the data", 24, 0x40000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bad = good;
        PutAt(bad, c.at, c.value);
        CJefDocument design;
        EXPECT_FALSE(design.LoadWithEnhancement(bad.data(), static_cast<int>(bad.size())));
        EXPECT_FALSE(design.IsLoaded());
    }
    // 100 bytes end before the colour codes at 116, so not even the fixed header is complete.
    CJefDesign design;
    EXPECT_FALSE(design.LoadFromMemory(good.data(), 100));
}

TEST(JefDesign, LoadingMendsTheLeadingMoveAndTheExtents)
{
    Bytes jef = JefFrom(kTwoColours);
    PutAt(jef, 36, 400); // extents that disagree with the stitches
    PutAt(jef, 44, 560);
    CJefDesign design;
    ASSERT_TRUE(design.LoadFromMemory(jef.data(), static_cast<int>(jef.size())));
    EXPECT_EQ(design.Header().extents, (JefExtents{0, 10, 10, 0}));
    // The margin follows the mended extents: 550 - 0 = 550. Had the false left extent of 400 been
    // kept, it would be 150.
    EXPECT_EQ(design.Header().margins110[0], 550);

    // Stitch data that starts with a stitch gets a move in front.
    Bytes raw = jef;
    const int offset = U32At(raw, 0);
    raw.erase(raw.begin() + offset, raw.begin() + offset + 4);
    // A unit is two bytes, so the four bytes taken out lower the count by 2. Without this the
    // count would no longer match the data.
    PutAt(raw, 28, static_cast<std::uint32_t>(U32At(raw, 28) - 2));
    ASSERT_TRUE(design.LoadFromMemory(raw.data(), static_cast<int>(raw.size())));
    EXPECT_EQ(design.Header().stitchUnits, static_cast<std::uint32_t>(U32At(jef, 28)));
    EXPECT_EQ(design.StitchData()[1], 0x02);
}

TEST(JefDesign, WideDesignsLoseTheirMarginGroups)
{
    JefHeader header;
    // 560 is more than the 550 available on each side of the 110 mm hoop, and one side too wide
    // sets its whole group to -1. The 140 x 200 group still has room: 700 - 560 = 140.
    header.SetExtents({560, 0, 0, 0});
    EXPECT_EQ(header.margins110, (std::array<std::int32_t, 4>{-1, -1, -1, -1}));
    EXPECT_EQ(header.margins140x200, (std::array<std::int32_t, 4>{140, 1000, 700, 1000}));
}

Bytes WithBlock(Bytes jef, const Bytes& block)
{
    jef.insert(jef.end(), block.begin(), block.end());
    return jef;
}

Bytes ThreadRecordBlock(std::uint32_t colour, std::uint32_t rgb, std::int32_t number, const char* name)
{
    // The 48 counts the bytes after itself: the four of the record count and the 44 of the record.
    // The whole block is therefore 20 + 44 = 64 bytes.
    Bytes block = {'E', 'N', 'H', 'A', 'N', 'C', 'E', 1, 0, 0, 0, 0, 48, 0, 0, 0, 1, 0, 0, 0};
    Bytes record(44, 0);
    PutAt(record, 0, colour);
    PutAt(record, 4, rgb);
    PutAt(record, 8, static_cast<std::uint32_t>(number));
    // The name has the 32 bytes left after three four-byte fields; the zeroed record ends a
    // shorter name.
    std::memcpy(record.data() + 12, name, std::strlen(name));
    block.insert(block.end(), record.begin(), record.end());
    return block;
}

TEST(JefDesign, CustomThreadRecordsTakeThePlaceOfTheTable)
{
    const Bytes jef = WithBlock(JefFrom(kTwoColours), ThreadRecordBlock(1, 0x00336699, -1, "Own blue"));
    CJefDocument design;
    ASSERT_TRUE(design.LoadWithEnhancement(jef.data(), static_cast<int>(jef.size())));
    EXPECT_EQ(design.UsedRecords(), 1);
    EXPECT_EQ(design.GetThreadColor(1), 0x00336699u);
    EXPECT_EQ(design.GetThreadName(1), "Own blue");
    EXPECT_EQ(design.GetThreadNumber(1), "");
    EXPECT_EQ(design.GetSize(), static_cast<int>(jef.size()));
    EXPECT_EQ(design.WriteImage(), jef);

    // A buffer of the plain size takes the file without its block.
    Bytes plain(jef.size() - 64);
    EXPECT_EQ(design.Write(plain.data(), static_cast<int>(plain.size())), static_cast<int>(plain.size()));
}

TEST(JefDesign, EnhancementBlocksAreReadOnlyWhereTheyMayBe)
{
    const Bytes block = ThreadRecordBlock(0, 0x00112233, 5, "Mine");
    Bytes old = WithBlock(JefFrom(kTwoColours), block);
    PutAt(old, 4, 19);
    Bytes cut = WithBlock(JefFrom(kTwoColours), Bytes(block.begin(), block.end() - 1));
    Bytes untagged = WithBlock(JefFrom(kTwoColours), Bytes(40, 'x'));
    // An older version number, a block one byte short and a tail without the tag cost the design
    // only its records; the load itself must still succeed.
    for (const Bytes* image : {&old, &cut, &untagged}) {
        CJefDocument design;
        ASSERT_TRUE(design.LoadWithEnhancement(image->data(), static_cast<int>(image->size())));
        EXPECT_EQ(design.UsedRecords(), 0);
    }
}

TEST(JefDesign, JefPlusRecordsAndTag)
{
    Bytes jef = JefFrom(kTwoColours);
    // Comes to 212. The tables of two colours end at 132, so 80 extra bytes go in between, and the
    // stitch offset has to be moved to 212 afterwards.
    const int offset = 116 + 16 + 16 + 44 + 4 + 8 + 4 + 4;
    Bytes extra(offset - (116 + 16), 0);
    PutAt(extra, 0, 1);
    PutAt(extra, 4, 0);
    PutAt(extra, 8, 0x00ABCDEF);
    std::memcpy(extra.data() + 4 + 44 + 4, "TERLIN", 6);
    jef.insert(jef.begin() + 116 + 16, extra.begin(), extra.end());
    PutAt(jef, 0, static_cast<std::uint32_t>(offset));
    CJefDocument design;
    ASSERT_TRUE(design.LoadJefPlus(jef.data(), static_cast<int>(jef.size())));
    EXPECT_EQ(design.GetThreadColor(0), 0x00ABCDEFu);

    // Changes the tag in the assembled image, at 132 + 52 = 184. The record's colour must be used
    // whatever the tag says.
    std::memcpy(jef.data() + 116 + 16 + 4 + 44 + 4, "OTHERS", 6);
    ASSERT_TRUE(design.LoadJefPlus(jef.data(), static_cast<int>(jef.size())));
    EXPECT_EQ(design.GetThreadColor(0), 0x00ABCDEFu);
}

TEST(JefDesign, DrawsEachColourWithItsThread)
{
    Bytes jef = JefFrom(kTwoColours);
    PutAt(jef, 116, 10);
    PutAt(jef, 120, 12);
    CJefDesign design;
    ASSERT_TRUE(design.LoadFromMemory(jef.data(), static_cast<int>(jef.size())));
    RecordingSurface surface;
    design.Draw(&surface, 0, 0, 100.0f, 1);
    // The leading move lands where the first stitch ends and lifts the pen; the next stitch puts it down.
    const std::vector<std::string> expected
        = {"Pen ff0000 1 solid", "MoveTo 0 0", "MoveTo 10 0", "MoveTo 10 -10", "Pen 0b2f84 1 solid", "LineTo 0 -10"};
    std::vector<std::string> calls = surface.Calls();
    calls.pop_back(); // the old pen put back
    EXPECT_EQ(calls, expected);
}

} // namespace
} // namespace corvantia
