/*
 * Moves run settings from one object to another through a property store and checks what the
 * receiving object does with them. A store begins by collecting: the first Apply or Exchange call
 * reads the values of the source. After SetDefining(false) and a key filter that admits all keys,
 * the same function writes the stored values into the target. The runs come from RunThrough
 * already stitched, so any later change in their stitches is due to applying the properties.
 */
#include "objects/runs/RunProperties.h"

#include "generator/params/ObjectTypeCodes.h"
#include "objects/core/KindRegistry.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "properties/store/PropManagerBase.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

// Registers the classes as well, so tests that build their runs here need no separate
// registration.
std::unique_ptr<CWalk> RunThrough(std::initializer_list<CPoint2D> points)
{
    RegisterDesignCoreClasses();
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D& p : points)
        walk->m_mainPoints.Append(p, PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    return walk;
}

TEST(RunProperties, EditedWalkValuesReachTheRunAndRegenerateIt)
{
    auto source = RunThrough({{0, 0}, {300, 0}});
    source->SetWalkType(WalkKind::kBean);
    source->SetStitchLength(20.0);
    source->SetRetrace(1);
    CPropManager store;
    ApplyWalkProperties(store, source.get(), nullptr);
    // The setters above did not rename the source either: the name changes only when stored values
    // are applied, as the target shows below.
    EXPECT_EQ(source->GetName(), "Walk Normal Stitch") << "collecting values changes nothing";

    auto target = RunThrough({{0, 0}, {300, 0}});
    // The count is taken before applying. The test never calls GenerateStitches on the target
    // afterwards, so a higher count means that ApplyWalkProperties did it.
    const std::size_t before = target->Stitches().size();
    store.SetDefining(false);
    store.SetKeyFilterMode(kKeyFilterAll);
    ApplyWalkProperties(store, target.get(), nullptr);
    EXPECT_EQ(target->GetWalkType(), WalkKind::kBean);
    EXPECT_EQ(target->GetStitchLength(), 20.0);
    EXPECT_EQ(target->GetName(), "Retrace - Walk Bean Stitch");
    EXPECT_GT(target->Stitches().size(), before);
}

TEST(RunProperties, ClearingRetracePutsTheExitBackAtTheEnd)
{
    auto source = RunThrough({{0, 0}, {300, 0}});
    CPropManager store;
    ApplyWalkProperties(store, source.get(), nullptr);

    auto target = RunThrough({{0, 0}, {300, 0}});
    target->SetRetrace(1);
    target->GenerateStitches(1);
    // A retraced run sews back to where it began, so its exit is (0, 0) instead of (300, 0).
    ASSERT_EQ(target->m_exitPoint.GetPoint(), CPoint2D(0, 0));
    store.SetDefining(false);
    store.SetKeyFilterMode(kKeyFilterAll);
    // With this flag the run is only marked for regeneration. The exit point must still move back
    // to (300, 0) straight away, without waiting for new stitches.
    store.SetOptionFlags(2);
    ApplyWalkProperties(store, target.get(), nullptr);
    EXPECT_EQ(target->GetRetrace(), 0);
    EXPECT_EQ(target->m_exitPoint.GetPoint(), CPoint2D(300, 0));
    EXPECT_EQ(target->GetRegenerationLevel(), 1) << "regeneration deferred";
}

TEST(RunProperties, ManualStitchesTakeTheirLengthFromTheWalkGroup)
{
    RegisterDesignCoreClasses();
    CManual source;
    source.SetStitchLength(44.0);
    CPropManager store;
    ApplyManualProperties(store, &source, nullptr);
    CManual target;
    store.SetDefining(false);
    store.SetKeyFilterMode(kKeyFilterAll);
    ApplyManualProperties(store, &target, nullptr);
    EXPECT_EQ(target.GetStitchLength(), 44.0);
}

TEST(RunProperties, TheDefaultsPageOfRunsEditsTheDefaultsStyle)
{
    RegisterDesignCoreClasses();
    CPrjDefaults edited;
    edited.DefaultStyle.Params.StitchLine.StLength = 27.0;
    CPropManager store;
    // The type code is set before the exchange, because it decides that the page for runs is the
    // one exchanged.
    store.SetObjectTypeCode(ObjectTypeCode::kWalk);
    edited.ExchangeProperties(store, false);
    CPrjDefaults defaults;
    store.SetDefining(false);
    store.SetKeyFilterMode(kKeyFilterAll);
    defaults.ExchangeProperties(store, false);
    EXPECT_EQ(defaults.DefaultStyle.Params.StitchLine.StLength, 27.0);
    // A run built from the defaults picks up the edited length, which shows that the value reached
    // the style new objects start from.
    CWalk walk(&defaults);
    EXPECT_EQ(walk.GetStitchLength(), 27.0);
}

} // namespace
} // namespace corvantia
