/*
 * Generates whole columns over known shapes and measures the stitches against the geometry of
 * their sides. Rails holds the two sides, MakeColumn turns them into an ObjectRecord with entry
 * and exit, a test then changes parameters, and GenerateStitches leaves its result in the record's
 * stitches. The helpers measure against the points in Rails and not the smoothed sides given to
 * the generator, so the strip checks carry a tolerance. Default parameters give a rung about every
 * 4 units, on which several expected counts rest.
 */
#include "generator/GenerateStitches.h"
#include "generator/params/ColumnClip.h"
#include "generator/params/FillOutlineParams.h"
#include "generator/support/StitchFixtures.h"
#include "stitches/points/DigitizePoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace corvantia::test {
namespace {

constexpr int kJump = 4;

struct Rails {
    std::string name;
    std::vector<CPoint2D> a;
    std::vector<CPoint2D> b;
    /// The narrowest width of the column, where the minimum column width may widen its rungs.
    double narrowest = 40.0;
};

// Gives count + 1 points, both ends included, with the angles in radians. The angle may fall as
// well as rise: from pi to 0 with radius 20 leads from -20,0 over 0,20 to 20,0. The count must not
// be 0, as it divides.
std::vector<CPoint2D> Arc(CPoint2D centre, double radius, double from, double to, int count)
{
    std::vector<CPoint2D> points;
    for (int i = 0; i <= count; ++i) {
        const double t = from + (to - from) * i / count;
        points.push_back({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)});
    }
    return points;
}

// One full sine period over the length. With amplitude 60, length 600 and 40 steps, point 10 is x
// = 150 at the crest, 60 above the offset. Two waves that differ in offset alone keep the same
// vertical distance throughout.
std::vector<CPoint2D> Wave(double offset, double amplitude, double length, int count)
{
    std::vector<CPoint2D> points;
    for (int i = 0; i <= count; ++i) {
        const double x = length * i / count;
        points.push_back({x, offset + amplitude * std::sin(2.0 * std::numbers::pi * x / length)});
    }
    return points;
}

std::vector<Rails> RailTable()
{
    constexpr double pi = std::numbers::pi;
    // The shapes reach different limits: the u-turn has sides of about 63 and 188, the width of
    // 200 needs its rungs cut, and the crossing sides meet at 150,30, where the width falls to 0.
    return {
        {"straight", {{0, 0}, {400, 0}}, {{0, 40}, {400, 40}}},
        {"s-curve", Wave(0, 60, 600, 40), Wave(40, 60, 600, 40)},
        {"tight u-turn", Arc({0, 0}, 20, pi, 0, 30), Arc({0, 0}, 60, pi, 0, 30)},
        {"very wide", {{0, 0}, {300, 0}}, {{0, 200}, {300, 200}}},
        {"very narrow", {{0, 0}, {300, 0}}, {{0, 6}, {300, 6}}, 6.0},
        {"crossing", {{0, 0}, {300, 60}}, {{0, 60}, {300, 0}}, 0.0},
    };
}

/// A satin column of type 0x10000002 over the rails, entry at the start of side A, exit at the end of side B.
void MakeColumn(ObjectRecord& column, const Rails& rails)
{
    column.points1 = SmoothRail(rails.a);
    column.points2 = SmoothRail(rails.b);
    column.SetEntry(rails.a.front());
    column.SetExit(rails.b.back());
}

double DistanceToPolyline(const std::vector<CPoint2D>& line, const CPoint2D& p)
{
    double best = 1e300;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const CPoint2D d = line[i] - line[i - 1];
        const double len2 = d.x * d.x + d.y * d.y;
        // The foot of the perpendicular is clamped to the segment: on 0,0 to 10,0 a point at 12,0
        // gives 1.2, taken as 1, and a distance of 2. A segment of no length uses its start and
        // avoids a division by zero.
        const double t
            = len2 > 0 ? std::clamp(((p.x - line[i - 1].x) * d.x + (p.y - line[i - 1].y) * d.y) / len2, 0.0, 1.0) : 0.0;
        best = std::min(best, p.Distance(line[i - 1] + t * d));
    }
    return best;
}

