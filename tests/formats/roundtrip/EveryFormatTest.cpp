#include "formats/dav/CondensedFile.h"
#include "formats/disks/fdr/FdrDisk.h"
#include "formats/disks/fmc/FmcDisk.h"
#include "formats/disks/solvane/SolvaneDisk.h"
#include "formats/disks/tajima/TajimaDisk.h"
#include "formats/disks/varno/VarnoDisk.h"
#include "formats/disks/zsk/ZskDisk.h"
#include "formats/exp/ExpFile.h"
#include "formats/jef/JefConvert.h"
#include "formats/jef/JefDesign.h"
#include "formats/save/ExpandedFileSave.h"
#include "objects/DesignFixtures.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/functions/MarkerFunctions.h"
#include "platform/host/Prompts.h"
#include "stitches/condensed/EmbData.h"
#include "stitches/expanded/ExpandedPoint.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace corvantia {
namespace {

using testing::kBlue;
using testing::kRed;
using testing::Stitched;
using Bytes = std::vector<std::uint8_t>;
using Points = std::vector<CExpandedPoint>;

template <class Object> std::unique_ptr<Object> InColour(std::unique_ptr<Object> object, std::int32_t rgb, int index)
{
    const CColorInfo colour = testing::Colour(rgb);
    object->SetColorInfo(&colour, 0);
    object->GetColorInfo(0)->m_nColorIndex = index;
    return object;
}

/// Stitches, a jump of 87 mm, a trim, a stop, a sequin drop, a colour change and a move of 127 mm without a jump.
std::unique_ptr<CDesign> EveryFunctionDesign()
{
    auto design = std::make_unique<CDesign>();
    auto first = Stitched(kRed, {{0, 0}, {30, 0}, {30, 30}});
    first->m_stitches.emplace_back(4, CPoint2D(900, 30));
    first->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(900, 60));
    design->AddChild(InColour(std::move(first), kRed, 0));
    design->AddChild(InColour(std::make_unique<CTrim>(), kRed, 0));
    design->AddChild(InColour(Stitched(kRed, {{900, 100}, {950, 100}}), kRed, 0));
    design->AddChild(InColour(std::make_unique<CStop>(), kRed, 0));
    auto sequined = Stitched(kRed, {{950, 150}});
    sequined->m_stitches.emplace_back(ExpandedFunction::Sequin, CPoint2D(960, 150));
    sequined->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(970, 150));
    design->AddChild(InColour(std::move(sequined), kRed, 0));
    design->AddChild(InColour(Stitched(kBlue, {{-300, -200}, {-300, -150}}), kBlue, 1));
    return design;
}

Points FromExp(const Bytes& bytes)
{
    Points points;
    EXPECT_EQ(ReadExpStitches(bytes, points), ExpReadFault::None);
    return points;
}

/// The condensed records read back as points: stitch records as stitches, function records by their number.
Points FromDav(const Bytes& bytes)
{
    Points points;
    for (const auto& record : ReadDavBytes(bytes)) {
        if (record->Byte(0) == 0x87) {
            points.emplace_back(-record->Byte(1), CPoint2D(0, 0));
        } else if ((record->Byte(0) & 0x87) != 0x86) {
            const IntPoint at = static_cast<const CCondensedPoint&>(*record).GetPoint();
            points.emplace_back(ExpandedFunction::Stitch, CPoint2D(at.x, at.y));
        }
    }
    return points;
}

/// The way back to the origin has a test of its own; here every format ends where the design ends.
CSaveParams NoWayBack()
{
    CSaveParams params;
    params.returnToOrigin = false;
    return params;
}

