/*
 * Describes application areas as drop zones for a garment view. A flat area gives its rectangle,
 * services and limits; a three-dimensional one starts from the zone of its flat area and adds
 * projection data and two sampled edge curves. The samples are spaced by length along the edge,
 * not by point index, so unevenly placed edge points do not bunch them together.
 */
#include "products/areas/AreaDropZones.h"

#include "objects/core/ObjectTypes.h"
#include "products/areas/ApplicationArea.h"
#include "products/areas/ApplicationArea3D.h"

#include <cmath>
#include <vector>

namespace corvantia {

namespace {

using SurfacePoint = CTransformation::DPoint;

double Distance(const SurfacePoint& a, const SurfacePoint& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

/// The point at the fraction of the edge's length; an edge without points gives the origin.
CurvePoint3D PointAtFraction(const std::vector<SurfacePoint>& edge, const std::vector<double>& lengths, double t)
{
    // Must come first, since lengths is empty too and its back() would be invalid.
    if (edge.empty())
        return {};
    const double wanted = t * lengths.back();
    std::size_t i = 1;
    // Finds the segment that holds the wanted length. With lengths 0, 4, 12 and t = 0.5, wanted is
    // 6, i stops at 2 and u becomes (6 - 4) / 8 = 0.25.
    while (i < edge.size() && lengths[i] < wanted)
        ++i;
    // Covers an edge of a single point, which has no segment to interpolate.
    if (i >= edge.size())
        return {edge.back().x, edge.back().y, edge.back().z};
    const double span = lengths[i] - lengths[i - 1];
    // Repeated points give a span of 0; the start of the segment is used then, avoiding a division
    // by zero.
    const double u = span > 0 ? (wanted - lengths[i - 1]) / span : 0.0;
    const SurfacePoint& a = edge[i - 1];
    const SurfacePoint& b = edge[i];
    return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, a.z + (b.z - a.z) * u};
}

/// Evenly spread samples along an edge of the surface, from its start to its end.
std::array<CurvePoint3D, DropZoneArea::kCurveSamples> Samples(const std::vector<SurfacePoint>& edge)
{
    // Running length from the start to each point: segments of 4 and 8 give 0, 4, 12.
    std::vector<double> lengths(edge.size(), 0.0);
    for (std::size_t i = 1; i < edge.size(); ++i)
        lengths[i] = lengths[i - 1] + Distance(edge[i - 1], edge[i]);
    std::array<CurvePoint3D, DropZoneArea::kCurveSamples> samples{};
    for (int i = 0; i < DropZoneArea::kCurveSamples; ++i)
        samples[static_cast<std::size_t>(i)]
            = PointAtFraction(edge, lengths, static_cast<double>(i) / (DropZoneArea::kCurveSamples - 1));
    return samples;
}

DropZoneArea FlatZone(const CApplicationArea& area)
{
    const CApplicationAreaParams& params = area.Params;
    DropZoneArea zone;
    // The rectangle takes both x values first and then both y values, not corner by corner.
    zone.rect = CRect2D(area.Point1.x, area.Point2.x, area.Point1.y, area.Point2.y);
    zone.id = params.ID;
    zone.embroidery = params.IsEmbroidery != 0;
    zone.printing = params.IsPrint != 0;
    zone.locked = params.Locked;
    zone.isDefault = params.IsDefault != 0;
    zone.isDefaultPrinting = params.IsDefaultPrinting != 0;
    zone.limitsEmbroidery = params.SpecifyMaxDimensionsEmbroidery != 0;
    zone.maxEmbroideryWidth = params.MaxDesignWidth;
    zone.maxEmbroideryHeight = params.MaxDesignHeight;
    zone.limitsPrinting = params.SpecifyMaxDimensionsPrint != 0;
    zone.maxPrintWidth = params.MaxDesignWidthPrinting;
    zone.maxPrintHeight = params.MaxDesignHeightPrinting;
    return zone;
}

DropZoneArea SurfaceZone(const CApplicationArea3D& area)
{
    // Fills the services, limits and flat rectangle first; the lines below add what belongs to the
    // surface.
    DropZoneArea zone = FlatZone(area.FlatArea());
    zone.isSurface = true;
    zone.focal = area.GetFocus();
    zone.nearZ = area.GetNearDepth();
    zone.farZ = area.GetFarDepth();
    zone.height = area.GetSurfaceHeight();
    zone.aspectScale = area.GetAspectScale();
    zone.topPoints = Samples(area.UpperSurfaceEdge());
    zone.bottomPoints = Samples(area.LowerSurfaceEdge());
    zone.flatId = area.FlatArea().Params.ID;
    zone.flatCorner1 = area.FlatArea().Point1;
    zone.flatCorner2 = area.FlatArea().Point2;
    zone.surfaceRect = area.GetRect();
    zone.fromPixels = area.FromPixels;
    zone.toPixels = area.ToPixels;
    zone.focus = area.Focus;
    zone.previewFile = area.PreviewFile;
    zone.left = area.Left;
    zone.xFromPct = area.XFromPct;
    zone.xToPct = area.XToPct;
    zone.yFromPct = area.YFromPct;
    zone.yToPct = area.YToPct;
    return zone;
}

} // namespace

std::optional<DropZoneArea> ApplicationAreaDropZone(const COutlines& object)
{
    // An area that carries a picture shows a graphic, and offers no place for a design.
    if (object.ObjectType() == ObjectTypeCode::kApplicationArea)
        if (const auto* area = dynamic_cast<const CApplicationArea*>(&object))
            return FlatZone(*area);
    if (const auto* area = dynamic_cast<const CApplicationArea3D*>(&object))
        return SurfaceZone(*area);
    return std::nullopt;
}

} // namespace corvantia
