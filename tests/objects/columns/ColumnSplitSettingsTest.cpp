/*
 * Builds columns of three shapes, splits each at its middle points, and checks that the created
 * piece carries the settings the source was given beforehand. A table pairs a factory with a
 * selector for each shape, so one loop drives them all. A second test copies parameters straight
 * from one column to another and compares the view switches.
 */
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "stitches/points/PointKinds.h"
#include "styles/SpecialEffects.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace corvantia {
namespace {

/// The settings a piece of a split column must carry over: its style, ties, trim, lock settings, stitch flags,
/// view switches and the effects those flags switch on.
void GiveSettings(COutlines& object)
{
    object.Style().FabricStyleName = "Denim";
    object.m_nLockFlags = LockFlag::TieInAfterTrim | LockFlag::AutoTie | LockFlag::TieOffBeforeTrim;
    object.m_nWhenToTie = 2;
    object.m_nLockLength = 77;
    object.m_nTrimLength = 99;
    object.m_tieIn.Style = 3;
    object.m_tieIn.NumStitches = 5;
    object.m_tieOff.Width = 12.5;
    object.m_bShowStitches = 0;
    object.m_bShowConnectors = 0;
    object.m_bShowExitPoints = 1;
    constexpr int kEffectsOn = 0x80;
    object.StitchParam().m_nFlags = kEffectsOn;
    object.m_pEffects = std::make_unique<CSpecialEffects>();
    object.m_pEffects->SetEdgeWidth(14.0);
}

// The literals here repeat those GiveSettings writes, so the two functions must change together.
// The lock flags and stitch flags are compared with the source as it stands after the split.
void ExpectSettingsOf(const COutlines& piece, const COutlines& source)
{
    EXPECT_EQ(piece.Style().FabricStyleName, "Denim");
    EXPECT_EQ(piece.m_nLockFlags, source.m_nLockFlags);
    EXPECT_EQ(piece.m_nWhenToTie, 2);
    EXPECT_EQ(piece.m_nLockLength, 77);
    EXPECT_EQ(piece.m_nTrimLength, 99);
    EXPECT_EQ(piece.m_tieIn.Style, 3);
    EXPECT_EQ(piece.m_tieIn.NumStitches, 5);
    EXPECT_EQ(piece.m_tieOff.Width, 12.5);
    EXPECT_EQ(piece.m_bShowStitches, 0);
    EXPECT_EQ(piece.m_bShowConnectors, 0);
    EXPECT_EQ(piece.m_bShowExitPoints, 1);
    EXPECT_EQ(piece.StitchParam().m_nFlags, source.StitchParam().m_nFlags);
    // A failed ASSERT returns from this helper only; it keeps the next line from dereferencing
    // null.
    ASSERT_NE(piece.m_pEffects, nullptr);
    EXPECT_EQ(piece.m_pEffects->GetEdgeWidth(), 14.0);
}

// `select` returns pointers to points held by the object that `make` built, so they are usable
// only while that object lives.
struct SplitCase {
    const char* name;
    std::function<std::unique_ptr<COutlines>()> make;
    std::function<std::vector<DigitizePoint*>(COutlines&)> select;
};

// Takes over the column and gives it two parallel rails 40 apart, with five corners each. Index 2
// on either rail is the corner at x = 200, the middle one, which the selectors below rely on.
std::unique_ptr<COutlines> Rails(std::unique_ptr<CColumn> column)
{
    for (double x : {0.0, 100.0, 200.0, 300.0, 400.0}) {
        column->m_rail1Points.Append({x, 0}, PointKind::Corner);
        column->m_rail2Points.Append({x, 40}, PointKind::Corner);
    }
    column->CalcWireframeAt({}, 4);
    return column;
}

TEST(ColumnSplit, TheSecondPieceKeepsTheSettingsOfTheFirst)
{
    const SplitCase cases[] = {
        {"point pairs", [] { return Rails(std::make_unique<CColumn1>(nullptr)); },
            [](COutlines& c) { return std::vector<DigitizePoint*>{c.m_rail2Points[2]}; }},
        {"two rails", [] { return Rails(std::make_unique<CColumn2>(nullptr)); },
            [](COutlines& c) {
                // Here the cut is given by one point on each rail, whereas the point pair case
                // above selects a point on the second rail alone.
                return std::vector<DigitizePoint*>{c.m_rail1Points[2], c.m_rail2Points[2]};
            }},
        {"single line",
            [] {
                // A single line has one row of points plus a width instead of two rails, so Rails
                // cannot build it.
                auto line = std::make_unique<CSingleline>(SinglelinePosition::kCentre, nullptr);
                for (double x : {0.0, 100.0, 200.0, 300.0, 400.0})
                    line->m_mainPoints.Append({x, 0}, PointKind::Corner);
                line->SetWidth(30);
                line->CalcWireframeAt({}, 4);
                return std::unique_ptr<COutlines>(std::move(line));
            },
            [](COutlines& c) { return std::vector<DigitizePoint*>{c.m_mainPoints[2]}; }},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto object = c.make();
        GiveSettings(*object);
        std::vector<DigitizePoint*> selection = c.select(*object);
        COutlines::SplitResult result = object->SplitAtSelection(selection);
        // Failure ends the whole test, so the remaining cases do not run.
        ASSERT_NE(result.created, nullptr);
        ExpectSettingsOf(*result.created, *object);
    }
}

TEST(ColumnSplit, CopyingParametersCarriesTheViewSwitches)
{
    auto source = Rails(std::make_unique<CColumn1>(nullptr));
    GiveSettings(*source);
    // GiveSettings sets the other three switches compared below.
    source->m_bShowWireframeLines = 0;
    source->m_bShowWireframePoints = 0;
    source->m_bShowExpandedPoints = 1;
    CColumn1 target(nullptr);
    target.CopyParamsFrom(*source);
    // The list deduces one member pointer type, so a switch of a different type cannot join it.
    for (auto member :
        {&COutlines::m_bShowWireframeLines, &COutlines::m_bShowWireframePoints, &COutlines::m_bShowExpandedPoints,
            &COutlines::m_bShowStitches, &COutlines::m_bShowConnectors, &COutlines::m_bShowExitPoints})
        EXPECT_EQ(target.*member, (*source).*member);
}

} // namespace
} // namespace corvantia
