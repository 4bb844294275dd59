/*
 * Checks the older form of decorative and sequin runs, in which each motif is an object of its
 * own, and the conversion between it and today's runs. Some tests lay motifs along a path directly
 * and look at their places, scaling, lead-in and stitches. Others save a design for the older
 * version in memory, read it back and compare the run, its stitches or the bytes. The fixture
 * registers the classes and fills a pattern library, from which today's runs take their patterns
 * by name. A few results can also be drawn as pictures for a look by eye.
 */
#include "lettering/decorative/DecorativeWalk.h"

#include "generator/params/ObjectTypeCodes.h"
#include "lettering/decorative/MotifPattern.h"
#include "lettering/object/Letter.h"
#include "objects/FakePatternLibrary.h"
#include "objects/columns/Column.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectBaseClasses.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/Manual.h"
#include "objects/runs/RunClasses.h"
#include "objects/runs/SequinObject.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorFill.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PngFile.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace corvantia::testing {
namespace {

/// The newest older version, the one that keeps decorative runs in their older form.
constexpr int kNewestOlderVersion = 6;
// The library files the zigzag under this name and the runs ask for it by the same name, so both
// must use this constant.
constexpr const char* kMotifName = "Zigzag";

/// A zigzag motif of manual stitches from (10, 0) to (50, 0), 20 high.
PatternObjectList Zigzag(double endHeight = 0.0)
{
    PatternObjectList motif;
    auto zigzag = std::make_unique<CManual>();
    for (const CPoint2D& p :
        {CPoint2D(10, 0), CPoint2D(20, 20), CPoint2D(30, 0), CPoint2D(40, 20), CPoint2D(50, endHeight)})
        zigzag->CalcWireframeAt(p, 2);
    motif.push_back(std::move(zigzag));
    return motif;
}

std::unique_ptr<COutlines> Line(std::initializer_list<CPoint2D> points)
{
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D& p : points)
        walk->MainPoints().Append(p, PointKind::Corner);
    // The wireframe is calculated once the points are in, since it is made from them.
    walk->CalcWireframeAt({}, 4);
    return walk;
}

/// A square sequin 50 wide about the origin.
std::unique_ptr<COutlines> Square()
{
    auto shape = std::make_unique<CVectorFill>(nullptr);
    for (const CPoint2D& p : {CPoint2D(-25, -25), CPoint2D(25, -25), CPoint2D(25, 25), CPoint2D(-25, 25)})
        shape->MainPoints().Append(p, PointKind::Corner);
    // The first corner is retyped as the start of the outline, after the four points are in place.
    shape->MainPoints().front()->SetType(PointKind::OutlineStart);
    shape->CalcWireframeAt({}, 4);
    return shape;
}

/// Where the stitches drop their sequins.
std::vector<CPoint2D> Drops(const StitchArray& stitches)
{
    std::vector<CPoint2D> drops;
    // The stitch with the sequin code is a marker, and the sequin falls at the stitch after it.
    // The loop therefore stops one short of the end, and writing the test as i + 1 also keeps an
    // empty array from wrapping below zero.
    for (std::size_t i = 0; i + 1 < stitches.size(); ++i)
        if (stitches[i].GetFunctionCode() == ExpandedFunction::Sequin)
            drops.push_back(stitches[i + 1].GetPoint2D());
    return drops;
}

