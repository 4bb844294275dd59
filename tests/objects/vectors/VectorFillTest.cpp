/*
 * Exercises CVectorFill from its making to its reopening: contours handed over or digitized point
 * by point, hit tests, point deletion, splitting, template stitching, colours and both kinds of
 * archive. FillOf supplies most of the shapes; its wireframe call moves the given points into
 * sub-outlines, where editing then finds them. ContourPositions reads the contours back as plain
 * corner lists, so tests can compare whole shapes exactly. The fixture registers the object
 * classes before each of its tests; the segment test at the end does without it.
 */
#include "objects/vectors/VectorFill.h"

#include "generator/params/ObjectTypeCodes.h"
#include "objects/ArchiveHelpers.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/OutputSinks.h"
#include "objects/core/design/Design.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorFillOutput.h"
#include "objects/vectors/VectorLine.h"
#include "platform/graphics/RecordingSurface.h"
#include "platform/host/Prompts.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

using Ring = std::vector<CPoint2D>;

// The corners run counter-clockwise from the bottom left and the first is not repeated, which
// makes the area positive and fixes the order the comparisons expect.
Ring Square(double left, double bottom, double size)
{
    return {{left, bottom}, {left + size, bottom}, {left + size, bottom + size}, {left, bottom + size}};
}

// Reversing also moves the start: Square(2, 2, 2) begins at (2, 2), its clockwise form at (2, 4).
Ring Clockwise(Ring ring)
{
    std::reverse(ring.begin(), ring.end());
    return ring;
}

/// A fill whose contours arrive as an import hands them over: each ring starts with a part start.
std::unique_ptr<CVectorFill> FillOf(std::initializer_list<Ring> rings)
{
    auto fill = std::make_unique<CVectorFill>(nullptr);
    for (const Ring& ring : rings)
        for (std::size_t i = 0; i < ring.size(); ++i)
            fill->MainPoints().Append(
                ring[i], static_cast<short>(i == 0 ? PointKind::OutlineStart : PointKind::Corner));
    fill->SetFillColor(0x3366CC);
    fill->SetLineColor(0x112233);
    // This comes after the points, since it is the step that turns them into contours and leaves
    // MainPoints empty.
    fill->CalcWireframeAt({}, 4);
    return fill;
}

// Keeps positions alone, so two fills whose points differ in kind or handles still compare equal
// here.
std::vector<Ring> ContourPositions(CVectorFill& fill)
{
    std::vector<Ring> rings;
    for (const Contour& contour : ObjectContours(fill)) {
        rings.emplace_back();
        for (const ContourPoint& point : contour)
            rings.back().push_back(point.position);
    }
    return rings;
}

class VectorFillTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterDesignCoreClasses(); }
};

TEST_F(VectorFillTest, ContoursMoveIntoSubOutlinesAndTheRuleFollowsTheirCount)
{
    auto single = FillOf({Square(0, 0, 100)});
    EXPECT_TRUE(single->MainPoints().empty());
    ASSERT_EQ(single->SubOutlines().size(), 1u);
    EXPECT_EQ(single->GetContourCount(), 1);
    // One contour gives rule 0 and two give rule 1, with no rule set by the test.
    EXPECT_EQ(single->GetFillRule(), 0);
    EXPECT_EQ(single->GetKindName(), "VectorFill");
    EXPECT_EQ(single->GetName(), "Vector Fill");

    auto holed = FillOf({Square(0, 0, 300), Square(100, 100, 100)});
    EXPECT_EQ(holed->GetContourCount(), 2);
    EXPECT_EQ(holed->GetFillRule(), 1);
    EXPECT_EQ(holed->CurvePoints().front().GetKind(), PointKind::OutlineStart);
    // Inside the ring, not in its hole.
    EXPECT_EQ(holed->HitTestPoint(CPoint2D(50, 50)), 1);
    EXPECT_EQ(holed->HitTestPoint(CPoint2D(150, 150)), 0);
    // Under the non-zero rule an inner contour running the same way is filled, and so is hit.
    holed->m_nFillRule = FillRule::kNonZero;
    // Both squares run counter-clockwise, so the winding at (150, 150) is 2, which is not zero.
    EXPECT_EQ(holed->HitTestPoint(CPoint2D(150, 150)), 1);
    holed->m_nFillRule = FillRule::kOddEven;
    CRect2D bounds;
    ASSERT_EQ(holed->GetBoundingRect(bounds, 0), 1);
    EXPECT_EQ(bounds.left, 0.0);
    EXPECT_EQ(bounds.right, 300.0);
    // Top is the greater y, because design coordinates grow upwards.
    EXPECT_EQ(bounds.top, 300.0);
    EXPECT_EQ(bounds.bottom, 0.0);
}

TEST_F(VectorFillTest, ContourAreasAreSignedByDirection)
{
    auto fill = FillOf({Square(0, 0, 10), Clockwise(Square(2, 2, 2))});
    // For a fill, GetColumnWidthAt yields the signed area of the numbered contour: 10 by 10 gives
    // 100, the clockwise 2 by 2 square gives -4, and a number past the last contour gives 0.
    EXPECT_DOUBLE_EQ(fill->GetColumnWidthAt(0), 100.0);
    EXPECT_DOUBLE_EQ(fill->GetColumnWidthAt(1), -4.0);
    EXPECT_EQ(fill->GetColumnWidthAt(2), 0.0);
}

