/*
 * Checks which part of an object lies under a position: the editor's hit search must name the
 * right part and return the two digitised points that bound the segment. PartsObject carries a
 * main line and two rails whatever its kind, so the table of cases shows what kind and edit mode
 * allow, and its FindAt turns the returned pointers into a list and indices. The later tests lay
 * out vector lines, fills and outline groups themselves and call the search directly.
 */
#include "objects/ScriptedEditView.h"

#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/fills/CmplxFillFixture.h"
#include "objects/fills/DirectionPoints.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorLine.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace corvantia {
namespace {

/// Fills a point list and its computed outline with the same corner points.
void Lay(DigitizePointList& points, DigitizePtArray& outline, std::initializer_list<CPoint2D> digitised,
    std::initializer_list<CPoint2D> beyond = {})
{
    // Each position goes to both lists in the same order, so when both start empty, point i of the
    // list is vertex i of the outline.
    for (const CPoint2D& at : digitised) {
        points.Append(at, PointKind::Corner);
        outline.emplace_back(at, PointKind::Corner);
    }
    // These vertices have no point behind them; a hit here lies past the last digitised point.
    for (const CPoint2D& at : beyond)
        outline.emplace_back(at, PointKind::Corner);
}

/// An object with a main line along y = 0 and two rails at y = 1000 and y = 2000. The first rail's outline runs
/// on past its last digitised point, from (0, 1300) down to (0, 1600).
struct PartsObject {
    // All three lists are filled for every kind, even if the kind does not offer them, so a miss
    // shows the kind's own rule and not an empty list. The lines of different lists lie at least
    // 400 apart, which keeps a position from being near two of them.
    explicit PartsObject(int kind) : object(kind)
    {
        Lay(object.MainPoints(), object.OutlinePoints(0), {{0, 0}, {400, 0}});
        Lay(object.Rail1Points(), object.OutlinePoints(1), {{0, 1000}, {400, 1000}, {400, 1300}},
            {{0, 1300}, {0, 1600}});
        Lay(object.Rail2Points(), object.OutlinePoints(2), {{0, 2000}, {400, 2000}});
    }
    /// The part found at the position, with the indices of the bounding points in the list that holds them.
    struct Found {
        int part = 0;
        // Null here and -1 below mean that no point was returned, the same values that a case
        // without a hit expects.
        const DigitizePointList* list = nullptr;
        int first = -1;
        int second = -1;
    };
    Found FindAt(const CPoint2D& position, int editMode)
    {
        EditContext context{view, selection};
        context.editMode = editMode;
        DigitizePoint* first = nullptr;
        DigitizePoint* second = nullptr;
        Found found;
        // The search answers through the two pointers, which start as null so that a miss can be
        // told from a hit. The loop below finds the list that holds the first point; the second is
        // looked up in that same list.
        found.part = object.PointEditor()->FindHitPart(position, context, &first, &second);
        for (const DigitizePointList* list : {&object.MainPoints(), &object.Rail1Points(), &object.Rail2Points()})
            if (first && list->Contains(first)) {
                found.list = list;
                found.first = list->IndexOf(first);
                found.second = list->IndexOf(second);
            }
        return found;
    }

