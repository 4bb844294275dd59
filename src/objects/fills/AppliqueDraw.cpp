/*
 * Draws an applique as its fabric first and its sewn parts on top, and works out the rectangle
 * that it covers. Draw and DrawDesign both walk the part list in sewing order, stop as soon as a
 * part reports that it could not finish, and can later go on from the part where the drawing
 * stopped. The fabric goes either to a 3D renderer, contour by contour, or to a flat surface,
 * where the contours become scaled figures that are hatched, filled or tiled with a picture. The
 * picture is loaded at the first drawing that needs it and kept in the object. The bounds are
 * gathered from the parts and not from the fabric.
 */
#include "objects/core/ObjectTypes.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/OutlineRects.h"
#include "objects/core/drawing/AreaFill.h"
#include "objects/core/drawing/Renderer3d.h"
#include "objects/fills/Applique.h"
#include "objects/fills/FillOutline.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/host/Host.h"
#include "platform/host/Surface.h"
#include "platform/numbers/Rounding.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace corvantia {

namespace {

/// Distance between the lines of the cross hatch, in pixels.
constexpr double kHatchSpacing = 8.0;
// Used in two ways: GetBoundingRectQuick grows its rectangle by this much, and GetBoundingRect
// hands it to InflateEmptyRect when the caller asks for that.
constexpr int kBoundsMargin = 10;
/// How many point markers beyond the previous object's last stitch the quick rectangle reaches.
constexpr double kQuickMarginMarkers = 3.0;

bool IsColorChange(const COutlines& part)
{
    return part.ObjectType() == ObjectTypeCode::kColorChange;
}

bool IsTrim(const COutlines& part)
{
    return part.ObjectType() == ObjectTypeCode::kTrim;
}

/// One figure of the fabric in logical units of the surface.
using Figure = std::vector<CPoint2D>;

/// Lines across the figures in one direction, cut into the spans that lie inside by the rule.
void HatchFigures(Surface& surface, const std::vector<Figure>& figures, bool oddEven, const CPoint2D& direction)
{
    // Each hatch line is the set of points whose projection on this normal equals c, so the range
    // of projections over the figures tells which lines can meet them. Direction must have unit
    // length, as its components are also used to turn projections back into points.
    const CPoint2D normal(-direction.y, direction.x);
    // With no points at all low stays above high, and the line loop below does not run.
    double low = 1e300;
    double high = -1e300;
    for (const Figure& figure : figures)
        for (const CPoint2D& p : figure) {
            const double c = p.x * normal.x + p.y * normal.y;
            low = std::min(low, c);
            high = std::max(high, c);
        }
    struct Crossing {
        double along;
        int winding;
    };
    std::vector<Crossing> crossings;
    // Lines sit at multiples of the spacing counted from the surface's origin and not from the
    // figure, so neighbouring figures get hatches that line up. With low at 13 the first line is
    // at 16, then 24, 32 and so on.
    for (double c = std::ceil(low / kHatchSpacing) * kHatchSpacing; c <= high; c += kHatchSpacing) {
        crossings.clear();
        for (const Figure& figure : figures)
            for (std::size_t i = 0; i < figure.size(); ++i) {
                const CPoint2D& a = figure[i];
                const CPoint2D& b = figure[(i + 1) % figure.size()];
                const double ca = a.x * normal.x + a.y * normal.y - c;
                const double cb = b.x * normal.x + b.y * normal.y - c;
                // A point exactly on the line counts as lying on the positive side. A corner that
                // touches the line therefore gives either one crossing or a pair, and the inside
                // test stays in step.
                if ((ca < 0.0) == (cb < 0.0))
                    continue;
                // The two distances have different signs here, so the divisor cannot be zero. With
                // ca = -2 and cb = 6 the crossing lies at t = 0.25 of the edge.
                const double t = ca / (ca - cb);
                const CPoint2D p = a + (b - a).Scale(t);
                crossings.push_back({p.x * direction.x + p.y * direction.y, ca < 0.0 ? 1 : -1});
            }
        std::sort(
            crossings.begin(), crossings.end(), [](const Crossing& x, const Crossing& y) { return x.along < y.along; });
        int winding = 0;
        // Each pair of neighbouring crossings bounds one span. By the odd-even rule spans 0, 2, 4
        // are inside; by the winding rule a span is inside while the sum of edge directions so far
        // is not zero.
        for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
            winding += crossings[k].winding;
            const bool inside = oddEven ? (k % 2 == 0) : winding != 0;
            if (!inside)
                continue;
            // The crossing is rebuilt from its two projections: c along the normal and the sorted
            // value along the line.
            const CPoint2D base = normal.Scale(c);
            const CPoint2D from = base + direction.Scale(crossings[k].along);
            const CPoint2D to = base + direction.Scale(crossings[k + 1].along);
            const SurfacePoint line[2]
                = {{RoundToInt(from.x), RoundToInt(from.y)}, {RoundToInt(to.x), RoundToInt(to.y)}};
            surface.Polyline(line);
        }
    }
}