/// Inside the strip between the rails (even-odd over its outline), or within the tolerance of its outline.
bool WithinStrip(const Rails& rails, const CPoint2D& p, double tolerance)
{
    // Both sides run the same way, so going back along the second makes one ring; appended in its
    // own direction it would make the outline cross itself. For the crossing shape the ring is a
    // bow tie, and even-odd counts both halves as inside.
    std::vector<CPoint2D> outline = rails.a;
    outline.insert(outline.end(), rails.b.rbegin(), rails.b.rend());
    outline.push_back(rails.a.front());
    // Penetrations lie on the sides themselves, where rounding could tip the even-odd count either
    // way, so nearness is decided first.
    if (DistanceToPolyline(outline, p) <= tolerance)
        return true;
    bool inside = false;
    for (std::size_t i = 1; i < outline.size(); ++i) {
        const CPoint2D& u = outline[i - 1];
        const CPoint2D& v = outline[i];
        // Comparing both ends with the same strict test counts a corner passed at its height once
        // and skips level edges, so v.y - u.y is not zero in the division.
        if ((u.y > p.y) != (v.y > p.y) && p.x < u.x + (p.y - u.y) * (v.x - u.x) / (v.y - u.y))
            inside = !inside;
    }
    return inside;
}

double PolylineLength(const std::vector<CPoint2D>& line)
{
    double length = 0.0;
    for (std::size_t i = 1; i < line.size(); ++i)
        length += line[i - 1].Distance(line[i]);
    return length;
}

std::string Slug(std::string name)
{
    std::replace(name.begin(), name.end(), ' ', '-');
    return name;
}

TEST(SatinColumn, StaysWithinTheRailsAtTheSetDensityAndLength)
{
    for (const Rails& rails : RailTable()) {
        SCOPED_TRACE(rails.name);
        ObjectRecord column(ObjectTypeCode::kColumnMatched);
        MakeColumn(column, rails);
        GenerateStitches(&column.param);
        ASSERT_GT(column.stitches.size(), 10u);
        RenderStitches(column.stitches, PictureFolder() / ("satin-" + Slug(rails.name) + ".png"), 2.0);

        // The pull compensation asked for by default is the minimum column width.
        const double widening = std::max(0.0, (column.param.m_dMinColWidth - rails.narrowest) / 2.0);
        // A rung widened to the minimum width grows by half the difference on each side; columns
        // already wide enough get no extra tolerance.
        for (const CExpandedPoint& s : column.stitches)
            EXPECT_TRUE(WithinStrip(rails, s.GetPoint2D(), 0.5 + widening)) << s.GetX2D() << ", " << s.GetY2D();
        EXPECT_LE(LongestStitch(column.stitches), column.param.m_nValue7 + 1e-9);

        // Every rung lays one penetration on each side; the longer side carries the density.
        const double longer = std::max(PolylineLength(rails.a), PolylineLength(rails.b));
        // Jumps are left out because they are cuts within a rung. With sides of 400 and 200
        // penetrations there are 100 rungs, a spacing of 4 to compare with the set density.
        const auto penetrations = std::count_if(column.stitches.begin(), column.stitches.end(),
            [](const CExpandedPoint& s) { return s.GetFunction() != kJump; });
        const double rungs = penetrations / 2.0;
        EXPECT_NEAR(longer / rungs, column.param.m_dDensity, column.param.m_dDensity * 0.05);
    }
}

