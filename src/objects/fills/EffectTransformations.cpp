/*
 * Bends stitches by mapping points between the design and a plain space, where the fill is laid
 * out as if unbent. The factory functions pick the effect from the type and the direction lines,
 * and set up a perspective, a curved grid or a globe. In the first two, CalcWireframe goes from
 * design to plain space and CalcStitch goes back. Curved grids need their rails first, then their
 * rectangle, then Prepare.
 */
#include "objects/fills/EffectTransformations.h"

#include "fillengine/transform/DirectionEffects.h"
#include "geometry/points/VectorMath.h"
#include "objects/fills/DirectionPoints.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

// These three belong together: eleven stations 100 apart run from 0 to 1000 and so include both
// ends of the side.
constexpr double kStationSide = 1000.0;
constexpr double kStationStep = 100.0;
constexpr int kStations = 11;
/// How far beyond the rectangle's centre, as a share of its larger side, the swept copies of one line reach.
constexpr double kSweepReach = 0.7075;
/// A walk along the line's repeated copies stops after this many points, whatever the line.
constexpr int kMostSweepPoints = 100000;
constexpr int kPerspectiveOne = 2;
constexpr int kGlobe = 3;
constexpr int kGlobeOnRim = 4;

// Both limits count as inside, and the rectangle may have its top and bottom in either order. A y
// on the border of two bands therefore matches both, and the callers take the earlier one.
bool InBand(const CTransformation& band, double y)
{
    const double low = std::min(band.m_rect.top, band.m_rect.bottom);
    const double high = std::max(band.m_rect.top, band.m_rect.bottom);
    return y >= low && y <= high;
}

CPoint2D EndOf(const CDirectionPoints& line, bool last)
{
    const DigitizePointList& points = line.MainPoints();
    if (points.empty())
        return {};
    return (last ? points.back() : points.front())->GetPoint();
}

const DigitizePtArray& PointArray(const CDirectionPoints& line)
{
    return const_cast<CDirectionPoints&>(line).OutlinePoints(0);
}

std::vector<CTransformation::DPoint> RailOf(const DigitizePtArray& points)
{
    std::vector<CTransformation::DPoint> rail;
    for (const DigitizePt& p : points)
        rail.push_back({p.GetPoint().x, p.GetPoint().y, 0.0});
    return rail;
}

double Chord(const CDirectionPoints& line)
{
    return EndOf(line, false).Distance(EndOf(line, true));
}

CPoint2D RotatedAbout(const CPoint2D& p, const CPoint2D& centre, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const CPoint2D d = p - centre;
    return {centre.x + c * d.x - s * d.y, centre.y + s * d.x + c * d.y};
}

} // namespace

void CPerspectiveTransformation::CalcWireframe(double& x, double& y)
{
    CPoint2D p(x, y);
    m_projective.InverseTransform(p);
    x = p.x;
    y = p.y;
}

void CPerspectiveTransformation::CalcStitch(double& x, double& y)
{
    CPoint2D p(x, y);
    m_projective.TransformPoint(p);
    x = p.x;
    y = p.y;
}

// The corners go round the quadrilateral: along the first line, across to the end of the second,
// and back to its start. Both lines should therefore run the same way, or the sides cross. If a
// line is missing, only the rectangle is set.
void CPerspectiveTransformation::SetFromDirectionPoints(
    int left, int top, int right, int bottom, const CDirectionPoints* first, const CDirectionPoints* second)
{
    m_projective.SetRect(CRect2D(left, right, top, bottom));
    if (!first || !second)
        return;
    const CPoint2D corners[4]
        = {EndOf(*first, false), EndOf(*first, true), EndOf(*second, true), EndOf(*second, false)};
    m_projective.SetCorners(corners);
}

