/*
 * Checks how pattern programs are read back into groups of design objects. Small builders assemble
 * a program from five-byte records and a needle side file from 128-byte records, ReadProgram
 * stores and loads them, and helpers such as Kinds and StitchesOf reduce the resulting groups to
 * values that are easy to compare. A block's stitches are placed where a repeat in the arrangement
 * calls them, and are multiplied by the needles of the side file. That side file therefore has to
 * exist before a program is read, and it determines how many copies come out.
 */
#include "designlib/shc/ShcPatternFile.h"

#include "colors/Oru4Palette.h"
#include "designlib/DesignDocument.h"
#include "designlib/DesignFormats.h"
#include "designlib/shc/NeedleExpansion.h"
#include "document/DesignImage.h"
#include "document/Oru4Doc.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "objects/functions/Borer.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/functions/MarkerFunctions.h"
#include "objects/functions/Markers.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PngFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace corvantia::designlib {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Groups = std::vector<std::unique_ptr<CDesign>>;
using testing::TempFolder;

// Both values are stored high byte first in 16 bits. Negative values come out in two's complement:
// -50 becomes 0xFF, 0xCE.
Bytes Rec(std::uint8_t code, int first = 0, int second = 0)
{
    return {code, static_cast<std::uint8_t>(first >> 8), static_cast<std::uint8_t>(first),
        static_cast<std::uint8_t>(second >> 8), static_cast<std::uint8_t>(second)};
}
// Spreads one 32-bit number over the two value fields, upper half first, so Num(0x85, 1) gives
// 0x85, 0, 0, 0, 1.
Bytes Num(std::uint8_t code, std::uint32_t number)
{
    return Rec(code, static_cast<int>(number >> 16), static_cast<int>(number & 0xFFFF));
}
/// Needle pattern `pattern` with `needle` as its first-needle value.
Bytes Np(int pattern, int needle)
{
    return Rec(0xFE, pattern, needle);
}

// Two records of five bytes, the same ten bytes that the writer puts in front of its own files.
const Bytes kHeader = {0xFF, 0xFF, 0x00, 0xA7, 0xE5, 0xFD, 0x05, 0xF5, 0xE1, 0x00};

Bytes Program(std::initializer_list<Bytes> records)
{
    Bytes program = kHeader;
    for (const Bytes& record : records)
        program.insert(program.end(), record.begin(), record.end());
    return program;
}