TEST(SatinColumn, RailsWithDifferentNumbersOfSectionsStitchFromAnEntryInTheLastSection)
{
    // The entry lies in the third section of side A, which side B does not have.
    for (int kind : {ColumnKind::kSatin, ColumnKind::kFill, ColumnKind::kZigzag}) {
        SCOPED_TRACE(kind);
        ObjectRecord column(ObjectTypeCode::kColumnMatched);
        // Side A has three sections and side B one, so a section index taken from the entry on A
        // is out of range on B.
        column.points1 = Points({{0, 0}, {100, 0}, {200, 0}, {300, 0}});
        column.points2 = Points({{0, 40}, {300, 40}});
        column.SetEntry({250, 0});
        column.SetExit({300, 40});
        column.param.m_nStitchKind = kind;
        column.param.m_nUnderlay1Type = UnderlayType::kCentreWalk;
        GenerateStitches(&column.param);
        ASSERT_FALSE(column.stitches.empty());
        for (const CExpandedPoint& s : column.stitches)
            EXPECT_TRUE(s.GetX2D() >= -1.0 && s.GetX2D() <= 301.0 && s.GetY2D() >= -5.0 && s.GetY2D() <= 45.0)
                << s.GetX2D() << ", " << s.GetY2D();
    }
}

TEST(SatinColumn, PullCompensationWidensEveryRungAsAsked)
{
    const Rails rails{"straight", {{0, 0}, {400, 0}}, {{0, 40}, {400, 40}}};
    ObjectRecord column(ObjectTypeCode::kColumnMatched);
    MakeColumn(column, rails);
    // The width of 40 grows to 46 with the offsets and to 50.6 at 110 percent; the extra 4.6 is
    // shared as 2.3 on each side, which puts the ends at -5.3 and 45.3.
    column.param.m_dYPullComp = 110.0;
    column.param.m_dYPullOffset = 3.0;
    GenerateStitches(&column.param);
    double low = 0.0;
    double high = 40.0;
    for (const CExpandedPoint& s : column.stitches) {
        low = std::min(low, s.GetY2D());
        high = std::max(high, s.GetY2D());
    }
    // Three units outwards on each side, then the rung scaled by 110 % about its centre.
    EXPECT_NEAR(low, -3.0 - 2.3, 0.5);
    EXPECT_NEAR(high, 43.0 + 2.3, 0.5);
}

TEST(SatinColumn, LongRungsAreCutToTheMaximumStitchLength)
{
    // Also after an underlay, whose last stitch is not where the first rung begins.
    const Rails rails{"wide", {{0, 0}, {100, 0}}, {{0, 300}, {100, 300}}};
    for (int underlay : {UnderlayType::kNone, UnderlayType::kCentreWalk, UnderlayType::kEdgeWalk}) {
        SCOPED_TRACE(underlay);
        ObjectRecord column(ObjectTypeCode::kColumnMatched);
        MakeColumn(column, rails);
        column.param.m_nUnderlay1Type = underlay;
        GenerateStitches(&column.param);
        // A rung of 300 needs at least three pieces at 127, so its cuts must show up as jumps.
        EXPECT_LE(LongestStitch(column.stitches), 127.0 + 1e-9);
        EXPECT_TRUE(std::any_of(column.stitches.begin(), column.stitches.end(),
            [](const CExpandedPoint& s) { return s.GetFunction() == kJump; }));
    }
}

TEST(SatinColumn, SplitStitchesStaggerTheirCutsAndKeepTheSplitLength)
{
    const Rails rails{"split", {{0, 0}, {100, 0}}, {{0, 150}, {100, 150}}};
    ObjectRecord column(ObjectTypeCode::kColumnMatched);
    MakeColumn(column, rails);
    column.param.m_bUseSatinValue2 = 1;
    column.param.m_dSatinValue2 = 70.0;
    GenerateStitches(&column.param);
    RenderStitches(column.stitches, PictureFolder() / "satin-split.png", 4.0);
    // Cuts lie at most a split length apart, with the minimum stitch length kept at both ends.
    EXPECT_LE(LongestStitch(column.stitches), 70.0 + 8.0 + 1e-9);
    // Points on the rails are left out, and heights are rounded to whole units so that equal cuts
    // merge. Cutting every rung alike would give two heights for 150 at 70, so four or more show
    // the stagger.
    std::vector<double> cuts;
    for (const CExpandedPoint& s : column.stitches)
        if (s.GetY2D() > 1.0 && s.GetY2D() < 149.0)
            cuts.push_back(std::round(s.GetY2D()));
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    EXPECT_GE(cuts.size(), 4u) << "the cut points move from rung to rung";
}

