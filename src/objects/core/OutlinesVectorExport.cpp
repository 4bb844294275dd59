#include "colors/ColorInfo.h"
#include "geometry/curves/BezierApprox.h"
#include "geometry/points/PointKinds.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineGeometry.h"
#include "objects/core/Outlines.h"
#include "objects/core/VectorExporter.h"
#include "objects/vectors/OutlinePath.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace corvantia {

namespace {

/// Points per unit of length where an arc is written as straight lines.
constexpr double kArcLinesPerUnit = 0.5;

const CPoint2D* Points(const void* values)
{
    return static_cast<const CPoint2D*>(values);
}

/// Lines along the circle through three points, about two units apart; a straight line when they are collinear.
void ArcAsLines(CVectorExporter& exporter, const CPoint2D& start, const CPoint2D& middle, const CPoint2D& end)
{
    CPoint2D centre;
    if (!PointCircleCentre(centre, start, middle, end)) {
        exporter.LineTo(end.x, end.y);
        return;
    }
    const double radius = std::hypot(start.x - centre.x, start.y - centre.y);
    const double a0 = std::atan2(start.y - centre.y, start.x - centre.x);
    const double am = std::atan2(middle.y - centre.y, middle.x - centre.x);
    const double a1 = std::atan2(end.y - centre.y, end.x - centre.x);
    // The sweep goes from the start through the middle to the end.
    const auto ccwFromStart = [a0](double a) {
        const double turn = 2 * std::numbers::pi;
        const double d = std::fmod(a - a0, turn);
        return d < 0 ? d + turn : d;
    };
    double sweep = ccwFromStart(a1);
    if (ccwFromStart(am) > sweep)
        sweep -= 2 * std::numbers::pi;
    const int count = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) * radius * kArcLinesPerUnit)));
    for (int i = 1; i < count; ++i) {
        const double a = a0 + sweep * i / count;
        exporter.LineTo(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
    }
    exporter.LineTo(end.x, end.y);
}

/// An arc through three points, fitted with cubics where the fit gives them.
void ExportArc(CVectorExporter& exporter, const double* values)
{
    const CPoint2D start(values[0], values[1]);
    const CPoint2D middle(values[2], values[3]);
    const CPoint2D end(values[4], values[5]);
    const TypedPoint run[] = {{start, PointKind::Corner}, {middle, PointKind::Curve}, {end, PointKind::Corner}};
    std::vector<TypedPoint> fitted;
    CBezierApprox().FitCurves(run, fitted, false);
    for (std::size_t i = 1; i < fitted.size(); ++i) {
        const TypedPoint& p = fitted[i];
        if (p.type == PointKind::BezierHandle && i + 2 < fitted.size()) {
            const CPoint2D& c2 = fitted[i + 1].point;
            const CPoint2D& to = fitted[i + 2].point;
            exporter.CurveTo(p.point.x, p.point.y, c2.x, c2.y, to.x, to.y);
            i += 2;
        } else if (p.type == PointKind::Curve) {
            ArcAsLines(exporter, start, middle, end);
            return;
        } else {
            exporter.LineTo(p.point.x, p.point.y);
        }
    }
}

/// Hands one path element of an outline to the exporter operation that stands for it.
void ExportPathElement(CVectorExporter& exporter, int code, const void* values)
{
    switch (code) {
    case PathElement::kLineWidth:
        exporter.SetLineWidth(*static_cast<const double*>(values));
        break;
    case PathElement::kColor:
        exporter.SetFillColor(static_cast<ColorRef>(*static_cast<const int*>(values)));
        break;
    case PathElement::kStrokeColor:
        exporter.SetLineColor(static_cast<ColorRef>(*static_cast<const int*>(values)));
        break;
    case PathElement::kClose:
        exporter.ClosePath();
        break;
    case PathElement::kMoveTo:
        exporter.MoveTo(Points(values)->x, Points(values)->y);
        break;
    case PathElement::kLineTo:
        exporter.LineTo(Points(values)->x, Points(values)->y);
        break;
    case PathElement::kSmoothCurveTo:
    case PathElement::kCurveTo: {
        const CPoint2D* p = Points(values);
        exporter.CurveTo(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
        break;
    }
    case PathElement::kArc:
        ExportArc(exporter, static_cast<const double*>(values));
        break;
    case PathElement::kStroke:
        exporter.EndPath(0, 1);
        break;
    case PathElement::kFillEvenOdd:
        exporter.EndPath(1, 1);
        break;
    case PathElement::kFillNonZero:
        exporter.EndPath(1, 0);
        break;
    case PathElement::kColorGroup:
        if (values)
            exporter.SetColorGroup(CVectorExporter::kThreadColorGroup, static_cast<const CColorInfo*>(values));
        else
            exporter.SetColorGroup(CVectorExporter::kNoColorGroup, nullptr);
        break;
    default:
        // The split point and the other codes draw nothing.
        break;
    }
}

} // namespace

int COutlines::CollectMachineFunctions(CVectorExporter& exporter)
{
    const int type = ObjectType();
    if (type == ObjectTypeCode::kColorChange) {
        exporter.SetColorGroup(CVectorExporter::kColorChangeGroup, nullptr);
        return 1;
    }
    // Stitches taken from a machine file have no outline of their own to draw.
    if (type == ObjectTypeCode::kExpandedStitches)
        return 1;
    OutlinePathTarget target;
    target.elements = [&exporter](int code, const void* values) { ExportPathElement(exporter, code, values); };
    ConvertToVectorObjects(target);
    return 1;
}

} // namespace corvantia