/// Fills the area with the picture laid as tiles from the surface's origin, by the rule.
void FillAreaWithPicture(Surface& surface, const std::vector<AreaEdge>& edges, bool oddEven, const Picture& picture)
{
    // An empty picture would make the tile remainders below divide by zero, and the edge list must
    // have a first entry to start the range from.
    if (edges.empty() || picture.Width() <= 0 || picture.Height() <= 0)
        return;
    double low = edges.front().a.y;
    double high = low;
    for (const AreaEdge& e : edges) {
        low = std::min({low, e.a.y, e.b.y});
        high = std::max({high, e.a.y, e.b.y});
    }
    std::vector<std::pair<double, int>> crossings;
    for (int row = FloorToInt(low); row <= CeilToInt(high); ++row) {
        // Rows are sampled at the middle of the pixel, so row 7 is tested at y = 7.5.
        const double y = row + 0.5;
        crossings.clear();
        for (const AreaEdge& e : edges) {
            // An edge counts when its ends lie on different sides, with an end exactly on the row
            // taken as above it. This also drops horizontal edges, which would divide by zero in
            // the next step.
            if ((e.a.y <= y) == (e.b.y <= y))
                continue;
            crossings.emplace_back(e.a.x + (y - e.a.y) * (e.b.x - e.a.x) / (e.b.y - e.a.y), e.a.y < e.b.y ? 1 : -1);
        }
        std::sort(crossings.begin(), crossings.end());
        // The remainder of a negative row is negative, so the height is added before the second
        // remainder. With a height of 10, row -1 takes tile row 9, and the pattern runs on
        // unbroken across the origin.
        const int tileRow = ((row % picture.Height()) + picture.Height()) % picture.Height();
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            // Under the odd-even rule this just counts crossings, and the lowest bit tells inside
            // from outside; otherwise it sums the edge directions.
            winding += oddEven ? 1 : crossings[i].second;
            if (oddEven ? (winding & 1) == 0 : winding == 0)
                continue;
            // The right end is left out, so two spans that meet at a crossing do not paint the
            // same pixel twice. A span from 2.3 to 5.6 paints columns 2 to 5.
            for (int x = RoundToInt(crossings[i].first); x < RoundToInt(crossings[i + 1].first); ++x) {
                const int tileColumn = ((x % picture.Width()) + picture.Width()) % picture.Width();
                const std::uint32_t argb = picture.Pixel(tileColumn, tileRow);
                // Red and blue change places and alpha is dropped: 0xFF112233 becomes 0x00332211.
                const auto colour
                    = static_cast<ColorRef>(((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16));
                surface.SetPixel({x, row}, colour);
            }
        }
    }
}

} // namespace

// The pointers lead into the outlines' own point lists, so they must not be kept past a change to
// the shape. With a companion there is one contour for each sub-outline; without one the object's
// own curve is the single contour.
std::vector<const DigitizePtArray*> CApplique::FabricContours() const
{
    std::vector<const DigitizePtArray*> contours;
    if (Companion())
        for (CCmplxFillOutline* sub : SubOutlines())
            contours.push_back(&sub->CurvePoints());
    else
        contours.push_back(&CurvePoints());
    return contours;
}

void CApplique::CollectShapeOutlines(std::vector<const DigitizePtArray*>& outlines) const
{
    for (const DigitizePtArray* contour : FabricContours())
        outlines.push_back(contour);
}

// Gives the index of the part that holds the object where the last drawing stopped. No result
// means that the drawing starts afresh or stopped in some object outside this applique; both
// callers then draw the fabric and start at part 0.
std::optional<std::size_t> CApplique::ResumedPart(const COutlineDrawParams& params) const
{
    const COutlines* resume = params.m_progress.resumeObject;
    if (!resume)
        return std::nullopt;
    for (std::size_t i = 0; i < m_parts.size(); ++i)
        if (m_parts[i].get() == resume || m_parts[i]->IsSameOrOwner(resume))
            return i;
    return std::nullopt;
}

