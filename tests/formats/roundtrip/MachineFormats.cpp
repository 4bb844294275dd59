/*
 * Sends a design through a real writer, brings it back through the matching reader and reduces the
 * result to one list of expanded points, whatever the file kind was. The Through functions hold
 * the routes: a plain file, a freshly formatted disk image, or a conversion that starts from an
 * .exp or DST file. The table binds each route to the limits and losses that a test has to allow
 * for. On a refusal a route returns nothing and leaves the writer's answer in refusal. The helpers
 * at the end work out what should have come back and describe the first mismatch.
 */
#include "formats/roundtrip/MachineFormats.h"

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
#include "formats/save/StitchFileReach.h"
#include "stitches/condensed/EmbData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace corvantia::testing {

namespace fs = std::filesystem;

CSaveParams NoWayBack()
{
    CSaveParams params;
    params.returnToOrigin = false;
    return params;
}

Points FromExp(const Bytes& bytes)
{
    Points points;
    // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and cannot stand
    // in a function that returns one. After a fault the caller therefore goes on with whatever
    // points then holds.
    EXPECT_EQ(ReadExpStitches(bytes, points), ExpReadFault::None);
    return points;
}

Points FromDav(const Bytes& bytes)
{
    Points points;
    for (const auto& record : ReadDavBytes(bytes)) {
        // A function record carries its number in byte 1. Negating it keeps it apart from the
        // positive codes of stitches and jumps: number 45 comes back as -45, which is
        // kColourChangeRecord. The position 0,0 is only a filler.
        if (record->Byte(0) == 0x87) {
            points.emplace_back(-record->Byte(1), CPoint2D(0, 0));
        } else if ((record->Byte(0) & 0x87) != 0x86) {
            // The cast is not checked at run time, so it relies on the two tests above to let
            // through point records only. Records whose first byte gives 0x86 under the mask 0x87
            // match neither branch and are dropped.
            const IntPoint at = static_cast<const CCondensedPoint&>(*record).GetPoint();
            points.emplace_back(ExpandedFunction::Stitch, CPoint2D(at.x, at.y));
        }
    }
    return points;
}

Bytes JefFromExp(const Bytes& exp)
{
    const int length = static_cast<int>(exp.size());
    // The buffer must have its full size before the conversion, which writes through a bare
    // pointer. The size it reports back then sets the final length.
    Bytes jef(static_cast<std::size_t>(ComputeJefSizeFromExp(exp.data(), length)));
    int size = 0;
    if (!ConvertExpToJef(exp.data(), length, jef.data(), &size))
        return {};
    jef.resize(static_cast<std::size_t>(size));
    return jef;
}