void CDoubleCurvedTransformation::CalcWireframe(double& x, double& y)
{
    CPoint2D p(x, y);
    if (m_bands.empty()) {
        m_grid.InverseTransform(p);
    } else {
        // The first band whose range takes the plain point; below the first band the first, else the last.
        for (std::size_t i = 0; i < m_bands.size(); ++i) {
            // The plain y is known only after the inverse, so each band is tried on a fresh copy
            // of the design point and the result is tested against that band's own range.
            CPoint2D q = p;
            m_bands[i]->InverseTransform(q);
            if (InBand(*m_bands[i], q.y) || (i == 0 && q.y < 0.0) || i + 1 == m_bands.size()) {
                p = q;
                break;
            }
        }
    }
    x = p.x;
    y = p.y;
}

void CDoubleCurvedTransformation::CalcStitch(double& x, double& y)
{
    CPoint2D p(x, y);
    if (m_bands.empty()) {
        m_grid.TransformPointEx(p, nullptr, nullptr);
    } else {
        // Here y is already plain, so the band is chosen before mapping. With bands 0 to 10 and 10
        // to 20, y = 10 takes the first, -3 the first and 25 the last.
        CTransformation* band = m_bands.back();
        if (p.y < 0.0)
            band = m_bands.front();
        else
            for (CTransformation* candidate : m_bands)
                if (InBand(*candidate, p.y)) {
                    band = candidate;
                    break;
                }
        band->TransformPointEx(p, nullptr, nullptr);
    }
    x = p.x;
    y = p.y;
}

// The old grid is dropped first, so no rails survive from an earlier call. A second line with
// fewer than two main points counts as absent, and the rectangle is then swept along the first
// line.
void CDoubleCurvedTransformation::Setup(
    int& left, int& top, int& right, int& bottom, const CDirectionPoints* one, const CDirectionPoints* two, bool shaped)
{
    m_bShaped = shaped;
    m_grid = CTransformation();
    if (!one)
        return;
    if (two && two->MainPoints().size() >= 2) {
        SetupBetween(*one, *two);
        return;
    }
    SetupAlong(left, top, right, bottom, *one);
}

void CDoubleCurvedTransformation::SetupBetween(const CDirectionPoints& one, const CDirectionPoints& two)
{
    if (m_bShaped) {
        BuildShapedCurves(m_grid, PointArray(one), PointArray(two), m_grid.m_rect);
    } else {
        m_grid.m_first.points = RailOf(PointArray(one));
        m_grid.m_second.points = RailOf(PointArray(two));
    }
    // The rails must be in place before this, because AverageRailDistance maps through them. It
    // also leaves its own measuring rectangle in the grid, so the real one is set and Prepare runs
    // again. Chords of 100 and 121 give a width of 110.
    const double width = std::trunc((Chord(one) + Chord(two)) / 2.0);
    const double height = std::trunc(AverageRailDistance(m_grid));
    m_grid.m_rect = CRect2D(0.0, width, 0.0, height);
    m_grid.Prepare();
}

