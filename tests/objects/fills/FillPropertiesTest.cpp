/*
 * Checks that fill settings collected from one outline group take effect when they are applied to
 * another, or to the same group after an edit. Both directions go through ApplySplitProperties on
 * one CPropManager: a new store collects values from the group, and after SetDefining(false) the
 * same call writes the stored values into the group it is given. The order therefore matters:
 * collect, switch the store over, then apply. The tests read the outcome from the target's angle,
 * name, child outlines and stitches.
 */
#include "objects/fills/FillProperties.h"
#include "FillChecks.h"
#include "objects/FakePatternLibrary.h"
#include "objects/core/KindRegistry.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Manual.h"
#include "properties/store/KeyText.h"
#include "properties/store/PropManagerBase.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

// Only the wireframe is calculated, so the group has no stitches until something regenerates it.
// The tests use that to tell whether applying values caused stitching.
std::unique_ptr<COutlineGroup> Square()
{
    auto group = std::make_unique<COutlineGroup>(nullptr);
    group->AddFillOutline({{0, 0}, {400, 0}, {400, 400}, {0, 400}});
    group->CalcWireframeAt({}, 4);
    return group;
}

/// Collects the values of one group and applies them to another, with the manager's option flags.
void CopyProperties(COutlineGroup& source, COutlineGroup& target, int options)
{
    CPropManager store;
    ApplySplitProperties(store, &source, nullptr);
    // From here on the store writes its values instead of gathering them, so the source has to be
    // read before this line.
    store.SetDefining(false);
    store.SetKeyFilterMode(kKeyFilterAll);
    // With 0 the target is restitched during the call; with 2 the regeneration is only recorded as
    // due.
    store.SetOptionFlags(options);
    ApplySplitProperties(store, &target, nullptr);
}

TEST(FillProperties, TheStitchAngleReachesAGroupWithoutDirectionLines)
{
    RegisterDesignCoreClasses();
    auto source = Square();
    source->m_dStitchAngle = 45.0;
    source->Style().Params.MainFill.Density = 3.0;
    CPropManager collect;
    ApplySplitProperties(collect, source.get(), nullptr);
    EXPECT_EQ(source->GetName(), "Vector Fill") << "collecting values neither retitles nor regenerates";
    EXPECT_TRUE(source->Stitches().empty());

    auto target = Square();
    // Set to 1 beforehand so that the 0 expected below can only come from applying the values.
    target->m_CurrInputting = 1;
    CopyProperties(*source, *target, 0);
    EXPECT_DOUBLE_EQ(target->m_dStitchAngle, 45.0);
    EXPECT_DOUBLE_EQ(target->Style().Params.MainFill.Density, 3.0);
    EXPECT_EQ(target->m_CurrInputting, 0);
    EXPECT_EQ(target->GetName(), "Complex Fill - (Fill)");
    EXPECT_FALSE(target->Stitches().empty());

    // A direction line decides the angle: an applied angle leaves the group as it was.
    auto directed = Square();
    directed->AddDirectionLine({0, 0}, {100, 100});
    CopyProperties(*source, *directed, 2);
    EXPECT_DOUBLE_EQ(directed->m_dStitchAngle, 90.0);
    EXPECT_EQ(directed->GetRegenerationLevel(), 1) << "regeneration deferred";
    EXPECT_TRUE(directed->Stitches().empty());
}

TEST(FillProperties, TilingSeveralSelectedSplitsPutsThemUnderOneTiledGroup)
{
    RegisterDesignCoreClasses();
    auto target = Square();
    std::vector<CCmplxFillOutline*> splits;
    // Three separate open paths of three corners each, spanning x 50 to 100, 150 to 200 and 250 to
    // 300, all inside the square.
    for (double x : {50.0, 150.0, 250.0}) {
        auto split = std::make_unique<CCmplxFillOutline>(OutlineType::kSplit);
        for (const CPoint2D& p : {CPoint2D(x, 50), CPoint2D(x + 50, 50), CPoint2D(x + 50, 100)})
            split->MainPoints().Append(p, PointKind::Corner);
        // The address is noted before ownership moves to the group, for selecting the splits and
        // for recognising them later.
        splits.push_back(split.get());
        target->AddChild(std::move(split));
    }
    auto tiled = std::make_unique<CCmplxFillOutline>(OutlineType::kSplit);
    tiled->m_Params.m_bTiled = SplitKind::kTiled;
    auto source = Square();
    // The tiled outline is selected without becoming a child, so the local pointer still owns it
    // and the selection is the group's only way to reach it.
    source->m_SubSelection = {tiled.get()};
    CPropManager store;
    ApplySplitProperties(store, source.get(), nullptr);
    store.SetDefining(false);
    store.SetKeyFilterMode(kKeyFilterAll);
    store.SetOptionFlags(2);
    target->m_SubSelection.assign(splits.begin(), splits.end());
    ApplySplitProperties(store, target.get(), nullptr);
    // The square and three splits made four children; with the splits moved under one new parent,
    // two remain.
    ASSERT_EQ(target->GetChildCount(), 2);
    auto* parent = dynamic_cast<CCmplxFillOutline*>(target->GetChild(1));
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->GetOutlineKind(), OutlineType::kParent);
    EXPECT_EQ(parent->GetSplitKind(), SplitKind::kTiled);
    ASSERT_EQ(parent->ChildOutlines().size(), 3u);
    // Comparing addresses shows that the selected split itself was moved, not copied.
    EXPECT_EQ(parent->ChildOutlines()[0].get(), splits[0]);
    EXPECT_EQ(splits[0]->GetParentOutline(), parent);
}

