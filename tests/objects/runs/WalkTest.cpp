/*
 * Checks a run from construction to storage: defaults and name, stitch generation, digitizing,
 * splitting, archives, placement and bounds. The usual path is RunThrough, which appends corners
 * and computes the wireframe, then changes to the run's settings, then GenerateStitches, which
 * also places entry and exit points that are still unset. Where a test changes the kind and then
 * reads the name, ValidateStitchType comes in between. The archive tests write a run, read it back
 * into another object and compare the two. What is stored depends on the archive version and on
 * the editing flag.
 */
#include "objects/runs/Walk.h"

#include "generator/params/ObjectTypeCodes.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/ArchiveHelpers.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/core/KindRegistry.h"
#include "objects/fills/Applique.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Connector.h"
#include "objects/runs/Manual.h"
#include "objects/runs/SequinObject.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"
#include "stitches/points/PointKinds.h"
#include "styles/DecorativeParams.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvantia {
namespace {

constexpr int kZoom = 100;

// Object classes are registered before each test, because tests create objects by kind name and
// read them back from archives. RunThrough hands ownership of the run to the caller.
class WalkTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterDesignCoreClasses(); }

    /// A run through the given points, its wireframe computed.
    static std::unique_ptr<CWalk> RunThrough(std::initializer_list<CPoint2D> points)
    {
        auto walk = std::make_unique<CWalk>();
        for (const CPoint2D& p : points)
            walk->m_mainPoints.Append(p, PointKind::Corner);
        walk->CalcWireframeAt({}, 4);
        return walk;
    }
};

