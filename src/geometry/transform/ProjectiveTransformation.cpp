/*
 * Sends a point through the affine stage, scales it to the unit square of the rectangle and maps
 * that square onto the quadrilateral with a 3x3 matrix and a division. The way back undoes these
 * steps in reverse order. The matrix is worked out lazily: changes to corners or rectangle only
 * set a flag, and the next mapping in either direction rebuilds it. As const mappings write this
 * cache, two threads must not map through one object while the flag is set.
 */
#include "geometry/transform/ProjectiveTransformation.h"

#include "archive/XArchive.h"
#include "geometry/points/PointArchive.h"
#include "platform/numbers/Rounding.h"
#include "platform/serial/Archive.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

CProjectiveTransformation::CProjectiveTransformation() = default;

CProjectiveTransformation::CProjectiveTransformation(const CProjectiveTransformation& other)
    : CGeneralTransformation(other)
{
    CopyFrom(other);
}

CProjectiveTransformation& CProjectiveTransformation::operator=(const CProjectiveTransformation& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void CProjectiveTransformation::CopyFrom(const CProjectiveTransformation& other)
{
    m_affine = other.m_affine;
    m_rect = other.m_rect;
    std::copy(other.m_corners, other.m_corners + 4, m_corners);
    // The coefficients are not copied, so the flag must be set even when the source was up to
    // date.
    m_outOfDate = true;
}

bool CProjectiveTransformation::SetRect(const CRect2D& rect)
{
    if (rect == m_rect)
        return false;
    m_rect = rect;
    m_outOfDate = true;
    return true;
}

void CProjectiveTransformation::GetCorners(CPoint2D out[4]) const
{
    std::copy(m_corners, m_corners + 4, out);
}

void CProjectiveTransformation::SetCorners(const CPoint2D in[4])
{
    // The comparison is exact, so handing back unchanged corners keeps the coefficients already
    // worked out.
    if (!std::equal(in, in + 4, m_corners)) {
        std::copy(in, in + 4, m_corners);
        m_outOfDate = true;
    }
}

void CProjectiveTransformation::SetMatrix(const CAffineTransformation& matrix)
{
    // The flag stays untouched because the affine stage acts on the point before the matrix does
    // and has no part in the coefficients.
    m_affine = matrix;
}

void CProjectiveTransformation::SerializeData(CArchive& ar, bool doubleRect)
{
    m_affine.Serialize(ar);
    if (ar.IsStoring()) {
        if (doubleRect)
            ar << m_rect;
        else
            ar << static_cast<std::int32_t>(RoundToInt(m_rect.left))
               << static_cast<std::int32_t>(RoundToInt(m_rect.top))
               << static_cast<std::int32_t>(RoundToInt(m_rect.right))
               << static_cast<std::int32_t>(RoundToInt(m_rect.bottom));
        for (const CPoint2D& corner : m_corners)
            ar << corner;
        return;
    }
    if (doubleRect) {
        ar >> m_rect;
    } else {
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
        ar >> left >> top >> right >> bottom;
        // The constructor takes left, right, top, bottom, while the stream holds left, top, right,
        // bottom; reading into named values first keeps the two orders apart.
        m_rect = CRect2D(left, right, top, bottom);
    }
    for (CPoint2D& corner : m_corners)
        ar >> corner;
    m_outOfDate = true;
}

bool CProjectiveTransformation::Serialize(CXArchive& ar)
{
    std::string text;
    if (ar.IsStoring())
        m_affine.SerializeAsText(true, text);
    // When loading finds no text, the affine stage keeps the value it had before.
    if (ar.Value("AffineTransformation", text) && ar.IsLoading() && !text.empty())
        m_affine.SerializeAsText(false, text);
    if (ar.ObjectBegin("Rectangle")) {
        ar.Attribute("left", m_rect.left);
        ar.Attribute("right", m_rect.right);
        ar.Attribute("top", m_rect.top);
        ar.Attribute("bottom", m_rect.bottom);
        ar.ObjectEnd();
    }
    static constexpr const char* kCornerKeys[4] = {"Point1", "Point2", "Point3", "Point4"};
    for (int i = 0; i < 4; ++i)
        SerializePoint(ar, kCornerKeys[i], m_corners[i]);
    // Loaded corners and rectangle need their coefficients worked out again, also in an object already used.
    if (ar.IsLoading())
        m_outOfDate = true;
    return true;
}

void CProjectiveTransformation::UpdateCoefficients() const
{
    if (!m_outOfDate)
        return;
    m_outOfDate = false;
    const auto [x0, y0] = m_corners[0];
    const auto [x1, y1] = m_corners[1];
    const auto [x2, y2] = m_corners[2];
    const auto [x3, y3] = m_corners[3];
    // Both sums are zero for a parallelogram; g and h are then zero too, and the mapping is
    // affine.
    const double sx = x0 - x1 + x2 - x3;
    const double sy = y0 - y1 + y2 - y3;
    // This is the cross product of the two edges that meet at the third corner. It is zero when
    // the second, third and fourth corners lie on one line, so they must not.
    const double den = (x1 - x2) * (y3 - y2) - (x3 - x2) * (y1 - y2);
    Coefficients& k = m_coefficients;
    k.g = (sx * (y3 - y2) - (x3 - x2) * sy) / den;
    k.h = ((x1 - x2) * sy - sx * (y1 - y2)) / den;
    k.i = 1.0;
    // Each numerator follows from a corner: at u = 1, v = 0 the divisor is g + 1, so a + c must
    // equal x1 * (g + 1). For corners (0,0), (2,0), (1,1), (0,1), den is -1, g = 0, h = 1, a = 2
    // and e = 2; the unit point (1,1) then gives (2/2, 2/2) = (1,1), the third corner.
    k.a = x1 - x0 + k.g * x1;
    k.b = x3 - x0 + k.h * x3;
    k.c = x0;
    k.d = y1 - y0 + k.g * y1;
    k.e = y3 - y0 + k.h * y3;
    k.f = y0;
}

CPoint2D CProjectiveTransformation::Coefficients::Map(double u, double v) const
{
    // The divisor is zero along one line of the plane when g or h is not zero, and points on it
    // have no finite image.
    const double w = g * u + h * v + i;
    return {(a * u + b * v + c) / w, (d * u + e * v + f) / w};
}

CProjectiveTransformation::Coefficients CProjectiveTransformation::Coefficients::Inverse() const
{
    // Adjugate of the 3x3 matrix (a b c / d e f / g h i) divided by its determinant.
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    Coefficients inv;
    inv.a = (e * i - f * h) / det;
    inv.b = (c * h - b * i) / det;
    inv.c = (b * f - c * e) / det;
    inv.d = (f * g - d * i) / det;
    inv.e = (a * i - c * g) / det;
    inv.f = (c * d - a * f) / det;
    inv.g = (d * h - e * g) / det;
    inv.h = (b * g - a * h) / det;
    // Unlike in the forward matrix, this term need not be 1, which is why Map adds i instead of a
    // constant.
    inv.i = (a * e - b * d) / det;
    return inv;
}

void CProjectiveTransformation::TransformPoint(CPoint2D& point) const
{
    m_affine.TransformPoint(point);
    UpdateCoefficients();
    // A rectangle from 10 to 30 puts x = 15 at u = 5 / 20 = 0.25. Points outside it give values
    // below 0 or above 1 and are mapped on without clamping. Width and height must not be zero.
    const double u = (point.x - m_rect.left) / std::abs(m_rect.right - m_rect.left);
    const double v = (point.y - m_rect.top) / std::abs(m_rect.bottom - m_rect.top);
    point = m_coefficients.Map(u, v);
}

void CProjectiveTransformation::InverseTransform(CPoint2D& point) const
{
    UpdateCoefficients();
    // The inverse is worked out anew on each call; only the forward coefficients are cached.
    const CPoint2D unit = m_coefficients.Inverse().Map(point.x, point.y);
    point.x = unit.x * std::abs(m_rect.right - m_rect.left) + m_rect.left;
    point.y = unit.y * std::abs(m_rect.bottom - m_rect.top) + m_rect.top;
    // The affine stage came first on the way out, so it is undone last, once the point is back in
    // the rectangle's units.
    m_affine.InverseTransform(point);
}

} // namespace corvantia