// Returns 0 only when a part stops the drawing; a hidden applique counts as done.
int CApplique::Draw(COutlineDrawParams& params)
{
    if (m_bHidden)
        return 1;
    // A drawing that goes on where the stitch budget stopped it finds the fabric and the earlier parts drawn.
    const std::optional<std::size_t> resumed = ResumedPart(params);
    if (!resumed)
        DrawBackground(params);
    const std::size_t firstDrawn = resumed.value_or(0);
    const std::vector<bool> staged = StageKeeps();
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        COutlines& part = *m_parts[i];
        // Colour changes are drawn whatever the resume point, stage or filter says, and the colour
        // index is read again for each part after them.
        if (IsColorChange(part)) {
            part.Draw(params);
            continue;
        }
        const int filter = params.GetColorFilter();
        const bool colourShown = filter < 0 || filter == params.GetColorIndex();
        if (i >= firstDrawn && colourShown && staged[i] && !IsTrim(part) && !part.Draw(params))
            return 0;
    }
    return 1;
}

// Unlike Draw, this also handles the connections between parts, the object filter and the marks of
// a selected applique, but it does not look at the stage filter. The state it changes in the
// parameters and in the object is put back before the end, so a stopped part leaves the loop with
// break and not with return.
int CApplique::DrawDesign(COutlineDrawParams& params)
{
    if (m_bHidden)
        return 1;
    const std::optional<std::size_t> resumed = ResumedPart(params);
    const std::size_t firstDrawn = resumed.value_or(0);
    // The first part starts with a move; the parts are joined to each other only while the applique shows its
    // connectors, and never across a colour change or a trim.
    params.SetConnectionMode(COutlineDrawParams::ConnectMove);
    // The applique joins the objects being drawn, so that an object filter naming it lets its parts through.
    auto& drawing = params.m_drawing;
    // Only the call that added the applique takes it off again, so a caller that had already
    // listed it keeps its entry.
    const bool joined = std::find(drawing.begin(), drawing.end(), this) == drawing.end();
    if (joined)
        drawing.push_back(this);
    // The flag is held while the parts are drawn, so that a nested call does not paint the fabric
    // over them. The call that set it clears it.
    const bool first = !m_bBackgroundDrawn;
    if (first) {
        if (!resumed)
            DrawBackground(params);
        m_bBackgroundDrawn = 1;
    }
    // A part passes when the filter names it or any of the objects now being drawn around it.
    const auto passesFilter = [&params](const COutlines* part) {
        return params.DrawsObject(part)
            || std::any_of(params.m_drawing.begin(), params.m_drawing.end(),
                [&params](const COutlines* owner) { return params.DrawsObject(owner); });
    };
    int result = 1;
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        COutlines& part = *m_parts[i];
        if (IsColorChange(part) || IsTrim(part)) {
            if (IsColorChange(part))
                part.Draw(params);
            params.SetConnectionMode(COutlineDrawParams::ConnectMove);
            continue;
        }
        const int filter = params.GetColorFilter();
        const bool colourShown = filter < 0 || filter == params.GetColorIndex();
        if (i >= firstDrawn && colourShown && passesFilter(&part) && !part.Draw(params)) {
            result = 0;
            break;
        }
        // Parts that were skipped get here too, so a drawing resumed at a later part joins it just
        // as an unbroken drawing would.
        if (m_bShowConnectors)
            params.SetConnectionMode(COutlineDrawParams::ConnectLine);
    }
    params.SetConnectionMode(COutlineDrawParams::ConnectMove);
    if (first)
        m_bBackgroundDrawn = 0;
    if (joined && !drawing.empty())
        drawing.pop_back();
    // Marks wait until the last part is done; a stopped drawing gets them from the run that
    // completes it.
    if (result && params.m_nSelected)
        DrawEntryExitMarks(params, 0, nullptr);
    return result;
}

void CApplique::DrawEntryExitMarks(COutlineDrawParams& params, int force, const CGeneralTransformation* transformation)
{
    // The parts show their own marks while the applique is drawn selected or dragged, and always while the
    // applique is set to show its points; otherwise the applique's outline is marked as one shape.
    const bool partsMarked = m_bShowWireframePoints || params.m_nSelected || params.m_bXorDrawing || force;
    if (partsMarked) {
        for (const auto& part : m_parts)
            if (!IsColorChange(*part) && !IsTrim(*part))
                part->DrawEntryExitMarks(params, force, transformation);
        return;
    }
    CVectorFill::DrawEntryExitMarks(params, force, transformation);
}

