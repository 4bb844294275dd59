/*
 * Builds small CMX drawings byte by byte in memory and checks the paths that CCmxReader makes of
 * them. Bytes writes numbers in one byte order; Drawing uses it to assemble records and chunks,
 * and File() joins the chunks, in the order they were added, into a RIFF or RIFX container.
 * Square() supplies a complete drawing with colour, outline and pen tables, which some tests
 * change before reading. The byte order has to be chosen before the first chunk is built, because
 * finished bytes are never swapped.
 */
#include "artwork/vector/CmxReader.h"
#include "geometry/points/PointKinds.h"
#include "platform/graphics/ColorRef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

namespace corvantia {
namespace {

/// Bytes in the order of the drawing being written.
struct Bytes {
    bool big = false;
    std::vector<std::uint8_t> data;

    Bytes& U8(int v)
    {
        data.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    // Emits size bytes of v, lowest byte first or, when big is set, highest first. 0x0102 with
    // size 2 becomes 02 01 or 01 02.
    Bytes& Value(std::uint64_t v, int size)
    {
        for (int i = 0; i < size; ++i)
            data.push_back(static_cast<std::uint8_t>(v >> (8 * (big ? size - 1 - i : i))));
        return *this;
    }
    // The cast to an unsigned type of the written width turns -1 into 0xFFFF, which Record() uses
    // to mark a long length.
    Bytes& U16(int v) { return Value(static_cast<std::uint16_t>(v), 2); }
    Bytes& U32(std::int64_t v) { return Value(static_cast<std::uint32_t>(v), 4); }
    Bytes& F64(double v) { return Value(std::bit_cast<std::uint64_t>(v), 8); }
    // Copies the other buffer as it stands, so both must have been made with the same byte order;
    // Drawing::New() sees to that.
    Bytes& Add(const Bytes& other)
    {
        data.insert(data.end(), other.data.begin(), other.data.end());
        return *this;
    }
    /// A tag with its data; its size counts the tag byte and the size itself.
    Bytes& Tag(int tag, const Bytes& body)
    {
        U8(tag).U16(static_cast<int>(body.data.size()) + 3);
        return Add(body);
    }
    Bytes& End() { return U8(255); }
};

// Holds the chunks as pairs of id and body. The settings are used at the moment a chunk or record
// is written, so changing one later leaves the chunks already added as they were.
struct Drawing {
    bool big = false;
    char coordinateSize = '4';
    double factor = 1.0 / 254.0;
    std::vector<std::pair<std::string, Bytes>> chunks;

    Bytes New() const { return Bytes{big, {}}; }

    /// The header: byte order and coordinate size, inches, and file units of 1/254 inch (one design unit).
    void Cont()
    {
        Bytes cont = New();
        // Pads to offset 48, where the byte order mark goes, so that the coordinate size lands at
        // offset 52. The later resize calls move the write position to 62 and bring the whole body
        // to 116 bytes.
        cont.data.resize(48, ' ');
        cont.U8(big ? '4' : '2').U8(0).U8(0).U8(0).U8(coordinateSize).U8(0);
        cont.data.resize(62, ' ');
        cont.U16(64).F64(factor);
        cont.data.resize(116, 0);
        chunks.emplace_back("cont", cont);
    }

    // The length counts itself and the command: 2 + 2 bytes in the short form, 2 + 4 + 2 in the
    // long one. A body of a lone end tag gives 5, or 9 after the 0xFFFF mark.
    Bytes Record(int command, const Bytes& tags, bool longLength = false) const
    {
        Bytes record = New();
        if (longLength)
            record.U16(-1).U32(static_cast<std::int64_t>(tags.data.size()) + 8);
        else
            record.U16(static_cast<int>(tags.data.size()) + 4);
        record.U16(command);
        return record.Add(tags);
    }

    /// A poly-curve of sub-paths (first point of each a start) with fill and outline numbers (-1 for none).
    Bytes Curve(
        const std::vector<std::vector<std::pair<int, int>>>& parts, int fill, int outline, int fillType = 1) const
    {
        Bytes attributes = New();
        // Bit 0 announces a fill and bit 1 an outline, and their blocks follow in that order.
        // Passing -1 drops both the bit and the block, which keeps the two in step.
        attributes.U8((fill >= 0 ? 1 : 0) | (outline >= 0 ? 2 : 0));
        if (fill >= 0) {
            Bytes uniform = New();
            uniform.Tag(1, New().U16(fill).U16(0)).End();
            Bytes fillList = New();
            fillList.Tag(1, New().U16(fillType).Add(uniform)).End();
            attributes.Add(fillList);
        }
        if (outline >= 0)
            attributes.Add(New().Tag(1, New().U16(outline)).End());
        Bytes path = New();
        int count = 0;
        for (const auto& part : parts)
            count += static_cast<int>(part.size());
        // All sub-paths share one count. The coordinates of every point come first, then one type
        // byte per point; those bytes alone show where a sub-path begins, with 0 for its first
        // point and 64 for the others.
        path.U16(count);
        for (const auto& part : parts)
            for (const auto& [x, y] : part)
                path.U32(x).U32(y);
        for (const auto& part : parts)
            for (std::size_t i = 0; i < part.size(); ++i)
                path.U8(i == 0 ? 0 : 64);
        return Record(67, New().Tag(1, attributes).Tag(2, path).End());
    }

