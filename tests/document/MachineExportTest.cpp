/*
 * Writes designs to machine and native files, reads them back, and checks needle positions, colour
 * changes, the questions asked and what is left on disk. Tests put hand-made stitches or generated
 * objects into a COru4Doc, export it through the conversion functions or one format's writer, and
 * turn the file back into CExpandedPoint lists. Sewn and NeedlePositions reduce such lists to what
 * can be compared. Coordinates are in 0.1 mm, so the usual tolerance of 1.0 is one machine unit.
 * Writers take settings from the current host's profile and answers from the prompts in force, so
 * tests set up both before they write.
 */
#include "DocumentFixtures.h"

#include "document/MachineExport.h"
#include "document/NativeDesignFile.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "formats/disks/fdr/FdrDisk.h"
#include "formats/disks/fmc/FmcDisk.h"
#include "formats/disks/zsk/ZskDisk.h"
#include "formats/dst/DstFile.h"
#include "formats/exp/ExpFile.h"
#include "formats/io/StitchFileIO.h"
#include "formats/save/ExpandedFileSave.h"
#include "formats/save/StitchFileReach.h"
#include "formats/zsk/ZskStitchData.h"
#include "objects/core/KindRegistry.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/functions/Borer.h"
#include "objects/runs/Walk.h"
#include "objects/special/CrossStitchWalk.h"
#include "platform/host/Prompts.h"
#include "platform/host/WindowlessHost.h"
#include "platform/settings/SettingsProfile.h"
#include "stitches/points/PointKinds.h"
#include "support/InterruptedWrites.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>

namespace corvantia::testing {
namespace {

namespace fs = std::filesystem;

/// Two runs of stitches with a colour change between them.
std::unique_ptr<CDesign> StitchedDesign()
{
    // The result is 51 points: 25 stitches, the change and 25 stitches. The longest move is 40
    // units, from (240, 0) to (240, 40), well inside the 121 units a DST record can hold, so no
    // stitch needs splitting and the counts can be compared one to one.
    auto design = std::make_unique<CDesign>(0);
    auto expanded = std::make_unique<CExpStitch>();
    auto& stitches = expanded->m_stitches;
    for (int i = 0; i < 25; ++i)
        stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(i * 10.0, (i % 2) * 30.0));
    // The first run ends at (240, 0), since its last index 24 is even, so the change lies on the
    // last stitch and adds no move.
    stitches.emplace_back(ExpandedFunction::ColorChange, CPoint2D(240.0, 0.0));
    for (int i = 0; i < 25; ++i)
        stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(240.0 - i * 8.0, 40.0 + (i % 3) * 12.0));
    design->AddChild(std::move(expanded));
    return design;
}

// One entry of a sewn sequence. With colourChange set, the entry is the change itself and not a
// stitch, so a list's size counts both.
struct Placed {
    double x;
    double y;
    bool colourChange;
};

/// The needle positions of the stitches and where colours change, as a machine sews them.
std::vector<Placed> Sewn(const std::vector<CExpandedPoint>& points)
{
    // Jumps, trims and other functions are dropped, because formats differ in how they write them.
    // The order is kept, so an index tells which stitches lie before a change.
    std::vector<Placed> sewn;
    for (const CExpandedPoint& point : points) {
        const bool change = point.GetFunction() == ExpandedFunction::ColorChange;
        if (point.GetFunction() == ExpandedFunction::Stitch || change)
            sewn.push_back({point.GetX2D(), point.GetY2D(), change});
    }
    return sewn;
}

TEST(MachineExport, OutputNamesFollowTheSourceName)
{
    struct Case {
        const char* source;
        const char* folder;
        int code;
        const char* expected;
    };
    // The source's folder and extension are dropped and the case of its base name is kept. The
    // folder is joined with a slash whatever it ends in, so "/out/" gives "/out//Rose.dst", which
    // names the same file.
    for (const Case& c : {Case{"/in/Rose.PES", "/out", ExportCode::Condensed, "/out/Rose.dav"},
             Case{"/in/Rose.PES", "/out/", ExportCode::Tajima, "/out//Rose.dst"},
             Case{"Cap.ZIV", "/out", 16, "/out/Cap.ziv"}, Case{"/in/LOGO.DST", "/out", 9, "/out/LOGO.jef"},
             Case{"/in/A.dst", "/out", 21, "/out/A.ziv"}}) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(ExportOutputPath(c.source, c.folder, FindExportFormat(c.code).extension).string(), c.expected);
    }
    // In both cases that give a layout it is 25 less the code: 19 gives 6 and 25 gives 0. Code 18
    // asks for no older layout and gives -1, the value GetDownRevIndex also has when none is in
    // force.
    EXPECT_EQ(DownLevelVersionFor(19), 6);
    EXPECT_EQ(DownLevelVersionFor(25), 0);
    EXPECT_EQ(DownLevelVersionFor(18), -1);
}

TEST(MachineExport, StitchFormatsReadBackWithTheSameStitchesAndColourChanges)
{
    RegisterDocumentFixtures();
    TempFolder folder;
    COru4Doc document;
    document.InsertDesign(false, StitchedDesign());
    // The expected stitches are taken from the inserted design and not from StitchedDesign
    // directly, so anything the insertion does to them applies to both sides of the comparison.
    std::vector<CExpandedPoint> designed;
    document.GetDesign(0)->AppendStitches(designed);
    const auto expected = Sewn(designed);

    // Only the base name of the source path is used for the output. No file exists at
    // /in/Rose.ziv, and none is needed, since the design comes from the document.
    ASSERT_TRUE(ExportConvertedDesign(document, "/in/Rose.ziv", folder.Path(), ExportCode::Expanded, false, nullptr));
    std::vector<CExpandedPoint> exp;
    ASSERT_TRUE(ReadExpFile(folder / "Rose.exp", exp));
    ASSERT_TRUE(ExportConvertedDesign(document, "/in/Rose.ziv", folder.Path(), ExportCode::Tajima, false, nullptr));
    std::vector<CExpandedPoint> dst = ReadDstFile(folder / "Rose.dst");
    for (const auto* read : {&exp, &dst}) {
        const auto sewn = Sewn(*read);
        // The sizes must agree before the loop, which indexes both lists with the same i.
        ASSERT_EQ(sewn.size(), expected.size());
        for (std::size_t i = 0; i < sewn.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(sewn[i].x, expected[i].x, 1.0);
            EXPECT_NEAR(sewn[i].y, expected[i].y, 1.0);
            EXPECT_EQ(sewn[i].colourChange, expected[i].colourChange);
        }
    }
}

