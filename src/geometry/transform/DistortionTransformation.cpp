#include "geometry/transform/DistortionTransformation.h"

#include "geometry/transform/RailSurface.h"

#include "archive/XArchive.h"
#include "platform/numbers/Rounding.h"
#include "platform/serial/Archive.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace corvantia {

namespace {

/// Point kinds written for the rail points of the stream form: ends are corners, the rest curve points.
constexpr std::int32_t kRailEndKind = 2;
constexpr std::int32_t kRailInnerKind = 6;
/// Bytes of one stored rail point: x, y and its kind.
constexpr std::uint64_t kRailPointBytes = 2 * sizeof(double) + sizeof(std::int32_t);

std::vector<CTransformation::DPoint> FlatRail(const std::vector<CPoint2D>& points)
{
    std::vector<CTransformation::DPoint> rail;
    rail.reserve(points.size());
    for (const CPoint2D& p : points)
        rail.push_back({p.x, p.y, 0.0});
    return rail;
}

/// The closed range of one axis of the rectangle, whichever way its sides are ordered.
struct Bounds {
    double low;
    double high;
    bool Holds(double v) const { return low <= v && v <= high; }
};

/// Moves `end` along the segment to `other` onto the bound of one coordinate; false when both ends lie beyond it.
/// `beyond` tells whether a value lies past the bound.
template <class Beyond>
bool ClipToBound(CPoint2D& end, const CPoint2D& other, double bound, bool alongX, Beyond beyond, int* clipped)
{
    const double e = alongX ? end.x : end.y;
    const double o = alongX ? other.x : other.y;
    if (!beyond(e))
        return true;
    if (beyond(o))
        return false;
    const double t = (bound - e) / (o - e);
    end = end + t * (other - end);
    // The end lands exactly on the bound, whatever the rounding of the step along the segment.
    (alongX ? end.x : end.y) = bound;
    if (clipped)
        *clipped = 1;
    return true;
}

} // namespace

CDistortionTransformation::CDistortionTransformation(const CDistortionTransformation& other)
    : CGeneralTransformation(other)
{
    CopyFrom(other);
}