TEST(SatinColumn, ShortStitchesShortenRungsOnTheInsideOfCurves)
{
    constexpr double pi = std::numbers::pi;
    // The sides are about 63 and 251 long, and the density follows the longer one, so rung ends on
    // the inner side are packed at a quarter of the set spacing.
    const Rails rails{"u", Arc({0, 0}, 20, pi, 0, 30), Arc({0, 0}, 80, pi, 0, 30)};
    ObjectRecord plain(ObjectTypeCode::kColumnMatched);
    MakeColumn(plain, rails);
    GenerateStitches(&plain.param);
    ObjectRecord shortened(ObjectTypeCode::kColumnMatched);
    MakeColumn(shortened, rails);
    shortened.param.m_bShortStitch = 1;
    GenerateStitches(&shortened.param);
    RenderStitches(shortened.stitches, PictureFolder() / "satin-short-stitches.png", 2.0);
    // Counts the stitches within half a unit of the inner arc of radius 20; a shortened rung ends
    // farther out and drops from the count.
    const auto onInner = [&](const std::vector<CExpandedPoint>& stitches) {
        return std::count_if(stitches.begin(), stitches.end(), [&](const CExpandedPoint& s) {
            return std::fabs(s.GetPoint2D().Distance({0, 0}) - 20.0) < 0.5;
        });
    };
    // Shortening moves rung ends and removes none, so the totals agree while fewer ends reach the
    // inner side.
    EXPECT_EQ(shortened.stitches.size(), plain.stitches.size());
    EXPECT_LT(onInner(shortened.stitches), onInner(plain.stitches) * 0.75);
}

/// The top stitches of a straight column lie on its rails; underlay lies between them.
struct UnderlayCase {
    const char* name;
    int type;
    // Bounds on y for underlay stitches in a width of 40. The centre walk has 20 for both, which
    // pins it to the middle line; 8 and 32 leave 8 free at each rail.
    double lowestInnerY;
    double highestInnerY;
};

TEST(ColumnUnderlay, EachKindRunsBetweenTheEndInsetsBeforeTheTopStitches)
{
    const Rails rails{"straight", {{0, 0}, {400, 0}}, {{0, 40}, {400, 40}}};
    for (const UnderlayCase& c : {UnderlayCase{"zigzag", 0, 8.0, 32.0}, UnderlayCase{"centre walk", 1, 20.0, 20.0},
             UnderlayCase{"edge walk", 2, 8.0, 32.0}, UnderlayCase{"double zigzag", 3, 8.0, 32.0}}) {
        SCOPED_TRACE(c.name);
        ObjectRecord column(ObjectTypeCode::kColumnMatched);
        MakeColumn(column, rails);
        column.param.m_nUnderlay1Type = c.type;
        GenerateStitches(&column.param);
        RenderStitches(column.stitches, PictureFolder() / ("underlay-" + Slug(c.name) + ".png"), 2.0);

        const double inset = 2.0;
        std::size_t lastUnderlay = 0;
        std::size_t underlayCount = 0;
        for (std::size_t i = 1; i < column.stitches.size(); ++i) {
            const CPoint2D p = column.stitches[i].GetPoint2D();
            // Top stitches lie on y = 0 and y = 40, and rungs of 40 are short enough to need no
            // cuts, so whatever is more than half a unit inside must be underlay.
            if (p.y > 0.5 && p.y < 39.5) {
                ++underlayCount;
                lastUnderlay = i;
                EXPECT_GE(p.x, inset - 1e-9);
                EXPECT_LE(p.x, 400.0 - inset + 1e-9);
                EXPECT_GE(p.y, c.lowestInnerY - 1e-9);
                EXPECT_LE(p.y, c.highestInnerY + 1e-9);
            }
        }
        EXPECT_GT(underlayCount, 3u);
        // Counts the points after the last underlay stitch. A top stitch sewn earlier would be
        // missing from the 200 expected from 100 rungs at a spacing of 4.
        const std::size_t topStitches = column.stitches.size() - 1 - lastUnderlay;
        EXPECT_NEAR(topStitches, 200.0, 4.0) << "every top stitch follows the underlay";
    }
}

