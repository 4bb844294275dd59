/*
 * Shows the first selected application area on the page and gives the edited values to a list of
 * areas. A three-dimensional zone keeps its visible part, baselines and preview itself, while
 * name, outputs, picture and size belong to its flat area, so loading and storing both switch to
 * that area halfway. A typed size is turned into a whole percentage of the size remembered from
 * loading, and the area is scaled about its centre by it. Load must therefore run before Store;
 * without a remembered size the percentage is 100 and nothing is resized.
 */
#include "document/pages/DropZoneValues.h"

#include "geometry/points/Rect2D.h"
#include "objects/core/ObjectTypes.h"
#include "platform/host/Host.h"
#include "platform/numbers/NumberText.h"
#include "platform/numbers/Rounding.h"
#include "platform/units/Measurements.h"
#include "products/areas/ApplicationArea.h"
#include "products/areas/ApplicationArea3D.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr int kRegenerate = 1;
constexpr int kRecalculate = 4;
constexpr double kWhole = 100.0;

bool IsArea(const COutlines& object)
{
    const int type = object.ObjectType();
    return type == ObjectTypeCode::kApplicationArea || type == ObjectTypeCode::kApplicationAreaFlagged
        || type == ObjectTypeCode::kApplicationArea3D;
}

/// The area's bounds with the smaller coordinates first.
CRect2D Normalised(const CRect2D& r)
{
    return CRect2D(
        std::min(r.left, r.right), std::max(r.left, r.right), std::min(r.top, r.bottom), std::max(r.top, r.bottom));
}

/// A typed size in whole design units, with a decimal point or comma whatever the locale; a text that is no number
/// counts as 0.
double TypedPoints(std::string text)
{
    std::replace(text.begin(), text.end(), ',', '.');
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    // A text of nothing but spaces has no first character to cut from and is taken as 0 before
    // `substr` is reached. "12,5" arrives here as "12.5".
    const double value
        = first == std::string::npos ? 0.0 : ParseNumber(text.substr(first, last - first + 1)).value_or(0.0);
    return CurrentHost().Units().ToPoints(PV_DESIGN_SIZE, std::isfinite(value) ? value : 0.0);
}

/// The percentage that takes a size to a new one; a size of its own of 0, or a new one that is no size, keeps it.
int ScalePercent(double typed, int current)
{
    // The negated comparison also catches a value that is not a number, and the test for 0 keeps
    // the division below defined.
    if (current == 0 || !(typed > 0))
        return static_cast<int>(kWhole);
    // 381 typed over 254 gives 150. Only whole percentages come out, so a change too small to
    // reach 101 or 99 leaves the area's size as it is.
    return RoundToInt(typed / current * kWhole);
}

// Halves go away from zero on both sides of the origin: 5 at 50 percent becomes 3 and -5 becomes
// -3.
double ScaledAwayFromZero(double v, int percent)
{
    return std::round(v * percent / kWhole);
}

/// Scales the area's bounds by the percentages about their centre and fits the area into the result.
void Resize(CApplicationArea& area, int percentX, int percentY)
{
    CRect2D old;
    area.GetBoundingRect(old, 0);
    // Bounds without width or height are asked for a second time with the other argument, since
    // they give the fit below nothing to scale from.
    if (old.Width() == 0 || old.Height() == 0)
        area.GetBoundingRect(old, 1);
    old = Normalised(old);
    CRect2D scaled(ScaledAwayFromZero(old.left, percentX), ScaledAwayFromZero(old.right, percentX),
        ScaledAwayFromZero(old.top, percentY), ScaledAwayFromZero(old.bottom, percentY));
    // The centres are whole halves of the coordinate sums, so that a resized area stays where it was.
    const auto half = [](double a, double b) { return std::trunc((a + b) / 2); };
    // Scaling is done about the origin, which also moves the area, and this shift takes it back.
    // An area from 100 to 200 at 50 percent becomes 50 to 100; the centres are 150 and 75, so 75
    // is added and it ends at 125 to 175.
    const double dx = half(old.left, old.right) - half(scaled.left, scaled.right);
    const double dy = half(old.top, old.bottom) - half(scaled.top, scaled.bottom);
    scaled = CRect2D(scaled.left + dx, scaled.right + dx, scaled.top + dy, scaled.bottom + dy);
    area.FitToRect(scaled, old, 1);
    area.GenerateStitches(kRegenerate);
}

} // namespace

