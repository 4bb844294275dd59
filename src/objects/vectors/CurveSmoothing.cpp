#include "objects/vectors/CurveSmoothing.h"

#include "geometry/paths/MeasuredPath.h"
#include "geometry/points/VectorMath.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorObject.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;
constexpr int kClassicMode = 0;
constexpr int kBezierMode = 1;
/// Tolerance of turning Bezier curves back into the older curve points before a refit.
constexpr double kReduceTolerance = 2.0;
constexpr double kOriginalResolution = 0.1;
constexpr double kDuplicateDistance = 0.00001;
/// Degrees of the turn at a corner between its two neighbours, 180 for straight on.
constexpr double kRadiansToDegrees = 180.0 / 3.141592654;
/// The size below which a fill's thresholds are not scaled, as half its box's width plus height.
constexpr double kSizeScale = 4000.0;
/// Curve points placed where a lone curve point stood, as fractions of the way between its corners.
constexpr double kSpreadFirst = 1.0 / 3.0;
constexpr double kSpreadSecond = 2.0 / 3.0;
/// A curve point much nearer one neighbour than the other gets a helper point on the far side.
constexpr double kBalanceLow = 0.25;
constexpr double kBalanceHigh = 0.75;

bool IsCurve(int kind)
{
    return kind == PointKind::CurveSample;
}

bool IsCorner(int kind)
{
    return kind == PointKind::Corner;
}

bool StartsContour(int kind)
{
    return kind == PointKind::OutlineStart;
}

double TurnDegrees(const CPoint2D& a, const CPoint2D& b)
{
    const double la = VectorLength(a);
    const double lb = VectorLength(b);
    if (la == 0.0 || lb == 0.0)
        return 0.0;
    return std::acos(std::clamp(DotProduct(a, b) / (la * lb), -1.0, 1.0)) * kRadiansToDegrees;
}

/// The angle between two vectors in radians, 0 to pi.
double AngleBetween(const CPoint2D& a, const CPoint2D& b)
{
    const double la = VectorLength(a);
    const double lb = VectorLength(b);
    return std::acos(std::clamp(DotProduct(a, b) / (la * lb), -1.0, 1.0));
}

void NormaliseKinds(DigitizePtArray& points)
{
    for (DigitizePt& p : points) {
        const int kind = p.GetKind();
        if (kind == PointKind::Curve || kind == PointKind::ArcSample || kind == PointKind::SmoothBezier)
            p.SetType(PointKind::CurveSample);
        else if (kind == PointKind::CuspBezier)
            p.SetType(PointKind::Corner);
    }
}

