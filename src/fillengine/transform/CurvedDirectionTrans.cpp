/*
 * Bends stitch rows by an offset looked up by position along a chord, and takes the bend out
 * again. Init sets chord and range, AddValue turns design points into positions with signed
 * offsets, and EndAdding resamples them into the even table that GetYOffset reads; until then the
 * offset is 0. The two-curve class owns a pair of such curves at two rows and blends their offsets
 * linearly by y, solving that blend backwards for the wireframe direction.
 */
#include "fillengine/transform/DirectionEffects.h"

#include "fillengine/transform/SGCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace corvantia {

namespace {

/// Signed projection parameter of p on the chord from start along d: 0 at start, 1 at its end.
double ChordParameter(CPoint2D start, CPoint2D d, CPoint2D p)
{
    const double dd = d.x * d.x + d.y * d.y;
    // A chord without length has no direction, so every point projects to its start instead of
    // dividing by zero.
    if (dd == 0.0)
        return 0.0;
    const CPoint2D v = p - start;
    return (v.x * d.x + v.y * d.y) / dd;
}

} // namespace

CCurvedDirectionTrans::CCurvedDirectionTrans() : m_state(std::make_shared<State>())
{
}

CCurvedDirectionTrans::~CCurvedDirectionTrans() = default;

void CCurvedDirectionTrans::Init(double sx, double sy, double ex, double ey, double r0, double r1)
{
    m_state->start = CPoint2D(sx, sy);
    m_state->end = CPoint2D(ex, ey);
    m_state->rangeStart = r0;
    m_state->rangeEnd = r1;
}

void CCurvedDirectionTrans::AddValue(double px, double py)
{
    State& s = *m_state;
    const CPoint2D p(px, py);
    const CPoint2D d = s.end - s.start;
    const double t = ChordParameter(s.start, d, p);
    const CPoint2D foot = s.start + t * d;
    double offset = p.Distance(foot);
    const CPoint2D v = p - s.start;
    const double cross = d.x * v.y - d.y * v.x; // negative: p lies to the right of d
    // The sign also depends on which way the range runs. With chord (0,0) to (10,0) and range 0 to
    // 100, point (5,2) gives t 0.5, cross 20 and sample (50, 2); with range 100 to 0 it gives (50,
    // -2).
    if ((cross < 0.0 && s.rangeEnd > s.rangeStart) || (cross > 0.0 && s.rangeEnd < s.rangeStart))
        offset = -offset;
    s.samples.emplace_back(s.rangeStart + t * (s.rangeEnd - s.rangeStart), offset);
}

void CCurvedDirectionTrans::EndAdding()
{
    State& s = *m_state;
    if (s.samples.empty())
        throw std::invalid_argument("curved direction has no samples");
    s.x0 = s.samples.front().x;
    s.x1 = s.samples.back().x;
    s.decreasing = s.x1 < s.x0;
    std::vector<CPoint2D> kept = {s.samples.front()};
    for (std::size_t i = 1; i < s.samples.size(); ++i) {
        const double before = s.samples[i - 1].x;
        const double x = s.samples[i].x;
        if (s.decreasing ? x < before : x > before)
            kept.push_back(s.samples[i]);
    }
    s.values.clear();
    // With two points or fewer left the table stays empty and GetYOffset answers 0 for every x, so
    // the line acts as a straight one.
    if (kept.size() <= 2)
        return;
    CSGCurve curve;
    curve.SetPoints(kept);
    const std::size_t n = 2 * kept.size();
    for (std::size_t i = 0; i < n; ++i) {
        CPoint2D p;
        // Dividing by n - 1 puts the first value at x0 and the last at x1: three kept points give
        // six values, a fifth of the span apart.
        curve.PointAtX(p, s.x0 + (s.x1 - s.x0) * double(i) / double(n - 1));
        s.values.push_back(p.y);
    }
}

