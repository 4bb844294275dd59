/*
 * Checks how fills that repeat a library pattern, whether a stitched motif or a sequin, are laid
 * out, sewn, edited with the mouse, placed and read back from storage. A fixture files three small
 * patterns in a fake library and builds square fills whose style names them. Preparing or
 * generating such a fill gives it a frame, a centre with an X and a Y point, and writes the
 * periods taken from that frame into the stitch parameters. The tests compare frame points,
 * written-back spacings and needle points with worked-out numbers or with a second fill that
 * should sew alike. Style changes therefore come before the call that lays out or sews the fill,
 * and references into a fill's style last only as long as that fill does.
 */
#include "../ScriptedEditView.h"
#include "FillChecks.h"

#include "fillengine/params/StitchParams.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/ArchiveHelpers.h"
#include "objects/FakePatternLibrary.h"
#include "objects/core/DecorativeOutput.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/editing/RectTrackerExt.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/DecorativeObjects.h"
#include "objects/runs/DecorativePattern.h"
#include "objects/runs/Manual.h"
#include "objects/runs/SequinObject.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorFill.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "platform/input/InputSource.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "stitches/points/PointKinds.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <numbers>

namespace corvantia {
namespace {

// Types under which the fixture files its patterns. A lookup needs the name and the type together,
// as in the FindLibraryPattern calls of the missing-name test, so a pattern filed under another
// type would count as missing.
constexpr int kDecorativeType = 2;
constexpr int kShapeType = 3;
constexpr int kSequinPatternType = 4;
using Objects = std::vector<std::unique_ptr<COutlines>>;

// Builds a run with a corner at each given point, calculating the wireframe once the last point is
// in. It is returned as the base type so that it can go straight into an Objects list beside other
// kinds of object.
std::unique_ptr<COutlines> Line(std::initializer_list<CPoint2D> points)
{
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D& p : points)
        walk->MainPoints().Append(p, PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    return walk;
}

/// The needle points of a fill's stitches, or only those where it drops a sequin.
std::vector<CPoint2D> NeedlePoints(const COutlineGroup& group, bool sequinDropsOnly = false)
{
    // The points keep the order of sewing. The tests rely on this when they compare two fills
    // index by index or measure the stitch from one point to the next.
    std::vector<CPoint2D> points;
    for (const CExpandedPoint& stitch : group.Stitches())
        if (!sequinDropsOnly || stitch.GetFunctionCode() == ExpandedFunction::Sequin)
            points.push_back(stitch.GetPoint2D());
    return points;
}

/// The largest distance between points of the same index; the smaller count bounds the comparison.
double FarthestShift(const std::vector<CPoint2D>& a, const std::vector<CPoint2D>& b)
{
    // Serves to word failure messages, where the vectors themselves have already been compared. A
    // result of 0 does not mean they are equal: extra points at the end of the longer one are not
    // looked at, and an empty vector gives 0.
    double farthest = 0.0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        farthest = std::max(farthest, a[i].Distance(b[i]));
    return farthest;
}

/// How many of the points of a placed fill, taken back through its placement, lie farther than `distance` from
/// every point of the same fill unplaced.
int CountElsewhere(const std::vector<CPoint2D>& placed, const CAffineTransformation& placement,
    const std::vector<CPoint2D>& unplaced, double distance)
{
    // The check runs one way, from the placed fill to the unplaced one. An unplaced point with no
    // placed partner goes unnoticed, so a test that needs a full match has to compare the counts
    // as well.
    int elsewhere = 0;
    for (const CPoint2D& point : placed) {
        const CPoint2D p = placement.InverseTransformCopy(point);
        // Starting from the largest double means that an empty unplaced fill makes every placed
        // point count as elsewhere, rather than letting the comparison pass.
        double nearest = std::numeric_limits<double>::max();
        for (const CPoint2D& other : unplaced)
            nearest = std::min(nearest, p.Distance(other));
        elsewhere += nearest > distance;
    }
    return elsewhere;
}

// GoogleTest builds a new fixture for each test, so each one starts with a newly filled library
// and may add patterns of its own before it lays out a fill.
class PatternFill : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetUp runs before each test in the same process, so both registrations have to bear
        // being repeated.
        RegisterDesignCoreClasses();
        RegisterFillClasses();
        // Five needle points, (10, 0), (20, 20), (30, 0), (40, 20) and (50, 0): a motif 40 long
        // and 20 high. It begins 10 to the right of the origin on purpose for the checks, since
        // the test on measured periods expects the pattern to have been shifted back to (0, 0).
        m_library.Add(kDecorativeType, "Zigzag", [] {
            Objects objects;
            auto zigzag = std::make_unique<CManual>();
            for (int i = 0; i <= 4; ++i)
                zigzag->CalcWireframeAt(CPoint2D(10 + 10 * i, (i % 2) * 20), 2);
            objects.push_back(std::move(zigzag));
            return objects;
        });
        // The order of the objects is the order of sewing: a run from 30 to the left up to the
        // origin, the sequin, then a run 20 to the right and back. The needle thus arrives at the
        // origin before the sequin and ends there after it.
        m_library.Add(kSequinPatternType, "Fixing", [] {
            Objects objects;
            objects.push_back(Line({{-30, 0}, {0, 0}}));
            objects.push_back(std::make_unique<CSequin>());
            objects.push_back(Line({{0, 0}, {20, 0}, {0, 0}}));
            return objects;
        });
        // A square of side 50 centred on the origin, the outline named as the sequin's shape.
        m_library.Add(kShapeType, "Square", [] {
            Objects objects;
            auto shape = std::make_unique<CVectorFill>(nullptr);
            for (const CPoint2D& p : {CPoint2D(-25, -25), CPoint2D(25, -25), CPoint2D(25, 25), CPoint2D(-25, 25)})
                shape->MainPoints().Append(p, PointKind::Corner);
            // The loop appends each point as a plain corner, so the first is made the start of the
            // outline afterwards, before the wireframe is calculated from the points.
            shape->MainPoints().front()->SetType(PointKind::OutlineStart);
            shape->CalcWireframeAt({}, 4);
            objects.push_back(std::move(shape));
            return objects;
        });
    }

