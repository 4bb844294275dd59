#include "objects/fills/EffectTransformations.h"

#include "objects/fills/DirectionPoints.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr double kStationSide = 1000.0;
constexpr double kStationStep = 100.0;
constexpr int kStations = 11;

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
