// Designs that push each machine file to its limits, written in every format and read back: every needle point,
// colour change, jump and trim must come back as the design holds them, or the writer must refuse the design.
#include "formats/roundtrip/MachineFormats.h"

#include "formats/disks/FDisk.h"
#include "formats/disks/fdr/FdrDisk.h"
#include "formats/disks/fmc/FmcDisk.h"
#include "formats/dst/DstFile.h"
#include "formats/dst/DstRecord.h"
#include "formats/exp/ExpFile.h"
#include "formats/jef/JefDesign.h"
#include "formats/jef/JefLayout.h"
#include "formats/save/ExpandedFileSave.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/Walk.h"
#include "platform/host/Prompts.h"
#include "platform/host/WindowlessHost.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/StyleDefaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace corvantia::testing {
namespace {

std::unique_ptr<CDesign> Holding(std::vector<std::unique_ptr<COutlines>> objects)
{
    auto design = std::make_unique<CDesign>();
    for (auto& object : objects)
        design->AddChild(std::move(object));
    return design;
}

std::unique_ptr<COutlines> Red(std::initializer_list<CPoint2D> points)
{
    return InColour(Stitched(kRed, points), kRed, 0);
}

std::unique_ptr<COutlines> Blue(std::initializer_list<CPoint2D> points)
{
    return InColour(Stitched(kBlue, points), kBlue, 1);
}

/// A fill with underlay over a square with a hole and two islands apart from it, and a walk around it.
std::unique_ptr<CDesign> FillWithIslandsAndAWalk()
{
    auto group = std::make_unique<COutlineGroup>(nullptr);
    group->AddFillOutline({{0, 0}, {600, 0}, {600, 600}, {0, 600}});
    group->AddFillOutline({{200, 200}, {400, 200}, {400, 400}, {200, 400}});
    group->AddFillOutline({{850, 100}, {1150, 100}, {1150, 500}, {850, 500}});
    group->AddFillOutline({{-1500, 1200}, {-1100, 1200}, {-1100, 1500}, {-1500, 1500}});
    group->Style().Params.AutoUnderlay = 1;
    group->CalcWireframeAt({}, 4);
    group->GenerateStitches(1);
    auto walk = std::make_unique<CWalk>(nullptr);
    for (const CPoint2D& p :
        {CPoint2D(-60, -60), CPoint2D(1210, -60), CPoint2D(1210, 660), CPoint2D(-60, 660), CPoint2D(-60, -60)})
        walk->m_mainPoints.Append(p, PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    std::vector<std::unique_ptr<COutlines>> objects;
    objects.push_back(InColour(std::move(group), kRed, 0));
    objects.push_back(InColour(std::move(walk), kBlue, 1));
    return Holding(std::move(objects));
}

std::unique_ptr<CDesign> LongMovesBetweenObjects()
{
    std::vector<std::unique_ptr<COutlines>> objects;
    objects.push_back(Red({{0, 0}, {30, 10}}));
    objects.push_back(Red({{9000, -7000}, {9030, -7000}}));
    objects.push_back(Blue({{-12000, 12000}, {-12030, 11990}}));
    objects.push_back(Red({{16000, -16000}, {15990, -15970}}));
    return Holding(std::move(objects));
}

/// More colour runs than any machine's needle table has entries, and more than one byte or three digits count.
std::unique_ptr<CDesign> ManyColourChanges()
{
    std::vector<std::unique_ptr<COutlines>> objects;
    for (int run = 0; run < 1100; ++run) {
        const double x = (run % 20) * 50.0, y = (run / 20) * 50.0;
        objects.push_back(
            run % 2 ? Blue({{x, y}, {x + 20, y}, {x + 20, y + 20}}) : Red({{x, y}, {x + 20, y}, {x + 20, y + 20}}));
    }
    return Holding(std::move(objects));
}

std::unique_ptr<CDesign> Trims()
{
    std::vector<std::unique_ptr<COutlines>> objects;
    objects.push_back(Red({{0, 0}, {40, 0}, {40, 40}}));
    objects.push_back(InColour(std::make_unique<CTrim>(), kRed, 0));
    objects.push_back(Red({{300, 40}, {340, 40}}));
    objects.push_back(InColour(std::make_unique<CTrim>(), kRed, 0));
    objects.push_back(Blue({{-200, -300}, {-240, -300}}));
    return Holding(std::move(objects));
}

/// Stitches of the longest move one record holds, and one unit longer, along each axis and on the diagonal.
std::unique_ptr<CDesign> LongestStitches()
{
    std::vector<std::unique_ptr<COutlines>> objects;
    objects.push_back(
        Red({{0, 0}, {121, 0}, {121, 121}, {0, 121}, {0, 0}, {122, 0}, {122, 122}, {0, 122}, {0, 0}, {127, 0},
            {127, 127}, {0, 0}, {-127, -127}, {0, -127}, {128, -127}, {128, 1}, {0, -127}, {-128, -127}, {-256, 1}}));
    return Holding(std::move(objects));
}

/// Stitches at the corners of the farthest reach of a machine file.
std::unique_ptr<CDesign> AtTheReach()
{
    std::vector<std::unique_ptr<COutlines>> objects;
    objects.push_back(Red({{16384, 0}, {16384, 16384}, {16380, 16384}}));
    objects.push_back(Blue({{-16384, -16384}, {-16380, -16384}, {-16384, -16380}}));
    objects.push_back(Red({{-16384, 16384}, {-16380, 16384}, {16384, -16384}, {16380, -16380}}));
    return Holding(std::move(objects));
}

/// Stitches at the farthest a condensed file places anything.
std::unique_ptr<CDesign> AtTheCondensedReach()
{
    std::vector<std::unique_ptr<COutlines>> objects;
    objects.push_back(Red({{5461, -5461}, {5461, 5461}, {5430, 5461}}));
    objects.push_back(Blue({{-5461, 5461}, {-5461, -5461}, {-5430, -5461}}));
    return Holding(std::move(objects));
}

/// One stitch a unit beyond, which no machine file holds.
std::unique_ptr<CDesign> BeyondTheReach()
{
    std::vector<std::unique_ptr<COutlines>> objects;
    objects.push_back(Red({{0, 0}, {30, 0}}));
    objects.push_back(Red({{16380, -16000}, {16385, -16000}}));
    return Holding(std::move(objects));
}

std::unique_ptr<CDesign> NegativeAndOddMoves()
{
    std::vector<std::unique_ptr<COutlines>> objects;
    objects.push_back(Red({{0, 0}, {-1, -1}, {-4, -127}, {-131, -130}, {-130, -3}, {-257, -5}, {-256, 122}, {-129, -5},
        {-3, -1}, {-5, -9}, {-111, -117}}));
    return Holding(std::move(objects));
}

std::unique_ptr<CDesign> NoStitches()
{
    return std::make_unique<CDesign>();
}

std::unique_ptr<CDesign> OneStitch()
{
    std::vector<std::unique_ptr<COutlines>> objects;
    objects.push_back(Red({{37, -41}}));
    return Holding(std::move(objects));
}

/// A hundred thousand stitches in rows of a hundred, back and forth.
std::unique_ptr<CDesign> HundredThousandStitches()
{
    auto object = InColour(std::make_unique<FixtureStitchObject>(), kRed, 0);
    for (int i = 0; i < 100000; ++i) {
        const int row = i / 100, column = row % 2 ? 99 - i % 100 : i % 100;
        object->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(column * 30.0 - 1500, row * 3.0 - 1500));
    }
    std::vector<std::unique_ptr<COutlines>> objects;
    objects.push_back(std::move(object));
    return Holding(std::move(objects));
}

/// A writer that turns the design down, and what it answers.
struct Refusal {
    std::string format;
    int answer;
};

struct StressDesign {
    const char* name;
    std::function<std::unique_ptr<CDesign>()> make;
    /// Whether the objects hand their stitches to a condensed file as they are; a fill hands over its outlines.
    bool condensedAsStitched = true;
    std::vector<Refusal> refusals = {};
};

constexpr int kNoObjects = 1;
constexpr int kJefNotLoaded = 1;

const StressDesign kDesigns[] = {
    {"fill with islands and a walk", FillWithIslandsAndAWalk, false},
    {"long moves between objects", LongMovesBetweenObjects},
    {"many colour changes", ManyColourChanges},
    {"trims", Trims},
    {"longest stitches", LongestStitches},
    {"at the reach", AtTheReach},
    {"at the reach of a condensed file", AtTheCondensedReach},
    {"a unit beyond the reach", BeyondTheReach},
    {"negative and odd moves", NegativeAndOddMoves},
    // A JEF design holds at least one colour block of stitches; the older family's disk writes no empty design.
    {"no stitches", NoStitches, true, {{"JEF", kJefNotLoaded}, {"older family's disk", kNoObjects}}},
    {"one stitch", OneStitch},
    // The own disk holds 200 KB, a file of the older family's disk 255 sectors.
    {"100,000 stitches", HundredThousandStitches, true,
        {{"own disk, expanded", DiskStatus::DiskFull}, {"own disk, condensed", DiskStatus::DiskFull},
            {"older family's disk", DiskStatus::DiskFull}}},
};

/// The older family's disk is read into condensed records, whose positions reach no farther than 546.1 mm.
constexpr int kCondensedRecordReach = 5461;

/// How far the design's extent lies left of and below the origin.
IntPoint BelowTheOrigin(const Points& points)
{
    IntPoint corner{0, 0};
    for (const CExpandedPoint& p : points)
        if (p.GetFunctionCode() == ExpandedFunction::Stitch || p.GetFunctionCode() == kJump)
            corner = {std::min(corner.x, p.GetPoint().x), std::min(corner.y, p.GetPoint().y)};
    return {-corner.x, -corner.y};
}

/// For each needle point, whether a trim came before it since the needle point before.
std::vector<bool> TrimmedBefore(const Points& points)
{
    std::vector<bool> trimmed;
    bool trim = false;
    for (const CExpandedPoint& p : points) {
        if (p.GetFunctionCode() == ExpandedFunction::Stitch) {
            trimmed.push_back(trim);
            trim = false;
        } else if (p.GetFunctionCode() == ExpandedFunction::Trim) {
            trim = true;
        }
    }
    return trimmed;
}

/// Every needle point that the design reaches with the needle up is reached so in the file; the file travels with
/// the needle up to a point the design stitches to only where the move is longer than one record holds, or a trim
/// that the format lacks went before it.
void ExpectTheSameTravel(const Points& collected, const Points& back, const MachineFormat& format)
{
    const std::vector<bool> wanted = ArrivalsByJump(collected), got = ArrivalsByJump(back);
    const std::vector<bool> trimmed = TrimmedBefore(collected);
    const std::vector<IntPoint> needles = Positions(collected, ExpandedFunction::Stitch);
    ASSERT_EQ(got.size(), wanted.size());
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (wanted[i] == got[i])
            continue;
        const IntPoint from = i ? needles[i - 1] : IntPoint{0, 0};
        const bool longMove
            = std::abs(needles[i].x - from.x) > format.reach || std::abs(needles[i].y - from.y) > format.reach;
        EXPECT_TRUE(got[i] && (longMove || (trimmed[i] && !format.keepsTrims)))
            << "needle point " << i << " at " << needles[i].x << "," << needles[i].y
            << (wanted[i] ? " is reached by a stitch" : " is reached by a jump");
    }
}