    /// A square fill of the stitch type, 400 wide with its corner at the origin.
    static std::unique_ptr<COutlineGroup> Square(int type)
    {
        // Both the decorative and the sequin names are filled in whatever the type, so a test can
        // pick either type, or change it later, without touching the records. The fill is returned
        // unsewn and without its sequin kind set; tests that need that kind set it before they
        // generate.
        auto group = std::make_unique<COutlineGroup>(nullptr);
        group->AddFillOutline({{0, 0}, {400, 0}, {400, 400}, {0, 400}});
        group->Style().Params.MainFill.StitchType = type;
        group->Style().GetFillDecorativeParams()->m_strDecorativePattern = "Zigzag";
        CDecorativeParams& sequin = *group->Style().GetFillSequinParams();
        sequin.m_strSequinPattern = "Fixing";
        sequin.m_strSequinShape = "Square";
        group->CalcWireframeAt({}, 4);
        return group;
    }

    // Draws the fill for a person to look at. Nothing compares the picture with a stored one: the
    // test can fail here only if drawing or writing the file does, and the printed path tells
    // where to find the result.
    static void WritePicture(COutlineGroup& group, const char* name)
    {
        PictureSurface surface(440, 440);
        // Flips y, since design positions grow upwards and picture rows downwards, and centres the
        // 400 wide square with a margin of 20: (0, 0) lands on (20, 420) and (400, 400) on (420,
        // 20).
        surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 20, 420});
        COutlineDrawParams params(surface, 100, {0x804000});
        params.SetColor(0x804000);
        EXPECT_EQ(group.Draw(params), 1);
        const auto path = std::filesystem::path(::testing::TempDir()) / name;
        EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
        std::printf("picture: %s\n", path.c_str());
    }

    // Held by the fixture so that the patterns stay available through the whole body of a test,
    // including fills that are read back and sewn again.
    testing::FakePatternLibrary m_library;
};

// PrepareDecorativeLevel is enough to lay out the frame and write the periods back; no stitches
// are generated here.
TEST_F(PatternFill, TheFrameOfADecorativeFillLiesOnItsCentreAndGivesThePeriods)
{
    auto group = Square(CSGFillParams::kDecorative);
    group->PrepareDecorativeLevel();
    const CCmplxFillOutline* frame = group->GetRootFillOutline();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetSplitKind(), SplitKind::kPatternFrame);
    EXPECT_EQ(frame->m_CenterTilePoint.GetPoint(), CPoint2D(200, 200));
    // The zigzag is 40 long and 20 high: less the margin, a period of 38 along and rows 18 apart.
    const CPoint2D along = frame->m_XTilePoint.GetPoint() - frame->m_CenterTilePoint.GetPoint();
    EXPECT_NEAR(along.x, 38.0, 1e-9);
    EXPECT_NEAR(along.y, 0.0, 1e-9);
    // The two parameters are filled differently: StLength takes the period along the row as it is,
    // 40 - 2 = 38, while Density takes twice the distance between rows, 2 * (20 - 2) = 36.
    EXPECT_NEAR(group->Style().Params.MainFill.StLength, 38.0, 1e-9);
    EXPECT_NEAR(group->Style().Params.MainFill.Density, 36.0, 1e-9);
    EXPECT_EQ(group->Style().GetFillDecorativeParams()->m_nScalePercent, 100);
}

// The least document an edit context can be given. Current and selected stitches are one and the
// same vector, and no test here puts anything into it.
class FrameDocument final : public COru4DocInterface {
public:
    int GetEditingMode() const override { return 1; }
    std::vector<CExpandedPoint*>& CurrentStitches() override { return stitches; }
    std::vector<CExpandedPoint*>& SelectedStitches() override { return stitches; }
    bool HasSeparateTies() const override { return false; }
    int GetPointDisplayLevel() const override { return 1; }

    std::vector<CExpandedPoint*> stitches;
};

/// The view's editing of a fill with the mouse, whose drags come from a script.
struct ViewEditing {
    /// A left-button drag through design positions, released at the last.
    void Drag(std::initializer_list<CPoint2D> through)
    {
        // Queues the moves and the release without playing them, so it has to be called before the
        // HitTestHandles call that follows the mouse. Three positions give moves at times 100, 200
        // and 300 and a release at 300, in the same place as the last move. The list must not be
        // empty, or the release would fall at device position (0, 0).
        double x = 0;
        double y = 0;
        unsigned time = 0;
        for (const CPoint2D& p : through) {
            view.DeviceFromDesign(p, x, y);
            view.script.Add({InputEventKind::MouseMove, x, y, 0, 0, time += 100});
        }
        view.script.Add({InputEventKind::LeftUp, x, y, 0, 0, time});
    }

    // The context holds pointers to this object's document and tracker, so the ViewEditing has to
    // outlive it. The zoom is taken over at the time of the call.
    EditContext Context(int editMode)
    {
        EditContext context{view, selection};
        context.zoom = view.zoom;
        context.editMode = editMode;
        context.document = &document;
        context.tracker = &tracker;
        return context;
    }

    testing::ScriptedEditView view;
    std::vector<DigitizePoint*> selection;
    FrameDocument document;
    CRectTrackerExt tracker;
};

