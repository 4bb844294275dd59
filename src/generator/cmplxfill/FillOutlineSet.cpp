/*
 * Turns the outline and holes of one fill record into scan rows for one layer. The constructor
 * reads angle and spacing, loads the contours and rotates them with the entry and exit points, so
 * that rows run along x. BuildRows then picks the row step, collects turning vertices as events
 * and gathers the crossings at row and event heights. SortCrossings has to follow it, because
 * NearestPoint pairs up sorted crossings. Contour 0 is the outer outline throughout, and events
 * and their crossing lists share one index.
 */
#include "generator/cmplxfill/FillOutlineSet.h"

#include "generator/params/FillOutlineParams.h"
#include "generator/params/StitchParam.h"
#include "stitches/points/DigitizePoint.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace corvantia {

namespace {

/// The inside test looks at the edges of bands this high around a point.
constexpr double kEdgeBandHeight = 10.0;
// A set taller than 1e7 units gets no bands, and Contains then tests all edges of a contour
// instead.
constexpr double kMostEdgeBands = 1e6;

/// Points of this type and above are marks, not outline points.
constexpr int kFirstMarkType = 100;
/// A turn flatter than this, in degrees, is a needle spike and its point goes.
constexpr double kSpikeDegrees = 0.001;
constexpr double kPi = 3.141592654;
constexpr double kDegreesToRadians = kPi * 0.005555555555555556;
/// The top of a fill that lies exactly on a half row is lowered by this.
constexpr double kTopNudge = 0.1;
/// No fill has more scan rows than this; beyond it the record is damaged and nothing is stitched.
constexpr double kMostScanRows = 2e6;

// Gives 0 degrees where both vectors point the same way, which at a vertex means the outline
// doubles back. A zero-length vector counts as 180, so CleanPoints does not take it for a spike.
double AngleBetween(const CPoint2D& u, const CPoint2D& v)
{
    const double lu = std::hypot(u.x, u.y);
    const double lv = std::hypot(v.x, v.y);
    if (lu == 0.0 || lv == 0.0)
        return 180.0;
    const double c = std::clamp((u.x * v.x + u.y * v.y) / (lu * lv), -1.0, 1.0);
    return std::acos(c) * 180.0 / kPi;
}

std::vector<CPoint2D> CleanPoints(const std::vector<DigitizePt>& source)
{
    std::vector<CPoint2D> points;
    for (const DigitizePt& point : source) {
        if (point.GetType() >= kFirstMarkType)
            continue;
        if (!points.empty() && points.back() == point.GetPoint())
            continue;
        points.push_back(point.GetPoint());
    }
    // For (0,0), (10,0), (5,0) both edges at the middle point head towards -x, so the angle is 0
    // and the point goes. The first and last points are not tested.
    for (std::size_t i = 1; i + 1 < points.size();) {
        if (AngleBetween(points[i - 1] - points[i], points[i + 1] - points[i]) < kSpikeDegrees) {
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
            // The point before the gap has a new neighbour, so its angle is tested again.
            if (i > 1)
                --i;
        } else {
            ++i;
        }
    }
    points.shrink_to_fit();
    return points;
}

CPoint2D PositionOr(const CPoint2D* point)
{
    return point ? *point : CPoint2D();
}

} // namespace