TEST_F(VectorFillTest, KeyedArchivesOfBothFormsKeepContoursAndLook)
{
    auto fill = FillOf({Square(0, 0, 300), Square(100, 100, 100)});
    // Two contours would give rule 1 by themselves, so a 0 in the copy shows that the stored value
    // was read.
    fill->m_nFillRule = 0;
    fill->SetLineWidth(4.5);
    for (auto form : {testing::KeyedForm::Xml, testing::KeyedForm::Binary}) {
        CVectorFill copy;
        testing::KeyedRoundTrip(*fill, copy, form);
        EXPECT_EQ(ContourPositions(copy), ContourPositions(*fill));
        EXPECT_EQ(copy.GetFillColor(), 0x3366CC);
        EXPECT_EQ(copy.GetLineColor(), 0x112233);
        EXPECT_EQ(copy.GetLineWidth(), 4.5);
        EXPECT_EQ(copy.m_nFillRule, 0);
        EXPECT_EQ(copy.CurvePoints().size(), fill->CurvePoints().size());
    }
    auto empty = FillOf({Square(0, 0, 100)});
    // Having no fill colour is a state of its own and must come back as such, not as some default
    // colour.
    empty->SetFillColor(CVectorObject::kNoColor);
    CVectorFill copy;
    testing::KeyedRoundTrip(*empty, copy, testing::KeyedForm::Xml);
    EXPECT_EQ(copy.GetFillColor(), CVectorObject::kNoColor);
}

TEST_F(VectorFillTest, AnArchiveThatKeepsStyleReferencesNamesTheFillsStyle)
{
    constexpr int kStyleReferences = 0x01;
    auto fill = FillOf({Square(0, 0, 300)});
    auto written = [&](int options) {
        // The file outlives the inner block, so the archives writing into it are gone before its
        // bytes are detached.
        CMemFile file;
        {
            CArchive target(&file, CArchive::store);
            CXmlStoreArchive xml(&target, true);
            xml.SetOptions(options);
            xml.WriteHeader();
            xml.ObjectBegin("Object");
            fill->Serialize(static_cast<CXArchive&>(xml));
            xml.ObjectEnd();
            // The order matters: the object is ended before the document is finalized, and the
            // flush then pushes what the archive still buffers into the file.
            xml.Finalize();
            target.Flush();
        }
        const auto bytes = file.Detach();
        return std::string(bytes.begin(), bytes.end());
    };
    const std::string withReferences = written(kStyleReferences);
    // With the option set the text names the fill's style key; without it the attribute is absent
    // altogether.
    EXPECT_NE(withReferences.find("InitFrom=\"" + fill->GetStyleKey() + "\""), std::string::npos) << withReferences;
    EXPECT_EQ(written(0).find("InitFrom"), std::string::npos);

    CVectorFill copy;
    // The reader works on the string's own buffer, so the string has to stay alive and unchanged
    // while it reads.
    CXmlReadArchive xml(withReferences.data(), withReferences.size());
    // The reader is given the same option as the writer, so the style reference is expected when
    // it is met.
    xml.SetOptions(kStyleReferences);
    ASSERT_TRUE(xml.ObjectBegin("Object"));
    copy.Serialize(static_cast<CXArchive&>(xml));
    // Contours and colour still match the source, so naming a style does not replace what the fill
    // itself holds.
    EXPECT_EQ(ContourPositions(copy), ContourPositions(*fill));
    EXPECT_EQ(copy.GetFillColor(), fill->GetFillColor());
}

TEST_F(VectorFillTest, ClassArchivesOfEveryVersionKeepTheShape)
{
    auto fill = FillOf({Square(0, 0, 300), Square(100, 100, 100)});
    // Both values differ from what an older layout yields on reading, which lets the loop tell
    // stored values from defaults.
    fill->m_nFillRule = 0;
    fill->m_nWizardLink = 7;
    // Current layout, then the layouts written for older versions: 3, 2 and the first one.
    for (int downRev : {-1, 6, 5, 4}) {
        SCOPED_TRACE(downRev);
        auto copy = testing::RoundTrip(*fill, downRev);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(ContourPositions(*copy), ContourPositions(*fill));
        EXPECT_EQ(copy->GetFillColor(), 0x3366CC);
        EXPECT_EQ(copy->GetColorInfo(0)->m_nColor, 0x3366CC) << "the colour the object shows is its brush's";
        // The rule survives in the current layout alone; a fill read from an older one falls back
        // to the automatic rule.
        EXPECT_EQ(copy->m_nFillRule, downRev == -1 ? 0 : CVectorObject::kAutomaticFillRule);
        // The link is kept by the current layout and by 6, while 5 and 4 bring back 0.
        EXPECT_EQ(copy->m_nWizardLink, downRev == -1 || downRev == 6 ? 7 : 0);
    }
    // Saving for an older version leaves the fill as it was.
    EXPECT_EQ(fill->GetFillColor(), 0x3366CC);
    // Writing an older layout must not leave converted pen or brush values behind in the live
    // object.
    EXPECT_EQ(fill->m_pen.widthY, 0);
}

