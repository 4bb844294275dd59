/*
 * Tests a fill that is sewn as satin columns, from building it out of an outline to storing,
 * recolouring, transforming and editing it. SatinFill digitizes an outline, switches the satin on
 * and generates stitches; the tests then read the satin's pieces, the interpreter behind them and
 * the stitches of the fill. Geometry is judged by FarthestOutside, and changes to the analysis by
 * comparing ControlPoints before and after. The SatinEditing fixture drives the handles with
 * scripted events, which have to be queued before the call that consumes them. Anything that
 * reaches into the analysis needs a satin whose interpreter is still there.
 */
#include "objects/columns/CmplxSatin.h"
#include "../ArchiveHelpers.h"
#include "../RecordingRenderer.h"
#include "../ScriptedEditView.h"
#include "FillChecks.h"
#include "generator/params/ObjectTypeCodes.h"
#include "interpreter/interface/OIInterface.h"
#include "interpreter/interface/OIOutput.h"
#include "interpreter/satin/AutoComplexSatin.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/design/Design.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/fills/CmplxFill.h"
#include "objects/interpret/ComplexSatinShape.h"
#include "platform/graphics/PictureSurface.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

namespace corvantia::testing {
namespace {

using interpreter::CAutoComplexSatin;
using interpreter::CDPoint;

constexpr short kStart = 30;
constexpr short kCorner = 2;

/// A Y of three arms 60 units wide, counter-clockwise, standing on its stem.
std::vector<CPoint2D> YShape(double scale = 1.0)
{
    // The ring is left open, with the last point joining back to the first. The stem spans x from
    // -30 to 30, and an arm's end runs from (250, 520) to (208, 562), a length of about 59.4.
    // Index 4 is that outer arm corner, which SatinFill uses as the exit.
    std::vector<CPoint2D> points{
        {-30, 0}, {30, 0}, {30, 300}, {250, 520}, {208, 562}, {0, 354}, {-208, 562}, {-250, 520}, {-30, 300}};
    // Scaling is about the origin, so the foot of the stem stays on y = 0 and the Y stays centred
    // on x = 0 at every size.
    for (CPoint2D& p : points)
        p = CPoint2D(p.x * scale, p.y * scale);
    return points;
}

// Takes an outline of at least five points, because the exit is read from index 4. The steps build
// on each other: points, then entry and exit, then the wireframe, then the satin, then the
// stitches. The fill is given the address of the defaults, so callers keep them alive longer than
// the fill.
std::unique_ptr<CCmplxFill> SatinFill(const CPrjDefaults& defaults, const std::vector<CPoint2D>& outline)
{
    auto fill = std::make_unique<CCmplxFill>(&defaults);
    for (std::size_t i = 0; i < outline.size(); ++i)
        fill->AddManualPoint(std::make_unique<DigitizePoint>(outline[i], i == 0 ? kStart : kCorner));
    fill->SetEntryPoint(outline.front());
    fill->SetExitPoint(outline[4]);
    fill->CalcWireframeAt({}, 4);
    fill->UseComplexSatin(true, &defaults, SatinKind::kColumns);
    fill->GenerateStitches(1);
    return fill;
}

// Even-odd test: counts the edges crossed by a ray from p towards larger x, each crossing flipping
// the answer. The index j trails i by one and starts at the last point, which closes the ring. An
// empty polygon never enters the loop and yields false.
bool InsidePolygon(const std::vector<CPoint2D>& polygon, const CPoint2D& p)
{
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const CPoint2D& a = polygon[i];
        const CPoint2D& b = polygon[j];
        // Comparing both ends with the same strict test counts a vertex lying on the ray for one
        // side only, so it is not crossed twice. It also rules out horizontal edges before the
        // division by b.y - a.y, which would be zero for them.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

/// How far a stitch strays outside the outline, measured on a grid around it.
double FarthestOutside(const std::vector<CPoint2D>& polygon, const StitchArray& stitches)
{
    // Points inside add nothing; any other point adds its distance to the nearest edge, and the
    // largest one is returned. Only the needle points are measured, not the thread between them.
    // An empty array gives 0 and would pass any limit, so a caller needs its own check that there
    // are stitches.
    double worst = 0.0;
    for (const CExpandedPoint& stitch : stitches) {
        const CPoint2D p = stitch.GetPoint2D();
        if (InsidePolygon(polygon, p))
            continue;
        double nearest = 1e300;
        for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
            const CPoint2D d = polygon[i] - polygon[j];
            // Projects p onto the edge and clamps to its ends, so beyond a corner the distance is
            // to the corner itself. For the edge from (-30, 0) to (30, 0) and p = (0, -2), t is
            // 1800 / 3600 = 0.5, the foot is (0, 0) and the distance 2. Neighbouring points must
            // differ, since the edge's squared length is the divisor.
            const double t
                = std::clamp(((p - polygon[j]).x * d.x + (p - polygon[j]).y * d.y) / (d.x * d.x + d.y * d.y), 0.0, 1.0);
            nearest = std::min(nearest, p.Distance(polygon[j] + d * t));
        }
        worst = std::max(worst, nearest);
    }
    return worst;
}

int CountOfType(const CCmplxSatin& satin, int type)
{
    int count = 0;
    for (const auto& piece : satin.Pieces())
        count += piece->ObjectType() == type ? 1 : 0;
    return count;
}

// The satin must hold an interpreter when this is called. The cast is to a reference, so an
// analysis of another class throws std::bad_cast and fails the test instead of yielding null. The
// result is mutable even though the satin is const, and the editing tests use that to set a
// selection.
CAutoComplexSatin& Analysis(const CCmplxSatin& satin)
{
    return dynamic_cast<CAutoComplexSatin&>(*satin.Interpreter()->SatinInterpreter());
}

TEST(CmplxSatin, ABranchedFillSewsAsColumnsInsideItsOutline)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    const std::unique_ptr<CCmplxFill> fill = SatinFill(defaults, YShape());
    const CCmplxSatin* satin = fill->GetComplexSatin();
    ASSERT_NE(satin, nullptr);
    // The two upper arms, one running on down the stem.
    EXPECT_EQ(CountOfType(*satin, ObjectTypeCode::kColumnMatched), 2);
    EXPECT_EQ(fill->GetName().find("Complex Column") != std::string::npos, true);
    // Checked before the distance, because a handful of stitches could lie inside the outline
    // without covering the Y.
    ASSERT_GT(fill->Stitches().size(), 300u);
    EXPECT_LE(FarthestOutside(YShape(), fill->Stitches()), 3.0);
    // Across the stem the satin runs straight over, not fanned from one corner.
    int across = 0;
    int slanted = 0;
    const StitchArray& stitches = fill->Stitches();
    for (std::size_t i = 1; i < stitches.size(); ++i) {
        const CPoint2D a = stitches[i - 1].GetPoint2D();
        const CPoint2D b = stitches[i].GetPoint2D();
        // Keeps stitches that cross the plain part of the stem: both ends between y = 20 and 250,
        // clear of the foot and of the branching that starts at 300, and at least 40 of the 60
        // units wide. Short steps along an edge drop out here.
        if (std::max(a.y, b.y) > 250.0 || std::min(a.y, b.y) < 20.0 || std::abs(b.x - a.x) < 40.0)
            continue;
        ++across;
        // A stitch from (-30, 100) to (30, 104) rises by 4 and counts as straight; one rising by
        // more than 15 would be part of a fan.
        slanted += std::abs(b.y - a.y) > 15.0 ? 1 : 0;
    }
    // Without a minimum number of crossings, finding no slanted one would prove nothing.
    EXPECT_GT(across, 40);
    EXPECT_EQ(slanted, 0);
    RenderStitchArray("complex-satin-y", fill->Stitches());
}

TEST(CmplxSatin, ACombSewsItsTeethAsColumnsInsideItsOutline)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    // Starts with the bottom edge of the back and the outer side and top of the rightmost tooth.
    // The loop then walks leftwards, adding each gap and the tooth beyond it, so the outline stays
    // counter-clockwise.
    std::vector<CPoint2D> comb{{0, 0}, {1000, 0}, {1000, 600}, {940, 600}};
    for (int tooth = 3; tooth >= 0; --tooth) {
        // Teeth stand 235 apart and are 60 wide. For tooth 3, left is 705: the gap's floor runs
        // from (940, 60) to (765, 60), then the tooth goes up to (765, 600) and across to (705,
        // 600).
        const double left = tooth * 235.0;
        comb.insert(comb.end(), {{left + 235.0, 60}, {left + 60, 60}, {left + 60, 600}, {left, 600}});
    }
    const std::unique_ptr<CCmplxFill> fill = SatinFill(defaults, comb);
    // The three inner teeth, and the back with the two outer teeth.
    EXPECT_EQ(CountOfType(*fill->GetComplexSatin(), ObjectTypeCode::kColumnMatched), 4);
    ASSERT_GT(fill->Stitches().size(), 1000u);
    EXPECT_LE(FarthestOutside(comb, fill->Stitches()), 3.0);
    // The thread runs inside too: from one tooth to the next it goes along the back, never across the gaps.
    StitchArray halfway;
    const StitchArray& stitches = fill->Stitches();
    // Midpoints catch a stitch whose ends both lie in teeth while its thread crosses a gap. From
    // (30, 400) to (265, 400) the midpoint is (147.5, 400), which is 87.5 from the nearest edge
    // and far over the limit of 3.
    for (std::size_t i = 1; i < stitches.size(); ++i)
        halfway.emplace_back(0, (stitches[i - 1].GetPoint2D() + stitches[i].GetPoint2D()) * 0.5);
    EXPECT_LE(FarthestOutside(comb, halfway), 3.0);
    RenderStitchArray("complex-satin-comb", fill->Stitches());
}