// Only the address of the record is kept, so the record must outlive the set. The row angle has to
// be final before anything is rotated.
CFillOutlineSet::CFillOutlineSet(const CStitchParam& record, int kind, int underlayCode)
    : m_record(&record), m_kind(kind), m_underlayCode(underlayCode)
{
    const CPoint2D start = PositionOr(record.m_pDirectionStart);
    const CPoint2D end = PositionOr(record.m_pDirectionEnd);
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    m_rowAngle = dx == 0.0 && dy == 0.0 ? 0.0 : std::atan2(dy, dx);
    m_rowSpacing = record.m_dDensity;
    if (kind != FillLayer::kMain) {
        const CStitchParam::UnderlayValues& values
            = kind == FillLayer::kPrimaryUnderlay ? record.m_underlay1 : record.m_underlay2;
        // The angle, in degrees, adds to the main direction: 90 on a direction of 0 gives about
        // 1.571 radians. The spacing replaces the density.
        m_rowAngle += values[CStitchParam::kUnderlayAngle] * kDegreesToRadians;
        m_rowSpacing = values[CStitchParam::kUnderlaySpacing];
        m_underlayMargin = values[CStitchParam::kUnderlayBorderMargin];
    }
    m_entry = PositionOr(record.m_pEntryPoint);
    m_exit = PositionOr(record.m_pExitPoint);
    LoadContours();
    if (kind != FillLayer::kMain)
        for (CFillContour& contour : m_contours)
            contour.RemoveShortSteps();
    m_entry = ToRowFrame(m_entry);
    m_exit = ToRowFrame(m_exit);
    for (CFillContour& contour : m_contours)
        contour.Rotate(-m_rowAngle);
    constexpr int kSequinSubtype = 213;
    // With m_dPullComp7 at zero the cut lies a quarter of the density above the lowest point of
    // all contours: a lowest y of 100 and a density of 4 give 101. It has to come before the
    // extremes are taken.
    if (record.m_nStitchKind == kSequinSubtype && record.m_dPullComp7 == 0.0) {
        double lowest = DBL_MAX;
        for (const CFillContour& contour : m_contours)
            for (const CPoint2D& p : contour.points)
                lowest = std::min(lowest, p.y);
        if (lowest != DBL_MAX)
            ClipAllBelow(lowest + record.m_dDensity * 0.25);
    }
    ComputeExtremes();
    m_rowOrigin = 0.0;
    m_rowStep = kLargestRowStep;
}

void CFillOutlineSet::LoadContours()
{
    const CFillOutlineParams* source = m_record->m_pAreaParams;
    if (!source)
        return;
    const auto load = [this](const CFillOutlineParams& area) {
        CFillContour contour;
        if (area.m_pOutlinePoints)
            contour.points = CleanPoints(*area.m_pOutlinePoints);
        if (!contour.points.empty() && contour.points.back() != contour.points.front())
            contour.points.push_back(contour.points.front());
        // Four points are the least that bound an area: a triangle and its repeated first point.
        // Shorter rings are dropped.
        if (contour.points.size() >= 4)
            m_contours.push_back(std::move(contour));
    };
    load(*source);
    if (m_contours.empty())
        return; // without an outer outline the holes bound nothing
    for (const CFillOutlineParams* child : source->m_children)
        if (child && child->m_nOutlineType == OutlineType::kHole)
            load(*child);
}

