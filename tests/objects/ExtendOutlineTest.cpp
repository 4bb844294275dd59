/*
 * Exercises the extending of a digitised outline by a further run of points, and two other ways an
 * object receives points: handed one by one, or taken over from another object. Mouse and key
 * events are queued in an ExtendView first, and ExtendOutline then plays them as if a user were
 * clicking. The press that starts a run is passed as a position and not queued, so a script begins
 * with its release or with the drag. A result of 0 means that nothing was added, and the points
 * must then be unchanged.
 */
#include "ScriptedEditView.h"

#include "objects/core/Oru4Interfaces.h"
#include "objects/editing/EditTexts.h"
#include "objects/editing/OutlineCreate.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/DirectionPoints.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "objects/special/CrossStitchWalk.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"
#include "platform/input/InputSource.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace corvantia::testing {
namespace {

/// A view of one design unit per pixel with y upward, whose input loop plays a script.
class ExtendView : public ScriptedEditView {
public:
    // Queues one event. Time advances by 40 before it, so the stamps rise, and y is negated
    // because events count downwards while the tests think upwards: a click at (200, 100) is
    // queued at (200, -100).
    void Add(InputEventKind kind, double x, double y, int key = 0)
    {
        time += 40;
        script.Add({kind, x, -y, key, 0, time});
    }
    // Press and release fall on the same position, which makes a plain point; a press dragged
    // elsewhere would pull out handles instead.
    void Click(double x, double y)
    {
        Add(InputEventKind::LeftDown, x, y);
        Add(InputEventKind::LeftUp, x, y);
    }
    // Return ends the run and keeps it, where Escape discards it. The position (0, 0) of the key
    // event adds no point.
    void Finish() { Add(InputEventKind::KeyDown, 0, 0, InputKey::kReturn); }