TEST(CmplxSatin, ASmallFillIsInterpretedEnlargedAndBroughtBack)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    struct Case {
        double scale;
        double interpreted;
    };
    // A Y 562 units high is interpreted as it is; one of a tenth of that three times as large.
    for (const Case c : {Case{1.0, 1.0}, Case{0.1, 3.0}}) {
        SCOPED_TRACE(c.scale);
        const std::unique_ptr<CCmplxFill> fill = SatinFill(defaults, YShape(c.scale));
        const CCmplxSatin& satin = *fill->GetComplexSatin();
        EXPECT_DOUBLE_EQ(satin.Interpreter()->GetScale(), c.interpreted);
        // The pieces are made at the enlarged size, so the satin's transformation has to carry the
        // inverse factor, a third for the small Y, to bring them back to the fill's own size.
        EXPECT_NEAR(satin.GetSatinTransformation().GetScaleX(), 1.0 / c.interpreted, 1e-12);
        ASSERT_FALSE(fill->Stitches().empty());
        // The limit shrinks with the shape but keeps one unit of slack: 4.0 for the full Y and 1.3
        // for the one of a tenth.
        EXPECT_LE(FarthestOutside(YShape(c.scale), fill->Stitches()), 3.0 * c.scale + 1.0);
    }
}

