#include "fillengine/params/CustDensParams.h"
#include "fillengine/transform/DirectionEffects.h"
#include "geometry/transform/AffineTransformation.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace corvantia {

struct CSGAffineTransformation::State {
    CAffineTransformation forward; ///< design to stitch space
    CAffineTransformation inverse;
};

CSGAffineTransformation::CSGAffineTransformation() : m_state(std::make_shared<State>())
{
}

CSGAffineTransformation::~CSGAffineTransformation() = default;

void CSGAffineTransformation::Initialize(const CAffineTransformation* matrix)
{
    m_state->forward = *matrix;
    m_state->inverse = *matrix;
    m_state->inverse.Invert();
}

void CSGAffineTransformation::Initialize(float a, float b, float c, float d, float e, float f)
{
    CAffineTransformation m;
    m.SetMatrixValues(a, d, b, e, c, f);
    Initialize(&m);
}

void CSGAffineTransformation::CalcWireframe(double& x, double& y)
{
    CPoint2D p(x, y);
    m_state->forward.TransformPoint(p);
    x = p.x;
    y = p.y;
}

void CSGAffineTransformation::CalcStitch(double& x, double& y)
{
    CPoint2D p(x, y);
    m_state->inverse.TransformPoint(p);
    x = p.x;
    y = p.y;
}

CCustomDensDirectionTrans::CCustomDensDirectionTrans() : m_state(std::make_shared<State>())
{
}

CCustomDensDirectionTrans::~CCustomDensDirectionTrans() = default;

void CCustomDensDirectionTrans::Initialize(CSGCustDensParams* params, double a, double b)
{
    State& s = *m_state;
    s.y0 = a;
    s.y1 = b;
    const double span = b - a;
    const double lo = params->CustomDensityMin > 1.0 ? params->CustomDensityMin : 1.0;
    const double hi = params->CustomDensityMax > 1.0 ? params->CustomDensityMax : 1.0;
    params->VerifyInitialized();

    s.profile.clear();
    double firstSpacing = lo;
    double lastSpacing = hi;
    double previousU = -std::numeric_limits<double>::max();
    bool first = true;
    for (const CPoint2D& sample : params->Curve->Data().splinePoints) {
        const double spacing = lo + sample.y / 100.0 * (hi - lo);
        if (first)
            firstSpacing = spacing;
        first = false;
        lastSpacing = spacing;
        if (sample.x > previousU)
            s.profile.emplace_back(sample.x / 100.0 * span, spacing);
        previousU = sample.x;
    }
    if (s.profile.size() < 2) {
        s.profile = {CPoint2D(0.0, lo), CPoint2D(span, hi)};
    } else {
        if (s.profile.front().x > 0.0)
            s.profile.insert(s.profile.begin(), CPoint2D(0.0, firstSpacing));
        if (s.profile.back().x < span)
            s.profile.emplace_back(span, lastSpacing);
    }

    double integral = 0.0;
    for (std::size_t i = 1; i < s.profile.size(); ++i)
        integral += (s.profile[i].x - s.profile[i - 1].x) * (s.profile[i - 1].y + s.profile[i].y) / 2.0;
    s.density = integral / span;
    for (CPoint2D& p : s.profile)
        p.y /= s.density;
    s.cumulative.assign(1, 0.0);
    for (std::size_t i = 1; i < s.profile.size(); ++i)
        s.cumulative.push_back(
            s.cumulative.back() + (s.profile[i].x - s.profile[i - 1].x) * (s.profile[i - 1].y + s.profile[i].y) / 2.0);
}

double CCustomDensDirectionTrans::GetDensity() const
{
    return m_state->density;
}

double CCustomDensDirectionTrans::Integral(double u) const
{
    const State& s = *m_state;
    const double span = s.profile.back().x;
    const double total = s.cumulative.back();
    const double k = std::floor(u / span);
    u -= k * span;
    std::size_t i = 1;
    while (i + 1 < s.profile.size() && s.profile[i].x < u)
        ++i;
    const CPoint2D lo = s.profile[i - 1];
    const CPoint2D hi = s.profile[i];
    const double w = hi.x - lo.x;
    const double du = u - lo.x;
    const double slope = w > 0.0 ? (hi.y - lo.y) / w : 0.0;
    return k * total + s.cumulative[i - 1] + lo.y * du + slope * du * du / 2.0;
}