double Distance(const CPoint2D& a, const CPoint2D& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST_F(WalkTest, NewRunIsANormalRunWithUnsetEnds)
{
    CWalk walk;
    EXPECT_EQ(walk.ObjectType(), ObjectTypeCode::kWalk);
    // GetName follows the stitch kind, while GetKindName gives the plain name with which
    // CreateObjectOfKind makes a run.
    EXPECT_EQ(walk.GetName(), "Walk Normal Stitch");
    EXPECT_EQ(walk.GetKindName(), "Walk");
    EXPECT_EQ(walk.GetWalkType(), WalkKind::kNormal);
    EXPECT_EQ(walk.GetStitchLength(), 38.0);
    EXPECT_EQ(walk.GetBeanPasses(), 3.0);
    EXPECT_EQ(walk.GetMaxStitchLength(), 127);
    EXPECT_EQ(walk.m_patternWidthPercent, 100.0);
    EXPECT_FALSE(CWalk::IsSet(walk.m_entryPoint));
    EXPECT_FALSE(CWalk::IsSet(walk.m_exitPoint));
    // The entry accessor answers the exit point and the exit accessor the entry point.
    EXPECT_EQ(walk.GetEntryPointPtr()->GetType(), 32);
    EXPECT_EQ(walk.GetExitPointPtr()->GetType(), 31);
}

TEST_F(WalkTest, EntryAndExitAccessorsOfEveryKind)
{
    // Callers go by the accessor's name, never by the point kind. Runs, vector objects and complex fills answer
    // the point of kind 32 from the entry accessor and the point of kind 31 from the exit accessor; columns and
    // outline groups the other way round. 0 stands for no point.
    auto placedFill = std::make_unique<CCmplxFill>();
    // A complex fill answers null from both accessors until its points are placed, so this second
    // fill gets both. The table holds a bare fill expecting 0 and 0 and this one expecting 32 and
    // 31.
    placedFill->SetSpecialPoint(CPoint2D(0, 0), CCmplxFill::kStageExit);
    placedFill->SetSpecialPoint(CPoint2D(10, 0), CCmplxFill::kStageEntry);
    struct Case {
        std::unique_ptr<COutlines> object;
        int entryAccessorKind;
        int exitAccessorKind;
    };
    Case cases[] = {
        {std::make_unique<CWalk>(), 32, 31},
        {std::make_unique<CManual>(), 0, 0},
        {std::make_unique<CConnector>(), 0, 0},
        {std::make_unique<CSequinObject>(), 0, 0},
        {std::make_unique<CVectorLine>(), 32, 31},
        {std::make_unique<CVectorFill>(), 32, 31},
        {std::make_unique<CApplique>(), 32, 31},
        {std::make_unique<CSingleline>(), 31, 32},
        {std::make_unique<CColumn1>(), 31, 32},
        {std::make_unique<CColumn2>(), 31, 32},
        {std::make_unique<CCmplxFill>(), 0, 0},
        {std::move(placedFill), 32, 31},
        {std::make_unique<COutlineGroup>(), 31, 32},
        {std::make_unique<CCmplxFillOutline>(), 0, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.object->GetRuntimeClass()->ClassName());
        const DigitizePoint* entry = c.object->GetEntryPointPtr();
        const DigitizePoint* exit = c.object->GetExitPointPtr();
        // A null result is turned into 0, so that missing points and point kinds can share one
        // column of the table.
        EXPECT_EQ(entry ? entry->GetType() : 0, c.entryAccessorKind);
        EXPECT_EQ(exit ? exit->GetType() : 0, c.exitAccessorKind);
    }
}

TEST_F(WalkTest, NameFollowsKindAndRetrace)
{
    struct Case {
        int kind;
        int retrace;
        const char* name;
    };
    // Kinds 106 and 108 share one name, and 99, which none of the other rows uses, falls back to
    // the name of a normal run.
    for (const Case& c : {Case{104, 1, "Retrace - Walk Normal Stitch"}, Case{105, 0, "Walk Bean Stitch"},
             Case{106, 0, "Walk Decorative Stitch"}, Case{107, 0, "Walk Jump Stitch"},
             Case{108, 0, "Walk Decorative Stitch"}, Case{99, 0, "Walk Normal Stitch"}}) {
        CWalk walk;
        walk.SetWalkType(c.kind);
        walk.SetRetrace(c.retrace);
        // Brings the name in line with the kind and the retrace setting made just before.
        walk.ValidateStitchType();
        EXPECT_EQ(walk.GetName(), c.name) << c.kind;
    }
}

TEST_F(WalkTest, RunFromDefaultsTakesTheWalkValuesAndAJumpRunDoesNotRetrace)
{
    CPrjDefaults defaults;
    // This is a reference into the defaults, so the later changes of Type reach the runs
    // constructed after them, while the other values stay as set here.
    CSGStitchLineParams& walkDefaults = defaults.DefaultStyle.Params.StitchLine;
    walkDefaults.StLength = 25.0;
    walkDefaults.Retrace = 1;
    walkDefaults.BeanThickness = 5;
    walkDefaults.Type = WalkKind::kBean;
    CWalk bean(&defaults);
    EXPECT_EQ(bean.GetWalkType(), WalkKind::kBean);
    EXPECT_EQ(bean.GetStitchLength(), 25.0);
    // The number of passes is taken from BeanThickness, set to 5 above, and not from the 3 passes
    // of a run made without defaults.
    EXPECT_EQ(bean.GetBeanPasses(), 5.0);
    EXPECT_EQ(bean.GetName(), "Retrace - Walk Bean Stitch");

    walkDefaults.Type = WalkKind::kDecorative;
    defaults.DecorativeParams = std::make_unique<CDecorativeParams>();
    defaults.DecorativeParams->m_nAutoAdjust = DecorationLayout::kNone;
    CWalk decorative(&defaults);
    EXPECT_EQ(decorative.m_decorative.layout.autoAdjust, DecorationLayout::kNone);
    EXPECT_EQ(decorative.m_decorative.layout.spacingPercent, 100);

    walkDefaults.Type = WalkKind::kJump;
    CWalk jump(&defaults);
    // Retrace is still 1 in the defaults, so the 0 shows that the constructor drops it for a jump
    // run.
    EXPECT_EQ(jump.GetRetrace(), 0);
    EXPECT_FALSE(jump.IsEditable());
}

TEST_F(WalkTest, GenerationPlacesUnsetEndsAndStitchesAlongThePath)
{
    auto walk = RunThrough({{0, 0}, {200, 0}, {200, 100}});
    walk->GenerateStitches(1);
    ASSERT_FALSE(walk->Stitches().empty());
    // Both ends were unset until now. Generation puts the entry on the first point of an open run
    // and the exit on its last.
    EXPECT_EQ(walk->m_entryPoint.GetPoint(), CPoint2D(0, 0));
    EXPECT_EQ(walk->m_exitPoint.GetPoint(), CPoint2D(200, 100));
    EXPECT_EQ(walk->Stitches().front().GetPoint2D(), CPoint2D(0, 0));
    EXPECT_EQ(walk->Stitches().back().GetPoint2D(), CPoint2D(200, 100));
    // Neighbouring stitches may not be farther apart than the default stitch length of 38. The
    // added 1e-9 takes up rounding in the distance.
    for (std::size_t i = 1; i < walk->Stitches().size(); ++i)
        EXPECT_LE(Distance(walk->Stitches()[i - 1].GetPoint2D(), walk->Stitches()[i].GetPoint2D()), 38.0 + 1e-9);

    CWalk empty;
    // A run without points must pass through generation and yield no stitches.
    empty.GenerateStitches(1);
    EXPECT_TRUE(empty.Stitches().empty());
}

TEST_F(WalkTest, ClosedAndRetraceRunsEndWhereTheyBegin)
{
    auto closed = RunThrough({{0, 0}, {100, 0}, {100, 100}});
    closed->m_bClosed = 1;
    // The closed flag was set after RunThrough had computed the wireframe, so it is computed again
    // to take in the closing side before stitches are made.
    closed->CalcWireframeAt({}, 4);
    closed->GenerateStitches(1);
    EXPECT_EQ(closed->m_exitPoint.GetPoint(), CPoint2D(0, 0));
    ASSERT_FALSE(closed->Stitches().empty());
    EXPECT_EQ(closed->Stitches().back().GetPoint2D(), CPoint2D(0, 0));

    auto retrace = RunThrough({{0, 0}, {150, 0}});
    retrace->SetRetrace(1);
    retrace->GenerateStitches(1);
    // The run goes 150 out and 150 back, so it ends on its first point although it is not closed,
    // and the exit is placed there instead of at (150, 0).
    EXPECT_EQ(retrace->m_exitPoint.GetPoint(), CPoint2D(0, 0));
    EXPECT_EQ(retrace->Stitches().back().GetPoint2D(), CPoint2D(0, 0));
}

TEST_F(WalkTest, DigitizedClicksMakeARunThatStitches)
{
    CWalk walk;
    // The last click repeats the position of the one before and is not kept as a point of its own:
    // four clicks leave three points.
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(100, 0), CPoint2D(100, 100), CPoint2D(100, 100)})
        walk.DigitizeClick(p, 0, 0, kZoom, nullptr, nullptr);
    ASSERT_EQ(walk.DigitizeComplete(nullptr, kZoom, nullptr, 0, 0), 1);
    EXPECT_EQ(walk.MainPoints().size(), 3u);
    EXPECT_FALSE(walk.OutlinePoints(0).empty());
    walk.GenerateStitches(1);
    // The path is 200 long, and at the default length of 38 it takes about six steps, so more than
    // four stitches must result.
    EXPECT_GT(walk.Stitches().size(), 4u);
}

