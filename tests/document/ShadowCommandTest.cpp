/*
 * Casts shadows from runs, columns, fills and lettering and checks where they lie, when they sew
 * and how they keep up with later edits. Most tests put objects into a ShadowDocument, which
 * selects them all, read the dialog's values with LoadShadowChoices, change a few and call
 * CreateShadow on that selection. The shadow goes into the design ahead of what casts it, so with
 * one caster child 0 is the shadow and child 1 the caster. A shared unique id in the shadow
 * parameters ties them together, and committing an undo step brings a shadow fill up to date with
 * its casters.
 */
#include "DocumentFixtures.h"

#include "document/Clipboard.h"
#include "document/ShadowCommand.h"
#include "document/StepAndRepeat.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "generator/params/LetterParams.h"
#include "geometry/transform/AffineTransformation.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "objects/ArchiveHelpers.h"
#include "objects/columns/Column.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/FillChecks.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/ShadowFill.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/Walk.h"
#include "objects/special/CrossStitchWalk.h"
#include "platform/host/Prompts.h"
#include "styles/PrjDefaults.h"
#include "support/FixtureAlphabet.h"
#include "support/TempFolder.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

// The default offset of 25 at the default angle of -45 degrees, split by axis: 25 * 0.7071 =
// 17.68, added to x and taken from y.
constexpr double kShift = 17.677669529663689; // 25 * cos(45 degrees)

// (x0, y0) is the lower left corner, as y grows upwards here. The wireframe is calculated before
// the stitches are generated, an order that the other helpers and MoveAsOneStep keep too.
std::unique_ptr<COutlineGroup> Square(double x0, double y0, double side)
{
    auto group = std::make_unique<COutlineGroup>(nullptr);
    group->AddFillOutline({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}});
    group->CalcWireframeAt({}, 4);
    group->GenerateStitches(1);
    return group;
}