// Lays copies of the line end to end across the rectangle, turned to the line's direction, to form
// both rails. The rectangle is first widened to cover the original at any angle: the reach of
// 0.7075 is just over half the diagonal of a unit square.
void CDoubleCurvedTransformation::SetupAlong(int& left, int& top, int& right, int& bottom, const CDirectionPoints& one)
{
    const DigitizePtArray& curve = PointArray(one);
    if (curve.size() < 2)
        return;
    const CPoint2D a0 = curve.front().GetPoint();
    const CPoint2D an = curve.back().GetPoint();
    const double chord = a0.Distance(an);
    // A line whose ends meet sweeps nowhere: no grid.
    if (chord <= 0.0)
        return;
    const double angle = std::atan2(an.y - a0.y, an.x - a0.x);
    const int w = right - left;
    const int h = bottom - top;
    const double side = std::max(w, h);
    const int u = w / 2;
    const CPoint2D centre((left + right) / 2, (top + bottom) / 2);
    // s is the distance along the line's direction from the left edge to the line's start. Moving
    // back k whole chords keeps the copies in step with the drawn line. For a rectangle 0 to 100
    // by 0 to 60 and a line from (0, 30) to (40, 30), s = 0 and k = 1, so left becomes -40 and
    // right 121.
    const double s = u - DotProduct(centre - a0, an - a0) / chord;
    const double k = std::ceil((s + kSweepReach * side - u) / chord);
    const double newLeft = left + s - k * chord;
    const double newRight = right + kSweepReach * side - u;
    left = static_cast<int>(std::floor(newLeft + 0.5));
    right = static_cast<int>(std::floor(newRight + 0.5));

    const CPoint2D p1 = RotatedAbout(CPoint2D(left, top), centre, angle);
    const CPoint2D p2 = RotatedAbout(CPoint2D(left, bottom), centre, angle);
    const CPoint2D p3 = RotatedAbout(CPoint2D(right, top), centre, angle);
    const CPoint2D d = p3 - p1;
    const double reach = VectorLength(d);
    if (reach > 0.0) {
        // Copies of the line laid end to end until they span the rotated rectangle.
        CPoint2D upper = p1;
        CPoint2D lower = p2;
        CPoint2D reference = a0;
        double accepted = -1.0;
        // The limit counts skipped points too, so a line that makes no headway still ends the
        // loop. In the example above, with a curve of two points, the progress is 0, 40, 40, 80
        // and so on up to 200, which passes the reach of 161 after ten points.
        for (int i = 0; i < kMostSweepPoints && reach > accepted; ++i) {
            const std::size_t index = static_cast<std::size_t>(i) % curve.size();
            // Each new copy measures from the line's start again, so its first step is zero and it
            // joins on at the last accepted point.
            if (index == 0)
                reference = a0;
            const CPoint2D p = curve[index].GetPoint();
            const CPoint2D step = p - reference;
            const CPoint2D q1 = upper + step;
            const CPoint2D q2 = lower + step;
            const double along = VectorLength(ProjectVector(q1 - p1, d));
            // Points that fall back along the sweep are left out. The reference stays at the last
            // accepted point, so the next step within the same copy still includes the skipped
            // movement.
            if (along < accepted)
                continue;
            m_grid.m_first.points.push_back({q1.x, q1.y, 0.0});
            m_grid.m_second.points.push_back({q2.x, q2.y, 0.0});
            upper = q1;
            lower = q2;
            reference = p;
            accepted = along;
        }
    }
    const auto& first = m_grid.m_first.points;
    const auto& second = m_grid.m_second.points;
    // With fewer than two rail points there is no length to measure, and the grid is left without
    // a rectangle or Prepare.
    if (first.size() < 2)
        return;
    const auto distance = [](const CTransformation::DPoint& a, const CTransformation::DPoint& b) {
        return std::hypot(a.x - b.x, a.y - b.y);
    };
    const double width
        = std::trunc((distance(first.front(), first.back()) + distance(second.front(), second.back())) / 2.0);
    const double height
        = std::trunc((distance(first.front(), second.front()) + distance(first.back(), second.back())) / 2.0);
    m_grid.m_rect = CRect2D(0.0, width, 0.0, height);
    m_grid.Prepare();
}

// Corners are stored as point indices, and both ends always count: five points with a corner kind
// at index 2 give 0, 2, 4. Existing rails are replaced. Prepare is left to the caller.
void BuildShapedCurves(
    CTransformation& grid, const DigitizePtArray& upper, const DigitizePtArray& lower, const CRect2D& source)
{
    // The corners of the two curves meet their partners, so that the band keeps the curves' shape between them.
    const auto railWithCorners = [](const DigitizePtArray& points, CTransformation::GuideCurve& rail) {
        rail = CTransformation::GuideCurve();
        rail.points = RailOf(points);
        for (std::size_t i = 0; i < points.size(); ++i)
            if (i == 0 || i + 1 == points.size() || IsPointKindGroupA(points[i].GetKind()))
                rail.corners.push_back(static_cast<int>(i));
    };
    railWithCorners(upper, grid.m_first);
    railWithCorners(lower, grid.m_second);
    grid.m_rect = source;
}