TEST_F(WalkTest, SplittingAnOpenRunSharesTheSplitPoint)
{
    auto walk = RunThrough({{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}});
    // The stitch length is set on the run and the decorative values in its style, because a split
    // has to carry both over to the new run.
    walk->SetStitchLength(30.0);
    CDecorativeParams& decorative = *walk->Style().GetWalkDecorativeParams();
    decorative.m_strDecorativePattern = "*Leaf";
    decorative.m_nAutoAdjust = DecorationLayout::kNone;
    std::vector<DigitizePoint*> middle{walk->MainPoints()[2]};
    CWalk::SplitResult result = walk->SplitAtSelection(middle);
    ASSERT_TRUE(result.created);
    auto* second = dynamic_cast<CWalk*>(result.created.get());
    ASSERT_NE(second, nullptr);
    // The result's created member owns the new run, and object is a plain pointer to the same one,
    // so it must not outlive created.
    EXPECT_EQ(result.object, second);
    // Five points split at the middle one give x = 0, 100, 200 here and 200, 300, 400 in the new
    // run. The split point is in both, which makes six in all.
    ASSERT_EQ(walk->MainPoints().size(), 3u);
    ASSERT_EQ(second->MainPoints().size(), 3u);
    EXPECT_EQ(walk->MainPoints().back()->GetPoint(), CPoint2D(200, 0));
    EXPECT_EQ(second->MainPoints().front()->GetPoint(), CPoint2D(200, 0));
    EXPECT_EQ(second->MainPoints().back()->GetPoint(), CPoint2D(400, 0));
    EXPECT_EQ(second->GetStitchLength(), 30.0);
    // The length is checked in the style too, because it can be read there as well as from the
    // run, and the two have to agree.
    EXPECT_EQ(second->Style().Params.StitchLine.StLength, 30.0);
    EXPECT_EQ(second->Style().GetWalkDecorativeParams()->m_strDecorativePattern, "*Leaf");
    EXPECT_EQ(second->Style().GetWalkDecorativeParams()->m_nAutoAdjust, DecorationLayout::kNone);
    // The new run comes back with its stitches already made, without a call to GenerateStitches by
    // the test.
    EXPECT_FALSE(second->Stitches().empty());

    // The ends of an open run cannot be split.
    std::vector<DigitizePoint*> end{walk->MainPoints().front()};
    // A refused split is reported by a null object, so callers have to test for it before using
    // the result.
    EXPECT_EQ(walk->SplitAtSelection(end).object, nullptr);
}