TEST_F(VectorFillTest, TemplateValuesSurviveTheFirstLayout)
{
    // beanWidth is the density put in and beanBack the density expected after reading, since the
    // first layout does not keep it in every case.
    struct Case {
        double length;
        double beanWidth;
        double offset;
        int kind;
        double beanBack;
    };
    // The bean template gets its 3 back. A normal run with offset 5 loses its 15 and reads 0,
    // while one with offset 0 keeps its 7. Length, kind and offset survive in all three.
    for (const Case& c : {Case{25, 3, -2, WalkKind::kBean, 3}, Case{40, 15, 5, WalkKind::kNormal, 0},
             Case{12, 7, 0, WalkKind::kNormal, 7}}) {
        auto fill = FillOf({Square(0, 0, 100)});
        fill->MakeTemplateOutline(c.kind == WalkKind::kBean, c.length, nullptr);
        fill->StitchParam().m_dDensity = c.beanWidth;
        fill->StitchParam().m_dRetraceOffset = c.offset;
        auto copy = testing::RoundTrip(*fill, 4);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->IsTemplateOutline(), 1);
        EXPECT_EQ(copy->StitchParam().m_dStitchLength, c.length);
        EXPECT_EQ(copy->StitchParam().m_nStitchKind, c.kind);
        EXPECT_EQ(copy->StitchParam().m_dDensity, c.beanBack);
        EXPECT_EQ(copy->StitchParam().m_dRetraceOffset, c.offset);
        EXPECT_EQ(copy->GetName(), "Template Outline");
    }
}

// Counts what is sent to it and keeps no stitches, which is enough to see whether a fill writes
// anything.
struct RecordingSaver final : CExpandedSave {
    void AddColor(const CColorInfo&, int) override { ++colours; }
    void AddStitches(const std::vector<CExpandedPoint>& stitches) override { count += stitches.size(); }
    int colours = 0;
    std::size_t count = 0;
};

TEST_F(VectorFillTest, OnlyAStitchingTemplateHasStitches)
{
    auto fill = FillOf({Square(0, 0, 400)});
    fill->GenerateStitches(1);
    EXPECT_TRUE(fill->Stitches().empty());
    RecordingSaver artwork;
    fill->WriteExpanded(artwork, 1);
    // Artwork sends no colour either, so an unsewn fill leaves no empty colour block in the
    // output.
    EXPECT_EQ(artwork.colours, 0);

    fill->MakeTemplateOutline(false, 25.0, nullptr);
    fill->GenerateStitches(1);
    EXPECT_TRUE(fill->Stitches().empty());
    // Turning stitching on makes the stitches by itself; there is no further GenerateStitches call
    // before they are read.
    fill->SetTemplateStitching(1);
    // 1600 units of outline at 25 a stitch.
    EXPECT_GE(fill->Stitches().size(), 60u);
    for (const CExpandedPoint& stitch : fill->Stitches()) {
        const CPoint2D p = stitch.GetPoint2D();
        // A stitch may lie up to half a unit inside a side of the 400 square and still count as
        // being on it.
        const bool onEdge = p.x < 0.5 || p.x > 399.5 || p.y < 0.5 || p.y > 399.5;
        EXPECT_TRUE(onEdge) << p.x << "," << p.y;
    }
    RecordingSaver saver;
    fill->WriteExpanded(saver, 0);
    EXPECT_EQ(saver.colours, 1);
    EXPECT_EQ(saver.count, fill->Stitches().size());
}

TEST_F(VectorFillTest, DeletingPointsKeepsTheBoundaryAndAsksBeforeAHoleGoes)
{
    RecordingPrompts prompts;
    // The prompts are reached through a global pointer to this local object, so the pointer is
    // cleared at the end of the test.
    SetCurrentPrompts(&prompts);
    auto fill = FillOf({Square(0, 0, 300), Square(100, 100, 100)});
    CCmplxFillOutline* outer = fill->SubOutlines()[0];
    CCmplxFillOutline* hole = fill->SubOutlines()[1];

    // Removing two of the four corners would leave two, too few to bound an area, so the boundary
    // refuses with a beep and keeps its points.
    std::vector<DigitizePoint*> selection{outer->MainPoints()[1], outer->MainPoints()[2]};
    EXPECT_EQ(fill->DeleteSelectedPoints(selection), 0);
    EXPECT_EQ(prompts.BeepCount(), 1);
    EXPECT_EQ(outer->MainPoints().size(), 4u);

    // Deleting the first point must pass the start kind on to the next one, here (300, 0), or the
    // contour would have no beginning.
    selection = {outer->MainPoints()[0]};
    EXPECT_EQ(fill->DeleteSelectedPoints(selection), 1);
    EXPECT_EQ(outer->MainPoints().size(), 3u);
    EXPECT_EQ(outer->MainPoints().front()->GetType(), PointKind::OutlineStart);
    EXPECT_EQ(outer->MainPoints().front()->GetPoint(), CPoint2D(300, 0));

    // This also leaves two corners, but a hole may go as a whole. The user is asked first, and the
    // whole sub-outline disappears, not just the selected points.
    selection = {hole->MainPoints()[0], hole->MainPoints()[3]};
    EXPECT_EQ(fill->DeleteSelectedPoints(selection), 1);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages().front().text, "Delete this outline?");
    EXPECT_EQ(fill->SubOutlines().size(), 1u);
    SetCurrentPrompts(nullptr);
}

