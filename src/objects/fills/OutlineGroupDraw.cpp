/*
 * Draws the group in two passes: the body, which is stitches or a plain filled area, and the
 * overlay of outlines, guide lines, markers and direction records. DrawDecorations reads the
 * document's state into a DrawContext once and picks the pass from the flags in the parameters.
 * Much of the drawing has two routes, one for the 3D renderer when GetViewFlags gives one and one
 * for a 2D surface. Selection, edit mode, pen and raster mode are shared with the caller, so code
 * that changes them for a while puts them back.
 */
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/DecorativeOutput.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/drawing/AreaFill.h"
#include "objects/core/drawing/Renderer3d.h"
#include "objects/fills/DirectionPoints.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/fills/OutlineWireframes.h"
#include "objects/runs/DecorativeObjects.h"
#include "objects/vectors/VectorLine.h"
#include "platform/host/Surface.h"
#include "platform/numbers/Rounding.h"
#include "styles/StyleDefaults.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// The document's edit modes that change what the overlay shows.
constexpr int kPointEditMode = 1;
constexpr int kStitchEditMode = 3;
constexpr int kDecorativeHandleMode = 4;
constexpr int kDirectionEditMode = 7;
constexpr int kSpliceEditMode = 12;

/// Vector digitizing wizard states: 5 shows the fill's lines as selected, 4 numbers the shapes in 3D.
constexpr int kWizardSelectsLines = 5;
constexpr int kWizardNumbersShapes = 4;
/// The view's input mode that numbers the shapes as the wizard does.
constexpr int kNumberingInputMode = 44;

/// Colours (0x00BBGGRR) of the guide lines drawn in 3D over a selected fill.
constexpr std::int32_t kPairGuideColor = 0x000000;
constexpr std::int32_t kSideListGuideColor = 0x5000C0;
constexpr std::int32_t kSpliceGuideColor = 0x00FF00;
constexpr std::int32_t kOutlineGuideColor = 0xFF0000;
/// The lines that join the ends of the two curve rails of a curved fill.
constexpr ColorRef kCurveRailColor = kBlack;
/// Direction-points records are drawn as blue lines between their ends.
constexpr ColorRef kRecordColor = 0xFF0000;

void DrawGuide(
    CRenderer3d& renderer, const COutlineDrawParams& params, const DigitizePtArray& points, std::int32_t colour)
{
    // A single point makes no line, so the polyline is not even begun.
    if (points.size() < 2)
        return;
    renderer.BeginPolyline(params, colour, CRenderer3d::StippleNone, false);
    for (const DigitizePt& pt : points)
        renderer.AddVertex(pt.GetPoint());
    renderer.EndPolyline(CRenderer3d::StippleNone);
}

/// Sets the document's edit mode for the span of a scope and puts the old one back.
class EditModeScope {
public:
    EditModeScope(COru4DocInterface* document, int from, int to) : m_document(document), m_from(from)
    {
        // The mode is swapped only when the document is in `from` at this moment. With no
        // document, or in another mode, both constructor and destructor leave everything alone.
        m_changed = document && document->GetEditingMode() == from;
        if (m_changed)
            document->SetEditingMode(to);
    }
    ~EditModeScope()
    {
        if (m_changed)
            m_document->SetEditingMode(m_from);
    }
    EditModeScope(const EditModeScope&) = delete;
    EditModeScope& operator=(const EditModeScope&) = delete;

private:
    COru4DocInterface* m_document;
    int m_from;
    bool m_changed = false;
};

/// Sets the drawn-selected flag for the span of a scope.
class SelectedScope {
public:
    SelectedScope(COutlineDrawParams& params, bool selected) : m_params(params), m_was(params.m_nSelected)
    {
        // The old value is kept as the int it was and not as a flag, so a value other than 0 or 1
        // comes back unchanged. Scopes may be nested, since each restores what it found.
        params.m_nSelected = selected ? 1 : 0;
    }
    ~SelectedScope() { m_params.m_nSelected = m_was; }
    SelectedScope(const SelectedScope&) = delete;
    SelectedScope& operator=(const SelectedScope&) = delete;

private:
    COutlineDrawParams& m_params;
    int m_was;
};