TEST(MachineExport, ASchiffliFileIsWrittenWithItsNeedlePatternAndCommentFiles)
{
    RegisterDocumentFixtures();
    TempFolder folder;
    COru4Doc document;
    document.InsertDesign(false, StitchedDesign());
    ASSERT_TRUE(document.ExportDesignFile(folder / "ROSE.PAT"));
    // The main file keeps the name exactly as given, while the companion files take its base name
    // with lower-case extensions. On a file system that tells case apart, these spellings matter.
    for (const char* name : {"ROSE.PAT", "ROSE.npf", "ROSE.cmn"})
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    std::ifstream in(folder / "ROSE.PAT", std::ios::binary);
    const std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
    // Header, the stitches of both runs, the trailer.
    EXPECT_GT(bytes.size(), 5u * (3 + 49 + 6));
    // The file is made of records of five bytes, so a remainder would mean a record cut short or
    // stray bytes at the end.
    EXPECT_EQ(bytes.size() % 5, 0u);
}

/// The needle positions of the stitches, each once however often a run repeats it, to the machine's 0.1 mm.
std::vector<CPoint2D> NeedlePositions(const std::vector<CExpandedPoint>& points)
{
    std::vector<CPoint2D> positions;
    for (const CExpandedPoint& point : points) {
        // Rounding comes before the comparison with the last position, so stitches at x 10.2 and
        // 10.4 count as one. Only neighbours are merged: a run that comes back to an earlier place
        // later on lists it again.
        const CPoint2D at(std::round(point.GetX2D()), std::round(point.GetY2D()));
        if (point.GetFunction() == ExpandedFunction::Stitch && (positions.empty() || !(positions.back() == at)))
            positions.push_back(at);
    }
    return positions;
}

TEST(MachineExport, ASchiffliFileSewsEveryStitchWhereTheDesignHasItFromTheFirstStitchOn)
{
    // The machine starts the design wherever its frame stands: the file keeps every move from the first stitch,
    // so a design away from the origin reopens with that stitch at the origin and all the others as they were.
    RegisterDocumentFixtures();
    TempFolder folder;
    RecordingPrompts prompts;
    COru4Doc document(&prompts);
    auto design = std::make_unique<CDesign>(0);
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D& p : {CPoint2D(380, -130), CPoint2D(520, 40), CPoint2D(700, -60)})
        walk->m_mainPoints.Append(p, PointKind::Corner);
    // The locks at both ends go over the same ground several times, which puts repeated needle
    // points into the design as well as the plain run.
    walk->m_nLockFlags = LockFlag::TieIn | LockFlag::TieOff;
    // The points come first, then the wireframe, then the stitches. The generated objects in these
    // tests follow this order.
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    design->AddChild(std::move(walk));
    design->AddChild(std::make_unique<CTrim>());
    auto fill = std::make_unique<COutlineGroup>(nullptr);
    fill->AddFillOutline({{-400, 200}, {-100, 200}, {-100, 450}, {-400, 450}});
    fill->CalcWireframeAt({}, 4);
    fill->GenerateStitches(1);
    design->AddChild(std::move(fill));
    auto borer = std::make_unique<CBorer>();
    borer->SetCenter(-250, 600);
    design->AddChild(std::move(borer));
    design->AddChild(Stitched(kBlue, {{-250, 650}, {-200, 700}, {-150, 650}}));
    document.InsertDesign(false, std::move(design));
    std::vector<CExpandedPoint> designed;
    document.GetDesign(0)->AppendStitches(designed);
    const std::vector<CPoint2D> expected = NeedlePositions(designed);
    // Guards against a fill that made no stitches: the lists could then agree while comparing
    // little more than the walk.
    ASSERT_GT(expected.size(), 100u);
    // Child 3 is the borer, after the walk, the trim and the fill. Changing the order of the
    // AddChild calls above breaks this index.
    const CBorer* designedBorer = dynamic_cast<const CBorer*>(document.GetDesign(0)->GetChild(3));
    ASSERT_NE(designedBorer, nullptr);

    const auto path = folder / "LACE.PAT";
    ASSERT_TRUE(document.ExportDesignFile(path));
    COru4Doc reopened(&prompts);
    ASSERT_TRUE(reopened.ImportSchiffliFile(path, false));
    ASSERT_EQ(reopened.GetDesignCount(), 1);
    std::vector<CExpandedPoint> read;
    reopened.GetDesign(0)->AppendStitches(read);
    // The reopened design has its first stitch at the origin, so adding the designed first
    // position undoes the shift. With a first stitch at (380, -130), a stitch designed at (520,
    // 40) reads back as (140, 170) and is moved to (520, 40) again.
    const CPoint2D origin = expected.front();
    std::vector<CPoint2D> moved;
    for (const CPoint2D& p : NeedlePositions(read))
        moved.push_back(p + origin);
    // The comparison is exact, without a tolerance. Both sides are sums of whole numbers, which
    // doubles hold without error.
    EXPECT_EQ(moved, expected);

    // The reader may divide the design into other objects than it was made of, so the borer is
    // searched for by type instead of by index.
    const CBorer* readBorer = nullptr;
    for (const auto& child : reopened.GetDesign(0)->Children())
        if (const auto* found = dynamic_cast<const CBorer*>(child.get()))
            readBorer = found;
    ASSERT_NE(readBorer, nullptr);
    EXPECT_EQ(readBorer->GetCenter() + origin, designedBorer->GetCenter());
    EXPECT_TRUE(prompts.Messages().empty());
}

TEST(MachineExport, ADamagedSchiffliFileIsReportedAndAddsNothing)
{
    RegisterDocumentFixtures();
    TempFolder folder;
    RecordingPrompts prompts;
    COru4Doc document(&prompts);
    const auto path = folder / "TORN.PAT";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the import reads it.
    std::ofstream(path, std::ios::binary) << "not a machine program at all";
    EXPECT_FALSE(document.ImportSchiffliFile(path, false));
    EXPECT_EQ(document.GetDesignCount(), 0);
    // One message is expected, and it must name the file, so that the user can tell which one
    // failed.
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_NE(prompts.Messages()[0].text.find(path.string()), std::string::npos);
    EXPECT_EQ(prompts.Messages()[0].icon, PromptIcon::Error);
}