bool CDropZoneValues::HasGraphics() const
{
    return m_pArea && m_pArea->GetGraphicsObject();
}

void CDropZoneValues::GraphicsAdded()
{
    if (HasGraphics())
        areaType = kGraphicsObject;
}

bool CDropZoneValues::Load(const std::vector<COutlines*>& selection)
{
    CMeasurements& measurements = CurrentHost().Units();
    units = measurements.GetUnitsText(PV_DESIGN_SIZE);
    if (selection.empty() || !selection.front() || !IsArea(*selection.front()))
        return false;
    COutlines* first = selection.front();
    CApplicationArea* area = dynamic_cast<CApplicationArea*>(first);
    // Whatever the cast above gave, a three-dimensional zone goes on with its flat area, so that
    // the steps below serve both kinds.
    if (auto* zone = dynamic_cast<CApplicationArea3D*>(first)) {
        visibleXFrom = zone->XFromPct;
        visibleXTo = zone->XToPct;
        visibleYFrom = zone->YFromPct;
        visibleYTo = zone->YToPct;
        picture3D = zone->PreviewFile;
        preview = zone->Preview;
        baselines = zone->Left ? kLeftAndRight : kTopAndBottom;
        enable3D = 1;
        areaType = kDropZone;
        area = &zone->FlatArea();
    }
    if (!area)
        return false;
    m_pArea = area;
    // Comes after the zone's own type is set, because an area with a picture counts as a graphics
    // object even inside a three-dimensional zone.
    if (area->GetGraphicsObject())
        areaType = kGraphicsObject;
    // The type asked for is that of the flat area, not of the selected object. For another type
    // the page keeps the name and outputs it already has.
    if (area->ObjectType() == ObjectTypeCode::kApplicationArea) {
        areaId = area->GetAreaName();
        area->GetOutputs(embroidery, print);
    }
    CRect2D bounds;
    area->GetBoundingRect(bounds, 0);
    bounds = Normalised(bounds);
    // The fraction is dropped before the text is made, so the text shown and the size later
    // compared with it come from the same whole number.
    m_nWidth = static_cast<int>(bounds.Width());
    m_nHeight = static_cast<int>(bounds.Height());
    measurements.FromPoints(PV_DESIGN_SIZE, m_nWidth, &width, false);
    measurements.FromPoints(PV_DESIGN_SIZE, m_nHeight, &height, false);
    return true;
}

void CDropZoneValues::Store(const std::vector<COutlines*>& list)
{
    for (COutlines* object : list) {
        if (!object || !IsArea(*object))
            continue;
        CApplicationArea* area = dynamic_cast<CApplicationArea*>(object);
        if (auto* zone = dynamic_cast<CApplicationArea3D*>(object)) {
            zone->XFromPct = visibleXFrom;
            zone->XToPct = visibleXTo;
            zone->YFromPct = visibleYFrom;
            zone->YToPct = visibleYTo;
            zone->SetPreviewFile(picture3D);
            zone->Left = baselines == kLeftAndRight ? 1 : 0;
            zone->Preview = preview;
            area = &zone->FlatArea();
        }
        if (!area)
            continue;
        if (area->ObjectType() == ObjectTypeCode::kApplicationArea) {
            area->SetAreaName(areaId);
            area->SetOutputs(embroidery, print);
        }
        // Choosing another type on the page takes the picture away from the area; choosing
        // graphics object adds none here.
        if (areaType != kGraphicsObject && area->GetGraphicsObject())
            area->SetGraphicsObject(nullptr);
        const double newWidth = TypedPoints(width);
        const double newHeight = TypedPoints(height);
        // Both percentages are taken before the remembered size is replaced below. With 200
        // remembered and 300 typed the first area gets 150 percent; the next one is measured
        // against 300, gets 100 and keeps its size. Storing the same text again does not scale a
        // second time either.
        const int percentX = ScalePercent(newWidth, m_nWidth);
        const int percentY = ScalePercent(newHeight, m_nHeight);
        // A further area is compared with the size the first was given.
        if (newWidth > 0)
            m_nWidth = static_cast<int>(newWidth);
        if (newHeight > 0)
            m_nHeight = static_cast<int>(newHeight);
        if (percentX != 100 || percentY != 100)
            Resize(*area, percentX, percentY);
        // Called on the object from the list, not on its flat area, and also when the size did not
        // change, because the other values may have.
        object->CalcWireframeAt({0, 0}, kRecalculate);
    }
}

} // namespace corvantia