/// A part of the group shows what the group shows.
void HandDisplayFlags(const COutlines& from, COutlines& to)
{
    to.m_bShowWireframeLines = from.m_bShowWireframeLines;
    to.m_bShowWireframePoints = from.m_bShowWireframePoints;
    to.m_bShowExpandedPoints = from.m_bShowExpandedPoints;
    to.m_bShowStitches = from.m_bShowStitches;
    to.m_bShowConnectors = from.m_bShowConnectors;
    to.m_bShowExitPoints = from.m_bShowExitPoints;
    to.m_bHidden = from.m_bHidden;
    to.m_bShowTieInOff = from.m_bShowTieInOff;
}

SurfacePoint Logical(const CPoint2D& p, int zoom)
{
    // The coordinate loses its fraction before the zoom is applied, and the integer division cuts
    // again: 10.9 at zoom 150 gives 10 * 150 / 100 = 15, where scaling first would give 16.
    return {static_cast<int>(p.x) * zoom / 100, static_cast<int>(p.y) * zoom / 100};
}

} // namespace

/// What the drawing learns from the document before it starts.
struct COutlineGroup::DrawContext {
    COru4DocInterface* document = nullptr;
    int editMode = 0;
    /// The wizard asks for the lines to be drawn as selected.
    bool forceSelected = false;
    /// The number the 3D body shows, or -1.
    int wizardNumber = -1;
};

// The document named in the parameters goes before the view's. With neither, the defaults stand:
// edit mode 0, nothing forced to look selected and no number.
COutlineGroup::DrawContext COutlineGroup::DrawContextOf(const COutlineDrawParams& params) const
{
    DrawContext context;
    context.document = params.m_pDocument;
    if (!context.document && params.m_pView)
        context.document = params.m_pView->GetDocument();
    if (!context.document)
        return context;
    context.editMode = context.document->GetEditingMode();
    const int wizard = context.document->GetVectorWizardState();
    // A locked group is left out, so the wizard never makes its lines look selected.
    context.forceSelected = wizard == kWizardSelectsLines && !m_bLocked;
    const bool numbering = params.m_pView && params.m_pView->GetInputMode() == kNumberingInputMode;
    if (wizard == kWizardNumbersShapes || numbering)
        context.wizardNumber = m_nVectWizardNumber;
    return context;
}

void COutlineGroup::DrawDecorations(COutlineDrawParams& params)
{
    const DrawContext context = DrawContextOf(params);
    // The overlay flag is tested first, so a call with both flags set draws the overlay alone, and
    // a call with neither draws nothing.
    if (params.m_bOverlayPass)
        DrawOverlay(params, context);
    else if (params.m_bBodyPass)
        DrawBodyPass(params, context);
}

void COutlineGroup::DrawBodyPass(COutlineDrawParams& params, const DrawContext& context)
{
    // Stitches, once there are any, replace the filled area. A highlighted group counts as not
    // selected for the area.
    if (!m_stitches.empty()) {
        COutlines::Draw(params);
        return;
    }
    DrawArea(params, params.m_nSelected && !params.m_nHighlight, context.wizardNumber);
}

int COutlineGroup::Draw(COutlineDrawParams& params)
{
    if (!m_stitches.empty())
        return COutlines::Draw(params);
    // Unlike the body pass, this direct route has no document state to consult and passes -1,
    // meaning no number.
    DrawArea(params, params.m_nSelected && !params.m_nHighlight, -1);
    return 1;
}

int COutlineGroup::DrawDesign(COutlineDrawParams& params)
{
    return Draw(params);
}