TEST(CmplxSatin, ReuseMovesTheEntryAndExitWithoutSendingTheOutlineAgain)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    const std::unique_ptr<CCmplxFill> fill = SatinFill(defaults, YShape());
    CCmplxSatin& satin = *fill->GetComplexSatin();
    // Kept only to compare addresses: the same pointer after a reuse shows that the interpreter
    // was not replaced.
    const interpreter::COIInterface* kept = satin.Interpreter();
    // The middle of the left arm's end, halfway between (-208, 562) and (-250, 520), whereas
    // SatinFill had put the exit on the right arm.
    fill->SetExitPoint({-229, 541});
    satin.Regenerate(CCmplxSatin::kReuse);
    EXPECT_EQ(satin.Interpreter(), kept);
    // The analysis works in units of its own, so its coordinates are multiplied by kPointsToDesign
    // before they are compared with design positions.
    const CDPoint exit = Analysis(satin).m_Processor.m_GroupEnds.front().ptExit;
    EXPECT_NEAR(exit.x * interpreter::kPointsToDesign, -229, 1e-9);
    EXPECT_NEAR(exit.y * interpreter::kPointsToDesign, 541, 1e-9);
    // A rebuild is only asked to leave an interpreter behind. Comparing with the kept address
    // would show little, since a new object can be allocated where the old one was.
    satin.Regenerate(CCmplxSatin::kRebuild);
    EXPECT_NE(satin.Interpreter(), nullptr);
}