// Follows one drag through all it should change: the frame point, the period, the percentage in
// the style and the stitches.
TEST_F(PatternFill, TheRepeatFrameIsDraggedInTheViewAndGivesTheFillItsPeriod)
{
    auto group = Square(CSGFillParams::kDecorative);
    group->GenerateStitches(1);
    CCmplxFillOutline* frame = group->GetRootFillOutline();
    ASSERT_NE(frame, nullptr);
    const int before = group->GetStitchCount();
    const CPoint2D centre = frame->m_CenterTilePoint.GetPoint();
    const CPoint2D end = frame->m_XTilePoint.GetPoint();

    // The frame's X end is pulled out to twice the period along the rows.
    ViewEditing editing;
    // With the centre at (200, 200) and the X point at (238, 200), the drop lies at (276, 200).
    // The drag first goes 5 beyond the handle and then through the middle, so the frame has to end
    // at the release and not at a point along the way.
    const CPoint2D drop = centre + (end - centre) * 2.0;
    editing.Drag({end + CPoint2D(5, 0), (end + drop) * 0.5, drop});
    EditContext context = editing.Context(EditMode::kWireframe);
    EXPECT_EQ(group->HitTestHandles(context, end, 2, 0, 0), EditResult::kWireframeChange);
    // The frame pointer was taken before the drag, so this also requires the edit to move the
    // point of the existing frame rather than put a new frame in its place.
    EXPECT_EQ(frame->m_XTilePoint.GetPoint(), drop);
    // The second corner of the outline is where Square put it: dragging the frame changes the
    // pattern's spacing and leaves the shape alone.
    EXPECT_EQ(group->Children()[0]->MainPoints()[1]->GetPoint(), CPoint2D(400, 0));
    EXPECT_NEAR(group->Style().Params.MainFill.StLength, 2 * 38.0, 1e-6);
    EXPECT_EQ(group->Style().GetFillDecorativeParams()->m_nScalePercent, 200);
    // The fill is sewn with the new period: the repeats lie twice as far apart, so fewer stitches fill the square,
    // and they are those of a fill laid out at that spacing from the start.
    EXPECT_LT(group->GetStitchCount(), before * 3 / 4);
    // The yardstick is a fill that never saw a drag and was given 200 percent in its style before
    // its first generation. Equal counts are asserted first because the loop below indexes both
    // fills.
    auto spaced = Square(CSGFillParams::kDecorative);
    spaced->Style().GetFillDecorativeParams()->m_nScalePercent = 200;
    spaced->GenerateStitches(1);
    ASSERT_EQ(group->GetStitchCount(), spaced->GetStitchCount());
    for (std::size_t i = 0; i < group->Stitches().size(); ++i)
        EXPECT_EQ(group->Stitches()[i].GetPoint2D(), spaced->Stitches()[i].GetPoint2D()) << i;
    WritePicture(*group, "fill-frame-dragged.png");
}

TEST_F(PatternFill, ASelectedSequinHandleIsDraggedInsideTheFrameAndTheSequinStaysWhereItWasDropped)
{
    // The same drag is run twice, and only the tracker's rectangle differs. With the fill inside
    // it the handle moves and the fill is marked as placed by hand; with the rectangle off to the
    // side neither happens, so each expectation compares with inFrame.
    for (const bool inFrame : {true, false}) {
        SCOPED_TRACE(inFrame);
        auto group = Square(CSGFillParams::kSequin);
        group->Style().GetFillSequinParams()->m_nKind = CDecorativeParams::kSequinKind;
        group->GenerateStitches(1);
        // Both lists are checked before front() is called on them, which is undefined on an empty
        // vector.
        ASSERT_FALSE(group->m_DecorativeObjects.empty());
        ASSERT_FALSE(group->m_DecorativeObjects.front()->m_copies.empty());
        CDecorativeObj& copy = *group->m_DecorativeObjects.front()->m_copies.front();
        // The positions are kept by value. The drag can place the copies anew, so after it the
        // first copy is fetched from the group again and the old reference is not read.
        const CPoint2D from = copy.m_handle.GetPoint();
        const CPoint2D to = from + CPoint2D(20, 0);

        ViewEditing editing;
        // The rectangle's y runs against the design's: the square from 0 to 400 is covered by -410
        // to 10, a margin of 10 on each side. The other rectangle begins at x = 500, 100 beyond
        // the square's right side.
        editing.tracker.m_rect = inFrame ? TrackerRect{-10, -410, 410, 10} : TrackerRect{500, -410, 600, 10};
        editing.selection.push_back(&copy.m_handle);
        editing.Drag({from + CPoint2D(10, 0), from + CPoint2D(15, 0), to, to});
        EditContext context = editing.Context(EditMode::kDecorativeHandles);
        const int result = group->HitTestHandles(context, from, 2, 0, 0);
        EXPECT_EQ(result == EditResult::kWireframeChange, inFrame);
        EXPECT_EQ(group->GetEditingStitches() == kDecorationsPlacedByHand, inFrame);
        // The copy is placed anew from where its handle was dropped, along its row.
        const CDecorativeObj& moved = *group->m_DecorativeObjects.front()->m_copies.front();
        // In the frame, the handle has to end at the drop or further along the row. Outside it,
        // the handle has to stay short of the drop, which lies 20 to the right of where it
        // started.
        EXPECT_EQ(moved.m_handle.GetPoint().x >= to.x - 1e-6, inFrame);
        EXPECT_NEAR(moved.m_handle.GetPoint().y, from.y, 1e-6);
    }
}

TEST_F(PatternFill, TheFrameScalesWithTheSizePercentagesBeyondTheTolerance)
{
    auto group = Square(CSGFillParams::kDecorative);
    CDecorativeParams& record = *group->Style().GetFillDecorativeParams();
    group->PrepareDecorativeLevel();
    // A change of 0.4 percentage points is within the tolerance, so the spacing factor stays
    // exactly 1. The change to 150 below is beyond it and gives the factor 1.5, hence a period of
    // 38 * 1.5 = 57.
    record.m_dTargetX = 100.4;
    group->PrepareDecorativeLevel();
    EXPECT_EQ(record.m_dSpacingX, 1.0);
    record.m_dTargetX = 150.0;
    group->PrepareDecorativeLevel();
    EXPECT_EQ(record.m_dSpacingX, 1.5);
    const CCmplxFillOutline& frame = *group->GetRootFillOutline();
    EXPECT_NEAR(frame.m_XTilePoint.GetX() - frame.m_CenterTilePoint.GetX(), 57.0, 1e-9);
    EXPECT_NEAR(group->Style().Params.MainFill.StLength, 57.0, 1e-9);
    // The percentage written back is of the scaled base: still the whole period.
    EXPECT_EQ(record.m_nScalePercent, 100);
}

TEST_F(PatternFill, TheFrameTurnsToTheFillsDirection)
{
    auto group = Square(CSGFillParams::kDecorative);
    group->AddDirectionLine({0, 0}, {100, 100});
    group->PrepareDecorativeLevel();
    const CCmplxFillOutline& frame = *group->GetRootFillOutline();
    const CPoint2D along = frame.m_XTilePoint.GetPoint() - frame.m_CenterTilePoint.GetPoint();
    // The direction line runs at 45 degrees, so the X arm must have equal parts, each 38 / sqrt(2)
    // or about 26.87, and still be 38 long: the turn changes the frame's direction and not its
    // period.
    EXPECT_NEAR(along.x, along.y, 1e-6);
    EXPECT_NEAR(std::hypot(along.x, along.y), 38.0, 1e-6);
}