/// Writes the design to a file of the disk's kind and reads it back the way the program imports it; written is
/// what the kind answers for a file written well.
template <class Disk> Points ThroughFile(CDesign& design, const std::filesystem::path& path, int written)
{
    Disk disk;
    disk.SetTargetDesigns({&design});
    disk.SetTargetSettings(NoWayBack());
    EXPECT_EQ(disk.WriteDesign(0, 0, path.string(), true), written);
    Bytes expanded, condensed;
    const CIXDirEntry file(path.string(), 0, 0, 0);
    EXPECT_EQ(disk.ReadDesign(0, expanded, condensed, file, true), 0);
    return FromExp(expanded);
}

/// Formats an image of the disk's layout, writes the design under the name, lists it and reads it back.
template <class Disk>
Points ThroughImage(CDesign& design, const std::filesystem::path& image, const std::string& name, bool condensedData)
{
    Disk disk;
    disk.InsertImage(0, image);
    EXPECT_EQ(disk.Format(0), 0);
    disk.SetTargetDesigns({&design});
    disk.SetTargetSettings(NoWayBack());
    EXPECT_EQ(disk.WriteDesign(0, 0, name, false), 0);
    std::vector<CIXDirEntry*> entries;
    disk.ReadDirectory(0, entries);
    Bytes expanded, condensed;
    EXPECT_EQ(entries.size(), 1u);
    if (!entries.empty()) {
        EXPECT_EQ(disk.ReadDesign(0, expanded, condensed, *entries[0], false), 0);
    }
    return condensedData ? FromDav(condensed) : FromExp(expanded);
}

std::vector<IntPoint> Positions(const Points& points, int function)
{
    std::vector<IntPoint> out;
    for (const auto& p : points)
        if (p.GetFunctionCode() == function)
            out.push_back(p.GetPoint());
    return out;
}

int Count(const Points& points, int function)
{
    return static_cast<int>(Positions(points, function).size());
}

/// The longest move between two records read back, in either direction.
int LongestMove(const Points& points)
{
    int longest = 0;
    IntPoint last{0, 0};
    for (const auto& p : points) {
        if (p.GetFunctionCode() == ExpandedFunction::ColorChange || p.GetFunctionCode() == ExpandedFunction::Trim)
            continue;
        longest = std::max({longest, std::abs(p.GetPoint().x - last.x), std::abs(p.GetPoint().y - last.y)});
        last = p.GetPoint();
    }
    return longest;
}

std::string Listing(const Points& points)
{
    std::string text;
    for (const auto& p : points)
        text += " [" + std::to_string(p.GetFunctionCode()) + " " + std::to_string(p.GetPoint().x) + ","
            + std::to_string(p.GetPoint().y) + "]";
    return text;
}

constexpr int kJump = 4;
constexpr int kColourChangeRecord = -45;
constexpr int kNeedleUpRecord = -9;