TEST(CmplxSatin, AStoredFillReloadsWithItsSatinAndStandsInADesignAsItsColumns)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    const std::unique_ptr<CCmplxFill> fill = SatinFill(defaults, YShape());
    const std::size_t pieces = fill->GetComplexSatin()->Pieces().size();
    std::unique_ptr<CCmplxFill> copy = RoundTrip(*fill);
    ASSERT_NE(copy, nullptr);
    CCmplxSatin* satin = copy->GetComplexSatin();
    ASSERT_NE(satin, nullptr);
    // The back pointer must name the reloaded fill; pointing at the source fill would leave it
    // dangling once that fill is gone.
    EXPECT_EQ(satin->GetOwner(), copy.get());
    EXPECT_EQ(satin->GetKind(), SatinKind::kColumns);
    EXPECT_EQ(satin->Pieces().size(), pieces);
    ASSERT_NE(satin->Interpreter(), nullptr);
    EXPECT_EQ(
        Analysis(*satin).m_Processor.m_Columns.size(), Analysis(*fill->GetComplexSatin()).m_Processor.m_Columns.size());

    // Ownership of the pieces passes to the caller here. They are therefore compared with the
    // source fill and with the count taken before storing.
    std::vector<std::unique_ptr<COutlines>> objects = copy->TakeComplexSatinObjects();
    ASSERT_EQ(objects.size(), pieces);
    for (const auto& object : objects) {
        EXPECT_EQ(object->GetColorInfoCopy().m_nColorIndex, fill->GetColorInfoCopy().m_nColorIndex);
        EXPECT_FALSE(object->Stitches().empty());
    }

    // A satin whose pieces were never built stores none and builds them when it is next sewn.
    fill->InvalidateComplexSatin();
    // Assigning destroys the earlier copy, so the satin pointer taken from it must not be used
    // from here on.
    copy = RoundTrip(*fill);
    EXPECT_TRUE(copy->GetComplexSatin()->Pieces().empty());
    EXPECT_EQ(copy->GetComplexSatin()->Interpreter(), nullptr);
    copy->GenerateStitches(1);
    EXPECT_EQ(copy->GetComplexSatin()->Pieces().size(), pieces);
}

TEST(CmplxSatin, AReloadedFillKeepsItsBoundsToWhatItHolds)
{
    // A fill read back holds no built guide; its bounds must still be those of its outlines and points, not the
    // whole plane an empty guide's unset bounds would give once put in order.
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    const std::unique_ptr<CCmplxFill> fill = SatinFill(defaults, YShape());
    CRect2D built;
    ASSERT_EQ(fill->GetFullBoundingRect(built), 1);
    const std::unique_ptr<CCmplxFill> copy = RoundTrip(*fill);
    ASSERT_NE(copy, nullptr);
    CRect2D reloaded;
    ASSERT_EQ(copy->GetFullBoundingRect(reloaded), 1);
    // Accepts the two edges in either order, so the check does not depend on whether top or bottom
    // has the larger y.
    const auto within
        = [](double value, double a, double b) { return value >= std::min(a, b) && value <= std::max(a, b); };
    // The reloaded bounds need only lie within the built ones, not equal them, because the fill
    // read back has no built guide to add to its extent.
    for (const double x : {reloaded.left, reloaded.right})
        EXPECT_TRUE(within(x, built.left, built.right)) << x;
    for (const double y : {reloaded.top, reloaded.bottom})
        EXPECT_TRUE(within(y, built.top, built.bottom)) << y;
}

TEST(CmplxSatin, AnOlderDesignTakingItsColoursFromThePaletteSewsTheFillAsItsColumns)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    CDesign design;
    design.AddChild(SatinFill(defaults, YShape()));
    const std::size_t pieces = dynamic_cast<CCmplxFill&>(*design.GetChild(0)).GetComplexSatin()->Pieces().size();
    // With a single piece, the child count after the colours are assigned would be the same
    // whether or not the fill had been replaced.
    ASSERT_GT(pieces, 1u);
    constexpr std::int32_t kPaletteThread = 0x3366aa;
    CColorDrawParams cursor({kPaletteThread});
    design.AssignColorsFromCursor(cursor);
    // The one fill has given way to its pieces, so the design now has as many children as the
    // satin had columns, each with the palette's thread and stitches of its own.
    ASSERT_EQ(design.GetChildCount(), static_cast<int>(pieces));
    for (const auto& child : design.Children()) {
        EXPECT_TRUE(child->IsColumnObject());
        EXPECT_EQ(child->GetColorInfoCopy().m_nColor, kPaletteThread);
        EXPECT_FALSE(child->Stitches().empty());
    }
}

