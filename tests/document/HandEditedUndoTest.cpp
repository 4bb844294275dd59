/*
 * Edits one stitch of an object by hand, turns or aligns the object through the document, and
 * checks that the edited stitches travel along instead of being made again from the outline. Small
 * builders each give one kind of object without stitches; the tests generate the stitches, move
 * the middle one and set the editing mode. StitchPoints copies the positions at each stage and
 * ExpectAt compares the copies. The copy called before must be taken after the edit and before the
 * object is handed to the design.
 */
#include "DocumentFixtures.h"

#include "document/pages/Alignment.h"
#include "document/pages/PageContext.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>

namespace corvantia::testing {
namespace {

/// The editing mode of an object whose stitches were edited by hand.
constexpr int kStitchesEditedByHand = 1;

std::unique_ptr<COutlines> Walk()
{
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(120, 10), CPoint2D(240, -30)})
        walk->m_mainPoints.Append(p, PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    return walk;
}

// CColumn1 and CColumn2 share the rail members used here, so one template builds both. The rails
// run parallel, 40 units apart, with three facing pairs of points.
template <class Kind> std::unique_ptr<COutlines> Column()
{
    auto column = std::make_unique<Kind>();
    for (double x : {0.0, 100.0, 220.0}) {
        column->m_rail1Points.Append(CPoint2D(x, 100), PointKind::Corner);
        column->m_rail2Points.Append(CPoint2D(x, 140), PointKind::Corner);
    }
    column->CalcWireframeAt({}, 4);
    return column;
}

std::unique_ptr<COutlines> Singleline()
{
    auto line = std::make_unique<CSingleline>(SinglelinePosition::kCentre, nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 300), CPoint2D(200, 300)})
        line->m_mainPoints.Append(p, PointKind::Corner);
    // Both width points have x = 0, so they lie across the start of the line and are 30 units
    // apart.
    const CPoint2D first(0, 300);
    const CPoint2D second(0, 330);
    line->SetWidthPoint(&first, WidthPointKind::kFirst);
    line->SetWidthPoint(&second, WidthPointKind::kSecond);
    line->CalcWireframeAt({}, 4);
    return line;
}

// The points go in through CalcWireframeAt, not by appending to a list. The same three positions
// are expected after undo in the first test, so change both places together.
std::unique_ptr<COutlines> Manual()
{
    auto manual = std::make_unique<CManual>();
    for (const CPoint2D& p : {CPoint2D(10, 400), CPoint2D(60, 420), CPoint2D(90, 380)})
        manual->CalcWireframeAt(p, 2);
    return manual;
}

std::unique_ptr<COutlines> Fill()
{
    auto group = std::make_unique<COutlineGroup>();
    group->AddFillOutline({{0, 500}, {300, 500}, {300, 700}, {0, 700}});
    return group;
}

// Returns copies, so the positions outlive any later change to the object or its replacement.
std::vector<CPoint2D> StitchPoints(const COutlines& object)
{
    std::vector<CPoint2D> points;
    for (const CExpandedPoint& stitch : object.Stitches())
        points.push_back(stitch.GetPoint2D());
    return points;
}

void ExpectAt(const std::vector<CPoint2D>& at, const std::vector<CPoint2D>& expected, const std::string& what)
{
    // A fatal assertion leaves only this helper, not the calling test. It must come first because
    // the loop indexes both lists by the length of one.
    ASSERT_EQ(at.size(), expected.size()) << what;
    for (std::size_t i = 0; i < at.size(); ++i) {
        EXPECT_NEAR(at[i].x, expected[i].x, 1e-6) << what << " stitch " << i;
        EXPECT_NEAR(at[i].y, expected[i].y, 1e-6) << what << " stitch " << i;
    }
}