TEST_F(PatternFill, AFrameTurnedToTheDirectionKeepsItsWholeSpacingSoTheFillSewsAlikeWhenReadBack)
{
    // Turning the frame leaves its length a rounding short of the laid-out period: the spacing stays 100, so a
    // frame laid out again from it spans the same period, and a copy read back sews the same stitches.
    for (const CPoint2D direction :
        {CPoint2D(100, 14.05), CPoint2D(100, 50.95), CPoint2D(100, 100), CPoint2D(-30, 100)}) {
        // Names the failing direction in degrees; the four lie at about 8, 27, 45 and 106.7.
        SCOPED_TRACE(::testing::PrintToString(std::atan2(direction.y, direction.x) * 180 / std::numbers::pi));
        auto group = Square(CSGFillParams::kDecorative);
        group->AddDirectionLine({0, 0}, direction);
        group->GenerateStitches(1);
        // A whole number is expected although the measured arm may be a hair short. Cutting
        // 37.9999999 / 38 down to a whole percentage would give 99, and a fill laid out from 99
        // would have a shorter period than the one it was copied from.
        EXPECT_EQ(group->Style().GetFillDecorativeParams()->m_nScalePercent, 100);
        EXPECT_NEAR(group->Style().Params.MainFill.StLength, 38.0, 1e-6);
        const std::vector<CPoint2D> sewn = NeedlePoints(*group);
        // Makes sure there is a real fill to compare, since two nearly empty ones would agree too
        // easily.
        ASSERT_GT(sewn.size(), 100U);

        const std::unique_ptr<COutlineGroup> copy = testing::RoundTrip(*group);
        ASSERT_NE(copy, nullptr);
        copy->GenerateStitches(1);
        const std::vector<CPoint2D> again = NeedlePoints(*copy);
        ASSERT_EQ(again.size(), sewn.size());
        double farthest = 0.0;
        for (std::size_t i = 0; i < sewn.size(); ++i)
            farthest = std::max(farthest, again[i].Distance(sewn[i]));
        EXPECT_LT(farthest, 1e-6);
    }
}

TEST_F(PatternFill, AFillReadBackKeepsItsTurnedScaledOrDraggedFrameAndSewsTheSameStitchesBitForBit)
{
    // The spacings written back from a frame are a rounded record of it: the row spacing of a turned frame is
    // measured on whole coordinates (at 104.6 degrees laying the frame out again from it turns 35.43 into 34.91,
    // and 1408 stitches into 1425), and the period of a frame dragged to 181.1 % is kept as 181. The copy keeps the
    // frame it was stored with.
    struct Case {
        // Angle of the rows, turned into a direction line of length 100 from the middle of the
        // square.
        double degrees;
        // Width and height are the size percentages of the pattern, 100 being its own size.
        double width;
        double height;
        double vertical;
        // Factor by which the X arm is pulled out after the first sewing. Exactly 1 means that the
        // frame is not dragged.
        double dragged;
    };
    for (const Case& c : {Case{8.0, 100, 100, 0, 1}, Case{23.0, 100, 100, 0, 1}, Case{61.0, 100, 100, 0, 1},
             Case{104.6, 100, 100, 0, 1}, Case{143.0, 100, 100, 0, 1}, Case{37.0, 130, 80, 0, 1},
             Case{52.0, 100, 100, 115, 1}, Case{6.0, 100, 100, 0, 1.811}}) {
        SCOPED_TRACE(::testing::PrintToString(c.degrees));
        auto group = Square(CSGFillParams::kDecorative);
        CDecorativeParams& record = *group->Style().GetFillDecorativeParams();
        record.m_dTargetX = c.width;
        record.m_dTargetY = c.height;
        record.m_dHeightPercent = c.vertical;
        const double radians = c.degrees * std::numbers::pi / 180.0;
        group->AddDirectionLine({200, 200}, {200 + 100 * std::cos(radians), 200 + 100 * std::sin(radians)});
        group->GenerateStitches(1);
        if (c.dragged != 1) {
            CCmplxFillOutline& frame = *group->GetRootFillOutline();
            const CPoint2D centre = frame.m_CenterTilePoint.GetPoint();
            // Moves the X point directly instead of through the view. The period becomes 38 *
            // 1.811 = 68.818, while the 181 percent written back stands for 68.78, so a copy laid
            // out from the percentage alone would drift away from the original.
            frame.m_XTilePoint.SetPoint(centre + (frame.m_XTilePoint.GetPoint() - centre) * c.dragged);
            group->GenerateStitches(1);
            EXPECT_EQ(record.m_nScalePercent, 181);
        }
        const std::vector<CPoint2D> sewn = NeedlePoints(*group);
        ASSERT_GT(sewn.size(), 100U);
        const double rows = group->Style().Params.MainFill.Density;
        const double period = group->Style().Params.MainFill.StLength;

        // Each pass stores and reads the fill twice, from group to copy and from copy to a new
        // group. The second pass therefore checks a fill that has been through storage three times
        // against the stitches of the first, which shows up any error that builds up.
        for (int generation = 1; generation <= 2; ++generation) {
            SCOPED_TRACE(generation);
            const std::unique_ptr<COutlineGroup> copy = testing::RoundTrip(*group);
            ASSERT_NE(copy, nullptr);
            copy->GenerateStitches(1);
            // Compared exactly, without a tolerance: even a last-digit change in the rows or the
            // period could move stitches, and the points below are compared bit for bit in effect.
            EXPECT_EQ(copy->Style().Params.MainFill.Density, rows);
            EXPECT_EQ(copy->Style().Params.MainFill.StLength, period);
            const std::vector<CPoint2D> again = NeedlePoints(*copy);
            EXPECT_TRUE(again == sewn) << again.size() << " stitches for " << sewn.size() << ", farthest shift "
                                       << FarthestShift(again, sewn);
            // Replacing the group destroys the first one, and the record reference above goes with
            // it. Nothing below this line may use that reference.
            group = testing::RoundTrip(*copy);
            ASSERT_NE(group, nullptr);
            group->GenerateStitches(1);
        }
    }
}