CDistortionTransformation& CDistortionTransformation::operator=(const CDistortionTransformation& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void CDistortionTransformation::SetupGrid(const GridSetup& setup)
{
    if (setup.rect) {
        if (!setup.secondPoints && !setup.firstPoints && *setup.rect == m_rect && !setup.depth)
            return;
        m_rect = *setup.rect;
        m_nClip = setup.clip;
    }
    bool flat = true;
    if (setup.perspective) {
        if (setup.depth && setup.secondPoints3D && setup.firstPoints3D) {
            m_grid.m_dDepth = *setup.depth;
            m_grid.m_dExtraA = setup.extraA ? *setup.extraA : 0.0;
            m_grid.m_dExtraB = setup.extraB ? *setup.extraB : 1.0;
            m_grid.m_second.points = *setup.secondPoints3D;
            m_grid.m_first.points = *setup.firstPoints3D;
            flat = false;
        } else if (setup.secondPoints && setup.firstPoints) {
            // Flat rails stand in perspective on the surface reconstructed between them.
            m_grid.m_rect = m_rect;
            flat = !BuildBridgeSurface(*setup.secondPoints, *setup.firstPoints, m_rect, m_grid);
        }
    }
    if (flat) {
        m_grid.m_dDepth = 0.0;
        if (setup.secondPoints)
            m_grid.m_second.points = FlatRail(*setup.secondPoints);
        if (setup.firstPoints)
            m_grid.m_first.points = FlatRail(*setup.firstPoints);
    }
    if (setup.secondCorners && setup.firstCorners) {
        m_grid.m_second.corners = *setup.secondCorners;
        m_grid.m_first.corners = *setup.firstCorners;
    }
    if (setup.source) {
        m_grid.m_dDepth = setup.source->m_dDepth;
        m_grid.m_first.points = setup.source->m_first.points;
        m_grid.m_second.points = setup.source->m_second.points;
    }
    m_bOutOfDate = true;
}

void CDistortionTransformation::SetupGrid(const DistortionEnvelope& envelope)
{
    GridSetup setup;
    setup.firstPoints = &envelope.firstRail;
    setup.secondPoints = &envelope.secondRail;
    setup.rect = &envelope.bounds;
    setup.perspective = envelope.perspective;
    SetupGrid(setup);
    m_nInverted = envelope.backward ? 1 : 0;
}

void CDistortionTransformation::CopyFrom(const CDistortionTransformation& other)
{
    m_rect = other.m_rect;
    m_affine = other.m_affine;
    m_grid.m_first.points = other.m_grid.m_first.points;
    m_grid.m_second.points = other.m_grid.m_second.points;
    m_grid.m_dDepth = other.m_grid.m_dDepth;
    m_grid.m_resultMap = other.m_grid.m_resultMap;
    m_grid.m_searchMap = other.m_grid.m_searchMap;
    m_bOutOfDate = true;
}

void CDistortionTransformation::TransformRails(const CGeneralTransformation& transformation)
{
    for (CTransformation::GuideCurve* rail : {&m_grid.m_first, &m_grid.m_second})
        for (CTransformation::DPoint& p : rail->points) {
            CPoint2D q(p.x, p.y);
            transformation.TransformPoint(q);
            p.x = q.x;
            p.y = q.y;
        }
    m_bOutOfDate = true;
}

void CDistortionTransformation::Prepare() const
{
    m_grid.m_rect = m_rect;
    m_grid.Prepare();
    m_bOutOfDate = false;
}

void CDistortionTransformation::TransformPoint(CPoint2D& point) const
{
    if (m_bOutOfDate)
        Prepare();
    if (m_nInverted) {
        InverseTransform(point);
        return;
    }
    m_affine.TransformPoint(point);
    m_grid.TransformPointEx(point, nullptr, nullptr);
}

void CDistortionTransformation::TransformPointEx(CPoint2D& point, Vector3* position, Vector3* normal) const
{
    if (m_grid.m_dDepth == 0.0) {
        TransformPoint(point);
        return;
    }
    // The grid is brought up to date here too: a first mapping with positions must not read stale rails.
    if (m_bOutOfDate)
        Prepare();
    m_affine.TransformPoint(point);
    m_grid.TransformPointEx(point, position, normal);
}

void CDistortionTransformation::InverseTransform(CPoint2D& point) const
{
    if (m_bOutOfDate)
        Prepare();
    m_grid.InverseTransform(point);
    CAffineTransformation inverse = m_affine;
    inverse.Invert();
    inverse.TransformPoint(point);
}

bool CDistortionTransformation::CheckSegment(CPoint2D& a, CPoint2D& b, int* clipped) const
{
    if (!m_nClip)
        return true;
    const Bounds xs{std::min(m_rect.left, m_rect.right), std::max(m_rect.left, m_rect.right)};
    const Bounds ys{std::min(m_rect.top, m_rect.bottom), std::max(m_rect.top, m_rect.bottom)};
    const auto inside = [&](const CPoint2D& p) { return xs.Holds(p.x) && ys.Holds(p.y); };
    if (inside(a) && inside(b))
        return true;
    const auto below = [](double bound) { return [bound](double v) { return v < bound; }; };
    const auto above = [](double bound) { return [bound](double v) { return v > bound; }; };
    for (auto [end, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        if (inside(*end))
            continue;
        if (!ClipToBound(*end, *other, ys.low, false, below(ys.low), clipped)
            || !ClipToBound(*end, *other, ys.high, false, above(ys.high), clipped)
            || !ClipToBound(*end, *other, xs.low, true, below(xs.low), clipped)
            || !ClipToBound(*end, *other, xs.high, true, above(xs.high), clipped))
            return false;
    }
    return inside(a) && inside(b);
}

void CDistortionTransformation::SetMatrix(const CAffineTransformation& matrix)
{
    m_affine = matrix;
}

void CDistortionTransformation::StoreRail(CArchive& ar, const CTransformation::GuideCurve& rail) const
{
    const auto count = static_cast<std::int32_t>(rail.points.size());
    ar << count;
    for (std::int32_t i = 0; i < count; ++i) {
        const CTransformation::DPoint& p = rail.points[i];
        const bool end = i == 0 || i == count - 1;
        ar << p.x << p.y << (end ? kRailEndKind : kRailInnerKind);
    }
}

void CDistortionTransformation::SkipRail(CArchive& ar)
{
    const auto count = ar.ReadValue<std::int32_t>();
    if (count <= 0)
        return;
    const std::uint64_t bytes = static_cast<std::uint64_t>(count) * kRailPointBytes;
    ar.EnsureAvailable(bytes);
    for (std::int32_t i = 0; i < count; ++i) {
        double x = 0.0;
        double y = 0.0;
        std::int32_t kind = 0;
        ar >> x >> y >> kind;
    }
}

void CDistortionTransformation::SerializeData(CArchive& ar, bool doubleRect)
{
    m_affine.Serialize(ar);
    if (ar.IsStoring()) {
        StoreRail(ar, m_grid.m_first);
        StoreRail(ar, m_grid.m_second);
        if (doubleRect)
            ar << m_rect.left << m_rect.right << m_rect.top << m_rect.bottom;
        else
            ar << static_cast<std::int32_t>(RoundToInt(m_rect.left))
               << static_cast<std::int32_t>(RoundToInt(m_rect.top))
               << static_cast<std::int32_t>(RoundToInt(m_rect.right))
               << static_cast<std::int32_t>(RoundToInt(m_rect.bottom));
        return;
    }
    SkipRail(ar);
    SkipRail(ar);
    if (doubleRect) {
        ar >> m_rect.left >> m_rect.right >> m_rect.top >> m_rect.bottom;
    } else {
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
        ar >> left >> top >> right >> bottom;
        m_rect = CRect2D(left, right, top, bottom);
    }
    m_bOutOfDate = true;
}

bool CDistortionTransformation::Serialize(CXArchive& ar)
{
    std::string text;
    if (ar.IsStoring())
        m_affine.SerializeAsText(true, text);
    if (ar.Value("AffineTransformation", text) && ar.IsLoading() && !text.empty())
        m_affine.SerializeAsText(false, text);
    if (ar.ObjectBegin("Rectangle")) {
        ar.Attribute("left", m_rect.left);
        ar.Attribute("right", m_rect.right);
        ar.Attribute("top", m_rect.top);
        ar.Attribute("bottom", m_rect.bottom);
        ar.ObjectEnd();
    }
    if (ar.IsLoading())
        m_bOutOfDate = true;
    return true;
}

} // namespace corvantia