TEST(MachineExport, ADstFileWritesATrimAsTheJumpsTheUserChose)
{
    RegisterDocumentFixtures();
    TempFolder folder;
    // The scope makes a host current for the length of the test. The DST writer finds the trim
    // setting in this host's profile, as no setting is passed to it.
    CurrentHostScope scope(folder.Path());
    WindowlessHost& host = scope.Host();
    COru4Doc document;
    auto design = std::make_unique<CDesign>(0);
    auto run = std::make_unique<CExpStitch>();
    run->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(0.0, 0.0));
    run->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(20.0, 0.0));
    run->m_stitches.emplace_back(ExpandedFunction::Trim, CPoint2D(20.0, 0.0));
    run->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(40.0, 0.0));
    design->AddChild(std::move(run));
    document.InsertDesign(false, std::move(design));

    // Each trim jump goes out and comes back: a record of +0.1 mm, then one of -0.1 mm.
    const auto outwardJumps = [&](int chosen) {
        // The setting is read at each write, so the same document gives a different file after the
        // number is changed.
        host.Profile().WriteInt("Ixport", "TajCnt", chosen);
        const fs::path path = folder / "Trim.dst";
        EXPECT_TRUE(document.WriteDstFile(path));
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        int count = 0;
        // A DST file has a header of 512 bytes followed by records of three bytes. The bound
        // leaves out an incomplete record at the end. The cast is needed where char is signed:
        // 0x83 would otherwise be -125 and never equal 131.
        for (std::size_t i = 512; i + 3 <= bytes.size(); i += 3)
            count += bytes[i] == 0x01 && bytes[i + 1] == 0x00 && static_cast<unsigned char>(bytes[i + 2]) == 0x83;
        return count;
    };
    // Jumps go in pairs, one out and one back, and only the outward one is counted: 2 jumps give 1
    // and 10 give 5.
    EXPECT_EQ(outwardJumps(2), 1);
    EXPECT_EQ(outwardJumps(10), 5);
}

TEST(MachineExport, TheMachineGoesBackToTheOriginWhenTheSettingsAskForIt)
{
    RegisterDocumentFixtures();
    TempFolder folder;
    CurrentHostScope scope(folder.Path());
    WindowlessHost& host = scope.Host();
    // The function code of a move without a needle point.
    constexpr int kJump = 4;
    const CPoint2D end(300.0, 200.0);
    struct Case {
        int returnToOrigin;
        int connectorLength;
        /// Whether the run lies in a group that the user made, the design's last object.
        bool grouped = false;
    };
    // The run ends about 360.6 units from the origin. Steps of 45 need at least 9 moves to get
    // back and steps of 30 at least 13. The third case stays where the run ends, and the fourth
    // must find the end of a run inside a group.
    for (const Case c : {Case{1, 45}, Case{1, 30}, Case{0, 45}, Case{1, 45, true}}) {
        SCOPED_TRACE(::testing::Message() << c.returnToOrigin << " " << c.connectorLength << " " << c.grouped);
        // Both settings are written before the files, since the writers read them from the profile
        // while writing.
        host.Profile().WriteInt("Settings", "ReturnToOrigin", c.returnToOrigin);
        host.Profile().WriteInt("Settings", "ConnectorStLength", c.connectorLength);
        COru4Doc document;
        auto design = std::make_unique<CDesign>(0);
        auto run = std::make_unique<CExpStitch>();
        // Eleven stitches on a straight line from the origin to the end, 36 units apart. This is
        // more than the connector length of 30, which is checked only on the way back.
        for (int i = 0; i <= 10; ++i)
            run->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(end.x * i / 10, end.y * i / 10));
        if (c.grouped) {
            auto group = std::make_unique<CDesign>();
            group->AddChild(std::move(run));
            design->AddChild(std::move(group));
        } else {
            design->AddChild(std::move(run));
        }
        document.InsertDesign(false, std::move(design));

        ASSERT_TRUE(document.SaveExpFile(folder / "Back.exp"));
        std::vector<CExpandedPoint> exp;
        ASSERT_TRUE(ReadExpFile(folder / "Back.exp", exp));
        ASSERT_TRUE(document.WriteDstFile(folder / "Back.dst"));
        std::vector<CExpandedPoint> dst = ReadDstFile(folder / "Back.dst");
        // The machine-disk kinds write their files with the same settings.
        const auto throughDisk = [&](CFDisk& disk, const std::filesystem::path& path) {
            // The disk reader turns its own format into the bytes of an expanded file, which
            // ReadExpStitches then decodes. A result of 0 means success. The condensed buffer is
            // only there for the call.
            std::vector<std::uint8_t> expanded, condensed;
            EXPECT_EQ(disk.ReadDesign(0, expanded, condensed, CIXDirEntry(path.string(), 0, 0, 0), true), 0);
            std::vector<CExpandedPoint> points;
            EXPECT_EQ(ReadExpStitches(expanded, points), ExpReadFault::None);
            return points;
        };
        CBarFDR fdr;
        CBarFMC fmc;
        CZSK zsk;
        ASSERT_TRUE(document.WriteFdrFile(folder / "Back.fdr"));
        ASSERT_TRUE(document.WriteFmcFile(folder / "Back.fmc"));
        ASSERT_TRUE(document.WriteZskFile(folder / "Back.zsk"));
        std::vector<CExpandedPoint> fromFdr = throughDisk(fdr, folder / "Back.fdr");
        std::vector<CExpandedPoint> fromFmc = throughDisk(fmc, folder / "Back.fmc");
        std::vector<CExpandedPoint> fromZsk = throughDisk(zsk, folder / "Back.zsk");
        for (const auto* read : {&exp, &dst, &fromFdr, &fromFmc, &fromZsk}) {
            // Where the needle goes, sewing or moving.
            std::vector<CPoint2D> moves;
            for (const CExpandedPoint& point : *read)
                if (point.GetFunction() == ExpandedFunction::Stitch || point.GetFunction() == kJump)
                    moves.push_back(point.GetPoint2D());
            // The run moves steadily away from the origin, so the first position within one unit
            // of the end is the run's last stitch, and everything after it belongs to the way
            // back.
            const auto runEnd = std::find_if(moves.begin(), moves.end(),
                [&](const CPoint2D& p) { return std::hypot(p.x - end.x, p.y - end.y) < 1.0; });
            // Without this stop, a missing end would give an index past the last move and the
            // checks below would read outside the list.
            ASSERT_NE(runEnd, moves.end());
            const std::size_t last = static_cast<std::size_t>(runEnd - moves.begin());
            if (!c.returnToOrigin) {
                EXPECT_EQ(last + 1, moves.size()) << "the file ends where the run ends";
                continue;
            }
            // The way back goes in steps of the connector length and ends on the origin.
            const double way = std::hypot(end.x, end.y);
            EXPECT_GE(moves.size() - last - 1, static_cast<std::size_t>(std::ceil(way / c.connectorLength)));
            // Starting at last + 1 compares the first step with the end of the run itself. The
            // extra unit allows for positions rounded to whole units.
            for (std::size_t i = last + 1; i < moves.size(); ++i)
                EXPECT_LE(
                    std::hypot(moves[i].x - moves[i - 1].x, moves[i].y - moves[i - 1].y), c.connectorLength + 1.0);
            EXPECT_NEAR(moves.back().x, 0.0, 1.0);
            EXPECT_NEAR(moves.back().y, 0.0, 1.0);
        }
    }
}