TEST_F(PatternFill, AKeyedFillWithoutItsPatternsSpacesMeasuresThePeriodFromItsStitches)
{
    auto group = Square(CSGFillParams::kDecorative);
    group->GenerateStitches(1);
    const std::string text = testing::KeyedXml(*group);
    // Takes away one key at a time, so each spacing has to be measured without the other being
    // missing as well.
    for (const std::string name : {"DecOriginalHorSpace", "DecOriginalVerSpace"}) {
        SCOPED_TRACE(name);
        // If the key were not written under this name, nothing would be removed below and the test
        // would prove nothing.
        ASSERT_NE(text.find(name), std::string::npos);
        std::string older = text;
        // Renames each occurrence so that the reader finds no such key: "DecOriginalHorSpace"
        // becomes "UnknowninalHorSpace". The seven letters replaced are matched by seven new ones,
        // so the text keeps its length, and the loop ends because a renamed key no longer matches.
        for (std::size_t at = older.find(name); at != std::string::npos; at = older.find(name))
            older.replace(at, name.size(), "Unknown" + name.substr(7));
        COutlineGroup reread(nullptr);
        testing::ReadKeyedXml(older, reread);
        // The zigzag runs from (10, 0) to (50, 0) and is 20 high.
        ASSERT_NE(reread.m_pDecorativePattern, nullptr);
        // The fill is not generated after reading, so the sizes must already have been measured
        // while it was read: 50 - 10 = 40 wide and 20 high.
        EXPECT_DOUBLE_EQ(reread.m_pDecorativePattern->layout.patternWidth, 40.0);
        EXPECT_DOUBLE_EQ(reread.m_pDecorativePattern->patternHeight, 20.0);
        const CDecorativeParams& record = *reread.Style().GetFillDecorativeParams();
        EXPECT_DOUBLE_EQ(record.m_dPatternLength, 40.0);
        const COutlines& first = *OutlinesOf(record.m_pattern).front();
        EXPECT_EQ(first.Stitches().front().GetPoint2D(), CPoint2D(0, 0)) << "the pattern starts at the origin";
    }
}

TEST_F(PatternFill, AMovedOrTurnedFillTakesItsFrameAlongAndTheFrameKeepsItsPeriods)
{
    auto group = Square(CSGFillParams::kDecorative);
    group->AddDirectionLine({0, 0}, {100, 30});
    group->GenerateStitches(1);
    const std::vector<CPoint2D> sewn = NeedlePoints(*group);
    const CCmplxFillOutline& frame = *group->GetRootFillOutline();
    const CPoint2D centre = frame.m_CenterTilePoint.GetPoint();
    // The arms are measured while the frame is untouched; 38 is not written in, so the test holds
    // for whatever lengths the first sewing gave.
    const double along = frame.m_XTilePoint.GetPoint().Distance(centre);
    const double across = frame.m_YTilePoint.GetPoint().Distance(centre);

    // A move carries the frame with the outline, so the motifs keep their places on the shape.
    const CPoint2D offset(37, -21);
    group->Move(offset.x, offset.y);
    // After a move the wireframe is calculated again before the fill is sewn, so that the stitches
    // come from the moved outline.
    group->CalcWireframeAt({}, 4);
    group->GenerateStitches(1);
    EXPECT_EQ(group->GetRootFillOutline()->m_CenterTilePoint.GetPoint(), centre + offset);
    const std::vector<CPoint2D> moved = NeedlePoints(*group);
    ASSERT_EQ(moved.size(), sewn.size());
    double farthest = 0.0;
    for (std::size_t i = 0; i < sewn.size(); ++i)
        farthest = std::max(farthest, moved[i].Distance(sewn[i] + offset));
    EXPECT_LT(farthest, 1e-6);

    // A turn carries it round the same centre; a scaling leaves its periods as they were.
    CAffineTransformation turn;
    // Turning about the frame's own moved centre leaves that centre in place. Only the stretch has
    // to be applied to the expected point: a centre at (237, 179) would go to (237 * 1.5, 179 *
    // 0.8) = (355.5, 143.2), while both arms keep their lengths.
    turn.RotateAbout(0.5, centre + offset);
    group->Transform(turn, 0);
    CAffineTransformation stretch;
    stretch.Scale(1.5, 0.8);
    group->Transform(stretch, 0);
    const CCmplxFillOutline& after = *group->GetRootFillOutline();
    CPoint2D expected = centre + offset;
    stretch.TransformPoint(expected);
    EXPECT_NEAR(after.m_CenterTilePoint.GetPoint().Distance(expected), 0.0, 1e-9);
    EXPECT_NEAR(after.m_XTilePoint.GetPoint().Distance(after.m_CenterTilePoint.GetPoint()), along, 1e-9);
    EXPECT_NEAR(after.m_YTilePoint.GetPoint().Distance(after.m_CenterTilePoint.GetPoint()), across, 1e-9);
}

TEST_F(PatternFill, AResizedSequinFillReadBackKeepsItsSizeAndDropsItsSequinsWhereTheyWere)
{
    auto group = Square(CSGFillParams::kSequin);
    CDecorativeParams& record = *group->Style().GetFillSequinParams();
    record.m_nKind = CDecorativeParams::kSequinKind;
    record.m_dTargetX = 130.0;
    record.m_dTargetY = 120.0;
    group->GenerateStitches(1);
    const std::vector<CPoint2D> drops = NeedlePoints(*group, true);
    ASSERT_GT(drops.size(), 10U);
    const double period = group->Style().Params.MainFill.StLength;
    for (int generation = 1; generation <= 2; ++generation) {
        SCOPED_TRACE(generation);
        // The fill is replaced by its own copy, so the second round reads back a copy of a copy.
        // The record reference taken above ends with the first fill; the drops and the period are
        // kept by value for this reason.
        group = testing::RoundTrip(*group);
        ASSERT_NE(group, nullptr);
        group->GenerateStitches(1);
        EXPECT_EQ(group->Style().Params.MainFill.StLength, period);
        const std::vector<CPoint2D> again = NeedlePoints(*group, true);
        EXPECT_TRUE(again == drops) << again.size() << " sequins for " << drops.size() << ", farthest shift "
                                    << FarthestShift(again, drops);
    }
}