TEST(ZigzagColumn, SlantsEveryRungByHalfAStep)
{
    const Rails rails{"straight", {{0, 0}, {100, 0}}, {{0, 40}, {100, 40}}};
    ObjectRecord column(ObjectTypeCode::kColumnMatched);
    MakeColumn(column, rails);
    column.param.m_nStitchKind = ColumnKind::kZigzag;
    GenerateStitches(&column.param);
    RenderStitches(column.stitches, PictureFolder() / "column-zigzag.png", 4.0);
    ASSERT_GE(column.stitches.size(), 2u);
    EXPECT_EQ(column.stitches[0].GetPoint2D(), CPoint2D(0, 0));
    // The side of 100 takes 25.5 steps of about 3.92, and the first rung slants by half of one,
    // about 1.96. That makes 51 half steps, an odd number, so the column ends on the second side,
    // where its exit is.
    EXPECT_NEAR(column.stitches[1].GetX2D(), 100.0 / 25.5 / 2.0, 1e-9);
    EXPECT_NEAR(column.stitches[1].GetY2D(), 40.0, 1e-9);
    for (const CExpandedPoint& s : column.stitches)
        EXPECT_TRUE(WithinStrip(rails, s.GetPoint2D(), 0.5));
}

TEST(EStitchColumn, SewsEveryRungOutAndBackFromTheFirstRail)
{
    const Rails rails{"straight", {{0, 0}, {100, 0}}, {{0, 40}, {100, 40}}};
    ObjectRecord column(ObjectTypeCode::kColumnMatched);
    MakeColumn(column, rails);
    column.param.m_nStitchKind = ColumnKind::kEStitch;
    column.param.m_dDensity = 20.0;
    GenerateStitches(&column.param);
    RenderStitches(column.stitches, PictureFolder() / "column-e-stitch.png", 4.0);
    int prongs = 0;
    // Both neighbours of each point are read, so the first and last are skipped; writing i + 1 <
    // size also keeps an empty list from wrapping around.
    for (std::size_t i = 1; i + 1 < column.stitches.size(); ++i) {
        const CPoint2D tip = column.stitches[i].GetPoint2D();
        if (std::abs(tip.y - 40.0) > 1e-6)
            continue;
        ++prongs;
        const CPoint2D before = column.stitches[i - 1].GetPoint2D();
        const CPoint2D after = column.stitches[i + 1].GetPoint2D();
        EXPECT_NEAR(before.y, 0.0, 1e-6);
        EXPECT_NEAR(after.y, 0.0, 1e-6);
        EXPECT_NEAR(before.x, tip.x, 1e-6) << "prongs stand upright";
        EXPECT_NEAR(after.x, tip.x, 1e-6) << "prongs come back where they left";
    }
    EXPECT_GE(prongs, 4);
}

TEST(FillColumn, StitchesEveryRungAsARowOfFillStitches)
{
    const Rails rails{"wide", {{0, 0}, {200, 0}}, {{0, 120}, {200, 120}}};
    ObjectRecord column(ObjectTypeCode::kColumnMatched);
    MakeColumn(column, rails);
    column.param.m_nStitchKind = 1;
    column.param.m_dStitchLength = 30.0;
    GenerateStitches(&column.param);
    RenderStitches(column.stitches, PictureFolder() / "column-fill.png", 3.0);
    // As with split stitches, a piece may exceed the set length by the minimum stitch length of 8,
    // which is kept at the ends of a rung.
    EXPECT_LE(LongestStitch(column.stitches), 30.0 + 8.0 + 1e-9);
    for (const CExpandedPoint& s : column.stitches)
        EXPECT_TRUE(WithinStrip(rails, s.GetPoint2D(), 0.5));
}

