#include "geometry/transform/AffineTransformation.h"

#include "archive/XArchive.h"
#include "geometry/points/TurnFactors.h"
#include "platform/serial/Archive.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

constexpr double kAxisTolerance = 0.00001;
constexpr double kConformalTolerance = 0.01;

void SetUnlessUnchanged(double& entry, double value)
{
    if (value != CAffineTransformation::kUnchanged)
        entry = value;
}

} // namespace

void CAffineTransformation::GetMatrix(double out[6]) const
{
    std::copy(&m_v[0][0], &m_v[0][0] + 6, out);
}

void CAffineTransformation::GetMatrixValues(double out[6]) const
{
    const double values[6] = {m_v[0][0], m_v[1][0], m_v[0][1], m_v[1][1], m_v[0][2], m_v[1][2]};
    std::copy(values, values + 6, out);
}

void CAffineTransformation::TransformPoint(CPoint2D& point) const
{
    const double x = point.x;
    const double y = point.y;
    point.x = m_v[0][0] * x + m_v[0][1] * y + m_v[0][2];
    point.y = m_v[1][0] * x + m_v[1][1] * y + m_v[1][2];
}

void CAffineTransformation::InverseTransform(CPoint2D& point) const
{
    CAffineTransformation inverse = *this;
    inverse.Invert();
    inverse.TransformPoint(point);
}

void CAffineTransformation::PreMultiply(double e00, double e01, double e02, double e10, double e11, double e12)
{
    const double(&m)[2][3] = m_v;
    const double r00 = e00 * m[0][0] + e01 * m[1][0];
    const double r01 = e00 * m[0][1] + e01 * m[1][1];
    const double r02 = e00 * m[0][2] + e01 * m[1][2] + e02;
    const double r10 = e10 * m[0][0] + e11 * m[1][0];
    const double r11 = e10 * m[0][1] + e11 * m[1][1];
    const double r12 = e10 * m[0][2] + e11 * m[1][2] + e12;
    m_v[0][0] = r00;
    m_v[0][1] = r01;
    m_v[0][2] = r02;
    m_v[1][0] = r10;
    m_v[1][1] = r11;
    m_v[1][2] = r12;
}

void CAffineTransformation::TransformRect(CRect2D& rect) const
{
    const bool ascending = rect.bottom >= rect.top;
    CPoint2D corners[4]
        = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.left, rect.bottom}, {rect.right, rect.bottom}};
    for (CPoint2D& corner : corners)
        TransformPoint(corner);
    rect.left = rect.right = corners[0].x;
    rect.top = rect.bottom = corners[0].y;
    for (const CPoint2D& corner : corners) {
        rect.left = std::min(rect.left, corner.x);
        rect.right = std::max(rect.right, corner.x);
        rect.top = std::max(rect.top, corner.y);
        rect.bottom = std::min(rect.bottom, corner.y);
    }
    if (ascending && rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
}

void CAffineTransformation::MapRectToRect(CRect2D dest, CRect2D src)
{
    const CPoint2D from = src.Centre();
    const CPoint2D to = dest.Centre();
    if (src.left != src.right && src.top != src.bottom) {
        Translate(-from.x, -from.y);
        Scale(dest.Width() / src.Width(), dest.Height() / src.Height());
        Translate(to.x, to.y);
    } else {
        Translate(to.x - from.x, to.y - from.y);
    }
}

void CAffineTransformation::Scale(double sx, double sy)
{
    PreMultiply(sx, 0.0, 0.0, 0.0, sy, 0.0);
}

void CAffineTransformation::Translate(double dx, double dy)
{
    PreMultiply(1.0, 0.0, dx, 0.0, 1.0, dy);
}

void CAffineTransformation::Rotate(double angle)
{
    const auto [c, s] = TurnFactorsOf(angle);
    PreMultiply(c, -s, 0.0, s, c, 0.0);
}

void CAffineTransformation::RotateAbout(double angle, CPoint2D centre)
{
    Translate(-centre.x, -centre.y);
    Rotate(angle);
    Translate(centre.x, centre.y);
}

void CAffineTransformation::ScaleAbout(double sx, double sy, CPoint2D centre)
{
    Translate(-centre.x, -centre.y);
    Scale(sx, sy);
    Translate(centre.x, centre.y);
}