TEST(MachineExport, ObjectsOfAnotherColourAreSewnAfterAColourChange)
{
    RegisterDocumentFixtures();
    TempFolder folder;
    COru4Doc document;
    auto design = std::make_unique<CDesign>(0);
    // Red, blue and blue again: the machine stops once, between the red run and the blue ones.
    double x = 0;
    // No run holds a colour change point, so the writers must derive the stop from the objects'
    // colours. The colour value has red in its lowest byte: 0x0000FF is red and 0xFF0000 blue.
    for (const int entry : {0, 1, 1}) {
        auto run = std::make_unique<CExpStitch>();
        CColorInfo info;
        info.m_nColorIndex = entry;
        info.m_nColor = entry == 0 ? 0x0000FF : 0xFF0000;
        run->SetColorInfo(&info, 0);
        // The x position runs on through all three objects, from 0 to 290, so no two runs share a
        // stitch.
        for (int i = 0; i < 10; ++i, x += 10)
            run->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(x, (i % 2) * 30.0));
        design->AddChild(std::move(run));
    }
    document.InsertDesign(false, std::move(design));
    ASSERT_EQ(document.CountColorChanges(), 1);

    ASSERT_TRUE(ExportConvertedDesign(document, "/in/Rose.ziv", folder.Path(), ExportCode::Expanded, false, nullptr));
    std::vector<CExpandedPoint> exp;
    ASSERT_TRUE(ReadExpFile(folder / "Rose.exp", exp));
    ASSERT_TRUE(ExportConvertedDesign(document, "/in/Rose.ziv", folder.Path(), ExportCode::Tajima, false, nullptr));
    std::vector<CExpandedPoint> dst = ReadDstFile(folder / "Rose.dst");
    for (const auto* read : {&exp, &dst}) {
        const auto sewn = Sewn(*read);
        std::vector<std::size_t> changes;
        for (std::size_t i = 0; i < sewn.size(); ++i)
            if (sewn[i].colourChange)
                changes.push_back(i);
        ASSERT_EQ(changes.size(), 1u);
        // The red stitches take indices 0 to 9, so the change is entry 10. Thirty stitches and one
        // change make 31 entries; a second stop between the two blue runs would make 32.
        EXPECT_EQ(changes.front(), 10u) << "after the ten red stitches";
        EXPECT_EQ(sewn.size(), 31u);
    }
}

/// A walk as the program digitizes one: made from the defaults that new objects take, given its points and
/// generated, then inserted into the current design as one undo step.
COutlines& DigitizeWalk(COru4Doc& document, double y)
{
    // The defaults carry the palette's current colour into the object, so a caller must choose the
    // colour before calling. The document must also have a current design to receive the walk.
    std::unique_ptr<COutlines> walk = CreateObjectOfKind("Walk", &document.GetNewObjectDefaults());
    for (const double x : {0.0, 150.0, 300.0})
        walk->MainPoints().Append(CPoint2D(x, x == 150.0 ? y + 80.0 : y), PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    // The reference is taken before the move, after which walk is null. The object itself stays
    // where it is and belongs to the design, so the reference holds for as long as the design
    // keeps the walk.
    COutlines& added = *walk;
    // The insertion lies between the two undo calls, so that it is recorded as one step.
    document.BeginUndoAction(ActionMode::DesignSet);
    document.GetCurrentDesign()->AddChild(std::move(walk));
    document.EndUndoAction(false, 0, HintObjectInserted);
    return added;
}

/// For each colour change, the bands of 200 units in y of the stitches sewn just before and just after it.
std::vector<std::pair<int, int>> BandsAroundColourChanges(const std::vector<CExpandedPoint>& points)
{
    // Walks made at y 0, 200 and 400 are each 80 high and so fall into bands 0, 1 and 2: a stitch
    // at y 280 gives 1.4, which is cut to 1.
    constexpr double kBand = 200.0;
    const auto sewn = Sewn(points);
    std::vector<std::pair<int, int>> bands;
    // The bounds leave out the first and last entries, which lack a neighbour on one side. Written
    // as i + 1 < size, the test also holds for an empty list, where size - 1 would wrap around.
    for (std::size_t i = 1; i + 1 < sewn.size(); ++i)
        if (sewn[i].colourChange)
            bands.emplace_back(static_cast<int>(sewn[i - 1].y / kBand), static_cast<int>(sewn[i + 1].y / kBand));
    return bands;
}

TEST(MachineExport, ObjectsMadeInTheProgramSewInTheCurrentColourAndChangeThreadBetweenColours)
{
    RegisterDocumentFixtures();
    TempFolder folder;
    COru4Doc document;
    // DigitizeWalk adds to the current design, so an empty one has to be there first.
    document.InsertDesign(false);
    COru4Palette& palette = *document.GetProjectPalette();
    CColorInfo second;
    CColorInfo fifth;
    ASSERT_TRUE(palette.GetColorInfo(2, second) && palette.GetColorInfo(5, fifth));
    // If the two entries had the same colour, no thread change would be due and the rest of the
    // test would prove nothing.
    ASSERT_NE(second.m_nColor, fifth.m_nColor);

    palette.SetCurrentIndex(2);
    COutlines& first = DigitizeWalk(document, 0);
    palette.SetCurrentIndex(5);
    COutlines& middle = DigitizeWalk(document, 200);
    // This walk starts in the same colour as the middle one. Recolouring it below gives the order
    // second, fifth, second, which needs two changes although only two colours are used.
    COutlines& last = DigitizeWalk(document, 400);
    EXPECT_TRUE(first.GetColorInfo(0)->IsEqual(second)) << "a new object takes the palette's current colour";
    EXPECT_TRUE(middle.GetColorInfo(0)->IsEqual(fifth));
    // The colour table's entries carry no place of their own: the colour sequence gives the objects theirs.
    document.Selection() = {&last};
    // Place 0 is the first walk's colour, as the next check confirms.
    ASSERT_TRUE(document.SetColorOfSelection(0, true));
    ASSERT_TRUE(last.GetColorInfo(0)->IsEqual(second));
    ASSERT_EQ(document.CountColorChanges(), 2);

    ASSERT_TRUE(document.SaveExpFile(folder / "Made.exp"));
    ASSERT_TRUE(document.WriteDstFile(folder / "Made.dst"));
    std::vector<CExpandedPoint> exp;
    ASSERT_TRUE(ReadExpFile(folder / "Made.exp", exp));
    std::vector<CExpandedPoint> dst = ReadDstFile(folder / "Made.dst");
    for (const auto* read : {&exp, &dst})
        EXPECT_EQ(BandsAroundColourChanges(*read), (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}))
            << "the thread changes between the first walk and the second, and between the second and the third";
}