// Picks the way the fabric is shown from the background type. Types not named here show the fabric
// only while the applique is selected.
void CApplique::DrawBackground(COutlineDrawParams& params)
{
    switch (m_BackgroundType) {
    case kNoBackground:
        return;
    case kPicture:
        DrawPictureFabric(params);
        return;
    case kCrossHatch:
    case kSolidColor:
        break;
    default:
        if (!params.m_nSelected)
            return;
        break;
    }
    // A selected applique with a brush is hatched even when its background is a solid colour.
    const bool edited = params.m_nSelected && m_brush.style != VectorBrush::kNone;
    const bool hatched = edited || m_BackgroundType == kCrossHatch;
    if (CRenderer3d* renderer = params.GetViewFlags()) {
        for (const DigitizePtArray* contour : FabricContours())
            renderer->DrawOutline3d(params, m_PenColor, m_BackgroundType == kCrossHatch ? m_PenColor : m_BrushColor,
                m_dPenWidth, *contour, this, m_BackgroundType == kCrossHatch ? 1 : 0, nullptr, nullptr, edited);
        return;
    }
    DrawFlatFabric(params, hatched);
}

std::vector<std::vector<CPoint2D>> CApplique::FabricFigures(const COutlineDrawParams& params) const
{
    // Zoom is a percentage, so 150 gives 1.5. The transformation works on design coordinates and
    // must come before the scaling.
    const double scale = params.m_nZoom / 100.0;
    const bool transformed = params.m_transformation.GetCount() > 0;
    std::vector<Figure> figures;
    for (const DigitizePtArray* contour : FabricContours()) {
        Figure figure;
        for (const DigitizePt& point : *contour) {
            CPoint2D p = point.GetPoint();
            if (transformed)
                params.m_transformation.TransformPoint(p);
            figure.push_back(p.Scale(scale));
        }
        // Users of the figures join the last point to the first themselves; a closing copy would
        // add an edge of no length.
        if (figure.size() > 1 && figure.front() == figure.back())
            figure.pop_back();
        // Fewer than three points enclose no area.
        if (figure.size() > 2)
            figures.push_back(std::move(figure));
    }
    return figures;
}

void CApplique::DrawFlatFabric(COutlineDrawParams& params, bool hatched)
{
    Surface* surface = params.m_pSurface;
    if (!surface)
        return;
    const std::vector<Figure> figures = FabricFigures(params);
    if (figures.empty())
        return;
    // Holes stay open: several outlines are filled by the odd-even rule.
    const bool oddEven = figures.size() > 1;
    // While an outline is dragged the fabric is drawn inverted, so that drawing it again takes it off.
    const RasterMode previousMode
        = surface->SetRasterMode(params.m_bXorDrawing ? RasterMode::NotXor : RasterMode::Copy);
    // Pen and raster mode belong to the surface and are put back at the end, so a return added
    // between here and there must restore them too.
    const Pen previousPen = surface->CurrentPen();
    // The outline does not get thinner than one pixel: a width of 0.4 at zoom 100 rounds to 0 and
    // is raised to 1, while 2.5 at zoom 200 gives 5.
    const int width = m_dPenWidth > 0.0 ? std::max(1, RoundToInt(m_dPenWidth * params.m_nZoom / 100.0)) : 1;
    if (hatched) {
        surface->SetPen(Pen{static_cast<ColorRef>(m_BrushColor), 1, PenStyle::Solid});
        const double d = std::sqrt(0.5);
        HatchFigures(*surface, figures, oddEven, CPoint2D(d, d));
        HatchFigures(*surface, figures, oddEven, CPoint2D(d, -d));
    } else if (m_brush.style != VectorBrush::kNone) {
        std::vector<AreaEdge> edges;
        for (const Figure& figure : figures)
            for (std::size_t i = 0; i < figure.size(); ++i)
                edges.push_back({figure[i], figure[(i + 1) % figure.size()]});
        FillAreaByRule(*surface, edges, oddEven, static_cast<ColorRef>(m_BrushColor));
    }
    surface->SetPen(Pen{static_cast<ColorRef>(m_PenColor), width, PenStyle::Solid});
    for (const Figure& figure : figures) {
        std::vector<SurfacePoint> line;
        for (const CPoint2D& p : figure)
            line.push_back({RoundToInt(p.x), RoundToInt(p.y)});
        // A polyline does not close by itself, so the first point is repeated.
        line.push_back(line.front());
        surface->Polyline(line);
    }
    surface->SetPen(previousPen);
    surface->SetRasterMode(previousMode);
}

