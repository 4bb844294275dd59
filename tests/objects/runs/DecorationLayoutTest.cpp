/*
 * Checks how CDecorativeObjects lays copies of a pattern along a path, stitches them and places a
 * copy that is dragged. SetPath takes the path, the pattern lists and the layout parameters and
 * fills m_copies; Generate then turns the copies into stitches, and PlaceAtPoint and
 * PreviewPlacement work out where a dragged copy goes. Many tests pass no pattern at all, since
 * the layout needs its width and not its objects. The pattern lists hold borrowed pointers, so the
 * objects behind them have to outlive their use.
 */
#include "objects/runs/DecorativeObjects.h"

#include "objects/ArchiveHelpers.h"
#include "objects/core/KindRegistry.h"
#include "objects/runs/Manual.h"
#include "objects/runs/SequinObject.h"
#include "platform/serial/Archive.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace corvantia {
namespace {

// The int beside each point is its kind. It decides whether a bend may split the layout, as the
// corner test shows with 2 and 52.
DigitizePtArray Path(std::initializer_list<std::pair<CPoint2D, int>> points)
{
    DigitizePtArray path;
    for (const auto& [p, kind] : points)
        path.emplace_back(p, kind);
    return path;
}

/// The x of where each copy's placement puts the pattern origin.
std::vector<double> CopyStarts(const CDecorativeObjects& set)
{
    std::vector<double> starts;
    for (const auto& copy : set.m_copies) {
        CPoint2D origin;
        copy->m_transform.TransformPoint(origin);
        starts.push_back(origin.x);
    }
    return starts;
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected)
{
    // ASSERT_EQ leaves just this helper, not the calling test, but it keeps the loop from reading
    // past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6) << i;
}

TEST(DecorationLayout, StoredListsReferToTheObjectsTheirHolderStoredBeforeAndKeepOnlyTheirOwn)
{
    RegisterDesignCoreClasses();
    auto pattern = std::make_unique<CManual>();
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(20, 10), CPoint2D(40, 0)})
        pattern->CalcWireframeAt(p, 2);
    pattern->GenerateStitches(1);
    // The list borrows the pattern, which this test owns throughout.
    const PatternLists lists{{pattern.get()}};
    DecorationLayout params;
    params.patternWidth = 40.0;
    CDecorativeObjects set;
    set.SetPath(Path({{{0, 0}, 2}, {{200, 0}, 2}}), lists, &params, 50.0);

    // The same set is stored twice, once after its pattern's own record and once with no such
    // record before it. Loading has to read in the order of storing, so both lambdas branch on the
    // same flag.
    for (const bool holderFirst : {true, false}) {
        SCOPED_TRACE(holderFirst ? "after the holder's record" : "alone");
        const std::vector<std::uint8_t> bytes = testing::Store([&](CArchive& ar) {
            if (holderFirst)
                ar.WriteObject(pattern.get());
            set.Serialize(ar, lists);
        });
        // Declared before loaded so that it is destroyed after it: the set may still refer to this
        // object.
        std::unique_ptr<CObject> holder;
        CDecorativeObjects loaded;
        testing::Load(bytes, [&](CArchive& ar) {
            if (holderFirst)
                holder.reset(ar.ReadOwnedObject(&COutlines::classRecord));
            loaded.Serialize(ar, {});
        });
        EXPECT_EQ(loaded.m_copies.size(), set.m_copies.size());
        // When the set was stored alone, holder is empty and this list holds one null pointer.
        // ListsInUse must then answer with the object the set read for itself.
        const PatternLists held{{static_cast<COutlines*>(holder.get())}};
        const PatternLists inUse = loaded.ListsInUse(held);
        ASSERT_EQ(inUse.size(), 1u);
        ASSERT_EQ(inUse.front().size(), 1u);
        if (holderFirst) {
            EXPECT_EQ(inUse.front().front(), holder.get()) << "the holder's own object, not a second copy";
            EXPECT_TRUE(loaded.TakeLoadedLists().front()->empty());
        } else {
            EXPECT_NE(inUse.front().front(), nullptr);
            EXPECT_EQ(loaded.TakeLoadedLists().front()->size(), 1u) << "the set keeps what it read";
        }
    }
}