    unsigned time = 0;
};

/// The view as objects see it, in the input mode given.
class InputModeView : public COru4ViewInterface {
public:
    // The tests pass 0 for ordinary point input and 1 for direction input.
    explicit InputModeView(int mode) : m_mode(mode) { }
    void ShowSizeStatus(const std::string& /*text*/, int /*mode*/) override { }
    int GetInputMode() const override { return m_mode; }
    COru4DocInterface* GetDocument() const override { return nullptr; }

private:
    int m_mode;
};

// Copies the positions out of the list, so that they can still be compared after the object has
// changed.
std::vector<CPoint2D> Positions(const DigitizePointList& list)
{
    std::vector<CPoint2D> points;
    for (DigitizePoint* point : list)
        points.push_back(point->GetPoint());
    return points;
}

/// A walk of two straight points from (0, 0) to (100, 0), digitised as a user would.
void DigitiseWalk(CWalk& walk)
{
    ExtendView view;
    // The press at (0, 0) is the position given to Track below, so the script starts with its
    // release. All events have to be queued before Track is called, because its input loop reads
    // them from the script.
    view.Add(InputEventKind::LeftUp, 0, 0);
    view.Click(100, 0);
    view.Finish();
    COutlineCreate create(walk);
    // An ASSERT macro returns from the function it stands in, which is why this helper returns
    // void. A failure here ends the helper and not the test that called it.
    ASSERT_TRUE(create.Track(view, nullptr, CPoint2D(0, 0), COutlineCreate::kModePlain));
    ASSERT_EQ(Positions(walk.MainPoints()), (std::vector<CPoint2D>{{0, 0}, {100, 0}}));
}

// What ExtendOutline returned, 0 for a run that was not added, with the walk's positions as they
// stood after the call.
struct Extension {
    int result = 0;
    std::vector<CPoint2D> points;
};

// Replays one run against the walk. The first release belongs to the press at from, each click
// adds a point, and the last key keeps or cancels the run. No point is handed in, so ExtendOutline
// has to find the one under from, and gives 0 when there is none.
Extension Extend(CWalk& walk, const CPoint2D& from, const std::vector<CPoint2D>& clicks, bool cancel = false)
{
    ExtendView view;
    view.Add(InputEventKind::LeftUp, from.x, from.y);
    for (const CPoint2D& click : clicks)
        view.Click(click.x, click.y);
    if (cancel)
        view.Add(InputEventKind::KeyDown, 0, 0, InputKey::kEscape);
    else
        view.Finish();
    std::vector<DigitizePoint*> selection;
    EditContext context{view, selection};
    InputModeView plain(0);
    const int result = walk.ExtendOutline(context, &plain, from, COutlineCreate::kModePlain, nullptr);
    return {result, Positions(walk.MainPoints())};
}

TEST(ExtendOutline, ARunFromTheLastPointContinuesTheWalkAndItsStitches)
{
    RegisterEditTexts();
    CWalk walk(nullptr);
    DigitiseWalk(walk);
    const int stitchesBefore = walk.GetStitchCount();
    // The press lands on the last point, which is not repeated: two old points and two clicks make
    // four.
    const Extension extended = Extend(walk, {100, 0}, {{200, 0}, {200, 100}});
    EXPECT_NE(extended.result, 0);
    EXPECT_EQ(extended.points, (std::vector<CPoint2D>{{0, 0}, {100, 0}, {200, 0}, {200, 100}}));
    EXPECT_GT(walk.GetStitchCount(), stitchesBefore) << "the longer walk is stitched again";
}

TEST(ExtendOutline, ARunFromTheFirstPointIsLaidInFrontInReverse)
{
    RegisterEditTexts();
    CWalk walk(nullptr);
    DigitiseWalk(walk);
    // The run is drawn away from the first point but has to read towards it, so its order is
    // turned round: the clicks (0, 50) and (-50, 50) are stored as (-50, 50) and (0, 50), ahead of
    // (0, 0).
    const Extension extended = Extend(walk, {0, 0}, {{0, 50}, {-50, 50}});
    EXPECT_NE(extended.result, 0);
    EXPECT_EQ(extended.points, (std::vector<CPoint2D>{{-50, 50}, {0, 50}, {0, 0}, {100, 0}}));
}

TEST(ExtendOutline, ARunFromAGivenPointKeepsItsCurveHandles)
{
    RegisterEditTexts();
    CWalk walk(nullptr);
    DigitiseWalk(walk);
    ExtendView view;
    view.Add(InputEventKind::LeftUp, 300, 300);
    // A press dragged out pulls the handles of the run's second point.
    view.Add(InputEventKind::LeftDown, 200, 0);
    view.Add(InputEventKind::MouseMove, 230, 40);
    view.Add(InputEventKind::MouseMove, 260, 80);
    view.Add(InputEventKind::LeftUp, 260, 80);
    view.Click(300, 0);
    view.Finish();
    std::vector<DigitizePoint*> selection;
    EditContext context{view, selection};
    InputModeView plain(0);
    // Handing in the point lets the run start at (300, 300), where no point of the outline lies
    // under the press.
    DigitizePoint* given = walk.MainPoints().back();
    ASSERT_NE(walk.ExtendOutline(context, &plain, {300, 300}, COutlineCreate::kModePlain, given), 0);
    ASSERT_GE(walk.MainPoints().size(), 4u);
    int withHandles = 0;
    for (DigitizePoint* point : walk.MainPoints()) {
        // Both pointers start as null, so a point without handles counts as none. A point counts
        // once, whether it has one handle or two.
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        walk.FindAttachedAtPoint(point, &in, &out);
        withHandles += in || out ? 1 : 0;
    }
    EXPECT_GT(withHandles, 0) << "the run's handles go over to the outline";
}

/// Every digitised point the object holds, in whichever of its lists, as positions.
std::vector<CPoint2D> AllPositions(const COutlines& object)
{
    std::vector<DigitizePoint*> points;
    // This may also reach points outside the main list, such as an entry and exit, so the tests
    // compare with an earlier reading and not with a fixed number.
    object.GetAllPointLists(points);
    std::vector<CPoint2D> positions;
    for (const DigitizePoint* point : points)
        positions.push_back(point->GetPoint());
    return positions;
}

/// Extends the object from the point given with a run of plain clicks, the first at the run's start.
int ExtendFromGivenPoint(COutlines& object, DigitizePoint* given, const std::vector<CPoint2D>& run)
{
    // The first position serves both as the press and as its release, so the run must hold at
    // least one point. The clicks therefore start at index 1.
    ExtendView view;
    view.Add(InputEventKind::LeftUp, run[0].x, run[0].y);
    for (std::size_t i = 1; i < run.size(); ++i)
        view.Click(run[i].x, run[i].y);
    view.Finish();
    std::vector<DigitizePoint*> selection;
    EditContext context{view, selection};
    InputModeView plain(0);
    return object.ExtendOutline(context, &plain, run[0], COutlineCreate::kModePlain, given);
}

/// A run away from the outline, on positions that every grid of cells keeps.
const std::vector<CPoint2D> kFurtherRun = {{300, 300}, {400, 300}, {400, 400}};

TEST(ExtendOutline, EveryKindWithItsOutlineInItsMainListTakesARunFromAGivenPoint)
{
    RegisterEditTexts();
    struct Kind {
        const char* name;
        std::function<std::unique_ptr<COutlines>()> make;
    };
    const Kind kinds[] = {
        {"walk", [] { return std::make_unique<CWalk>(nullptr); }},
        {"direction line", [] { return std::make_unique<CDirectionPoints>(); }},
        {"manual stitches", [] { return std::make_unique<CManual>(); }},
        {"vector line", [] { return std::make_unique<CVectorLine>(); }},
        {"cross stitch", [] { return std::make_unique<CCrossStitchWalk>(); }},
    };
    // The cross stitch kind moves points onto its grid, so the position to look for is snapped in
    // the same way. The other kinds keep it as given.
    const auto placed = [](const COutlines& object, const CPoint2D& p) {
        const auto* cross = dynamic_cast<const CCrossStitchWalk*>(&object);
        return cross ? cross->SnapPoint(p) : p;
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<COutlines> object = kind.make();
        object->MainPoints().Append(CPoint2D(0, 0), PointKind::Corner);
        object->MainPoints().Append(CPoint2D(100, 0), PointKind::Corner);
        object->CalcWireframeAt({}, 4);
        // Counted after the wireframe is calculated, so that any points this step adds are not
        // mistaken for points of the run.
        const std::size_t before = AllPositions(*object).size();

        EXPECT_NE(ExtendFromGivenPoint(*object, object->MainPoints().back(), kFurtherRun), 0);
        const std::vector<CPoint2D> after = AllPositions(*object);
        // The run starts away from the outline, so its start counts as a new point too and all
        // three positions are added.
        EXPECT_EQ(after.size(), before + kFurtherRun.size()) << "the run's points join the object's own";
        for (const CPoint2D& p : kFurtherRun)
            EXPECT_NE(std::find(after.begin(), after.end(), placed(*object, p)), after.end()) << p.x << ", " << p.y;
    }
}

/// A document whose project defaults ask for one kind of fill outline.
class OutlineKindDocument final : public COru4DocInterface {
public:
    // Only the kind of outline is set; the other defaults stay as they were constructed.
    explicit OutlineKindDocument(int kind) { defaults.FillOutlineParams.m_nOutlineType = kind; }
    int GetEditingMode() const override { return 1; }
    // Current and selected stitches share one list, so a change through either is seen through
    // both.
    std::vector<CExpandedPoint*>& CurrentStitches() override { return stitches; }
    std::vector<CExpandedPoint*>& SelectedStitches() override { return stitches; }
    bool HasSeparateTies() const override { return false; }
    int GetPointDisplayLevel() const override { return 1; }
    const CPrjDefaults* GetProjectDefaults() const override { return &defaults; }

