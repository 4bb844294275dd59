/*
 * Decides whether a sew field lies within a hoop by drawing both as PixelRegion cells and testing
 * whether one covers the other. ValidateShape is the entry point: it converts sizes and offsets to
 * points, calls ShapeFits, and asks the user only when the fit fails. ShapeFits takes one shape
 * from its arguments and the other from the hoop's members or the database, depending on the mode.
 * Both modes use the stored m_fHoopWidth, so it must be up to date before a check.
 */
#include "hoops/HoopDatabase.h"
#include "hoops/model/Hoop.h"
#include "hoops/model/PixelRegion.h"
#include "hoops/tables/HoopTables.h"
#include "platform/host/Prompts.h"
#include "platform/units/Measurements.h"

namespace corvantia {
namespace {

/// A sew field is drawn this much larger, and a hoop's inside this much smaller, before they are compared.
constexpr int kShapeCheckAllowance = 20;

constexpr const char* kSewFieldDoesNotFit
    = "The sew field you have defined for this hoop does not fit within the definition for the hoop itself.  "
      "Would you like to create a default sew field for your hoop?  If you answer no, your changes will not be "
      "recorded.";

// The outline is taken by value, so the caller's points stay where they are.
std::vector<IntPoint> Moved(std::vector<IntPoint> outline, int dx, int dy)
{
    for (IntPoint& p : outline)
        p.x += dx, p.y += dy;
    return outline;
}

} // namespace

// The halves use integer division, so an odd width of 101 spans -50 to 50 around cx. Rounded kinds
// are drawn as full rectangles. Custom shapes and unlisted kinds give an empty region, so callers
// must draw custom outlines themselves.
PixelRegion CHoop::CreateKindRegion(int kind, int width, int height, int cx, int cy)
{
    const int left = cx - width / 2;
    const int right = cx + width / 2;
    const int bottom = cy - height / 2;
    const int top = cy + height / 2;
    switch (kind) {
    case HOOP_TYPE_OVAL:
    case HOOP_TYPE_CIRCULAR:
        return PixelRegion::Ellipse(left, top, right, bottom);
    case HOOP_TYPE_CAP:
    case HOOP_TYPE_WIDE_CAP:
    case HOOP_TYPE_RECTANGULAR:
    case HOOP_TYPE_SQUARE:
    case HOOP_TYPE_ROUND_RECTANGULAR:
    case HOOP_TYPE_SASH:
    case HOOP_TYPE_DOUBLE_HEIGHT_ROUND_RECT:
    case 11:
        return PixelRegion::Rectangle(left, top, right, bottom);
    default:
        return {};
    }
}

bool CHoop::ShapeFits(
    int mode, int kind, float width, float height, int xOffset, int yOffset, const std::vector<IntPoint>& outline)
{
    PixelRegion hoop;
    PixelRegion candidate;
    // Here the arguments describe a new sew field, tested against this hoop centred on the origin.
    // In the other branch they describe a new hoop, tested against the stored sew field ring.
    if (mode == CheckSewField) {
        // The allowance applies to sized kinds only. A sew field 200 wide is drawn 220 wide, which
        // just fits a hoop 240 wide with a hoop width of 10. A custom outline is used at its own
        // size.
        if (kind == HOOP_TYPE_CUSTOM_SHAPE)
            candidate = PixelRegion::Polygon(Moved(outline, xOffset, yOffset));
        else
            candidate = CreateKindRegion(kind, static_cast<int>(width + kShapeCheckAllowance),
                static_cast<int>(height + kShapeCheckAllowance), xOffset, yOffset);
        if (m_nHoopType == HOOP_TYPE_CUSTOM_SHAPE) {
            const auto hoopOutline = m_nHoopShape > 0 ? ReadPoints(m_nHoopShape) : std::nullopt;
            if (hoopOutline)
                hoop = PixelRegion::Polygon(InsetByHoopWidth(*hoopOutline));
        } else {
            hoop = CreateKindRegion(m_nHoopType, static_cast<int>(m_fXDimension - 2 * m_fHoopWidth),
                static_cast<int>(m_fYDimension - 2 * m_fHoopWidth), 0, 0);
        }
    } else {
        if (kind == HOOP_TYPE_CUSTOM_SHAPE)
            hoop = PixelRegion::Polygon(InsetByHoopWidth(Moved(outline, xOffset, yOffset)));
        else
            hoop = CreateKindRegion(kind, static_cast<int>(width - 2 * m_fHoopWidth - kShapeCheckAllowance),
                static_cast<int>(height - 2 * m_fHoopWidth - kShapeCheckAllowance), xOffset, yOffset);
        if (!m_pDatabase)
            return false;
        // Without a stored ring there is no sew field to violate, so any hoop shape is accepted.
        auto ring = m_pDatabase->OpenRing(m_nSewFieldDef);
        if (!ring)
            return true;
        if (ring->m_ringType == HOOP_TYPE_CUSTOM_SHAPE) {
            const auto ringOutline = ring->m_ringShape > 0 ? ReadPoints(ring->m_ringShape) : std::nullopt;
            if (ringOutline)
                candidate = PixelRegion::Polygon(*ringOutline);
        } else {
            candidate = CreateKindRegion(ring->m_ringType, static_cast<int>(ring->m_xDimension),
                static_cast<int>(ring->m_yDimension), static_cast<int>(ring->m_xOffset),
                static_cast<int>(ring->m_yOffset));
        }
    }
    // The candidate fits when intersecting takes no cell away from it. An empty candidate
    // therefore fits anywhere, while an empty hoop accepts nothing but an empty candidate.
    return hoop.Intersect(candidate) == candidate;
}

bool CHoop::ValidateShape(int mode, int kind, float width, float height, float xOffset, float yOffset,
    const std::vector<IntPoint>& outline, const CMeasurements& units)
{
    if (mode == CheckOuterHoop)
        return true;
    // The outline is not converted with the other values, so it must already be in points.
    const auto points = [&units](float value) { return static_cast<float>(units.ToPoints(PV_HOOPS, double(value))); };
    if (ShapeFits(mode, kind, points(width), points(height), static_cast<int>(points(xOffset)),
            static_cast<int>(points(yOffset)), outline))
        return true;
    PromptMessage question{kSewFieldDoesNotFit, PromptButtons::YesNo, PromptIcon::Question, 0, {}};
    if (CurrentPrompts().Ask(question) != PromptAnswer::Yes)
        return false;
    // Accepting the prompt records that the hoop has no sew field of its own and lets the change
    // go through; any other answer rejects it.
    m_bNoSewField = true;
    return true;
}

} // namespace corvantia