void CAffineTransformation::MirrorX(double x)
{
    Translate(-x, 0.0);
    PreMultiply(-1.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    Translate(x, 0.0);
}

void CAffineTransformation::MirrorY(double y)
{
    Translate(0.0, -y);
    PreMultiply(1.0, 0.0, 0.0, 0.0, -1.0, 0.0);
    Translate(0.0, y);
}

void CAffineTransformation::ShearAbout(double shx, double shy, CPoint2D centre)
{
    Translate(-centre.x, -centre.y);
    Shear(shx, shy);
    Translate(centre.x, centre.y);
}

void CAffineTransformation::Shear(double shx, double shy)
{
    PreMultiply(1.0, shx, 0.0, shy, 1.0, 0.0);
}

CAffineTransformation CAffineTransformation::Multiply(const CAffineTransformation& rhs) const
{
    CAffineTransformation product = rhs;
    product.PreMultiply(m_v[0][0], m_v[0][1], m_v[0][2], m_v[1][0], m_v[1][1], m_v[1][2]);
    return product;
}

void CAffineTransformation::Invert()
{
    const double(&m)[2][3] = m_v;
    const double det = m[1][1] * m[0][0] - m[1][0] * m[0][1];
    const double v00 = m[1][1] / det;
    const double v01 = -m[0][1] / det;
    const double v02 = (m[1][2] * m[0][1] - m[0][2] * m[1][1]) / det;
    const double v10 = -m[1][0] / det;
    const double v11 = m[0][0] / det;
    const double v12 = -(m[1][2] * m[0][0] - m[1][0] * m[0][2]) / det;
    m_v[0][0] = v00;
    m_v[0][1] = v01;
    m_v[0][2] = v02;
    m_v[1][0] = v10;
    m_v[1][1] = v11;
    m_v[1][2] = v12;
}

bool CAffineTransformation::IsIdentity() const
{
    return IsPureTranslation() && m_v[0][2] == 0.0 && m_v[1][2] == 0.0;
}

bool CAffineTransformation::IsPureTranslation() const
{
    return m_v[0][0] == 1.0 && m_v[1][1] == 1.0 && m_v[0][1] == 0.0 && m_v[1][0] == 0.0;
}

bool CAffineTransformation::IsAxisAligned() const
{
    return std::abs(m_v[0][1]) <= kAxisTolerance && std::abs(m_v[1][0]) <= kAxisTolerance && m_v[0][0] >= 0.0
        && m_v[1][1] >= 0.0;
}

bool CAffineTransformation::IsConformal() const
{
    return std::abs(std::abs(m_v[0][0]) - std::abs(m_v[1][1])) <= kConformalTolerance
        && std::abs(std::abs(m_v[0][1]) - std::abs(m_v[1][0])) <= kConformalTolerance;
}

CAffineTransformation CAffineTransformation::RemoveRotation(double* angle) const
{
    CAffineTransformation result = *this;
    const CPoint2D origin = TransformCopy({0.0, 0.0});
    const CPoint2D unit = TransformCopy({1.0, 0.0});
    const double dx = unit.x - origin.x;
    const double dy = unit.y - origin.y;
    double rotation = (dx == 0.0 && dy == 0.0) ? 0.0 : std::atan2(dy, dx);
    result.Rotate(-rotation);
    if (result.m_v[1][1] < 0.0) {
        rotation += std::numbers::pi;
        result.Rotate(-std::numbers::pi);
    }
    while (rotation < -std::numbers::pi)
        rotation += 2.0 * std::numbers::pi;
    while (rotation > std::numbers::pi)
        rotation -= 2.0 * std::numbers::pi;
    if (angle)
        *angle = rotation;
    return result;
}

void CAffineTransformation::GetComponents(
    double& sx, double& sy, double& shx, double& shy, double& tx, double& ty, double* angle) const
{
    if (angle) {
        RemoveRotation(angle).GetComponents(sx, sy, shx, shy, tx, ty, nullptr);
        return;
    }
    sx = m_v[0][0];
    sy = m_v[1][1];
    shx = m_v[0][1] / m_v[1][1];
    shy = m_v[1][0] / m_v[0][0];
    tx = m_v[0][2];
    ty = m_v[1][2];
}

double CAffineTransformation::GetScaleX() const
{
    return RemoveRotation(nullptr).m_v[0][0];
}

double CAffineTransformation::GetScaleY() const
{
    return RemoveRotation(nullptr).m_v[1][1];
}

double CAffineTransformation::GetRotation() const
{
    double angle = 0.0;
    RemoveRotation(&angle);
    return angle;
}

void CAffineTransformation::SetMatrixValues(double a, double b, double c, double d, double e, double f)
{
    SetUnlessUnchanged(m_v[0][0], a);
    SetUnlessUnchanged(m_v[1][0], b);
    SetUnlessUnchanged(m_v[0][1], c);
    SetUnlessUnchanged(m_v[1][1], d);
    SetUnlessUnchanged(m_v[0][2], e);
    SetUnlessUnchanged(m_v[1][2], f);
}

void CAffineTransformation::SetComponents(double sx, double sy, double shx, double shy, double tx, double ty)
{
    SetUnlessUnchanged(m_v[0][0], sx);
    SetUnlessUnchanged(m_v[1][1], sy);
    if (shx != kUnchanged)
        m_v[0][1] = shx * m_v[1][1];
    if (shy != kUnchanged)
        m_v[1][0] = shy * m_v[0][0];
    SetUnlessUnchanged(m_v[0][2], tx);
    SetUnlessUnchanged(m_v[1][2], ty);
}

void CAffineTransformation::Serialize(CArchive& ar)
{
    double* entries = &m_v[0][0];
    for (int i = 0; i < 6; ++i) {
        if (ar.IsStoring())
            ar << entries[i];
        else
            ar >> entries[i];
    }
}

bool CAffineTransformation::Serialize(CXArchive& ar)
{
    static constexpr const char* kKeys[2][3] = {{"V00", "V01", "V02"}, {"V10", "V11", "V12"}};
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column)
            ar.Value(kKeys[row][column], m_v[row][column]);
    }
    return true;
}

bool operator==(const CAffineTransformation& a, const CAffineTransformation& b)
{
    return std::equal(&a.m_v[0][0], &a.m_v[0][0] + 6, &b.m_v[0][0]);
}

} // namespace corvantia