// Holds the builders and readers the tests share. Laid makes an object of the older form,
// DecorativeRun one of today's form, and SavedForOlderVersion with Read takes a design through the
// archive.
class DecorativeWalkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterObjectBaseClasses();
        RegisterDesignCoreClasses();
        RegisterRunClasses();
        RegisterLetteringClasses();
    }

    /// A decorative run object over the path whose motifs are `pitch` apart as its record says.
    static std::unique_ptr<CDecorativeWalk> Laid(
        const std::vector<DigitizePoint>& path, int mode, double pitch, double endHeight = 0.0)
    {
        auto walk = std::make_unique<CDecorativeWalk>();
        // The record comes first, since the mode, pitch and pattern are all written into it. The
        // layout comes last because it needs both the record and the path.
        walk->m_pDecorativeParams = std::make_unique<CDecorativeParams>();
        CDecorativeParams& record = *walk->m_pDecorativeParams;
        record.m_nAutoAdjust = mode;
        record.m_dDeco6 = pitch;
        MotifPattern::Store(record.m_pattern, Zigzag(endHeight));
        for (const DigitizePoint& point : path)
            walk->AddManualPoint(point);
        walk->LayoutMotifs();
        return walk;
    }

    static std::vector<DigitizePoint> Straight(double length)
    {
        return {DigitizePoint({0, 0}, PointKind::Corner), DigitizePoint({length, 0}, PointKind::Corner)};
    }

    // Gives only the x of each motif's reference point, which is enough for paths along the x
    // axis.
    static std::vector<double> MotifCentres(const CDecorativeWalk& walk)
    {
        std::vector<CLetter*> motifs;
        walk.GetLetters(motifs);
        std::vector<double> centres;
        for (const CLetter* motif : motifs)
            centres.push_back(motif->GetReferencePoint().x);
        return centres;
    }

    /// A decorative run of today along the path, with its pattern from the library.
    std::unique_ptr<CWalk> DecorativeRun(const std::vector<CPoint2D>& path)
    {
        auto run = std::make_unique<CWalk>();
        run->SetWalkType(WalkKind::kDecorative);
        run->ValidateStitchType();
        // The pattern is found in the library that SetUp fills, so this can only be called from
        // within a test.
        ILibraryPattern* pattern = library.FindPattern(kMotifName, PatternKind::kDecorativeStitch);
        run->SetPattern(pattern, false);
        run->Style().GetWalkDecorativeParams()->m_nAutoAdjust = DecorationLayout::kSpace;
        for (const CPoint2D& p : path)
            run->m_mainPoints.Append(p, PointKind::Corner);
        // The stitches are generated from the finished path and wireframe. A test that moves the
        // entry or exit afterwards must generate again if it wants them in the stitches.
        run->CalcWireframeAt({}, 4);
        run->GenerateStitches(1);
        return run;
    }

    static std::vector<std::uint8_t> SavedForOlderVersion(const CDesign& design)
    {
        CMemFile file;
        {
            CArchive store(&file, CArchive::store);
            // The older version has to be set before the design is written, because it decides the
            // form in which the runs go out.
            store.SetDownRevIndex(kNewestOlderVersion);
            store.WriteObject(&design);
            // Flushed within the scope of the archive, so that the file holds all the bytes when
            // they are detached.
            store.Flush();
        }
        return file.Detach();
    }

    // The design read belongs to the caller. An archive fault passes through as an exception,
    // which the test of damaged records relies on.
    static std::unique_ptr<CDesign> Read(const std::vector<std::uint8_t>& bytes)
    {
        CMemFile file(bytes);
        CArchive load(&file, CArchive::load);
        return std::unique_ptr<CDesign>(load.ReadOwnedObjectOf<CDesign>());
    }

    FakePatternLibrary library;

    void SetUp() override
    {
        // Patterns are added as functions that build their objects, so a pattern can be made anew
        // instead of one set of objects being shared.
        library.Add(PatternKind::kDecorativeStitch, kMotifName, [] { return Zigzag(); });
        // The sequin stands at the origin between two lines of 100, so the thread runs up to it
        // and away from it.
        library.Add(PatternKind::kSequinPattern, "Fixing", [] {
            PatternObjectList objects;
            objects.push_back(Line({{-100, 0}, {0, 0}}));
            objects.push_back(std::make_unique<CSequin>());
            objects.push_back(Line({{0, 0}, {100, 0}}));
            return objects;
        });
        library.Add(PatternKind::kSequinShape, "Square", [] {
            PatternObjectList objects;
            objects.push_back(Square());
            return objects;
        });
    }
};