TEST(MachineExport, AnExistingFileIsReplacedOnlyWhenTheUserAgrees)
{
    RegisterDocumentFixtures();
    TempFolder folder;
    COru4Doc document;
    document.InsertDesign(false, StitchedDesign());
    for (const int code : {ExportCode::Tajima, ExportCode::BarudanFdr}) {
        const fs::path output = ExportOutputPath("Rose.ziv", folder.Path(), FindExportFormat(code).extension);
        // The old file holds five bytes, so the size alone tells whether it was left alone or
        // replaced by a real export.
        std::ofstream(output) << "older";
        {
            // The prompts are not handed to the document: they answer for as long as they exist.
            // The inner block ends the refusing ones before the agreeing ones are made.
            ReplyingPrompts no(PromptAnswer::No);
            const bool counted = ExportConvertedDesign(document, "Rose.ziv", folder.Path(), code, false, nullptr);
            // A refusal returns false for Tajima but true for Barudan FDR, although neither file
            // is touched, so the result alone does not tell that a file was written.
            EXPECT_EQ(counted, code == ExportCode::BarudanFdr) << "FDR, FMC and ZSK count as written";
            ASSERT_EQ(no.questions.size(), 1U);
            EXPECT_EQ(no.questions[0], output.string() + " already exists, Do you want to replace it?");
            EXPECT_EQ(ReadFileBytes(output).size(), 5U) << "the older file is left as it was";
        }
        ReplyingPrompts yes(PromptAnswer::Yes);
        EXPECT_TRUE(ExportConvertedDesign(document, "Rose.ziv", folder.Path(), code, false, nullptr));
        EXPECT_GT(ReadFileBytes(output).size(), 5U);
    }
}

TEST(MachineExport, AConversionThatFailsOnAFullDiskKeepsTheFileItWasToReplace)
{
    RegisterDocumentFixtures();
    TempFolder folder;
    COru4Doc document;
    // Twenty designs make every output far larger than the room left below, so the write cannot
    // finish.
    for (int i = 0; i < 20; ++i)
        document.InsertDesign(false, DesignOfEveryKind());
    ReplyingPrompts yes(PromptAnswer::Yes);
    constexpr rlim_t kRoomLeft = 256;
    for (const int code : {ExportCode::Expanded, ExportCode::Tajima, 21}) {
        SCOPED_TRACE(code);
        // Both ways of exporting are tried for each code, and each pass starts from a fresh
        // five-byte file.
        for (const bool styled : {false, true}) {
            const fs::path output = ExportOutputPath("Rose.ziv", folder.Path(), FindExportFormat(code).extension);
            std::ofstream(output) << "older";
            // Starts as true, so the check below passes only if the export itself reports the
            // failure.
            bool written = true;
            {
                // The old file is written before the limit begins and checked after it ends, so
                // the limit touches only the export.
                FullDiskScope full(kRoomLeft);
                written = styled ? ExportStyledDesign(document, "Rose.ziv", folder.Path().string(), code, nullptr)
                                 : ExportConvertedDesign(document, "Rose.ziv", folder.Path(), code, false, nullptr);
            }
            EXPECT_FALSE(written);
            ASSERT_TRUE(fs::exists(output)) << (styled ? "styled" : "converted");
            EXPECT_EQ(ReadFileBytes(output).size(), 5U) << "the older file is left as it was";
        }
    }
}

TEST(MachineExport, ABarudanOrZskFileThatCannotBeWrittenIsNotCountedAsConverted)
{
    RegisterDocumentFixtures();
    TempFolder folder;
    COru4Doc document;
    for (int i = 0; i < 20; ++i)
        document.InsertDesign(false, DesignOfEveryKind());
    ReplyingPrompts yes(PromptAnswer::Yes);
    constexpr rlim_t kRoomLeft = 256;
    // For FDR a refusal by the user counts as written, as an earlier test shows. A failed write
    // must not, for any of these three kinds.
    for (const int code : {ExportCode::BarudanFdr, ExportCode::BarudanFmc, ExportCode::Zsk}) {
        SCOPED_TRACE(code);
        const fs::path output = ExportOutputPath("Rose.ziv", folder.Path(), FindExportFormat(code).extension);
        // The pass without a file comes first. It must leave nothing behind, and the second pass
        // then puts the older file there itself.
        for (const bool existed : {false, true}) {
            if (existed)
                std::ofstream(output) << "older";
            bool written = true;
            {
                FullDiskScope full(kRoomLeft);
                written = ExportConvertedDesign(document, "Rose.ziv", folder.Path(), code, false, nullptr);
            }
            EXPECT_FALSE(written) << (existed ? "over an older file" : "a new file");
            if (existed)
                EXPECT_EQ(ReadFileBytes(output).size(), 5U) << "the older file is left as it was";
            else
                EXPECT_FALSE(fs::exists(output)) << "no part of the failed file is left";
        }
        // The limit is no longer in force here, so the failure comes from the missing folder
        // alone.
        EXPECT_FALSE(ExportConvertedDesign(document, "Rose.ziv", folder.Path() / "missing", code, false, nullptr))
            << "a destination folder that does not exist";
    }
}