std::vector<DigitizePt> AreaOutline(double x0, double y0, double x1, double y1)
{
    std::vector<DigitizePt> points;
    for (const CPoint2D& p : {CPoint2D(x0, y0), CPoint2D(x1, y0), CPoint2D(x1, y1), CPoint2D(x0, y1), CPoint2D(x0, y0)})
        points.emplace_back(p, 2);
    return points;
}

TEST(Column, ANestedAreaCutsTheStitchesThatCrossItAtItsOwnLength)
{
    const Rails rails{"straight", {{0, 0}, {400, 0}}, {{0, 40}, {400, 40}}};
    // The root reaches 20 past the column on all sides, while the inner area covers x from 150 to
    // 250 over its full width. The records and outlines are passed by address and must outlive
    // GenerateStitches.
    const std::vector<DigitizePt> whole = AreaOutline(-20, -20, 420, 60);
    const std::vector<DigitizePt> inner = AreaOutline(150, -20, 250, 60);
    CFillOutlineParams root;
    root.m_nOutlineType = OutlineType::kFill;
    root.m_pOutlinePoints = &whole;
    CFillOutlineParams area;
    area.m_nOutlineType = OutlineType::kFill;
    area.m_nFillKind = 207;
    area.m_dStitchLength = 10.0;
    area.m_pOutlinePoints = &inner;
    root.m_children.push_back(&area);
    // Satin columns sew whole rungs outside the area; fill columns cut them at the root's length there.
    for (const int kind : {ColumnKind::kSatin, ColumnKind::kFill}) {
        SCOPED_TRACE(kind);
        ObjectRecord column(ObjectTypeCode::kColumnMatched);
        MakeColumn(column, rails);
        column.param.m_nStitchKind = kind;
        column.param.m_pAreaParams = &root;
        GenerateStitches(&column.param);
        ASSERT_GT(column.stitches.size(), 100u);
        RenderStitches(column.stitches, PictureFolder() / ("column-area-" + std::to_string(kind) + ".png"), 2.0);
        double longestInside = 0.0;
        double longestOutside = 0.0;
        for (std::size_t i = 1; i < column.stitches.size(); ++i) {
            const CPoint2D p = column.stitches[i - 1].GetPoint2D();
            const CPoint2D q = column.stitches[i].GetPoint2D();
            EXPECT_TRUE(WithinStrip(rails, q, 0.5 + column.param.m_dMinColWidth));
            const double x = std::max(p.x, q.x);
            // Both ends must be more than 10 within the area, or more than 10 before it, so
            // stitches near a border, which may belong to either, count for neither.
            if (std::min(p.x, q.x) > 160.0 && x < 240.0)
                longestInside = std::max(longestInside, p.Distance(q));
            else if (x < 140.0)
                longestOutside = std::max(longestOutside, p.Distance(q));
        }
        // A cut piece is at most the area's stitch length, or that and its shortest stitch at the end of a line.
        EXPECT_LE(longestInside, area.m_dStitchLength + area.m_dMinLineStitchLength + 1e-6);
        if (kind == ColumnKind::kSatin)
            EXPECT_GT(longestOutside, 39.0);
    }
}

class DiscRegion final : public CPointRegion {
public:
    bool ContainsPoint(int x, int y) const override { return CPoint2D(x, y).Distance({150, 40}) < 25.0; }
};