TEST(CmplxSatin, AFillSewnAsASatinOffersNoStitchDirectionToEdit)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    const std::unique_ptr<CCmplxFill> fill = SatinFill(defaults, YShape());
    fill->SetSpecialPoint({0, 100}, CCmplxFill::kStageDirectionStart);
    fill->SetSpecialPoint({0, 200}, CCmplxFill::kStageDirectionEnd);
    ASSERT_NE(fill->GetDirectionStart(), nullptr);
    // Collects the points afresh on each call and looks for the direction start by address, so the
    // same question can be put before and after the satin is dropped. The earlier assertion
    // matters: without a direction start, the search would be for a null pointer.
    const auto offered = [&] {
        std::vector<DigitizePoint*> points;
        fill->CollectManualPoints(points);
        return std::find(points.begin(), points.end(), fill->GetDirectionStart()) != points.end();
    };
    EXPECT_FALSE(offered());
    fill->DropComplexSatin();
    EXPECT_TRUE(offered());
}

TEST(CmplxSatin, ALetterSatinTakesItsPiecesFromTheLetterItsInterpreterHolds)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    // This satin stands alone with no fill as owner, so its pieces can come only from the
    // interpreter handed to it below.
    CCmplxSatin satin(nullptr, &defaults);
    satin.SetKind(SatinKind::kLetter);
    auto interpreter = std::make_unique<interpreter::COIInterface>();
    double height = 400.0;
    // The call has to return 1 before the interpreter is handed over; otherwise the satin would
    // have no letter to build pieces from.
    ASSERT_EQ(interpreter->InitFont(
                  "DejaVu Sans", u'L', 0, height, 0, 1, 0, nullptr, nullptr, nullptr, nullptr, 0, nullptr, -1),
        1);
    satin.SetInterpreter(std::move(interpreter));
    satin.Regenerate(CCmplxSatin::kRebuild);
    EXPECT_GE(CountOfType(satin, ObjectTypeCode::kColumnMatched), 1);
    // Without its interpreter the satin no longer knows the letter.
    satin.FreeInterpreter();
    EXPECT_EQ(satin.GetKind(), SatinKind::kLetterDropped);
}

TEST(CmplxSatin, ItsCondensedFormIsThatOfItsPieces)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    const std::unique_ptr<CCmplxFill> fill = SatinFill(defaults, YShape());
    CondensedList list;
    EXPECT_GT(fill->GetColumnOutline(list), 0);
    CondensedList pieces;
    // Every piece appends to the same list, so its size is the sum over the pieces. Only the sizes
    // are compared, not the entries.
    for (const auto& piece : fill->GetComplexSatin()->Pieces())
        piece->GetColumnOutline(pieces);
    EXPECT_EQ(list.size(), pieces.size());
    EXPECT_FALSE(list.empty());
}

TEST(CmplxSatin, OlderVersionsStoreTheSatinInTheirLayout)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    const std::unique_ptr<CCmplxFill> fill = SatinFill(defaults, YShape());
    // Version 4 keeps the satin in its third layout, with an interpreter of the second.
    std::unique_ptr<CCmplxFill> copy = RoundTrip(*fill, 4);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetComplexSatin(), nullptr);
    ASSERT_NE(copy->GetComplexSatin()->Interpreter(), nullptr);
    EXPECT_EQ(copy->GetComplexSatin()->GetKind(), SatinKind::kColumns);
}

TEST(CmplxSatin, TransformationsKeepOrDropTheInterpreter)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    const std::unique_ptr<CCmplxFill> fill = SatinFill(defaults, YShape());
    CCmplxSatin& satin = *fill->GetComplexSatin();
    CAffineTransformation twice;
    twice.Scale(2, 2);
    // An affine change leaves the analysis usable: the interpreter stays, and the factor of 2 goes
    // into the satin's transformation.
    fill->Transform(twice, 0);
    ASSERT_NE(satin.Interpreter(), nullptr);
    EXPECT_DOUBLE_EQ(satin.GetSatinTransformation().GetScaleX(), 2.0);
    satin.Regenerate(CCmplxSatin::kReuse);
    fill->GenerateStitches(1);
    std::vector<CPoint2D> doubled = YShape(2.0);
    // Twice the usual limit of 3, because the shape and any straying of its stitches have both
    // doubled.
    EXPECT_LE(FarthestOutside(doubled, fill->Stitches()), 6.0);

    CGeneralTransformation bent; // any transformation that is not affine
    fill->Transform(bent, 0);
    // A bend cannot be expressed by the satin's affine transformation, so the interpreter is
    // dropped and the transformation returns to identity.
    EXPECT_EQ(satin.Interpreter(), nullptr);
    EXPECT_TRUE(satin.GetSatinTransformation().IsIdentity());
}

