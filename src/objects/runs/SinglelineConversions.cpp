/*
 * Teaches the object conversion registry to produce single-line columns and to read a width from
 * them. RegisterSinglelineConversions hands over plain function pointers: creating, closing and
 * finishing steps for the target kind, and a width reader for the source type. The finishing step
 * stores a width as the distance between two points, the same form that the width reader measures.
 */
#include "geometry/points/VectorMath.h"
#include "objects/columns/Singleline.h"
#include "objects/core/ObjectTypes.h"
#include "objects/runs/ObjectConversion.h"
#include "styles/PrjDefaults.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;
constexpr int kBoundsOfPoints = 1;
constexpr double kSmallestWidth = 10.0;

std::unique_ptr<COutlines> CreateSingleline(const CPrjDefaults* defaults, int)
{
    return std::make_unique<CSingleline>(SinglelinePosition::kCentre, defaults);
}

void CloseLine(COutlines& object, int, const CPrjDefaults*)
{
    static_cast<CSingleline&>(object).m_bClosed = 1;
}

/// The width points lie the width apart to the right of the middle of the line's bounds.
void FinishSingleline(COutlines& object, COutlines&, const CPrjDefaults*, double width)
{
    auto& line = static_cast<CSingleline&>(object);
    CRect2D rect;
    line.GetBoundingRect(rect, kBoundsOfPoints);
    const CPoint2D centre = rect.Centre();
    // With bounds centred on (50, 20) and a width of 30 the points land on (50, 20) and (80, 20).
    // The wireframe is calculated last, once both are in place.
    const CPoint2D second(centre.x + width, centre.y);
    line.SetWidthPoint(&centre, WidthPointKind::kFirst);
    line.SetWidthPoint(&second, WidthPointKind::kSecond);
    line.CalcWireframeAt({}, kRecalculate);
}

/// A single line keeps its own width, unless the defaults ask for a wider one.
double SinglelineWidth(COutlines& source, const CPrjDefaults* defaults)
{
    const auto& line = static_cast<const CSingleline&>(source);
    // Measuring needs both width points; with either missing, the line's stored width counts.
    const double width = line.WidthPoint1() && line.WidthPoint2()
        ? PointDistance(line.WidthPoint1()->GetPoint(), line.WidthPoint2()->GetPoint())
        : line.GetWidth();
    const double fromDefaults = defaults ? static_cast<double>(static_cast<unsigned>(defaults->SinglelineWidth)) : 0.0;
    if (fromDefaults > width)
        return fromDefaults;
    // An own width of 4 without defaults gives 10; 25 with defaults of 40 has already returned 40
    // above.
    return std::max(width, kSmallestWidth);
}

} // namespace

void RegisterSinglelineConversions()
{
    ConversionKind line;
    line.create = &CreateSingleline;
    line.closePart = &CloseLine;
    line.finish = &FinishSingleline;
    RegisterConversionKind(ConversionTarget::kSingleLine, line);

    ConversionSource source;
    source.singleLineWidth = &SinglelineWidth;
    RegisterConversionSource(ObjectTypeCode::kSingleLineColumn, source);
}

} // namespace corvantia