TEST(FillProperties, APatternFillChosenOnThePageIsLaidIntoTheFill)
{
    RegisterDesignCoreClasses();
    testing::FakePatternLibrary library;
    library.Add(testing::FakePatternLibrary::kCategoryPattern, "Bricks", [] {
        testing::FakePattern::Objects objects;
        auto brick = std::make_unique<CCmplxFillOutline>(OutlineType::kSplit);
        for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(60, 0), CPoint2D(60, 30), CPoint2D(0, 30)})
            brick->MainPoints().Append(p, PointKind::Corner);
        brick->m_bClosed = 1;
        brick->CalcWireframeAt({}, 4);
        objects.push_back(std::move(brick));
        return objects;
    });
    auto source = Square();
    source->Style().PatternFillName = "Bricks";
    auto target = Square();
    CopyProperties(*source, *target, 0);
    // Child 0 is still the square's outline, and the pattern's brick arrives as child 1.
    ASSERT_EQ(target->GetChildCount(), 2);
    EXPECT_TRUE(COutlineGroup::IsSplitLine(target->GetChild(1)));
    testing::RenderStitches("fill-page-pattern", *target);

    // The same name again leaves the splits as they are.
    COutlines* laid = target->GetChild(1);
    CopyProperties(*source, *target, 0);
    ASSERT_EQ(target->GetChildCount(), 2);
    // The count would also be 2 if the pattern were removed and laid again, so the address is
    // compared as well.
    EXPECT_EQ(target->GetChild(1), laid);
}

TEST(FillProperties, ASpacingAppliedToADecorativeFillWidensItsFrame)
{
    RegisterDesignCoreClasses();
    testing::FakePatternLibrary library;
    library.Add(2, "Zigzag", [] {
        testing::FakePattern::Objects objects;
        auto zigzag = std::make_unique<CManual>();
        // Gives the points (10, 0), (20, 20), (30, 0), (40, 20) and (50, 0).
        for (int i = 0; i <= 4; ++i)
            zigzag->CalcWireframeAt(CPoint2D(10 + 10 * i, (i % 2) * 20), 2);
        objects.push_back(std::move(zigzag));
        return objects;
    });
    auto target = Square();
    target->Style().Params.MainFill.StitchType = CSGFillParams::kDecorative;
    target->Style().GetFillDecorativeParams()->m_strDecorativePattern = "Zigzag";
    // The first stitching provides the root outline whose tile points are measured as the
    // baseline.
    target->GenerateStitches(1);
    ASSERT_NE(target->GetRootFillOutline(), nullptr);
    const CCmplxFillOutline& frame = *target->GetRootFillOutline();
    const double period = frame.m_CenterTilePoint.GetPoint().Distance(frame.m_XTilePoint.GetPoint());
    ASSERT_GT(period, 0.0);
    // The page shows the fill's values; the user sets the spacing to 150 % and applies.
    CPropManager store;
    ApplySplitProperties(store, target.get(), nullptr);
    // Changes one collected value between the two passes; the others go back as the group supplied
    // them.
    store.SetInt("fill.decorative.Spacing", 150);
    store.SetDefining(false);
    store.SetKeyFilterMode(kKeyFilterAll);
    ApplySplitProperties(store, target.get(), nullptr);
    // Fetched again because applying the values may have replaced the root outline that frame
    // refers to.
    const CCmplxFillOutline& widened = *target->GetRootFillOutline();
    // A period of 40, for example, has to become 60, give or take 0.5.
    EXPECT_NEAR(widened.m_CenterTilePoint.GetPoint().Distance(widened.m_XTilePoint.GetPoint()), 1.5 * period, 0.5);
    EXPECT_EQ(target->Style().GetFillDecorativeParams()->m_nScalePercent, 150);
    testing::RenderStitches("fill-decorative-spacing-150", *target);
}

} // namespace
} // namespace corvantia
