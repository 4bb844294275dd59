/*
 * Draws one hoop on a canvas, the sew field first and the frame after it. Draw keeps the machine
 * coordinates in the hoop, where the polygon step reads them, and sends a custom-shaped hoop
 * through DrawSewField a second time for its margin line. DrawSewField looks up the ring of the
 * sew field and picks the shape by it, with pen and colour from SewFieldStroke. Outlines made of
 * stored points, of field and frame alike, go through DrawPolygonHoop, which uses m_points as its
 * working list.
 */
#include "hoops/HoopDatabase.h"
#include "hoops/draw/HoopCanvas.h"
#include "hoops/model/Hoop.h"
#include "hoops/tables/HoopTables.h"
#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr ColorRef kFrameGrey = MakeColorRef(192, 192, 192);
constexpr ColorRef kLimitColour = MakeColorRef(255, 128, 255);
constexpr ColorRef kRectangularFieldGrey = MakeColorRef(208, 208, 208);
/// The setting that draws a highlighted sew field in its own colour.
constexpr const char* kColorHoopLimitKey = "ColorHoopLimit";
/// The hoop that is drawn below its stored outline, and by how much.
constexpr std::int32_t kLoweredHoopId = 71;
constexpr int kLoweredHoopDrop = 400;
/// The corner ellipse of a rounded rectangle is its height over this.
constexpr double kCornerDivisor = 1.5;

// Serves hoop types and ring types alike. A kind that the switch does not know gives None, and
// nothing is drawn for it.
enum class Outline { Rectangle, Ellipse, RoundRectangle, Polygon, None };

/// How a hoop or ring kind is outlined.
Outline OutlineOfKind(std::int32_t kind)
{
    switch (kind) {
    case HOOP_TYPE_CAP:
    case HOOP_TYPE_WIDE_CAP:
    case HOOP_TYPE_RECTANGULAR:
    case HOOP_TYPE_SQUARE:
    case HOOP_TYPE_SASH:
    case 11:
        return Outline::Rectangle;
    case HOOP_TYPE_OVAL:
    case HOOP_TYPE_CIRCULAR:
        return Outline::Ellipse;
    case HOOP_TYPE_ROUND_RECTANGULAR:
    case HOOP_TYPE_DOUBLE_HEIGHT_ROUND_RECT:
        return Outline::RoundRectangle;
    case HOOP_TYPE_CUSTOM_SHAPE:
        return Outline::Polygon;
    default:
        return Outline::None;
    }
}

int CornerOf(const HoopRect& rect)
{
    // Needs top below bottom in value, or the corner comes out negative. The result is cut to a
    // whole number: a height of 100 gives 66.
    return static_cast<int>((rect.bottom - rect.top) / kCornerDivisor);
}

HoopRect SortedCorners(HoopRect r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

bool ColorHoopLimit()
{
    // A missing setting counts as 0, which is off.
    return CurrentHost().Profile().GetInt(ProfileSection::kSettings, kColorHoopLimitKey, 0) != 0;
}

void Scale(std::vector<IntPoint>& points, float scale)
{
    // Cuts toward zero, so at scale 0.5 both 15 and -15 lose their half and become 7 and -7.
    for (IntPoint& p : points)
        p = IntPoint{static_cast<int>(p.x * scale), static_cast<int>(p.y * scale)};
}

void Move(std::vector<IntPoint>& points, int dx, int dy)
{
    for (IntPoint& p : points)
        p = IntPoint{p.x + dx, p.y + dy};
}

} // namespace