/// The farthest a point lies from the origin along either axis, once shifted.
int Farthest(const Points& points, IntPoint shift = {0, 0})
{
    int farthest = 0;
    for (const CExpandedPoint& p : points)
        farthest = std::max({farthest, std::abs(p.GetPoint().x + shift.x), std::abs(p.GetPoint().y + shift.y)});
    return farthest;
}

int CountColourChanges(const Points& points, int code)
{
    if (code != ExpandedFunction::ColorChange)
        return Count(points, code);
    return static_cast<int>(
        std::count_if(points.begin(), points.end(), [](const CExpandedPoint& p) { return p.GetFunctionCode() & 1; }));
}

/// Every stress design through every format, with the stitch filter's settings of the current host.
void ExpectEveryFormatSewsWhatTheDesignsHold()
{
    RegisterFixtures();
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    const CSaveParams params = NoWayBack();
    for (const StressDesign& stress : kDesigns) {
        SCOPED_TRACE(stress.name);
        auto design = stress.make();
        Points filtered, unfiltered;
        ASSERT_TRUE(CExpandedFileSave().CollectDesign(filtered, {design.get()}, &params, StitchFilter::On));
        ASSERT_TRUE(CExpandedFileSave().CollectDesign(unfiltered, {design.get()}, &params, StitchFilter::Off));
        for (const MachineFormat& format : MachineFormats()) {
            SCOPED_TRACE(format.name);
            const TempFolder folder;
            prompts.Clear();
            int refusal = 0;
            const std::optional<Points> back = format.write(*design, folder.Path(), refusal);
            const bool condensed = format.colourChangeCode == kColourChangeRecord && format.jumpEnds == 0;
            const Points& collected = condensed ? unfiltered : filtered;
            if (Farthest(collected) > format.positionReach) {
                EXPECT_FALSE(back.has_value());
                EXPECT_EQ(prompts.Messages().size(), 1u);
                continue;
            }
            const auto refused = std::find_if(stress.refusals.begin(), stress.refusals.end(),
                [&format](const Refusal& r) { return r.format == format.name; });
            if (refused != stress.refusals.end()) {
                EXPECT_FALSE(back.has_value());
                EXPECT_EQ(refusal, refused->answer);
                continue;
            }
            if (!back) {
                ADD_FAILURE() << "refused with " << refusal;
                continue;
            }
            EXPECT_TRUE(prompts.Messages().empty()) << prompts.Messages()[0].text;
            if (condensed && !stress.condensedAsStitched)
                continue;
            const IntPoint shift = format.fromLowerLeft ? BelowTheOrigin(collected) : IntPoint{0, 0};
            if (format.fromLowerLeft && Farthest(collected, shift) > kCondensedRecordReach)
                continue;
            EXPECT_EQ(FirstDifference(
                          Positions(*back, ExpandedFunction::Stitch), ExpectedNeedlePoints(collected, format, shift)),
                "");
            EXPECT_EQ(
                Count(*back, ExpandedFunction::Trim), format.keepsTrims ? Count(collected, ExpandedFunction::Trim) : 0);
            EXPECT_EQ(
                CountColourChanges(*back, format.colourChangeCode), Count(collected, ExpandedFunction::ColorChange));
            if (!condensed && format.jumpEnds == 0)
                ExpectTheSameTravel(collected, *back, format);
            EXPECT_LE(LongestMove(*back), format.reach);
        }
    }
    SetCurrentPrompts(nullptr);
}