TEST_F(VectorFillTest, NeighbouringFillsAreLeftAndEnteredOnTheirFacingSides)
{
    auto first = FillOf({Square(0, 0, 100)});
    auto second = FillOf({Square(200, 0, 100)});
    ConnectEntryExit(*first, nullptr);
    ConnectEntryExit(*second, first.get());
    // Mind the accessors: the point where the earlier object is left comes from GetEntryPointPtr,
    // and the point where the later one is entered comes from GetExitPointPtr.
    const CPoint2D exit = first->GetEntryPointPtr()->GetPoint();
    const CPoint2D entry = second->GetExitPointPtr()->GetPoint();
    EXPECT_EQ(exit.x, 100.0);
    EXPECT_EQ(entry.x, 200.0);
    // The gap between the squares is 100 wide, so a distance of exactly 100 means both points lie
    // at the same height.
    EXPECT_DOUBLE_EQ(entry.Distance(exit), 100.0);

    CWalk run;
    for (const CPoint2D& p : {CPoint2D(-300, 50), CPoint2D(-100, 50)})
        run.MainPoints().Append(p, PointKind::Corner);
    run.CalcWireframeAt({}, 4);
    // The run's end is placed by hand, and the fill must adapt to it: the nearest point of its
    // left side is (0, 50), while the run's point stays put.
    run.GetEntryPointPtr()->SetPoint(CPoint2D(-100, 50));
    auto fill = FillOf({Square(0, 0, 100)});
    ConnectEntryExit(*fill, &run);
    EXPECT_EQ(fill->GetExitPointPtr()->GetPoint(), CPoint2D(0, 50));
    EXPECT_EQ(run.GetEntryPointPtr()->GetPoint(), CPoint2D(-100, 50));

    // A point placed at the origin is placed like any other.
    run.GetEntryPointPtr()->SetPoint(CPoint2D(0, 0));
    ConnectEntryExit(*fill, &run);
    EXPECT_EQ(run.GetEntryPointPtr()->GetPoint(), CPoint2D(0, 0));
    // If (0, 0) were taken to mean that no point is set, the run's end would be moved and the fill
    // entered elsewhere.
    EXPECT_EQ(fill->GetExitPointPtr()->GetPoint(), CPoint2D(0, 0));
}

TEST_F(VectorFillTest, TwoBoundaryPointsSplitTheFillAndAHoleGoesWithItsPiece)
{
    // The hole spans x 200 to 240 and y 20 to 60, wholly below the diagonal along which the fill
    // is cut.
    auto fill = FillOf({Square(0, 0, 300), Square(200, 20, 40)});
    CCmplxFillOutline* outer = fill->SubOutlines()[0];
    // The corners are selected in reverse order; the pieces expected below still follow the order
    // of the contour.
    std::vector<DigitizePoint*> selection{outer->MainPoints()[2], outer->MainPoints()[0]};
    COutlines::SplitResult result = fill->SplitAtSelection(selection);
    ASSERT_NE(result.created, nullptr);
    auto* second = dynamic_cast<CVectorFill*>(result.created.get());
    ASSERT_NE(second, nullptr);
    // The selection is emptied because its points no longer describe the shape once the boundary
    // has been rebuilt.
    EXPECT_TRUE(selection.empty());
    // The first piece runs forward from one corner to the other, the second back round the start.
    const std::vector<Ring> first = ContourPositions(*fill);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], (Ring{{0, 0}, {300, 0}, {300, 300}}));
    EXPECT_EQ(first[1], Square(200, 20, 40));
    EXPECT_EQ(ContourPositions(*second), (std::vector<Ring>{{{0, 0}, {0, 300}, {300, 300}}}));
    // The pieces are triangles of 45000 each. The first keeps the counter-clockwise run and is
    // positive; the second runs the other way and is negative.
    EXPECT_GT(fill->GetColumnWidthAt(0), 0.0);
    EXPECT_LT(second->GetColumnWidthAt(0), 0.0);
    EXPECT_EQ(second->GetFillColor(), 0x3366CC);
    // The first piece is left where the second is entered, at the shared corner, so sewing can
    // pass from one to the other without a gap.
    EXPECT_EQ(fill->m_exitPoint.GetPoint(), CPoint2D(300, 300));
    EXPECT_EQ(second->m_entryPoint.GetPoint(), CPoint2D(300, 300));
}

TEST_F(VectorFillTest, ABoundaryPointAndAHolePointJoinTheHoleToTheBoundary)
{
    // Both digitised the same way round: the hole is walked backwards into the boundary.
    auto fill = FillOf({Square(0, 0, 300), Square(100, 100, 100), Square(10, 10, 20)});
    std::vector<DigitizePoint*> selection{
        fill->SubOutlines()[0]->MainPoints()[0], fill->SubOutlines()[1]->MainPoints()[0]};
    COutlines::SplitResult result = fill->SplitAtSelection(selection);
    // Joining yields no second object: the same fill comes back with one contour fewer.
    EXPECT_EQ(result.object, fill.get());
    EXPECT_EQ(result.created, nullptr);
    const std::vector<Ring> contours = ContourPositions(*fill);
    ASSERT_EQ(contours.size(), 2u);
    // The ten points are the boundary, its start again, the hole backwards and the hole's start
    // again. The closing edge returns from (100, 100) to (0, 0), so the bridge is walked once in
    // each direction.
    EXPECT_EQ(contours[0],
        (Ring{{0, 0}, {300, 0}, {300, 300}, {0, 300}, {0, 0}, {100, 100}, {100, 200}, {200, 200}, {200, 100},
            {100, 100}}));
    EXPECT_EQ(contours[1], Square(10, 10, 20));

    // Two points on the same hole neither cut the boundary nor join anything to it, so no object
    // is returned, and the same goes for a single point.
    std::vector<DigitizePoint*> holes{fill->SubOutlines()[1]->MainPoints()[0], fill->SubOutlines()[1]->MainPoints()[2]};
    EXPECT_EQ(fill->SplitAtSelection(holes).object, nullptr);
    std::vector<DigitizePoint*> one{fill->SubOutlines()[0]->MainPoints()[0]};
    EXPECT_EQ(fill->SplitAtSelection(one).object, nullptr);
}

