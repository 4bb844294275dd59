/*
 * Checks what outline objects answer when asked about stitches, nearby points, style names and
 * rectangles. The selection case runs against a small document whose editing mode and stitch lists
 * the test can set and read. The style cases are tables that set a stitch kind on an object and
 * compare the resulting key, and the last case covers empty and degenerate geometry.
 */
#include "DesignFixtures.h"

#include "fillengine/params/StitchParams.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineRects.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

/// A document in stitch-editing mode with its two stitch lists.
class StitchEditingDocument : public COru4DocInterface {
public:
    bool HasSeparateTies() const override { return false; }
    int GetPointDisplayLevel() const override { return 0; }
    int GetEditingMode() const override { return mode; }
    std::vector<CExpandedPoint*>& CurrentStitches() override { return current; }
    std::vector<CExpandedPoint*>& SelectedStitches() override { return selected; }
    // Rectangle selection works in mode 3; the test switches to 0 to see it refused.
    int mode = 3;
    std::vector<CExpandedPoint*> current;
    std::vector<CExpandedPoint*> selected;
};

TEST(OutlineQueries, StitchesAreSelectedInARectangle)
{
    auto walk = Stitched(kRed, {{10, 10}, {20, 20}, {200, 200}});
    StitchEditingDocument document;
    // The first two stitches lie inside 0..50. Both are selected, and the first becomes the
    // current one. The answer tells the cases apart: 45400 for a hit, 45401 when nothing is hit
    // but an old selection is dropped, 0 when nothing changes.
    EXPECT_EQ(walk->SelectStitchesInRect(&document, CRect2D(0, 50, 50, 0)), 45400);
    EXPECT_EQ(document.current, (std::vector<CExpandedPoint*>{&walk->m_stitches[0]}));
    EXPECT_EQ(document.selected.size(), 2u);
    EXPECT_EQ(walk->SelectStitchesInRect(&document, CRect2D(500, 600, 600, 500)), 45401);
    EXPECT_TRUE(document.selected.empty());
    EXPECT_EQ(walk->SelectStitchesInRect(&document, CRect2D(500, 600, 600, 500)), 0);
    document.mode = 0;
    EXPECT_EQ(walk->SelectStitchesInRect(&document, CRect2D(0, 50, 50, 0)), 0);
}

TEST(OutlineQueries, AnObjectWithoutOutlinesTakesNoDigitisedElement)
{
    auto target = Stitched(kRed, {{0, 0}, {100, 0}});
    auto source = Stitched(kRed, {});
    source->MainPoints().Append(CPoint2D(10, 10), PointKind::Corner);
    source->MainPoints().Append(CPoint2D(90, 10), PointKind::Corner);
    // The target has stitches but no outline, so each kind must answer 0 and leave the source its
    // two points.
    for (int kind : {1, 3, 7, 8, 2})
        EXPECT_EQ(target->FindNearestPoint(*source, 1, nullptr, kind, 100), 0) << kind;
    EXPECT_EQ(source->MainPoints().size(), 2u);
}

TEST(OutlineQueries, StyleKeysFollowTheStitchType)
{
    struct Case {
        int type;
        int stitchKind;
        const char* key;
    };
    // A kind without a name of its own, such as 99 or 7, falls back to the bare group name.
    for (const Case& c : {Case{ObjectTypeCode::kWalk, 105, "Walk.Bean"}, Case{ObjectTypeCode::kWalk, 99, "Walk"},
             Case{ObjectTypeCode::kLetter, 21, "Fill.NarrowFill"}, Case{ObjectTypeCode::kLetter, 7, "Fill"},
             Case{ObjectTypeCode::kManual, 0, "Manual"}}) {
        SCOPED_TRACE(c.key);
        COutlines object(c.type);
        object.m_stitchParam.m_nStitchKind = c.stitchKind;
        EXPECT_EQ(object.GetStyleKey(), c.key);
    }
}

TEST(OutlineQueries, ColumnStitchKindsKeepTheirNameInTheStyle)
{
    // Objects and style records number E stitch and zigzag the other way round; the name must survive the trip.
    struct Case {
        int stitchKind;
        int styleType;
        const char* key;
    };
    for (const Case& c : {Case{ColumnKind::kSatin, CSGFillParams::kSatin, "Fill.Satin"},
             Case{ColumnKind::kFill, CSGFillParams::kFill, "Fill.Fill"},
             Case{ColumnKind::kEStitch, CSGFillParams::kEStitch, "Fill.EStitch"},
             Case{ColumnKind::kZigzag, CSGFillParams::kZigZag, "Fill.ZigZag"}}) {
        SCOPED_TRACE(c.key);
        COutlines object(ObjectTypeCode::kLetter);
        object.m_stitchParam.m_nStitchKind = c.stitchKind;
        // The number is translated for the style record while the key is built from the name, so
        // both are checked for each kind.
        EXPECT_EQ(object.StyleFillType(), c.styleType);
        EXPECT_EQ(object.GetStyleKey(), c.key);
    }
}

TEST(OutlineQueries, EmptyRectanglesOpenBeforeTheyGrow)
{
    CRect2D rect;
    InflateEmptyRect(rect, 2);
    // Each side ends 9 from zero although the amount is 2: the empty rectangle is widened before
    // the amount is applied.
    EXPECT_EQ(rect, CRect2D(-9, 9, 9, -9));
    // Both ends coincide, so the distance is that to the point itself: 3, 4, 5. No direction can
    // be derived from such a line.
    EXPECT_EQ(DistanceToLine({0, 0}, {0, 0}, {3, 4}), 5.0);
    EXPECT_EQ(DistanceToLine({0, 0}, {10, 0}, {5, 7}), 7.0);
}

} // namespace
} // namespace corvantia::testing