/// Draws the stitches of the runs one above the other into CORVANTIA_RENDER_DIR, each in its colour.
void Render(const std::vector<const COutlines*>& objects, const std::string& name)
{
    const char* target = std::getenv("CORVANTIA_RENDER_DIR");
    // Without the variable nothing is drawn, so the tests don't depend on a place to write
    // pictures.
    if (!target)
        return;
    constexpr std::uint32_t kColours[] = {0xff2040c0u, 0xffc03020u, 0xff20a040u};
    Picture picture(900, 600, 0xffffffff);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The objects are set 200 apart: the first has its zero line at row 450 and the second at
        // row 250. Subtracting y turns it upwards, since picture rows count down.
        const double shift = 150.0 + 200.0 * i;
        // Each sequin shows as a ring of its size round its drop.
        for (const CPoint2D& drop : Drops(objects[i]->Stitches()))
            for (int k = 0; k < 360; ++k) {
                // The radius of 25 is half the width of the square sequin, drawn in steps of one
                // degree.
                const double turn = k * std::numbers::pi / 180.0;
                const int px = static_cast<int>(50 + drop.x + 25 * std::cos(turn));
                const int py = static_cast<int>(600 - shift - drop.y + 25 * std::sin(turn));
                if (picture.Contains(px, py))
                    picture.SetPixel(px, py, 0xff808080u);
            }
        const CExpandedPoint* last = nullptr;
        for (const CExpandedPoint& stitch : objects[i]->Stitches()) {
            // The first stitch has nothing to be joined to. Each later one is joined to its
            // forerunner by 41 dots, so a stitch longer than about 40 units shows small gaps.
            if (last)
                for (int k = 0; k <= 40; ++k) {
                    const CPoint2D p = last->GetPoint2D() + (stitch.GetPoint2D() - last->GetPoint2D()) * (k / 40.0);
                    const int px = static_cast<int>(50 + p.x);
                    const int py = static_cast<int>(600 - shift - p.y);
                    // What falls outside the 900 by 600 picture is left out, so long runs are cut
                    // off at the edge.
                    if (picture.Contains(px, py))
                        picture.SetPixel(px, py, kColours[i % 3]);
                }
            last = &stitch;
        }
    }
    WritePng(picture, std::string(target) + "/" + name);
}

TEST_F(DecorativeWalkTest, MotifsFillEachStretchAsTheAdjustmentAsks)
{
    struct Case {
        int mode;
        std::vector<double> centres;
    };
    // 95 units at a pitch of 20: five motifs of 19 spread over the path, or four of 20 from its start.
    const Case cases[] = {
        {CDecorativeWalk::kSize, {9.5, 28.5, 47.5, 66.5, 85.5}},
        {CDecorativeWalk::kSpace, {9.5, 28.5, 47.5, 66.5, 85.5}},
        {CDecorativeWalk::kNone, {10, 30, 50, 70}},
    };
    // 95 / 20 is 4.75. The two adjusting modes round it to five and get 95 / 5 = 19, so the first
    // centre is at 9.5. Without adjustment only the four whole motifs fit and the first centre is
    // at 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto walk = Laid(Straight(95), c.mode, 20);
        const std::vector<double> centres = MotifCentres(*walk);
        // The counts must agree before the loop, which reads both lists by the same index.
        ASSERT_EQ(centres.size(), c.centres.size());
        for (std::size_t i = 0; i < centres.size(); ++i)
            EXPECT_NEAR(centres[i], c.centres[i], 1e-6);
    }
}

TEST_F(DecorativeWalkTest, ASharpCornerStartsANewStretch)
{
    // Two sides of 100 at a pitch of 30: three motifs on each side, or seven over the whole path.
    for (const auto& [turnDegrees, motifs] : {std::pair{30.0, 6u}, std::pair{20.0, 7u}}) {
        SCOPED_TRACE(turnDegrees);
        const double turn = turnDegrees * std::numbers::pi / 180.0;
        // The second side is 100 long at either angle, so only the turn can change the count.
        auto walk = Laid({DigitizePoint({0, 0}, PointKind::Corner), DigitizePoint({100, 0}, PointKind::Corner),
                             DigitizePoint({100 + 100 * std::cos(turn), 100 * std::sin(turn)}, PointKind::Corner)},
            CDecorativeWalk::kSize, 30);
        EXPECT_EQ(MotifCentres(*walk).size(), motifs);
    }
}

TEST_F(DecorativeWalkTest, MovingAnEndOfThePathScalesTheMotifs)
{
    auto walk = Laid(Straight(200), CDecorativeWalk::kSize, 40);
    walk->m_pDecorativeParams->m_dTargetY = 80.0;
    // The path is changed first and the motifs are then told its old and new length. The factor is
    // 300 / 200 = 1.5, which takes the height from 80 to 120.
    walk->Path().SetPoints({{0, 0}, {300, 0}});
    walk->ScaleWithPath(200, 300);
    EXPECT_EQ(walk->m_pDecorativeParams->m_dTargetX, 150.0);
    EXPECT_EQ(walk->m_pDecorativeParams->m_dTargetY, 120.0);
    std::vector<CLetter*> motifs;
    walk->GetLetters(motifs);
    // 200 / 40 is five motifs, and five remain on the longer path, as the motifs grew with it
    // instead of more being added.
    EXPECT_EQ(motifs.size(), 5u);
}