TEST_F(PatternFill, AFillReadBackWithAnotherPatternNameLaysItsFrameOutForThatPattern)
{
    // Runs from (0, 0) to (80, 0) and is 30 high, so less the margin of 2 its period is 78,
    // clearly apart from the 38 of the stored frame.
    m_library.Add(kDecorativeType, "Wide", [] {
        Objects objects;
        auto zigzag = std::make_unique<CManual>();
        for (int i = 0; i <= 4; ++i)
            zigzag->CalcWireframeAt(CPoint2D(20 * i, (i % 2) * 30), 2);
        objects.push_back(std::move(zigzag));
        return objects;
    });
    auto group = Square(CSGFillParams::kDecorative);
    group->AddDirectionLine({0, 0}, {100, 30});
    group->GenerateStitches(1);
    const std::unique_ptr<COutlineGroup> copy = testing::RoundTrip(*group);
    ASSERT_NE(copy, nullptr);
    // The name is changed after reading and before the first generation. The copy still carries
    // the frame stored for "Zigzag" then, and must give it up rather than sew the new pattern at
    // the old period.
    copy->Style().GetFillDecorativeParams()->m_strDecorativePattern = "Wide";
    copy->GenerateStitches(1);
    EXPECT_NEAR(copy->Style().Params.MainFill.StLength, 78.0, 1e-6) << "the frame spans the new pattern";
}

TEST_F(PatternFill, ASequinFillFramesItsSequinAndSpacingsOfNoneOrAllLayOutAlike)
{
    std::vector<CPoint2D> frames;
    for (int spacing : {0, 100}) {
        SCOPED_TRACE(spacing);
        auto group = Square(CSGFillParams::kSequin);
        CDecorativeParams& record = *group->Style().GetFillSequinParams();
        record.m_nKind = CDecorativeParams::kSequinKind;
        record.m_nAutoAdjust = 0;
        record.m_nScalePercent = spacing;
        group->PrepareDecorativeLevel();
        ASSERT_NE(group->GetSequinObject(), nullptr);
        EXPECT_EQ(group->GetSequinObject()->m_strPatternName, "Fixing");
        const CCmplxFillOutline* frame = group->GetRootFillOutline();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetSplitKind(), SplitKind::kPatternFrameB);
        frames.push_back(frame->m_XTilePoint.GetPoint());
        frames.push_back(frame->m_YTilePoint.GetPoint());
    }
    // Entries 0 and 1 are the X and Y points for a spacing of 0, and entries 2 and 3 those for
    // 100. A failed ASSERT in the loop leaves the test, so all four exist here.
    EXPECT_EQ(frames[0], frames[2]);
    EXPECT_EQ(frames[1], frames[3]);
}

TEST_F(PatternFill, AnotherStitchTypeDropsTheFrame)
{
    auto group = Square(CSGFillParams::kDecorative);
    group->PrepareDecorativeLevel();
    ASSERT_NE(group->GetRootFillOutline(), nullptr);
    group->Style().Params.MainFill.StitchType = CSGFillParams::kFill;
    group->PrepareDecorativeLevel();
    // Fetched again rather than compared through an earlier pointer, because the frame that
    // pointer named is gone once the type no longer repeats a pattern.
    EXPECT_EQ(group->GetRootFillOutline(), nullptr);
}

TEST_F(PatternFill, ADecorativeFillRepeatsItsPatternInsideTheArea)
{
    auto group = Square(CSGFillParams::kDecorative);
    group->GenerateStitches(1);
    ASSERT_GT(group->GetStitchCount(), 100);
    // The 1 unit of slack on each side leaves room for needle points on the edge itself.
    for (const CExpandedPoint& stitch : group->Stitches()) {
        EXPECT_GE(stitch.GetX2D(), -1.0);
        EXPECT_LE(stitch.GetX2D(), 401.0);
        EXPECT_GE(stitch.GetY2D(), -1.0);
        EXPECT_LE(stitch.GetY2D(), 401.0);
    }
    WritePicture(*group, "fill-decorative.png");
}

TEST_F(PatternFill, ASequinFillDropsSequinsAlongItsRows)
{
    auto group = Square(CSGFillParams::kSequin);
    group->Style().GetFillSequinParams()->m_nKind = CDecorativeParams::kSequinKind;
    group->GenerateStitches(1);
    // Each comparison adds 0 or 1, so this counts the stitches that drop a sequin.
    int drops = 0;
    for (const CExpandedPoint& stitch : group->Stitches())
        drops += stitch.GetFunctionCode() == ExpandedFunction::Sequin;
    EXPECT_GT(drops, 10);
    EXPECT_FALSE(group->m_DecorativeObjects.empty());
    WritePicture(*group, "fill-sequins.png");
}

TEST_F(PatternFill, ASequinFillWhoseSequinIsNowhereSewsItsRowsInsideTheShape)
{
    // Without its sequin the runs cannot be laid out as sequins; they are sewn as the rows they follow, and the
    // travel between them is not joined up across the hole in single stitches.
    auto group = std::make_unique<COutlineGroup>(nullptr);
    group->AddFillOutline({{0, 0}, {600, 0}, {600, 600}, {0, 600}});
    group->AddFillOutline({{150, 150}, {150, 450}, {450, 450}, {450, 150}});
    group->Style().Params.MainFill.StitchType = CSGFillParams::kSequin;
    group->Style().GetFillSequinParams()->m_strSequinPattern = "Nowhere";
    group->AddDirectionLine({0, 0}, {100, 30});
    group->CalcWireframeAt({}, 4);
    group->GenerateStitches(1);
    EXPECT_EQ(group->GetSequinObject(), nullptr);
    EXPECT_TRUE(NeedlePoints(*group, true).empty()) << "no sequin is dropped";
    const std::vector<CPoint2D> sewn = NeedlePoints(*group);
    ASSERT_GT(sewn.size(), 1000U) << "the rows are sewn";
    double longest = 0.0;
    int inHole = 0;
    for (std::size_t i = 1; i < sewn.size(); ++i) {
        longest = std::max(longest, sewn[i].Distance(sewn[i - 1]));
        // Needle points on the hole's rim say nothing about the stitch between them, so its middle
        // is tested: a stitch from (150, 300) to (450, 300) has its middle at (300, 300) and is
        // counted. The bounds lie 1 inside the hole, which lets stitches along its edge pass.
        const CPoint2D middle = (sewn[i] + sewn[i - 1]) * 0.5;
        inHole += middle.x > 151 && middle.x < 449 && middle.y > 151 && middle.y < 449;
    }
    EXPECT_LT(longest, 80.0);
    EXPECT_EQ(inHole, 0);
}