TEST(HandEditedUndo, ATurnOfHandEditedStitchesUndoesAndRedoesExactlyInEveryKind)
{
    RegisterDocumentFixtures();
    const std::pair<const char*, std::function<std::unique_ptr<COutlines>()>> kinds[]
        = {{"walk", Walk}, {"column", Column<CColumn1>}, {"column with two rails", Column<CColumn2>},
            {"single line", Singleline}, {"manual", Manual}, {"fill", Fill}};
    // Each kind gets a document of its own, so no undo step of one kind is left for the next.
    for (const auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        COru4Doc document;
        auto design = std::make_unique<CDesign>(0);
        auto made = make();
        made->GenerateStitches(1);
        // With at least three stitches the middle index is neither the first nor the last: a size
        // of 3 gives index 1.
        ASSERT_GT(made->Stitches().size(), 2u);
        CExpandedPoint& edited = made->Stitches()[made->Stitches().size() / 2];
        edited.SetPoint2D(edited.GetPoint2D() + CPoint2D(7, -5));
        made->SetEditingStitches(kStitchesEditedByHand);
        const std::vector<CPoint2D> before = StitchPoints(*made);
        design->AddChild(std::move(made));
        document.InsertDesign(false, std::move(design));
        // Looks the object up on each call, so the test keeps no pointer across Undo and Redo,
        // which may put another object in its place.
        const auto object = [&] { return document.GetDesign(0)->GetChild(0); };
        document.Selection() = {object()};
        CRect2D rect;
        // The rectangle is read before the turn, because its centre is the pivot for the expected
        // positions.
        ASSERT_TRUE(document.GetSelectionRect(rect));
        CAffineTransformation turn;
        turn.RotateAbout(std::numbers::pi / 2, rect.Centre());
        std::vector<CPoint2D> turned = before;
        for (CPoint2D& p : turned)
            turn.TransformPoint(p);

        // The 90.0 here is in degrees and matches the pi / 2 radians of the expected turn. Both
        // scales are 1.0, so the turn alone moves the stitches.
        ASSERT_TRUE(document.TransformSelection(0, 90.0, 1.0, 1.0, true));
        ExpectAt(StitchPoints(*object()), turned, "turned");
        document.Undo();
        if (dynamic_cast<const CManual*>(object())) {
            // The step's record of a manual holds its points alone: undone, it sews from them again.
            EXPECT_EQ(object()->GetEditingStitches(), 0);
            // These are the points given in Manual(). The hand edit of (7, -5) is gone from them,
            // which is why a manual is not compared with before.
            ExpectAt(StitchPoints(*object()), {{10, 400}, {60, 420}, {90, 380}}, "undone");
            continue;
        }
        ExpectAt(StitchPoints(*object()), before, "undone");
        document.Redo();
        ExpectAt(StitchPoints(*object()), turned, "redone");
    }
}

TEST(HandEditedUndo, AligningAWalkEditedByHandCarriesItsEditedStitchesAlong)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    auto design = std::make_unique<CDesign>(0);
    auto edited = Walk();
    edited->GenerateStitches(1);
    ASSERT_GT(edited->Stitches().size(), 2u);
    CExpandedPoint& stitch = edited->Stitches()[edited->Stitches().size() / 2];
    stitch.SetPoint2D(stitch.GetPoint2D() + CPoint2D(7, -5));
    edited->SetEditingStitches(kStitchesEditedByHand);
    const std::vector<CPoint2D> before = StitchPoints(*edited);
    // Ownership passes to the design, so plain pointers are kept for both walks to select and
    // inspect them later.
    COutlines* object = edited.get();
    design->AddChild(std::move(edited));
    auto below = Walk();
    // The second walk is the same shape 300 units lower, so bottom alignment should move the
    // edited one by about -300 in y.
    below->Move(0, -300);
    below->GenerateStitches(1);
    COutlines* other = below.get();
    design->AddChild(std::move(below));
    document.InsertDesign(false, std::move(design));
    std::vector<COutlines*> objects = {other, object};
    document.Selection() = objects;
    CRect2D rect;
    ASSERT_TRUE(document.GetSelectionRect(rect));

    ASSERT_TRUE(AlignObjects(objects, document, rect, PageMode::kNone, AlignType::kBottom));
    const std::vector<CPoint2D> after = StitchPoints(*object);
    ASSERT_EQ(after.size(), before.size());
    // The shift is measured on the first stitch, which is not the edited one, and then demanded of
    // all stitches. An edited stitch that was left behind or generated again would break the
    // match.
    const CPoint2D shift = after.front() - before.front();
    // The distance may be off by up to 1 unit, while ExpectAt holds the shape to 1e-6.
    EXPECT_NEAR(shift.y, -300.0, 1.0) << "aligned to the lower walk";
    std::vector<CPoint2D> expected = before;
    for (CPoint2D& p : expected)
        p = p + shift;
    ExpectAt(after, expected, "aligned");
}

} // namespace
} // namespace corvantia::testing