    std::vector<std::uint8_t> File() const
    {
        Bytes file = New();
        for (const char c : std::string(big ? "RIFX" : "RIFF"))
            file.U8(c);
        // The container size stays zero, so the expected results also depend on the reader finding
        // the chunks without it.
        file.U32(0);
        for (const char c : std::string("CMX1"))
            file.U8(c);
        for (const auto& [id, body] : chunks) {
            for (const char c : id)
                file.U8(c);
            file.U32(static_cast<std::int64_t>(body.data.size())).Add(body);
            // RIFF chunks start on even offsets. The padding byte is not part of the size written
            // above.
            if (body.data.size() % 2)
                file.U8(0);
        }
        return file.data;
    }
};

/// A drawing of a red-filled square with an outline of colour 2 and pen 1, a layer start before it, then the
/// tables after the page.
Drawing Square(bool big, int penWidth = 10)
{
    Drawing d;
    d.big = big;
    d.Cont();
    Bytes page = d.New();
    page.Add(d.Record(9, d.New().End()));
    page.Add(d.Record(11, d.New().End()));
    page.Add(d.Curve({{{0, 0}, {100, 0}, {100, 100}, {0, 100}}}, 1, 1));
    d.chunks.emplace_back("page", page);
    // Entries are numbered from 1 in table order: the curve's fill number 1 picks the red entry,
    // and the outline entry below names colour 2.
    Bytes colours = d.New();
    colours.U16(2);
    colours.Tag(1, d.New().U8(5).U8(0)).Tag(2, d.New().U8(255).U8(0).U8(0)).End();
    colours.Tag(1, d.New().U8(2).U8(0)).Tag(2, d.New().U8(100).U8(0).U8(0).U8(0)).End();
    d.chunks.emplace_back("rclr", colours);
    Bytes outlines = d.New();
    outlines.U16(1).Tag(1, d.New().U16(0).U16(0).U16(2).U16(0).U16(1).U16(0)).End();
    d.chunks.emplace_back("rotl", outlines);
    Bytes pens = d.New();
    pens.U16(1).Tag(1, d.New().U32(penWidth).U16(0).U32(0).U16(1)).End();
    d.chunks.emplace_back("rpen", pens);
    return d;
}

struct Read {
    CVectorConversion::PathList paths;
    int result = 0;
    explicit Read(const Drawing& drawing) { result = CCmxReader().Read(drawing.File(), paths); }
};

TEST(CmxReader, PolyCurveTakesItsColoursWidthAndLayerFromTablesAfterThePage)
{
    const Read read(Square(false));
    EXPECT_EQ(read.result, 1);
    ASSERT_EQ(read.paths.size(), 1u);
    const ImportedPath& square = *read.paths[0];
    EXPECT_TRUE(square.IsFill());
    EXPECT_EQ(square.fillColor, static_cast<int>(MakeColorRef(255, 0, 0)));
    // The second colour's bytes 100, 0, 0, 0 are full cyan, hence no red and full green and blue.
    EXPECT_EQ(square.lineColor, static_cast<int>(MakeColorRef(0, 255, 255)));
    // At the default factor one file unit is one design unit, so the pen of 10 stays 10.
    EXPECT_NEAR(square.lineWidth, 10.0, 1e-9);
    EXPECT_EQ(square.group, 1);
    ASSERT_EQ(square.points.size(), 4u);
    EXPECT_EQ(square.points[0].kind, PointKind::OutlineStart);
    EXPECT_NEAR(square.points[2].position.x, 100.0, 1e-9);
    EXPECT_NEAR(square.points[2].position.y, 100.0, 1e-9);
}

TEST(CmxReader, BigEndianDrawingReadsAsTheLittleEndianOne)
{
    // Both drawings come from the same calls, so a field read in the wrong byte order shows up as
    // a difference between them.
    const Read little(Square(false));
    const Read big(Square(true));
    ASSERT_EQ(big.paths.size(), little.paths.size());
    EXPECT_EQ(big.paths[0]->fillColor, little.paths[0]->fillColor);
    EXPECT_EQ(big.paths[0]->lineColor, little.paths[0]->lineColor);
    EXPECT_EQ(big.paths[0]->lineWidth, little.paths[0]->lineWidth);
    for (std::size_t i = 0; i < little.paths[0]->points.size(); ++i)
        EXPECT_EQ(big.paths[0]->points[i].position, little.paths[0]->points[i].position);
}

TEST(CmxReader, SixteenBitDrawingGivesNothing)
{
    Drawing d = Square(false);
    // Cont() appends, so the old header is removed first and the new one is then rotated from the
    // end to the front. The other chunks keep their order.
    d.chunks.erase(d.chunks.begin());
    d.coordinateSize = '2';
    d.Cont();
    std::rotate(d.chunks.begin(), d.chunks.end() - 1, d.chunks.end());
    const Read read(d);
    EXPECT_EQ(read.result, 0);
    EXPECT_TRUE(read.paths.empty());
}

TEST(CmxReader, OutlineWithoutFillIsOneLinePerSubPath)
{
    Drawing d;
    d.Cont();
    Bytes page = d.New();
    // Without a fill the two sub-paths become two paths, of 2 and 3 points. The filled curve after
    // it keeps both sub-paths in one path of 3 + 3 points.
    page.Add(d.Curve({{{0, 0}, {10, 0}}, {{0, 10}, {10, 10}, {10, 20}}}, -1, 1));
    page.Add(d.Curve({{{0, 0}, {10, 0}, {10, 10}}, {{2, 2}, {4, 2}, {4, 4}}}, 1, -1));
    d.chunks.emplace_back("page", page);
    const Read read(d);
    ASSERT_EQ(read.paths.size(), 3u);
    EXPECT_FALSE(read.paths[0]->IsFill());
    EXPECT_EQ(read.paths[0]->points.size(), 2u);
    EXPECT_EQ(read.paths[1]->points.size(), 3u);
    EXPECT_TRUE(read.paths[2]->IsFill());
    EXPECT_EQ(read.paths[2]->points.size(), 6u);
}

TEST(CmxReader, PenNarrowerThanAUnitGivesWidthOne)
{
    // At half a design unit per file unit these pens come to 0 and 0.5, both below the minimum of
    // 1. The point at 100 moves to 50, which shows that the scale was applied to the points.
    for (const int width : {0, 1}) {
        Drawing d = Square(false, width);
        // File units of half a design unit.
        d.factor = 0.5 / 254.0;
        d.chunks.erase(d.chunks.begin());
        d.Cont();
        std::rotate(d.chunks.begin(), d.chunks.end() - 1, d.chunks.end());
        const Read read(d);
        ASSERT_EQ(read.paths.size(), 1u);
        EXPECT_EQ(read.paths[0]->lineWidth, 1.0);
        EXPECT_NEAR(read.paths[0]->points[2].position.x, 50.0, 1e-9);
    }
}

TEST(CmxReader, LongRecordsFillTypesAndJumps)
{
    Drawing d;
    d.Cont();
    Bytes page = d.New();
    // A record with a 32-bit length, then a fill of a kind that is neither uniform nor fountain.
    page.Add(d.Record(11, d.New().End(), true));
    page.Add(d.Curve({{{0, 0}, {10, 0}, {10, 10}}}, 1, -1, 7));
    // A jump back to the start of the chunk fails the page there.
    page.Add(d.Record(111, d.New().Tag(1, d.New().U32(12)).End()));
    // A well-formed curve, which would add a second path if reading went on after the jump.
    page.Add(d.Curve({{{0, 0}, {10, 0}, {10, 10}}}, 1, -1));
    d.chunks.emplace_back("page", page);
    const Read read(d);
    ASSERT_EQ(read.paths.size(), 1u);
    EXPECT_EQ(read.paths[0]->group, 1);
    EXPECT_EQ(read.paths[0]->fillColor, 0);
}

TEST(CmxReader, RecordShorterThanItsHeaderEndsThePage)
{
    Drawing d;
    d.Cont();
    Bytes page = d.New();
    // A length of 2 cannot cover the 4 bytes of length and command. The valid curve after it must
    // not be reached.
    page.U16(2).U16(67);
    page.Add(d.Curve({{{0, 0}, {10, 0}, {10, 10}}}, 1, -1));
    d.chunks.emplace_back("page", page);
    EXPECT_TRUE(Read(d).paths.empty());
}

} // namespace
} // namespace corvantia