double CCurvedDirectionTrans::GetYOffset(double x, double)
{
    const State& s = *m_state;
    const std::size_t count = s.values.size();
    const bool inside = s.x0 <= s.x1 ? (x >= s.x0 && x <= s.x1) : (x >= s.x1 && x <= s.x0);
    if (inside && count > 0 && s.x1 != s.x0) {
        const double span = s.x1 - s.x0;
        // A decreasing curve works too, since x - x0 and span are then both negative. With x0 0,
        // x1 100 and six values, x 50 gives 2.5, so e is 2, step 20 and t 0.5: halfway between
        // values 2 and 3.
        const int e = static_cast<int>(std::floor((count - 1) * (x - s.x0) / span));
        if (e >= static_cast<int>(count) - 1)
            return s.values.back();
        const double step = span / (count - 1);
        const double t = std::clamp((x - (s.x0 + e * step)) / step, 0.0, 1.0);
        return s.values[e] + t * (s.values[e + 1] - s.values[e]);
    }
    if (count == 0)
        return 0.0;
    // Off the sampled stretch the offset of one end is held, chosen by the middle of the Init
    // range. A decreasing curve starts at its high x, hence the reversed test.
    const double mid = 0.5 * (s.rangeStart + s.rangeEnd);
    const bool nearStart = s.decreasing ? x >= mid : x <= mid;
    return nearStart ? s.values.front() : s.values.back();
}

void CCurvedDirectionTrans::CalcWireframe(double& x, double& y)
{
    y -= GetYOffset(x, y);
}

void CCurvedDirectionTrans::CalcStitch(double& x, double& y)
{
    y += GetYOffset(x, y);
}

namespace {

/// The offset of the curve applied across its chord: sign -1 into stitch space, +1 back.
void ShiftAcrossChord(CCurvedDirectionTrans& curve, double& x, double& y, double sign)
{
    const auto& s = curve.GetState();
    const CPoint2D d = s.end - s.start;
    const double length = std::hypot(d.x, d.y);
    if (length == 0.0)
        return;
    const CPoint2D normal(d.y / length, -d.x / length);
    const double t = ChordParameter(s.start, d, CPoint2D(x, y));
    // The lookup position is the distance from the chord's start, so the range given to Init has
    // to be measured the same way, from 0 to the chord's length. The shift is perpendicular to the
    // chord and leaves t unchanged, which lets the opposite sign undo it.
    const double offset = curve.GetYOffset(t * length, 0.0);
    x += sign * offset * normal.x;
    y += sign * offset * normal.y;
}

} // namespace

void CCurvedDirectionTrans::CalcWireframe1(double& x, double& y)
{
    ShiftAcrossChord(*this, x, y, -1.0);
}

void CCurvedDirectionTrans::CalcStitch1(double& x, double& y)
{
    ShiftAcrossChord(*this, x, y, 1.0);
}

CMultiCurvedDirectionTrans::CMultiCurvedDirectionTrans() : m_multi(std::make_shared<State>())
{
}

CMultiCurvedDirectionTrans::~CMultiCurvedDirectionTrans() = default;

void CMultiCurvedDirectionTrans::Initialize(CCurvedDirectionTrans* a, CCurvedDirectionTrans* b, double ya, double yb,
    double a0, double a1, double b0, double b1)
{
    if (ya > yb) {
        std::swap(a, b);
        std::swap(ya, yb);
        std::swap(a0, b0);
        std::swap(a1, b1);
    }
    // From here on yA is not above yB, which the row comparisons rely on. The two curves must be
    // separate objects, as each pointer deletes its own.
    State& s = *m_multi;
    s.curveA.reset(a);
    s.curveB.reset(b);
    s.yA = ya;
    s.yB = yb;
    s.xA0 = a0;
    s.xA1 = a1;
    s.xB0 = b0;
    s.xB1 = b1;
}