TEST(StressDesigns, EveryFormatSewsWhatTheDesignHoldsOrRefusesIt)
{
    ExpectEveryFormatSewsWhatTheDesignsHold();
}

// The longest stitch the filter lets through is the user's setting; whatever the profile holds, also no limit at
// all, every format still takes a move longer than one of its records in several.
TEST(StressDesigns, AnyLongestStitchSettingIsSewnAsTheDesignHoldsIt)
{
    const TempFolder scratch;
    WindowlessHost host(scratch.Path() / "config", scratch.Path() / "shipped", scratch.Path() / "user");
    SetCurrentHost(&host);
    for (const int longest : {0, 200}) {
        SCOPED_TRACE(::testing::Message() << "longest stitch " << longest);
        host.Profile().WriteInt("Options", "DF_MaxStitchLength", longest);
        ExpectEveryFormatSewsWhatTheDesignsHold();
    }
    SetCurrentHost(nullptr);
}

/// The extent of the points that move the frame, and the last of them.
struct Extent {
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    IntPoint last{0, 0};
};

Extent ExtentOf(const Points& points, bool fromOrigin)
{
    Extent e;
    bool any = fromOrigin;
    for (const CExpandedPoint& p : points) {
        const int f = p.GetFunctionCode();
        if ((f & ExpandedFunction::ColorChange) || f == ExpandedFunction::Trim)
            continue;
        const IntPoint at = p.GetPoint();
        e = any
            ? Extent{std::min(e.minX, at.x), std::max(e.maxX, at.x), std::min(e.minY, at.y), std::max(e.maxY, at.y), at}
            : Extent{at.x, at.x, at.y, at.y, at};
        any = true;
    }
    return e;
}