void COutlineGroup::DrawArea(COutlineDrawParams& params, bool selected, int wizardNumber)
{
    // Outlines that cannot be sewn (coordinates out of reach or not numbers) have no area to show either: the
    // area is filled row by row over its height.
    if (!m_bShowStitches || !HasStitchableGeometry())
        return;
    if (CRenderer3d* renderer = params.GetViewFlags()) {
        if (m_bHidden)
            return;
        // The renderer takes the whole group as one shape, each outline starting a contour. It has no selected
        // look of its own nor numbers for the wizard, which the program does not have.
        (void)selected;
        (void)wizardNumber;
        std::vector<DigitizePt> points;
        for (const auto& child : m_children) {
            // Split lines do not bound the area, so both routes leave them out.
            if (IsSplitLine(child.get()))
                continue;
            const DigitizePtArray outline = PlacedWireframe(*child, GetTransformation());
            // An empty wireframe must be skipped here, because `points[first]` below would
            // otherwise lie past the end of the array.
            if (outline.empty())
                continue;
            const std::size_t first = points.size();
            points.insert(points.end(), outline.begin(), outline.end());
            // Without this mark the renderer could not tell where one outline ends and the next
            // begins. With outlines of 4 and 3 points, entries 0 and 4 are marked. The array holds
            // copies, so the children's own points keep their types.
            points[first].SetType(PointKind::OutlineStart);
        }
        const std::int32_t pen = m_bVectorOrigin ? m_vectorLineColor.m_nColor : CVectorObject::kNoColor;
        renderer->DrawOutline3d(
            params, pen, m_colorInfo.m_nColor, m_dVectorLineWidth, points, this, 0, nullptr, nullptr, false);
        return;
    }
    Surface* surface = params.m_pSurface;
    if (!surface)
        return;
    // Without stitches the area itself shows, in the thread colour and by the fill rule.
    const double scale = params.m_nZoom / 100.0;
    // The edges of all outlines go into one list, because the fill rule has to see them together
    // for one outline to cut a hole in another.
    std::vector<AreaEdge> edges;
    for (const auto& child : m_children) {
        if (IsSplitLine(child.get()))
            continue;
        const DigitizePtArray points = PlacedWireframe(*child, GetTransformation());
        for (std::size_t i = 0; i < points.size(); ++i) {
            const CPoint2D a = points[i].GetPoint();
            // The modulo closes the outline: with four points, the edge that starts at point 3
            // ends at point 0.
            const CPoint2D b = points[(i + 1) % points.size()].GetPoint();
            // Edge ends are cut to whole pixels after scaling, so 10.9 at zoom 150 becomes 16.35
            // and then 16.
            edges.push_back({{std::trunc(a.x * scale), std::trunc(a.y * scale)},
                {std::trunc(b.x * scale), std::trunc(b.y * scale)}});
        }
    }
    const RasterMode mode = surface->SetRasterMode(RasterMode::Copy);
    FillAreaByRule(*surface, edges, m_nFillRule == kOddEvenRule, static_cast<ColorRef>(m_colorInfo.m_nColor));
    surface->SetRasterMode(mode);
}