/// Removes points on their predecessor; a corner passes its kind on, and the predecessor moves onto it, unless
/// the predecessor starts a contour.
void RemoveDuplicates(DigitizePtArray& points)
{
    for (std::size_t i = 1; i + 1 < points.size();) {
        DigitizePt& previous = points[i - 1];
        const DigitizePt& point = points[i];
        if (StartsContour(point.GetKind()) || point.GetPoint().Distance(previous.GetPoint()) >= kDuplicateDistance) {
            ++i;
            continue;
        }
        if (!StartsContour(previous.GetKind())) {
            if (IsCorner(point.GetKind()))
                previous.SetType(PointKind::Corner);
            previous.SetPoint(point.GetPoint());
        }
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

/// Corners that hardly turn become curve points; how readily depends on their neighbours and the level.
void SoftenStraightCorners(DigitizePtArray& points, int level, double f)
{
    std::vector<int> kinds;
    kinds.reserve(points.size());
    for (const DigitizePt& p : points)
        kinds.push_back(p.GetKind());
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        if (!IsCorner(kinds[i]))
            continue;
        const CPoint2D a = points[i - 1].GetPoint() - points[i].GetPoint();
        const CPoint2D b = points[i + 1].GetPoint() - points[i].GetPoint();
        const double theta = TurnDegrees(a, b);
        const double la = VectorLength(a);
        const double lb = VectorLength(b);
        const auto within = [&](double limit) { return la < limit * f && lb < limit * f; };
        bool curve = false;
        if (IsCurve(kinds[i - 1]) && IsCurve(kinds[i + 1])) {
            curve = theta > 135.0;
        } else if ((IsCorner(kinds[i - 1]) || StartsContour(kinds[i - 1])) && IsCorner(kinds[i + 1])) {
            curve = (theta > 135.0 && within(2.0)) || (theta > 160.0 && within(50.0));
            if (!curve && level > CurveSmoothing::kStrongLevel)
                curve = (theta >= 130.0 && within(70.0)) || (theta > 160.0 && within(250.0));
        }
        if (curve)
            points[i].SetType(PointKind::CurveSample);
    }
}

/// Whether the points strictly between the anchor and the end lie close enough to the chord, turn little
/// enough and the chord is short enough for the level.
bool SpanPasses(const DigitizePtArray& points, std::size_t anchor, std::size_t end, int level, double f)
{
    const CPoint2D& a = points[anchor].GetPoint();
    const CPoint2D& b = points[end].GetPoint();
    const CPoint2D chord = b - a;
    const double chordLength = VectorLength(chord);
    double deviation = 0.0;
    double turn = 0.0;
    for (std::size_t k = anchor + 1; k < end; ++k) {
        const CPoint2D& p = points[k].GetPoint();
        const double d = chordLength > 0.0 ? std::abs(CrossProduct(chord, p - a)) / chordLength : p.Distance(a);
        deviation = std::max(deviation, d);
        const CPoint2D forward = points[k + 1].GetPoint() - p;
        const CPoint2D backward = points[k - 1].GetPoint() - p;
        if (VectorLength(forward) > 0.0 && VectorLength(backward) > 0.0)
            turn += std::abs(AngleBetween(forward, backward) - 3.141592654);
    }
    const double D = deviation / f;
    const double C = chordLength / f;
    if (level < CurveSmoothing::kMediumLevel)
        return D <= level / 50.0 && C < 50.0 && (turn <= 0.3 || C <= 5.0);
    if (level < CurveSmoothing::kStrongLevel)
        return D <= (level - 30) / 25.0 + 0.5 && C < 100.0 && (turn <= 0.5 || C <= 20.0);
    return D <= (level - 70) / 15.0 + 2.0;
}

/// Appends the fitted points to the target; a lone curve point between two others is spread into two.
class FitWriter {
public:
    FitWriter(const DigitizePtArray& points, DigitizePointList& out) : m_points(points), m_out(out) { }

    void Append(std::size_t index)
    {
        const int kind = m_points[index].GetKind();
        if (IsCurve(kind)) {
            m_out.Append(m_points[index].GetPoint(), PointKind::Curve);
            ++m_curvesSinceCorner;
            return;
        }
        if (m_curvesSinceCorner == 1 && m_lastCorner)
            SpreadLoneCurve(*m_lastCorner, index);
        m_out.Append(m_points[index].GetPoint(), static_cast<short>(kind));
        m_lastCorner = index;
        m_curvesSinceCorner = 0;
    }

private:
    void SpreadLoneCurve(std::size_t from, std::size_t to)
    {
        if (m_out.empty() || m_out.back()->GetType() != PointKind::Curve)
            return;
        m_out.RemoveBack();
        std::vector<TypedPoint> polyline;
        for (std::size_t k = from; k <= to; ++k)
            polyline.push_back({m_points[k].GetPoint(), m_points[k].GetKind()});
        const CMeasuredPath path(polyline);
        const double length = path.GetTotalLength();
        for (double fraction : {kSpreadFirst, kSpreadSecond})
            m_out.Append(path.GetPointAtDistance(length * fraction, 0), PointKind::Curve);
    }

    const DigitizePtArray& m_points;
    DigitizePointList& m_out;
    std::optional<std::size_t> m_lastCorner;
    int m_curvesSinceCorner = 0;
};

bool IsFixedPoint(const DigitizePtArray& points, std::size_t i)
{
    return i == 0 || i + 1 == points.size() || StartsContour(points[i].GetKind())
        || StartsContour(points[i + 1].GetKind());
}

/// The end of the longest span that grows from the point after the anchor; the point itself when none passes.
std::size_t GrowSpan(const DigitizePtArray& points, std::size_t anchor, std::size_t start, int level, double f)
{
    std::size_t end = start;
    for (std::size_t j = start + 1; j < points.size(); ++j) {
        const int kind = points[j].GetKind();
        const int before = points[j - 1].GetKind();
        if (StartsContour(kind))
            break;
        if (kind == before) {
            if (!SpanPasses(points, anchor, j, level, f))
                break;
            end = j;
            continue;
        }
        if (IsCorner(before) || !IsCurve(before))
            break;
        if (SpanPasses(points, anchor, j, level, f))
            end = j;
        break;
    }
    return end;
}

/// Curve points far nearer one neighbour than the other get a further curve point towards the far one.
void BalanceCurvePoints(DigitizePointList& list)
{
    for (std::size_t i = 1; i + 1 < list.size(); ++i) {
        DigitizePoint* p = list[i];
        if (p->GetType() != PointKind::Curve)
            continue;
        const DigitizePoint* a = list[i - 1];
        const DigitizePoint* b = list[i + 1];
        if (a->GetType() != PointKind::Curve && b->GetType() != PointKind::Curve)
            continue;
        const double toA = p->GetPoint().Distance(a->GetPoint());
        const double toB = b->GetPoint().Distance(p->GetPoint());
        if (toA + toB <= 0.0)
            continue;
        const double r = toA / (toA + toB);
        if (r < kBalanceLow) {
            const CPoint2D at = p->GetPoint() + (b->GetPoint() - p->GetPoint()) * kBalanceLow;
            list.InsertAt(i + 1, std::make_unique<DigitizePoint>(at, PointKind::Curve));
            ++i;
        } else if (r > kBalanceHigh) {
            const CPoint2D at = a->GetPoint() + (p->GetPoint() - a->GetPoint()) * kBalanceHigh;
            list.InsertAt(i, std::make_unique<DigitizePoint>(at, PointKind::Curve));
            ++i;
        }
    }
}

/// The curve points of a list evaluated finely, closing a closed outline for the time of the evaluation.
void EvaluateOriginals(CVectorObject& object)
{
    DigitizePointList& originals = object.OriginalPoints();
    const bool close
        = object.IsClosed() && originals.size() > 1 && !(originals.back()->GetPoint() == originals.front()->GetPoint());
    if (close)
        originals.Append(originals.front()->GetPoint(), PointKind::Corner);
    object.CalcWireframePoints(originals, object.CurvePoints(), kOriginalResolution, false);
    if (close)
        originals.RemoveBack();
}

} // namespace