TEST_F(WalkTest, SplittingAClosedRunOpensItAtThePoint)
{
    auto walk = RunThrough({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    walk->m_bClosed = 1;
    std::vector<DigitizePoint*> corner{walk->MainPoints()[1]};
    CWalk::SplitResult result = walk->SplitAtSelection(corner);
    // Opening a closed run makes no second one: object is the run itself and created stays empty.
    EXPECT_EQ(result.object, walk.get());
    EXPECT_FALSE(result.created);
    EXPECT_FALSE(walk->IsClosed());
    // The four corners, now starting at the split point, and one added closing point make five.
    ASSERT_EQ(walk->MainPoints().size(), 5u);
    EXPECT_EQ(walk->MainPoints().front()->GetPoint(), CPoint2D(100, 0));
    // The closing point stops 10 short of the start along the last side.
    EXPECT_EQ(walk->MainPoints().back()->GetPoint(), CPoint2D(90, 0));
    // The last side ran from (0, 0) to (100, 0), so 10 short of its end is (90, 0). The exit is
    // placed on that new last point.
    EXPECT_EQ(walk->m_exitPoint.GetPoint(), CPoint2D(90, 0));
}

TEST_F(WalkTest, BinaryArchiveKeepsEveryRunValue)
{
    auto walk = RunThrough({{0, 0}, {120, 40}, {240, 0}});
    walk->SetWalkType(WalkKind::kBean);
    walk->SetBeanPasses(5.0);
    walk->SetStitchLength(22.0);
    walk->SetMaxStitchLength(90);
    walk->m_stitchParam.m_dRetraceOffset = 3.0;
    walk->m_generatedTravel = 1;
    walk->ValidateStitchType();
    // Generation sets the entry and exit, so the archive has end points to carry. The check of the
    // old versions below relies on this, since it tells a dropped entry from one that was never
    // set.
    walk->GenerateStitches(1);

    auto copy = testing::RoundTrip(*walk);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->Equals(*walk));
    EXPECT_EQ(copy->GetName(), "Walk Bean Stitch");
    EXPECT_EQ(copy->m_entryPoint.GetPoint(), CPoint2D(0, 0));
    // The outline is there right after reading, without a wireframe call by the test.
    EXPECT_FALSE(copy->OutlinePoints(0).empty());

    // Every older version keeps the run values; the two oldest have no entry and exit points.
    for (int version = 0; version <= 6; ++version) {
        auto older = testing::RoundTrip(*walk, version);
        ASSERT_TRUE(older) << version;
        // Versions 0 and 1 come back with an unset entry although the written run has one; from
        // version 2 on it is kept.
        EXPECT_EQ(CWalk::IsSet(older->m_entryPoint), version >= 2) << version;
        EXPECT_EQ(older->GetBeanPasses(), 5.0) << version;
        EXPECT_EQ(older->GetWalkType(), WalkKind::kBean) << version;
        EXPECT_EQ(older->MainPoints().size(), 3u) << version;
    }
}

TEST_F(WalkTest, HandEditedStitchesTravelWithTheBinaryArchive)
{
    auto walk = RunThrough({{0, 0}, {100, 0}});
    walk->GenerateStitches(1);
    // This leaves one stitch fewer than generation gave, so equal counts below prove that the
    // stitches were stored and not made again.
    walk->Stitches().pop_back();
    walk->SetEditingStitches(1);
    auto copy = testing::RoundTrip(*walk);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Stitches().size(), walk->Stitches().size());
    EXPECT_TRUE(copy->Equals(*walk));
}

