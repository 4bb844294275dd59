/*
 * Small designs are built in memory, sent through the savers and compared with what the readers
 * give back. CExpandedFileSave turns a design into a list of CExpandedPoint, which goes on to EXP
 * and DST files or to the disk collector; CCondensedSave turns it into five-byte records, which
 * ReadDavBytes reads again. Most checks compare stitch positions and count function codes, since
 * formats differ in how they store trims and jumps. One test replaces the process-wide host, so
 * its settings must be put back before it ends.
 */
#include "formats/dav/CondensedFile.h"
#include "formats/disks/FDisk.h"
#include "formats/dst/DstFile.h"
#include "formats/exp/ExpFile.h"
#include "formats/save/ExpandedFileSave.h"
#include "objects/DesignFixtures.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/functions/MarkerFunctions.h"
#include "platform/host/WindowlessHost.h"
#include "platform/settings/SettingsProfile.h"
#include "stitches/condensed/EmbData.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace corvantia {
namespace {

using testing::kBlue;
using testing::kRed;
using testing::Stitched;
using Bytes = std::vector<std::uint8_t>;

int CountFunction(const std::vector<CExpandedPoint>& points, int function)
{
    return static_cast<int>(std::count_if(
        points.begin(), points.end(), [function](const auto& p) { return p.GetFunctionCode() == function; }));
}

// Pairing the code with the position makes an equality check cover the kind, the place and the
// order of every record, so a jump that turned into a stitch at the same place would show.
std::vector<std::pair<int, IntPoint>> Positions(const std::vector<CExpandedPoint>& points)
{
    std::vector<std::pair<int, IntPoint>> result;
    for (const CExpandedPoint& p : points)
        result.emplace_back(p.GetFunctionCode(), p.GetPoint());
    return result;
}

/// Gives the object a colour of the design's colour sequence, as the document does before output.
template <class Object> std::unique_ptr<Object> InColour(std::unique_ptr<Object> object, std::int32_t rgb, int index)
{
    const CColorInfo colour = testing::Colour(rgb);
    object->SetColorInfo(&colour, 0);
    // The index is written through the object's own colour entry, so SetColorInfo has to come
    // first.
    object->GetColorInfo(0)->m_nColorIndex = index;
    return object;
}

/// Red, red again, blue, a trim, blue again: two colour runs.
std::unique_ptr<CDesign> TwoColourDesign()
{
    // The stitches number 3 + 2 + 2 + 2 = 9. Two moves are long: (60,60) to (200,60) is 14 mm, and
    // (200,100) to (-100,100) is 30 mm. The tests below count on these distances and on the trim
    // standing between two runs of one colour.
    auto design = std::make_unique<CDesign>();
    design->AddChild(InColour(Stitched(kRed, {{0, 0}, {30, 0}, {30, 30}}), kRed, 0));
    design->AddChild(InColour(Stitched(kRed, {{60, 30}, {60, 60}}), kRed, 0));
    design->AddChild(InColour(Stitched(kBlue, {{200, 60}, {200, 100}}), kBlue, 1));
    design->AddChild(InColour(std::make_unique<CTrim>(), kBlue, 1));
    design->AddChild(InColour(Stitched(kBlue, {{-100, 100}, {-100, 50}}), kBlue, 1));
    return design;
}

TEST(ExpandedSave, OneColourChangeBetweenRunsAndAPaletteEntryForEach)
{
    auto design = TwoColourDesign();
    CExpandedFileSave saver;
    std::vector<CExpandedPoint> stitches;
    ASSERT_TRUE(saver.CollectDesign(stitches, {design.get()}, nullptr, StitchFilter::On));
    // Five children give one change: the two red runs share index 0, and neither the trim nor the
    // blue run after it announces a new colour.
    EXPECT_EQ(CountFunction(stitches, ExpandedFunction::ColorChange), 1);
    EXPECT_EQ(saver.Palette().size(), 2u);
    EXPECT_EQ(CountFunction(stitches, ExpandedFunction::Stitch), 9);
    // Collecting works on the design itself, so the count of children shows whether it was left as
    // it was found.
    EXPECT_EQ(design->GetChildCount(), 5) << "the temporary return to origin is taken out again";
}

TEST(ExpandedSave, ColourAnnouncementsOpenRunsAndChangeColours)
{
    CColorInfo red = testing::Colour(kRed), blue = testing::Colour(kBlue), none;
    red.m_nColorIndex = 0;
    blue.m_nColorIndex = 1;
    none.m_nColorIndex = CColorInfo::CurrentColor;
    struct Case {
        const char* name;
        std::vector<std::pair<const CColorInfo*, int>> calls;
        int colorChanges;
        std::size_t palette;
    };
    // In every case the palette has one entry more than there are colour changes. A stop counts as
    // a change even in the same colour, so red, stop, red gives two entries. After a ColorChange
    // announcement to blue, the plain blue that follows adds nothing. The entry without a colour
    // keeps red current, so the red after it is no change either.
    const Case cases[] = {
        {"one colour", {{&red, 0}, {&red, 0}}, 0, 1},
        {"two colours", {{&red, 0}, {&blue, 0}}, 1, 2},
        {"a stop in the same colour", {{&red, 0}, {&red, AddColorMode::Stop}, {&red, 0}}, 1, 2},
        {"a colour-change object", {{&red, 0}, {&blue, AddColorMode::ColorChange}, {&blue, 0}}, 1, 2},
        {"no colour", {{&red, 0}, {&none, 0}, {&red, 0}}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An object that announces the colours of the case, each followed by one stitch.
        CExpandedFileSave job;
        std::vector<CExpandedPoint> out;
        // A local class can't use the variables of the function around it, so the case is handed
        // over through a pointer. It must be set before CollectObjects runs, because WriteExpanded
        // follows it without a check.
        struct Announcer : COutlines {
            const Case* c = nullptr;
            void WriteExpanded(CExpandedSave& s, int) override
            {
                for (const auto& [colour, mode] : c->calls) {
                    s.AddColor(*colour, mode);
                    // Each announcement is followed by a stitch, so no colour is left without
                    // sewing. The stitches all lie at (1,1), and the filter is off below, which
                    // leaves the result to the colour calls.
                    s.AddStitches({CExpandedPoint(0, {1, 1})});
                }
            }
        } announcer;
        announcer.c = &c;
        ASSERT_TRUE(job.CollectObjects({&announcer}, out, 1, StitchFilter::Off));
        EXPECT_EQ(CountFunction(out, ExpandedFunction::ColorChange), c.colorChanges);
        EXPECT_EQ(job.Palette().size(), c.palette);
    }
}

TEST(ExpandedSave, DesignsReachEachFormatAndReadBack)
{
    auto design = TwoColourDesign();
    CExpandedFileSave collector;
    std::vector<CExpandedPoint> stitches;
    // This list is the reference for both formats. The EXP file is made from the design by a
    // second saver, while the DST file is written from this list.
    ASSERT_TRUE(collector.CollectDesign(stitches, {design.get()}, nullptr, StitchFilter::On));

    const testing::TempFolder scratch;
    const std::filesystem::path& folder = scratch.Path();
    CExpandedFileSave saver;
    // The name is given without an extension; the saver adds ".exp", as the read below shows.
    ASSERT_TRUE(saver.Save(folder / "corvantia-save-test", {design.get()}, nullptr));
    std::vector<CExpandedPoint> fromExp;
    ASSERT_TRUE(ReadExpFile(folder / "corvantia-save-test.exp", fromExp));
    ASSERT_TRUE(SaveDstFile(folder / "corvantia-save-test.dst", stitches, "TEST"));
    const std::vector<CExpandedPoint> fromDst = ReadDstFile(folder / "corvantia-save-test.dst");

    // Stitch positions are what both formats must keep. Jumps and trims are left out because DST
    // replaces a trim with jumps, so whole lists would not match.
    auto sewn = [](const std::vector<CExpandedPoint>& points) {
        std::vector<IntPoint> positions;
        for (const auto& p : points)
            if (p.GetFunctionCode() == ExpandedFunction::Stitch)
                positions.push_back(p.GetPoint());
        return positions;
    };
    EXPECT_EQ(sewn(fromExp), sewn(stitches));
    EXPECT_EQ(sewn(fromDst), sewn(stitches));
    EXPECT_EQ(CountFunction(fromExp, ExpandedFunction::Trim), 1);
    // DST gives back no trim record; its trim is found again among the jumps counted at the end of
    // this test.
    EXPECT_EQ(CountFunction(fromDst, ExpandedFunction::Trim), 0);
    EXPECT_EQ(CountFunction(fromDst, ExpandedFunction::ColorChange), 1);
    // The opening jump, the trim as jumps there and back, one and two jumps ahead of the moves of 14 and 30 mm,
    // which are longer than a record, and the way back to the origin.
    const auto lastStitch = std::find_if(stitches.rbegin(), stitches.rend(),
        [](const CExpandedPoint& p) { return p.GetFunctionCode() == ExpandedFunction::Stitch; });
    // The search runs backwards from the end to the last stitch and counts the jumps that stop
    // short of the origin. The one that lands on the origin is left out by the condition and added
    // by the + 1, so a single jump home would give 1. The assertion below asks for more than that,
    // so the return is split.
    const auto wayBack = std::count_if(stitches.rbegin(), lastStitch, [](const CExpandedPoint& p) {
        return p.GetFunctionCode() == 4 && p.GetPoint() != IntPoint{};
    }) + 1;
    ASSERT_GT(wayBack, 1);
    EXPECT_EQ(stitches.back().GetPoint(), IntPoint{});
    EXPECT_EQ(CountFunction(fromDst, 4), 1 + kDefaultJumpsPerTrim + 3 + wayBack);
}

/// The longest move between two records of an expanded stream, in 0.1 mm.
double LongestMove(const std::vector<CExpandedPoint>& points)
{
    double longest = 0.0;
    // Starting at the origin makes the move to the first point count too. An empty list gives 0.
    IntPoint from{0, 0};
    for (const CExpandedPoint& p : points) {
        const IntPoint to = p.GetPoint();
        longest = std::max(longest, std::hypot(to.x - from.x, to.y - from.y));
        from = to;
    }
    return longest;
}

// The saver passes what the objects give through the stitch filter when asked, and the file writer and the disks
// always do: a short stitch in the middle of a run goes, and no move is longer than "Options"/"DF_MaxStitchLength".
TEST(ExpandedSave, TheStitchFilterTakesTheUsersOptions)
{
    const testing::TempFolder scratch;
    // The host keeps its settings in the temporary folder, so the option written below touches no
    // real profile.
    WindowlessHost host(scratch.Path() / "config", scratch.Path() / "shipped", scratch.Path() / "user");
    SetCurrentHost(&host);
    // Declared after the host, this is destroyed before it, also when an ASSERT leaves the test
    // early. The current host therefore never points to a destroyed object.
    struct Restore {
        ~Restore() { SetCurrentHost(nullptr); }
    } restore;
    // In 0.1 mm like the positions, so 50 is 5 mm: longer than the 3 mm stitches, shorter than the
    // 12 mm one.
    constexpr int kLongest = 50;
    host.Profile().WriteInt("Options", "DF_MaxStitchLength", kLongest);
    // 3 mm stitches with two of 0.2 mm in the middle, then a 12 mm stitch; the run starts 20 mm from the origin.
    auto design = std::make_unique<CDesign>();
    design->AddChild(InColour(Stitched(kRed,
                                  {{200, 0}, {230, 0}, {260, 0}, {290, 0}, {292, 0}, {294, 0}, {324, 0}, {354, 0},
                                      {384, 0}, {504, 0}, {534, 0}, {564, 0}}),
        kRed, 0));
    CSaveParams params;
    // Without the way back, the last record is the last stitch, which the check for (564,0) needs,
    // and the jumps counted are those of the run alone.
    params.returnToOrigin = false;

    std::vector<CExpandedPoint> plain, filtered;
    ASSERT_TRUE(CExpandedFileSave().CollectDesign(plain, {design.get()}, &params, StitchFilter::Off));
    ASSERT_TRUE(CExpandedFileSave().CollectDesign(filtered, {design.get()}, &params, StitchFilter::On));
    EXPECT_EQ(CountFunction(plain, ExpandedFunction::Stitch), 12);
    // Unfiltered, even the 20 mm start and the 12 mm stitch pass in one move, so the jumps counted
    // below come from the filter.
    EXPECT_EQ(CountFunction(plain, 4), 0);
    EXPECT_EQ(CountFunction(filtered, ExpandedFunction::Stitch), 11) << "one of the short stitches goes";
    EXPECT_LE(LongestMove(filtered), kLongest);
    // The 200 units from the origin can't be covered in fewer than four moves of 50. The 120 units
    // from 384 to 504 need three, and the stitch itself is the last of them, which leaves two
    // jumps ahead of it.
    EXPECT_EQ(CountFunction(filtered, 4), 4 + 2) << "equal jumps from the origin and ahead of the long stitch";
    EXPECT_EQ(filtered.back().GetPoint(), (IntPoint{564, 0}));

    // No filter argument is passed here or to Save below; both must still give the filtered list,
    // record for record.
    const std::vector<CExpandedPoint> onDisk = CollectDiskStitches({design.get()}, params);
    EXPECT_EQ(Positions(onDisk), Positions(filtered));

    CExpandedFileSave saver;
    ASSERT_TRUE(saver.Save(scratch.Path() / "filtered", {design.get()}, &params));
    std::vector<CExpandedPoint> fromExp;
    ASSERT_TRUE(ReadExpFile(scratch.Path() / "filtered.exp", fromExp));
    EXPECT_EQ(Positions(fromExp), Positions(filtered));
}

TEST(CondensedSave, RecordsOfADesign)
{
    auto design = TwoColourDesign();
    CCondensedSave saver;
    Bytes bytes;
    ASSERT_TRUE(saver.CollectBytes(bytes, {design.get()}, nullptr));
    // A record takes five bytes, so a remainder would mean a broken record.
    ASSERT_EQ(bytes.size() % 5, 0u);
    const CondensedList records = ReadDavBytes(bytes);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front()->Byte(0), 0x87);
    EXPECT_EQ(records.front()->Byte(1) & 0x7F, 9) << "the first record lifts the needle";
    std::vector<IntPoint> points;
    for (const auto& r : records)
        if ((r->Byte(0) & 0x87) != 0x87 && (r->Byte(0) & 0x87) != 0x86)
            points.push_back(static_cast<const CCondensedPoint&>(*r).GetPoint());
    // These are the nine stitches and nothing else: the trim adds no position, and the 30 mm move
    // to (-100,100) needs no point in between.
    const std::vector<IntPoint> expected
        = {{0, 0}, {30, 0}, {30, 30}, {60, 30}, {60, 60}, {200, 60}, {200, 100}, {-100, 100}, {-100, 50}};
    EXPECT_EQ(points, expected);
}

/// A document of two designs is one sewing sequence: the thread changes where the second design's colour differs
/// from the last one sewn in the first, and each design's run starts with the needle lifted.
TEST(CondensedSave, TheColourChangesBetweenDesignsOfDifferentColours)
{
    auto red = std::make_unique<CDesign>();
    red->AddChild(InColour(Stitched(kRed, {{0, 0}, {30, 0}, {30, 30}}), kRed, 0));
    auto blue = std::make_unique<CDesign>();
    blue->AddChild(InColour(Stitched(kBlue, {{200, 60}, {200, 100}}), kBlue, 1));
    auto moreBlue = std::make_unique<CDesign>();
    moreBlue->AddChild(InColour(Stitched(kBlue, {{-100, 100}, {-100, 50}}), kBlue, 1));
    CCondensedSave saver;
    Bytes bytes;
    ASSERT_TRUE(saver.CollectBytes(bytes, {red.get(), blue.get(), moreBlue.get()}, nullptr));
    std::vector<int> functions;
    for (const auto& r : ReadDavBytes(bytes))
        if ((r->Byte(0) & 0x87) == 0x87)
            functions.push_back(r->Byte(1) & 0x7F);
    EXPECT_EQ(std::count(functions.begin(), functions.end(), 45), 1) << "one colour change, red to blue";
    EXPECT_EQ(std::count(functions.begin(), functions.end(), 9), 3) << "every design's run starts with the needle up";
}

TEST(CondensedSave, ObjectsInGroupsAreWrittenAsInTheDesignItself)
{
    // Both designs are built from these helpers with the same values in the same order, so
    // grouping is the one difference. The colours alternate, so objects written out of order would
    // change the bytes.
    const auto red = [](double y) { return InColour(Stitched(kRed, {{0, y}, {30, y}, {30, y + 30}}), kRed, 0); };
    const auto blue = [](double y) { return InColour(Stitched(kBlue, {{200, y}, {200, y + 40}}), kBlue, 1); };
    auto flat = std::make_unique<CDesign>();
    flat->AddChild(red(0));
    flat->AddChild(blue(0));
    flat->AddChild(red(100));
    flat->AddChild(blue(100));
    auto grouped = std::make_unique<CDesign>();
    grouped->AddChild(red(0));
    auto group = std::make_unique<CDesign>();
    group->AddChild(blue(0));
    // One run sits two groups deep, so the writer has to descend through nested groups and keep
    // the order in which the objects stand.
    auto inner = std::make_unique<CDesign>();
    inner->AddChild(red(100));
    group->AddChild(std::move(inner));
    grouped->AddChild(std::move(group));
    grouped->AddChild(blue(100));
    Bytes flatBytes, groupedBytes;
    ASSERT_TRUE(CCondensedSave().CollectBytes(flatBytes, {flat.get()}, nullptr));
    ASSERT_TRUE(CCondensedSave().CollectBytes(groupedBytes, {grouped.get()}, nullptr));
    EXPECT_EQ(groupedBytes, flatBytes);
}

TEST(CondensedFile, StitchRecordBytes)
{
    struct Case {
        int x, y;
        DavRecordBytes bytes;
    };
    // Each case is checked in both directions. The fixed bytes matter: an encoder and a decoder
    // that were wrong in the same way would still agree with each other.
    const Case cases[] = {{1, -1, {0x81 | 0x20, 0x00, 0x06, 0x00, 0x06}},
        {2731, 0, {0x81 | 0x10, 0x00, 0x02, 0x00, 0x00}}, {-5461, 5461, {0x81 | 0x40 | 0x18, 0x7F, 0x7E, 0x7F, 0x7E}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const CCondensedPoint point(1, IntPoint{c.x, c.y});
        EXPECT_EQ(EncodeRecord(point), c.bytes);
        CondensedList back;
        DecodeDavRecord(c.bytes.data(), back);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(static_cast<const CCondensedPoint&>(*back[0]).GetPoint(), (IntPoint{c.x, c.y}));
    }
    EXPECT_EQ(RoundToDecimals(2.45, 1), 2.5);
    // Seven bytes hold one whole record; the two left over yield none.
    EXPECT_EQ(ReadDavBytes(Bytes(7, 0x81)).size(), 1u);
}

} // namespace
} // namespace corvantia