void CCustomDensDirectionTrans::CalcStitch(double&, double& y)
{
    y = m_state->y0 + Integral(y / m_state->density);
}

void CCustomDensDirectionTrans::CalcWireframe(double&, double& y)
{
    const State& s = *m_state;
    const double span = s.profile.back().x;
    const double total = s.cumulative.back();
    double r = y - s.y0;
    const double k = std::floor(r / total);
    r -= k * total;
    // Bisection for the profile interval whose integral brackets r.
    std::size_t lower = 0;
    std::size_t upper = s.cumulative.size() - 1;
    while (upper - lower > 1) {
        const std::size_t mid = (lower + upper) / 2;
        if (s.cumulative[mid] <= r)
            lower = mid;
        else
            upper = mid;
    }
    const CPoint2D lo = s.profile[lower];
    const CPoint2D hi = s.profile[upper];
    // s_lo u + m u^2 / 2 = rest, solved in the form that stays exact as the slope m goes to 0.
    const double m = (hi.y - lo.y) / (hi.x - lo.x);
    const double rest = r - s.cumulative[lower];
    const double u = 2.0 * rest / (lo.y + std::sqrt(lo.y * lo.y + 2.0 * m * rest));
    y = s.density * (k * span + lo.x + u);
}

CSGGlobeTransformation::CSGGlobeTransformation(double centreX, double centreY, double r, int globeMode)
    : cx(centreX), cy(centreY), radius(r), mode(globeMode)
{
}

namespace {

/// Vectors shorter than this have no direction; they are taken as pointing along x.
constexpr double kNoDirection = 1e-10;

/// The unit vector along v, or along x when v is too short to have a direction.
CPoint2D UnitDirection(CPoint2D v)
{
    const double length = std::hypot(v.x, v.y);
    return length < kNoDirection ? CPoint2D(1.0, 0.0) : (1.0 / length) * v;
}

/// Where a point lies seen from the centre the globe bulges from: that centre, the point's distance from it and
/// the direction to it. Only the direction of a point at the centre is taken by convention; its distance stays 0,
/// so that the centre, and in the second variant every point of the rim, stays where it is.
struct GlobeView {
    CPoint2D centre;
    double distance = 0.0;
    CPoint2D direction;
};

GlobeView ViewFrom(const CSGGlobeTransformation& g, CPoint2D p)
{
    GlobeView view;
    view.centre = CPoint2D(g.cx, g.cy);
    if (g.mode)
        view.centre = view.centre + g.radius * UnitDirection(p - view.centre);
    const CPoint2D v = p - view.centre;
    view.distance = std::hypot(v.x, v.y);
    view.direction = UnitDirection(v);
    return view;
}

} // namespace

void CSGGlobeTransformation::CalcWireframe(double& x, double& y)
{
    const CPoint2D p(x, y);
    if (std::hypot(p.x - cx, p.y - cy) > radius)
        return;
    const GlobeView view = ViewFrom(*this, p);
    // The angle on the sphere whose projection onto the plane is the point's distance.
    const double a = std::acos(std::sqrt(std::max(radius * radius - view.distance * view.distance, 0.0)) / radius);
    const CPoint2D mapped = view.centre + (2.0 * radius * a / std::numbers::pi) * view.direction;
    x = mapped.x;
    y = mapped.y;
}

void CSGGlobeTransformation::CalcStitch(double& x, double& y)
{
    const CPoint2D p(x, y);
    if (std::hypot(p.x - cx, p.y - cy) > radius)
        return;
    const GlobeView view = ViewFrom(*this, p);
    const double r = radius * std::sin(view.distance * std::numbers::pi / (2.0 * radius));
    const CPoint2D mapped = view.centre + r * view.direction;
    x = mapped.x;
    y = mapped.y;
}

} // namespace corvantia