TEST_F(DecorativeWalkTest, TheSpacingFactorFollowsTheHandlesOnceTheyExist)
{
    // With a single point there is no path to lay motifs on, so the factor is read from and
    // written to the percentage in the record: 125 gives 1.25.
    auto walk = Laid({DigitizePoint({0, 0}, PointKind::Corner)}, CDecorativeWalk::kSpace, 40);
    walk->m_pDecorativeParams->m_nScalePercent = 125;
    EXPECT_DOUBLE_EQ(walk->GetSpacingFactor(), 1.25);
    walk->SetSpacingFactor(0.8);
    EXPECT_EQ(walk->m_pDecorativeParams->m_nScalePercent, 80);

    // Along a path the handles hold the pitch: 32 for a pattern 40 wide at 80 percent.
    walk->AddManualPoint(DigitizePoint({320, 0}, PointKind::Corner));
    // The layout must run again once the path has its second point. 320 / 32 is exactly ten
    // motifs, so the adjustment has nothing to change and the factor stays 0.8.
    walk->LayoutMotifs();
    EXPECT_NEAR(walk->GetSpacingFactor(), 0.8, 1e-9);
    // A small change moves the second handle; a large one leaves the layout as it is.
    walk->SetSpacingFactor(0.804);
    EXPECT_NEAR(walk->GetSpacingFactor(), 0.804, 1e-9);
    // A factor of 1.5 would mean a pitch of 60 in place of about 32. It is dropped without an
    // error, so a caller has to read the factor back to know what holds.
    walk->SetSpacingFactor(1.5);
    EXPECT_NEAR(walk->GetSpacingFactor(), 0.804, 1e-9);
}

TEST_F(DecorativeWalkTest, AnEditedMotifGoesToEveryOtherAndToThePattern)
{
    auto walk = Laid(Straight(200), CDecorativeWalk::kSpace, 40);
    walk->m_pDecorativeParams->m_dTargetY = 50.0;
    // The motifs were laid at full height, so the layout is repeated to make them half as high
    // before one of them is edited.
    walk->LayoutMotifs();
    std::vector<CLetter*> motifs;
    walk->GetLetters(motifs);
    ASSERT_EQ(motifs.size(), 5u);
    // The edited motif, drawn at its half height, loses the second half of its zigzag.
    CLetter& edited = *motifs[2];
    auto shorter = std::make_unique<CManual>();
    // The peak is at 10, not 20, because the motif is drawn at the placed height of 50 percent.
    for (const CPoint2D& p : {CPoint2D(10, 0), CPoint2D(20, 10), CPoint2D(30, 0)})
        shorter->CalcWireframeAt(p, 2);
    std::vector<std::unique_ptr<COutlines>> objects;
    objects.push_back(std::move(shorter));
    // The placement is kept while the objects are exchanged. The new ones are drawn about the
    // pattern's own origin, so they are taken under an identity placement, and the old placement
    // is then put back to set them where the motif stood.
    const CAffineTransformation placement = edited.GetPlacement();
    edited.ReleaseObjects();
    edited.SetPlacement(CAffineTransformation());
    edited.TakeObjects(std::move(objects));
    edited.SetPlacement(placement);
    walk->ApplyMotifToAll(edited);
    // Checks the edited motif along with the others: each must hold one object of three points.
    for (const CLetter* motif : motifs) {
        ASSERT_EQ(motif->GetObjects().size(), 1u);
        EXPECT_EQ(motif->GetObjects().front()->MainPoints().size(), 3u);
    }
    // The pattern keeps its own size, of which the motifs are half as high.
    MotifPattern::ObjectCopies pattern = MotifPattern::Objects(walk->m_pDecorativeParams->m_pattern);
    ASSERT_EQ(pattern.size(), 1u);
    double highest = 0.0;
    for (const DigitizePoint* point : pattern.front()->MainPoints())
        highest = std::max(highest, point->GetPoint().y);
    // The peak of 10 at half height goes back into the pattern as 20. Stored without undoing the
    // scale it would be 10, and the next layout would halve it again.
    EXPECT_NEAR(highest, 20.0, 1e-9);
}