TEST_F(VectorFillTest, SeparatingGivesEachOuterOutlineItsOwnHoles)
{
    // The holes are listed in the opposite order to their outlines, so they can be matched by
    // where they lie but not by their place in the list.
    auto fill = FillOf({Square(0, 0, 100), Square(200, 0, 100), Square(220, 20, 20), Square(20, 20, 20)});
    std::vector<std::unique_ptr<COutlines>> parts;
    EXPECT_EQ(fill->SeparateParts(parts), 1);
    ASSERT_EQ(parts.size(), 2u);
    auto& left = static_cast<CVectorFill&>(*parts[0]);
    auto& right = static_cast<CVectorFill&>(*parts[1]);
    EXPECT_EQ(ContourPositions(left), (std::vector<Ring>{Square(0, 0, 100), Square(20, 20, 20)}));
    EXPECT_EQ(ContourPositions(right), (std::vector<Ring>{Square(200, 0, 100), Square(220, 20, 20)}));
    EXPECT_EQ(left.GetFillColor(), 0x3366CC);
    // The parts are copies; the source keeps its four contours and the caller decides what becomes
    // of it.
    EXPECT_EQ(fill->GetContourCount(), 4);

    std::vector<std::unique_ptr<COutlines>> none;
    // A fill with one outline has nothing to separate, which is reported as 0 with the list left
    // empty.
    EXPECT_EQ(FillOf({Square(0, 0, 100)})->SeparateParts(none), 0);
    EXPECT_TRUE(none.empty());
}

TEST_F(VectorFillTest, DigitizedContoursBecomeTheOutlineAndThenItsHoles)
{
    CVectorFill fill(nullptr);
    for (const CPoint2D& p : Square(0, 0, 300))
        fill.DigitizeAddPoint(p, nullptr);
    EXPECT_EQ(fill.GetFillOutlineKind(), 30);
    EXPECT_EQ(fill.DigitizeComplete(nullptr, 100, nullptr, 0, 1), 1);
    // Completing the first contour changes the stage, so the points that follow are taken as a
    // hole.
    EXPECT_EQ(fill.GetFillOutlineKind(), CVectorObject::kStageHoleOrEntry);
    for (const CPoint2D& p : Square(100, 100, 100))
        fill.DigitizeAddPoint(p, nullptr);
    EXPECT_EQ(fill.DigitizeComplete(nullptr, 100, nullptr, 0, 1), 1);
    EXPECT_EQ(ContourPositions(fill), (std::vector<Ring>{Square(0, 0, 300), Square(100, 100, 100)}));
    EXPECT_EQ(fill.HitTestPoint(CPoint2D(150, 150)), 0);
    // Between contours no band follows the cursor; during one it does.
    RecordingSurface band;
    fill.DrawRubberBand(band, {500, 500}, 100);
    EXPECT_TRUE(band.Calls().empty());
    fill.DigitizeAddPoint({10, 10}, nullptr);
    fill.DrawRubberBand(band, {500, 500}, 100);
    EXPECT_FALSE(band.Calls().empty());
    // Takes back the single point added for the rubber band, so that the next contour starts
    // clean.
    fill.DigitizeStepBack(nullptr, nullptr);

    // Two points make no contour; a contour just begun is taken back whole.
    fill.DigitizeAddPoint({10, 10}, nullptr);
    fill.DigitizeAddPoint({20, 10}, nullptr);
    // The failed contour is thrown away along with its points, while the two finished ones stay.
    EXPECT_EQ(fill.DigitizeComplete(nullptr, 100, nullptr, 0, 1), 0);
    EXPECT_TRUE(fill.MainPoints().empty());
    EXPECT_EQ(fill.GetContourCount(), 2);
    fill.DigitizeAddPoint({10, 10}, nullptr);
    fill.DigitizeAddPoint({20, 10}, nullptr);
    EXPECT_EQ(fill.DigitizeStepBack(nullptr, nullptr), 1);
    EXPECT_TRUE(fill.MainPoints().empty());
    EXPECT_EQ(fill.GetContourCount(), 2);
}

TEST_F(VectorFillTest, InHoleModePressesAndClicksDigitizeHolesIntoTheFinishedShape)
{
    auto fill = FillOf({Square(0, 0, 300)});
    // The stage is set after the contours are built and hole mode is on, so the next press begins
    // a hole in the finished shape.
    fill->BuildContours();
    fill->m_bHoleMode = 1;
    fill->SetFillOutlineMode(CVectorObject::kStageHoleOrEntry);
    // Presses, moves and clicks once at each corner, as a mouse would, so a corner must end up as
    // one point although three calls report it.
    auto digitizeHole = [&fill](const Ring& ring) {
        for (const CPoint2D& p : ring) {
            fill->DigitizeSetLastPoint(p, PointKind::Corner, nullptr);
            fill->DigitizeMovePoint(p, 0, nullptr);
            fill->DigitizeClick(p, PointKind::Corner, 0, 100, nullptr, nullptr);
        }
        return fill->DigitizeComplete(nullptr, 100, nullptr, 0, 1);
    };
    // Finishing a hole keeps the object in input, ready for the next one.
    EXPECT_EQ(digitizeHole(Square(50, 50, 50)), 0);
    EXPECT_EQ(fill->GetFillOutlineKind(), CVectorObject::kStageHoleOrEntry);
    EXPECT_EQ(digitizeHole(Clockwise(Square(150, 150, 100))), 0);
    // The second hole keeps its clockwise order: digitizing stores the corners as they were
    // entered.
    EXPECT_EQ(ContourPositions(*fill),
        (std::vector<Ring>{Square(0, 0, 300), Square(50, 50, 50), Clockwise(Square(150, 150, 100))}));
    // Points of a hole go into a sub-outline of their own in this mode, so MainPoints stays empty.
    EXPECT_TRUE(fill->MainPoints().empty());
    EXPECT_EQ(fill->HitTestPoint(CPoint2D(75, 75)), 0);
    EXPECT_EQ(fill->HitTestPoint(CPoint2D(120, 30)), 1);

    // A hole of two points bounds nothing; one just begun goes whole with a step back.
    EXPECT_EQ(digitizeHole({{10, 10}, {20, 10}}), 0);
    EXPECT_EQ(fill->GetContourCount(), 3);
    fill->DigitizeSetLastPoint({10, 200}, PointKind::Corner, nullptr);
    fill->DigitizeClick({10, 200}, PointKind::Corner, 0, 100, nullptr, nullptr);
    // A hole counts as a contour from its first point, which is why the count is 4 here and must
    // drop again on the step back.
    EXPECT_EQ(fill->GetContourCount(), 4);
    EXPECT_EQ(fill->DigitizeStepBack(nullptr, nullptr), 1);
    EXPECT_EQ(fill->GetContourCount(), 3);
    EXPECT_EQ(fill->GetFillOutlineKind(), CVectorObject::kStageHoleOrEntry);
}

