#include "objects/vectors/VectorProperties.h"

#include "objects/core/KindRegistry.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"
#include "properties/store/PropManagerBase.h"
#include "properties/store/PropertyGroup.h"
#include "properties/values/ValueDef.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace corvantia {
namespace {

std::unique_ptr<CVectorLine> Circle()
{
    auto line = std::make_unique<CVectorLine>();
    for (int i = 0; i <= 60; ++i) {
        const double a = 2.0 * 3.141592653589793 * i / 60;
        line->MainPoints().Append(CPoint2D(400 * std::cos(a), 400 * std::sin(a)), PointKind::Corner);
    }
    line->CalcWireframeAt({}, 4);
    return line;
}

TEST(VectorProperties, TheLookOfOneObjectReachesAnother)
{
    RegisterDesignCoreClasses();
    auto source = std::make_unique<CVectorFill>(nullptr);
    source->SetFillColor(0x112233);
    source->SetLineColor(0x445566);
    source->SetLineWidth(7.0);
    CPropManager store;
    ExchangeVectorStyleProperties(store, source.get(), nullptr);

    auto target = std::make_unique<CVectorFill>(nullptr);
    store.SetDefining(false);
    store.SetKeyFilterMode(kKeyFilterAll);
    ExchangeVectorStyleProperties(store, target.get(), nullptr);
    EXPECT_EQ(target->GetFillColor(), 0x112233);
    EXPECT_EQ(target->GetLineColor(), 0x445566);
    EXPECT_EQ(target->GetLineWidth(), 7.0);
}

TEST(VectorProperties, AnAppliedSmoothingLevelRefitsTheOutline)
{
    RegisterDesignCoreClasses();
    auto source = Circle();
    source->m_nCurveSmoothing = 90;
    CPropManager store;
    ExchangeVectorProperties(store, source.get());
    EXPECT_TRUE(store.HasKey("vector.CurveSmoothing")) << "the key the vector page edits";

    auto target = Circle();
    const std::size_t dense = target->MainPoints().size();
    store.SetDefining(false);
    store.SetKeyFilterMode(kKeyFilterAll);
    ExchangeVectorProperties(store, target.get());
    EXPECT_EQ(target->m_nCurveSmoothing, 90);
    EXPECT_LT(target->MainPoints().size(), dense);
}

TEST(VectorProperties, ApplyingTheSmoothingDropsThePointsKeptForTheOtherInputMode)
{
    RegisterDesignCoreClasses();
    auto source = Circle();
    CPropManager store;
    ExchangeVectorProperties(store, source.get());

    // A line switched to classic input keeps its Bezier points aside; its classic outline then grows a point.
    auto target = Circle();
    target->SetDigitizingMode(0, 1.0, 1);
    ASSERT_FALSE(target->m_curveLists.empty());
    target->MainPoints().Append(CPoint2D(2000, 0), PointKind::Corner);
    target->CalcWireframeAt({}, 4);

    store.SetDefining(false);
    store.SetKeyFilterMode(kKeyFilterAll);
    ExchangeVectorProperties(store, target.get());
    EXPECT_EQ(target->m_nDigitizingState, 1);
    // The Bezier points come from the outline as it is, not from the points kept aside.
    EXPECT_EQ(target->MainPoints().back()->GetPoint(), CPoint2D(2000, 0));
}

TEST(VectorProperties, ASmoothingLevelOtherThanTheUsualOneShowsAsChanged)
{
    RegisterDesignCoreClasses();
    for (const int level : {50, 0, 90}) {
        SCOPED_TRACE(level);
        auto line = Circle();
        line->m_nCurveSmoothing = level;
        CPropManager store;
        ExchangeVectorProperties(store, line.get());
        const PropertyGroup* group = store.FindGroup("Main::Mask");
        ASSERT_NE(group, nullptr);
        const auto found = std::find_if(group->definitions.begin(), group->definitions.end(),
            [](const CValueDef* definition) { return definition->Key() == "vector.CurveSmoothing"; });
        ASSERT_NE(found, group->definitions.end());
        EXPECT_EQ(static_cast<const CIntValueDef*>(*found)->value, level);
        EXPECT_EQ(((*found)->flags & kDiffersFromReference) != 0, level != 50);
    }
}

} // namespace
} // namespace corvantia