TEST_F(DecorativeWalkTest, TheLeadInRunsFromTheEntryToTheEndTheMotifsStartAt)
{
    struct Case {
        CPoint2D entry;
        CPoint2D exit;
        bool reverse;
        std::vector<CPoint2D> leadIn;
    };
    // The lead-in follows the path: an entry at (100, 5) joins it at (100, 0). Stitches are
    // counted by rounding up: 100 / 40 gives three of 33.3, and the 50 units from 150 to 200 give
    // two of 25. An entry at the start of the path needs none.
    const Case cases[] = {
        // 100 units to the start: stitches of at most 40 need three points after the entry.
        {{100, 5}, {200, 0}, false, {{100, 0}, {200.0 / 3, 0}, {100.0 / 3, 0}, {0, 0}}},
        // An exit at 0.4 of the path sews the motifs back from the end, and the lead-in runs to the end.
        {{150, 0}, {80, 0}, true, {{150, 0}, {175, 0}, {200, 0}}},
        {{0, 0}, {200, 0}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.x);
        auto walk = Laid(Straight(200), CDecorativeWalk::kSpace, 40);
        // Entry and exit are set before the stitches are generated, since the direction and the
        // lead-in are checked on what the generation leaves behind.
        walk->SetEntryExit(c.entry, c.exit);
        walk->GenerateStitches(1);
        EXPECT_EQ(walk->StitchedInReverse(), c.reverse);
        if (c.reverse)
            Render({walk.get()}, "older-form-sewn-back.png");
        // When the entry is already where the motifs start, the lead-in is null, not an empty run,
        // so callers must test for it.
        if (c.leadIn.empty()) {
            EXPECT_EQ(walk->LeadIn(), nullptr);
            continue;
        }
        ASSERT_NE(walk->LeadIn(), nullptr);
        const DigitizePointList& points = walk->LeadIn()->MainPoints();
        ASSERT_EQ(points.size(), c.leadIn.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i]->GetPoint().x, c.leadIn[i].x, 1e-9);
            EXPECT_NEAR(points[i]->GetPoint().y, c.leadIn[i].y, 1e-9);
        }
        EXPECT_EQ(walk->Stitches().front().GetPoint2D(), c.leadIn.front());
        // The motifs are mirrored when they are sewn back: the last stitch lies at the path's far end from it.
        const double lastX = walk->Stitches().back().GetX2D();
        // Sewn back, the last stitch must lie within 20 of x = 0; otherwise it must lie within 20
        // of x = 200.
        EXPECT_LT(c.reverse ? lastX : 200 - lastX, 20.0);
    }
}

TEST_F(DecorativeWalkTest, ARunSavedForTheOlderVersionComesBackAsTheSameRunAndTheSameBytes)
{
    CDesign design;
    auto run = DecorativeRun({{0, 0}, {380, 0}, {600, 150}});
    // The helper has already generated stitches, so they are made again to take in the entry and
    // exit set here.
    run->m_entryPoint.SetPoint({0, 0});
    run->m_exitPoint.SetPoint({600, 150});
    run->GenerateStitches(1);
    const std::size_t copies = run->m_decorations.m_copies.size();
    ASSERT_GT(copies, 5u);
    // The design takes over the run in the next statement. This pointer stays valid as long as the
    // design does and serves the comparison further down.
    const CWalk* saved = run.get();
    design.AddChild(std::move(run));

    const std::vector<std::uint8_t> bytes = SavedForOlderVersion(design);
    const std::string text(bytes.begin(), bytes.end());
    // Class names stand as plain text in the archive, so finding this one shows that the run went
    // out in the older form.
    EXPECT_NE(text.find("CDecorativeWalk"), std::string::npos);

    std::unique_ptr<CDesign> opened = Read(bytes);
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->Children().size(), 1u);
    auto* back = dynamic_cast<CWalk*>(opened->Children().front().get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetWalkType(), WalkKind::kDecorative);
    EXPECT_EQ(back->m_entryPoint.GetPoint(), CPoint2D(0, 0));
    EXPECT_EQ(back->m_exitPoint.GetPoint(), CPoint2D(600, 150));
    // The number of copies must match exactly, while the stitches may differ: by 5 percent in
    // number, and by 40 units, one pattern width, in where they end.
    EXPECT_EQ(back->m_decorations.m_copies.size(), copies);
    ASSERT_FALSE(back->Stitches().empty());
    // The run sews the pattern where the saved one did.
    const auto& before = saved->Stitches();
    const auto& after = back->Stitches();
    EXPECT_NEAR(static_cast<double>(after.size()), static_cast<double>(before.size()), before.size() * 0.05);
    EXPECT_NEAR(after.back().GetPoint2D().Distance(before.back().GetPoint2D()), 0.0, 40.0);
    Render({saved, back}, "older-decorative-run.png");

    // Saving what was read gives the same bytes, so a design can pass between the two forms again
    // without drifting.
    EXPECT_EQ(SavedForOlderVersion(*opened), bytes);
}