TEST_F(VectorFillTest, TheContourBeingDigitizedCountsItsPointsAndACurvedPairBoundsAnArea)
{
    CVectorFill fill(nullptr);
    EXPECT_EQ(fill.GetFillOutlineState(), 0);
    for (const CPoint2D& p : Square(0, 0, 300))
        fill.DigitizeAddPoint(p, nullptr);
    EXPECT_EQ(fill.GetFillOutlineState(), 4);
    // A start point opens a new contour, so the count begins again at 1 instead of going on to 5.
    fill.MainPoints().Append(CPoint2D(50, 50), PointKind::OutlineStart);
    EXPECT_EQ(fill.GetFillOutlineState(), 1);
    DigitizePoint* second = fill.MainPoints().Append(CPoint2D(90, 50), PointKind::Corner);
    EXPECT_EQ(fill.GetFillOutlineState(), 2);
    // Two points joined by a straight line enclose nothing, but a curve between them does. The
    // handle therefore raises the count from 2 to 3, the number a straight-sided contour needs.
    fill.AttachHandles(second, std::make_unique<DigitizePoint>(CPoint2D(70, 90), PointKind::BezierHandle), nullptr);
    EXPECT_EQ(fill.GetFillOutlineState(), 3);
}

TEST_F(VectorFillTest, ADesignKeepsItsVectorShapesInBothArchives)
{
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(FillOf({Square(0, 0, 300), Square(100, 100, 100)}));
    auto line = std::make_unique<CVectorLine>();
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(100, 50), CPoint2D(200, 0)})
        line->MainPoints().Append(p, PointKind::Corner);
    line->CalcWireframeAt({}, 4);
    design->AddChild(std::move(line));

    CDesign keyed;
    testing::KeyedRoundTrip(*design, keyed, testing::KeyedForm::Binary);
    auto classCopy = testing::RoundTrip(*design);
    ASSERT_NE(classCopy, nullptr);
    // The keyed copy and the class copy go through the same checks, including the order of the
    // children.
    for (CDesign* copy : {&keyed, classCopy.get()}) {
        ASSERT_EQ(copy->Children().size(), 2u);
        auto* fill = dynamic_cast<CVectorFill*>(copy->Children()[0].get());
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(ContourPositions(*fill), (std::vector<Ring>{Square(0, 0, 300), Square(100, 100, 100)}));
        EXPECT_EQ(fill->GetFillColor(), 0x3366CC);
        auto* copiedLine = dynamic_cast<CVectorLine*>(copy->Children()[1].get());
        ASSERT_NE(copiedLine, nullptr);
        EXPECT_EQ(copiedLine->MainPoints().size(), 3u);
    }
}

TEST_F(VectorFillTest, ManyFillsInOneArchiveAreEachWrittenAsTheirOwn)
{
    // Each fill writes copies of its contours; a copy that went before the archive was done could lend its place
    // to the next fill's, which the archive would then take for the one it had already written.
    CDesign design(0);
    // The fills stand 400 apart, so no two have equal contours and a mix-up between them shows in
    // the positions.
    for (int i = 0; i < 6; ++i)
        design.AddChild(FillOf({Square(400.0 * i, 0, 300), Square(400.0 * i + 100, 100, 100)}));
    for (int version : {-1, 5}) {
        SCOPED_TRACE(version);
        std::unique_ptr<CDesign> copy;
        ASSERT_NO_THROW(copy = testing::RoundTrip(design, version));
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->Children().size(), 6u);
        auto* last = dynamic_cast<CVectorFill*>(copy->Children().back().get());
        ASSERT_NE(last, nullptr);
        // The sixth fill starts at 400 * 5 = 2000. Being the last written, it is the one with the
        // most earlier objects it could be mistaken for.
        EXPECT_EQ(ContourPositions(*last), (std::vector<Ring>{Square(2000, 0, 300), Square(2100, 100, 100)}));
    }
}