std::string Text(const Bytes& file, std::size_t at, std::size_t length)
{
    return std::string(file.begin() + at, file.begin() + at + length);
}

int Signed16(const Bytes& file, std::size_t at)
{
    return static_cast<std::int16_t>(file[at] | (file[at + 1] << 8));
}

/// What the records of FDR or FMC data add up to: their count, the extremes and sums of their moves.
FdrRecords Tally(const Bytes& data, std::size_t from, bool stopAtEnd)
{
    FdrRecords r;
    for (std::size_t at = from; at + 3 <= data.size(); at += 3) {
        if (stopAtEnd && data[at] == kFdrEndCode)
            break;
        const int dx = (data[at] & 0x20) ? -(data[at + 2] & 0x7F) : (data[at + 2] & 0x7F);
        const int dy = (data[at] & 0x40) ? -(data[at + 1] & 0x7F) : (data[at + 1] & 0x7F);
        r.minX = std::min(r.minX, dx), r.maxX = std::max(r.maxX, dx), r.sumX += dx;
        r.minY = std::min(r.minY, dy), r.maxY = std::max(r.maxY, dy), r.sumY += dy;
        r.colorChanges += (data[at] & 0x1F) >= 8 && (data[at] & 0x1F) <= 15;
        ++r.records;
    }
    return r;
}

std::uint32_t PackedCount(const Bytes& file)
{
    std::string digits;
    for (int i : {6, 5, 4})
        digits += std::to_string(file[i] >> 4) + std::to_string(file[i] & 0x0F);
    return static_cast<std::uint32_t>(std::stoul(digits.substr(0, file[7])));
}

