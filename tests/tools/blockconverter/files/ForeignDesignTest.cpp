/*
 * Builds object files byte by byte, has CRefDesign::LoadRef turn them into blocks, and checks the
 * geometry, parameters and stitches that come out. A file is the 102 byte header from Header
 * followed by records wrapped by Framed; AddObject and AddSingleStitch append to the same buffer,
 * so the order of the calls is the order of the blocks. WriteAll then puts the buffer at the path
 * held by ForeignFiles. Stitches come from a second file with the same stem, which must exist
 * before the load if the object blocks are to have any.
 */
#include "tools/blockconverter/design/RefDesign.h"
#include "tools/blockconverter/files/StitchFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace corvantia::kestrol {
namespace {

using corvantia::testing::TempFolder;
using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::int16_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

void Put32(Bytes& b, std::int32_t v)
{
    for (int k = 0; k < 4; ++k)
        b.push_back(std::uint8_t(v >> (8 * k)));
}

// The length stands before and after the body and counts the body alone, so a 16 byte body takes
// 24 bytes in the file.
void Framed(Bytes& file, const Bytes& body)
{
    Put32(file, std::int32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    Put32(file, std::int32_t(body.size()));
}

/// An object record of the stored type and kind number, its stitches first .. last.
void AddObject(Bytes& file, std::int16_t type, std::int16_t kind, std::int32_t first, std::int32_t last,
    std::initializer_list<std::pair<std::size_t, std::int16_t>> params, const Bytes& lists)
{
    // The lists start at body offset 226, after 68 bytes of head and 158 of parameters. Fields are
    // copied in host byte order, which matches the low-byte-first lengths from Put32 only on a
    // little-endian machine.
    Bytes body(68, 0);
    std::memcpy(body.data() + 2, &type, 2);
    std::memcpy(body.data() + 4, &kind, 2);
    std::memcpy(body.data() + 6, &first, 4);
    std::memcpy(body.data() + 10, &last, 4);
    const std::int32_t marker = 123456789;
    std::memcpy(body.data() + 24, &marker, 4);
    Bytes p(158, 0);
    // Offsets count bytes from the start of the parameters. Those at 0, 12 and 16 give list sizes
    // as twice the index of the last point: 20 means 20 / 2 + 1 = 11 points, 0 means one point and
    // -1 means none.
    for (const auto& [at, v] : params)
        std::memcpy(p.data() + at, &v, 2);
    std::strcpy(reinterpret_cast<char*>(p.data() + 132), "leaf");
    body.insert(body.end(), p.begin(), p.end());
    body.insert(body.end(), lists.begin(), lists.end());
    Framed(file, body);
}

void AddSingleStitch(Bytes& file, std::int32_t index, std::int16_t x, std::int16_t y, std::int16_t code)
{
    Bytes body(16, 0);
    std::memcpy(body.data(), &index, 4);
    std::memcpy(body.data() + 8, &code, 2);
    std::memcpy(body.data() + 10, &x, 2);
    std::memcpy(body.data() + 12, &y, 2);
    Framed(file, body);
}

Bytes Header()
{
    Bytes h(102, 0);
    h[0] = 11;
    h[1] = 40;
    // The origin is stored in two parts that the loader adds up: x is 100 + 5 = 105 and y is 200 -
    // 7 = 193. v is an int, so copying two bytes takes its low half on a little-endian machine.
    for (const auto& [at, v] : {std::pair{2, 100}, {4, 200}, {6, 5}, {8, -7}})
        std::memcpy(h.data() + at, &v, 2);
    std::strcpy(reinterpret_cast<char*>(h.data() + 12), "Leaves");
    return h;
}

Bytes Values(std::initializer_list<std::int16_t> values)
{
    Bytes b;
    for (const std::int16_t v : values)
        Put16(b, v);
    return b;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

/// A fill whose outline holds three groups, and whose first flag asks for option 0x100 and fill form 1.
Bytes FillLists()
{
    // The pairs starting with -30000 and -31000 end a group and become no points, yet they take up
    // a slot in the outline flags: 11 stored pairs need 11 flag bytes but leave nine points.
    return Join({Values({0, 0, 10, 0, 10, 10, -30000, 0, 2, 2, 4, 2, 4, 4, -31000, 0, 6, 6, 7, 6, 7, 7}), // outline
        Values({1, 2, 3, 4, 0, 0, 20, 0}), // key points: entry, exit, direction line
        Values({50, 51}), // further, one point
        Bytes{0x51, 0, 0, 0, 2, 0, 0, 1, 0, 0, 0}, // outline flags
        Values({-29970, 0, 8, 9}), // extra
        Bytes{3}}); // further flags
}

void WriteAll(const std::string& path, const Bytes& bytes)
{
    // The stream is a temporary that closes at the end of the statement, so the bytes are written
    // out before a loader opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct ForeignFiles {
    TempFolder folder;
    // Initialised from folder, so it has to stay declared after it.
    std::string path = (folder / "leaves.obj").string();

    void WriteStitches(int count)
    {
        CRefDesign stitches;
        auto block = std::make_unique<AnalysedBlock>();
        // Fifty stitches go to a row through the integer division: stitch 120 lies at x 20, y 2.
        for (int i = 0; i < count; ++i)
            block->stitches.push_back({float(i % 50), float(i / 50), 0, 0});
        stitches.Blocks().push_back(std::move(block));
        ASSERT_EQ(WriteStitchFile(stitches, (folder / "leaves.xxx").string()), 1);
    }
};

TEST(ForeignDesign, BuildsBlocksFromObjectsAndSingleStitches)
{
    ForeignFiles files;
    Bytes file = Header();
    // Stitches 10 to 299 inclusive are 290, all within the 300 written below. The third object
    // asks for 10 to 500, which runs past them and yields no stitches rather than a shortened
    // range.
    AddObject(file, 4, 5, 10, 299, {{0, 20}, {4, 25}, {12, 2}, {16, 0}}, FillLists());
    AddSingleStitch(file, 300, 40, -9, 8);
    AddObject(file, 4, 5, 10, 500, {{0, 20}, {12, 2}, {16, 0}}, FillLists());
    WriteAll(files.path, file);

    // The pass without stitches has to come first, because the stitch file stays in the folder
    // once written. The geometry expected is the same in both passes.
    for (const bool withStitches : {false, true}) {
        if (withStitches)
            files.WriteStitches(300);
        CRefDesign design;
        ASSERT_EQ(design.LoadRef(files.path), 1);
        EXPECT_EQ(design.StitchesInvalid, withStitches ? 0 : 1);
        EXPECT_EQ(design.DesignName, "Leaves");
        EXPECT_EQ(design.OriginX, 105);
        EXPECT_EQ(design.OriginY, 193);
        EXPECT_EQ(design.Scale, 1.0);
        ASSERT_EQ(design.GetBlockCount(), 3);
        EXPECT_EQ(design.GetStitchCount(0), withStitches ? 290 : 0);
        EXPECT_EQ(design.GetStitchCount(2), 0) << "a range past the stitches";

        const AnalysedBlock& fill = *design.GetBlock(0);
        ASSERT_EQ(fill.kind, AnalysedBlock::kFillArea);
        EXPECT_EQ(fill.params->Spacing(), 2.5f);
        EXPECT_EQ(fill.params->StitchKind(), 5);
        EXPECT_EQ(fill.params->Options() & 0x120, 0x120);
        EXPECT_EQ(fill.params->bytes[135], 1);
        const BlockGeometry& g = *fill.geometry;
        EXPECT_EQ(g.contourSizes, (SizeList{3, 3, 3}));
        EXPECT_EQ(g.points[0].flag, 1);
        EXPECT_EQ(g.points[3].flag, 0);
        EXPECT_EQ(g.points[6].flag, 2) << "the group after the second kind of end";
        EXPECT_EQ(g.entryPoint.x, 1.0f);
        EXPECT_EQ(g.exitPoint.y, 4.0f);
        ASSERT_EQ(g.rungs.size(), 1u);
        EXPECT_EQ(g.rungs[0].rightX, 20.0f);
        EXPECT_EQ(g.innerSizes, (SizeList{1}));
        EXPECT_EQ(g.inner[0].flag, 3);
        EXPECT_EQ(g.namesA, (std::vector<std::string>{"leaf"}));
        EXPECT_EQ(g.listBSizes, (SizeList{2}));
        // The extra pair (-29970, 0) stays in the list as an entry whose flag is its distance from
        // -30000, here 30. Unlike the end of an outline group it therefore counts towards the size
        // of 2.
        EXPECT_EQ(g.listB[0].flag, 30) << "a marker";
        EXPECT_EQ(g.listB[1].x, 8.0f);

        const AnalysedBlock& single = *design.GetBlock(1);
        EXPECT_EQ(single.kind, AnalysedBlock::kSingle);
        EXPECT_EQ(single.position.x, 40.0f);
        EXPECT_EQ(single.position.y, -9.0f);
        EXPECT_EQ(single.functionCode, 8);
    }
}

TEST(ForeignDesign, ArcFormsOfRunsWithACircle)
{
    // For 150 the first point is the centre (5, 5) of the circle through (0, 0), (10, 0) and (0,
    // 10), and (10, 0) itself drops out. For 250 the third point lies half a step beyond the
    // second: 3 + 3 / 2 = 4.5 and 1 + 1 / 2 = 1.5. Kinds 30 and 304 keep the first three and the
    // first two outline points.
    struct Case {
        std::int16_t stitchKind;
        std::int16_t stored;
        std::vector<FloatPoint> points;
    } cases[] = {
        {150, 50, {{5, 5}, {0, 0}, {3, 1}, {0, 10}, {2, 2}}},
        {250, 21, {{0, 0}, {3, 1}, {4.5f, 1.5f}}},
        {30, 30, {{0, 0}, {3, 1}, {10, 0}}},
        {304, 1, {{0, 0}, {3, 1}}},
    };
    for (const Case& c : cases) {
        ForeignFiles files;
        Bytes file = Header();
        // Which lists follow, and in what order, depends on the stored type. Type 5 has no outline
        // flags and puts the key points last, whereas type 4 in FillLists has them second.
        const Bytes lists = Join({Values({0, 0, 3, 1, 10, 0, 0, 10, 2, 2, 9, 9}), // outline, six points
            Values({0, 0}), Bytes{0}, // further and its flags
            Values({0, 0, 0, 0, 0, 0, 0, 0})}); // key points
        AddObject(file, 5, c.stitchKind, 0, 0, {{0, 10}, {12, -1}, {16, 0}}, lists);
        WriteAll(files.path, file);
        CRefDesign design;
        ASSERT_EQ(design.LoadRef(files.path), 1);
        ASSERT_EQ(design.GetBlockCount(), 1);
        const AnalysedBlock& run = *design.GetBlock(0);
        ASSERT_EQ(run.kind, AnalysedBlock::kStoredRun);
        EXPECT_EQ(run.params->StitchKind(), c.stored) << c.stitchKind;
        const BlockGeometry& g = *run.geometry;
        ASSERT_EQ(g.points.size(), c.points.size()) << c.stitchKind;
        EXPECT_EQ(g.contourSizes, (SizeList{std::int32_t(c.points.size())}));
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_NEAR(g.points[i].x, c.points[i].x, 1e-5) << c.stitchKind << " point " << i;
            EXPECT_NEAR(g.points[i].y, c.points[i].y, 1e-5) << c.stitchKind << " point " << i;
        }
    }
}

TEST(ForeignDesign, ColumnsBecomeRungsWithMarksAndWidths)
{
    ForeignFiles files;
    Bytes file = Header();
    // The group end takes a slot in the second rail, both sets of flags and the widths too, so the
    // third entry of each is only a placeholder. Four stored pairs leave three rungs.
    const Bytes lists = Join({Values({0, 0, 10, 0, -30000, 0, 20, 0}), // outline: groups of two and one
        Values({0, 5, 10, 5, 0, 0, 20, 5}), // second rail
        Values({7, 8}), // further, one point
        Bytes{0x11, 0, 0, 0}, Bytes{0, 3, 0, 0}, // flags of both rails
        Values({25, 30, 0, 40}), // widths
        Bytes{0}, // further flags
        Values({1, 2, 3, 4, 0, 0, 0, 0})}); // key points
    AddObject(file, 9, 4, 0, 0, {{0, 7}, {12, 5}, {16, 0}}, lists);
    WriteAll(files.path, file);
    CRefDesign design;
    ASSERT_EQ(design.LoadRef(files.path), 1);
    ASSERT_EQ(design.GetBlockCount(), 1);
    const AnalysedBlock& column = *design.GetBlock(0);
    ASSERT_EQ(column.kind, AnalysedBlock::kColumn);
    EXPECT_EQ(column.params->StitchKind(), 1) << "a satin stitch kind becomes 1";
    EXPECT_EQ(column.params->Options() & 0x120, 0x120);
    const BlockGeometry& g = *column.geometry;
    EXPECT_EQ(g.rungCount, (SizeList{2, 1}));
    ASSERT_EQ(g.rungs.size(), 3u);
    EXPECT_EQ(g.rungs[0].leftMark, 1);
    EXPECT_EQ(g.rungs[1].rightMark, 1);
    EXPECT_EQ(g.rungs[1].rightY, 5.0f);
    // The width travels as the bit pattern of a float, in units ten times the stored ones: 40
    // becomes 4.0. It comes from the fourth slot, as the group end used up the third.
    EXPECT_EQ(std::bit_cast<float>(g.rungs[2].spare), 4.0f);
    EXPECT_EQ(g.innerSizes, (SizeList{1}));
    EXPECT_TRUE(g.listB.empty()) << "no extra list without its flag";
}

TEST(ForeignDesign, AHeaderAloneOrAnUnknownFileGivesNothing)
{
    ForeignFiles files;
    WriteAll(files.path, Header());
    CRefDesign design;
    EXPECT_EQ(design.LoadRef(files.path), 0);
    // Replaces the valid header with bytes of 7, so the first byte is no longer the 11 that Header
    // writes.
    WriteAll(files.path, Bytes(300, 7));
    EXPECT_EQ(design.LoadRef(files.path), 0);
}

} // namespace
} // namespace corvantia::kestrol