HoopStroke CHoop::SewFieldStroke(bool highlight, bool keepPen, int purpose) const
{
    HoopStroke stroke;
    const bool marginLine = purpose == kMarginLine;
    // In a custom-shaped hoop the limit colour goes to the margin line alone; its sew field stays
    // dotted even when highlighted. Without keepPen no line gets the limit colour.
    if (highlight && ColorHoopLimit() && keepPen && (marginLine || m_nHoopType != HOOP_TYPE_CUSTOM_SHAPE)) {
        const bool thin = m_nHoopType == HOOP_TYPE_CAP || m_nHoopType == HOOP_TYPE_WIDE_CAP
            || m_nHoopType == HOOP_TYPE_CUSTOM_SHAPE;
        stroke.colour = kLimitColour;
        stroke.penWidth = thin ? 2 : 4;
        stroke.wide = true;
        return stroke;
    }
    stroke.line = HoopStroke::Line::Dot;
    stroke.stippled = true;
    stroke.colour = marginLine || keepPen ? kBlack : kFrameGrey;
    return stroke;
}

void CHoop::Draw(HoopCanvas& canvas, bool highlight, int machineCoords, int ring, bool keepPen)
{
    m_nMachineCoords = machineCoords;
    m_nRing = ring;
    canvas.BeginHoop();
    const float scale = canvas.Scale();
    CalcHoopRects();
    HoopRect inner, outer;
    ScaleHoopRects(scale, inner, outer);

    DrawSewField(canvas, highlight, keepPen, kSewField);
    if (m_nHoopType == HOOP_TYPE_CUSTOM_SHAPE)
        DrawSewField(canvas, highlight, keepPen, kMarginLine);

    // A hoop without a width has no frame, only its sew field.
    if (m_fHoopWidth > 0.0f) {
        HoopStroke frame;
        frame.colour = keepPen ? kBlack : kFrameGrey;
        switch (OutlineOfKind(m_nHoopType)) {
        case Outline::Rectangle:
            canvas.Rectangle(inner, frame);
            canvas.Rectangle(outer, frame);
            break;
        case Outline::Ellipse:
            canvas.Ellipse(inner, frame);
            canvas.Ellipse(outer, frame);
            break;
        case Outline::RoundRectangle:
            canvas.RoundRectangle(inner, CornerOf(inner), frame);
            canvas.RoundRectangle(outer, CornerOf(outer), frame);
            break;
        case Outline::Polygon:
            // A custom frame is black even without keepPen. Passing no ring offset makes
            // DrawPolygonHoop add the line inset by the hoop width, which stands in for the inner
            // rectangle of the other kinds.
            frame.colour = kBlack;
            DrawPolygonHoop(canvas, highlight, m_nHoopShape, frame, false, kOutline);
            break;
        case Outline::None:
            break;
        }
    }
    canvas.EndHoop();
}

void CHoop::DrawSewField(HoopCanvas& canvas, bool highlight, bool keepPen, int purpose)
{
    HoopStroke stroke = SewFieldStroke(highlight, keepPen, purpose);
    auto ring = m_pDatabase ? m_pDatabase->OpenRing(m_nSewFieldDef) : nullptr;
    // Without a ring row nothing is drawn, the margin line included, though that line comes from
    // the hoop's own points.
    if (!ring)
        return;
    // A ring with a point list of its own comes before the other cases, and its points are moved
    // by the ring's offset as well.
    if (ring->m_ringType == HOOP_TYPE_CUSTOM_SHAPE && ring->m_ringShape != 0) {
        DrawPolygonHoop(canvas, highlight, ring->m_ringShape, stroke, true, kOutline);
        return;
    }
    if (purpose == kMarginLine && m_nHoopType == HOOP_TYPE_CUSTOM_SHAPE) {
        DrawPolygonHoop(canvas, highlight, m_nHoopShape, stroke, false, kMarginLine);
        return;
    }
    HoopRect field, limits;
    GetSewFieldRect(field, limits, canvas.Scale());
    // CornerOf takes the height as bottom minus top, so the corners are put in order first.
    field = SortedCorners(field);
    // Curved fields take stipple and width from the highlight alone, replacing what SewFieldStroke
    // chose with the setting in view. Its colour and pen width still hold.
    const bool curvedStipple = purpose == kSewField && !highlight;
    const bool curvedWide = purpose == kSewField && highlight;
    switch (OutlineOfKind(ring->m_ringType)) {
    case Outline::Rectangle:
        // Inside a custom-shaped hoop a rectangular field is a thin grey dash-dot line, whatever
        // stroke was chosen above.
        if (m_nHoopType == HOOP_TYPE_CUSTOM_SHAPE) {
            stroke.colour = kRectangularFieldGrey;
            stroke.penWidth = 1;
            stroke.line = HoopStroke::Line::DashDot;
        }
        stroke.stippled = true;
        stroke.wide = false;
        canvas.Rectangle(field, stroke);
        break;
    case Outline::Ellipse:
        stroke.stippled = curvedStipple;
        stroke.wide = curvedWide;
        canvas.Ellipse(field, stroke);
        break;
    case Outline::RoundRectangle:
        stroke.stippled = curvedStipple;
        stroke.wide = curvedWide;
        canvas.RoundRectangle(field, CornerOf(field), stroke);
        break;
    // A custom ring whose shape number is 0 ends here and draws nothing.
    case Outline::Polygon:
    case Outline::None:
        break;
    }
}