// Draws the parts in a fixed order, so that later ones lie over earlier ones: child outlines,
// auxiliary lines, curve rails, entry and exit, guides, handles, splice lines, direction records
// and stitch markers. `context` was filled beforehand, so its edit mode stays the real one while
// the scopes below swap the document's.
void COutlineGroup::DrawOverlay(COutlineDrawParams& params, const DrawContext& context)
{
    COru4DocInterface* document = context.document;
    const bool selected = params.m_nSelected != 0;
    for (const auto& child : m_children) {
        HandDisplayFlags(*this, *child);
        // A child looks selected only when the document says so for that child; the group's own
        // selection does not pass down.
        SelectedScope scope(params, document && document->IsOnlySelected(child.get()));
        child->DrawDecorations(params);
    }
    if (selected && m_pRootFillOutline)
        m_pRootFillOutline->DrawEntryExitMarks(params, 0, nullptr);
    {
        // The direction lines show as in point editing while directions are edited.
        EditModeScope mode(document, kDirectionEditMode, kPointEditMode);
        for (const auto& object : m_auxList)
            if (auto* line = dynamic_cast<COutlines*>(object.get())) {
                // These lines look selected only when the wizard forces it, even if the group
                // itself is selected.
                SelectedScope scope(params, context.forceSelected);
                line->DrawDecorations(params);
            }
    }
    if (selected)
        DrawCurveRails(params);
    // The entry and exit marks give way while directions or splices are edited, unless input is in
    // progress.
    const bool marksShown
        = (context.editMode != kDirectionEditMode && context.editMode != kSpliceEditMode) || m_CurrInputting;
    // Entry and exit are kept where they were digitised and are marked where the fill is sewn from and to.
    if (selected && marksShown)
        for (DigitizePoint* point : {&m_entryPoint, &m_exitPoint})
            if (IsSet(*point))
                DrawPointMarker(params, *point, 0, nullptr, GetTransformation());
    Draw3DGuides(params, context.forceSelected ? 1 : 0);
    DrawDecorativeHandles(params, context);
    {
        EditModeScope mode(document, kSpliceEditMode, kPointEditMode);
        SelectedScope scope(params, context.forceSelected);
        for (const auto& splice : m_SpliceLines) {
            // The main curve is drawn every time, the left and right sides only if they have
            // points.
            splice->DrawWireframe(splice->MainPoints(), splice->CurvePoints(), params, nullptr, nullptr);
            if (!splice->LeftPoints().empty())
                splice->DrawWireframe(splice->LeftPoints(), splice->LeftCurvePoints(), params, nullptr, nullptr);
            if (!splice->RightPoints().empty())
                splice->DrawWireframe(splice->RightPoints(), splice->RightCurvePoints(), params, nullptr, nullptr);
        }
    }
    // The records show solid in direction editing, dotted in point and splice editing, and not at
    // all in other modes. For a group that is neither selected, highlighted nor showing its
    // points, the wizard can still bring them up, solid and in whatever mode.
    if (m_bShowWireframePoints || selected || params.m_nHighlight) {
        if (context.editMode == kDirectionEditMode)
            DrawDirectionRecords(params, false);
        else if (context.editMode == kPointEditMode || context.editMode == kSpliceEditMode)
            DrawDirectionRecords(params, true);
    } else if (context.forceSelected) {
        SelectedScope scope(params, true);
        DrawDirectionRecords(params, false);
    }
    if (context.editMode == kStitchEditMode && selected)
        DrawStitchMarkers(*this, params, nullptr);
    if ((selected || params.m_nHighlight) && params.m_pView)
        params.m_pView->EndDraw(this, 1);
}

void COutlineGroup::DrawCurveRails(COutlineDrawParams& params)
{
    const CStyleEffectsParams* effects = Style().GetEffectsParams();
    // Only distortion effects 1 and 2 have rails to join.
    if (!effects || (effects->DistortionEffect != 1 && effects->DistortionEffect != 2))
        return;
    std::vector<const CDirectionPoints*> rails;
    // The first two direction lines with more than one point serve as the rails, so their order in
    // the list matters and further ones are ignored.
    for (const auto& object : m_auxList)
        if (const auto* line = dynamic_cast<const CDirectionPoints*>(object.get());
            line && line->MainPoints().size() > 1 && rails.size() < 2)
            rails.push_back(line);
    if (rails.size() < 2)
        return;
    const CAffineTransformation* transformation = GetTransformation();
    const auto end = [transformation](const CDirectionPoints& line, bool last) {
        const DigitizePointList& points = line.MainPoints();
        return PlacedPoint(transformation, (last ? points.back() : points.front())->GetPoint());
    };
    // Start is joined to start and end to end, after the group's placement has been applied, so
    // the two joins and the rails enclose the curved area.
    const CPoint2D joins[2][2]
        = {{end(*rails[0], false), end(*rails[1], false)}, {end(*rails[0], true), end(*rails[1], true)}};
    if (CRenderer3d* renderer = params.GetViewFlags()) {
        renderer->BeginLines();
        for (const auto& join : joins)
            renderer->DrawLine(params, join[0], join[1], kCurveRailColor, CRenderer3d::StippleNone, false);
        renderer->EndLines();
        return;
    }
    Surface* surface = params.m_pSurface;
    if (!surface)
        return;
    const Pen previous = surface->CurrentPen();
    surface->SetPen(Pen{kCurveRailColor, 1, PenStyle::Solid});
    for (const auto& join : joins) {
        const SurfacePoint line[] = {Logical(join[0], params.m_nZoom), Logical(join[1], params.m_nZoom)};
        surface->Polyline(line);
    }
    // The pen belongs to the surface and is used by whatever draws next, so the earlier one is put
    // back.
    surface->SetPen(previous);
}