void CFillOutlineSet::ComputeExtremes()
{
    // Without contours these reversed limits remain, the bottom above the top, and BuildEdgeBands
    // then builds nothing.
    m_top = {0.0, -DBL_MAX};
    m_bottom = {0.0, DBL_MAX};
    m_right = {-DBL_MAX, 0.0};
    m_left = {DBL_MAX, 0.0};
    for (CFillContour& contour : m_contours) {
        contour.UpdateExtremes();
        if (contour.topPoint.y > m_top.y)
            m_top = contour.topPoint;
        if (contour.bottomPoint.y < m_bottom.y)
            m_bottom = contour.bottomPoint;
        if (contour.rightPoint.x > m_right.x)
            m_right = contour.rightPoint;
        if (contour.leftPoint.x < m_left.x)
            m_left = contour.leftPoint;
    }
    if (m_contours.empty() || !(m_rowSpacing > 0.0))
        return;
    // A top of 12 and a spacing of 4 give 6, a whole number, so the top becomes 11.9. At a step of
    // 2 the highest row is then at 10, not on the top itself.
    const double halfRows = m_top.y * 2.0 / m_rowSpacing;
    if (halfRows == std::floor(halfRows)) {
        m_top.y -= kTopNudge;
        m_contours.front().topPoint.y -= kTopNudge;
    }
    // This is the step BuildRows uses, so m_rowSubdivision must be set before. Row numbers count
    // from the set's lowest row: a bottom of 3, a top of 11.9 and a step of 2 give base 2, rows at
    // 4, 6, 8 and 10, and a top index of 3.
    const double s = m_rowSpacing / 2.0 / m_rowSubdivision;
    const double base = std::ceil(m_bottom.y / s);
    m_halfRowCount = static_cast<int>(std::floor(m_top.y / s) - base);
    for (CFillContour& contour : m_contours) {
        contour.topRowIndex = static_cast<int>(std::floor(contour.topPoint.y / s) - base);
        contour.bottomRowIndex = static_cast<int>(std::ceil(contour.bottomPoint.y / s) - base);
    }
    if (m_contours.size() == 1 && m_contours.front().topRowIndex < m_contours.front().bottomRowIndex) {
        // A sliver between two half rows becomes a strip one row spacing high around its middle.
        const double middle = std::ceil((m_top.y + m_bottom.y) / 2.0);
        const double top = middle + m_rowSpacing / 2.0;
        const double bottom = middle - m_rowSpacing / 2.0;
        const double left = m_left.x;
        const double right = m_right.x;
        m_contours.front().points = {{left, bottom}, {right, bottom}, {right, top}, {left, top}, {left, bottom}};
        ComputeExtremes();
    }
}

void CFillOutlineSet::CollectEvents()
{
    m_events.clear();
    for (CFillContour& contour : m_contours) {
        contour.FindTurningPoints();
        for (const CPoint2D& p : contour.openingVertices)
            m_events.push_back({p, -1, FillEvent::kOpening});
        for (const CPoint2D& p : contour.closingVertices)
            m_events.push_back({p, -1, FillEvent::kClosing});
    }
    // BuildRows copies the heights in this order, so sorting the events again later would separate
    // them from their crossing lists.
    std::stable_sort(m_events.begin(), m_events.end(), [](const FillEvent& a, const FillEvent& b) {
        return a.position.y < b.position.y || (a.position.y == b.position.y && a.position.x < b.position.x);
    });
}

void CFillOutlineSet::BuildRows()
{
    m_rows.clear();
    m_eventCrossings.clear();
    // Unusable input, NaN included, leaves rows, events and event crossings empty together.
    if (m_contours.empty() || !(m_rowSpacing > 0.0) || !std::isfinite(m_rowSpacing)) {
        m_events.clear();
        return;
    }
    CollectEvents();
    const double half = m_rowSpacing / 2.0;
    if (half > kLargestRowStep) {
        // A spacing of 12 has a half of 6; 6 * 0.4 + 1 is 3.4, cut to 3 parts, so the step is 2.
        // The added 1 keeps the step within kLargestRowStep.
        m_rowSubdivision = static_cast<int>(half * 0.4 + 1.0);
        m_rowStep = half / m_rowSubdivision;
    } else {
        m_rowSubdivision = 1;
        m_rowStep = half;
    }
    // Has to run again here, since the row numbers depend on the subdivision just chosen and the
    // bands on the resulting top and bottom.
    ComputeExtremes();
    BuildEdgeBands();
    // Kept as a double so that a huge or NaN count is caught before the cast. From 3 to 11.9 at a
    // step of 2 it is 5 - 2 + 1 = 4.
    const double rowCount = std::floor(m_top.y / m_rowStep) - std::ceil(m_bottom.y / m_rowStep) + 1.0;
    if (!(rowCount > 0.0) || rowCount > kMostScanRows) {
        m_events.clear();
        return;
    }
    m_rowOrigin = m_rowStep * std::ceil(m_bottom.y / m_rowStep);
    m_rows.assign(static_cast<std::size_t>(rowCount), {});
    std::vector<double> heights;
    heights.reserve(m_events.size());
    for (const FillEvent& event : m_events)
        heights.push_back(event.position.y);
    m_eventCrossings.assign(m_events.size(), {});
    for (CFillContour& contour : m_contours) {
        contour.BuildCrossings(m_rowStep, heights);
        // Once one contour has emptied the heights, the event lists gathered from earlier contours
        // are incomplete and go too. The rows stay.
        if (heights.empty())
            m_eventCrossings.clear();
        contour.CopyCrossingsTo(m_rows, m_eventCrossings);
    }
    if (heights.empty() || m_events.empty()) {
        m_events.clear();
        m_eventCrossings.clear();
    }
}