TEST(SatinColumn, ClipRegionKeepsTheSatinOut)
{
    const Rails rails{"straight", {{0, 0}, {300, 0}}, {{0, 80}, {300, 80}}};
    ObjectRecord column(ObjectTypeCode::kColumnMatched);
    MakeColumn(column, rails);
    DiscRegion disc;
    CColumnClip clip;
    // The disc covers y from 15 to 65, and the margin widens that to 11 to 69, so the strips below
    // 10 and above 70 checked later remain free for satin.
    clip.m_dMargin = 4.0;
    clip.m_pRegion = &disc;
    column.param.m_pColumnClip = &clip;
    GenerateStitches(&column.param);
    RenderStitches(column.stitches, PictureFolder() / "satin-clipped.png", 2.0);
    ASSERT_GT(column.stitches.size(), 100u);
    // Rungs stop at the region's edge; only the run that carries the needle past the divided rungs crosses it.
    const auto inside = std::count_if(column.stitches.begin(), column.stitches.end(), [](const CExpandedPoint& s) {
        return s.GetPoint2D().Distance({150, 40}) < 20.0;
    });
    EXPECT_LE(inside, 3);
    const auto beside = std::count_if(column.stitches.begin(), column.stitches.end(), [](const CExpandedPoint& s) {
        return std::fabs(s.GetX2D() - 150.0) < 10.0 && (s.GetY2D() > 70.0 || s.GetY2D() < 10.0);
    });
    EXPECT_GE(beside, 8) << "the satin goes on beside the region";
}

TEST(Column, ADamagedRecordGetsNoStitchesWhileALongRealColumnSewsWhole)
{
    // A metre of centimetre-wide satin with split stitches and an edge walk is a real, if long, column.
    const Rails metre{"metre", {{0, 0}, {10000, 0}}, {{0, 100}, {10000, 100}}};
    ObjectRecord sound(ObjectTypeCode::kColumnMatched);
    MakeColumn(sound, metre);
    sound.param.m_bUseSatinValue2 = 1;
    sound.param.m_dSatinValue2 = 70.0;
    sound.param.m_nUnderlay1Type = UnderlayType::kEdgeWalk;
    GenerateStitches(&sound.param);
    ASSERT_FALSE(sound.stitches.empty());
    // The last stitch near x = 10000 shows that the column was sewn to its end and not cut short
    // by a limit.
    EXPECT_NEAR(sound.stitches.back().GetX2D(), 10000.0, 10.0);

    // One damaged value makes each of these plan millions of stitches: they get none.
    struct Damage {
        const char* name;
        Rails rails;
        void (*apply)(ObjectRecord&);
    };
    const auto none = [](ObjectRecord&) {};
    // At a rung every 4 units, sides of 9e6 plan over two million rungs. Rungs of 5e6 cut at 127
    // have some 39,000 pieces each, about three million over 75 rungs. A piece length of 1e-6 asks
    // for 1e8 pieces in a single rung of 100.
    const Damage damages[] = {
        {"sides a kilometre long", {"long", {{0, 0}, {9e6, 0}}, {{0, 40}, {9e6, 40}}}, none},
        {"sides a kilometre apart", {"wide", {{0, 0}, {300, 0}}, {{0, 5e6}, {300, 5e6}}}, none},
        {"piece length near zero", metre,
            [](ObjectRecord& r) {
                // Both lengths are damaged because satin takes its cuts from the split length and
                // fill from the stitch length.
                r.param.m_bUseSatinValue2 = 1;
                r.param.m_dSatinValue2 = 1e-6;
                r.param.m_dStitchLength = 1e-6;
            }},
        {"underlay stitch length near zero", metre,
            [](ObjectRecord& r) {
                r.param.m_nUnderlay1Type = UnderlayType::kEdgeWalk;
                r.param.m_underlay1[CStitchParam::kUnderlayStitchLength] = 1e-6;
            }},
    };
    for (const Damage& damage : damages) {
        for (int kind : {ColumnKind::kSatin, ColumnKind::kFill, ColumnKind::kZigzag}) {
            SCOPED_TRACE(std::string(damage.name) + " kind " + std::to_string(kind));
            ObjectRecord column(ObjectTypeCode::kColumnMatched);
            MakeColumn(column, damage.rails);
            column.param.m_nStitchKind = kind;
            damage.apply(column);
            GenerateStitches(&column.param);
            EXPECT_TRUE(column.stitches.empty()) << column.stitches.size();
        }
    }
}

} // namespace
} // namespace corvantia::test