std::unique_ptr<CSGTransformation> CreateObjectEffect(
    const std::vector<std::unique_ptr<CObject>>& directionList, int type, const CRect2D& bounds)
{
    std::vector<const CDirectionPoints*> lines;
    // Order in the list matters: the first direction line found becomes line one, the next line
    // two, and later ones are ignored.
    for (const auto& object : directionList)
        if (const auto* line = dynamic_cast<const CDirectionPoints*>(object.get()); line && lines.size() < 2)
            lines.push_back(line);
    if (type == 0 || lines.empty())
        return nullptr;
    const double left = std::min(bounds.left, bounds.right);
    const double right = std::max(bounds.left, bounds.right);
    const double top = std::min(bounds.top, bounds.bottom);
    const double bottom = std::max(bounds.top, bounds.bottom);
    // The casts cut towards zero, so 10.9 becomes 10 and -0.5 becomes 0.
    return CreateEffectTransformation(lines[0], lines.size() > 1 ? lines[1] : nullptr, type, static_cast<int>(left),
        static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom));
}

std::unique_ptr<CSGTransformation> CreateEffectTransformation(
    const CDirectionPoints* one, const CDirectionPoints* two, int type, int left, int top, int right, int bottom)
{
    // Bending needs lines that are not radial, a globe needs a radial one, and either needs at
    // least two main points.
    const auto usable = [](const CDirectionPoints* line, bool globe) {
        return line && (line->IsRadial() != 0) == globe && line->MainPoints().size() > 1;
    };
    if (type == 1 || type == kPerspectiveOne) {
        if (!usable(one, false) || !usable(two, false))
            return nullptr;
        // Both lines passed the test above, so this holds only when each has exactly two points.
        // One more point on either line leads to the shaped curved grid.
        if (type == kPerspectiveOne && two->MainPoints().size() <= 2 && one->MainPoints().size() < 3) {
            auto perspective = std::make_unique<CPerspectiveTransformation>();
            perspective->SetFromDirectionPoints(left, top, right, bottom, one, two);
            return perspective;
        }
        auto curved = std::make_unique<CDoubleCurvedTransformation>();
        // Setup may widen the rectangle, but it changes only this function's copies of the four
        // values.
        curved->Setup(left, top, right, bottom, one, two, type == kPerspectiveOne);
        if (!curved->Grid().CanMap())
            return nullptr;
        return curved;
    }
    if (type == kGlobe || type == kGlobeOnRim) {
        if (!usable(one, true))
            return nullptr;
        const CPoint2D centre = EndOf(*one, false);
        const double radius = centre.Distance(EndOf(*one, true));
        return std::make_unique<CSGGlobeTransformation>(centre.x, centre.y, radius, type == kGlobeOnRim ? 1 : 0);
    }
    return nullptr;
}

// Changes the grid it measures: the rectangle stays at 1000 by 1000, so the caller must set its
// own afterwards. Each station maps one point on the upper and one on the lower edge and adds
// their distance; rails 50 apart at all eleven stations sum to 550 and give 50.
double CDoubleCurvedTransformation::AverageRailDistance(CTransformation& grid)
{
    grid.m_rect = CRect2D(0.0, kStationSide, 0.0, kStationSide);
    grid.Prepare();
    double sum = 0.0;
    for (int k = 0; k < kStations; ++k) {
        const double t = k * kStationStep;
        CPoint2D top(t, 0.0);
        CPoint2D bottom(t, kStationSide);
        grid.TransformPointEx(top, nullptr, nullptr);
        grid.TransformPointEx(bottom, nullptr, nullptr);
        sum += top.Distance(bottom);
    }
    return sum / kStations;
}

} // namespace corvantia