// Takes the position in design coordinates, so (60, 150) becomes device (60, -150). Key events
// leave the position at the origin and pass the key instead.
InputEvent Event(InputEventKind kind, const CPoint2D& design, int key = 0)
{
    InputEvent e;
    e.kind = kind;
    // The scripted view's device y runs downward.
    e.x = design.x;
    e.y = -design.y;
    e.key = key;
    return e;
}

/// The control points the satin writes now, as a fingerprint of its analysis.
std::vector<std::pair<int, CPoint2D>> ControlPoints(CCmplxSatin& satin)
{
    std::vector<std::pair<int, CPoint2D>> out;
    // The caller owns the returned list. Its nodes are copied into the vector first and then
    // released together, so the result outlives later changes to the satin. The satin must hold an
    // interpreter.
    interpreter::OIOutputStruct* list = satin.Interpreter()->GetControlPoints(nullptr, 0);
    for (const interpreter::OIOutputStruct* n = list; n; n = n->next)
        out.emplace_back(n->kind, CPoint2D(n->x, n->y));
    interpreter::FreeOutputList(list);
    return out;
}

// Returns copies, so positions taken before an edit can still be compared after the stitches are
// generated again.
std::vector<CPoint2D> StitchPositions(const COutlines& object)
{
    std::vector<CPoint2D> positions;
    for (const CExpandedPoint& stitch : object.Stitches())
        positions.push_back(stitch.GetPoint2D());
    return positions;
}

struct SatinEditing : ::testing::Test {
    void SetUp() override
    {
        RegisterDesignCoreClasses();
        fill = SatinFill(defaults, YShape());
        context.editMode = EditMode::kStitchDirection;
    }
    // Looked up on every call, like the processor below, so a test sees the present state after an
    // edit.
    CCmplxSatin& Satin() { return *fill->GetComplexSatin(); }
    interpreter::COutlineProcessor& Processor() { return Analysis(Satin()).m_Processor; }
    /// Where a point of the analysis lies in the design.
    CPoint2D Placed(const CDPoint& p) const
    {
        return CPoint2D(p.x * interpreter::kPointsToDesign, p.y * interpreter::kPointsToDesign);
    }

    // Members are built in this order and destroyed in reverse. The defaults come before the fill
    // that was given their address and so outlive it, and the view and selection exist before the
    // context is made from them.
    CPrjDefaults defaults;
    std::unique_ptr<CCmplxFill> fill;
    ScriptedEditView view;
    std::vector<DigitizePoint*> selection;
    EditContext context{view, selection};
};

TEST_F(SatinEditing, ALineDrawnAcrossAnArmBecomesADirectionLine)
{
    const std::size_t before = Processor().m_Columns.size();
    const std::vector<std::pair<int, CPoint2D>> kept = ControlPoints(Satin());
    // Escape while the line is drawn leaves the satin as it was.
    view.script.Add(Event(InputEventKind::MouseMove, {60, 150}));
    view.script.Add(Event(InputEventKind::KeyDown, {}, InputKey::kEscape));
    EXPECT_EQ(fill->HitTestHandles(context, {-60, 150}, 0, 0, 0), EditResult::kNothing);
    EXPECT_EQ(ControlPoints(Satin()), kept);

    // A press outside the stem draws a straight line across it.
    view.script.Add(Event(InputEventKind::MouseMove, {0, 150}));
    view.script.Add(Event(InputEventKind::MouseMove, {60, 150}));
    view.script.Add(Event(InputEventKind::LeftUp, {60, 150}));
    // Taken before the edit, since the call below generates the stitches again.
    const std::vector<CPoint2D> stitches = StitchPositions(*fill);
    EXPECT_EQ(fill->HitTestHandles(context, {-60, 150}, 0, 0, 0), EditResult::kWireframeChange);
    EXPECT_NE(ControlPoints(Satin()), kept);
    // A direction line changes how a column is sewn but does not split it, so the number of
    // columns stays the same.
    EXPECT_EQ(Processor().m_Columns.size(), before);
    EXPECT_FALSE(fill->Stitches().empty());
    EXPECT_NE(StitchPositions(*fill), stitches);
    RenderStitchArray("complex-satin-y-direction-line", fill->Stitches());
}