TEST_F(DecorativeWalkTest, ASequinRunSavedForTheOlderVersionDropsItsSequinsWhereItDid)
{
    auto run = std::make_unique<CWalk>();
    run->SetWalkType(WalkKind::kSequin);
    run->ValidateStitchType();
    CDecorativeParams& record = *run->Style().GetWalkSequinParams();
    // The record holds only the names of the pattern and the shape; their objects come from the
    // library that SetUp fills.
    record.m_strSequinPattern = "Fixing";
    record.m_strSequinShape = "Square";
    record.m_nKind = CDecorativeParams::kSequinKind;
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(800, 0)})
        run->m_mainPoints.Append(p, PointKind::Corner);
    run->CalcWireframeAt({}, 4);
    run->GenerateStitches(1);
    const std::vector<CPoint2D> before = Drops(run->Stitches());
    // Makes sure there are several drops, as the comparisons below would prove nothing on empty
    // lists.
    ASSERT_GE(before.size(), 3u);

    CDecorativeWalk older;
    // Converts directly, without an archive, to look at the older form itself. It must come before
    // the run is moved into the design.
    ASSERT_TRUE(older.InitFromRun(*run));
    std::vector<CLetter*> motifs;
    older.GetLetters(motifs);
    // The older form has one motif for each sequin, and its own stitches drop the same number.
    ASSERT_EQ(motifs.size(), before.size());
    EXPECT_EQ(Drops(older.Stitches()).size(), before.size());

    CDesign design;
    design.AddChild(std::move(run));
    const std::vector<std::uint8_t> bytes = SavedForOlderVersion(design);
    std::unique_ptr<CDesign> opened = Read(bytes);
    ASSERT_TRUE(opened);
    auto* back = dynamic_cast<CWalk*>(opened->Children().front().get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetWalkType(), WalkKind::kSequin);
    const std::vector<CPoint2D> after = Drops(back->Stitches());
    // Equal numbers are asserted first, so the loop can pair the drops by index; each must come
    // back within one unit.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_LT(after[i].Distance(before[i]), 1.0) << i;
    Render({&older, back}, "older-sequin-run.png");
    // Reading and saving again must reproduce the bytes for sequin runs too.
    EXPECT_EQ(SavedForOlderVersion(*opened), bytes);
}

