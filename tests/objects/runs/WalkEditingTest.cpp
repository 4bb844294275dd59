/*
 * Exercises changes made to an existing run: moving its ends, closing, hit testing, deleting and
 * splitting points, transforming it, and drawing its marks and rubber band. RunThrough gives a run
 * with corner points and a wireframe, and GenerateStitches follows where stitches or set ends are
 * needed. The editing flag links several tests: while it is nonzero the stitches or decorations
 * count as edited by hand, and an operation that discards them asks through the current prompts or
 * resets the flag. Drawing is judged by comparing the pixels of a PictureSurface.
 */
#include "objects/runs/Walk.h"

#include "objects/fills/FillChecks.h"

#include "generator/params/ObjectTypeCodes.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/runs/Manual.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "platform/host/Prompts.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace corvantia {
namespace {

std::unique_ptr<CWalk> RunThrough(std::initializer_list<CPoint2D> points)
{
    // Registration is repeated with each call, also inside loops, so it has to tolerate being run
    // more than once.
    RegisterDesignCoreClasses();
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D& p : points)
        walk->m_mainPoints.Append(p, PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    return walk;
}

TEST(WalkEditing, AClosedRetraceRunKeepsItsEndsTogether)
{
    auto walk = RunThrough({{0, 0}, {100, 0}, {100, 100}});
    walk->m_bClosed = 1;
    walk->SetRetrace(1);
    walk->UpdateVectorBounds(false);
    const auto moveTo = [&walk](DigitizePoint& point, const CPoint2D& target) {
        // AddPointAt takes an offset, not a position, so the point's present coordinates are
        // subtracted from the target.
        walk->AddPointAt(&point, target.x - point.GetX(), target.y - point.GetY());
    };
    moveTo(walk->m_entryPoint, {50, 0});
    EXPECT_EQ(walk->m_exitPoint.GetPoint(), CPoint2D(50, 0));
    // The link works both ways: moving the exit carries the entry along as well.
    moveTo(walk->m_exitPoint, {100, 50});
    EXPECT_EQ(walk->m_entryPoint.GetPoint(), CPoint2D(100, 50));

    // Without retrace the ends part: the entry goes to (0, 0) and the exit stays where the last
    // joint move left it.
    walk->SetRetrace(0);
    moveTo(walk->m_entryPoint, {0, 0});
    EXPECT_EQ(walk->m_exitPoint.GetPoint(), CPoint2D(100, 50));
}

TEST(WalkEditing, ClosingSnapsOnlyWithinFiveUnits)
{
    // The gap is the distance of the last point from the first at (0, 0), one unit to either side
    // of the limit of five.
    for (const auto& [gap, closes] : {std::pair{4.0, true}, std::pair{6.0, false}}) {
        auto walk = RunThrough({{0, 0}, {100, 0}, {100, 100}, {gap, 0}});
        walk->OnCloseOutline();
        EXPECT_EQ(walk->IsClosed() != 0, closes) << gap;
        if (closes) {
            EXPECT_EQ(walk->MainPoints().back()->GetPoint(), CPoint2D(0, 0));
        }
    }
}

TEST(WalkEditing, HitToleranceFollowsTheZoom)
{
    struct Case {
        int zoom;
        double tolerance;
    };
    // The tolerance does not simply fall as the zoom grows: it is 20 at 25 and at 100, about 13.3
    // at 150, and 16 at 250.
    for (const Case& c : {Case{25, 20.0}, Case{100, 20.0}, Case{150, 20.0 * 100 / 150}, Case{250, 16.0}})
        EXPECT_DOUBLE_EQ(CWalk::HitTolerance(c.zoom), c.tolerance) << c.zoom;
    auto walk = RunThrough({{0, 0}, {1000, 0}});
    // The probes lie half a unit to either side of the tolerance, 20 at zoom 100 and 16 at zoom
    // 250, off the middle of a horizontal run.
    EXPECT_EQ(walk->HitTestPoint(CPoint2D(500, 19.5), 100), 1);
    EXPECT_EQ(walk->HitTestPoint(CPoint2D(500, 20.5), 100), 0);
    EXPECT_EQ(walk->HitTestPoint(CPoint2D(500, 15.5), 250), 1);
    EXPECT_EQ(walk->HitTestPoint(CPoint2D(500, 16.5), 250), 0);
}

TEST(WalkEditing, DeletingTheFirstPointUnsetsTheEntryUntilTheNextGeneration)
{
    auto walk = RunThrough({{0, 0}, {100, 0}, {200, 0}});
    walk->GenerateStitches(1);
    std::vector<DigitizePoint*> selection{walk->MainPoints().front()};
    ASSERT_EQ(walk->DeleteSelectedPoints(nullptr, selection), 1);
    EXPECT_FALSE(CWalk::IsSet(walk->m_entryPoint));
    EXPECT_TRUE(CWalk::IsSet(walk->m_exitPoint));
    // The deleted point is no longer in the run, so the call replaces it in the selection with the
    // point that is now first.
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection.front(), walk->MainPoints().front());
    walk->GenerateStitches(1);
    EXPECT_EQ(walk->m_entryPoint.GetPoint(), CPoint2D(100, 0));