// Needed after BuildRows, since crossings arrive contour by contour. In a sorted row crossings 0
// and 1 bound the first stretch inside the fill, 2 and 3 the next.
void CFillOutlineSet::SortCrossings()
{
    for (std::vector<double>& row : m_rows)
        std::sort(row.begin(), row.end());
    for (std::size_t e = 0; e < m_events.size() && e < m_eventCrossings.size(); ++e) {
        std::vector<double>& crossings = m_eventCrossings[e];
        std::sort(crossings.begin(), crossings.end());
        int nearest = -1;
        double best = DBL_MAX;
        for (std::size_t k = 0; k < crossings.size(); ++k) {
            const double d = std::fabs(crossings[k] - m_events[e].position.x);
            // The strict test lets the leftmost of equal distances win: an event at x 20 with
            // crossings 5, 20, 20 and 40 gets index 1. An empty list leaves -1.
            if (d < best) {
                best = d;
                nearest = static_cast<int>(k);
            }
        }
        m_events[e].crossingIndex = nearest;
    }
}

CPoint2D CFillOutlineSet::NearestPoint(
    const CPoint2D& p, int& contour, int& segment, double& fraction, bool rowsOnly, CPoint2D* end) const
{
    constexpr double kEndSnap = 5.0;
    if (rowsOnly) {
        CPoint2D best = p;
        CPoint2D left;
        CPoint2D right;
        double bestDistance = DBL_MAX;
        for (std::size_t r = 0; r < m_rows.size(); ++r) {
            const double y = m_rowOrigin + m_rowStep * static_cast<double>(r);
            // A crossing left without a partner at the end of a row is passed over. The clamp
            // below needs a.x <= b.x, hence sorted rows.
            for (std::size_t k = 0; k + 1 < m_rows[r].size(); k += 2) {
                const CPoint2D a(m_rows[r][k], y);
                const CPoint2D b(m_rows[r][k + 1], y);
                const CPoint2D q(std::clamp(p.x, a.x, b.x), y);
                const double d = q.Distance(p);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = q;
                    left = a;
                    right = b;
                }
            }
        }
        // Without any row stretch the point comes back unchanged and end is not written.
        if (bestDistance == DBL_MAX)
            return p;
        const CPoint2D nearerEnd = best.Distance(left) <= best.Distance(right) ? left : right;
        // The return value and end can differ. On a stretch from 0 to 100, a point at x 3 gives 0
        // for both, while one at x 40 returns 0 but sets end to 40.
        if (end) {
            if (nearerEnd == left && left.Distance(best) < kEndSnap)
                *end = left;
            else if (right.Distance(best) < kEndSnap)
                *end = right;
            else
                *end = best;
        }
        return nearerEnd;
    }
    CPoint2D best = p;
    double bestDistance = DBL_MAX;
    for (std::size_t c = 0; c < m_contours.size(); ++c) {
        if (contour >= 0 && static_cast<std::size_t>(contour) != c)
            continue;
        const std::vector<CPoint2D>& points = m_contours[c].points;
        double total = 0.0;
        for (std::size_t k = 1; k < points.size(); ++k)
            total += points[k].Distance(points[k - 1]);
        double along = 0.0;
        for (std::size_t k = 1; k < points.size(); ++k) {
            const CPoint2D a = points[k - 1];
            const CPoint2D ab = points[k] - a;
            const double lengthSquared = ab.x * ab.x + ab.y * ab.y;
            // An edge of zero length gets t = 0 and counts as its first point, which avoids
            // dividing by zero.
            const double t = lengthSquared > 0.0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared : 0.0;
            const CPoint2D q = t <= 0.0 ? a : t >= 1.0 ? points[k] : a + t * ab;
            const double d = q.Distance(p);
            const double length = std::sqrt(lengthSquared);
            if (d < bestDistance) {
                bestDistance = d;
                best = q;
                contour = static_cast<int>(c);
                segment = static_cast<int>(k);
                fraction = total > 0.0 ? (along + t * length) / total : 0.0;
            }
            along += length;
        }
    }
    if (end)
        *end = best;
    return best;
}