TEST_F(SatinEditing, AJunctionIsInsertedAndDeletedWithRegeneration)
{
    const std::size_t junctions = Processor().m_Junctions.size();
    const std::size_t before = Satin().Pieces().size();
    // Alt and a press across the stem put a junction there.
    context.modifiers = kModifierAlt;
    // The point lies in the middle of the stem. No events are queued, because the press alone
    // places the junction.
    EXPECT_EQ(fill->HitTestHandles(context, {0, 150}, 0, 0, 0), EditResult::kWireframeChange);
    ASSERT_EQ(Processor().m_Junctions.size(), junctions + 1);
    const std::size_t pieces = Satin().Pieces().size();
    EXPECT_GT(pieces, before);

    // Selected, it is deleted again.
    Processor().m_Junctions.back().m_Selected = {Processor().m_Junctions.back().m_Points.front()};
    EXPECT_EQ(Satin().DeleteSelected(false), EditResult::kWireframeChange);
    EXPECT_EQ(Processor().m_Junctions.size(), junctions);
    EXPECT_LT(Satin().Pieces().size(), pieces);
}

TEST_F(SatinEditing, AJunctionEndIsDraggedAndEscapeRestoresItExactly)
{
    ASSERT_FALSE(Processor().m_Junctions.empty());
    interpreter::CCriticalPoint& junction = Processor().m_Junctions.front();
    CDPoint *a1 = nullptr, *a2 = nullptr, *b1 = nullptr, *b2 = nullptr;
    junction.GetCutEnds(a1, a2, b1, b2);
    ASSERT_NE(a1, nullptr);
    // A copy of the coordinates, because a1 points into the analysis and the drag moves that very
    // point.
    const CDPoint before(*a1);
    const CPoint2D at = Placed(*a1);

    view.script.Add(Event(InputEventKind::MouseMove, at + CPoint2D(15, 5)));
    view.script.Add(Event(InputEventKind::KeyDown, {}, InputKey::kEscape));
    fill->HitTestHandles(context, at, 0, 0, 0);
    // An empty script shows that the press did hit the handle and the drag ran. Had it missed, the
    // unchanged coordinates would prove nothing.
    EXPECT_TRUE(view.script.Empty());
    // Compared for exact equality: Escape has to bring back the old values themselves, not undo
    // the move by arithmetic that could leave a rounding error.
    EXPECT_EQ(a1->x, before.x);
    EXPECT_EQ(a1->y, before.y);

    // Dragged along the outline and let go, the end moves and the pieces follow.
    const CPoint2D along = Placed(*a1->m_pNext) - at;
    // Halfway to the next point of the outline, so the end stays between its neighbours on the
    // same side.
    const CPoint2D target = at + along * 0.5;
    const std::vector<std::pair<int, CPoint2D>> kept = ControlPoints(Satin());
    view.script.Add(Event(InputEventKind::MouseMove, target));
    view.script.Add(Event(InputEventKind::LeftUp, target));
    EXPECT_EQ(fill->HitTestHandles(context, at, 0, 0, 0), EditResult::kWireframeChange);
    EXPECT_NE(ControlPoints(Satin()), kept);
    EXPECT_FALSE(fill->Stitches().empty());
}