// Works in hoop units until the end: the points are moved, inset or clipped and lowered first, and
// scaled just before drawing, so that widths, margins and offsets need no scaling of their own.
void CHoop::DrawPolygonHoop(
    HoopCanvas& canvas, bool highlight, std::int32_t pointId, HoopStroke stroke, bool ringOffset, int purpose)
{
    auto read = ReadPoints(pointId);
    if (!read)
        return;
    // ClipPointsToLimits is handed no points, so the list has to be in the member before it is
    // called.
    m_points = std::move(*read);
    int rx = 0, ry = 0;
    if (auto ring = m_pDatabase ? m_pDatabase->OpenRing(m_nSewFieldDef) : nullptr) {
        rx = static_cast<int>(ring->m_xOffset);
        ry = static_cast<int>(ring->m_yOffset);
    }
    const int apply = ringOffset ? 1 : 0;
    // The sum is cut to a whole number once. With machine coordinates 1, a hoop offset of 100.5
    // and a ring offset of 20 the points move by 120, or by 100 without ringOffset. With machine
    // coordinates 0 the ring offset still counts.
    Move(m_points, static_cast<int>(m_nMachineCoords * m_fXOffset + apply * rx),
        static_cast<int>(m_nMachineCoords * m_fYOffset + apply * ry));

    std::vector<IntPoint> innerLine;
    // The margin line and the hoop's own outline get an inner line. A ring's outline gets none and
    // is clipped instead, when machine coordinates are in use.
    if (purpose == kMarginLine) {
        innerLine = InsetByHoopWidthAndMargin(m_points);
    } else if (!ringOffset) {
        innerLine = InsetByHoopWidth(m_points);
    } else if (m_nMachineCoords != 0) {
        ClipPointsToLimits(HOOP_TYPE_CUSTOM_SHAPE);
    }
    // Both lists drop together to keep their distance. As this comes before scaling, 400 hoop
    // units are 200 canvas units at scale 0.5.
    if (m_nHoopId == kLoweredHoopId) {
        Move(m_points, 0, -kLoweredHoopDrop);
        Move(innerLine, 0, -kLoweredHoopDrop);
    }
    const float scale = canvas.Scale();
    Scale(m_points, scale);
    Scale(innerLine, scale);

    const bool limitColour = highlight && ColorHoopLimit();
    // For the margin line the outer points only served to work out the inset, so they are not
    // drawn.
    if (purpose == kOutline) {
        HoopStroke outline = stroke;
        outline.stippled = false;
        outline.wide = limitColour;
        canvas.Polygon(m_points, outline);
    }
    if (!innerLine.empty()) {
        HoopStroke inner = stroke;
        inner.stippled = purpose == kMarginLine && !limitColour;
        inner.wide = limitColour;
        canvas.Polygon(innerLine, inner);
    }
    m_points.clear();
}

} // namespace corvantia
