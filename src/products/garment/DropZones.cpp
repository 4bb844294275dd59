#include "products/garment/DropZones.h"

#include "archive/XArchive.h"
#include "objects/core/design/Design.h"
#include "products/garment/GarmentModel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvantia {

namespace {

DropZoneReader g_dropZoneReader = nullptr;

constexpr double kUnitsPerMm = 10.0;
constexpr double kUnitsPerInch = 254.0;
constexpr double kPreviewDpi = 72.0;

CRect2D Normalised(CRect2D rect)
{
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    return rect;
}

bool Contains(const CRect2D& outer, const CRect2D& inner)
{
    return outer.left <= inner.left && outer.right >= inner.right && outer.top <= inner.top
        && outer.bottom >= inner.bottom;
}

bool SameServices(const DropZoneArea& a, const DropZoneArea& b)
{
    return a.embroidery == b.embroidery && a.printing == b.printing;
}

/// The view's frame in design units: the corner of the clip rectangle's bottom left and its extent.
struct ViewFrame {
    CPoint2D origin;
    int widthUnits = 0;
    int heightUnits = 0;
};

template <class T> void Put(CXArchive& ar, std::string_view key, T value)
{
    ar.Value(key, value);
}

template <class T> void PutAttribute(CXArchive& ar, std::string_view key, T value)
{
    ar.Attribute(key, value);
}

/// Origin and size of an area in millimetres within the frame.
void PutPlacement(CXArchive& ar, const ViewFrame& frame, const CRect2D& rect)
{
    Put(ar, "OriginX", (rect.left - frame.origin.x) / kUnitsPerMm);
    Put(ar, "OriginY", (frame.heightUnits - (rect.bottom - frame.origin.y)) / kUnitsPerMm);
    Put(ar, "Width", (rect.right - rect.left) / kUnitsPerMm);
    Put(ar, "Height", (rect.bottom - rect.top) / kUnitsPerMm);
}

void PutService(CXArchive& ar, std::string_view name, const CRect2D& rect, bool limited, double maxWidth,
    double maxHeight, bool isDefault)
{
    ar.ObjectBegin(name);
    Put(ar, "MaxDesignWidth", (limited ? maxWidth : rect.right - rect.left) / kUnitsPerMm);
    Put(ar, "MaxDesignHeight", (limited ? maxHeight : rect.bottom - rect.top) / kUnitsPerMm);
    if (isDefault)
        Put(ar, "DefaultForService", 1);
    ar.ObjectEnd();
}

void PutCurve(CXArchive& ar, std::string_view name, const std::array<CurvePoint3D, DropZoneArea::kCurveSamples>& points)
{
    ar.ObjectBegin(name);
    for (const CurvePoint3D& point : points) {
        ar.ObjectBegin("Point");
        PutAttribute(ar, "x", point.x);
        PutAttribute(ar, "y", point.y);
        PutAttribute(ar, "z", point.z);
        ar.ObjectEnd();
    }
    ar.ObjectEnd();
}

void PutSurfaceZone(CXArchive& ar, DropZoneArea& zone)
{
    ar.ObjectBegin("DropZone");
    Put(ar, "Focal", zone.focal);
    Put(ar, "nearz", zone.nearZ);
    Put(ar, "farz", zone.farZ);
    Put(ar, "Height", zone.height);
    Put(ar, "AspectScale", zone.aspectScale);
    PutCurve(ar, "TopPoints", zone.topPoints);
    PutCurve(ar, "BotPoints", zone.bottomPoints);
    Put(ar, "Name", zone.flatId);
    ar.ObjectBegin("Rect");
    PutAttribute(ar, "left", zone.surfaceRect.left);
    PutAttribute(ar, "right", zone.surfaceRect.right);
    PutAttribute(ar, "top", zone.surfaceRect.top);
    PutAttribute(ar, "bottom", zone.surfaceRect.bottom);
    ar.ObjectEnd();
    ar.Value("FromPixels", zone.fromPixels);
    ar.Value("ToPixels", zone.toPixels);
    Put(ar, "Focus", zone.focus);
    Put(ar, "PreviewFile", zone.previewFile);
    Put(ar, "Left", zone.left);
    Put(ar, "XFromPct", zone.xFromPct);
    Put(ar, "XToPct", zone.xToPct);
    Put(ar, "YFromPct", zone.yFromPct);
    Put(ar, "YToPct", zone.yToPct);
    Put(ar, "Width", std::fabs(zone.flatCorner1.x - zone.flatCorner2.x));
    Put(ar, "Height", std::fabs(zone.flatCorner1.y - zone.flatCorner2.y));
    ar.ObjectEnd();
}

} // namespace

void SetDropZoneReader(DropZoneReader reader)
{
    g_dropZoneReader = reader;
}

std::optional<DropZoneArea> ReadDropZone(const COutlines& object)
{
    return g_dropZoneReader ? g_dropZoneReader(object) : std::nullopt;
}