TEST_F(WalkTest, KeyedArchivesKeepTheRun)
{
    for (testing::KeyedForm form : {testing::KeyedForm::Xml, testing::KeyedForm::Binary}) {
        auto walk = RunThrough({{0, 0}, {80, 0}, {80, 80}});
        walk->m_bClosed = 1;
        walk->SetWalkType(WalkKind::kJump);
        walk->SetStitchLength(55.0);
        // In a closed run the exit goes along with the entry, which is why the copy is expected to
        // have its exit at (40, 0) although no exit is set here.
        walk->SetEntryPoint(CPoint2D(40, 0));
        walk->ValidateStitchType();
        CWalk copy;
        testing::KeyedRoundTrip(*walk, copy, form);
        EXPECT_TRUE(copy.Equals(*walk));
        EXPECT_EQ(copy.GetName(), "Walk Jump Stitch");
        EXPECT_EQ(copy.m_exitPoint.GetPoint(), CPoint2D(40, 0));
        EXPECT_TRUE(copy.IsClosed());
    }
}

/// A lettering underlay run's rails: two sections, one entered from each side.
CLetterUnderlayDefinition TwoSectionUnderlay()
{
    CLetterUnderlayDefinition defs;
    // The lists run in parallel, with one entry per section. The second section has one point on
    // the first rail and none on the second, so the archives are tried with rails of unequal
    // length and with an empty one.
    defs.m_firstRail = {{DigitizePt({0, 10}, 2), DigitizePt({50, 10}, 2)}, {DigitizePt({50, 12}, 2)}};
    defs.m_secondRail = {{DigitizePt({0, -10}, 2), DigitizePt({50, -10}, 2)}, {}};
    defs.m_sectionFlags = {0, 1};
    return defs;
}

TEST_F(WalkTest, LetterUnderlayDefinitionsTravelWithBothArchivesAndMoveWithTheRun)
{
    auto walk = RunThrough({{0, 0}, {50, 0}});
    walk->m_pUnderlayDefs = std::make_unique<CLetterUnderlayDefinition>(TwoSectionUnderlay());

    auto copy = testing::RoundTrip(*walk);
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->m_pUnderlayDefs);
    EXPECT_TRUE(*copy->m_pUnderlayDefs == TwoSectionUnderlay());
    EXPECT_TRUE(copy->Equals(*walk));
    // The versions before the definitions drop them and still read back.
    auto older = testing::RoundTrip(*walk, 6);
    ASSERT_TRUE(older);
    EXPECT_FALSE(older->m_pUnderlayDefs);

    for (testing::KeyedForm form : {testing::KeyedForm::Xml, testing::KeyedForm::Binary}) {
        CWalk keyed;
        testing::KeyedRoundTrip(*walk, keyed, form);
        ASSERT_TRUE(keyed.m_pUnderlayDefs);
        EXPECT_TRUE(*keyed.m_pUnderlayDefs == TwoSectionUnderlay());
    }
    CWalk plain;
    testing::KeyedRoundTrip(*RunThrough({{0, 0}, {50, 0}}), plain, testing::KeyedForm::Xml);
    EXPECT_FALSE(plain.m_pUnderlayDefs) << "a run without definitions gets none";

    CAffineTransformation move;
    move.Translate(5.0, -3.0);
    walk->Transform(move, 0);
    // Both rails have to move with the run: shifted by (5, -3), the point (50, 12) becomes (55,
    // 9), and (50, -10) on the second rail becomes (55, -13).
    EXPECT_EQ(walk->m_pUnderlayDefs->m_firstRail[1][0].GetPoint(), CPoint2D(55, 9));
    EXPECT_EQ(walk->m_pUnderlayDefs->m_secondRail[0][1].GetPoint(), CPoint2D(55, -13));
}

