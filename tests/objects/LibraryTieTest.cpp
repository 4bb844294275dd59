#include "DesignFixtures.h"
#include "objects/FakePatternLibrary.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/PatternLibrary.h"
#include "objects/runs/Walk.h"
#include "properties/store/PropManagerBase.h"
#include "stitches/points/PointKinds.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

std::unique_ptr<COutlines> Line(std::initializer_list<CPoint2D> points)
{
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D& p : points)
        walk->MainPoints().Append(p, PointKind::Corner);
    return walk;
}

std::vector<CPoint2D> Positions(const std::vector<CExpandedPoint>& stitches)
{
    std::vector<CPoint2D> positions;
    for (const CExpandedPoint& stitch : stitches)
        positions.push_back(stitch.GetPoint2D());
    return positions;
}

/// The tie-in settings of a style after "lock.TieInParams.Style" was set to the text on its page.
CTieParams ChooseTieIn(const std::string& choice)
{
    CStyleDefaults style;
    style.GetTieParams()->TieIn = 1;
    CPropManager store;
    style.ExchangeProperties(store, CStyleDefaults::kDefine, "", 0, nullptr);
    store.SetString("lock.TieInParams.Style", choice);
    style.ExchangeProperties(store, CStyleDefaults::kApplyAll, "", 0, nullptr);
    return style.GetTieParams()->TieInParams;
}

TEST(LibraryTie, ATieInChosenFromTheLibraryIsSewnAsThatTie)
{
    RegisterDesignCoreClasses();
    FakePatternLibrary library;
    library.Add(PatternKind::kTieIn, "Hook", [] {
        std::vector<std::unique_ptr<COutlines>> objects;
        objects.push_back(Line({{0, 0}, {0, 10}}));
        return objects;
    });

    const CTieParams chosen = ChooseTieIn("Hook");
    EXPECT_EQ(chosen.Style, 2000);
    EXPECT_EQ(chosen.m_strCustomName, "Hook");
    ASSERT_GE(chosen.m_customStitches.size(), 2u);
    EXPECT_EQ(chosen.m_customStitches.front().GetPoint2D(), CPoint2D(0, 0));
    EXPECT_EQ(chosen.m_customStitches.back().GetPoint2D(), CPoint2D(0, 10));

    auto walk = Stitched(kRed, {{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    walk->m_tieIn = chosen;
    walk->GenerateTie(1);
    // The hook starts 4 inside the run and is turned to lie along it, scaled to the tie's length of 4.
    ASSERT_EQ(walk->m_tieInStitches.size(), chosen.m_customStitches.size());
    EXPECT_NEAR(walk->m_tieInStitches.front().GetPoint2D().x, 4, 1e-6);
    EXPECT_NEAR(walk->m_tieInStitches.back().GetPoint2D().x, 8, 1e-6);
    for (const CExpandedPoint& stitch : walk->m_tieInStitches)
        EXPECT_NEAR(stitch.GetPoint2D().y, 0, 1e-6);

    // A name the library does not hold is kept; with no stitches of its own the thread is locked by the
    // automatic tie.
    const CTieParams unknown = ChooseTieIn("Knot");
    EXPECT_EQ(unknown.Style, 2000);
    EXPECT_EQ(unknown.m_strCustomName, "Knot");
    EXPECT_TRUE(unknown.m_customStitches.empty());
    auto other = Stitched(kRed, {{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    other->m_tieIn = unknown;
    other->GenerateTie(1);
    auto automatic = Stitched(kRed, {{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    automatic->GenerateTie(1);
    EXPECT_EQ(Positions(other->m_tieInStitches), Positions(automatic->m_tieInStitches));
}

} // namespace
} // namespace corvantia::testing