TEST_F(VectorFillTest, AColourGoesIntoTheBrushOfAShapeAndThePenOfALineAndTheObjectsOwnRecord)
{
    CColorInfo thread;
    thread.m_nColor = 0x2040A0;
    thread.m_strType = "Polyneon";
    thread.m_strName = "Royal";
    CVectorFill fill(nullptr);
    CVectorLine line(nullptr);
    // Pairs an object with the record that should take the colour and with the getter that shows
    // it, so one loop can check a fill's brush and a line's pen.
    struct Case {
        CVectorObject* object;
        CColorInfo* record;
        int (CVectorObject::*look)() const;
    };
    for (const Case& c : {Case{&fill, &fill.Style().VectorParams.BrushColor, &CVectorObject::GetFillColor},
             Case{&line, &line.Style().VectorParams.PenColor, &CVectorObject::GetLineColor}}) {
        EXPECT_EQ(c.object->SetColorInfo(&thread, 0), 1);
        // -1 is accepted when the record is asked for, as seen below, but refused when a colour is
        // to be set.
        EXPECT_EQ(c.object->SetColorInfo(&thread, -1), 0);
        EXPECT_EQ((c.object->*c.look)(), 0x2040A0);
        // The record handed out is the brush's (the line's pen's), and it keeps the thread's names.
        EXPECT_EQ(c.object->GetColorInfo(0), c.record);
        EXPECT_EQ(c.object->GetColorInfo(-1), c.record);
        EXPECT_EQ(c.record->m_strName, "Royal");
        EXPECT_EQ(c.object->GetColorInfoCopy().m_strName, "Royal");
        EXPECT_EQ(c.object->GetColorInfoCopy().m_nColor, 0x2040A0);
        CColorInfo out;
        EXPECT_EQ(c.object->ApplyColorInfo(&out, 0), 1);
        EXPECT_EQ(out.m_strType, "Polyneon");
        // A shape has one colour of its own: no other number takes or gives one.
        EXPECT_EQ(c.object->GetColorInfo(1), nullptr);
        EXPECT_EQ(c.object->ApplyColorInfo(&out, 1), 0);
        CColorInfo other;
        other.m_nColor = 0x00FF00;
        // The refused colour must leave no trace, so the look is read again afterwards.
        EXPECT_EQ(c.object->SetColorInfo(&other, 2), 0);
        EXPECT_EQ((c.object->*c.look)(), 0x2040A0);
    }
    // The fill's pen record and the line's brush record are left alone.
    EXPECT_NE(fill.Style().VectorParams.PenColor.m_strName, "Royal");
    EXPECT_NE(line.Style().VectorParams.BrushColor.m_strName, "Royal");
}

TEST_F(VectorFillTest, AnElementGivenToTheShapeBecomesItsHoleAndAFillGivesAllItsContours)
{
    auto fill = FillOf({Square(0, 0, 600)});
    // The calls go through the base class reference, as they would from code that knows the shape
    // just as an outline.
    COutlines& shape = *fill;
    CVectorLine line(nullptr);
    for (const CPoint2D& p : Square(100, 100, 100))
        line.MainPoints().Append(p, PointKind::Corner);
    line.CalcWireframeAt({}, 4);
    // On a fill this call takes the other element's contour as a hole. The points move over
    // instead of being copied, and the line is left empty.
    EXPECT_EQ(shape.FindNearestPoint(line, 1, nullptr, 0, 100), 1);
    EXPECT_TRUE(line.MainPoints().empty());
    EXPECT_EQ(fill->GetContourCount(), 2);
    EXPECT_EQ(fill->HitTestPoint(CPoint2D(150, 150)), 0);

    // Both contours of the given fill are taken over, its hole included, and are added behind
    // those already there.
    auto ring = FillOf({Square(300, 300, 200), Square(350, 350, 50)});
    EXPECT_EQ(shape.FindNearestPoint(*ring, 1, nullptr, 0, 100), 1);
    EXPECT_EQ(ContourPositions(*fill),
        (std::vector<Ring>{Square(0, 0, 600), Square(100, 100, 100), Square(300, 300, 200), Square(350, 350, 50)}));

    // Nothing to give, or the shape itself, is not taken.
    CVectorLine empty(nullptr);
    EXPECT_EQ(shape.FindNearestPoint(empty, 1, nullptr, 0, 100), 0);
    // Taking itself would have the shape empty its own contours while adding them, so it is
    // refused and the count stays at 4.
    EXPECT_EQ(shape.FindNearestPoint(shape, 1, nullptr, 0, 100), 0);
    EXPECT_EQ(fill->GetContourCount(), 4);
}

/// What a reopened fill shows and sews: every contour's title and points, the drawn curve with its pen and
/// brush, the colour it is sewn in and the stitches.
struct FillState {
    std::vector<std::string> titles;
    std::int32_t penStyle = 0;
    std::int32_t brushStyle = 0;
    int color = 0;
    std::vector<Ring> contours;
    std::vector<CPoint2D> curve;
    std::vector<CPoint2D> stitches;
};

// The parts are compared one by one, so a failure names the one that changed.
void ExpectSameState(const FillState& reopened, const FillState& made)
{
    EXPECT_EQ(reopened.titles, made.titles);
    EXPECT_EQ(reopened.penStyle, made.penStyle);
    EXPECT_EQ(reopened.brushStyle, made.brushStyle);
    EXPECT_EQ(reopened.color, made.color);
    EXPECT_EQ(reopened.contours, made.contours);
    EXPECT_EQ(reopened.curve, made.curve);
    EXPECT_EQ(reopened.stitches, made.stitches);
}

FillState StateOf(CVectorFill& fill)
{
    // The state is a copy of values and holds no pointer into the fill, so it stays comparable
    // after the fill is changed or gone.
    FillState state;
    for (const CCmplxFillOutline* sub : fill.SubOutlines())
        state.titles.push_back(sub->GetTreeTitle(nullptr));
    state.penStyle = fill.m_pen.style;
    state.brushStyle = fill.m_brush.style;
    state.color = fill.GetColorInfoCopy().m_nColor;
    state.contours = ContourPositions(fill);
    for (const DigitizePt& point : fill.CurvePoints())
        state.curve.push_back(point.GetPoint());
    for (const CExpandedPoint& stitch : fill.Stitches())
        state.stitches.push_back(stitch.GetPoint2D());
    return state;
}