// Builds one needle pattern: a count in two bytes, high byte first, then one bit for each needle
// from the lowest bit up. Needles count from 1, so needle 1 is bit 0 of byte 2 and needle 9 is bit
// 0 of byte 3; the list {1, 3} gives a mask byte of 0x05. The 126 mask bytes reach as far as
// needle 1008.
Bytes SideRecord(int count, std::initializer_list<int> needles)
{
    Bytes record(128, 0);
    record[0] = static_cast<std::uint8_t>(count >> 8);
    record[1] = static_cast<std::uint8_t>(count & 0xFF);
    for (int needle : needles)
        record[2 + (needle - 1) / 8] |= static_cast<std::uint8_t>(1 << ((needle - 1) % 8));
    return record;
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// A side file whose pattern 1 has the given needles of `count`.
void WriteSide(const std::filesystem::path& pattern, int count, std::initializer_list<int> needles)
{
    // A pattern's number is its record index, so an empty record 0 has to come first to put
    // pattern 1 at byte 128.
    Bytes side = SideRecord(0, {});
    const Bytes first = SideRecord(count, needles);
    side.insert(side.end(), first.begin(), first.end());
    WriteFile(NeedleFilePath(pattern), side);
}

/// The pattern file's program, read back with the file's own side file.
struct ReadBack {
    // Stays false unless both Load and Read succeed. The groups can still hold designs placed
    // before a failing Read gave up.
    bool ok = false;
    Groups groups;
    std::vector<int> colours;
};

// The document is optional. Without one the stitches are still read, but scales do not reshape
// them.
ReadBack Read(const std::filesystem::path& path, COru4Doc* document = nullptr)
{
    ReadBack result;
    CBelrodSHCFile file(document);
    if (file.Load(path))
        result.ok = file.Read(result.groups, result.colours);
    return result;
}

// The name is the same for each program, so one WriteSide for P.PAT serves all the reads of a
// test, and each call replaces the program before it.
ReadBack ReadProgram(const TempFolder& folder, const Bytes& program, COru4Doc* document = nullptr)
{
    const auto path = folder / "P.PAT";
    WriteFile(path, program);
    return Read(path, document);
}

/// What each group holds, by the kinds of its objects.
std::string Kinds(const CDesign& group)
{
    // The first cast that fits decides the name, so a class derived from another one in this chain
    // has to be asked for before its base. An object of a kind not listed shows as a question mark
    // and makes a layout comparison fail.
    std::string kinds;
    for (const auto& child : group.Children()) {
        const COutlines* object = child.get();
        const char* kind = dynamic_cast<const CArrangeBlock*>(object) ? "ARR"
            : dynamic_cast<const CRepeatBegin*>(object)               ? "REP"
            : dynamic_cast<const CDesignCall*>(object)                ? "CALL"
            : dynamic_cast<const CDesignBlock*>(object)               ? "DES"
            : dynamic_cast<const CBlockEnd*>(object)                  ? "END"
            : dynamic_cast<const CNeedlePosition*>(object)            ? "NP"
            : dynamic_cast<const CExpStitch*>(object)                 ? "STI"
            : dynamic_cast<const CColorChange*>(object)               ? "CC"
            : dynamic_cast<const CBorer*>(object)                     ? "BORE"
            : dynamic_cast<const CScale*>(object)                     ? "SCALE"
            : dynamic_cast<const CMirror*>(object)                    ? "MIRROR"
                                                                      : "?";
        kinds += kinds.empty() ? kind : std::string(" ") + kind;
    }
    return kinds;
}

std::vector<std::string> Layout(const Groups& groups)
{
    std::vector<std::string> layout;
    for (const auto& group : groups)
        layout.push_back(Kinds(*group));
    return layout;
}

// Counts groups whose first object is a design block marker, which is one for each placement. The
// child count is tested first so that an empty group is not asked for its first child.
int PlacedDesigns(const Groups& groups)
{
    int count = 0;
    for (const auto& group : groups)
        count += group->GetChildCount() > 0 && dynamic_cast<const CDesignBlock*>(group->GetChild(0));
    return count;
}

// Joins the points of the group's stitch objects in child order. Borers and markers in between
// contribute nothing.
std::vector<CExpandedPoint> StitchesOf(const CDesign& group)
{
    std::vector<CExpandedPoint> points;
    for (const auto& child : group.Children())
        if (const auto* stitches = dynamic_cast<const CExpStitch*>(child.get()))
            points.insert(points.end(), stitches->m_stitches.begin(), stitches->m_stitches.end());
    return points;
}

// Gives one rectangle for each stitch object, so that objects can be compared separately. An
// object without bounds is left out, so callers check the number of rectangles before indexing.
std::vector<CRect2D> StitchBounds(const CDesign& group)
{
    std::vector<CRect2D> bounds;
    for (const auto& child : group.Children()) {
        CRect2D rect;
        if (dynamic_cast<const CExpStitch*>(child.get()) && child->GetBoundingRect(rect, 0))
            bounds.push_back(rect);
    }
    return bounds;
}

/// One design block of one needle (pattern 1 of one needle), called once by the arrangement.
Bytes OneBlockProgram(std::initializer_list<Bytes> body, std::initializer_list<Bytes> arrangement)
{
    // The block is opened and closed here, but the arrangement is appended as given. Callers
    // therefore supply its end records themselves: one for each 0x82 and one for the 0x86.
    Bytes program = Program({Num(0x85, 1), Np(1, 1)});
    for (const Bytes& record : body)
        program.insert(program.end(), record.begin(), record.end());
    const Bytes end = Rec(0x81);
    program.insert(program.end(), end.begin(), end.end());
    for (const Bytes& record : arrangement)
        program.insert(program.end(), record.begin(), record.end());
    return program;
}

TEST(ShcPatternReader, ReadsTheProgramsOwnStructure)
{
    TempFolder folder;
    WriteSide(folder / "P.PAT", 1, {1});

    // A bare header is a valid, empty program: reading succeeds with no groups and no colours.
    const ReadBack header = ReadProgram(folder, Program({}));
    EXPECT_TRUE(header.ok);
    EXPECT_TRUE(header.groups.empty());
    EXPECT_TRUE(header.colours.empty());

    // The file written for an empty design.
    ASSERT_TRUE(CBelrodSHCFile().Write({}, folder / "EMPTY.PAT"));
    const ReadBack empty = Read(folder / "EMPTY.PAT");
    ASSERT_TRUE(empty.ok);
    // The block stands first in the file, yet its group appears after the call and before the end
    // of the repeat. Blocks are placed where they are called, not where they are defined.
    EXPECT_EQ(Layout(empty.groups), (std::vector<std::string>{"ARR", "REP", "CALL", "DES NP END", "END", "END"}));
    EXPECT_EQ(empty.colours, std::vector<int>{1});

    // A call outside any repeat places the call alone.
    const ReadBack call
        = ReadProgram(folder, OneBlockProgram({Rec(0x01, 10, 0)}, {Num(0x86, 1), Num(0x84, 1), Rec(0x81)}));
    EXPECT_EQ(Layout(call.groups), (std::vector<std::string>{"ARR", "CALL", "END"}));

    // A run after the last block end still shows, and a trailing partial record is not read.
    Bytes open = Program({Num(0x85, 1), Np(1, 1), Rec(0x01, 10, 0), Rec(0x01, 0, 10)});
    // Two bytes are too few for a record, so the reader stops at the last complete one. The moves
    // (10, 0) and (0, 10) then add up to the end point (10, 10).
    open.insert(open.end(), {0x01, 0x00});
    const ReadBack unended = ReadProgram(folder, open);
    ASSERT_EQ(unended.groups.size(), 1u);
    EXPECT_EQ(StitchesOf(*unended.groups[0]).back().GetPoint2D(), CPoint2D(10, 10));
}

TEST(ShcPatternReader, RefusesWhatIsNoPatternFile)
{
    TempFolder folder;
    WriteSide(folder / "P.PAT", 1, {1});
    struct Case {
        const char* name;
        Bytes program;
    };
    // The second case has a correct header followed by another identification record whose last
    // byte is 0xE6 and not 0xE5, so such records are checked wherever they occur. The third nests
    // four repeats of 32767, about 1.15e18 copies. That number has to be refused before any
    // copying starts, or the read would exhaust memory.
    const Case cases[] = {
        {"empty data", {}},
        {"a bad identification", Program({{0xFF, 0xFF, 0x00, 0xA7, 0xE6}})},
        {"more copies than a design can hold",
            OneBlockProgram({Rec(0x01, 10, 0)},
                {Num(0x86, 1), Rec(0x82, 32767), Rec(0x82, 32767), Rec(0x82, 32767), Rec(0x82, 32767), Num(0x84, 1),
                    Rec(0x81), Rec(0x81), Rec(0x81), Rec(0x81), Rec(0x81)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ReadProgram(folder, c.program).ok);
    }
    // A bad identification after a placed design leaves it placed.
    Bytes late = Program({Num(0x85, 1), Np(1, 1), Rec(0x01, 10, 0)});
    const Bytes bad = {0xFF, 0, 0, 0, 0};
    late.insert(late.end(), bad.begin(), bad.end());
    // Only the result is checked here: the late failure makes the whole read report false, even
    // though a design came before it.
    EXPECT_FALSE(ReadProgram(folder, late).ok);

    WriteFile(folder / "NOSIDE.PAT", Program({}));
    EXPECT_FALSE(CBelrodSHCFile().Load(folder / "NOSIDE.PAT")) << "the needle pattern file is missing";
    WriteFile(folder / "NINELETTR.PAT", Program({}));
    // With the side file present, only the nine-letter name is left as a reason for the refusal.
    WriteSide(folder / "NINELETTR.PAT", 1, {1});
    EXPECT_FALSE(CBelrodSHCFile().Load(folder / "NINELETTR.PAT"));
}

TEST(ShcPatternReader, ANeedlePatternFileNamedInCapitalsIsFound)
{
    // Machine disks write their names in capitals.
    TempFolder folder;
    const auto path = folder / "DISK.PAT";
    WriteFile(path, OneBlockProgram({Rec(0x01, 10, 0)}, {Num(0x86, 1), Num(0x84, 1), Rec(0x81)}));
    Bytes side = SideRecord(0, {});
    const Bytes first = SideRecord(3, {1, 2});
    side.insert(side.end(), first.begin(), first.end());
    // Written by hand because NeedleFilePath gives the extension in lower case. On a file system
    // that distinguishes case, the reader has to find this spelling as well.
    WriteFile(folder / "DISK.NPF", side);

    const ReadBack read = Read(path);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(Layout(read.groups), (std::vector<std::string>{"ARR", "CALL", "END"}));
    EXPECT_EQ(read.colours, std::vector<int>{1});
}

TEST(ShcPatternReader, ADesignWrittenAndReadBackKeepsItsStitches)
{
    TempFolder folder;
    const auto path = folder / "ROUND.PAT";
    CDesign group;
    // A jump to (100, 50) and three stitches that return to the same point, so the last stitch of
    // each copy lies exactly a whole number of pitches from that of the first.
    auto run = std::make_unique<CExpStitch>();
    const std::vector<CExpandedPoint> original
        = {CExpandedPoint(4, CPoint2D(100, 50)), CExpandedPoint(0, CPoint2D(160, 50)),
            CExpandedPoint(0, CPoint2D(130, 110)), CExpandedPoint(0, CPoint2D(100, 50))};
    run->m_stitches = original;
    group.AddChild(std::move(run));
    ASSERT_TRUE(CBelrodSHCFile().Write({&group}, path));

    // The default needle pattern lays the design under 33 needles, 2168 apart.
    const ReadBack wide = Read(path);
    ASSERT_TRUE(wide.ok);
    const CDesign* block = nullptr;
    for (const auto& placed : wide.groups)
        if (Kinds(*placed).rfind("DES", 0) == 0)
            block = placed.get();
    ASSERT_NE(block, nullptr);
    const std::vector<CExpandedPoint> copies = StitchesOf(*block);
    // At least 33 times 4 = 132 points. The lower bound leaves room for points that join the
    // copies.
    ASSERT_GE(copies.size(), 33 * original.size());
    // The default side file uses each eighth needle, and 8 times the needle pitch of 271 is 2168.
    // The 33rd copy is 32 steps along, so its last stitch lies at x = 100 + 69376 = 69476.
    EXPECT_DOUBLE_EQ(copies.back().GetPoint2D().x, 100 + 2168.0 * 32);

    // Under a pattern of one needle the design comes back stitch by stitch.
    WriteSide(path, 1, {1});
    // Only the side file has changed since the first read. The same program now gives a single
    // copy, which can be compared point by point.
    const ReadBack one = Read(path);
    ASSERT_TRUE(one.ok);
    std::vector<CExpandedPoint> back;
    for (const auto& placed : one.groups)
        if (Kinds(*placed).rfind("DES", 0) == 0)
            back = StitchesOf(*placed);
    ASSERT_EQ(back.size(), original.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].GetPoint2D(), original[i].GetPoint2D());
        // Only jump or no jump is compared, as that is the distinction which the 0x00 and 0x01
        // records keep.
        EXPECT_EQ(back[i].GetFunctionCode() == 4, original[i].GetFunctionCode() == 4);
    }
}

TEST(ShcPatternReader, BoresAndPatternChangesMakeTheColourList)
{
    TempFolder folder;
    WriteSide(folder / "P.PAT", 1, {1});
    // The single repeat is needed for the block to be placed at all, since a call outside a repeat
    // brings no stitches. With one needle and one repeat, the two bore records give exactly two
    // borers.
    const ReadBack read = ReadProgram(folder,
        OneBlockProgram({Rec(0x01, 10, 0), Rec(0x02, 20, 0), Rec(0x02, 20, 0), Rec(0x01, 10, 0), Np(1, 1)},
            {Num(0x86, 1), Rec(0x82, 1), Num(0x84, 1), Rec(0x81), Rec(0x81)}));
    ASSERT_TRUE(read.ok);
    // Going back to stitches after the bores lists colour 1 a second time, so the list follows the
    // changes along the program and is not a set of distinct colours.
    EXPECT_EQ(read.colours, (std::vector<int>{1, CBelrodSHCFile::kBoreColour, 1}))
        << "two bores make one bore colour and the same pattern again no new one";
    int borers = 0;
    for (const auto& group : read.groups)
        for (const auto& child : group->Children())
            borers += dynamic_cast<const CBorer*>(child.get()) != nullptr;
    EXPECT_EQ(borers, 2);
}

TEST(ShcPatternReader, RepeatsMultiplyTheirDesignsAndNest)
{
    TempFolder folder;
    WriteSide(folder / "P.PAT", 1, {1});
    struct Case {
        const char* name;
        Bytes program;
        int designs;
    };
    // This is a std::initializer_list whose array lives as long as the variable, so it can be
    // handed to OneBlockProgram several times.
    const auto body = {Rec(0x01, 10, 0)};
    // Nested repeats multiply, 2 times 3 giving 6, and a count of 0 places nothing although the
    // call is there. In the last case the second call carries the number 7, which no block in the
    // program has, and a second design is still expected.
    const Case cases[] = {
        {"REP 3 inside REP 2",
            OneBlockProgram(
                body, {Num(0x86, 1), Rec(0x82, 2), Rec(0x82, 3), Num(0x84, 1), Rec(0x81), Rec(0x81), Rec(0x81)}),
            6},
        {"REP 0", OneBlockProgram(body, {Num(0x86, 1), Rec(0x82, 0), Num(0x84, 1), Rec(0x81), Rec(0x81)}), 0},
        {"two calls of one block",
            OneBlockProgram(body, {Num(0x86, 1), Rec(0x82, 1), Num(0x84, 1), Num(0x84, 7), Rec(0x81), Rec(0x81)}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadBack read = ReadProgram(folder, c.program);
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(PlacedDesigns(read.groups), c.designs);
        // Every placement is a group of its own.
        for (std::size_t i = 0; i < read.groups.size(); ++i)
            for (std::size_t j = i + 1; j < read.groups.size(); ++j)
                EXPECT_NE(read.groups[i].get(), read.groups[j].get());
    }
}

/// Two stitch objects in one block: x 100-200 and 500-600, each 50 high.
Bytes TwoObjectBlock(std::initializer_list<Bytes> arrangement)
{
    // The moves add up to (100, 0), (200, 50), (500, 0) and (600, 50), with the 0x83 record
    // between the two runs. The -50 brings the second run back to the height of the first.
    return OneBlockProgram(
        {Rec(0x00, 100, 0), Rec(0x01, 100, 50), Rec(0x83, 1), Rec(0x00, 300, -50), Rec(0x01, 100, 50)}, arrangement);
}

TEST(ShcPatternReader, TheArrangementScalesTheNextDesignAndMirrorsTheWholeDesign)
{
    TempFolder folder;
    WriteSide(folder / "P.PAT", 1, {1});
    COru4Doc document;

    const ReadBack plain
        = ReadProgram(folder, TwoObjectBlock({Num(0x86, 1), Rec(0x82, 1), Num(0x84, 1), Rec(0x81), Rec(0x81)}));
    ASSERT_TRUE(plain.ok);
    const CDesign* plainBlock = nullptr;
    for (const auto& group : plain.groups)
        if (Kinds(*group).rfind("DES", 0) == 0)
            plainBlock = group.get();
    ASSERT_NE(plainBlock, nullptr);
    // The unscaled bounds are the reference for the comparisons that follow, so this program
    // differs from the scaled one only in its scale record and repeat count.
    const std::vector<CRect2D> before = StitchBounds(*plainBlock);
    ASSERT_EQ(before.size(), 2u);

    // Scale 20000, 10000: twice as wide about each centre, centres twice as far from the group's centre (350).
    const auto scaled = [&](COru4Doc* with) {
        // A scale value of 10000 means unchanged size. The repeat count of 2 gives a second copy,
        // which shows how far the effect of the scale reaches.
        return ReadProgram(folder,
            TwoObjectBlock({Num(0x86, 1), Rec(0xFC, 20000, 10000), Rec(0x82, 2), Num(0x84, 1), Rec(0x81), Rec(0x81)}),
            with);
    };
    const ReadBack read = scaled(&document);
    std::vector<const CDesign*> blocks;
    for (const auto& group : read.groups)
        if (Kinds(*group).rfind("DES", 0) == 0)
            blocks.push_back(group.get());
    ASSERT_EQ(blocks.size(), 2u);
    const std::vector<CRect2D> after = StitchBounds(*blocks[0]);
    ASSERT_EQ(after.size(), 2u);
    // The centres at x 150 and 550 move to 350 - 400 = -50 and 350 + 400 = 750, and both widths
    // grow from 100 to 200. The objects then span -150 to 50 and 650 to 850, while their heights
    // and vertical centres stay as they were.
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(after[i].Width(), 2 * before[i].Width());
        EXPECT_DOUBLE_EQ(after[i].Height(), before[i].Height());
        EXPECT_DOUBLE_EQ(after[i].Centre().x - 350, 2 * (before[i].Centre().x - 350));
        EXPECT_DOUBLE_EQ(after[i].Centre().y, before[i].Centre().y);
    }
    EXPECT_EQ(StitchBounds(*blocks[1]), before) << "the scale reshapes the next design group only";

    // The same program is read with no document, so the sizes have to match the unscaled ones in
    // both copies.
    const ReadBack unshaped = scaled(nullptr);
    for (const auto& group : unshaped.groups)
        if (Kinds(*group).rfind("DES", 0) == 0)
            EXPECT_EQ(StitchBounds(*group), before) << "without a document nothing is reshaped";

    // A mirror of 9000 outside every block reflects across the vertical axis.
    const ReadBack mirrored = ReadProgram(folder,
        Program({Num(0x85, 1), Np(1, 1), Rec(0x01, 10, 0), Rec(0x01, -10, 10), Rec(0x81), Rec(0xFA, 9000), Num(0x86, 1),
            Rec(0x82, 1), Num(0x84, 1), Rec(0x81), Rec(0x81)}),
        &document);
    ASSERT_TRUE(mirrored.ok);
    // The mirror stands between the block and the arrangement in the file, so its group comes
    // ahead of the placed design although the block's records precede it.
    ASSERT_EQ(Layout(mirrored.groups).front(), "MIRROR");
    std::vector<CExpandedPoint> points;
    for (const auto& group : mirrored.groups)
        if (Kinds(*group).rfind("DES", 0) == 0)
            points = StitchesOf(*group);
    // Before the mirror the points are (10, 0) and (0, 10). Changing the sign of x gives (-10, 0)
    // and (0, 10), and the small tolerance absorbs floating-point rounding.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].GetPoint2D().x, -10, 1e-6);
    EXPECT_NEAR(points[0].GetPoint2D().y, 0, 1e-6);
    EXPECT_NEAR(points[1].GetPoint2D().x, 0, 1e-6);
    EXPECT_NEAR(points[1].GetPoint2D().y, 10, 1e-6);
}

TEST(ShcPatternReader, TheLibraryOpensPatternFilesAsDesigns)
{
    TempFolder folder;
    const auto path = folder / "OPEN.pat";
    // Needles 1 and 3 of a pattern of 4, under a program whose widest pattern has 12 needles.
    Bytes side = SideRecord(0, {});
    // These become patterns 1 and 2. The program names pattern 2 before pattern 1, so the wide
    // pattern sets the width while the stitches are sewn under the narrow one.
    for (const Bytes& record : {SideRecord(4, {1, 3}), SideRecord(12, {1})})
        side.insert(side.end(), record.begin(), record.end());
    WriteFile(NeedleFilePath(path), side);
    // The stitches close a triangle from (40, 0) over (80, 0) and (60, 60). The bore lies 80 below
    // its start, at (40, -80), and a last stitch goes on to (80, -80), measured from the bore.
    WriteFile(path,
        Program({Num(0x85, 1), Np(2, 2), Np(1, 1), Rec(0x00, 40, 0), Rec(0x01, 40, 0), Rec(0x01, -20, 60),
            Rec(0x01, -20, -60), Rec(0x02, 0, -80), Rec(0x01, 40, 0), Rec(0x81), Num(0x86, 1), Rec(0x82, 1),
            Num(0x84, 1), Rec(0x81), Rec(0x81)}));

    auto document = NewLibraryDocument();
    ASSERT_TRUE(OpenDesignFile(*document, path));
    const CDesign* block = nullptr;
    for (const auto& design : document->Designs())
        if (Kinds(*design).rfind("DES", 0) == 0)
            block = design.get();
    ASSERT_NE(block, nullptr);
    std::vector<double> starts;
    for (const auto& child : block->Children())
        if (const auto* stitches = dynamic_cast<const CExpStitch*>(child.get()))
            starts.push_back(stitches->m_stitches.front().GetPoint2D().x);
    // A width of 12 needles holds the 4-needle pattern 12 / 4 = 3 times.
    ASSERT_GE(starts.size(), 3u) << "one stitch object for each repeat of the pattern";
    // Neighbouring repeats are four needles apart at a pitch of 271, which makes 1084.
    EXPECT_DOUBLE_EQ(starts[1] - starts[0], 4 * 271.0);

    // Drawing the opened document with its own palette shows that the designs it received can be
    // rendered. The picture goes to the common test directory, where it can be looked at by eye.
    const auto picture = RenderDesignPicture(document->Designs(), document->Project().palette, 500);
    ASSERT_TRUE(picture);
    const auto png = std::filesystem::path(::testing::TempDir()) / "pattern-read.png";
    if (WritePng(*picture, png).empty())
        std::printf("picture: %s\n", png.c_str());
}

} // namespace
} // namespace corvantia::designlib