TEST(MachineExport, AMachineFileWriteKilledAtAnyPointLeavesTheOldFileOrTheNewOneWhole)
{
    RegisterDocumentFixtures();
    TempFolder folder;
    COru4Doc document;
    document.InsertDesign(false, DesignOfEveryKind());
    ReplyingPrompts yes(PromptAnswer::Yes);
    for (const std::string extension : {".exp", ".dst", ".fdr", ".fmc", ".zsk", ".dav", ".pat"}) {
        SCOPED_TRACE(extension);
        const fs::path path = folder.Path() / ("Rose" + extension);
        // The first write is left to finish, so that a whole old file is in place before the
        // interrupted ones begin.
        ASSERT_TRUE(document.ExportDesignFile(path));
        // Three designs instead of one make the new file differ from the old, so a mixture of the
        // two cannot pass for either.
        COru4Doc larger;
        for (int i = 0; i < 3; ++i)
            larger.InsertDesign(false, DesignOfEveryKind());
        // A file counts as usable here if it has more than five bytes, so an empty or barely begun
        // one does not.
        const auto opens = [](const fs::path& file) { return ReadFileBytes(file).size() > 5; };
        ExpectKilledWritesLeaveAWholeFile(
            path, [&] { return larger.ExportDesignFile(path); }, opens);
    }
}

TEST(MachineExport, AFillOfSeparateIslandsGoesFromOneToTheOtherInJumpsWithoutANeedlePointBetween)
{
    // The fill leaves the way from one island to the other as one move, since no longest stitch is set for it;
    // every machine file takes a move longer than its reach in jumps, so the needle does not go into the bare
    // fabric between the islands.
    RegisterDocumentFixtures();
    TempFolder folder;
    COru4Doc document;
    auto design = std::make_unique<CDesign>(0);
    auto group = std::make_unique<COutlineGroup>(nullptr);
    // The islands leave a bare strip from x 200 to x 350. The way across is at least 150 units,
    // more than the 121 a DST record can move, so at least one jump has to land inside the strip.
    group->AddFillOutline({{0, 0}, {200, 0}, {200, 200}, {0, 200}});
    group->AddFillOutline({{350, 50}, {500, 50}, {500, 200}, {350, 200}});
    group->CalcWireframeAt({}, 4);
    group->GenerateStitches(1);
    // Without a real fill, the count of no needle points between the islands would be true of an
    // empty file too.
    ASSERT_GT(group->GetStitchCount(), 500);
    design->AddChild(std::move(group));
    document.InsertDesign(false, std::move(design));
    ASSERT_TRUE(document.SaveExpFile(folder / "Islands.exp"));
    ASSERT_TRUE(document.WriteDstFile(folder / "Islands.dst"));
    std::vector<CExpandedPoint> exp;
    ASSERT_TRUE(ReadExpFile(folder / "Islands.exp", exp));
    for (const auto& [name, read] : {std::pair{"exp", exp}, std::pair{"dst", ReadDstFile(folder / "Islands.dst")}}) {
        SCOPED_TRACE(name);
        int needlePoints = 0;
        int jumps = 0;
        for (const CExpandedPoint& p : read) {
            // The limits lie one unit inside the strip in x, so a stitch on an island's edge that
            // was rounded outwards is not taken for one in the gap.
            const bool between = p.GetX2D() > 201 && p.GetX2D() < 349 && p.GetY2D() > 49 && p.GetY2D() < 201;
            needlePoints += between && p.GetFunction() == ExpandedFunction::Stitch;
            // Code 4 is a jump, the same value as kJump in the test of the return to the origin.
            jumps += between && p.GetFunction() == 4;
        }
        EXPECT_EQ(needlePoints, 0);
        EXPECT_GE(jumps, 1);
    }
}