TEST_F(DecorativeWalkTest, ADamagedRecordIsRefusedWhole)
{
    CDesign design;
    design.AddChild(DecorativeRun({{0, 0}, {400, 0}}));
    std::vector<std::uint8_t> bytes = SavedForOlderVersion(design);
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t name = text.find("CDecorativeWalk");
    ASSERT_NE(name, std::string::npos);
    // The cuts fall shortly after the class name, about halfway from there to the end, and 30
    // bytes before the end. In each place the read must throw and not return a partly filled
    // design.
    for (const std::size_t cut : {name + 40, (name + bytes.size()) / 2, bytes.size() - 30}) {
        SCOPED_TRACE(cut);
        const std::vector<std::uint8_t> cutShort(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(Read(cutShort), CArchiveException);
    }
    // The schema stands in the class tag just before the name's length.
    std::vector<std::uint8_t> unknown = bytes;
    // The schema and the length take two bytes each, so the schema's low byte is four before the
    // name. Only this byte is changed, on a copy that is otherwise complete.
    unknown[name - 4] = 4;
    // Caught by hand because the cause matters as well: it must be the schema and not, say, an
    // early end of the data.
    try {
        Read(unknown);
        ADD_FAILURE() << "an unknown layout was read";
    } catch (const CArchiveException& fault) {
        EXPECT_EQ(fault.m_cause, CArchiveException::badSchema);
    }
}

TEST_F(DecorativeWalkTest, APatternEndingHighGetsAJumpBackOnReading)
{
    // The limit lies between the two heights: a pattern ending 3 above its start line gets the
    // jump, and one ending 2 above it does not.
    for (const auto& [endHeight, jumps] : {std::pair{3.0, 1u}, std::pair{2.0, 0u}}) {
        SCOPED_TRACE(endHeight);
        auto walk = Laid(Straight(200), CDecorativeWalk::kSpace, 40, endHeight);
        std::unique_ptr<COutlines> converted = walk->ConvertLegacy(nullptr, 1);
        auto* run = dynamic_cast<CWalk*>(converted.get());
        ASSERT_NE(run, nullptr);
        const PatternView pattern = OutlinesOf(run->PatternRecord().m_pattern);
        // The zigzag is one object, so the pattern has two with the jump, which comes last.
        EXPECT_EQ(pattern.size(), 1u + jumps);
        if (jumps) {
            EXPECT_EQ(pattern.back()->StitchParam().m_nStitchKind, WalkKind::kJump);
        }
    }
}

TEST_F(DecorativeWalkTest, EditedStitchesStayAsTheyAre)
{
    auto walk = Laid(Straight(200), CDecorativeWalk::kSpace, 40);
    walk->SetEditingStitches(1);
    // No layout of the zigzag gives just these two stitches, so finding them after the conversion
    // shows that they were carried over and not generated anew.
    walk->m_stitches.assign({CExpandedPoint(0, {1, 2}), CExpandedPoint(0, {7, 9})});
    std::unique_ptr<COutlines> converted = walk->ConvertLegacy(nullptr, 1);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->GetEditingStitches(), 1);
    ASSERT_EQ(converted->Stitches().size(), 2u);
    EXPECT_EQ(converted->Stitches().back().GetPoint2D(), CPoint2D(7, 9));
}

TEST_F(DecorativeWalkTest, OnlyAPlainRunObjectHasAnOrdinaryRunEquivalent)
{
    auto walk = Laid(Straight(200), CDecorativeWalk::kSpace, 40);
    // As laid, the object counts as decorative and has no equivalent; null is the answer here, not
    // an error.
    EXPECT_EQ(walk->CreateRunEquivalent(), nullptr);
    walk->StitchParam().m_nStitchKind = WalkKind::kSequin;
    EXPECT_EQ(walk->CreateRunEquivalent(), nullptr);
    walk->StitchParam().m_nStitchKind = WalkKind::kNormal;
    // Only the stitch kind was changed, so the plain run gets the two points of the path, and it
    // comes with its stitches already made.
    std::unique_ptr<COutlines> run = walk->CreateRunEquivalent();
    ASSERT_TRUE(run);
    EXPECT_EQ(run->ObjectType(), ObjectTypeCode::kWalk);
    EXPECT_EQ(run->MainPoints().size(), 2u);
    EXPECT_FALSE(run->Stitches().empty());
}

TEST_F(DecorativeWalkTest, EntryAndExitKeepTheirPlacesBothWays)
{
    auto run = DecorativeRun({{0, 0}, {400, 0}});
    // Set after the stitches were made and without generating again: the conversion reads the
    // points themselves, not the stitches.
    run->m_entryPoint.SetPoint({50, 0});
    run->m_exitPoint.SetPoint({350, 0});
    CDecorativeWalk older;
    ASSERT_TRUE(older.InitFromRun(*run));
    EXPECT_EQ(older.EntryPoint().GetPoint(), CPoint2D(50, 0));
    EXPECT_EQ(older.ExitPoint().GetPoint(), CPoint2D(350, 0));
    // The entry lies 50 past the start of the path, so a lead-in has to bring the thread back to
    // where the motifs begin.
    ASSERT_NE(older.LeadIn(), nullptr);
    Render({&older}, "older-form-with-lead-in.png");
    std::unique_ptr<COutlines> back = older.ConvertLegacy(nullptr, 1);
    auto* walk = dynamic_cast<CWalk*>(back.get());
    ASSERT_NE(walk, nullptr);
    // The places must be the ones set at first, not the start of the lead-in or the ends of the
    // path.
    EXPECT_EQ(walk->m_entryPoint.GetPoint(), CPoint2D(50, 0));
    EXPECT_EQ(walk->m_exitPoint.GetPoint(), CPoint2D(350, 0));
}