std::unique_ptr<CWalk> Walk(std::initializer_list<CPoint2D> points)
{
    auto walk = std::make_unique<CWalk>(nullptr);
    for (const CPoint2D& p : points)
        walk->MainPoints().Append(p, PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    return walk;
}

/// A document of one design holding the objects, all of them selected.
class ShadowDocument {
public:
    // Takes the objects over and passes them to the design in the order given. That order becomes
    // the child order, which the tests rely on when they address objects by index.
    explicit ShadowDocument(std::vector<std::unique_ptr<COutlines>> objects)
    {
        RegisterDocumentFixtures();
        RegisterFillClasses();
        auto design = std::make_unique<CDesign>(0);
        for (auto& object : objects)
            design->AddChild(std::move(object));
        m_design = document.InsertDesign(false, std::move(design));
        SelectAll();
    }
    CDesign& Design() { return *document.GetDesign(0); }
    // The selection holds plain pointers to children that the design owns. It is emptied before it
    // is filled, so a second call lists no object twice and drops pointers to objects that have
    // left the design.
    void SelectAll()
    {
        document.Selection().clear();
        for (const auto& child : Design().Children())
            document.Selection().push_back(child.get());
    }
    // Searches the design at each call, so the answer is current after an undo, a redo or an edit.
    // Where a pasted shadow follows the first one, the first is returned.
    CShadowFill2* Fill()
    {
        for (const auto& child : Design().Children())
            if (auto* fill = dynamic_cast<CShadowFill2*>(child.get()))
                return fill;
        return nullptr;
    }

    COru4Doc document;

private:
    CDesign* m_design = nullptr;
};

// The objects are moved in one by one because an initializer list can only be copied from, and a
// unique_ptr cannot be copied. A null second object is left out, so the design never gets an empty
// child.
std::vector<std::unique_ptr<COutlines>> Objects(std::unique_ptr<COutlines> a, std::unique_ptr<COutlines> b = nullptr)
{
    std::vector<std::unique_ptr<COutlines>> list;
    list.push_back(std::move(a));
    if (b)
        list.push_back(std::move(b));
    return list;
}

// A satin copy keeps the order of its object's points, so the difference between the two first
// points is the shift of the whole copy.
CPoint2D FirstPoint(COutlines& object)
{
    return object.MainPoints().front()->GetPoint();
}

/// A point-pair column 80 wide along y = 0 from x = 0 to 200, digitised as the user clicks it.
std::unique_ptr<CColumn1> Column()
{
    auto column = std::make_unique<CColumn1>(nullptr);
    column->DigitizeAddPoint({0, 0}, nullptr);
    // The inner loop sets both sides of the column at one x before going on, so the six clicks
    // form three pairs: (0, 0) with (0, 80), then the pair at x = 100, then the one at x = 200.
    // With the loops swapped, the points would be paired along the column instead of across it.
    for (const double x : {0.0, 100.0, 200.0})
        for (const double y : {0.0, 80.0}) {
            column->DigitizeMovePoint({x, y}, 0, nullptr);
            column->DigitizeClick({x, y}, 2, 0, 100, nullptr, nullptr);
        }
    EXPECT_NE(column->DigitizeComplete(nullptr, 100, nullptr, 0, 0), 0);
    column->CalcWireframeAt({}, 4);
    column->GenerateStitches(1);
    return column;
}

TEST(Shadow, SatinCopiesOfRunsAndColumnsAreSewnAsTheirObjectsAre)
{
    struct Case {
        const char* kind;
        // A function rather than a finished object, because each case's object is moved into its
        // document and could not be moved out of the const table.
        std::function<std::unique_ptr<COutlines>()> make;
    };
    const Case cases[] = {
        {"walk",
            [] {
                return Walk({{0, 0}, {200, 100}, {400, 0}});
            }},
        {"column", [] { return Column(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ShadowDocument shadowed(Objects(c.make()));
        COru4Doc& document = shadowed.document;
        ShadowChoices choices = LoadShadowChoices(document);
        choices.stitchType = ShadowChoices::kSatin;
        ASSERT_TRUE(CreateShadow(document, choices));
        CDesign& design = shadowed.Design();
        ASSERT_EQ(design.GetChildCount(), 2);
        COutlines& copy = *design.GetChild(0);
        COutlines& object = *design.GetChild(1);
        ASSERT_FALSE(object.Stitches().empty());
        // A copy sewn with other settings would as a rule differ in its number of stitches. One
        // that is merely shifted keeps the number, and its first stitch lies 17.68 to the right of
        // and 17.68 below the object's.
        ASSERT_EQ(copy.Stitches().size(), object.Stitches().size());
        const CPoint2D first = object.Stitches().front().GetPoint2D();
        EXPECT_NEAR(copy.Stitches().front().GetX2D() - first.x, kShift, 0.5);
        EXPECT_NEAR(copy.Stitches().front().GetY2D() - first.y, -kShift, 0.5);
    }
}

TEST(Shadow, SatinCopiesLieBelowAndRightAndSewFirstAsOneUndoStep)
{
    ShadowDocument shadowed(Objects(Walk({{0, 0}, {200, 100}, {400, 0}})));
    COru4Doc& document = shadowed.document;
    ASSERT_TRUE(CanCreateShadow(document));
    ShadowChoices choices = LoadShadowChoices(document);
    EXPECT_EQ(choices.angle, -45.0);
    EXPECT_EQ(choices.offset, 25.0);
    EXPECT_EQ(choices.editingExisting, 0);
    const std::size_t steps = document.UndoSteps().size();
    ASSERT_TRUE(CreateShadow(document, choices));
    EXPECT_EQ(document.UndoSteps().size(), steps + 1);

    CDesign& design = shadowed.Design();
    ASSERT_EQ(design.GetChildCount(), 2);
    COutlines& copy = *design.GetChild(0);
    COutlines& walk = *design.GetChild(1);
    EXPECT_TRUE(copy.m_bIsShadow);
    EXPECT_FALSE(walk.m_bIsShadow);
    ASSERT_TRUE(copy.GetShadowParams() && walk.GetShadowParams());
    // Both objects carry shadow parameters and share one id; m_bIsShadow tells which of the two is
    // the shadow.
    EXPECT_EQ(copy.GetShadowParams()->m_nUniqueId, walk.GetShadowParams()->m_nUniqueId);
    EXPECT_NEAR(FirstPoint(copy).x - FirstPoint(walk).x, kShift, 0.01);
    EXPECT_NEAR(FirstPoint(copy).y - FirstPoint(walk).y, -kShift, 0.01);
    EXPECT_EQ(document.Selection(), std::vector<COutlines*>{&copy});

    // Opened again on the walk, the dialog shows the shadow's settings and finds the copy.
    document.Selection() = {&walk};
    const ShadowChoices again = LoadShadowChoices(document);
    EXPECT_EQ(again.editingExisting, 1);
    EXPECT_EQ(again.existingShadow, &copy);

    // A single Undo has to remove the copy and also the shadow parameters that CreateShadow put on
    // the walk. The walk is read from the design again, not through the reference taken before.
    document.Undo();
    ASSERT_EQ(shadowed.Design().GetChildCount(), 1);
    EXPECT_EQ(shadowed.Design().GetChild(0)->GetShadowParams(), nullptr);
}

TEST(Shadow, SatinCopiesKeepATrimWhereTheirObjectsChangeColour)
{
    std::vector<std::unique_ptr<COutlines>> objects;
    objects.push_back(Walk({{0, 0}, {200, 0}}));
    objects.push_back(std::make_unique<CColorChange>());
    objects.push_back(Walk({{0, 300}, {200, 300}}));
    ShadowDocument shadowed(std::move(objects));
    ShadowChoices choices = LoadShadowChoices(shadowed.document);
    choices.stitchType = ShadowChoices::kSatin;
    choices.stitchTop = 1;
    ASSERT_TRUE(CreateShadow(shadowed.document, choices));
    std::vector<int> order;
    for (const auto& child : shadowed.Design().Children())
        order.push_back(static_cast<int>(child->ObjectType()));
    const int walk = static_cast<int>(ObjectTypeCode::kWalk);
    const int trim = static_cast<int>(ObjectTypeCode::kTrim);
    const int change = static_cast<int>(ObjectTypeCode::kColorChange);
    // Three objects become six children. The colour change gets no copy of its own: a trim takes
    // its place between the two copied walks, which lie 300 apart, and the originals follow with
    // their colour change.
    EXPECT_EQ(order, (std::vector<int>{walk, trim, walk, walk, change, walk}))
        << "the copies sew first, parted where their objects are";
}

TEST(Shadow, AFillShadowIsOneShadowFillSewnBeforeWhatCastsIt)
{
    ShadowDocument shadowed(Objects(Square(0, 0, 300)));
    COru4Doc& document = shadowed.document;
    ShadowChoices choices = LoadShadowChoices(document);
    EXPECT_EQ(choices.stitchTypeChoosable, 0) << "only a fill is offered without columns or lettering";
    choices.stitchType = ShadowChoices::kFill;
    ASSERT_TRUE(CreateShadow(document, choices));

    CDesign& design = shadowed.Design();
    ASSERT_EQ(design.GetChildCount(), 2);
    auto* fill = dynamic_cast<CShadowFill2*>(design.GetChild(0));
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->GetKindName(), "ShadowFill");
    ASSERT_FALSE(fill->Fills().empty());
    ASSERT_FALSE(fill->Stitches().empty());
    RenderStitchArray("shadow-fill-of-a-square", fill->Stitches());
    // The shadow is the band that the shifted square leaves beside it, reaching the overlap (8) under the
    // square; the way between its parts may pass under the square, but never outside the shifted square.
    CRect2D rect;
    fill->GetBoundingRect(rect, 0);
    // The shifted square spans 17.68 to 317.68 in x and begins at -17.68 in y. Its left edge still
    // shows because the band along the bottom starts there.
    EXPECT_NEAR(rect.left, kShift, 2.0);
    EXPECT_NEAR(rect.right, 300 + kShift, 2.0);
    EXPECT_NEAR(rect.bottom, -kShift, 2.0);
    // The band starts 8 inside the square's right and lower edges, at 300 - 8 = 292 and 0 + 8 = 8,
    // and both limits are eased by 1. Of 100 stitches at least 91 must lie in it; the rest are
    // left for the way between the parts.
    int inBand = 0;
    for (const CExpandedPoint& stitch : fill->Stitches()) {
        const CPoint2D p = stitch.GetPoint2D();
        EXPECT_TRUE(p.x > kShift - 1 && p.x < 300 + kShift + 1 && p.y > -kShift - 1 && p.y < 300 - kShift + 1)
            << p.x << "," << p.y;
        inBand += p.x > 292 - 1 || p.y < 8 + 1;
    }
    EXPECT_GT(inBand, static_cast<int>(fill->Stitches().size()) * 9 / 10);
}

TEST(Shadow, ACrossStitchCastsNoShadowAndAFillBesideItStillDoes)
{
    // Cells painted in two colour numbers: taken into a shadow fill, the grid's own stitches and colour changes
    // would be sewn again as the shadow, leaving empty colour blocks in the machine file.
    auto grid = std::make_unique<CCrossStitchWalk>();
    grid->SetRange({0, 0, 9, 9});
    for (int column = 0; column < 10; ++column) {
        grid->PaintCell(column, 2, 2);
        grid->PaintCell(column, 6, 5);
    }
    grid->GenerateCrossStitches();
    ShadowDocument lone(Objects(std::move(grid)));
    EXPECT_FALSE(CanCreateShadow(lone.document));

    auto besideGrid = std::make_unique<CCrossStitchWalk>();
    besideGrid->SetRange({0, 0, 9, 9});
    besideGrid->PaintCell(4, 4, 2);
    besideGrid->GenerateCrossStitches();
    // The grid and the square are both selected. One object able to cast a shadow is enough for
    // CanCreateShadow; the grid beside it neither prevents the shadow nor adds to it.
    ShadowDocument mixed(Objects(std::move(besideGrid), Square(0, 0, 300)));
    COru4Doc& document = mixed.document;
    ASSERT_TRUE(CanCreateShadow(document));
    ShadowChoices choices = LoadShadowChoices(document);
    choices.stitchType = ShadowChoices::kFill;
    ASSERT_TRUE(CreateShadow(document, choices));
    // Searched for by type, so the test does not depend on where the shadow was placed relative to
    // the grid.
    CShadowFill2* fill = mixed.Fill();
    ASSERT_NE(fill, nullptr);
    ASSERT_FALSE(fill->Stitches().empty());
    for (const CExpandedPoint& stitch : fill->Stitches())
        EXPECT_NE(stitch.GetFunction(), ExpandedFunction::ColorChange);
    CRect2D rect;
    fill->GetBoundingRect(rect, 0);
    EXPECT_NEAR(rect.left, kShift, 2.0) << "the shadow is the square's alone";
    EXPECT_NEAR(rect.right, 300 + kShift, 2.0);
}

TEST(Shadow, AShadowCoveredWholeIsEmptyAndAFailedOneChangesNothing)
{
    ShadowDocument covered(Objects(Square(0, 0, 300)));
    ShadowChoices choices = LoadShadowChoices(covered.document);
    choices.stitchType = ShadowChoices::kFill;
    // Without an offset the shadow lies exactly under its square, and without an overlap nothing
    // beneath the square is kept, so the whole area is cut away. This still counts as success: the
    // shadow fill is in the design, with no fills and no stitches.
    choices.offset = 0.0;
    choices.overlap = 0.0;
    ASSERT_TRUE(CreateShadow(covered.document, choices));
    ASSERT_NE(covered.Fill(), nullptr);
    EXPECT_TRUE(covered.Fill()->Fills().empty());
    EXPECT_TRUE(covered.Fill()->Stitches().empty());

    // An outline without area has a satin shadow, a copy, but no fill shadow. The satin copy stays then, and no
    // step is recorded.
    auto flat = std::make_unique<COutlineGroup>(nullptr);
    flat->AddFillOutline({{0, 0}, {100, 0}, {200, 0}});
    flat->CalcWireframeAt({}, 4);
    ShadowDocument walked(Objects(std::move(flat)));
    COru4Doc& document = walked.document;
    ShadowChoices satin = LoadShadowChoices(document);
    ASSERT_TRUE(CreateShadow(document, satin));
    ASSERT_EQ(walked.Design().GetChildCount(), 2);
    document.Selection() = {walked.Design().GetChild(1)};
    ShadowChoices asFill = LoadShadowChoices(document);
    asFill.stitchType = ShadowChoices::kFill;
    // With 0 a new shadow is asked for in place of the linked one, which would normally make way.
    // As the fill cannot be made, the satin copy has to be still there afterwards.
    asFill.editingExisting = 0;
    RecordingPrompts prompts;
    // The prompts are handed over as a plain pointer to a local object, so they are withdrawn
    // right after the call. They collect what the user would be told, which has to be one message
    // for the one failure.
    SetCurrentPrompts(&prompts);
    const std::size_t steps = document.UndoSteps().size();
    EXPECT_FALSE(CreateShadow(document, asFill));
    SetCurrentPrompts(nullptr);
    EXPECT_EQ(document.UndoSteps().size(), steps);
    ASSERT_EQ(walked.Design().GetChildCount(), 2);
    EXPECT_TRUE(walked.Design().GetChild(0)->m_bIsShadow) << "the old shadow is kept";
    EXPECT_EQ(prompts.Messages().size(), 1u);
}

TEST(Shadow, AChangedAngleRebuildsTheShadowAndKeptValuesUpdateIt)
{
    ShadowDocument shadowed(Objects(Walk({{0, 0}, {200, 100}})));
    COru4Doc& document = shadowed.document;
    ASSERT_TRUE(CreateShadow(document, LoadShadowChoices(document)));
    COutlines* walk = shadowed.Design().GetChild(1);
    document.Selection() = {walk};
    ShadowChoices kept = LoadShadowChoices(document);
    // The walk already has a shadow, so LoadShadowChoices has set editingExisting to 1, and it
    // stays that way here. The new overlap therefore goes into the existing pair, and the design
    // keeps its two children.
    kept.overlap = 3.0;
    ASSERT_TRUE(CreateShadow(document, kept));
    ASSERT_EQ(shadowed.Design().GetChildCount(), 2) << "updated in place";
    EXPECT_EQ(walk->GetShadowParams()->m_dShadowOverlap, 3.0);

    document.Selection() = {walk};
    ShadowChoices turned = LoadShadowChoices(document);
    turned.angle = 90.0;
    turned.editingExisting = 0;
    ASSERT_TRUE(CreateShadow(document, turned));
    ASSERT_EQ(shadowed.Design().GetChildCount(), 2) << "the old copy made way for the new one";
    COutlines& copy = *shadowed.Design().GetChild(0);
    // At 90 degrees the offset points straight up: x gets 25 * cos 90 = 0 and y gets 25 * sin 90 =
    // 25. The caster never moves, so its pointer from before both calls still serves for the
    // comparison.
    EXPECT_NEAR(FirstPoint(copy).x - FirstPoint(*walk).x, 0.0, 0.01);
    EXPECT_NEAR(FirstPoint(copy).y - FirstPoint(*walk).y, 25.0, 0.01);
}

/// Moves the objects by (dx, dy) as one undo step, as a drag of the selection does.
void MoveAsOneStep(COru4Doc& document, std::vector<COutlines*> objects, double dx, double dy)
{
    // The step is made before the objects change, because it has to hold the state that Undo
    // returns to. Made after the loop, it would record the moved objects and undoing it would move
    // nothing back.
    auto step = std::make_unique<CActionOutlines>(document, ActionMode::Objects, nullptr, &objects);
    CAffineTransformation shift;
    shift.Translate(dx, dy);
    for (COutlines* object : objects) {
        object->Transform(shift, 0);
        object->CalcWireframeAt({}, 4);
        object->GenerateStitches(1);
    }
    document.Commit(std::move(step), HintObjectsChanged, 0);
}

CRect2D ShadowRect(CShadowFill2& fill)
{
    CRect2D rect;
    fill.GetBoundingRect(rect, 0);
    return rect;
}

TEST(Shadow, AShadowFillFollowsWhatCastsItWithinTheSameUndoStep)
{
    ShadowDocument shadowed(Objects(Square(0, 0, 300), Square(600, 0, 200)));
    COru4Doc& document = shadowed.document;
    ShadowChoices choices = LoadShadowChoices(document);
    choices.stitchType = ShadowChoices::kFill;
    choices.angle = 0.0;
    choices.offset = 40.0;
    ASSERT_TRUE(CreateShadow(document, choices));
    // The shadow has become child 0, so the squares are now children 1 and 2. The right one spans
    // 600 to 800 in x, and an offset of 40 at angle 0 puts the shadow's right edge at 840.
    COutlines* right = shadowed.Design().GetChild(2);
    EXPECT_NEAR(ShadowRect(*shadowed.Fill()).right, 840.0, 2.0) << "the dialog's offset places the shadow";
    const std::size_t steps = document.UndoSteps().size();

    MoveAsOneStep(document, {right}, 0.0, 500.0);
    EXPECT_EQ(document.UndoSteps().size(), steps + 1) << "the shadow is no step of its own";
    EXPECT_NEAR(ShadowRect(*shadowed.Fill()).top, 700.0, 2.0) << "the shadow went up with the square";
    // The moved square covers 600 to 800 in x and 500 to 700 in y. The test area is 10 smaller on
    // every side, more than the overlap of 8, so stitches that merely reach under the edge are not
    // counted. Fewer than a tenth may lie further in.
    int underTheSquare = 0;
    for (const CExpandedPoint& stitch : shadowed.Fill()->Stitches()) {
        const CPoint2D p = stitch.GetPoint2D();
        underTheSquare += p.x > 610 && p.x < 790 && p.y > 510 && p.y < 690;
    }
    EXPECT_LT(underTheSquare, static_cast<int>(shadowed.Fill()->Stitches().size()) / 10) << "cut from the moved square";
    RenderStitchArray("shadow-fill-after-a-move", shadowed.Fill()->Stitches());

    // With the right square back at 0 to 200, the highest edge is that of the left square, 300.
    // Redo brings back 200 + 500 = 700. The shadow has to change in both directions without a step
    // of its own.
    document.Undo();
    EXPECT_NEAR(ShadowRect(*shadowed.Fill()).top, 300.0, 2.0) << "undone together";
    document.Redo();
    EXPECT_NEAR(ShadowRect(*shadowed.Fill()).top, 700.0, 2.0);

    // A step that leaves the casters as they were leaves the shadow's fills alone; with one caster deleted the
    // shadow is the other's alone.
    const COutlines* firstFill = shadowed.Fill()->Fills().front().get();
    auto untouched = std::make_unique<CActionOutlines>(document, ActionMode::Project);
    document.Commit(std::move(untouched), HintObjectsChanged, 0);
    EXPECT_EQ(shadowed.Fill()->Fills().front().get(), firstFill);

    COutlines* left = shadowed.Design().GetChild(1);
    auto removal = std::make_unique<CActionOutlines>(document, ActionMode::Project);
    // The selection is emptied before the square is taken out, so it cannot keep a pointer to an
    // object that has left the design. The right square is then the one caster, and its shadow
    // begins at 600 + 40 = 640.
    document.Selection().clear();
    shadowed.Design().TakeChild(left);
    document.Commit(std::move(removal), HintReplacedElements, 0);
    EXPECT_NEAR(ShadowRect(*shadowed.Fill()).left, 640.0, 2.0);
}

/// The shadow fill in the design; none when it holds none.
CShadowFill2* ShadowFillIn(CDesign& design)
{
    for (const auto& child : design.Children())
        if (auto* fill = dynamic_cast<CShadowFill2*>(child.get()))
            return fill;
    return nullptr;
}

TEST(Shadow, AReopenedShadowFillMovesWithItsFirstMove)
{
    ShadowDocument shadowed(Objects(Square(0, 0, 300)));
    ShadowChoices choices = LoadShadowChoices(shadowed.document);
    choices.stitchType = ShadowChoices::kFill;
    ASSERT_TRUE(CreateShadow(shadowed.document, choices));
    ScratchFolder folder("shadow-move");
    const auto path = folder.Path() / "Shadowed.ziv";
    ASSERT_TRUE(shadowed.document.SaveToPath(path));
    COru4Doc reopened;
    ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
    CShadowFill2* fill = ShadowFillIn(*reopened.GetDesign(0));
    ASSERT_NE(fill, nullptr);
    const CRect2D before = ShadowRect(*fill);
    const CPoint2D firstStitch = fill->Stitches().front().GetPoint2D();

    // The shadow is moved directly, with no undo step and no Commit, while its square stays at 0
    // to 300. This is its first change since loading, when it still holds the fills read from the
    // file, and both edges must travel the full 500.
    fill->Move(500, 0);
    fill->GenerateStitches(1);
    const CRect2D after = ShadowRect(*fill);
    EXPECT_NEAR(after.left, before.left + 500, 2.0) << "moved from under its square, the shadow shows whole";
    EXPECT_NEAR(after.right, before.right + 500, 2.0);
    // A loose bound, because the uncovered shadow has a larger area to fill and its first stitch
    // need not be the earlier one shifted by 500.
    EXPECT_GT(fill->Stitches().front().GetX2D(), firstStitch.x + 100);
}

TEST(Shadow, CopiesOfAShadowedDesignAreShadowedAlikeAndLaterEditsLeaveTheirShadowsBe)
{
    ShadowDocument shadowed(Objects(Square(0, 0, 300)));
    COru4Doc& document = shadowed.document;
    ShadowChoices choices = LoadShadowChoices(document);
    choices.stitchType = ShadowChoices::kFill;
    ASSERT_TRUE(CreateShadow(document, choices));
    const CRect2D source = ShadowRect(*shadowed.Fill());

    constexpr double kPitch = 1000.0;
    // Three designs in one row: the copies lie 1000 and 2000 to the right of the first at the same
    // height. Each shadow's left and right edges are therefore the first one's plus index * 1000.
    CStepAndRepeat(document).ApplyLayout(3, 1, 0, kPitch, kPitch);
    ASSERT_EQ(document.GetDesignCount(), 3);
    std::vector<const COutlines*> fills;
    for (int index = 0; index < 3; ++index) {
        CShadowFill2* fill = ShadowFillIn(*document.GetDesign(index));
        ASSERT_NE(fill, nullptr);
        const CRect2D rect = ShadowRect(*fill);
        const double shift = index * kPitch;
        EXPECT_NEAR(rect.left, source.left + shift, 2.0) << index;
        EXPECT_NEAR(rect.right, source.right + shift, 2.0) << index;
        EXPECT_NEAR(rect.top, source.top, 2.0) << index;
        for (const auto& part : fill->Fills())
            fills.push_back(part.get());
    }

    // An edit elsewhere makes no shadow again: each still has the fills it had.
    auto step = std::make_unique<CActionOutlines>(document, ActionMode::Project);
    document.GetDesign(0)->SetName("Renamed");
    document.Commit(std::move(step), HintObjectsChanged, 0);
    // The fills of all three designs are gathered in the same order as before and compared by
    // address, so a single rebuilt fill in any design makes the two lists differ.
    std::vector<const COutlines*> kept;
    for (int index = 0; index < 3; ++index)
        for (const auto& part : ShadowFillIn(*document.GetDesign(index))->Fills())
            kept.push_back(part.get());
    EXPECT_EQ(kept, fills);
}

TEST(Shadow, TheFillIsOrderedFromItsEntryAndALoadedOneSkipsItsFirstRebuild)
{
    ShadowDocument shadowed(Objects(Square(0, 0, 300), Square(2000, 0, 300)));
    COru4Doc& document = shadowed.document;
    ShadowChoices choices = LoadShadowChoices(document);
    choices.stitchType = ShadowChoices::kFill;
    ASSERT_TRUE(CreateShadow(document, choices));
    CShadowFill2* fill = shadowed.Fill();
    ASSERT_NE(fill, nullptr);
    EXPECT_TRUE(fill->IsSequenced());
    // Finds the left edge of the first part that is an outline group and passes over parts of
    // other kinds. The squares start at 0 and 2000, so the value tells which square's shadow that
    // part belongs to.
    const auto firstFillX = [&fill] {
        for (const auto& part : fill->Fills())
            if (dynamic_cast<COutlineGroup*>(part.get())) {
                CRect2D rect;
                part->GetBoundingRect(rect, 0);
                return rect.left;
            }
        return -1.0;
    };
    // The shadow runs from its entry to its exit: moving them turns the order round.
    const auto move = [&fill](DigitizePoint* point, double x) {
        // AddPointAt is given the distance to move and not the target, so the point's present
        // place is subtracted first: a point at x = 30 that should go to 100 gets 70.
        const CPoint2D at = point->GetPoint();
        fill->AddPointAt(point, x - at.x, 100 - at.y);
    };
    for (const double x : {2100.0, 100.0}) {
        move(fill->GetExitPointPtr(), x);
        move(fill->GetEntryPointPtr(), 2200.0 - x);
        // Moving the end points takes away the sequenced state, and GenerateStitches restores it
        // by ordering the fills again. The two x values add up to 2200, so the points lie at
        // opposite squares in both passes.
        EXPECT_FALSE(fill->IsSequenced());
        fill->GenerateStitches(1);
        EXPECT_TRUE(fill->IsSequenced());
        EXPECT_NEAR(firstFillX(), x < 1000 ? 0.0 : 2000.0, 30.0) << x;
    }

    auto read = std::make_unique<CShadowFill2>();
    KeyedRoundTrip(*fill, *read, KeyedForm::Xml);
    EXPECT_EQ(read->Fills().size(), fill->Fills().size());
    EXPECT_FALSE(read->Stitches().empty());
    // The value serves as a mark on one fill: it lasts as long as that fill is kept and is gone
    // once a rebuild has replaced it. The first RebuildShadow after reading must keep the fills
    // that were read, and the second must make new ones.
    read->Fills().front()->m_nStoredValue4 = 12345;
    read->RebuildShadow();
    EXPECT_EQ(read->Fills().front()->m_nStoredValue4, 12345) << "the first rebuild of a loaded shadow is skipped";
    read->RebuildShadow();
    EXPECT_NE(read->Fills().front()->m_nStoredValue4, 12345);

    // The native file keeps the shadow fill and its links.
    ScratchFolder folder("shadow");
    const auto path = folder.Path() / "Shadowed.ziv";
    ASSERT_TRUE(document.SaveToPath(path));
    COru4Doc reopened;
    ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
    CDesign& design = *reopened.GetDesign(0);
    auto* loaded = dynamic_cast<CShadowFill2*>(design.GetChild(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->m_bIsShadow);
    EXPECT_EQ(loaded->Fills().size(), fill->Fills().size());
    EXPECT_EQ(loaded->TopOutlines().size(), fill->TopOutlines().size());
    EXPECT_EQ(loaded->Stitches().size(), fill->Stitches().size());
    // Addresses from before saving mean nothing in the reopened document, so the link between
    // square and shadow has to survive as an equal id on both.
    EXPECT_EQ(design.GetChild(1)->GetShadowParams()->m_nUniqueId, loaded->GetShadowParams()->m_nUniqueId);
}

TEST(Shadow, ALoneLetteringsSatinCopyRunsTheOtherWayWithRunsBetweenItsLetters)
{
    RegisterDocumentFixtures();
    RegisterLetteringClasses();
    TempFolder folder;
    CPrjDefaults defaults;
    ASSERT_TRUE(WriteFixtureAlphabet(folder.Path() / "Fixture.ofa", defaults));
    CAlphabetMap map{folder.Path()};
    CAlphabetLetterSource source{map};
    // The letters are looked up through the current source, so it is set before the text and stays
    // set while CreateShadow makes the copy. It points at a local object and is cleared at the end
    // of the test.
    SetCurrentLetterSource(&source);
    auto lettering = std::make_unique<CLettering>(&defaults);
    CAlphabetIdentifier alphabet;
    alphabet.AlphabetName = "Fixture";
    alphabet.AlphabetType = CAlphabetMap::ofaType;
    lettering->SetAlphabet(alphabet, false);
    lettering->SetHeight(100.0);
    lettering->SetText(u"AB");
    // Read now because the lettering is moved into the document on the next line, which leaves
    // this pointer null.
    const int order = lettering->Params().HorizontalStitchOrder;
    ShadowDocument shadowed(Objects(std::move(lettering)));
    COru4Doc& document = shadowed.document;
    ShadowChoices choices = LoadShadowChoices(document);
    EXPECT_EQ(choices.letteringMode, 1);
    EXPECT_EQ(choices.stitchTypeChoosable, 1);
    ASSERT_TRUE(CreateShadow(document, choices));
    ASSERT_EQ(shadowed.Design().GetChildCount(), 2);
    auto* copy = dynamic_cast<CLettering*>(shadowed.Design().GetChild(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->m_bIsShadow);
    // The copy's stitch order is 2 when the lettering's is 1, and 1 otherwise, so the two never
    // share a direction.
    EXPECT_EQ(copy->Params().HorizontalStitchOrder, order == 1 ? 2 : 1);
    EXPECT_EQ(copy->Params().ConnectionType, 2);
    SetCurrentLetterSource(nullptr);
}

TEST(Shadow, APastedCopyOfAShadowedFillHasAShadowOfItsOwn)
{
    ShadowDocument shadowed(Objects(Square(0, 0, 300)));
    COru4Doc& document = shadowed.document;
    ShadowChoices choices = LoadShadowChoices(document);
    choices.stitchType = ShadowChoices::kFill;
    choices.angle = 0.0;
    choices.offset = 40.0;
    ASSERT_TRUE(CreateShadow(document, choices));
    // CreateShadow changes the selection, so the square and its shadow are selected again to be
    // copied as a pair. The paste puts the new shadow at child 2 and the new square at child 3.
    shadowed.SelectAll();
    CMemoryClipboard system;
    COru4Clipboard clipboard(system);
    ASSERT_TRUE(CopySelection(document, clipboard));
    ASSERT_EQ(PasteObjects(document, clipboard), 2);
    ASSERT_EQ(shadowed.Design().GetChildCount(), 4);
    CShadowFill2* original = shadowed.Fill();
    auto* copy = dynamic_cast<CShadowFill2*>(shadowed.Design().GetChild(2));
    ASSERT_NE(copy, nullptr);
    const CRect2D originalBefore = ShadowRect(*original);

    // The pasted square goes from 0 to 300 up to 1000 to 1300 in y. At angle 0 a shadow is level
    // with its caster, so the pasted shadow must span the same heights. If the pasted pair still
    // shared the first pair's id, the first shadow could be changed by this move as well.
    MoveAsOneStep(document, {shadowed.Design().GetChild(3)}, 0.0, 1000.0);
    EXPECT_NEAR(ShadowRect(*copy).bottom, 1000.0, 2.0) << "the pasted shadow follows the pasted fill alone";
    EXPECT_NEAR(ShadowRect(*copy).top, 1300.0, 2.0);
    EXPECT_NEAR(ShadowRect(*original).top, originalBefore.top, 0.5) << "the first shadow stays with the first fill";
    EXPECT_NEAR(ShadowRect(*original).bottom, originalBefore.bottom, 0.5);
}

} // namespace
} // namespace corvantia::testing