TEST(DecorationLayout, ModesSpreadStretchOrKeepTheCopies)
{
    const DigitizePtArray line = Path({{{0, 0}, 2}, {{100, 0}, 2}});
    DecorationLayout params;
    params.patternWidth = 30.0;

    CDecorativeObjects set;
    // 100 / 30 is 3.33, so three copies share the path at their own size, each with 33.3 to
    // itself.
    params.autoAdjust = DecorationLayout::kSpace;
    set.SetPath(line, {}, &params, 50.0);
    ExpectNear(CopyStarts(set), {0.0, 100.0 / 3, 200.0 / 3});
    EXPECT_NEAR(set.m_copies.front()->m_transform.GetScaleX(), 1.0, 1e-9);

    // Without adjusting, the copies follow each other at 30 and the last 10 of the path stay bare.
    // The same set is used again, so SetPath must replace the earlier copies and not add to them.
    params.autoAdjust = DecorationLayout::kNone;
    set.SetPath(line, {}, &params, 50.0);
    ExpectNear(CopyStarts(set), {0.0, 30.0, 60.0});

    params.autoAdjust = DecorationLayout::kSize;
    // The starts are the same as with spreading, but here three copies of 30 are stretched from 90
    // to 100, a scale of 1.11.
    set.SetPath(line, {}, &params, 50.0);
    ExpectNear(CopyStarts(set), {0.0, 100.0 / 3, 200.0 / 3});
    EXPECT_NEAR(set.m_copies.front()->m_transform.GetScaleX(), 100.0 / 90.0, 1e-9);
}

