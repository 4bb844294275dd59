/*
 * Checks how entry and exit break a straight point-pair column into parts, how an unsplit column
 * is written as condensed records, and how a curved rail end is replaced by chords. The two column
 * tests share one builder that fills the rails, recomputes the outline arrays and then generates
 * stitches; they change entry, exit or stitch settings afterwards. The split test also draws its
 * parts into a picture and writes it to the temporary directory. The chord test works on bare
 * measured paths and needs no column.
 */
#include "generator/params/ObjectTypeCodes.h"
#include "geometry/paths/MeasuredPath.h"
#include "geometry/points/VectorMath.h"
#include "objects/columns/Column.h"
#include "objects/columns/ColumnSplit.h"
#include "objects/core/ObjectTypes.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "stitches/condensed/DavFunc.h"
#include "stitches/condensed/EmbData.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace corvantia {
namespace {

/// A straight column 600 long and 60 wide, in three pairs.
std::unique_ptr<CColumn1> StraightColumn()
{
    auto column = std::make_unique<CColumn1>(nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(300, 0), CPoint2D(600, 0)})
        column->Rail1Points().Append(p, PointKind::Corner);
    for (const CPoint2D& p : {CPoint2D(0, 60), CPoint2D(300, 60), CPoint2D(600, 60)})
        column->Rail2Points().Append(p, PointKind::Corner);
    // The rails were filled directly, so this call brings the outline arrays up to date with them
    // before stitches are made. Kind 4 asks for a recompute and adds no point, which is why an
    // empty position will do.
    column->CalcWireframeAt({}, 4);
    column->ResetEntryExitPoints();
    column->GenerateStitches(1);
    return column;
}

std::vector<int> KindsOf(const std::vector<std::unique_ptr<COutlines>>& objects)
{
    std::vector<int> kinds;
    for (const auto& object : objects)
        kinds.push_back(object->ObjectType());
    return kinds;
}

/// Draws the objects' stitches one below the other, each in its own colour, with the column's rails in grey.
void DrawParts(
    PictureSurface& surface, const CColumn& column, const std::vector<std::unique_ptr<COutlines>>& parts, int row)
{
    constexpr int kRowHeight = 120;
    const auto at = [row](const CPoint2D& p) {
        // Flips y, which grows upward in the design and downward in the picture. In row 0 the
        // rails at y 0 and 60 land on 100 and 40; in row 1 on 220 and 160, so two rows fit the 260
        // high surface.
        return SurfacePoint{static_cast<int>(p.x) + 20, row * kRowHeight + 100 - static_cast<int>(p.y)};
    };
    const auto polyline = [&](const auto& points, ColorRef colour) {
        surface.SetPen(Pen{colour, 1, PenStyle::Solid});
        std::vector<SurfacePoint> drawn;
        for (const auto& p : points)
            drawn.push_back(at(p.GetPoint2D()));
        surface.Polyline(drawn);
    };
    // Rail points are read through GetPoint and stitches through GetPoint2D; this wrapper gives
    // the rails the same accessor, so one generic polyline draws both.
    struct Railpoint {
        CPoint2D p;
        CPoint2D GetPoint2D() const { return p; }
    };
    std::vector<Railpoint> rail1;
    std::vector<Railpoint> rail2;
    for (const DigitizePt& p : column.m_outlinePts1)
        rail1.push_back({p.GetPoint()});
    for (const DigitizePt& p : column.m_outlinePts2)
        rail2.push_back({p.GetPoint()});
    polyline(rail1, MakeColorRef(160, 160, 160));
    polyline(rail2, MakeColorRef(160, 160, 160));
    const ColorRef colours[]
        = {MakeColorRef(200, 40, 40), MakeColorRef(40, 40, 200), MakeColorRef(40, 150, 40), MakeColorRef(200, 120, 0)};
    for (std::size_t i = 0; i < parts.size(); ++i)
        polyline(parts[i]->m_stitches, colours[i % 4]);
}

constexpr int kWalk = ObjectTypeCode::kWalk;
constexpr int kPairs = ObjectTypeCode::kColumnMatched;