void CMultiCurvedDirectionTrans::AddAdjust(int side, double dx, double dy)
{
    if (side == -1)
        m_multi->adjustA.push_back({dx, dy});
    else if (side == 1)
        m_multi->adjustB.push_back({dx, dy});
}

namespace {

struct CurveOffsets {
    double a;
    double b;
};

CurveOffsets OffsetsAt(const CMultiCurvedDirectionTrans::State& s, double x, double y)
{
    return {s.curveA ? s.curveA->GetYOffset(x, y) : 0.0, s.curveB ? s.curveB->GetYOffset(x, y) : 0.0};
}

} // namespace

double CMultiCurvedDirectionTrans::GetYOffset(double x, double y)
{
    const State& s = *m_multi;
    const CurveOffsets o = OffsetsAt(s, x, y);
    if (y < s.yA)
        return o.a;
    if (y > s.yB)
        return o.b;
    return o.a + (y - s.yA) / (s.yB - s.yA) * (o.b - o.a);
}

void CMultiCurvedDirectionTrans::CalcStitch(double& x, double& y)
{
    const State& s = *m_multi;
    const CurveOffsets o = OffsetsAt(s, x, y);
    // Unlike GetYOffset, the blend is not held constant outside the two rows but continues
    // linearly, so one formula can be inverted for every y.
    y += o.a + (y - s.yA) / (s.yB - s.yA) * (o.b - o.a);
}

void CMultiCurvedDirectionTrans::CalcWireframe(double& x, double& y)
{
    const State& s = *m_multi;
    const CurveOffsets o = OffsetsAt(s, x, y);
    // This is CalcStitch solved for y; the divisor is the distance between the two rows after
    // bending. With rows 0 and 10 and offsets 1 and 3, y 5 becomes 7 there, and here (70 - 10) /
    // 12 gives 5 again.
    y = (o.b * s.yA - o.a * s.yB + s.yB * y - s.yA * y) / (s.yB + o.b - o.a - s.yA);
}

void CMultiCurvedDirectionTrans::GetAdjust(double x, double y, double& dx, double& dy) const
{
    const State& s = *m_multi;
    dx = 0.0;
    dy = 0.0;
    const double f = y < s.yA ? 0.0 : (y > s.yB ? 1.0 : (y - s.yA) / (s.yB - s.yA));
    const bool useA = f < 0.5;
    const auto& list = useA ? s.adjustA : s.adjustB;
    const double r0 = useA ? s.xA0 : s.xB0;
    const double r1 = useA ? s.xA1 : s.xB1;
    // Each side's corrections fade from full strength at its own row to nothing midway, so
    // switching lists at f 0.5 causes no jump; f 0.25 gives side A a weight of 0.5.
    const double weight = useA ? 1.0 - 2.0 * f : 2.0 * f - 1.0;
    const int c = static_cast<int>(list.size());
    if (c < 2 || r1 == r0)
        return;
    // The entries are spread evenly over r0 to r1. With five entries over 0 to 100, x 60 gives
    // 2.4, so entries 2 and 3 (at 50 and 75) are mixed with t 0.4. Outside the range the
    // correction stays zero.
    const int u = static_cast<int>(std::floor((x - r0) / (r1 - r0) * (c - 1)));
    if (u < 0 || u >= c - 1)
        return;
    const double xu = r0 + (r1 - r0) * u / (c - 1);
    const double xv = r0 + (r1 - r0) * (u + 1) / (c - 1);
    const double t = (x - xu) / (xv - xu);
    dx = weight * (list[u].dx + t * (list[u + 1].dx - list[u].dx));
    dy = weight * (list[u].dy + t * (list[u + 1].dy - list[u].dy));
}

void CMultiCurvedDirectionTrans::Adjust(double x, double y, double& px, double& py)
{
    double dx;
    double dy;
    GetAdjust(x, y, dx, dy);
    px += dx;
    py += dy;
}

} // namespace corvantia