namespace {

using Written = std::optional<Points>;

/// Writes the design to a file of the disk's kind and reads it back the way the program imports it; written is
/// what the kind answers for a file written well.
template <class Disk> Written ThroughFile(CDesign& design, const fs::path& path, int written, int& refusal)
{
    Disk disk;
    disk.SetTargetDesigns({&design});
    disk.SetTargetSettings(NoWayBack());
    refusal = disk.WriteDesign(0, 0, path.string(), true);
    // The answer for success differs by disk kind: the table passes 0 for DST and 1 for FDR, FMC
    // and ZSK. A plain test against zero would take a good FDR file for a refusal.
    if (refusal != written)
        return std::nullopt;
    // Callers expect 0 for a written design, so a success answer of 1 must not leak out.
    refusal = 0;
    Bytes expanded, condensed;
    const CIXDirEntry file(path.string(), 0, 0, 0);
    EXPECT_EQ(disk.ReadDesign(0, expanded, condensed, file, true), 0);
    return FromExp(expanded);
}

/// Formats an image of the disk's layout, writes the design under the name, lists it and reads it back.
template <class Disk>
Written ThroughImage(CDesign& design, const fs::path& image, const std::string& name, bool condensedData, int& refusal)
{
    Disk disk;
    // The image has to be in the drive before it is formatted, and formatted before the design is
    // written to it.
    disk.InsertImage(0, image);
    EXPECT_EQ(disk.Format(0), 0);
    disk.SetTargetDesigns({&design});
    disk.SetTargetSettings(NoWayBack());
    refusal = disk.WriteDesign(0, 0, name, false);
    // Writing into an image answers 0 for success with each disk used here, unlike writing a plain
    // file.
    if (refusal != 0)
        return std::nullopt;
    std::vector<CIXDirEntry*> entries;
    disk.ReadDirectory(0, entries);
    Bytes expanded, condensed;
    // The image was formatted just now and holds one design, so the listing must show exactly one
    // entry. A failed EXPECT does not stop the function, hence the test for an empty list before
    // entries[0] is used.
    EXPECT_EQ(entries.size(), 1u);
    if (!entries.empty()) {
        EXPECT_EQ(disk.ReadDesign(0, expanded, condensed, *entries[0], false), 0);
    }
    // The reader has a buffer for each form of data; the flag picks the one that this disk and
    // name fill. With the wrong flag the design would be decoded from the other buffer.
    return condensedData ? FromDav(condensed) : FromExp(expanded);
}

Written ThroughExp(CDesign& design, const fs::path& path, int& refusal)
{
    const CSaveParams params = NoWayBack();
    CExpandedFileSave saver;
    refusal = saver.Save(path, {&design}, &params) ? 0 : 1;
    if (refusal)
        return std::nullopt;
    Points back;
    EXPECT_TRUE(ReadExpFile(path, back));
    return back;
}

Written ThroughJef(CDesign& design, const fs::path& folder, int& refusal)
{
    // The JEF is made from an .exp file on disk, so a refusal by the .exp writer ends this route
    // too and passes its answer on.
    if (!ThroughExp(design, folder / "design.exp", refusal))
        return std::nullopt;
    const Bytes image = ConvertExpFileToJef(folder / "design.exp");
    CJefDesign loaded;
    if (!loaded.LoadFromMemory(image.data(), static_cast<int>(image.size()))) {
        // The design without stitches is expected to end here in the "JEF" row, and the stress
        // test looks for this 1 as kJefNotLoaded.
        refusal = 1;
        return std::nullopt;
    }
    return FromExp(Bytes(loaded.StitchData().begin(), loaded.StitchData().end()));
}

/// A DST file sent on to a home machine: converted to JEF, which reads back its stitch data.
Written ThroughDstToJef(CDesign& design, const fs::path& folder, int& refusal)
{
    // The moves are already split to DST's shorter records before the conversion, which is why
    // this row of the table has a reach of 121 where plain JEF has 127.
    if (!ThroughFile<CTajimaFD>(design, folder / "design.dst", 0, refusal))
        return std::nullopt;
    const Bytes image = ConvertDstFileToJef(folder / "design.dst");
    CJefDesign loaded;
    if (!loaded.LoadFromMemory(image.data(), static_cast<int>(image.size()))) {
        refusal = 1;
        return std::nullopt;
    }
    return FromExp(Bytes(loaded.StitchData().begin(), loaded.StitchData().end()));
}

Written ThroughDav(CDesign& design, const fs::path& path, int& refusal)
{
    const CSaveParams params = NoWayBack();
    CCondensedSave saver;
    refusal = saver.Save(path, {&design}, &params) ? 0 : 1;
    if (refusal)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    // The stream buffer iterator takes the bytes as they are, without skipping white space as
    // formatted input would. A file that does not open yields no bytes.
    return FromDav(Bytes(std::istreambuf_iterator<char>(in), {}));
}

} // namespace