// The headers of DST, FDR, FMC and JEF tell a machine how many records, colour changes and how large a field
// the design has: each field agrees with the records that follow it.
TEST(StressDesigns, EveryHeaderTellsWhatItsFileHolds)
{
    RegisterFixtures();
    const CSaveParams params = NoWayBack();
    std::array<int, 100> needles{};
    needles.fill(1);
    for (const StressDesign& stress : kDesigns) {
        SCOPED_TRACE(stress.name);
        auto design = stress.make();
        Points collected;
        ASSERT_TRUE(CExpandedFileSave().CollectDesign(collected, {design.get()}, &params, StitchFilter::On));
        const int colourChanges = Count(collected, ExpandedFunction::ColorChange);
        const int trims = Count(collected, ExpandedFunction::Trim);
        const Extent extent = ExtentOf(collected, false);
        {
            SCOPED_TRACE("DST");
            const Bytes file = WriteDst(collected, "ROSE", kDefaultJumpsPerTrim);
            const long records = static_cast<long>((file.size() - kDstHeaderSize - 1) / 3) - 2
                - static_cast<long>(trims) * kDefaultJumpsPerTrim;
            EXPECT_EQ(std::stol(Text(file, 23, 7)), records);
            // Three digits count the colour changes: a design of more says as many as they can.
            EXPECT_EQ(std::stoi(Text(file, 34, 3)), std::min(colourChanges, 999));
            EXPECT_EQ(std::stoi(Text(file, 41, 5)), extent.maxX);
            EXPECT_EQ(std::stoi(Text(file, 50, 5)), -extent.minX);
            EXPECT_EQ(std::stoi(Text(file, 59, 5)), extent.maxY);
            EXPECT_EQ(std::stoi(Text(file, 68, 5)), -extent.minY);
            EXPECT_EQ(std::stoi(Text(file, 77, 6)), extent.last.x);
            EXPECT_EQ(std::stoi(Text(file, 87, 6)), extent.last.y);
        }
        for (const bool fmc : {false, true}) {
            SCOPED_TRACE(fmc ? "FMC" : "FDR");
            const Bytes file = fmc ? EncodeFmcDesign(collected, needles) : EncodeFdrDesign(collected, needles);
            const FdrRecords r = Tally(file, fmc ? 126 : 256, fmc);
            const IntPoint end = ExtentOf(collected, true).last;
            EXPECT_EQ(r.sumX, end.x);
            EXPECT_EQ(r.sumY, end.y);
            EXPECT_EQ(r.colorChanges, colourChanges);
            if (fmc) {
                EXPECT_EQ(Signed16(file, 0), r.sumX);
                EXPECT_EQ(Signed16(file, 2), r.sumY);
                EXPECT_EQ(PackedCount(file), r.records);
                EXPECT_EQ(
                    (std::vector<int>{Signed16(file, 8), Signed16(file, 10), Signed16(file, 12), Signed16(file, 14)}),
                    (std::vector<int>{r.minX, r.maxX, r.minY, r.maxY}));
                // One byte counts the colour changes: a design of more says as many as it can.
                EXPECT_EQ(file[16], std::min(colourChanges, 255));
            } else {
                EXPECT_EQ((std::vector<int>{
                              Signed16(file, 128), Signed16(file, 130), Signed16(file, 132), Signed16(file, 134)}),
                    (std::vector<int>{r.minX, r.minY, r.maxX, r.maxY}));
                EXPECT_EQ(
                    file[140] | (file[141] << 8) | (file[142] << 16) | (file[143] << 24), static_cast<int>(r.records));
                EXPECT_EQ(Signed16(file, 144), r.sumX);
                EXPECT_EQ(Signed16(file, 146), r.sumY);
            }
        }
        if (collected.empty())
            continue;
        {
            SCOPED_TRACE("JEF");
            const Bytes jef = JefFromExp(WriteExpBytes(collected));
            ASSERT_FALSE(jef.empty());
            CJefDesign loaded;
            ASSERT_TRUE(loaded.LoadFromMemory(jef.data(), static_cast<int>(jef.size())));
            const JefHeader& header = loaded.Header();
            EXPECT_EQ(header.colors, static_cast<std::uint32_t>(colourChanges + 1));
            EXPECT_EQ(header.stitchUnits * 2, loaded.StitchData().size());
            const Extent all = ExtentOf(collected, true);
            EXPECT_EQ((std::vector<int>{
                          header.extents.left, header.extents.top, header.extents.right, header.extents.bottom}),
                (std::vector<int>{-all.minX, all.maxY, all.maxX, -all.minY}));
        }
    }
}

} // namespace
} // namespace corvantia::testing