TEST_F(PatternFill, AFillWithoutItsPatternSaysOnceWhichNameIsMissingAndSewsItsRows)
{
    struct Case {
        int type;
        const char* sequinPattern;
        const char* sequinShape;
        const char* decorativePattern;
        // What the first message has to contain, or null where the fill finds everything its own
        // type uses. A new case that expects a message needs a name that has not been reported
        // before.
        const char* told;
    };
    // Names of their own: the program tells each missing name once while it runs.
    const Case cases[] = {
        {CSGFillParams::kSequin, "Lost sequin", "Square", "Zigzag", "sequin \"Lost sequin\""},
        {CSGFillParams::kSequin, "Fixing", "Lost shape", "Zigzag", "sequin shape \"Lost shape\""},
        {CSGFillParams::kDecorative, "Fixing", "Square", "Lost motif", "decorative pattern \"Lost motif\""},
        {CSGFillParams::kSequin, "Lost too", "Lost as well", "Zigzag", "sequin \"Lost too\""},
        {CSGFillParams::kSequin, "Fixing", "Square", "Lost motif", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told ? c.told : "all found");
        // Made anew for each case, so the number of questions below belongs to this case alone.
        testing::AnsweringPrompts prompts(PromptAnswer::Ok);
        for (int fill = 0; fill < 2; ++fill) {
            auto group = Square(c.type);
            CDecorativeParams& sequin = *group->Style().GetFillSequinParams();
            sequin.m_nKind = CDecorativeParams::kSequinKind;
            sequin.m_strSequinPattern = c.sequinPattern;
            sequin.m_strSequinShape = c.sequinShape;
            group->Style().GetFillDecorativeParams()->m_strDecorativePattern = c.decorativePattern;
            group->GenerateStitches(1);
            group->GenerateStitches(1);
            EXPECT_GT(group->GetStitchCount(), 100) << "the rows are sewn";
            // A sequin fill has its sequin object only when both names are found. With "Fixing"
            // present and its shape lost, there is none either, and the rows are sewn plain.
            EXPECT_EQ(group->GetSequinObject() != nullptr, c.type == CSGFillParams::kSequin && !c.told);
        }
        if (!c.told) {
            EXPECT_TRUE(prompts.questions.empty()) << "a fill whose sequin is found says nothing of its other records";
            // Leaves before the checks below, which search the message for a text this case does
            // not have.
            continue;
        }
        // True for "Lost too" with "Lost as well". For "Lost sequin" the shape "Square" is in the
        // library, so one message is expected. When both are missing, the pattern is named first
        // and the shape second.
        const bool both = c.type == CSGFillParams::kSequin && !FindLibraryPattern(c.sequinPattern, kSequinPatternType)
            && !FindLibraryPattern(c.sequinShape, kShapeType);
        // Two fills sewn twice each tell once; a sequin lacking its pattern and its shape names both.
        ASSERT_EQ(prompts.questions.size(), both ? 2U : 1U);
        EXPECT_NE(prompts.questions[0].find(c.told), std::string::npos) << prompts.questions[0];
        if (both)
            EXPECT_NE(prompts.questions[1].find(c.sequinShape), std::string::npos) << prompts.questions[1];
    }
}

TEST_F(PatternFill, EveryRowOfASequinFillIsSequinedFromEndToEnd)
{
    // Where the first and last rows pass the engine outside its blocks of rows, their sequin places once got
    // stitches between them, which broke the run: the rest of the row was sewn plain.
    auto group = Square(CSGFillParams::kSequin);
    group->Style().GetFillSequinParams()->m_nKind = CDecorativeParams::kSequinKind;
    // The second round sews the same fill again, so whatever the first generation left behind must
    // not break a row either.
    for (int generation = 0; generation < 2; ++generation) {
        SCOPED_TRACE(generation);
        group->GenerateStitches(1);
        // Sequins are grouped by their height rounded to a whole unit, so that 49.9999 and 50.0001
        // count as one row.
        std::map<long, int> dropsByRow;
        for (const CExpandedPoint& stitch : group->Stitches())
            if (stitch.GetFunctionCode() == ExpandedFunction::Sequin)
                ++dropsByRow[std::lround(stitch.GetY2D())];
        ASSERT_GE(dropsByRow.size(), 8u);
        int most = 0;
        for (const auto& [row, drops] : dropsByRow)
            most = std::max(most, drops);
        // The rows lie 50 apart; the short rows to the entry and from the exit lie near the top and bottom.
        for (const auto& [row, drops] : dropsByRow) {
            // A full row may have one sequin fewer than the fullest, but a row broken halfway
            // falls well short of that. Sequins at other heights are accepted only below 40 or
            // above 360.
            if (row % 50 == 0)
                EXPECT_GE(drops, most - 1) << "row at " << row;
            else
                EXPECT_TRUE(row < 40 || row > 360) << "a run of sequins out of its row at " << row;
        }
    }
}

TEST_F(PatternFill, APlacedDecorativeFillLaysItsPatternOutFromThePlacedFrame)
{
    CAffineTransformation placement;
    placement.Rotate(std::numbers::pi / 6);
    placement.Translate(900, 300);
    const auto make = [] {
        auto group = Square(CSGFillParams::kDecorative);
        group->AddDirectionLine({0, 100}, {400, 100});
        group->CalcWireframeAt({}, 4);
        return group;
    };
    const auto plain = make();
    plain->GenerateStitches(1);
    const auto placed = make();
    placed->SetTransformation(&placement);
    // The wireframe calculated in make() dates from before the placement was set, so it is
    // calculated again before sewing.
    placed->CalcWireframeAt({}, 4);
    placed->GenerateStitches(1);
    ASSERT_GT(plain->GetStitchCount(), 100);
    ASSERT_GT(placed->GetStitchCount(), 100);

    // Taken back through the placement, the placed needle points lie where the unplaced fill puts its own: the
    // pattern repeats from the same frame. Only rows along the edges, which the turned rows meet a little
    // differently, may differ.
    constexpr double kSamePlace = 2.0;
    constexpr double kMostElsewhere = 0.2;
    // Up to a fifth of the placed stitches may lie elsewhere: of 1000, fewer than 200.
    EXPECT_LT(CountElsewhere(NeedlePoints(*placed), placement, NeedlePoints(*plain), kSamePlace),
        kMostElsewhere * placed->GetStitchCount());
}