/// The ways the program itself makes a fill: drawn with the shape tool, handed over by an import or a
/// conversion, and made a sewn template outline.
std::vector<std::pair<std::string, std::unique_ptr<CVectorFill>>> FillsTheProgramMakes()
{
    // The defaults are static because the fills are built with their address and handed back to
    // the caller, who uses them after this function has returned.
    static const CPrjDefaults defaults;
    std::vector<std::pair<std::string, std::unique_ptr<CVectorFill>>> fills;
    auto drawn = std::make_unique<CVectorFill>(&defaults);
    // The first completion makes the outline and the second the hole, through the same calls as
    // hand digitizing.
    for (const Ring& ring : {Square(0, 0, 300), Square(100, 100, 100)}) {
        for (const CPoint2D& p : ring)
            drawn->DigitizeAddPoint(p, nullptr);
        drawn->DigitizeComplete(nullptr, 100, nullptr, 0, 1);
    }
    fills.emplace_back("drawn", std::move(drawn));

    auto imported = std::make_unique<CVectorFill>(&defaults);
    imported->SetFillColor(0x2040C0);
    // The first corner is repeated at the end, as a file may close a contour explicitly, so this
    // covers a start and an end that coincide.
    const Ring rectangle = {{20, 30}, {180, 30}, {180, 150}, {20, 150}, {20, 30}};
    for (std::size_t i = 0; i < rectangle.size(); ++i)
        imported->AddManualPoint(
            DigitizePoint(rectangle[i], static_cast<short>(i == 0 ? PointKind::OutlineStart : PointKind::Corner)));
    imported->DrawFillOutline(0, nullptr, 0);
    fills.emplace_back("imported", std::move(imported));

    // Made last of the three and sewn, it is the case that gives the comparison of stitches
    // something to compare.
    auto sewnTemplate = FillOf({Square(0, 0, 400)});
    sewnTemplate->MakeTemplateOutline(false, 25.0, nullptr);
    sewnTemplate->SetTemplateStitching(1);
    fills.emplace_back("template", std::move(sewnTemplate));
    return fills;
}

/// Saves the fill in every form, reopens it and saves it again.
void ExpectStableAcrossReopening(CVectorFill& fill)
{
    const FillState made = StateOf(fill);
    // Without contours both sides could be empty and equal, and the comparisons below would prove
    // nothing.
    ASSERT_FALSE(made.contours.empty());
    for (auto form : {testing::KeyedForm::Xml, testing::KeyedForm::Binary}) {
        SCOPED_TRACE(form == testing::KeyedForm::Xml ? "keyed XML" : "keyed binary");
        const auto saved = testing::KeyedBytes(fill, form);
        CVectorFill reopened;
        testing::ReadKeyed(saved, reopened, form);
        // The stitching switch is set by hand after reading, before the states are compared, so
        // that the reopened fill is sewn as the source is.
        reopened.SetTemplateStitching(fill.m_bTemplateStitching);
        ExpectSameState(StateOf(reopened), made);
        // Equal bytes go further than equal states: they also cover stored values that FillState
        // does not look at.
        EXPECT_EQ(testing::KeyedBytes(reopened, form), saved);
    }
    RegisterObjectBaseClasses();
    const auto saved = testing::Store([&](CArchive& ar) { ar.WriteObject(&fill); });
    // ReadObjectOf hands back a raw pointer, which the unique_ptr takes over at once.
    std::unique_ptr<CVectorFill> reopened;
    testing::Load(saved, [&](CArchive& ar) { reopened.reset(ar.ReadObjectOf<CVectorFill>()); });
    ASSERT_NE(reopened, nullptr);
    reopened->SetTemplateStitching(fill.m_bTemplateStitching);
    ExpectSameState(StateOf(*reopened), made);
    EXPECT_EQ(testing::Store([&](CArchive& ar) { ar.WriteObject(reopened.get()); }), saved);
}

// Saving a reopened fill writes the bytes it was read from: the outer contour keeps its title and its points,
// and the outline drawn, the area filled and the stitches sewn stay as they were.
TEST_F(VectorFillTest, AReopenedFillIsSavedAgainToTheSameBytes)
{
    for (const auto& [name, made] : FillsTheProgramMakes()) {
        SCOPED_TRACE(name);
        // A failed ASSERT in the helper returns from the helper alone, so the remaining fills are
        // still checked.
        ExpectStableAcrossReopening(*made);
    }
}

TEST(ClosestSegmentPoints, CrossingSegmentsMeetAndApartOnesTakeTheNearestEnd)
{
    CPoint2D a;
    CPoint2D b;
    // The diagonals of the 10 by 10 square cross in the middle, so the distance is 0 and the
    // nearest point is (5, 5).
    EXPECT_EQ(ClosestSegmentPoints({0, 0}, {10, 10}, {0, 10}, {10, 0}, a, b), 0.0);
    EXPECT_EQ(a, CPoint2D(5, 5));
    // The second segment stands upright over the first, from 3 to 9. The nearest pair is an inner
    // point of the first, (5, 0), and the lower end of the second, (5, 3).
    EXPECT_EQ(ClosestSegmentPoints({0, 0}, {10, 0}, {5, 3}, {5, 9}, a, b), 3.0);
    EXPECT_EQ(a, CPoint2D(5, 0));
    EXPECT_EQ(b, CPoint2D(5, 3));
}

} // namespace
} // namespace corvantia
