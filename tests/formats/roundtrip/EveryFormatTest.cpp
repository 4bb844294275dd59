/*
 * Sends one design through the writers of the machine formats and compares what reads back with
 * the stitches collected straight from the design. A second test gives the .exp writer and six
 * kinds of disk a design that is too large and expects a refusal that leaves nothing behind. Both
 * install a RecordingPrompts as the current prompts, so that messages to the user can be counted,
 * and write only inside a TempFolder. What may differ between formats comes from the MachineFormat
 * entries, not from this code.
 */
#include "formats/roundtrip/MachineFormats.h"

#include "formats/disks/fdr/FdrDisk.h"
#include "formats/disks/fmc/FmcDisk.h"
#include "formats/disks/solvane/SolvaneDisk.h"
#include "formats/disks/tajima/TajimaDisk.h"
#include "formats/disks/varno/VarnoDisk.h"
#include "formats/disks/zsk/ZskDisk.h"
#include "formats/save/ExpandedFileSave.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/functions/MarkerFunctions.h"
#include "platform/host/Prompts.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace corvantia::testing {
namespace {

/// Stitches, a jump of 87 mm, a trim, a stop, a sequin drop, a colour change and a move of 127 mm without a jump.
std::unique_ptr<CDesign> EveryFunctionDesign()
{
    auto design = std::make_unique<CDesign>();
    auto first = Stitched(kRed, {{0, 0}, {30, 0}, {30, 30}});
    // Coordinates are tenths of a millimetre: the jump from (30, 30) to (900, 30) covers 870
    // units, or 87 mm.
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
    // The needle comes from (970, 150), so x changes by 1270 units, the 127 mm move. This object
    // also sets the design's lowest x and y, -300 and -200, on which the shift in the test below
    // depends.
    design->AddChild(InColour(Stitched(kBlue, {{-300, -200}, {-300, -150}}), kBlue, 1));
    return design;
}

// One design through every machine format and layout. Each format makes its own of the trim, the stop, the sequin
// drop and the colour change, and one of its records reaches so far.
TEST(EveryFormat, ADesignReadsBackAsEachFormatTurnsItsFunctions)
{
    RecordingPrompts prompts;
    // The prompts object is a local whose address is handed over, so the test must set the pointer
    // back to null before it ends.
    SetCurrentPrompts(&prompts);
    const TempFolder scratch;
    auto design = EveryFunctionDesign();
    const CSaveParams params = NoWayBack();
    CExpandedFileSave collector;
    Points collected;
    ASSERT_TRUE(collector.CollectDesign(collected, {design.get()}, &params, StitchFilter::On));
    const std::vector<IntPoint> stitches = Positions(collected, ExpandedFunction::Stitch);
    ASSERT_EQ(Count(collected, ExpandedFunction::ColorChange), 2) << "the stop and the change to blue";
    for (const MachineFormat& format : MachineFormats()) {
        // The condensed forms keep the objects' own records, with their own functions.
        if (format.colourChangeCode == kColourChangeRecord && !format.fromLowerLeft)
            continue;
        SCOPED_TRACE(format.name);
        int refusal = 0;
        // A failed write becomes an empty list, so the comparisons below report it as missing
        // stitches.
        const Points back = format.write(*design, scratch.Path(), refusal).value_or(Points{});
        EXPECT_EQ(refusal, 0);
        // Formats that count from the lower left corner move the design's minimum of (-300, -200)
        // to the origin, which adds (300, 200) to each point.
        const IntPoint shift = format.fromLowerLeft ? IntPoint{300, 200} : IntPoint{0, 0};
        EXPECT_EQ(
            FirstDifference(Positions(back, ExpandedFunction::Stitch), ExpectedNeedlePoints(collected, format, shift)),
            "")
            << Listing(back);
        EXPECT_EQ(Count(back, ExpandedFunction::Trim), format.keepsTrims ? 1 : 0);
        // The stop and the change to blue both come back as the format's own colour change code,
        // hence two.
        EXPECT_EQ(Count(back, format.colourChangeCode), 2) << Listing(back);
        EXPECT_EQ(Count(back, ExpandedFunction::Sequin), 0);
        EXPECT_LE(LongestMove(back), format.reach) << Listing(back);
    }
    int refusal = 0;
    // Kept in a variable because ownCondensed refers to one of its elements.
    const std::vector<MachineFormat> formats = MachineFormats();
    const MachineFormat& ownCondensed = *std::find_if(formats.begin(), formats.end(),
        [](const MachineFormat& f) { return std::string(f.name) == "own disk, condensed"; });
    // The condensed form is checked without any shift or splitting: its stitches must equal the
    // collected ones exactly.
    const Points condensed = ownCondensed.write(*design, scratch.Path(), refusal).value_or(Points{});
    EXPECT_EQ(Positions(condensed, ExpandedFunction::Stitch), stitches) << Listing(condensed);
    EXPECT_GE(Count(condensed, kNeedleUpRecord), 1);
    EXPECT_TRUE(prompts.Messages().empty());
    SetCurrentPrompts(nullptr);
}

// A design whose second object lies a kilometre from the first reaches farther than any machine file can hold.
// Every writer refuses it before it writes or replaces anything, and says why once.
TEST(EveryFormat, ADesignBeyondTheReachOfAMachineFileIsRefusedBeforeAnythingIsWritten)
{
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    const TempFolder scratch;
    const std::filesystem::path& folder = scratch.Path();
    auto design = std::make_unique<CDesign>();
    design->AddChild(InColour(Stitched(kRed, {{0, 0}, {30, 0}, {30, 30}}), kRed, 0));
    // The far end lies at 10000030 tenths of a millimetre, which gives the 1000003 mm that the
    // message must name.
    design->AddChild(InColour(Stitched(kRed, {{1.0e7, 0}, {1.0e7 + 30, 0}}), kRed, 0));
    const CSaveParams params = NoWayBack();
    // Copies the messages and clears the recorder before judging them, so each call sees only what
    // came since the last one and a failed check does not spill into the next. The count is tested
    // first, which keeps the index valid.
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
    // Tries both ways out of a disk object: into the image, where the directory must stay empty,
    // and, with the last argument true, into a plain file, which must not appear. The image is
    // inserted and formatted first, so that the refusal can only concern the design. Each disk
    // gets its own image name, because all of them share one folder.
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
} // namespace corvantia::testing