TEST_F(WalkTest, KeyedElementsFollowThePathAndOnlyStitchesEditedOneByOneAreWritten)
{
    auto walk = RunThrough({{0, 0}, {80, 0}, {80, 80}});
    walk->m_bClosed = 1;
    walk->m_generatedTravel = 1;
    walk->m_nGroupNumber = 3;
    walk->m_pUnderlayDefs = std::make_unique<CLetterUnderlayDefinition>(TwoSectionUnderlay());
    walk->GenerateStitches(1);
    walk->SetEditingStitches(1);
    const std::string text = testing::KeyedXml(*walk);
    std::size_t previous = 0;
    // The names are searched without a closing bracket, so an element with attributes is found
    // too. Comparing each position with the one before it checks the order of writing, so a new
    // element has to keep this sequence intact.
    for (const char* element : {"<Style", "<EntryPoint", "<ExitPoint", "<MainPointList", "<Closed", "<UnderlayDefs",
             "<GeneratedTravel", "<GroupNum", "<EditingStitches", "<StitchList"}) {
        const std::size_t at = text.find(element);
        ASSERT_NE(at, std::string::npos) << element;
        EXPECT_GT(at, previous) << element;
        previous = at;
    }

    // Decorations placed by hand are kept as the copies; the stitches are made from them again on loading.
    walk->SetEditingStitches(2);
    const std::string placed = testing::KeyedXml(*walk);
    EXPECT_NE(placed.find("<EditingStitches"), std::string::npos);
    EXPECT_EQ(placed.find("<StitchList"), std::string::npos);
    CWalk copy;
    testing::ReadKeyedXml(placed, copy);
    EXPECT_EQ(copy.GetEditingStitches(), 2);
    EXPECT_EQ(copy.m_nColorCount, 1) << "set up to be generated";
}

TEST_F(WalkTest, ARunPlacedByItsOwnerShowsAndSewsWhereThePlacementPutsIt)
{
    CAffineTransformation placement;
    placement.Translate(1000.0, 500.0);
    for (int kind : {WalkKind::kNormal, WalkKind::kBean, WalkKind::kDecorative}) {
        SCOPED_TRACE(kind);
        auto walk = RunThrough({{0, 0}, {200, 0}, {200, 100}});
        walk->SetWalkType(kind);
        walk->SetTransformation(&placement);
        // The placement was set after RunThrough had computed the wireframe, so it is computed
        // again. That takes (0, 0) to (1000, 500) and (200, 100) to (1200, 600).
        walk->CalcWireframeAt({}, 4);
        ASSERT_FALSE(walk->OutlinePoints(0).empty());
        EXPECT_EQ(walk->OutlinePoints(0).front().GetPoint(), CPoint2D(1000, 500));
        EXPECT_EQ(walk->OutlinePoints(0).back().GetPoint(), CPoint2D(1200, 600));
        EXPECT_EQ(walk->MainPoints().front()->GetPoint(), CPoint2D(0, 0)) << "the digitised path stays as it was";

        if (kind == WalkKind::kDecorative)
            continue; // without a pattern a decorative run lays no copies
        walk->GenerateStitches(1);
        ASSERT_FALSE(walk->Stitches().empty());
        EXPECT_EQ(walk->m_entryPoint.GetPoint(), CPoint2D(0, 0)) << "the run keeps its own ends unplaced";
        // Stitches and outline carry the placement, but the main points and the entry do not, so
        // code that compares the two has to apply the placement first. The tolerance allows for
        // rounding in the placed coordinates.
        EXPECT_NEAR(walk->Stitches().front().GetPoint2D().x, 1000.0, 1e-6);
        EXPECT_NEAR(walk->Stitches().back().GetPoint2D().x, 1200.0, 1e-6);
        EXPECT_NEAR(walk->Stitches().back().GetPoint2D().y, 600.0, 1e-6);
    }
}

TEST_F(WalkTest, KeyedArchivesMakeRunsByKind)
{
    // The string has to match the kind name that GetKindName answers for a run, and the type code
    // confirms that a run was made from it.
    auto made = CreateObjectOfKind("Walk", nullptr);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->ObjectType(), ObjectTypeCode::kWalk);
}

TEST_F(WalkTest, BoundsOfAVerticalRunAreTwoWide)
{
    auto walk = RunThrough({{50, 0}, {50, 100}});
    CRect2D rect;
    ASSERT_TRUE(walk->GetBoundingRect(rect, 0));
    // All points share x = 50, so the box would have no width and is widened by one to either
    // side, to 49 and 51. The height of 100 is left as it is, and top holds the larger y.
    EXPECT_EQ(rect.left, 49);
    EXPECT_EQ(rect.right, 51);
    EXPECT_EQ(rect.top, 100);
    EXPECT_EQ(rect.bottom, 0);
}

} // namespace
} // namespace corvantia
