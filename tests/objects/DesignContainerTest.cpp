/*
 * Exercises CDesign as a container of stitch objects: trims between neighbours, stitch indexing,
 * grouping, colour blocks, export, selection stepping and repeated copies. The tests build small
 * designs from the Stitched fixture, or from real CWalk objects where geometry matters, run an
 * operation and check the child list, the returned count or the recorded output. A design takes
 * its children over by unique_ptr, so a test that needs an object afterwards keeps its raw pointer
 * before the move or fetches it back by index. Derived data is not refreshed by itself here:
 * InsertTrim and CalcWireframeAt are called after the children are in place, and again after a
 * change.
 */
#include "DesignFixtures.h"

#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/VectorExporter.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "stitches/condensed/DavFunc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvantia::testing {
namespace {

// Looks at direct children only, so an object inside a nested group is not counted.
int CountOfType(const CDesign& design, int type)
{
    int count = 0;
    for (const auto& child : design.Children())
        count += child->ObjectType() == type ? 1 : 0;
    return count;
}

/// Two red walks whose connection is `gap` long, with automatic trims switched on for the second.
std::unique_ptr<CDesign> TwoRedWalks(double gap, int trimLength = 64)
{
    RegisterFixtures();
    auto design = std::make_unique<CDesign>();
    // The first walk ends at x = 10 and the second starts at 10 + gap, which makes gap the exact
    // length of the connection. With a gap of 100 the second walk runs from 110 to 120.
    design->AddChild(Stitched(kRed, {{0, 0}, {10, 0}}));
    auto second = Stitched(kRed, {{10 + gap, 0}, {20 + gap, 0}});
    // The trim settings belong to the object the connection leads into; the first walk keeps its
    // defaults. The flag is ORed in so that other lock flags survive.
    second->m_nLockFlags |= LockFlag::AutoTrim;
    second->m_nTrimLength = trimLength;
    design->AddChild(std::move(second));
    return design;
}

TEST(DesignContainer, AnEmptyDesignHasNothingToSew)
{
    // A design without children answers with neutral values instead of failing: a count of 0, the
    // origin as first stitch point, and no records in the output list.
    CDesign design;
    CondensedList records;
    EXPECT_EQ(design.GetStitchCount(), 0);
    EXPECT_EQ(design.GetFirstStitchPoint(), (IntPoint{0, 0}));
    EXPECT_EQ(design.EmitCondensedOutput(records), 0);
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(design.InsertTrim(nullptr), 0);
    EXPECT_EQ(design.GetKindName(), "Group");
    EXPECT_EQ(design.ObjectType(), ObjectTypeCode::kDesign);
}

TEST(DesignContainer, AutomaticTrimStandsWhereTheConnectionReachesTheTrimLength)
{
    struct Case {
        double gap;
        int trims;
    };
    // The trim length is the helper's default of 64. A gap of 63 falls one short, 64 shows that
    // the limit itself already earns a trim, and 200 shows that a longer connection still gets
    // just one.
    for (const Case c : {Case{63, 0}, Case{64, 1}, Case{200, 1}}) {
        SCOPED_TRACE(c.gap);
        const auto owner = TwoRedWalks(c.gap);
        CDesign& design = *owner;
        design.InsertTrim(nullptr);
        EXPECT_EQ(CountOfType(design, ObjectTypeCode::kTrim), c.trims);
        design.InsertTrim(nullptr);
        EXPECT_EQ(CountOfType(design, ObjectTypeCode::kTrim), c.trims) << "a second run keeps what the first left";
        if (c.trims) {
            // The trim becomes a child of its own between the walks, so it sits at index 1 and
            // pushes the second walk to index 2.
            const auto* trim = dynamic_cast<const CTrim*>(design.GetChild(1));
            ASSERT_NE(trim, nullptr);
            EXPECT_TRUE(trim->IsAutomatic());
            EXPECT_EQ(trim->GetName(), "Auto Trim");
        }
    }
}

TEST(DesignContainer, AutomaticTrimGoesWhenItsConnectionCloses)
{
    auto owner = TwoRedWalks(100);
    CDesign& design = *owner;
    design.InsertTrim(nullptr);
    ASSERT_EQ(CountOfType(design, ObjectTypeCode::kTrim), 1);
    // Index 2 is the second walk, since the trim now holds index 1. Moving its stitches from 110
    // back to 15 leaves a connection of 5, well under the trim length of 64, so the next run has
    // to take the automatic trim out again.
    for (CExpandedPoint& stitch : design.GetChild(2)->m_stitches)
        stitch.SetX2D(stitch.GetX2D() - 95);
    design.InsertTrim(nullptr);
    EXPECT_EQ(CountOfType(design, ObjectTypeCode::kTrim), 0);
}

TEST(DesignContainer, ObjectsOfDifferentColoursGetNoAutomaticTrim)
{
    auto owner = TwoRedWalks(500);
    CDesign& design = *owner;
    const CColorInfo blue = Colour(kBlue);
    // The gap of 500 would be long enough for a trim between walks of one colour. Recolouring the
    // second walk is the sole difference, so the missing trim is down to the colour.
    design.GetChild(1)->SetColorInfo(&blue, 0);
    design.InsertTrim(nullptr);
    EXPECT_EQ(CountOfType(design, ObjectTypeCode::kTrim), 0);
}

TEST(DesignContainer, TrimMarksTheTieRequestsOfBothEnds)
{
    auto owner = TwoRedWalks(100);
    CDesign& design = *owner;
    // The requests are ORed in because the second walk already carries AutoTrim from the helper; a
    // plain assignment would switch its trim off.
    design.GetChild(0)->m_nLockFlags |= LockFlag::TieOffBeforeTrim;
    design.GetChild(1)->m_nLockFlags |= LockFlag::TieInAfterTrim;
    // Called on the second walk with its predecessor as argument, not on the design. The one call
    // touches both objects: the predecessor gets TieOff and the walk itself gets TieIn.
    EXPECT_EQ(design.GetChild(1)->InsertTrim(design.GetChild(0)), 1);
    EXPECT_TRUE(design.GetChild(0)->m_nLockFlags & LockFlag::TieOff);
    EXPECT_TRUE(design.GetChild(1)->m_nLockFlags & LockFlag::TieIn);
}

TEST(DesignContainer, CondensedOutputPutsColourChangesAndTrimsBetweenObjects)
{
    auto owner = TwoRedWalks(100);
    CDesign& design = *owner;
    design.AddChild(Stitched(kBlue, {{500, 0}, {510, 0}}));
    CondensedList records;
    // InsertTrim is not called before this, so the trim record comes from the connection itself
    // while the output is written. The colour change likewise has no child object; it follows from
    // the blue walk after a red one.
    ASSERT_EQ(design.EmitCondensedOutput(records), 1);
    // jump, 2 stitches, normal; trim; jump, 2, normal; colour change; jump, 2, normal
    ASSERT_EQ(records.size(), 14u);
    // Each walk gives four records, so the first fills 0 to 3, the trim lands at 4, the second
    // walk fills 5 to 8 and the colour change lands at 9. With the last four that makes 14.
    // Records are compared by their bytes.
    EXPECT_EQ(records[4]->GetBytes(), CDavFunc13(7, 10).GetBytes());
    EXPECT_EQ(records[9]->GetBytes(), CDavFunc45().GetBytes());
}

TEST(DesignContainer, StitchesAreIndexedAcrossTheChildren)
{
    CDesign design;
    design.AddChild(Stitched(kRed, {{0, 0}, {1, 0}, {2, 0}}));
    design.AddChild(Stitched(kRed, {{5, 5}, {6, 6}}));
    ASSERT_EQ(design.GetStitchCount(), 5);
    // The first child holds indices 0 to 2, so index 3 is the first stitch of the second child.
    // Index 5 equals the stitch count and is already past the end, which gives null.
    EXPECT_EQ(design.GetStitch(3)->GetPoint(), (IntPoint{5, 5}));
    EXPECT_EQ(design.GetStitch(5), nullptr);
    EXPECT_EQ(design.ClampStitchIndex(design.GetStitch(4)), 4);
    CExpandedPoint stranger;
    // A stitch that belongs to no child maps to the stitch count, here 5, one past the last valid
    // index. A caller must check for that before using the result as an index.
    EXPECT_EQ(design.ClampStitchIndex(&stranger), 5);
    EXPECT_EQ(design.GetLastStitchPoint(), (IntPoint{6, 6}));
}

TEST(DesignContainer, StepAndRepeatBuildsOneCopyPerGridCell)
{
    CDesign design;
    design.AddChild(Stitched(kRed, {{0, 0}, {100, 100}}));
    CRepeatParams& repeat = design.RepeatParams();
    repeat.mode = RepeatMode::StepAndRepeat;
    repeat.columns = 3;
    repeat.rows = 2;
    // The copies are built here, not when the parameters are set: 3 columns by 2 rows give 6.
    design.CalcWireframeAt(CPoint2D(0, 0), 4);
    EXPECT_EQ(design.RepeatCopies().size(), 6u);
    EXPECT_EQ(design.GetRepeatCount(), 6);
    // Clearing counted changes the reported number alone; no wireframe is computed in between, and
    // the design then counts as one.
    repeat.counted = 0;
    EXPECT_EQ(design.GetRepeatCount(), 1);

    repeat.columns = 1;
    repeat.rows = 1;
    // The copies of the 3 by 2 grid still exist at this point, so they are invalidated before the
    // next calculation. A grid of one cell yields an empty copy list rather than one copy.
    design.InvalidateRepeats();
    design.CalcWireframeAt(CPoint2D(0, 0), 4);
    EXPECT_TRUE(design.RepeatCopies().empty());
}

TEST(DesignContainer, UngroupingDissolvesTheGroupThatHoldsTheObject)
{
    CDesign root;
    auto group = std::make_unique<CDesign>();
    auto walk = Stitched(kRed, {{0, 0}, {1, 1}});
    // Taken before the move, because walk is null once the group owns the object.
    COutlines* inner = walk.get();
    group->AddChild(std::move(walk));
    group->AddChild(Stitched(kRed, {{2, 2}, {3, 3}}));
    CDesign* groupPtr = group.get();
    root.AddChild(Stitched(kBlue, {{9, 9}, {8, 8}}));
    root.AddChild(std::move(group));

    // The root is not held by any group, so asking for it changes nothing. Asking for inner
    // dissolves its group, and both members take the group's place in order: the root goes from
    // blue walk and group to blue walk, inner and the other red walk.
    EXPECT_EQ(root.UngroupContaining(&root), 0);
    EXPECT_EQ(root.UngroupContaining(inner), 1);
    ASSERT_EQ(root.GetChildCount(), 3);
    EXPECT_EQ(root.GetChild(1), inner);
    EXPECT_EQ(root.IndexOfChild(groupPtr), -1);
}

TEST(DesignContainer, RemovingAnObjectTakesTheColourChangeThatLeadsIntoIt)
{
    CDesign design;
    design.AddChild(std::make_unique<CColorChange>());
    auto walk = Stitched(kRed, {{0, 0}, {1, 1}});
    COutlines* target = walk.get();
    design.AddChild(std::move(walk));
    design.AddChild(Stitched(kRed, {{2, 2}, {3, 3}}));
    OutlineList remove{target};
    std::vector<std::unique_ptr<COutlines>> removed;
    // Starts at a value the call would not produce, so that the check on -1 proves it was written.
    int first = 99;
    // The return value counts the requested objects, 1, while removed receives 2 because the
    // colour change in front goes along. Ownership of both passes to that list, so target stays
    // valid after the removal.
    EXPECT_EQ(design.RemoveObjects(remove, &first, &removed), 1);
    EXPECT_EQ(design.GetChildCount(), 1);
    EXPECT_EQ(removed.size(), 2u);
    EXPECT_EQ(first, -1);
}

TEST(DesignTree, ChildrenAreGroupedByColour)
{
    // Walks the top level of the tree and gives one number per node. A node whose object is the
    // design itself stands for a colour group and yields its member count; any other node is a
    // child standing alone and yields 0.
    const auto groupSizes = [](CDesign& design) {
        std::vector<int> sizes;
        COutlineIterator root = design.GetOutlineStartIterator();
        COutlineIterator walker = design.GetFirstChildIterator(root);
        while (walker.IsValid()) {
            // GetNextChild both returns a node and moves the walker on, so it must run exactly
            // once per round. The end shows as an invalid node, not necessarily as an invalid
            // walker, hence the second check.
            COutlineIterator node = design.GetNextChild(walker);
            if (!node.IsValid())
                break;
            if (node.m_pObject != &design) {
                sizes.push_back(0);
                continue;
            }
            int members = 0;
            COutlineIterator inside = design.GetFirstChildIterator(node);
            while (inside.IsValid() && design.GetNextChild(inside).IsValid())
                ++members;
            sizes.push_back(members);
        }
        return sizes;
    };

    CDesign plain;
    plain.AddChild(Stitched(kRed, {{0, 0}}));
    plain.AddChild(Stitched(kRed, {{1, 0}}));
    plain.AddChild(Stitched(kBlue, {{2, 0}}));
    // A stitch design starts in mode 2 and the vector design below in mode 0, so the design type
    // decides how the tree is walked.
    EXPECT_EQ(plain.GetOutlineStartIterator().m_nMode, 2);
    EXPECT_EQ(groupSizes(plain), (std::vector<int>{2, 1}));

    CDesign withChange;
    withChange.AddChild(Stitched(kRed, {{0, 0}}));
    withChange.AddChild(std::make_unique<CColorChange>());
    withChange.AddChild(Stitched(kRed, {{1, 0}}));
    withChange.AddChild(Stitched(kBlue, {{2, 0}}));
    // a group of one red walk, the colour change on its own (0), a red group and a blue group
    EXPECT_EQ(groupSizes(withChange), (std::vector<int>{1, 0, 1, 1}));

    CDesign vectors;
    vectors.SetDesignType(DesignType::Vector);
    vectors.AddChild(Stitched(kRed, {{0, 0}}));
    EXPECT_EQ(vectors.GetOutlineStartIterator().m_nMode, 0);
}

TEST(DesignTree, NumbersFollowTheTree)
{
    CDesign root;
    root.AddChild(Stitched(kRed, {{0, 0}}));
    auto group = std::make_unique<CDesign>();
    group->AddChild(Stitched(kRed, {{0, 0}}));
    root.AddChild(std::move(group));
    root.GetChild(0)->SetName("Walk");
    // Numbering continues from the values passed in, so the root is found under 4 after a start of
    // 3. The nested walk needs both numbers, 5 and 6, while -1 as second number finds the design
    // itself.
    int counter[2] = {3, 4};
    root.AssignNumber(counter);
    EXPECT_EQ(root.GetChild(0)->GetTreeTitle(nullptr), "6. Walk");
    EXPECT_EQ(root.FindObjectByNumber(4, -1), &root);
    EXPECT_EQ(root.FindObjectByNumber(5, 6), static_cast<CDesign*>(root.GetChild(1))->GetChild(0));
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST(DesignColours, OlderDesignsTakeThePaletteInOrder)
{
    RegisterFixtures();
    CDesign design;
    design.AddChild(Stitched(0, {{0, 0}}));
    design.AddChild(std::make_unique<CColorChange>());
    design.AddChild(Stitched(0, {{1, 0}}));
    design.AddChild(std::make_unique<CColorChange>());
    design.AddChild(std::make_unique<CColorChange>());
    design.AddChild(Stitched(0, {{2, 0}}));
    // The palette moves one step per colour change, even where two follow each other: red for the
    // first walk, blue after one change, then green and round to red again for the last walk.
    CColorDrawParams cursor({kRed, kBlue, 0x00FF00});
    design.AssignColorsFromCursor(cursor);
    std::vector<int> types;
    std::vector<int> colours;
    for (const auto& child : design.Children()) {
        types.push_back(child->ObjectType());
        colours.push_back(child->GetColorInfoCopy().m_nColor);
    }
    // the colour changes are gone; the first of two in a row becomes a stop
    EXPECT_EQ(types,
        (std::vector<int>{ObjectTypeCode::kWalk, ObjectTypeCode::kWalk, ObjectTypeCode::kStop, ObjectTypeCode::kWalk}));
    EXPECT_EQ(colours[0], kRed);
    EXPECT_EQ(colours[1], kBlue);
    // Index 2 is the stop, so the last walk is child 3.
    EXPECT_EQ(colours[3], kRed) << "the cursor wraps round the palette";
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST(DesignColours, ColourStepsAreCountedAndReplaced)
{
    auto walk = Stitched(kRed, {{0, 0}});
    // The running colour is read and updated by each call. With NoColor there is nothing to change
    // from, so the first object counts 0 but still leaves its red behind; starting from blue, the
    // same walk counts 1.
    CColorInfo running;
    running.m_nColor = CColorInfo::NoColor;
    EXPECT_EQ(walk->CountColorChanges(running), 0);
    EXPECT_EQ(running.m_nColor, kRed);
    running = Colour(kBlue);
    EXPECT_EQ(walk->CountColorChanges(running), 1);

    walk->m_colorInfo.m_nColorIndex = 7;
    CColorInfo wanted = Colour(kRed);
    wanted.m_nColorIndex = 3;
    const CColorInfo replacement = Colour(kBlue);
    // The wanted index 3 differs from the walk's 7, yet the step is replaced, because the last
    // argument of 0 compares the colour alone.
    EXPECT_EQ(walk->ReplaceColor(wanted, replacement, 0), 1);
    EXPECT_EQ(walk->m_colorInfo.m_nColor, kBlue);
    EXPECT_EQ(walk->m_colorInfo.m_nColorIndex, 7) << "without matching the index the step keeps its own";

    CDesign design;
    design.AddChild(Stitched(kRed, {{0, 0}}));
    design.AddChild(std::make_unique<CColorChange>());
    design.AddChild(Stitched(kBlue, {{1, 0}}));
    EXPECT_EQ(design.GetColorCount(), 2) << "the blue walk opens the block the colour change starts";
    design.AddChild(Stitched(kRed, {{2, 0}}));
    EXPECT_EQ(design.GetColorCount(), 3);
}

TEST(DesignColours, ColourChangeTitleShowsItsNeedleRapport)
{
    RegisterFixtures();
    CColorChange change;
    change.m_colorInfo.m_nCode = 1802;
    change.m_colorInfo.m_strName = "Navy";
    CNeedlePattern pattern;
    // Position 0 holds 0 and counts as unused; position 1 holds 5 and is the first used one, shown
    // as 2. The length of 2 becomes 8/4 in the title.
    pattern.SetLength(2);
    pattern.SetNeedle(0, 0);
    pattern.SetNeedle(1, 5);
    change.m_colorInfo.SetNeedlePattern(&pattern);
    // rapport 2 shown in quarters; the first used position, counted from 1, is 2
    EXPECT_EQ(change.GetTreeTitle(static_cast<const CXObject*>(nullptr)), "R: 8/4 AN: 2  (1802 Navy)");
    change.m_colorInfo.SetNeedlePattern(nullptr);
    EXPECT_EQ(change.GetTreeTitle(static_cast<const CXObject*>(nullptr)), "1802 Navy");
}

/// Writes down what an export asks of the drawing, one line per request.
class ExportRecorder final : public CVectorExporter {
public:
    std::vector<std::string> calls;
    void BeginGroup(const void*) override { calls.push_back("group"); }
    void MoveTo(double x, double y) override { calls.push_back("M" + Xy(x, y)); }
    void LineTo(double x, double y) override { calls.push_back("L" + Xy(x, y)); }
    // Records only the end point; the control points are dropped.
    void CurveTo(double, double, double, double, double x, double y) override { calls.push_back("C" + Xy(x, y)); }
    void ClosePath() override { calls.push_back("Z"); }
    void EndGroup() override { calls.push_back("end group"); }
    void EndPath(int filled, int) override { calls.push_back(filled ? "fill" : "stroke"); }
    // The empty overrides leave no entry, so expected lists need not mention line widths or plain
    // colour settings.
    void SetColorInfo(const CColorInfo&) override { }
    void SetLineWidth(double) override { }
    void SetFillColor(ColorRef) override { }
    void SetLineColor(ColorRef) override { }
    void SetColorGroup(int mode, const CColorInfo* info) override
    {
        // A null info is legal and leaves the colour off the line, which is how "colour 2" comes
        // about at a colour change.
        calls.push_back("colour " + std::to_string(mode) + (info ? " " + std::to_string(info->m_nColor) : ""));
    }
    void CloseAllGroups() override { }

private:
    // The casts cut off fractions, so expected coordinates should be whole numbers.
    static std::string Xy(double x, double y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); }
};

std::unique_ptr<CWalk> WalkOf(std::int32_t rgb, std::initializer_list<CPoint2D> points)
{
    auto walk = std::make_unique<CWalk>();
    walk->m_colorInfo.m_nColor = rgb;
    for (const CPoint2D& p : points)
        walk->m_mainPoints.Append(p, PointKind::Corner);
    // Runs last so that the wireframe covers all the points appended above.
    walk->CalcWireframeAt({}, 4);
    return walk;
}

TEST(DesignContainer, ExportGroupsTheChildrenAndStartsAnotherColourAtAColourChange)
{
    RegisterFixtures();
    CDesign design;
    design.AddChild(WalkOf(kRed, {{0, 0}, {100, 0}}));
    design.AddChild(std::make_unique<CColorChange>());
    auto group = std::make_unique<CDesign>();
    group->AddChild(WalkOf(kBlue, {{0, 10}, {50, 10}}));
    design.AddChild(std::move(group));

    ExportRecorder exporter;
    EXPECT_EQ(design.CollectMachineFunctions(exporter), 1);
    // The colour change adds just "colour 2", without a colour value. The nested design opens and
    // closes its own group inside the outer one, which is why two "end group" entries finish the
    // list.
    const std::vector<std::string> expected{"group", "colour 1 " + std::to_string(kRed), "M0,0", "L100,0", "stroke",
        "colour 2", "group", "colour 1 " + std::to_string(kBlue), "M0,10", "L50,10", "stroke", "end group",
        "end group"};
    EXPECT_EQ(exporter.calls, expected);
}

TEST(DesignContainer, APointFormSwitchReachesEveryChild)
{
    CDesign design;
    design.AddChild(WalkOf(kRed, {{0, 0}, {100, 0}}));
    auto group = std::make_unique<CDesign>();
    group->AddChild(WalkOf(kBlue, {{0, 10}, {50, 10}}));
    design.AddChild(std::move(group));
    design.SetDigitizingMode(1, 0.0, 0);
    EXPECT_EQ(design.GetChild(0)->m_nDigitizingState, 1);
    EXPECT_EQ(static_cast<CDesign*>(design.GetChild(1))->GetChild(0)->m_nDigitizingState, 1);
    // The mode passes through the nested group down to its walk, while the outer design keeps its
    // own state at 0.
    EXPECT_EQ(design.m_nDigitizingState, 0) << "a design has no points of its own";
}

TEST(DesignContainer, TheSelectionStepsToTheNeighbouringObject)
{
    RegisterFixtures();
    CDesign design;
    for (int i = 0; i < 3; ++i)
        design.AddChild(Stitched(kRed, {{10.0 * i, 0}}));
    OutlineList candidates;
    for (const auto& child : design.Children())
        candidates.push_back(child.get());
    COutlines* a = candidates[0];
    COutlines* b = candidates[1];
    COutlines* c = candidates[2];

    struct Case {
        const char* name;
        OutlineList selection;
        bool forward;
        int changed;
        OutlineList after;
    };
    // Stepping replaces the selection by one neighbour and returns 1. At either end, or with
    // nothing selected, it returns 0 and leaves the selection alone. With a and c selected,
    // forward counts from a and so lands on b.
    const Case cases[] = {
        {"forward", {a}, true, 1, {b}},
        {"back", {b}, false, 1, {a}},
        {"past the end", {c}, true, 0, {c}},
        {"before the start", {a}, false, 0, {a}},
        {"several, from the first", {a, c}, true, 1, {b}},
        {"empty", {}, true, 0, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        OutlineList selection = test.selection;
        EXPECT_EQ(COutlines::StepSelection(selection, candidates, test.forward), test.changed);
        EXPECT_EQ(selection, test.after);
    }

    // A selection outside the candidates falls back to its last object when it holds several.
    CDesign other;
    other.AddChild(Stitched(kRed, {{0, 0}}));
    OutlineList outside{other.GetChild(0), c};
    EXPECT_EQ(COutlines::StepSelection(outside, candidates, true), 1);
    EXPECT_EQ(outside, OutlineList{c});
    // A single object that is not among the candidates has nothing to fall back on, so nothing
    // changes.
    EXPECT_EQ(COutlines::StepSelection(outside, OutlineList{a, b}, true), 0);

    // Without candidates the current stitch steps through the object's own stitches.
    auto run = Stitched(kRed, {{0, 0}, {10, 0}, {20, 0}});
    std::vector<CExpandedPoint*> current;
    // With no current stitch, stepping forward selects the first one; the next call moves on to
    // the second.
    EXPECT_EQ(run->StepStitchSelection(current, true), 1);
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(current.front(), &run->m_stitches[0]);
    EXPECT_EQ(run->StepStitchSelection(current, true), 1);
    EXPECT_EQ(current.front(), &run->m_stitches[1]);
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

/// A run along the points, all corners.
std::unique_ptr<CManual> PathThrough(std::initializer_list<CPoint2D> points)
{
    auto path = std::make_unique<CManual>();
    for (const CPoint2D& point : points)
        path->MainPoints().Append(point, PointKind::Corner);
    return path;
}

// Takes the point by value, so the caller's coordinates stay in the design's own system while the
// result lies on the path.
CPoint2D Placed(const CLinkedDesign& copy, CPoint2D point)
{
    copy.Placement().TransformPoint(point);
    return point;
}

TEST(DesignContainer, RepeatAlongAPathFitsCopiesBetweenTheCornersFromFirstToLastStitch)
{
    struct Case {
        const char* name;
        // The point lists live as long as the cases array, because they are written directly in
        // its initialiser. A Case copied elsewhere would not keep them alive.
        std::initializer_list<CPoint2D> path;
        std::size_t copies;
        CPoint2D lastStart;
        CPoint2D lastEnd;
    };
    const Case cases[] = {
        // 1000 units of path over stitches 300 apart: three copies of 333.3 each.
        {"straight", {{0, 0}, {1000, 0}}, 3, {2000.0 / 3, 0}, {1000, 0}},
        // A right angle splits the path into two runs fitted to their own sides.
        {"one sharp corner", {{0, 0}, {600, 0}, {600, 600}}, 4, {600, 300}, {600, 600}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CDesign design;
        design.AddChild(Stitched(kRed, {{50, 50}, {350, 50}}));
        auto path = PathThrough(test.path);
        design.RepeatParams().mode = RepeatMode::AlongPath;
        // The parameters get a plain pointer and path keeps the ownership, so it has to live
        // through the calculation.
        design.RepeatParams().pathObject = path.get();
        design.InvalidateRepeats();
        design.CalcWireframeAt(CPoint2D(0, 0), 4);
        ASSERT_EQ(design.RepeatCopies().size(), test.copies);
        const CLinkedDesign& last = *design.RepeatCopies().back();
        const CPoint2D start = Placed(last, {50, 50});
        const CPoint2D end = Placed(last, {350, 50});
        EXPECT_NEAR(start.x, test.lastStart.x, 1e-6);
        EXPECT_NEAR(start.y, test.lastStart.y, 1e-6);
        EXPECT_NEAR(end.x, test.lastEnd.x, 1e-6);
        EXPECT_NEAR(end.y, test.lastEnd.y, 1e-6);
    }
}

TEST(DesignContainer, ADesignEndingWhereItStartsRepeatsAtTheSizeOfItsBounds)
{
    CDesign design;
    // First and last stitch coincide, so the distance between them is 0 and cannot serve as copy
    // length. The bounds are 100 by 200 and the larger side is used: 1000 / 200 = 5, where the
    // smaller would give 10.
    design.AddChild(Stitched(kRed, {{0, 0}, {100, 200}, {0, 0}}));
    auto path = PathThrough({{0, 0}, {1000, 0}});
    design.RepeatAlongPath(*path);
    EXPECT_EQ(design.RepeatCopies().size(), 5u) << "1000 units in copies 200 long";
}

} // namespace
} // namespace corvantia::testing