std::vector<MachineFormat> MachineFormats()
{
    constexpr int kReach = static_cast<int>(kStitchFileReach);
    // Two positions within 5461 of the origin lie at most 10922 apart, so the reach of 0x7FFF in
    // the condensed rows never limits a move.
    constexpr int kCondensedReach = 5461;
    // Rows are filled in by position, so their values must follow the order of the fields in
    // MachineFormat; a row that stops early takes the defaults declared there. The stress test
    // finds its expected refusals by the row's name, so a renamed row loses them unless both
    // change together.
    return {
        {".exp", [](CDesign& d, const fs::path& f, int& r) { return ThroughExp(d, f / "design.exp", r); }, true,
            SequinAs::Dropped, 127, kReach},
        {"JEF", [](CDesign& d, const fs::path& f, int& r) { return ThroughJef(d, f, r); }, false, SequinAs::Dropped,
            127, kReach},
        {"JEF from DST", [](CDesign& d, const fs::path& f, int& r) { return ThroughDstToJef(d, f, r); }, false,
            SequinAs::Dropped, 121, kReach},
        // A trim goes as jumps out and back; the sequin drop travels as a jump in sequin mode.
        {"DST file",
            [](CDesign& d, const fs::path& f, int& r) { return ThroughFile<CTajimaFD>(d, f / "design.dst", 0, r); },
            false, SequinAs::Dropped, 121, kReach},
        {"Tajima disk",
            [](CDesign& d, const fs::path& f, int& r) {
                return ThroughImage<CTajimaFD>(d, f / "tajima.img", "ROSE", false, r);
            },
            false, SequinAs::Dropped, 121, kReach},
        {"FDR file",
            [](CDesign& d, const fs::path& f, int& r) { return ThroughFile<CBarFDR>(d, f / "design.fdr", 1, r); }, true,
            SequinAs::Stitch, 127, kReach},
        {"FDR disk",
            [](CDesign& d, const fs::path& f, int& r) {
                return ThroughImage<CBarFDR>(d, f / "fdr.img", "5:ROSE", false, r);
            },
            true, SequinAs::Stitch, 127, kReach},
        {"FMC file",
            [](CDesign& d, const fs::path& f, int& r) { return ThroughFile<CBarFMC>(d, f / "design.fmc", 1, r); }, true,
            SequinAs::Stitch, 127, kReach},
        {"FMC disk",
            [](CDesign& d, const fs::path& f, int& r) {
                return ThroughImage<CBarFMC>(d, f / "fmc.img", "5", false, r);
            },
            true, SequinAs::Stitch, 127, kReach},
        {"ZSK file", [](CDesign& d, const fs::path& f, int& r) { return ThroughFile<CZSK>(d, f / "design.zsk", 1, r); },
            true, SequinAs::Stitch, 127, kReach},
        {"ZSK disk",
            [](CDesign& d, const fs::path& f, int& r) { return ThroughImage<CZSK>(d, f / "zsk.img", "5", false, r); },
            true, SequinAs::Stitch, 127, kReach},
        {"own disk, expanded",
            [](CDesign& d, const fs::path& f, int& r) {
                // The name and the flag belong together: the same disk class is read as expanded
                // data under ROSE.EXP and as condensed data under ROSE.DAV further down.
                return ThroughImage<CVarnoFD>(d, f / "own.img", "ROSE.EXP", false, r);
            },
            true, SequinAs::Stitch, 127, kReach},
        // Positions from the lower left corner of the design; no trims and no sequins on these machines. A jump
        // comes back as a needle-up run to its end, from which the stitches start again.
        {"older family's disk",
            [](CDesign& d, const fs::path& f, int& r) {
                // The only row that is both measured from the lower left corner and read as
                // condensed records. Its jumpEnds of 2 also tells the stress test not to treat it
                // as one of the condensed forms, which have 0.
                return ThroughImage<CSolvane>(d, f / "older.img", "1001", true, r);
            },
            false, SequinAs::Dropped, 0x7FFF, kReach, true, kColourChangeRecord, 2},
        // The condensed forms keep the objects' own stitch positions.
        {"own disk, condensed",
            [](CDesign& d, const fs::path& f, int& r) {
                return ThroughImage<CVarnoFD>(d, f / "own2.img", "ROSE.DAV", true, r);
            },
            false, SequinAs::Dropped, 0x7FFF, kCondensedReach, false, kColourChangeRecord},
        {".dav", [](CDesign& d, const fs::path& f, int& r) { return ThroughDav(d, f / "design.dav", r); }, false,
            SequinAs::Dropped, 0x7FFF, kCondensedReach, false, kColourChangeRecord},
    };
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

int LongestMove(const Points& points)
{
    int longest = 0;
    // The first move counts from the origin, so a design that starts far out must show that way
    // split into records as well.
    IntPoint last{0, 0};
    for (const auto& p : points) {
        // Colour changes and trims leave last untouched, so a move across them is measured from
        // the last real position. The axes count separately: from 0,0 to 30,10 and on to 157,-20
        // gives 127, not the diagonal.
        if ((p.GetFunctionCode() & ExpandedFunction::ColorChange) || p.GetFunctionCode() == ExpandedFunction::Trim)
            continue;
        longest = std::max({longest, std::abs(p.GetPoint().x - last.x), std::abs(p.GetPoint().y - last.y)});
        last = p.GetPoint();
    }
    return longest;
}

std::string Listing(const Points& points)
{
    std::string text;
    // A failure message for a huge design stays readable with 400 points; the total is added when
    // some are left out.
    const std::size_t shown = std::min<std::size_t>(points.size(), 400);
    for (std::size_t i = 0; i < shown; ++i)
        text += " [" + std::to_string(points[i].GetFunctionCode()) + " " + std::to_string(points[i].GetPoint().x) + ","
            + std::to_string(points[i].GetPoint().y) + "]";
    if (shown < points.size())
        text += " ... " + std::to_string(points.size()) + " in all";
    return text;
}

std::vector<IntPoint> ExpectedNeedlePoints(const Points& collected, const MachineFormat& format, IntPoint shift)
{
    std::vector<IntPoint> expected;
    for (std::size_t i = 0; i < collected.size(); ++i) {
        const int function = collected[i].GetFunctionCode();
        // Only the last of consecutive jumps counts. With jumpEnds 2, jumps to 100,0 and 200,0 and
        // a stitch at 230,0 give 200,0 twice and then 230,0; with jumpEnds 0 the insert adds
        // nothing. The size is tested first so that the last point does not look past the end.
        const bool runOfJumpsEnds
            = function == kJump && (i + 1 == collected.size() || collected[i + 1].GetFunctionCode() != kJump);
        if (function == ExpandedFunction::Stitch
            || (function == ExpandedFunction::Sequin && format.sequin == SequinAs::Stitch))
            expected.push_back(collected[i].GetPoint());
        else if (runOfJumpsEnds)
            expected.insert(expected.end(), format.jumpEnds, collected[i].GetPoint());
    }
    // Positions measured from the lower left corner never hold a byte 0xFF, which reads as a marker: such a byte
    // is written one less.
    const auto stored = [&format](int v) { return format.fromLowerLeft && (v & 0xFF) == 0xFF ? v - 1 : v; };
    // The shift comes first, since the marker byte concerns the value as stored: x 200 shifted by
    // 55 is 255 and is expected as 254.
    for (IntPoint& p : expected)
        p = {stored(p.x + shift.x), stored(p.y + shift.y)};
    return expected;
}

std::vector<bool> ArrivalsByJump(const Points& points)
{
    std::vector<bool> arrivals;
    bool travelled = false;
    IntPoint at{0, 0};
    for (const CExpandedPoint& p : points) {
        if (p.GetFunctionCode() == ExpandedFunction::Stitch) {
            arrivals.push_back(travelled);
            travelled = false;
        } else if (p.GetFunctionCode() == kJump) {
            // Each jump is compared with the position before it, not the run's start with its end.
            // Jumps from 40,40 to 43,43 and back therefore count as travel, while a jump on the
            // spot does not.
            travelled = travelled || !(p.GetPoint() == at);
        } else {
            // Other records change neither the flag nor the position, so a colour change between a
            // jump and its stitch does not hide the travel.
            continue;
        }
        at = p.GetPoint();
    }
    return arrivals;
}

std::string FirstDifference(const std::vector<IntPoint>& read, const std::vector<IntPoint>& expected)
{
    const auto text = [](const std::vector<IntPoint>& points, std::size_t i) {
        return i < points.size() ? std::to_string(points[i].x) + "," + std::to_string(points[i].y) : "none";
    };
    // Runs to the longer list's length, so a missing tail is found too. Two points read where
    // three are expected, the first two equal, reports point 2 as read none.
    for (std::size_t i = 0; i < std::max(read.size(), expected.size()); ++i)
        if (i >= read.size() || i >= expected.size() || !(read[i] == expected[i]))
            return "point " + std::to_string(i) + " of " + std::to_string(read.size()) + " read, "
                + std::to_string(expected.size()) + " expected: read " + text(read, i) + ", expected "
                + text(expected, i);
    return "";
}

} // namespace corvantia::testing