void CFillOutlineSet::BuildEdgeBands()
{
    m_edgeBands.clear();
    m_clockwise.clear();
    if (!(m_bottom.y <= m_top.y) || !std::isfinite(m_top.y - m_bottom.y)
        || (m_top.y - m_bottom.y) / kEdgeBandHeight > kMostEdgeBands)
        return;
    m_bandBase = m_bottom.y;
    // A height of 25 gives 3 bands, and an edge from 8 to 12 above the base is listed in bands 0
    // and 1.
    const std::size_t bands = static_cast<std::size_t>((m_top.y - m_bottom.y) / kEdgeBandHeight) + 1;
    for (const CFillContour& contour : m_contours) {
        std::vector<std::vector<std::uint32_t>> lists(bands);
        for (std::size_t i = 1; i < contour.points.size(); ++i) {
            const double low = std::min(contour.points[i - 1].y, contour.points[i].y);
            const double high = std::max(contour.points[i - 1].y, contour.points[i].y);
            const std::size_t first = static_cast<std::size_t>(std::max(0.0, (low - m_bandBase) / kEdgeBandHeight));
            // The top may have been nudged down, so an edge can reach past the last band and is
            // held to it: a true top of 10 becomes 9.9 and gives one band, yet 10 / 10 would pick
            // band 1.
            const std::size_t last
                = std::min(bands - 1, static_cast<std::size_t>(std::max(0.0, (high - m_bandBase) / kEdgeBandHeight)));
            for (std::size_t band = first; band <= last; ++band)
                lists[band].push_back(static_cast<std::uint32_t>(i));
        }
        m_edgeBands.push_back(std::move(lists));
        m_clockwise.push_back(contour.IsClockwise() ? 1 : 0);
    }
}

// Crossing sums are brought to one sign for the outer outline and the opposite sign for holes,
// whatever way each was drawn. With simple rings a point in a hole thus sums to 0 and one in the
// fill does not. An edge hit returns true at once, so hole borders count as inside.
bool CFillOutlineSet::Contains(const CPoint2D& p) const
{
    int total = 0;
    const bool banded = m_edgeBands.size() == m_contours.size() && !m_contours.empty();
    for (std::size_t c = 0; c < m_contours.size(); ++c) {
        bool onEdge = false;
        int sum = 0;
        if (banded) {
            // Floor keeps a point just below the base at -1, where a plain cast would give band 0.
            const double at = std::floor((p.y - m_bandBase) / kEdgeBandHeight);
            if (at < 0.0 || at >= static_cast<double>(m_edgeBands[c].size()))
                continue;
            sum = m_contours[c].RayCrossings(p, onEdge, m_edgeBands[c][static_cast<std::size_t>(at)]);
        } else {
            sum = m_contours[c].RayCrossings(p, onEdge);
        }
        if (onEdge)
            return true;
        const bool clockwise = banded ? m_clockwise[c] != 0 : m_contours[c].IsClockwise();
        if ((c == 0 && clockwise) || (c != 0 && !clockwise))
            sum = -sum;
        total += sum;
    }
    return total != 0;
}

// The set's extremes, rows and edge bands are not refreshed here, so the constructor clips before
// it calls ComputeExtremes.
void CFillOutlineSet::ClipAllBelow(double y)
{
    for (CFillContour& contour : m_contours)
        contour.ClipBelow(y);
}

} // namespace corvantia