TEST(DecorationLayout, DamagedLengthsLayNothing)
{
    const DigitizePtArray line = Path({{{0, 0}, 2}, {{100, 0}, 2}});
    // A width of 1e-9 would ask for 1e11 copies on this path, zero and negative widths give no
    // usable count, and NaN compares false with everything, so each of them has to end in an empty
    // layout.
    for (double width : {0.0, 1e-9, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
        DecorationLayout params;
        params.patternWidth = width;
        CDecorativeObjects set;
        set.SetPath(line, {}, &params, 50.0);
        EXPECT_TRUE(set.m_copies.empty()) << width;
    }
    DecorationLayout params;
    // Here the width is sound and the path is not: 1e9 / 2 would be 500 million copies.
    params.patternWidth = 2.0;
    CDecorativeObjects set;
    set.SetPath(Path({{{0, 0}, 2}, {{1e9, 0}, 2}}), {}, &params, 50.0);
    EXPECT_TRUE(set.m_copies.empty());
}

TEST(DecorationLayout, SharpStraightCornersBreakTheLayout)
{
    // Two arms of 100 meet at the given inner angle. The direction changes by 180 minus that
    // angle, so 150 degrees turns by 30 and 160 by 20; 180 would be a straight line.
    const auto bent = [](double degrees, int kind) {
        const double turn = (180.0 - degrees) * std::numbers::pi / 180.0;
        return Path({{{0, 0}, 2}, {{100, 0}, kind}, {{100 + 100 * std::cos(turn), 100 * std::sin(turn)}, 2}});
    };
    DecorationLayout params;
    params.patternWidth = 30.0;
    params.autoAdjust = DecorationLayout::kSpace;
    struct Case {
        double degrees;
        int kind;
        int autoAdjust;
        std::size_t copies;
    };
    // Two stretches of 100 hold 3 copies each; one of 200 holds 7; without adjusting, 6 of 30 fit.
    for (const Case& c : {Case{150, 2, DecorationLayout::kSpace, 6}, Case{160, 2, DecorationLayout::kSpace, 7},
             Case{150, 52, DecorationLayout::kSpace, 7}, Case{150, 2, DecorationLayout::kNone, 6}}) {
        // The expected 6 and 7 tell a split path from a whole one, because 100 / 30 = 3.33 goes
        // down to 3 on each arm while 200 / 30 = 6.67 goes up to 7. A bend of 150 splits at kind
        // 2, but not at kind 52, and 160 is too flat to split.
        params.autoAdjust = c.autoAdjust;
        CDecorativeObjects set;
        set.SetPath(bent(c.degrees, c.kind), {}, &params, 50.0);
        EXPECT_EQ(set.m_copies.size(), c.copies) << c.degrees << " " << c.kind;
    }
}

TEST(DecorationLayout, SequinsAreCentredAlongTheStretch)
{
    DecorationLayout params;
    params.sequinMode = true;
    params.autoAdjust = DecorationLayout::kSpace;
    CDecorativeObjects set;
    set.SetPath(Path({{{0, 0}, 2}, {{200, 0}, 2}}), {}, &params, 50.0);
    // Sequins of 50 centred at 25, 75, 125 and 175: each placed from 25 before its centre.
    ExpectNear(CopyStarts(set), {0.0, 50.0, 100.0, 150.0});
    // SetPath gets the parameters by pointer, and in sequin mode the width ends up as its last
    // argument, so a caller that uses them again sees 50.
    EXPECT_EQ(params.patternWidth, 50.0);
}

TEST(DecorationLayout, ShortPathsGetOneCopyAndNoDecorationsStitchThePath)
{
    DecorationLayout params;
    CDecorativeObjects set;
    // A single point has no length to divide, yet it gets one copy with its handle on that point.
    set.SetPath(Path({{{40, 60}, 2}}), {}, &params, 50.0);
    ASSERT_EQ(set.m_copies.size(), 1u);
    EXPECT_EQ(set.m_copies.front()->m_handle.GetPoint(), CPoint2D(40, 60));
    // Even an empty path leaves one copy, at the origin, so code that reads the first copy still
    // finds one.
    set.SetPath({}, {}, &params, 50.0);
    ASSERT_EQ(set.m_copies.size(), 1u);
    EXPECT_EQ(set.m_copies.front()->m_handle.GetPoint(), CPoint2D(0, 0));

    CDecorativeObjects plain;
    // With this type the path points themselves become the stitches, so no pattern list is needed.
    plain.m_type = CDecorativeObjects::kNoDecorations;
    plain.SetPath(Path({{{0, 0}, 2}, {{10, 5}, 2}}), {}, &params, 50.0);
    StitchArray stitches;
    plain.Generate(stitches, {}, nullptr, nullptr);
    ASSERT_EQ(stitches.size(), 2u);
    EXPECT_EQ(stitches[1].GetPoint2D(), CPoint2D(10, 5));
}

TEST(DecorationLayout, JoiningFillsLongGapsAndDropsCloseStitches)
{
    RegisterDesignCoreClasses();
    PatternObjectList pattern;
    auto motif = std::make_unique<CManual>();
    motif->CalcWireframeAt(CPoint2D(0, 0), 2);
    motif->CalcWireframeAt(CPoint2D(3, 0), 2);
    pattern.push_back(std::move(motif));

    // The copies are placed by hand instead of through SetPath, which gives exact gaps to test the
    // joining with.
    CDecorativeObjects set;
    for (double x : {0.0, 15.0, 18.5}) {
        auto& copy = set.m_copies.emplace_back(std::make_unique<CDecorativeObj>());
        copy->m_transform.Translate(x, 0);
    }
    // The gap of 12 exceeds 5, and 12 / 5 = 2.4 calls for three steps. After the drop, the next
    // distance is measured from 18, and 3.5 to 21.5 needs no filling.
    set.m_maxStitch = 5.0;
    set.m_minStitch = 2.0;
    StitchArray stitches;
    set.Generate(stitches, {ViewOf(pattern)}, nullptr, nullptr);
    std::vector<double> xs;
    for (const CExpandedPoint& stitch : stitches)
        xs.push_back(stitch.GetX2D());
    // 12 from 3 to 15 is filled with stitches 4 apart; 18.5 lies closer than 2 to 18 and is dropped.
    ExpectNear(xs, {0.0, 3.0, 7.0, 11.0, 15.0, 18.0, 21.5});
}

TEST(DecorationLayout, ADraggedCopyIsPlacedOnThePathAtItsOffset)
{
    DecorationLayout params;
    params.patternWidth = 20.0;
    CDecorativeObjects set;
    set.SetPath(Path({{{0, 0}, 2}, {{100, 0}, 2}}), {}, &params, 50.0);
    CAffineTransformation placement;
    // The copy is centred on the dragged point along the path, 50 - 20 / 2 = 40. The 30 across is
    // ignored, since the offset passed in, 5, decides how far the copy stands off the path.
    set.PlaceAtPoint(CPoint2D(50, 30), placement, 5.0);
    CPoint2D origin;
    placement.TransformPoint(origin);
    EXPECT_NEAR(origin.x, 40.0, 1e-9);
    EXPECT_NEAR(origin.y, 5.0, 1e-9);
}

TEST(DecorationLayout, ADraggedSequinIsPlacedByItsDrop)
{
    DecorationLayout params;
    params.patternWidth = 20.0;
    CSequinObject sequin;
    sequin.m_dropPosition = CPoint2D(7, 3);
    CDecorativeObjects set;
    // A borrowed pointer, set before SetPath; the sequin has to outlive its use by the set.
    set.m_pSequin = &sequin;
    set.SetPath(Path({{{0, 0}, 2}, {{100, 0}, 2}}), {}, &params, 50.0);
    CAffineTransformation placement;
    set.PlaceAtPoint(CPoint2D(50, 30), placement, 0.0);
    // Tested with y = 0 although the drop lies at (7, 3): this placement takes up the drop's x but
    // does not shift the copy across by its y.
    CPoint2D drop(7, 0);
    placement.TransformPoint(drop);
    EXPECT_NEAR(drop.x, 50.0 - set.m_space / 2, 1e-9) << "the drop lands where the interval starts";
    EXPECT_NEAR(drop.y, 0.0, 1e-9);

    // Moved across only, the sequin is held by its drop.
    CDecorativeObj copy;
    copy.m_handle.SetPoint(CPoint2D(0, 12));
    const CAffineTransformation preview = set.PreviewPlacement(copy, true);
    // The preview brings the whole drop, both x and y, to the anchor moved by the handle's 12.
    CPoint2D reference = sequin.m_dropPosition;
    preview.TransformPoint(reference);
    EXPECT_NEAR(reference.x, copy.GetAnchorPoint().x, 1e-9);
    EXPECT_NEAR(reference.y, copy.GetAnchorPoint().y + 12.0, 1e-9);
}

TEST(DecorationLayout, ACopyDraggedAcrossOnlyKeepsItsSizeAngleAndPlace)
{
    RegisterDesignCoreClasses();
    PatternObjectList pattern;
    auto stroke = std::make_unique<CManual>();
    stroke->CalcWireframeAt(CPoint2D(0, 0), 2);
    stroke->CalcWireframeAt(CPoint2D(20, 10), 2);
    pattern.push_back(std::move(stroke));
    DecorationLayout params;
    params.patternWidth = 20.0;
    params.autoAdjust = DecorationLayout::kSpace;
    CDecorativeObjects set;
    // A diagonal path, so that the copies stand at 45 degrees.
    set.SetPath(Path({{{0, 0}, 2}, {{100, 100}, 2}}), {ViewOf(pattern)}, &params, 50.0);
    ASSERT_FALSE(set.m_copies.empty());
    CDecorativeObj& copy = *set.m_copies.front();
    const CPoint2D anchor = copy.GetAnchorPoint();
    const double angle = copy.m_transform.GetRotation();
    // The path runs along (1, 1), and (-30, 30) is square to it, as -30 + 30 = 0. Holding the copy
    // to the cross direction therefore takes nothing off this drag.
    copy.m_handle.SetPoint(copy.m_handle.GetPoint() + CPoint2D(-30, 30));

    const CAffineTransformation preview = set.PreviewPlacement(copy, true);
    EXPECT_NEAR(preview.GetRotation(), angle, 1e-9);
    EXPECT_NEAR(preview.GetScaleX(), copy.m_transform.GetScaleX(), 1e-9);
    // The reference point lands on the line across the path through the anchor, 30 * sqrt 2 away from it.
    CPoint2D reference(set.m_space / 2, 0);
    preview.TransformPoint(reference);
    const CPoint2D moved = reference - anchor;
    EXPECT_NEAR(moved.x, -30.0, 1e-6);
    EXPECT_NEAR(moved.y, 30.0, 1e-6);
    // PreviewPlacement also leaves its mark on the set: m_snapped records that the last preview
    // was held to the cross direction.
    EXPECT_EQ(set.m_snapped, 1);
}

} // namespace
} // namespace corvantia