    CPrjDefaults defaults;
    std::vector<CExpandedPoint*> stitches;
};

TEST(ExtendOutline, AnOutlineBeingDigitisedClosesAsASplitLineWhenTheProjectAsksForSplits)
{
    RegisterEditTexts();
    // Both kinds go through the same steps with the same open run, so a difference in the result
    // can only come from the project defaults.
    for (const int kind : {OutlineType::kParent, OutlineType::kSplit}) {
        SCOPED_TRACE(kind);
        CWalk walk(nullptr);
        walk.MainPoints().Append(CPoint2D(0, 0), PointKind::Corner);
        walk.MainPoints().Append(CPoint2D(100, 0), PointKind::Corner);
        // Gives the walk an outline in progress beside its main points. It receives three points,
        // the first marked as a start, and is left for ExtendOutline to close.
        walk.CreateFillOutline();
        CCmplxFillOutline* outline = walk.GetCurrentFillOutline();
        ASSERT_NE(outline, nullptr);
        for (const CPoint2D& p : {CPoint2D(0, 50), CPoint2D(100, 50), CPoint2D(100, 100)})
            outline->MainPoints().Append(p, p == CPoint2D(0, 50) ? PointKind::OutlineStart : PointKind::Corner);

        ExtendView view;
        view.Add(InputEventKind::LeftUp, 600, 600);
        view.Click(600, 700);
        view.Finish();
        std::vector<DigitizePoint*> selection;
        OutlineKindDocument document(kind);
        EditContext context{view, selection};
        // The defaults are reached through the context, because the InputModeView returns no
        // document.
        context.document = &document;
        InputModeView plain(0);
        ASSERT_NE(
            walk.ExtendOutline(context, &plain, {600, 600}, COutlineCreate::kModePlain, walk.MainPoints().back()), 0);

        // The run itself is open: only the project's choice closes the outline as a split line.
        const bool split = outline->MainPoints().front()->GetType() == PointKind::OutlineStartB;
        EXPECT_EQ(split, kind == OutlineType::kSplit);
    }
}

TEST(ExtendOutline, KindsWhoseOutlinesLieInPartsOfTheirOwnRefuseAndKeepThem)
{
    RegisterEditTexts();
    const std::vector<CPoint2D> square = {{0, 0}, {200, 0}, {200, 200}, {0, 200}};
    std::vector<std::unique_ptr<COutlines>> objects;
    // Both objects hold the same square, the vector fill receiving it point by point and the group
    // as one whole outline.
    auto fill = std::make_unique<CVectorFill>();
    for (const CPoint2D& p : square)
        fill->AddManualPoint(DigitizePoint(p, PointKind::Corner));
    fill->CalcWireframeAt({}, 4);
    objects.push_back(std::move(fill));
    auto group = std::make_unique<COutlineGroup>();
    group->AddFillOutline(square);
    objects.push_back(std::move(group));
    for (const auto& object : objects) {
        SCOPED_TRACE(object->GetKindName());
        std::vector<DigitizePoint*> points;
        object->GetAllPointLists(points);
        ASSERT_FALSE(points.empty());
        const std::vector<CPoint2D> before = AllPositions(*object);
        // The point handed in was found by GetAllPointLists and belongs to a part of the object,
        // not to its main list. The refusal has to come without side effects, so every position is
        // compared afterwards.
        EXPECT_EQ(ExtendFromGivenPoint(*object, points.back(), kFurtherRun), 0);
        EXPECT_EQ(AllPositions(*object), before);
    }
}

TEST(ExtendOutline, FillsTakeHandedPointsIntoOutlinesAndAStartPointBeginsTheNext)
{
    // Conversions and files hand a fill its points one by one through the object, whatever its kind.
    const std::vector<CPoint2D> outer = {{0, 0}, {300, 0}, {300, 300}, {0, 300}};
    const std::vector<CPoint2D> hole = {{100, 100}, {200, 100}, {200, 200}};
    struct Kind {
        std::function<std::unique_ptr<COutlines>()> make;
        // Each kind keeps its outlines in a different place, so each brings its own way of
        // counting them.
        std::function<int(const COutlines&)> outlines;
    };
    const Kind kinds[] = {
        {[] { return std::make_unique<COutlineGroup>(); },
            [](const COutlines& o) { return static_cast<const COutlineGroup&>(o).GetChildCount(); }},
        {[] { return std::make_unique<CCmplxFill>(); },
            [](const COutlines& o) { return static_cast<const CCmplxFill&>(o).GetFillOutlineCount(); }},
        {[] { return std::make_unique<CVectorFill>(); },
            [](const COutlines& o) {
                return static_cast<int>(static_cast<const CVectorFill&>(o).SubOutlines().size());
            }},
    };
    for (const Kind& kind : kinds) {
        std::unique_ptr<COutlines> object = kind.make();
        SCOPED_TRACE(object->GetKindName());
        // Only the first point of a figure is an OutlineStart, and that type is what opens the
        // next outline. Four points and then three give two outlines and seven positions, in the
        // order in which they were handed over.
        for (const auto* figure : {&outer, &hole})
            for (std::size_t i = 0; i < figure->size(); ++i)
                object->AddManualPoint(
                    DigitizePoint((*figure)[i], i == 0 ? PointKind::OutlineStart : PointKind::Corner));
        EXPECT_EQ(kind.outlines(*object), 2);
        std::vector<CPoint2D> expected = outer;
        expected.insert(expected.end(), hole.begin(), hole.end());
        EXPECT_EQ(AllPositions(*object), expected);
    }
}

TEST(TakeOverPoints, TheOtherObjectsPointsBecomeAFurtherOutlineWithTheirHandles)
{
    const std::vector<CPoint2D> given = {{0, 0}, {100, 0}, {200, 50}};
    struct Kind {
        std::function<std::unique_ptr<COutlines>()> make;
        // Added to the three given points, this yields the total after the transfer: 2 + 3 = 5 for
        // the walk and 3 + 3 = 6 for the group.
        std::size_t pointsBefore;
    };
    // The points of the outlines, without the entry and exit that some kinds keep beside them.
    const auto outlinePoints = [](COutlines& object) {
        std::vector<DigitizePoint*> points;
        if (dynamic_cast<CWalk*>(&object))
            points.assign(object.MainPoints().begin(), object.MainPoints().end());
        else
            object.GetAllPointLists(points);
        return points;
    };
    const Kind kinds[] = {
        {[] {
             auto walk = std::make_unique<CWalk>(nullptr);
             walk->MainPoints().Append(CPoint2D(-100, 0), PointKind::Corner);
             walk->MainPoints().Append(CPoint2D(-50, 0), PointKind::Corner);
             return walk;
         },
            2},
        {[] {
             auto group = std::make_unique<COutlineGroup>();
             group->AddFillOutline({{0, 100}, {80, 100}, {80, 180}});
             return group;
         },
            3},
    };
    for (const Kind& kind : kinds) {
        std::unique_ptr<COutlines> object = kind.make();
        SCOPED_TRACE(object->GetKindName());
        CVectorLine other;
        for (const CPoint2D& p : given)
            other.MainPoints().Append(p, PointKind::CuspBezier);
        const DigitizePoint handle(CPoint2D(30, 40), PointKind::BezierHandle);
        // Only the middle node gets a handle, and only as its outgoing one, so the checks below
        // can tell a lost handle from one that ended up on another node or on the other side.
        other.AttachAtPoint(other.MainPoints()[1], nullptr, &handle);

        // With false the call only answers whether the points can be taken; with true it moves
        // them and leaves the other object empty. The answer is 1 both times, so the return value
        // alone does not show that points have moved.
        EXPECT_EQ(object->TakeOverPoints(other, false, nullptr), 1);
        EXPECT_EQ(outlinePoints(*object).size(), kind.pointsBefore) << "asking changes nothing";
        EXPECT_EQ(other.MainPoints().size(), given.size());

        EXPECT_EQ(object->TakeOverPoints(other, true, nullptr), 1);
        EXPECT_TRUE(other.MainPoints().empty());
        const std::vector<DigitizePoint*> points = outlinePoints(*object);
        ASSERT_EQ(points.size(), kind.pointsBefore + given.size());
        // The new outline goes behind the existing ones, so the last three points are the ones
        // taken over.
        const std::vector<DigitizePoint*> taken(points.end() - static_cast<std::ptrdiff_t>(given.size()), points.end());
        // All three points were given as CuspBezier, so the type of the first has to change for it
        // to open an outline.
        EXPECT_EQ(taken[0]->GetType(), PointKind::OutlineStart) << "the points begin an outline of their own";
        for (std::size_t i = 0; i < given.size(); ++i) {
            EXPECT_EQ(taken[i]->GetPoint(), given[i]);
            DigitizePoint* in = nullptr;
            DigitizePoint* out = nullptr;
            object->FindAttachedAtPoint(taken[i], &in, &out);
            EXPECT_EQ(in, nullptr);
            if (i == 1) {
                ASSERT_NE(out, nullptr) << "the node keeps its handle";
                EXPECT_EQ(out->GetPoint(), handle.GetPoint());
            } else {
                EXPECT_EQ(out, nullptr);
            }
        }
    }
}

TEST(ExtendOutline, ACancelledRunOrAMissLeavesTheOutline)
{
    RegisterEditTexts();
    CWalk walk(nullptr);
    DigitiseWalk(walk);
    // A click comes before the Escape, so this covers a run that already has a point to throw
    // away.
    EXPECT_EQ(Extend(walk, {100, 0}, {{200, 0}}, true).result, 0);
    EXPECT_EQ(Positions(walk.MainPoints()), (std::vector<CPoint2D>{{0, 0}, {100, 0}}));
    EXPECT_EQ(Extend(walk, {50, 300}, {{200, 0}}).result, 0) << "no point under the press";
    EXPECT_EQ(Positions(walk.MainPoints()), (std::vector<CPoint2D>{{0, 0}, {100, 0}}));
}

TEST(ExtendOutline, InDirectionInputADraggedLineIsAttached)
{
    RegisterEditTexts();
    CWalk walk(nullptr);
    DigitiseWalk(walk);
    ExtendView view;
    // One drag draws the line: the press at (10, 20) is passed in the call, and the release ends
    // the input without a Return. The move at (30, 40) on the way leaves no point, so the line has
    // two.
    view.Add(InputEventKind::MouseMove, 30, 40);
    view.Add(InputEventKind::LeftUp, 60, 80);
    std::vector<DigitizePoint*> selection;
    EditContext context{view, selection};
    InputModeView directions(1);
    ASSERT_EQ(walk.ExtendOutline(context, &directions, {10, 20}, COutlineCreate::kModePlain, nullptr), 1);
    // The line is kept as an attached object with a point list of its own, typed as start and end.
    ASSERT_EQ(walk.m_AttachedObjects.size(), 1u);
    const DigitizePointList& line = walk.m_AttachedObjects.front()->MainPoints();
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line.front()->GetType(), PointKind::DirectionStart);
    EXPECT_EQ(line.back()->GetType(), PointKind::DirectionEnd);
    EXPECT_EQ(Positions(line), (std::vector<CPoint2D>{{10, 20}, {60, 80}}));
    EXPECT_EQ(Positions(walk.MainPoints()), (std::vector<CPoint2D>{{0, 0}, {100, 0}})) << "the outline stays";
}

} // namespace
} // namespace corvantia::testing