// One design through every machine format and layout. Each row says what that format makes of the trim, the stop,
// the sequin drop and the colour change, and how far one of its records reaches.
TEST(EveryFormat, ADesignReadsBackAsEachFormatTurnsItsFunctions)
{
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    const testing::TempFolder scratch;
    const std::filesystem::path& folder = scratch.Path();
    auto design = EveryFunctionDesign();
    const CSaveParams params = NoWayBack();
    CExpandedFileSave collector;
    Points collected;
    ASSERT_TRUE(collector.CollectDesign(collected, {design.get()}, &params, StitchFilter::On));
    const std::vector<IntPoint> stitches = Positions(collected, ExpandedFunction::Stitch);
    const IntPoint sequin = Positions(collected, ExpandedFunction::Sequin).at(0);
    ASSERT_EQ(Count(collected, ExpandedFunction::ColorChange), 2) << "the stop and the change to blue";

    enum class Sequin { Dropped, Stitched, ColourChange };
    struct Row {
        const char* name;
        std::function<Points()> writeAndRead;
        int trims;
        int colourChanges;
        Sequin sequin;
        int reach;
        IntPoint shift{0, 0};
        int colourChangeCode = ExpandedFunction::ColorChange;
        /// How often the end of a run of jumps comes back as a stitch record.
        int jumpEnds = 0;
    };
    const auto exp = [&] {
        CExpandedFileSave saver;
        EXPECT_TRUE(saver.Save(folder / "design.exp", {design.get()}, &params));
        Points back;
        EXPECT_TRUE(ReadExpFile(folder / "design.exp", back));
        return back;
    };
    const auto jef = [&] {
        exp();
        const Bytes image = ConvertExpFileToJef(folder / "design.exp");
        CJefDesign loaded;
        EXPECT_TRUE(loaded.LoadFromMemory(image.data(), static_cast<int>(image.size())));
        return FromExp(Bytes(loaded.StitchData().begin(), loaded.StitchData().end()));
    };
    const Row rows[] = {
        {".exp", exp, 1, 2, Sequin::Dropped, 127},
        {"JEF", jef, 0, 2, Sequin::Dropped, 127},
        // Six jumps out and back for the trim; the sequin drop travels as a jump in sequin mode.
        {"DST file", [&] { return ThroughFile<CTajimaFD>(*design, folder / "design.dst", 0); }, 0, 2, Sequin::Dropped,
            121},
        {"Tajima disk", [&] { return ThroughImage<CTajimaFD>(*design, folder / "tajima.img", "ROSE", false); }, 0, 2,
            Sequin::Dropped, 121},
        {"FDR file", [&] { return ThroughFile<CBarFDR>(*design, folder / "design.fdr", 1); }, 1, 2, Sequin::Stitched,
            127},
        {"FDR disk", [&] { return ThroughImage<CBarFDR>(*design, folder / "fdr.img", "5:ROSE", false); }, 1, 2,
            Sequin::Stitched, 127},
        {"FMC file", [&] { return ThroughFile<CBarFMC>(*design, folder / "design.fmc", 1); }, 1, 2, Sequin::Stitched,
            127},
        {"FMC disk", [&] { return ThroughImage<CBarFMC>(*design, folder / "fmc.img", "5", false); }, 1, 2,
            Sequin::Stitched, 127},
        {"ZSK file", [&] { return ThroughFile<CZSK>(*design, folder / "design.zsk", 1); }, 1, 3, Sequin::ColourChange,
            127},
        {"ZSK disk", [&] { return ThroughImage<CZSK>(*design, folder / "zsk.img", "5", false); }, 1, 3,
            Sequin::ColourChange, 127},
        {"own disk, expanded", [&] { return ThroughImage<CVarnoFD>(*design, folder / "own.img", "ROSE.EXP", false); },
            1, 2, Sequin::Stitched, 127},
        // Positions from the lower left corner of the design; no trims and no sequins on these machines. The jump
        // comes back as a needle-up run to its end, from which the stitches start again.
        {"older family's disk", [&] { return ThroughImage<CSolvane>(*design, folder / "older.img", "1001", true); }, 0,
            2, Sequin::Dropped, 0x7FFF, {300, 200}, kColourChangeRecord, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Points back = row.writeAndRead();
        // The needle points as the row's format turns the collected stream, in sewing order.
        std::vector<IntPoint> expected;
        for (std::size_t i = 0; i < collected.size(); ++i) {
            const int function = collected[i].GetFunctionCode();
            const bool runOfJumpsEnds
                = function == kJump && (i + 1 == collected.size() || collected[i + 1].GetFunctionCode() != kJump);
            if (function == ExpandedFunction::Stitch
                || (function == ExpandedFunction::Sequin && row.sequin == Sequin::Stitched))
                expected.push_back(collected[i].GetPoint());
            else if (runOfJumpsEnds)
                expected.insert(expected.end(), row.jumpEnds, collected[i].GetPoint());
        }
        for (IntPoint& p : expected)
            p = {p.x + row.shift.x, p.y + row.shift.y};
        EXPECT_EQ(Positions(back, ExpandedFunction::Stitch), expected) << Listing(back);
        EXPECT_EQ(Count(back, ExpandedFunction::Trim), row.trims);
        EXPECT_EQ(Count(back, row.colourChangeCode), row.colourChanges) << Listing(back);
        EXPECT_EQ(Count(back, ExpandedFunction::Sequin), 0);
        EXPECT_LE(LongestMove(back), row.reach) << Listing(back);
        if (row.sequin == Sequin::ColourChange) {
            // A colour change whose move reaches the sequin's place.
            const auto change = std::find_if(back.begin(), back.end(),
                [](const CExpandedPoint& p) { return p.GetFunctionCode() == ExpandedFunction::ColorChange; });
            EXPECT_TRUE(std::any_of(change, back.end(),
                [&](const CExpandedPoint& p) { return p.GetFunctionCode() == kJump && p.GetPoint() == sequin; }));
        }
    }
    const Points ownCondensed = ThroughImage<CVarnoFD>(*design, folder / "own2.img", "ROSE.DAV", true);
    EXPECT_EQ(Positions(ownCondensed, ExpandedFunction::Stitch), stitches) << Listing(ownCondensed);
    EXPECT_GE(Count(ownCondensed, kNeedleUpRecord), 1);
    EXPECT_TRUE(prompts.Messages().empty());
    SetCurrentPrompts(nullptr);
}

// A design whose second object lies a kilometre from the first reaches farther than any machine file can hold.
// Every writer refuses it before it writes or replaces anything, and says why once.
TEST(EveryFormat, ADesignBeyondTheReachOfAMachineFileIsRefusedBeforeAnythingIsWritten)
{
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    const testing::TempFolder scratch;
    const std::filesystem::path& folder = scratch.Path();
    auto design = std::make_unique<CDesign>();
    design->AddChild(InColour(Stitched(kRed, {{0, 0}, {30, 0}, {30, 30}}), kRed, 0));
    design->AddChild(InColour(Stitched(kRed, {{1.0e7, 0}, {1.0e7 + 30, 0}}), kRed, 0));
    const CSaveParams params = NoWayBack();
    const auto refusedOnce = [&] {
        const auto messages = prompts.Messages();
        prompts.Clear();
        return messages.size() == 1 && messages[0].text.find("reaches 1000003 mm") != std::string::npos;
    };
    {
        CExpandedFileSave saver;
        EXPECT_FALSE(saver.Save(folder / "far.exp", {design.get()}, &params));
        EXPECT_FALSE(std::filesystem::exists(folder / "far.exp"));
        EXPECT_TRUE(refusedOnce());
    }
    const auto onDisk = [&](auto&& disk, const std::string& image, const std::string& name) {
        SCOPED_TRACE(image);
        disk.InsertImage(0, folder / image);
        EXPECT_EQ(disk.Format(0), 0);
        disk.SetTargetDesigns({design.get()});
        disk.SetTargetSettings(params);
        EXPECT_EQ(disk.WriteDesign(0, 0, name, false), DiskStatus::BeyondReach);
        EXPECT_TRUE(refusedOnce());
        std::vector<CIXDirEntry*> entries;
        disk.ReadDirectory(0, entries);
        EXPECT_TRUE(entries.empty());
        const std::filesystem::path file = folder / (image + ".file");
        EXPECT_EQ(disk.WriteDesign(0, 0, file.string(), true), DiskStatus::BeyondReach);
        EXPECT_TRUE(refusedOnce());
        EXPECT_FALSE(std::filesystem::exists(file));
    };
    onDisk(CTajimaFD(), "tajima.img", "ROSE");
    onDisk(CBarFDR(), "fdr.img", "5:ROSE");
    onDisk(CBarFMC(), "fmc.img", "5");
    onDisk(CZSK(), "zsk.img", "5");
    onDisk(CVarnoFD(), "own.img", "ROSE.EXP");
    onDisk(CSolvane(), "older.img", "1001");
    SetCurrentPrompts(nullptr);
}

} // namespace
} // namespace corvantia
