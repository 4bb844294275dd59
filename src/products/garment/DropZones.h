#pragma once

#include "geometry/points/Rect2D.h"
#include "geometry/transform/AffineTransformation.h"

#include <array>
#include <optional>
#include <string>

namespace corvantia {

class COutlines;

/// A point of a curved garment surface.
struct CurvePoint3D {
    double x = 0;
    double y = 0;
    double z = 0;
};

/// What the product export tells of an application area on a garment view. Sizes are in design units.
struct DropZoneArea {
    /// A flat area offering services, or a 3-D area describing a curved surface by its projection.
    bool isSurface = false;
    CRect2D rect;
    std::string id;
    bool embroidery = false;
    bool printing = false;
    int locked = 0;
    bool isDefault = false;
    bool isDefaultPrinting = false;
    bool limitsEmbroidery = false;
    double maxEmbroideryWidth = 0;
    double maxEmbroideryHeight = 0;
    bool limitsPrinting = false;
    double maxPrintWidth = 0;
    double maxPrintHeight = 0;

    // The projection of a 3-D area.
    static constexpr int kCurveSamples = 11;
    double focal = 0;
    double nearZ = 0;
    double farZ = 0;
    double height = 0;
    double aspectScale = 0;
    std::array<CurvePoint3D, kCurveSamples> topPoints{};
    std::array<CurvePoint3D, kCurveSamples> bottomPoints{};
    /// The embedded flat area's ID and corner points.
    std::string flatId;
    CPoint2D flatCorner1;
    CPoint2D flatCorner2;
    CRect2D surfaceRect;
    CAffineTransformation fromPixels;
    CAffineTransformation toPixels;
    double focus = 0;
    std::string previewFile;
    int left = 0;
    int xFromPct = 0;
    int xToPct = 0;
    int yFromPct = 0;
    int yToPct = 0;
};

/// Tells what an application area offers as a drop zone; nothing for an object that is none.
using DropZoneReader = std::optional<DropZoneArea> (*)(const COutlines& object);

/// Installs the reader that the application areas supply; without one no object is a drop zone.
void SetDropZoneReader(DropZoneReader reader);
std::optional<DropZoneArea> ReadDropZone(const COutlines& object);

} // namespace corvantia