TEST(MachineExport, AFillReachingFartherThanAMachineFileHoldsIsRefusedByEveryWriterAndANearerOneReadsBack)
{
    // One fill of two squares, the second far from the first. Nine metres away, still inside the largest workspace, the
    // design cannot be held by any machine file, which places the needle at most 1638.4 mm from the origin (a condensed
    // file anything at most 546.1 mm): every writer says so and writes nothing, where it once wrote a file that no
    // reader could open or that put the far square elsewhere. A metre and a half away it is written, and each stitch
    // file reads back with the fill's stitches where they were, the way between them in jumps.
    RegisterDocumentFixtures();
    TempFolder folder;
    CurrentHostScope scope(folder.Path());
    WindowlessHost& host = scope.Host();
    // A way back to the origin would add moves that the fill does not have, so it is switched off
    // for the writers here and for the expected stitches below.
    host.Profile().WriteInt("Settings", "ReturnToOrigin", 0);
    const auto square = [](double x) { return std::vector<CPoint2D>{{x, 0}, {x + 300, 0}, {x + 300, 300}, {x, 300}}; };
    // The disk is taken as an rvalue so that each reader can pass a temporary, which lives until
    // the call returns.
    const auto readDisk = [](CFDisk&& disk, const fs::path& path) {
        std::vector<std::uint8_t> expanded, condensed;
        EXPECT_EQ(disk.ReadDesign(0, expanded, condensed, CIXDirEntry(path.string(), 0, 0, 0), true), 0);
        std::vector<CExpandedPoint> points;
        EXPECT_EQ(ReadExpStitches(expanded, points), ExpReadFault::None);
        return points;
    };
    // One kind of file: its writer as a pointer to a document method, its reader, and the reach
    // beyond which it must refuse.
    struct Writer {
        const char* extension;
        bool (COru4Doc::*write)(const fs::path&);
        std::function<std::vector<CExpandedPoint>(const fs::path&)> read;
        /// How far from the origin the kind of file holds the design, in 0.1 mm.
        double reach = kStitchFileReach;
    };
    // The condensed entry has no reader. It is never called, because both distances tried, 90000
    // and 15000, exceed that format's reach of 5461 and end in a refusal.
    const Writer writers[] = {
        // A condensed file's positions hold no more than 546.1 mm.
        {".dav", &COru4Doc::WriteDavFile, nullptr, 5461.0},
        {".exp", &COru4Doc::SaveExpFile,
            [](const fs::path& path) {
                std::vector<CExpandedPoint> points;
                EXPECT_TRUE(ReadExpFile(path, points));
                return points;
            }},
        {".dst", &COru4Doc::WriteDstFile, [](const fs::path& path) { return ReadDstFile(path); }},
        {".fdr", &COru4Doc::WriteFdrFile, [&](const fs::path& path) { return readDisk(CBarFDR(), path); }},
        {".fmc", &COru4Doc::WriteFmcFile, [&](const fs::path& path) { return readDisk(CBarFMC(), path); }},
        {".zsk", &COru4Doc::WriteZskFile, [&](const fs::path& path) { return readDisk(CZSK(), path); }},
    };
    // In units of 0.1 mm these are 9 m and 1.5 m. The nearer square ends at 15300, which is 1530
    // mm and still below the 1638.4 mm the stitch files can hold.
    for (const double far : {9.0e4, 15000.0}) {
        SCOPED_TRACE(::testing::Message() << "second square at " << far);
        ReplyingPrompts prompts(PromptAnswer::Ok);
        COru4Doc document;
        auto design = std::make_unique<CDesign>(0);
        auto group = std::make_unique<COutlineGroup>(nullptr);
        group->AddFillOutline(square(0));
        group->AddFillOutline(square(far));
        group->CalcWireframeAt({}, 4);
        group->GenerateStitches(1);
        const auto& fill = group->m_stitches;
        // Makes sure the far square really was filled. A fill of the near one alone would fit into
        // every file.
        ASSERT_GT(
            std::count_if(fill.begin(), fill.end(), [&](const CExpandedPoint& p) { return p.GetX2D() > far; }), 200);
        design->AddChild(std::move(group));
        document.InsertDesign(false, std::move(design));
        // What the machine sews: the fill's stitches as the stitch filter leaves them.
        CSaveParams params;
        // Must agree with the profile setting above, or the expected stitches would include a way
        // back that the files lack.
        params.returnToOrigin = false;
        std::vector<CExpandedPoint> filtered;
        // The comparison is with the filtered stitches and not the raw ones, since the filter may
        // change the list before a file is written.
        CExpandedFileSave().CollectDesign(filtered, {document.GetDesign(0)}, &params, StitchFilter::On);
        const std::vector<Placed> sewn = Sewn(filtered);
        for (const Writer& writer : writers) {
            SCOPED_TRACE(writer.extension);
            const fs::path path = folder / (std::string("Far") + writer.extension);
            // Cleared for each writer, so that the count below covers its own message alone.
            prompts.questions.clear();
            const bool written = (document.*writer.write)(path);
            if (far > writer.reach) {
                EXPECT_FALSE(written);
                EXPECT_FALSE(fs::exists(path));
                ASSERT_EQ(prompts.questions.size(), 1u);
                // The message gives the far edge in whole millimetres: (90000 + 300) / 10 is 9030,
                // and for the condensed file at the nearer distance (15000 + 300) / 10 is 1530.
                const std::string reaches = "reaches " + std::to_string(static_cast<int>((far + 300) / 10)) + " mm";
                EXPECT_NE(prompts.questions[0].find(reaches), std::string::npos) << prompts.questions[0];
                continue;
            }
            ASSERT_TRUE(written);
            EXPECT_TRUE(prompts.questions.empty());
            const std::vector<Placed> back = Sewn(writer.read(path));
            ASSERT_EQ(back.size(), sewn.size());
            for (std::size_t i = 0; i < sewn.size(); ++i) {
                // Stops at the first misplaced stitch, as one shift would otherwise be reported
                // for every stitch after it.
                ASSERT_NEAR(back[i].x, sewn[i].x, 1.0) << i;
                ASSERT_NEAR(back[i].y, sewn[i].y, 1.0) << i;
            }
        }
    }
}

TEST(MachineExport, FailedAndRefusedWritesLeaveNoFile)
{
    RegisterDocumentFixtures();
    TempFolder folder;
    COru4Doc document;
    document.InsertDesign(false, StitchedDesign());
    // The design consists of bare stitches, so the condensed export first asks whether to go on.
    // Cancel must end it before a file is made.
    ReplyingPrompts cancel(PromptAnswer::Cancel);
    EXPECT_FALSE(ExportConvertedDesign(document, "Rose.ziv", folder.Path(), ExportCode::Condensed, false, nullptr));
    ASSERT_EQ(cancel.questions.size(), 1U) << "expanded elements cannot go into a condensed file";
    EXPECT_NE(cancel.questions[0].find("Expanded Elements"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "Rose.dav"));
    // Code 6 stands for the .pes output, which goes through the bridge. Without one the export
    // must fail and leave no file.
    EXPECT_FALSE(ExportConvertedDesign(document, "Rose.ziv", folder.Path(), 6, false, nullptr))
        << "no home-format bridge on this machine";
    EXPECT_FALSE(fs::exists(folder / "Rose.pes"));
    EXPECT_FALSE(ExportConvertedDesign(document, "", folder.Path(), ExportCode::Tajima, false, nullptr));
}