    // A run keeps two points at least.
    selection = {walk->MainPoints().front()};
    EXPECT_EQ(walk->DeleteSelectedPoints(nullptr, selection), 0);
    EXPECT_EQ(walk->MainPoints().size(), 2u);
}

TEST(WalkEditing, DeletingAPointOfHandEditedStitchesAsksBeforeTheEditsGo)
{
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    auto walk = RunThrough({{0, 0}, {100, 0}, {200, 0}});
    walk->GenerateStitches(1);
    walk->SetEditingStitches(1);
    std::vector<DigitizePoint*> selection{walk->MainPoints()[1]};
    // The return of 1 shows that the deletion went ahead after the question, and with it the hand
    // edits were given up.
    EXPECT_EQ(walk->DeleteSelectedPoints(nullptr, selection), 1);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages().front().buttons, PromptButtons::YesNo);
    EXPECT_EQ(walk->GetEditingStitches(), 0) << "the stitches are generated again";
    EXPECT_EQ(walk->MainPoints().size(), 2u);
    SetCurrentPrompts(nullptr);
}

TEST(WalkEditing, SplittingHandEditedStitchesAsksBeforeTheEditsGo)
{
    for (const PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
        // New prompts for each answer start with no questions, so the count of one belongs to this
        // split.
        testing::AnsweringPrompts prompts(answer);
        auto walk = RunThrough({{0, 0}, {100, 0}, {200, 0}});
        walk->GenerateStitches(1);
        walk->SetEditingStitches(1);
        std::vector<DigitizePoint*> selection{walk->MainPoints()[1]};
        const COutlines::SplitResult result = walk->SplitAtSelection(selection);
        EXPECT_EQ(prompts.questions.size(), 1u);
        // After No the run is untouched, with three points and its editing flag still 1. After Yes
        // it keeps (0, 0) and the split point (100, 0), and the rest goes to the created run.
        EXPECT_EQ(result.created != nullptr, answer == PromptAnswer::Yes);
        EXPECT_EQ(walk->MainPoints().size(), answer == PromptAnswer::Yes ? 2u : 3u);
        EXPECT_EQ(walk->GetEditingStitches(), answer == PromptAnswer::Yes ? 0 : 1);
    }
}

TEST(WalkEditing, TakingBackPointsAnswersZeroOnTheLast)
{
    auto walk = RunThrough({{0, 0}, {100, 0}});
    // The answer tells whether points are left: going from two to one gives 1, removing the last
    // gives 0, and a call on the empty run gives 0 again.
    EXPECT_EQ(walk->TakeBackLastPoint(), 1);
    EXPECT_EQ(walk->TakeBackLastPoint(), 0);
    EXPECT_EQ(walk->TakeBackLastPoint(), 0);
    EXPECT_TRUE(walk->MainPoints().empty());
}

TEST(WalkEditing, MovingHandEditedDecorationsKeepsThemButRotatingLaysThemOutAgain)
{
    auto walk = RunThrough({{0, 0}, {300, 0}});
    PatternObjectList motif;
    auto stroke = std::make_unique<CManual>();
    stroke->CalcWireframeAt(CPoint2D(0, 0), 2);
    stroke->CalcWireframeAt(CPoint2D(30, 20), 2);
    motif.push_back(std::move(stroke));
    walk->m_decorative.CalcDecorativeSpacing(walk->PatternRecord(), motif);
    walk->SetWalkType(WalkKind::kDecorative);
    walk->GenerateStitches(1);
    ASSERT_FALSE(walk->m_decorations.m_copies.empty());
    // Removing one copy makes the layout differ from a generated one, so a later count reveals
    // whether the copies were kept or laid out anew.
    walk->m_decorations.m_copies.pop_back();
    walk->SetEditingStitches(2);
    const std::size_t copies = walk->m_decorations.m_copies.size();
    const CPoint2D handle = walk->m_decorations.m_copies.front()->m_handle.GetPoint();

    CAffineTransformation move;
    move.Translate(10, 5);
    walk->Transform(move, 0);
    EXPECT_EQ(walk->GetEditingStitches(), 2);
    EXPECT_EQ(walk->m_decorations.m_copies.size(), copies);
    EXPECT_EQ(walk->m_decorations.m_copies.front()->m_handle.GetPoint(), handle + CPoint2D(10, 5));
    EXPECT_EQ(walk->m_decorations.m_path.front().GetPoint(), CPoint2D(10, 5));

    CAffineTransformation turn;
    turn.Rotate(0.5);
    walk->Transform(turn, 0);
    EXPECT_EQ(walk->GetEditingStitches(), 0);
    walk->GenerateStitches(1);
    // The rotation reset the flag, so generation lays out the whole path again. Its length is
    // unchanged by turning, and the removed copy returns, hence one more.
    EXPECT_EQ(walk->m_decorations.m_copies.size(), copies + 1);
}