// A fabric name switches to the picture background, and dropping the loaded picture makes the next
// drawing read the new file. Without a name the old path and picture stay but are not shown. A pen
// colour of -1 is kept as it is.
void CApplique::SetFabric(std::int32_t colour, const std::string* fabricName)
{
    m_BrushColor = colour;
    if (m_PenColor != -1)
        m_PenColor = colour;
    m_BackgroundType = kSolidColor;
    if (fabricName) {
        m_BackgroundType = kPicture;
        m_GraphicsPath = *fabricName;
        m_pPicture.reset();
    }
}

void CApplique::DrawPictureFabric(COutlineDrawParams& params)
{
    // A file that cannot be read has its path cleared, so later drawings do not try it again.
    if (!m_pPicture && !m_GraphicsPath.empty()) {
        m_pPicture = ReadPictureFile(m_GraphicsPath);
        if (!m_pPicture)
            m_GraphicsPath.clear();
    }
    // The renderer draws the contours even without a picture, using the colours alone; the flat
    // way below draws nothing then.
    if (CRenderer3d* renderer = params.GetViewFlags()) {
        const bool edited = params.m_nSelected && m_brush.style != VectorBrush::kNone;
        for (const DigitizePtArray* contour : FabricContours())
            renderer->DrawOutline3d(params, m_PenColor, m_BrushColor, m_dPenWidth, *contour, this,
                m_pPicture ? 0 : (edited ? 1 : 0), m_pPicture.get(), nullptr, m_pPicture != nullptr);
        return;
    }
    Surface* surface = params.m_pSurface;
    if (!m_pPicture || !surface)
        return;
    // The picture is laid as tiles from the origin under the fabric's area, by the odd-even rule.
    const std::vector<Figure> figures = FabricFigures(params);
    std::vector<AreaEdge> edges;
    for (const Figure& figure : figures)
        for (std::size_t i = 0; i < figure.size(); ++i)
            edges.push_back({figure[i], figure[(i + 1) % figure.size()]});
    FillAreaWithPicture(*surface, edges, true, *m_pPicture);
}

void CApplique::CalcVectorBounds()
{
    // While stitches are edited by hand the parts reach as far as their stitches do.
    const bool stitchesEdited = GetEditingStitches() != 0;
    RectUnion bounds;
    for (const auto& part : m_parts) {
        if (IsColorChange(*part) || IsTrim(*part))
            continue;
        CRect2D rect;
        // With hand-edited stitches the stitch rectangle is used, otherwise the part's own bounds.
        // A part that reports nothing, or an all-zero rectangle, is left out so that it does not
        // pull the union to the origin.
        const int found
            = stitchesEdited ? part->GetTransformedStitchRect(rect, nullptr) : part->GetBoundingRect(rect, 0);
        if (found && !IsAllZero(rect))
            bounds.Add(Normalized(rect));
    }
    m_rcBounds = bounds.Get();
}

int CApplique::GetBoundingRectQuick(CRect2D& rect, COru4DocInterface* document)
{
    // When there is no full rectangle this still returns 1, and no margin is added.
    if (!GetFullBoundingRect(rect))
        return 1;
    // The connection from the object sewn before ends at the applique's first stitch: its mark must show too.
    if (const COutlines* previous = document ? document->GetPreviousObject(this) : nullptr) {
        const IntPoint last = previous->GetLastStitchPoint();
        const int pointSize
            = CurrentHost().Profile().GetInt(ProfileSection::kOptions, "PointSize", COutlines::DefaultPointSize);
        const double margin = kQuickMarginMarkers * pointSize;
        // The comparisons below rely on left not exceeding right and bottom not exceeding top; top
        // is the larger y here.
        rect = Normalized(rect);
        // Only a side that the stitch lies beyond is moved. With a point size of 4 the margin is
        // 12, so a left side at 100 and a last stitch at x = 80 give a left side of 68.
        if (last.x < rect.left)
            rect.left = last.x - margin;
        if (last.x > rect.right)
            rect.right = last.x + margin;
        if (last.y < rect.bottom)
            rect.bottom = last.y - margin;
        if (last.y > rect.top)
            rect.top = last.y + margin;
    }
    rect = Grown(rect, kBoundsMargin);
    return 1;
}

int CApplique::GetBoundingRect(CRect2D& rect, int flags)
{
    // GenerateStitches clears this flag whenever it builds the parts anew.
    if (!m_bBoundsValid)
        CalcVectorBounds();
    rect = m_rcBounds;
    // An all-zero rectangle stands for no bounds; the caller gets 0 along with it.
    if (IsAllZero(rect))
        return 0;
    if (flags & 1)
        InflateEmptyRect(rect, kBoundsMargin);
    return 1;
}

} // namespace corvantia