TEST(ColumnCondensed, EntryAndExitDecideTheObjectsThatStitchTheColumn)
{
    struct Case {
        const char* name;
        CPoint2D entry;
        CPoint2D exit;
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {"entry in the middle, exit at the far end", {300, 0}, {600, 60}, {kWalk, kPairs}},
        {"both in the middle", {150, 0}, {450, 60}, {kWalk, kPairs, kWalk, kPairs}},
    };
    PictureSurface surface(660, 260);
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto column = StraightColumn();
        column->SetEntryPoint(c.entry);
        column->SetExitPoint(c.exit);
        std::vector<std::unique_ptr<COutlines>> parts;
        column->SplitAtEntryExit(parts, false);
        // Stops here on a mismatch, because front and back below need a part to exist. The
        // comparison covers the order of the parts as well as their kinds.
        ASSERT_EQ(KindsOf(parts), c.kinds);
        DrawParts(surface, *column, parts, row++);
        // The first walk starts at the entry and runs back toward the column's start.
        const COutlines& walk = *parts.front();
        // 30 is the centre line's y. An entry on either rail is 30 away from it, so 31 accepts a
        // start anywhere across the column at the entry's x.
        EXPECT_LT(walk.MainPoints().front()->GetPoint().Distance(CPoint2D(c.entry.x, 30)), 31.0);
        EXPECT_LT(walk.MainPoints().back()->GetPoint().x, 1.0);
        for (const auto& part : parts)
            EXPECT_GT(part->GetStitchCount(), 0);
        // The stitching ends at the exit.
        const COutlines& last = *parts.back();
        // 40 is less than the column's width of 60, so ending straight across on the other rail
        // would fail.
        EXPECT_LT(CPoint2D(last.GetLastStitchPoint().x, last.GetLastStitchPoint().y).Distance(c.exit), 40.0);
    }
    const auto path = std::filesystem::path(::testing::TempDir()) / "column-entry-exit-split.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
}

TEST(ColumnCondensed, AColumnStitchedEndToEndIsOneOutline)
{
    auto column = StraightColumn();
    column->StitchParam().m_nUnderlay1Type = UnderlayType::kCentreWalk;
    // Writing the records changes the column's own setting, not just the bytes written: 30 goes in
    // here and 40 is read back from the column below.
    column->StitchParam().m_underlay1[CStitchParam::kUnderlayWidthPercent] = 30.0;
    CondensedList records;
    ASSERT_EQ(column->AppendCondensedRecords(records), 1);
    int points = 0;
    int walks = 0;
    for (const auto& record : records) {
        const int lead = record->Byte(0);
        if (lead >= 0x81 && lead <= 0x84)
            ++points;
        if (lead == 0x87 && record->Byte(1) == 10)
            ++walks;
    }
    EXPECT_EQ(points, 6) << "three pairs";
    EXPECT_EQ(walks, 1);
    EXPECT_DOUBLE_EQ(column->StitchParam().m_underlay1[CStitchParam::kUnderlayWidthPercent], 40.0)
        << "the underlay width is kept within the range the records carry";
}

TEST(ColumnCondensed, ACurvedRailEndBecomesChordsCloseToTheRail)
{
    // A quarter circle of radius 200 in 1-degree steps, on both rails, ending in a corner.
    std::vector<TypedPoint> a;
    std::vector<TypedPoint> b;
    for (int i = 0; i <= 90; ++i) {
        const double t = i * 3.14159265358979 / 180.0;
        const int type = i == 0 || i == 90 ? PointKind::Corner : 6;
        a.push_back({{200 * std::cos(t), 200 * std::sin(t)}, type});
        b.push_back({{260 * std::cos(t), 260 * std::sin(t)}, type});
    }
    CMeasuredPath p(a);
    CMeasuredPath q(b);
    const CMeasuredPath original(a);
    StraightenRailEnds(p, q, true, false);
    int chords = 0;
    for (int v = 0; v < p.GetPointCount(); ++v)
        chords += p.GetType(v) == PointKind::Corner;
    // Only the two ends are corners before the call, so more than two shows that corners were
    // added. A chord over 14 degrees of the radius 200 stands off by 200 * (1 - cos 7°), about
    // 1.49, so a handful of chords can span the quarter circle within 1.5.
    EXPECT_GT(chords, 2);
    EXPECT_LT(chords, 40);
    // Every vertex of the rail lies within 1.5 of the chord between the corners around it.
    int from = 0;
    for (int v = 1; v < p.GetPointCount(); ++v) {
        if (p.GetType(v) != PointKind::Corner)
            continue;
        for (int k = from + 1; k < v; ++k) {
            CPoint2D foot;
            EXPECT_LT(PointToSegmentDistance(p.GetPoint(from), p.GetPoint(v), p.GetPoint(k), foot), 1.5);
        }
        from = v;
    }
    EXPECT_EQ(FindChordEnd(original, 0, 0, 1), 0);
    EXPECT_EQ(FindChordEnd(original, 0, 1, 1), 1);
}

} // namespace
} // namespace corvantia