/// A document in one editing mode, with nothing selected.
class ModeDocument : public COru4DocInterface {
public:
    explicit ModeDocument(int mode) : mode(mode) { }
    int GetEditingMode() const override { return mode; }
    std::vector<CExpandedPoint*>& CurrentStitches() override { return stitches; }
    // The same list stands behind the current and the selected stitches. It starts empty, which is
    // what leaves nothing selected.
    std::vector<CExpandedPoint*>& SelectedStitches() override { return stitches; }
    bool HasSeparateTies() const override { return false; }
    int GetPointDisplayLevel() const override { return 0; }
    int mode;
    std::vector<CExpandedPoint*> stitches;
};

TEST(WalkEditing, ASelectedRunShowsItsEntryAndExitOnlyWhilePointsAreEdited)
{
    auto walk = RunThrough({{30, 50}, {120, 50}, {170, 80}});
    walk->GenerateStitches(1);
    ASSERT_TRUE(CWalk::IsSet(walk->m_entryPoint));
    // Copies, because the lambda below overwrites the run's ends with unset coordinates and has to
    // restore them on its next call.
    const DigitizePoint entry = walk->m_entryPoint;
    const DigitizePoint exit = walk->m_exitPoint;
    // The marks drawn for the selected run in a document of the given mode (-1: no document), with its entry
    // and exit set or unset.
    const auto marks = [&](int mode, int pointFlag, bool ends) {
        walk->m_entryPoint = entry;
        walk->m_exitPoint = exit;
        if (!ends) {
            walk->m_entryPoint.SetPoint(CPoint2D(CWalk::kUnsetCoordinate, CWalk::kUnsetCoordinate));
            walk->m_exitPoint.SetPoint(CPoint2D(CWalk::kUnsetCoordinate, CWalk::kUnsetCoordinate));
        }
        PictureSurface surface(200, 100);
        COutlineDrawParams params(surface, 100, {});
        ModeDocument document(mode);
        params.m_pDocument = mode < 0 ? nullptr : &document;
        params.m_nSelected = 1;
        params.m_bMarkerFlag1 = pointFlag;
        walk->DrawEntryExitMarks(params, 0, nullptr);
        if (mode == 1 && pointFlag && ends) {
            const auto path = std::filesystem::path(::testing::TempDir()) / "run-entry-exit-handles.png";
            EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
            std::printf("picture: %s\n", path.c_str());
        }
        return surface.GetPicture().Pixels();
    };
    struct Case {
        int mode;
        int pointFlag;
        bool shown;
    };
    // The marks need both mode 1 and the point flag. Having no document, or one in another of the
    // listed modes, hides them even with the flag set.
    const Case cases[] = {{1, 1, true}, {1, 0, false}, {-1, 1, false}, {0, 1, false}, {3, 1, false}, {4, 1, false},
        {7, 1, false}, {13, 1, false}};
    // A difference between the pictures with set and with unset ends means the marks were drawn,
    // so the test need not know where or how they look.
    for (const Case& c : cases)
        EXPECT_EQ(marks(c.mode, c.pointFlag, true) != marks(c.mode, c.pointFlag, false), c.shown)
            << "mode " << c.mode << ", point flag " << c.pointFlag;
}

TEST(WalkEditing, TheRubberBandErasesItself)
{
    auto walk = RunThrough({{10, 10}});
    PictureSurface surface(100, 100);
    const Picture before = surface.GetPicture();
    walk->m_lastCursor = CPoint2D(10, 10);
    walk->DrawRubberBand(surface, CPoint2D(80, 60), 100);
    // The band runs from the last cursor (10, 10) to (80, 60), whose midpoint is (45, 35), so that
    // pixel must change.
    EXPECT_NE(surface.GetPicture().Pixel(45, 35), before.Pixel(45, 35));
    // No end point is passed here, so the run has to remember where the band was drawn.
    walk->EraseRubberBand(surface, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(surface.GetPicture().Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
}

TEST(WalkEditing, RegionCoversThePathWithinTheTolerance)
{
    auto walk = RunThrough({{0, 0}, {100, 0}});
    // The band is the segment widened by 20 to both sides: out along y = 20 from x = 0 to 100,
    // then back along y = -20. A single point has no segment and gives an empty band.
    const std::vector<IntPoint> region = walk->CreateHitBand();
    ASSERT_EQ(region.size(), 4u);
    EXPECT_EQ(region[0], (IntPoint{0, 20}));
    EXPECT_EQ(region[1], (IntPoint{100, 20}));
    EXPECT_EQ(region[2], (IntPoint{100, -20}));
    EXPECT_EQ(region[3], (IntPoint{0, -20}));
    EXPECT_TRUE(RunThrough({{0, 0}})->CreateHitBand().empty());
}

} // namespace
} // namespace corvantia