CPoint2D COutlineGroup::ShownDirectionEnd(std::size_t record, int end, const CPoint2D& cached) const
{
    // A marker or cached end may have no record behind it; its cached position is then shown as it
    // stands.
    if (record >= m_directionPoints.size())
        return cached;
    const DirectionPoints& points = m_directionPoints[record];
    return PlacedEnd(end == 0 ? points.first : points.second, cached);
}

bool COutlineGroup::IsDirectionMarkerPlaced(int markerIndex) const
{
    if (!GetTransformation() || markerIndex < 0)
        return false;
    // Markers lie two to a record, the even one being the first end: marker 5 belongs to record 2
    // and is its second end.
    const auto record = static_cast<std::size_t>(markerIndex / 2);
    if (record >= m_directionPoints.size())
        return false;
    const DirectionPoints& points = m_directionPoints[record];
    return IsOnDigitisedWireframe(markerIndex % 2 == 0 ? points.first.outline : points.second.outline);
}

void COutlineGroup::DrawDirectionRecords(COutlineDrawParams& params, bool dotted)
{
    if (m_DirectionEnds.empty())
        return;
    // Without a selection list the reference binds to this empty vector, so no marker counts as
    // picked.
    std::vector<DigitizePoint*> none;
    const std::vector<DigitizePoint*>& selection = params.m_pSelection ? *params.m_pSelection : none;
    for (std::size_t i = 0; i < m_DirectionMarkers.size(); ++i) {
        DigitizePoint* marker = m_DirectionMarkers[i];
        const bool picked = std::find(selection.begin(), selection.end(), marker) != selection.end();
        // The marker is moved on a copy, because the stored one must keep its unplaced position.
        // If the shown position were written back, the placement would be applied again at every
        // redraw.
        DigitizePoint shown = *marker;
        shown.SetPoint(ShownDirectionEnd(i / 2, static_cast<int>(i % 2), marker->GetPoint()));
        // The last argument is null because the point is placed already; passing the
        // transformation here would move it twice.
        DrawPointMarker(params, shown, picked ? 1 : 0, nullptr, nullptr);
    }
    std::vector<std::pair<CPoint2D, CPoint2D>> lines;
    // The lines follow the cached ends and the markers their own list, so a record without markers
    // still gets its line.
    for (std::size_t r = 0; r < m_DirectionEnds.size(); ++r)
        lines.emplace_back(
            ShownDirectionEnd(r, 0, m_DirectionEnds[r].end1), ShownDirectionEnd(r, 1, m_DirectionEnds[r].end2));
    if (CRenderer3d* renderer = params.GetViewFlags()) {
        renderer->BeginLines();
        for (const auto& [from, to] : lines)
            renderer->DrawLine(
                params, from, to, kRecordColor, dotted ? CRenderer3d::StippleDot : CRenderer3d::StippleNone, false);
        renderer->EndLines();
        return;
    }
    Surface* surface = params.m_pSurface;
    if (!surface)
        return;
    const Pen previous = surface->CurrentPen();
    surface->SetPen(Pen{kRecordColor, 1, dotted ? PenStyle::Dot : PenStyle::Solid});
    const auto device = [&params](const CPoint2D& p) {
        // Device points are rounded after scaling: 10.9 at zoom 150 is 16.35 and gives 16. The
        // curve rails use `Logical`, which gives 15 for the same value.
        return SurfacePoint{RoundToInt(p.x * params.m_nZoom / 100.0), RoundToInt(p.y * params.m_nZoom / 100.0)};
    };
    for (const auto& [from, to] : lines) {
        const SurfacePoint line[] = {device(from), device(to)};
        surface->Polyline(line);
    }
    surface->SetPen(previous);
}