TEST_F(SatinEditing, ADirectionMarkerIsDraggedAndEscapeRestoresItExactly)
{
    std::size_t index = 0;
    // Looks for a column with at least three direction positions, so that the second has another
    // beyond it to be dragged towards.
    while (index < Processor().m_Columns.size() && Processor().m_Columns[index].m_aPosA.size() < 3)
        ++index;
    ASSERT_LT(index, Processor().m_Columns.size());
    const interpreter::CColumnInterpreter* column = &Processor().m_Columns[index];
    // Turns an arc length along rail A into a design position. The search index starts at 0 on
    // each call, so the order in which markers are asked for does not matter. The column is
    // captured by reference and read at the time of the call.
    const auto markerAt = [&](double arc) {
        int search = 0;
        const int last = static_cast<int>(column->m_aRailA.size()) - 1;
        return Placed(interpreter::CColumnInterpreter::PointAtArc(arc, search, column->m_aRailA, 0, last, -1));
    };
    const std::vector<double> positions = column->m_aPosA;
    const CPoint2D at = markerAt(positions[1]);
    // Half the way to the next marker, so after the drag the position must lie strictly between
    // the old second and third ones.
    const CPoint2D target = at + (markerAt(positions[2]) - at) * 0.5;
    const std::vector<std::pair<int, CPoint2D>> kept = ControlPoints(Satin());

    // Moved about, then Escape: the marker and the satin's answer are as before.
    view.script.Add(Event(InputEventKind::MouseMove, target));
    view.script.Add(Event(InputEventKind::KeyDown, {}, InputKey::kEscape));
    fill->HitTestHandles(context, at, 0, 0, 0);
    EXPECT_TRUE(view.script.Empty());
    EXPECT_EQ(column->m_aPosA, positions);
    EXPECT_EQ(ControlPoints(Satin()), kept);

    // Dragged along its rail and let go, the marker moves and the satin is generated again.
    const std::vector<CPoint2D> stitches = StitchPositions(*fill);
    view.script.Add(Event(InputEventKind::MouseMove, target));
    view.script.Add(Event(InputEventKind::LeftUp, target));
    EXPECT_EQ(fill->HitTestHandles(context, at, 0, 0, 0), EditResult::kWireframeChange);
    EXPECT_TRUE(view.script.Empty());
    // The marker itself moved: the piece keeps its count of direction lines, its second one now further along.
    ASSERT_LT(index, Processor().m_Columns.size());
    // Fetched again by index, since regeneration may have rebuilt the columns and left the earlier
    // pointer dangling.
    column = &Processor().m_Columns[index];
    ASSERT_EQ(column->m_aPosA.size(), positions.size());
    EXPECT_GT(column->m_aPosA[1], positions[1]);
    EXPECT_LT(column->m_aPosA[1], positions[2]);
    EXPECT_NE(ControlPoints(Satin()), kept);
    EXPECT_FALSE(fill->Stitches().empty());
    EXPECT_NE(StitchPositions(*fill), stitches);
    RenderStitchArray("complex-satin-y-marker-dragged", fill->Stitches());
}

TEST_F(SatinEditing, TheAnalysisIsDrawnOnTheViewOrThroughTheRenderer)
{
    // The outline, junction cuts and direction lines in the view's units, on a picture of the design.
    PictureSurface surface(700, 700);
    // Flips y so the design stands upright and puts its origin at (350, 650). A point at (208,
    // 562) lands on (558, 88), well within the 700 by 700 picture.
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 350, 650});
    COutlineDrawParams params(surface, 100, {});
    Satin().DrawInterpreter(params);
    int drawn = 0;
    // The first pixel, in a corner the drawing does not reach, serves as the background colour;
    // every pixel that differs from it counts as drawn.
    for (const std::uint32_t pixel : surface.GetPicture().Pixels())
        drawn += pixel != surface.GetPicture().Pixels().front() ? 1 : 0;
    EXPECT_GT(drawn, 500);
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
        WritePng(surface.GetPicture(), std::string(folder) + "/complex-satin-analysis.png");

    testing::CallRecorder renderer;
    // With a renderer set, the same call sends its lines there, where the recorder keeps their
    // ends for the checks below.
    params.m_pRenderer = &renderer;
    params.m_nZoom = 200;
    Satin().DrawInterpreter(params);
    ASSERT_FALSE(renderer.lines.empty());
    // Lines reach the renderer in design units, whatever the zoom.
    double highest = 0.0;
    for (const auto& [from, to] : renderer.lines)
        highest = std::max({highest, from.y, to.y});
    // The top of the Y is at 562. Had the zoom of 200 been applied to the lines, the highest end
    // would be near 1124.
    EXPECT_NEAR(highest, 562.0, 2.0);
}

TEST_F(SatinEditing, WithoutAnInterpreterNothingIsEdited)
{
    // Only the interpreter goes; the satin itself remains. Each editing call must then notice that
    // it is absent and return 0 instead of reaching into the analysis.
    Satin().FreeInterpreter();
    EXPECT_EQ(Satin().HitTestHandles(context, {0, 150}, 0, 0, 0), 0);
    EXPECT_EQ(Satin().EditEndAt(context, {0, 150}, 2, 0), 0);
    EXPECT_EQ(Satin().EditQueryAt(context, {0, 150}), 0);
    EXPECT_EQ(Satin().DeleteSelected(false), 0);
    EXPECT_EQ(Satin().ApplyCommand(1), 0);
}

} // namespace
} // namespace corvantia::testing