TEST_F(PatternFill, APlacedSequinFillDropsItsSequinsFromThePlacedFrame)
{
    CAffineTransformation placement;
    placement.Rotate(std::numbers::pi / 6);
    placement.Translate(937, 311);
    const auto make = [] {
        auto group = Square(CSGFillParams::kSequin);
        group->Style().GetFillSequinParams()->m_nKind = CDecorativeParams::kSequinKind;
        // Slanted rows, so that none runs along an edge of the square.
        group->AddDirectionLine({0, 0}, {400, 100});
        group->CalcWireframeAt({}, 4);
        return group;
    };
    const auto plain = make();
    plain->GenerateStitches(1);
    const auto placed = make();
    placed->SetTransformation(&placement);
    placed->CalcWireframeAt({}, 4);
    placed->GenerateStitches(1);
    const std::vector<CPoint2D> plainDrops = NeedlePoints(*plain, true);
    const std::vector<CPoint2D> placedDrops = NeedlePoints(*placed, true);
    ASSERT_GT(plainDrops.size(), 20u);

    // Taken back through the placement, the sequins lie where the unplaced fill drops its own: the rows and the
    // places along them repeat from the same frame.
    constexpr double kSamePlace = 1.0;
    // The counts must agree too, because CountElsewhere would not notice a sequin that the placed
    // fill leaves out.
    EXPECT_EQ(placedDrops.size(), plainDrops.size());
    EXPECT_EQ(CountElsewhere(placedDrops, placement, plainDrops, kSamePlace), 0);
}

/// How far a point lies outside two squares of side 100 that touch at (100, 100): one at the origin, one beyond.
double OutsideTouchingSquares(const CPoint2D& p)
{
    // For each axis the distance is 0 within the square's range and otherwise the gap to its
    // nearer side. The point (110, 90) is 10 right of the lower square and 10 below the upper one,
    // so the result is 10; a point in or on either square gives 0.
    const auto outsideSquare = [&p](double low) {
        const double dx = std::max({low - p.x, 0.0, p.x - (low + 100)});
        const double dy = std::max({low - p.y, 0.0, p.y - (low + 100)});
        return std::hypot(dx, dy);
    };
    return std::min(outsideSquare(0), outsideSquare(100));
}

TEST_F(PatternFill, TheNeedleLeavesARunOfSequinsFromTheRunsEndSoItKeepsInsideTheShape)
{
    // Rows across two squares that touch at a corner: the row up the lower square's right side ends at the
    // corner, and the travel goes on from there along the upper square's side. From the row's last sequin, short
    // of the corner, a straight stitch to the travel's next point crossed the bare corner beside them.
    auto group = std::make_unique<COutlineGroup>(nullptr);
    // One outline that passes through (100, 100) twice, so the shape narrows to a single point
    // there and the needle has to pass through it to stay inside.
    group->AddFillOutline({{0, 0}, {100, 0}, {100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}, {0, 100}});
    group->GetEntryPointPtr()->SetPoint({0, 0});
    group->GetExitPointPtr()->SetPoint({200, 200});
    // The direction line makes the rows upright and lies on x = 100, the right side of the lower
    // square and the left side of the upper one.
    group->AddDirectionLine({100, 0}, {100, 200});
    group->Style().Params.MainFill.StitchType = CSGFillParams::kSequin;
    CDecorativeParams& sequin = *group->Style().GetFillSequinParams();
    sequin.m_strSequinPattern = "Fixing";
    sequin.m_strSequinShape = "Square";
    group->CalcWireframeAt({}, 4);
    // The run has to stay inside both in a normal generation and when the fill is set to keep its
    // stitches in place.
    for (const int editing : {0, COutlines::kKeepStitchesInPlace}) {
        SCOPED_TRACE(editing);
        group->SetEditingStitches(editing);
        group->GenerateStitches(1);
        const std::vector<CPoint2D> points = NeedlePoints(*group);
        ASSERT_GT(points.size(), 20u);
        int drops = 0;
        for (const CExpandedPoint& stitch : group->Stitches())
            drops += stitch.GetFunctionCode() == ExpandedFunction::Sequin;
        // Keeps the test from passing on a fill that stays inside merely because its rows were
        // sewn without sequins.
        EXPECT_GE(drops, 8);
        double farthest = 0.0;
        // Samples 21 places along each stitch, both ends included. A stitch from (100, 90) to
        // (110, 100) has both ends on the shape, yet its middle (105, 95) lies 5 outside.
        for (std::size_t i = 1; i < points.size(); ++i)
            for (int k = 0; k <= 20; ++k) {
                const CPoint2D along = points[i - 1] + (points[i] - points[i - 1]) * (k / 20.0);
                farthest = std::max(farthest, OutsideTouchingSquares(along));
            }
        EXPECT_LE(farthest, 1.0);
    }
}

TEST_F(PatternFill, ASequinFillBeginsAtAnEntryInsideItsShape)
{
    // The entry lies on a row inside a holed square: where the row's sequins begin along it, and where the row
    // is too short for any.
    struct Case {
        const char* where;
        CPoint2D entry;
    };
    for (const Case& c : {Case{"sequins along the row", {330, 330}}, Case{"no room before the right side", {388, 330}},
             Case{"no room before the left side", {20, 330}}}) {
        SCOPED_TRACE(c.where);
        auto group = std::make_unique<COutlineGroup>(nullptr);
        group->AddFillOutline({{0, 0}, {400, 0}, {400, 400}, {0, 400}});
        group->AddFillOutline({{150, 150}, {250, 150}, {250, 250}, {150, 250}});
        group->Style().Params.MainFill.StitchType = CSGFillParams::kSequin;
        CDecorativeParams& sequin = *group->Style().GetFillSequinParams();
        sequin.m_strSequinPattern = "Fixing";
        sequin.m_strSequinShape = "Square";
        group->SetEntryPoint(40, 30);
        group->SetExitPoint(c.entry.x, c.entry.y);
        group->CalcWireframeAt({}, 4);
        group->GenerateStitches(1);
        ASSERT_FALSE(NeedlePoints(*group, true).empty());
        const std::vector<CPoint2D> sewn = NeedlePoints(*group);
        // The first stitch of the whole fill is tested, whether or not it drops a sequin.
        EXPECT_LT(sewn.front().Distance(group->GetEntryPointPtr()->GetPoint()), 1.0);
        // Sewn again without recalculating the wireframe. The points must be exactly equal, so the
        // first generation may leave nothing in the fill that changes the next.
        group->GenerateStitches(1);
        EXPECT_EQ(NeedlePoints(*group), sewn) << "sewn again alike";
    }
}

} // namespace
} // namespace corvantia