void COutlineGroup::DrawDecorativeHandles(COutlineDrawParams& params, const DrawContext& context)
{
    // Handles need all of these together: a document, a selected group, the decorative handle mode
    // and a sequin main fill.
    if (!context.document || !params.m_nSelected || context.editMode != kDecorativeHandleMode
        || Style().Params.MainFill.StitchType != CSGFillParams::kSequin)
        return;
    for (const auto& decorations : m_DecorativeObjects)
        decorations->DrawHandles(params, decorations->ListsInUse(HeldPatternLists(*this)), false, false, false);
}

void COutlineGroup::Draw3DGuides(COutlineDrawParams& params, int forceSelected)
{
    CRenderer3d* renderer = params.GetViewFlags();
    if (!renderer)
        return;
    const int wasSelected = params.m_nSelected;
    // This must be worked out before the flag is raised below, since afterwards a forced selection
    // looks the same as a real one.
    const bool byForceOnly = forceSelected && !wasSelected;
    if (forceSelected)
        params.m_nSelected = 1;
    // The pairs are points of the fill outlines, which keep them where they were digitised; the splice lines'
    // wireframes are placed already.
    const CAffineTransformation* placement = GetTransformation();
    const auto placed = [placement](const DigitizePoint& point) { return PlacedPoint(placement, point.GetPoint()); };
    if (params.m_nSelected) {
        // Pruning has to come before the loop, which follows the stored point pointers without
        // testing them.
        PrunePointPairs();
        // Testing `i + 1` keeps the loop inside the list if its length is odd; a last point
        // without a partner is not drawn.
        for (std::size_t i = 0; i + 1 < m_PointPairs.size(); i += 2)
            renderer->DrawLine(params, placed(*m_PointPairs[i]), placed(*m_PointPairs[i + 1]), kPairGuideColor,
                CRenderer3d::StippleNone, false);
        for (const auto& splice : m_SpliceLines) {
            // The splice curves go in without the placement that the pairs get, as a second one
            // would shift them.
            DrawGuide(*renderer, params, splice->LeftCurvePoints(), kSideListGuideColor);
            DrawGuide(*renderer, params, splice->RightCurvePoints(), kSideListGuideColor);
            DrawGuide(*renderer, params, splice->CurvePoints(), kSpliceGuideColor);
        }
    }
    // The blue outlines stand in for a selection that only the wizard asks for; a group that is
    // selected in its own right does not get them here.
    if (byForceOnly && !m_bLocked)
        for (const auto& child : m_children)
            if (!IsSplitLine(child.get()))
                DrawGuide(*renderer, params, PlacedWireframe(*child, placement), kOutlineGuideColor);
    // The parameters belong to the caller and serve the parts drawn afterwards, so the flag goes
    // back to its old value.
    params.m_nSelected = wasSelected;
}

void COutlineGroup::DrawEntryExitMarks(COutlineDrawParams& params, int, int)
{
    // The marks of a fill are its overlay.
    const int wasOverlay = params.m_bOverlayPass;
    // The flag steers DrawDecorations to the overlay even when the caller is in the body pass, and
    // the old value returns afterwards so that the caller's pass goes on unchanged.
    params.m_bOverlayPass = 1;
    DrawDecorations(params);
    params.m_bOverlayPass = wasOverlay;
}

} // namespace corvantia