void CGPColorChangeImageData::WriteDropZones(CXArchive& ar)
{
    if (ClipRect == PixelRect{})
        BuildLayerMask(OutlineData, nullptr, CAffineTransformation(PointsToPixels));
    const bool clipped = ClipRect != PixelRect{};
    const PixelRect frame = clipped ? ClipRect : PixelRect{0, 0, ImageWidth, ImageHeight};
    CAffineTransformation toPoints = PointsToPixels;
    toPoints.Invert();
    CPoint2D p1(frame.left, frame.bottom);
    CPoint2D p2(frame.right, frame.top);
    toPoints.TransformPoint(p1);
    toPoints.TransformPoint(p2);
    const ViewFrame view{p1, static_cast<int>(std::fabs(p1.x - p2.x)), static_cast<int>(std::fabs(p1.y - p2.y))};

    Put(ar, "Name", ViewName);
    ar.ObjectBegin("SizePixels");
    if (!clipped) {
        PutAttribute(ar, "X", static_cast<long>(ImageWidth));
        PutAttribute(ar, "Y", static_cast<long>(ImageHeight));
    } else {
        const int cw = static_cast<int>(std::fabs(ClipRect.left - ClipRect.right + 0.5));
        const int ch = static_cast<int>(std::fabs(ClipRect.top - ClipRect.bottom + 0.5));
        PutAttribute(ar, "X", static_cast<int>(std::fabs(toPoints.GetScaleX() / kUnitsPerInch * cw * kPreviewDpi)));
        PutAttribute(ar, "Y", static_cast<int>(std::fabs(toPoints.GetScaleY() / kUnitsPerInch * ch * kPreviewDpi)));
    }
    ar.ObjectEnd();
    ar.ObjectBegin("SizeMM");
    PutAttribute(ar, "X", view.widthUnits / kUnitsPerMm);
    PutAttribute(ar, "Y", view.heightUnits / kUnitsPerMm);
    ar.ObjectEnd();

    std::vector<DropZoneArea> candidates;
    std::vector<DropZoneArea> surfaces;
    for (const auto& group : OutlineData)
        for (const auto& child : group->Children())
            if (std::optional<DropZoneArea> area = ReadDropZone(*child)) {
                area->rect = Normalised(area->rect);
                if (area->isSurface)
                    surfaces.push_back(*area);
                else if (area->embroidery || area->printing)
                    candidates.push_back(*area);
            }

    std::vector<bool> suggested(candidates.size(), false);
    for (std::size_t a = 0; a < candidates.size(); ++a)
        for (std::size_t b = 0; b < candidates.size() && !suggested[a]; ++b) {
            if (a == b || !SameServices(candidates[a], candidates[b]))
                continue;
            const bool equal = candidates[a].rect == candidates[b].rect;
            // Of two equal areas the earlier one is the zone.
            suggested[a] = equal ? b < a : Contains(candidates[b].rect, candidates[a].rect);
        }
    std::vector<std::size_t> zones;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (!suggested[i])
            zones.push_back(i);

    const auto defaultZone = [&](bool DropZoneArea::*offers, bool DropZoneArea::*flagged) -> std::size_t {
        for (std::size_t zone : zones)
            if (candidates[zone].*offers && candidates[zone].*flagged)
                return zone;
        for (std::size_t zone : zones)
            if (candidates[zone].*offers)
                return zone;
        return SIZE_MAX;
    };
    const std::size_t embroideryDefault = defaultZone(&DropZoneArea::embroidery, &DropZoneArea::isDefault);
    const std::size_t printingDefault = defaultZone(&DropZoneArea::printing, &DropZoneArea::isDefaultPrinting);

    ar.ObjectBegin("DropZones");
    PutAttribute(ar, "Count", static_cast<int>(zones.size()));
    for (std::size_t index : zones) {
        const DropZoneArea& zone = candidates[index];
        ar.ObjectBegin("DropZone");
        Put(ar, "Name", zone.id);
        PutPlacement(ar, view, zone.rect);
        Put(ar, "Locked", zone.locked);
        ar.ObjectBegin("Services");
        if (zone.embroidery)
            PutService(ar, "Embroidery", zone.rect, zone.limitsEmbroidery, zone.maxEmbroideryWidth,
                zone.maxEmbroideryHeight, index == embroideryDefault);
        if (zone.printing)
            PutService(ar, "Printing", zone.rect, zone.limitsPrinting, zone.maxPrintWidth, zone.maxPrintHeight,
                index == printingDefault);
        ar.ObjectEnd();
        std::vector<std::size_t> inside;
        for (std::size_t i = 0; i < candidates.size(); ++i)
            if (suggested[i] && SameServices(candidates[i], zone) && Contains(zone.rect, candidates[i].rect))
                inside.push_back(i);
        ar.ObjectBegin("SuggestedApplicationAreas");
        PutAttribute(ar, "Count", static_cast<int>(inside.size()));
        for (std::size_t i = 0; i < inside.size(); ++i) {
            ar.ObjectBegin("SuggestedApplicationArea");
            Put(ar, "Name", candidates[inside[i]].id);
            PutPlacement(ar, view, candidates[inside[i]].rect);
            if (i == 0)
                Put(ar, "DefaultSAA", 1);
            ar.ObjectEnd();
        }
        ar.ObjectEnd();
        ar.ObjectEnd();
    }
    ar.ObjectEnd();
    if (!surfaces.empty()) {
        ar.ObjectBegin("DropZone3D");
        for (DropZoneArea& surface : surfaces)
            PutSurfaceZone(ar, surface);
        ar.ObjectEnd();
    }
}

} // namespace corvantia