TEST(MachineExport, OlderNativeLayoutsAreWrittenForTheTimeOfOneWrite)
{
    RegisterDocumentFixtures();
    TempFolder folder;
    COru4Doc document;
    document.InsertDesign(false, DesignOfEveryKind());
    // Code 21 writes layout 4. The expected bytes come from writing the same project directly in
    // that layout.
    ASSERT_TRUE(ExportConvertedDesign(document, "Cap.dst", folder.Path(), 21, false, nullptr));
    EXPECT_EQ(
        ReadFileBytes(folder / "Cap.ziv"), WriteNativeDesignFile(document.Project(), 4, &document.GetPrjDefaults()));
    // The older layout is in force for that one write only. If it stayed, later saves of the
    // document would use it as well.
    EXPECT_EQ(document.GetDownRevIndex(), -1);

    // Neither of the two folder levels exists, so the export has to make both.
    const fs::path missing = folder / "new" / "styled";
    // The code asks for a condensed file, yet the result is Cap.ziv in the present layout, which
    // -1 selects.
    ASSERT_TRUE(ExportStyledDesign(document, "Cap.dst", missing.string(), ExportCode::Condensed, nullptr));
    EXPECT_EQ(
        ReadFileBytes(missing / "Cap.ziv"), WriteNativeDesignFile(document.Project(), -1, &document.GetPrjDefaults()))
        << "the style converter writes a native file for every other code, into a folder it made";
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST(MachineExport, AZskFileOpenedIntoAnEmptyDocumentGivesItsColourStepsTheirNeedles)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("zsk-needles");
    COru4Doc source;
    source.InsertDesign(false, StitchedDesign());
    const auto path = folder.Path() / "design.zsk";
    ASSERT_TRUE(source.ExportDesignFile(path));
    std::vector<std::uint8_t> written;
    // The decoder fills the second argument with the needles stored in the file, which gives a
    // reference that does not depend on the import.
    DecodeZskDesign(ReadFileBytes(path), &written);
    ASSERT_EQ(written.size(), 2u) << "a needle for each of the two colours";

    COru4Doc opened;
    // The document holds no design yet, so the steps of the file are the steps of the whole
    // document and its needles can be taken over.
    ASSERT_TRUE(opened.ImportFile(path));
    EXPECT_EQ(opened.GetNeedleSequence(), written);

    // Added to a design already there, the file's needles would belong to other steps: none is assigned.
    COru4Doc added;
    added.InsertDesign(false, StitchedDesign());
    ASSERT_TRUE(added.ImportFile(path));
    // A document has one more colour step than it has changes. Each step gets 0, which stands for
    // no needle assigned.
    EXPECT_EQ(added.GetNeedleSequence(), std::vector<std::uint8_t>(added.CountColorChanges() + 1, 0));
}

/// Keeps the messages it is told and answers the progress of a long sewing with Cancel, or lets it run.
class CancellingPrompts final : public Prompts {
public:
    PromptAnswer Ask(const PromptMessage& message) override
    {
        told.push_back(message.text);
        return PromptAnswer::Ok;
    }
    // Answers with the index proposed by the caller, so no choice is ever changed.
    int Choose(const std::string&, const std::vector<std::string>&, int index) override { return index; }
    void BeginProgress(const std::string&) override { shown = true; }
    // Returning false tells the sewing to stop, so with cancel set it ends at the first report of
    // progress.
    bool Progress(long long, long long) override { return !cancel; }
    void EndProgress() override { }
    void BeginWait() override { }
    void EndWait() override { }
    void Beep() override { }
    bool cancel = true;
    bool shown = false;
    std::vector<std::string> told;
};

TEST(MachineExport, AMachineFileIsRefusedWhenTheSewingOfACrossStitchIsStoppedAgain)
{
    RegisterDocumentFixtures();
    TempFolder folder;
    CurrentHostScope scope(folder.Path());
    CancellingPrompts prompts;
    // The grid is sewn without being given any prompts, so it has to reach these through the
    // thread.
    const ThreadPromptsScope answering(prompts);
    COru4Doc document(&prompts);
    // Enough crosses for the progress window.
    auto grid = std::make_unique<CCrossStitchWalk>();
    constexpr int kSide = 46;
    // The range includes both ends: 0 to 45 is 46 cells a side, or 2116 crosses.
    grid->SetRange({0, 0, kSide - 1, kSide - 1});
    // Columns 0 to 22 are painted with 1 and columns 23 to 45 with 2, which gives two equal
    // halves.
    for (int column = 0; column < kSide; ++column)
        for (int row = 0; row < kSide; ++row)
            grid->PaintCell(column, row, 1 + column / 23);
    grid->GenerateCrossStitches();
    // If no progress was shown, nothing could have been cancelled and the refusals below would not
    // be tested.
    ASSERT_TRUE(prompts.shown);
    ASSERT_FALSE(grid->StitchesValid());
    auto design = std::make_unique<CDesign>(0);
    // The plain pointer is kept to look at the grid after ownership has moved to the design and
    // then to the document.
    CCrossStitchWalk* object = grid.get();
    design->AddChild(std::move(grid));
    document.InsertDesign(false, std::move(design));

    using Writer = std::function<bool(const fs::path&)>;
    const std::vector<std::pair<const char*, Writer>> writers = {
        {"Grid.exp", [&](const fs::path& path) { return document.SaveExpFile(path); }},
        {"Grid.dst", [&](const fs::path& path) { return document.WriteDstFile(path); }},
        {"Grid.zsk", [&](const fs::path& path) { return document.WriteZskFile(path); }},
        {"Grid.pat", [&](const fs::path& path) { return document.WriteSchiffliFile(path); }},
    };
    // Each writer finds the grid without valid stitches and starts the sewing again, which is
    // cancelled again. The grid is still invalid afterwards, so the next writer meets the same
    // state.
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        prompts.told.clear();
        EXPECT_FALSE(write(folder / name)) << "the sewing was stopped again";
        EXPECT_FALSE(fs::exists(folder / name)) << "no file with crosses missing";
        ASSERT_EQ(prompts.told.size(), 1u);
        EXPECT_NE(prompts.told.front().find("was not written"), std::string::npos);
        EXPECT_FALSE(object->StitchesValid());
    }
    // With the sewing allowed to finish, the writer itself completes the grid. Nothing here
    // generates the stitches beforehand.
    prompts.cancel = false;
    EXPECT_TRUE(document.WriteDstFile(folder / "Grid.dst"));
    EXPECT_TRUE(object->StitchesValid()) << "sewn whole for the file";
    EXPECT_TRUE(fs::exists(folder / "Grid.dst"));
}

} // namespace
} // namespace corvantia::testing