TEST_F(DecorativeWalkTest, ARunWhosePatternTheLibraryLacksIsWrittenAsItIs)
{
    auto run = DecorativeRun({{0, 0}, {400, 0}});
    // The name is changed after the run was made, so the run has its stitches and only the pattern
    // can't be found.
    run->Style().GetWalkDecorativeParams()->m_strDecorativePattern = "Missing";
    CDecorativeWalk older;
    EXPECT_FALSE(older.InitFromRun(*run));
    CDesign design;
    design.AddChild(std::move(run));
    const std::vector<std::uint8_t> bytes = SavedForOlderVersion(design);
    // A run that can't be converted is still saved, in its present form, so the name of the older
    // class must not occur in the bytes.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("CDecorativeWalk"), std::string::npos);
}

// Older layouts kept the motifs placed by hand on a column as a run of motifs among the column's handles: each
// motif becomes a copy of the column's pattern where the motif stood, and the column sews them.
TEST_F(DecorativeWalkTest, AColumnOfAnOlderLayoutKeepsItsHandPlacedMotifsAsCopiesOfItsPattern)
{
    // The set-up of the suite doesn't register the fill classes, which a column needs to pass
    // through the archive.
    RegisterFillClasses();
    auto column = std::make_unique<CColumn1>(nullptr);
    // The rails lie at y = 0 and y = 60, so the column by itself stays below the row of motifs at
    // y = 100. The last check depends on this gap.
    for (double x : {0.0, 200.0, 400.0}) {
        column->m_rail1Points.Append({x, 0}, PointKind::Corner);
        column->m_rail2Points.Append({x, 60}, PointKind::Corner);
    }
    column->CalcWireframeAt({}, 4);
    // The motifs run from x = 20 to x = 380 at a pitch of 60 without adjustment, which leaves room
    // for more than the four asked for below.
    std::unique_ptr<CDecorativeWalk> motifs
        = Laid({DigitizePoint({20, 100}, PointKind::Corner), DigitizePoint({380, 100}, PointKind::Corner)},
            CDecorativeWalk::kNone, 60.0);
    std::vector<CLetter*> letters;
    motifs->GetLetters(letters);
    ASSERT_GE(letters.size(), 4u);
    // The places are copied out before the motifs are moved into the column and saved.
    std::vector<CPoint2D> placed;
    for (const CLetter* letter : letters)
        placed.push_back(letter->GetReferencePoint());
    column->m_nEditingStitches = 10;
    // The outline has to exist before the motifs can be embedded in it, and the column owns both
    // from then on.
    column->m_pRootFillOutline = std::make_unique<CCmplxFillOutline>(OutlineType::kParent);
    column->m_pRootFillOutline->m_EmbeddedObjects.push_back(std::move(motifs));
    CDesign design;
    design.AddChild(std::move(column));

    std::unique_ptr<CDesign> opened = Read(SavedForOlderVersion(design));
    ASSERT_TRUE(opened);
    auto* back = dynamic_cast<CColumn*>(opened->Children().front().get());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->m_DecorativeObjects.size(), 1u);
    const CDecorativeObjects& decoration = *back->m_DecorativeObjects.front();
    EXPECT_NE(decoration.m_type, CDecorativeObjects::kNoDecorations);
    // One copy for each motif: the row may be neither laid afresh with another number nor merged.
    ASSERT_EQ(decoration.m_copies.size(), placed.size());
    ASSERT_FALSE(decoration.m_path.empty());
    EXPECT_NEAR(decoration.m_path.front().GetPoint().y, 100.0, 1e-9);
    // Laid from the column's pattern, the copies are sewn: stitches now reach the row of motifs above the column.
    back->m_stitchParam.m_nStitchKind = 6;
    // The column was saved without a pattern of its own, so it gets a record and the zigzag here,
    // before its stitches are generated.
    back->m_pDecorativeParams = std::make_unique<CDecorativeParams>();
    back->m_pDecorativeParams->m_strDecorativePattern = kMotifName;
    MotifPattern::Store(back->m_pDecorativeParams->m_pattern, Zigzag());
    back->GenerateStitches(1);
    double highest = 0.0;
    for (const CExpandedPoint& stitch : back->Stitches())
        highest = std::max(highest, stitch.GetY2D());
    // The zigzag rises 20 above its path at y = 100, whereas the rails end at 60, so a stitch
    // above 100 can only come from the copies.
    EXPECT_GT(highest, 100.0);
    Render({back}, "older-column-motifs.png");
}

} // namespace
} // namespace corvantia::testing