void FitSmoothOutline(DigitizePtArray& points, COutlines& target, int level, double f)
{
    NormaliseKinds(points);
    RemoveDuplicates(points);
    SoftenStraightCorners(points, level, f);

    DigitizePointList& out = target.MainPoints();
    FitWriter writer(points, out);
    std::size_t anchor = 0;
    for (std::size_t i = 0; i < points.size();) {
        if (IsFixedPoint(points, i)) {
            writer.Append(i);
            anchor = i++;
            continue;
        }
        const std::size_t end = GrowSpan(points, anchor, i, level, f);
        writer.Append(end);
        anchor = end;
        i = end + 1;
    }
    // A closed outline keeps no repeated closing point of its own.
    if (target.IsClosed() && out.size() > 1 && out.back()->GetPoint() == out.front()->GetPoint())
        out.RemoveBack();
    BalanceCurvePoints(out);

    // The fit replaces whatever the other input mode kept of the outline.
    target.ClearCurveLists();
    target.Rail1Points().clear();
    target.m_nDigitizingState = kClassicMode;
    target.CalcWireframeAt({}, kRecalculate);
    target.SetDigitizingMode(kBezierMode, 0.0, 0);
    target.Rail1Points().clear();
    target.CalcWireframeAt({}, kRecalculate);
}

double SmoothingSizeFactor(CVectorObject& source, int level)
{
    CRect2D rect;
    if (source.ObjectType() != ObjectTypeCode::kVectorFill || level <= CurveSmoothing::kSizeScaledLevel
        || !source.GetBoundingRect(rect, 0))
        return 1.0;
    return std::max(2.0 * (std::abs(rect.Width()) + std::abs(rect.top - rect.bottom)) / kSizeScale, 1.0);
}

void SmoothVectorOutline(CVectorObject& source, CVectorObject& target, int level)
{
    const double f = SmoothingSizeFactor(source, level);
    target.m_nCurveSmoothing = level;
    if (&source == &target) {
        source.DeletePointObjects();
        source.MainPoints().clear();
    } else {
        while (!source.MainPoints().empty())
            target.OriginalPoints().Append(source.MainPoints().Remove(source.MainPoints().front()));
    }
    DigitizePtArray points = source.CurvePoints();
    FitSmoothOutline(points, target, level, f);
}

void CVectorObject::SetSmoothingLevel(int level)
{
    if (level == m_nCurveSmoothing || ObjectType() == ObjectTypeCode::kVectorLettering)
        return;
    if (m_pCompanion) {
        for (CCmplxFillOutline* sub : SubOutlines())
            sub->SetSmoothingLevel(level);
        m_nCurveSmoothing = level;
        CalcWireframeAt({}, kRecalculate);
        return;
    }
    SetDigitizingMode(kClassicMode, kReduceTolerance, 0);
    if (m_originalPoints.empty())
        SaveOriginalPoints();
    if (!m_mainPoints.empty())
        EvaluateOriginals(*this);
    SmoothVectorOutline(*this, *this, level);
    CalcWireframeAt({}, kRecalculate);
}

int ApplyCurveSmoothingToSelection(const std::vector<COutlines*>& selection, int level)
{
    const int clamped = std::clamp(level, CurveSmoothing::kLeast, CurveSmoothing::kMost);
    std::vector<COutlines*> pending(selection.begin(), selection.end());
    for (std::size_t i = 0; i < pending.size(); ++i) {
        COutlines* object = pending[i];
        const int type = object->ObjectType();
        if (type == ObjectTypeCode::kVectorFill || type == ObjectTypeCode::kVectorLine) {
            if (auto* vector = dynamic_cast<CVectorObject*>(object))
                vector->SetSmoothingLevel(clamped);
        } else if (type == ObjectTypeCode::kOutlineGroup) {
            auto* group = static_cast<COutlineGroup*>(object);
            for (const auto& child : group->Children())
                if (auto* outline = dynamic_cast<CVectorObject*>(child.get()))
                    outline->SetSmoothingLevel(clamped);
            group->m_nVectorSmoothing = clamped;
            object->CalcWireframeAt({}, kRecalculate);
        } else if (type == ObjectTypeCode::kDesign) {
            if (auto* design = dynamic_cast<CDesign*>(object))
                for (const auto& child : design->Children())
                    pending.push_back(child.get());
        }
    }
    return 0;
}

} // namespace corvantia
