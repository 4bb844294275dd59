#include "generator/params/ObjectTypeCodes.h"
#include "geometry/paths/MeasuredPath.h"
#include "geometry/points/Region2D.h"
#include "geometry/points/VectorMath.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/columns/Column.h"
#include "objects/columns/ColumnUnrolling.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/DecorativeObjects.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Widths are sampled once per this many design points of the longer rail.
constexpr double kSamplesPerUnit = 0.5;
/// The most widths sampled over the whole column: a rail longer than any hoop (as a damaged file can hold) is
/// sampled more sparsely instead of taking time in proportion to its length.
constexpr double kMostSamples = 20000.0;
constexpr int kRecalculate = 4;

/// Samples the distance between the rails at equal fractions of the stretches [a0, a1] and [b0, b1], at
/// `density` samples per design point of the longer one.
void SampleWidths(const CMeasuredPath& a, double a0, double a1, const CMeasuredPath& b, double b0, double b1,
    double density, std::vector<double>& widths)
{
    const int n = static_cast<int>(std::ceil(std::max(a1 - a0, b1 - b0) * density)) + 1;
    int hintA = 0;
    int hintB = 0;
    for (int j = 0; j <= n; ++j) {
        const double t = static_cast<double>(j) / n;
        const CPoint2D onA = a.GetPointAtDistance(a0 + t * (a1 - a0), hintA, &hintA);
        const CPoint2D onB = b.GetPointAtDistance(b0 + t * (b1 - b0), hintB, &hintB);
        widths.push_back(PointDistance(onA, onB));
    }
}

/// Samples per design point that keep the whole column within `kMostSamples`.
double SampleDensity(const CMeasuredPath& a, const CMeasuredPath& b)
{
    const double longer = std::max(a.GetTotalLength(), b.GetTotalLength());
    return longer * kSamplesPerUnit > kMostSamples ? kMostSamples / longer : kSamplesPerUnit;
}

struct RailHit {
    bool found = false;
    double distance = 0.0;
    double position = 0.0;
};

/// The nearest point of a rail array to `point`, continuing `best`; the position is the unclamped arc
/// position of the foot relative to the rail's length.
void SearchRail(const DigitizePtArray& rail, const CPoint2D& point, RailHit& best)
{
    if (rail.size() < 2)
        return;
    double arc = 0.0;
    bool won = false;
    double position = 0.0;
    for (std::size_t i = 1; i < rail.size(); ++i) {
        const CPoint2D a = rail[i - 1].GetPoint();
        const CPoint2D b = rail[i].GetPoint();
        const double length = PointDistance(a, b);
        const double t = length == 0.0 ? 0.0 : DotProduct(b - a, point - a) / (length * length);
        const CPoint2D nearest = t < 0.0 ? a : (t * length > length ? b : a + (b - a) * t);
        const double d = PointDistance(point, nearest);
        if (!best.found || d < best.distance) {
            best = {true, d, 0.0};
            won = true;
            position = arc + t * length;
        }
        arc += length;
    }
    if (won)
        best.position = arc > 0.0 ? position / arc : 0.0;
}

} // namespace

double CColumn::GetColumnArea(int /*unused*/) const
{
    if (m_outlinePts1.empty())
        return 0.0;
    std::vector<CPoint2D> polygon;
    for (const DigitizePt& p : m_outlinePts1)
        polygon.push_back(p.GetPoint());
    for (auto it = m_outlinePts2.rbegin(); it != m_outlinePts2.rend(); ++it)
        polygon.push_back(it->GetPoint());
    double sum = 0.0;
    CPoint2D previous = polygon.back();
    for (const CPoint2D& p : polygon) {
        sum += (p.y - previous.y) * (previous.x + p.x);
        previous = p;
    }
    return sum / 2.0;
}

double CColumn::GetAverageWidth(int* count) const
{
    if (m_outlinePts1.size() < 2 || m_outlinePts2.size() < 2)
        return 0.0;
    const CMeasuredPath first = MeasureRail(m_outlinePts1);
    const CMeasuredPath second = MeasureRail(m_outlinePts2);
    std::vector<double> widths;
    const bool bySection = first.GetKeyCount() == second.GetKeyCount()
        && !(ObjectType() == ObjectTypeCode::kColumnFree && !HasDirectionPoints());
    const double density = SampleDensity(first, second);
    if (bySection) {
        for (int i = 0; i + 1 < first.GetKeyCount(); ++i)
            SampleWidths(first, first.GetLength(first.GetKeyIndex(i)), first.GetLength(first.GetKeyIndex(i + 1)),
                second, second.GetLength(second.GetKeyIndex(i)), second.GetLength(second.GetKeyIndex(i + 1)), density,
                widths);
    } else {
        SampleWidths(first, 0.0, first.GetTotalLength(), second, 0.0, second.GetTotalLength(), density, widths);
    }
    if (widths.empty())
        return 0.0;
    if (count)
        *count = static_cast<int>(widths.size());
    std::sort(widths.begin(), widths.end());
    return widths[3 * widths.size() / 4];
}

double CColumn::DistanceToRail(const CPoint2D& point, const CColumn* column, bool firstRailOnly, bool position) const
{
    const CColumn& searched = column ? *column : *this;
    RailHit best;
    SearchRail(searched.m_outlinePts1, point, best);
    if (firstRailOnly) {
        if (!best.found)
            return position ? 0.0 : -1.0;
        return position ? best.position : best.distance;
    }
    SearchRail(searched.m_outlinePts2, point, best);
    return position ? best.position : best.distance;
}

std::unique_ptr<CRegion2D> CColumn::CreateRegion() const
{
    std::vector<CPoint2D> polygon;
    const auto whole = [](const CPoint2D& p) {
        return CPoint2D(static_cast<double>(RoundToInt(p.x)), static_cast<double>(RoundToInt(p.y)));
    };
    for (const DigitizePt& p : m_outlinePts1)
        polygon.push_back(whole(p.GetPoint()));
    for (auto it = m_outlinePts2.rbegin(); it != m_outlinePts2.rend(); ++it)
        polygon.push_back(whole(it->GetPoint()));
    auto region = std::make_unique<CRegion2D>(std::move(polygon), CRegion2D::FillRule::Winding);
    if (region->IsEmpty())
        return nullptr;
    return region;
}

void CColumn::ShiftDecorations(const CAffineTransformation& shift)
{
    ShiftDecorationList(m_DecorativeObjects, shift);
    GenerateStitches(1);
}

void CColumn::Transform(const CGeneralTransformation& transformation, int pointsOnly)
{
    COutlines::Transform(transformation, pointsOnly);
    if (pointsOnly)
        return;
    for (DigitizePoint* point : {&m_EntryPoint, &m_ExitPoint})
        if (IsSet(*point))
            transformation.TransformDigitizePoint(*point);
    if (m_pRootFillOutline)
        m_pRootFillOutline->Transform(transformation, 0);
    if (m_nEditingStitches == kKeepStitchesInPlace) {
        // Decorations placed by hand follow a shift; any other transformation gives them up.
        const auto* affine
            = transformation.IsAffine() ? dynamic_cast<const CAffineTransformation*>(&transformation) : nullptr;
        if (affine && affine->IsPureTranslation())
            ShiftDecorations(*affine);
        else
            m_nEditingStitches = 0;
    }
    CalcWireframeAt({}, kRecalculate);
}

} // namespace corvantia