    testing::ScriptedEditView view;
    std::vector<DigitizePoint*> selection;
    COutlines object;
};

enum class List { None, Main, Rail1, Rail2 };

struct HitCase {
    const char* name;
    int kind;
    int editMode;
    CPoint2D position;
    List list;
    int first = -1;
    int second = -1;
};

TEST(HitPart, EachKindOffersTheListsOfItsTableRow)
{
    using namespace ObjectTypeCode;
    using EditMode::kStitchDirection;
    using EditMode::kWireframe;
    // At (398, 1005) the first segment of rail 1 is 5 away and the second, along x = 400, only 2:
    // wireframe editing takes points 1 and 2, direction editing points 0 and 1. At (2, 1450) the
    // line near is the stretch from (0, 1300) to (0, 1600), beyond point 2, and the bounds wrap
    // round from the last point, 2, to the first, 0.
    const HitCase cases[] = {
        {"a walk offers its main line", kWalk, kWireframe, {200, 3}, List::Main, 0, 1},
        {"a walk has no rails", kWalk, kWireframe, {200, 1000}, List::None},
        {"a column offers no main line", kColumnMatched, kWireframe, {200, 0}, List::None},
        {"a column's first rail", kColumnMatched, kWireframe, {200, 1004}, List::Rail1, 0, 1},
        {"a column's second rail", kColumnFree, kWireframe, {200, 1996}, List::Rail2, 0, 1},
        {"a transition guide's rails", kTransGuide, kWireframe, {200, 2000}, List::Rail2, 0, 1},
        {"a single-line column offers its centre line", kSingleLineColumn, kWireframe, {200, 0}, List::Main, 0, 1},
        {"and not its rails", kSingleLineColumn, kWireframe, {200, 1000}, List::None},
        {"in direction editing only its rails", kSingleLineColumn, kStitchDirection, {200, 0}, List::None},
        {"its rail in direction editing", kSingleLineColumn, kStitchDirection, {200, 2000}, List::Rail2, 0, 1},
        {"splice-line editing is direction editing", kSingleLineColumn, EditMode::kSpliceLines, {200, 1000},
            List::Rail1, 0, 1},
        {"expanded stitches outside stitch editing", kExpandedStitches, kWireframe, {200, 0}, List::None},
        {"a kind without editable parts", kLettering, kWireframe, {200, 0}, List::None},
        // Two segments within reach: the nearer wins, but direction editing takes the first.
        {"the nearest segment", kColumnMatched, kWireframe, {398, 1005}, List::Rail1, 1, 2},
        {"direction editing takes the first near one", kColumnMatched, kStitchDirection, {398, 1005}, List::Rail1, 0,
            1},
        // Beyond the last digitised point only direction editing finds the outline, bounded by the last point.
        {"past the last point", kColumnMatched, kWireframe, {2, 1450}, List::None},
        {"past the last point in direction editing", kColumnMatched, kStitchDirection, {2, 1450}, List::Rail1, 2, 0},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        PartsObject o(c.kind);
        const PartsObject::Found found = o.FindAt(c.position, c.editMode);
        // A case without a hit expects a null list, so the two checks below serve hits and misses
        // alike.
        const DigitizePointList* expected = c.list == List::Main ? &o.object.MainPoints()
            : c.list == List::Rail1                              ? &o.object.Rail1Points()
            : c.list == List::Rail2                              ? &o.object.Rail2Points()
                                                                 : nullptr;
        EXPECT_EQ(found.part, expected ? COutlineEdit::PartSegment : COutlineEdit::PartNothing);
        EXPECT_EQ(found.list, expected);
        if (expected) {
            EXPECT_EQ(found.first, c.first);
            EXPECT_EQ(found.second, c.second);
        }
    }
}

TEST(HitPart, HiddenObjectsAndLockedDirectionPointsOfferNothing)
{
    PartsObject points(ObjectTypeCode::kDirectionPoints);
    // The same position is tried before the lock, so the miss afterwards can only come from the
    // flag.
    EXPECT_EQ(points.FindAt({200, 0}, EditMode::kWireframe).part, COutlineEdit::PartSegment);
    points.object.m_bLocked = 1;
    EXPECT_EQ(points.FindAt({200, 0}, EditMode::kWireframe).part, COutlineEdit::PartNothing);

    PartsObject walk(ObjectTypeCode::kWalk);
    walk.object.m_bHidden = 1;
    EXPECT_EQ(walk.FindAt({200, 0}, EditMode::kWireframe).part, COutlineEdit::PartNothing);
}

TEST(HitPart, AVectorLineOffersItsCurveThenItsSideLists)
{
    CVectorLine line;
    // A vector line keeps its main outline in its curve points, so slot 0 holds the left side
    // here, where PartsObject has the main line.
    Lay(line.MainPoints(), line.CurvePoints(), {{0, 0}, {400, 0}});
    Lay(line.LeftPoints(), line.OutlinePoints(0), {{0, 500}, {400, 500}});
    Lay(line.RightPoints(), line.OutlinePoints(2), {{0, 900}, {400, 900}});
    testing::ScriptedEditView view;
    std::vector<DigitizePoint*> selection;
    EditContext context{view, selection};
    for (const DigitizePointList* list : {&line.MainPoints(), &line.LeftPoints(), &line.RightPoints()}) {
        DigitizePoint* first = nullptr;
        DigitizePoint* second = nullptr;
        // Three units off the line; the lists are 400 or more apart, so only one of them is in
        // reach.
        const CPoint2D on(200, list->front()->GetPoint().y + 3);
        EXPECT_EQ(line.PointEditor()->FindHitPart(on, context, &first, &second), COutlineEdit::PartSegment);
        EXPECT_EQ(list->IndexOf(first), 0);
        EXPECT_EQ(list->IndexOf(second), 1);
    }
}

TEST(HitPart, AComplexFillOffersItsInnerOutlineAsItsOwnPart)
{
    const std::unique_ptr<CCmplxFill> fill = testing::DigitizedFill();
    CCmplxFillOutline* inner = fill->GetRootFillOutline();
    ASSERT_NE(inner, nullptr);
    const DigitizePointList& outer = inner->MainPoints();
    ASSERT_EQ(outer.size(), 4U);
    testing::ScriptedEditView view;
    std::vector<DigitizePoint*> selection;
    EditContext context{view, selection};
    // The editor is kept because FoundInnerOutline tells the outcome of its latest search: false
    // after the guide is hit, true after the outline. It must be asked before the next search.
    COutlineEdit& editor = *fill->PointEditor();
    DigitizePoint* first = nullptr;
    DigitizePoint* second = nullptr;
    // This position is about 106 units from the guide line, too far to hit it.
    EXPECT_EQ(editor.FindHitPart({150, 300}, context, &first, &second), COutlineEdit::PartNothing);
    // The direction line from (100, 100) to (300, 300) is the fill's guide, a part of its own after the outline.
    EXPECT_EQ(editor.FindHitPart({150, 150}, context, &first, &second), COutlineEdit::PartSegment);
    EXPECT_FALSE(editor.FoundInnerOutline());
    EXPECT_EQ(first, fill->FirstGuide()->MainPoints().front());
    EXPECT_EQ(second, fill->FirstGuide()->MainPoints().back());
    // On the bottom edge, from the first corner to the second.
    EXPECT_EQ(editor.FindHitPart({500, 4}, context, &first, &second), COutlineEdit::PartInnerOutline);
    EXPECT_TRUE(editor.FoundInnerOutline());
    EXPECT_EQ(outer.IndexOf(first), 0);
    EXPECT_EQ(outer.IndexOf(second), 1);
}

TEST(HitPart, AnOutlineGroupAsksEachOfItsOutlinesInTurnByItsOwnRules)
{
    COutlineGroup group;
    std::vector<CCmplxFillOutline*> outlines;
    // Two outlines lying on one another along y = 0, and a third along y = 500.
    for (const double y : {0.0, 0.0, 500.0}) {
        auto outline = std::make_unique<CCmplxFillOutline>(OutlineType::kParent);
        Lay(outline->MainPoints(), outline->CurvePoints(), {{0, y}, {400, y}, {400, y + 300}});
        // The plain pointer is taken before the move, which leaves the unique pointer null. The
        // group owns the outline from then on, so these pointers are good only as long as the
        // group keeps it.
        outlines.push_back(outline.get());
        group.AddChild(std::move(outline));
    }
    testing::ScriptedEditView view;
    std::vector<DigitizePoint*> selection;
    EditContext context{view, selection};
    context.editMode = EditMode::kWireframe;
    const auto ownerAt = [&](const CPoint2D& position) -> const CCmplxFillOutline* {
        DigitizePoint* first = nullptr;
        DigitizePoint* second = nullptr;
        // In a group an outline is reported as an ordinary segment, not as the inner outline part
        // that a fill reports. Both points must come from the same outline to name an owner.
        if (group.PointEditor()->FindHitPart(position, context, &first, &second) != COutlineEdit::PartSegment)
            return nullptr;
        for (const CCmplxFillOutline* outline : outlines)
            if (outline->MainPoints().Contains(first) && outline->MainPoints().Contains(second))
                return outline;
        return nullptr;
    };
    // The first outline in order wins where two lie on one another; a hidden one offers nothing.
    EXPECT_EQ(ownerAt({200, 3}), outlines[0]);
    EXPECT_EQ(ownerAt({200, 503}), outlines[2]);
    // The second outline lies at exactly the same place, so hiding the first lets it be found with
    // nothing else changed.
    outlines[0]->m_bHidden = 1;
    EXPECT_EQ(ownerAt({200, 3}), outlines[1]);
    // Of the segments laid out, the nearest is the side at x = 400, which is 200 units away, so no
    // outline is named.
    EXPECT_EQ(ownerAt({200, 250}), nullptr);
}

} // namespace
} // namespace corvantia
