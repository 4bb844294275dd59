#include "generator/params/ObjectTypeCodes.h"
#include "geometry/transform/AffineTransformation.h"
#include "geometry/transform/GeneralTransformation.h"
#include "objects/columns/Column.h"
#include "objects/columns/ColumnRails.h"
#include "objects/core/DecorativeOutput.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/drawing/Renderer3d.h"
#include "objects/fills/FillOutline.h"
#include "platform/host/Prompts.h"
#include "platform/host/Surface.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// The document's edit modes that change what a digitised column shows besides its rails.
constexpr int kNoEditMode = 0;
constexpr int kPointEditMode = 1;
constexpr int kStitchEditMode = 3;
constexpr int kDecorativeEditMode = 4;
constexpr int kDirectionEditMode = 7;

constexpr ColorRef kSelectedPen = MakeColorRef(0, 0, 255);
constexpr ColorRef kBlackPen = MakeColorRef(0, 0, 0);

int EditModeOf(const COutlineDrawParams& params)
{
    return params.m_pDocument ? params.m_pDocument->GetEditingMode() : kNoEditMode;
}

bool IsPicked(const COutlineDrawParams& params, const DigitizePoint* point)
{
    return params.m_pSelection
        && std::find(params.m_pSelection->begin(), params.m_pSelection->end(), point) != params.m_pSelection->end();
}

/// Whether the column is drawn as the selected or highlighted object, or always shows its points.
bool ShowsHandles(const CColumn& column, const COutlineDrawParams& params)
{
    return params.m_nSelected != 0 || params.m_nHighlight != 0 || column.m_bShowWireframePoints;
}

bool IsXorPass(const COutlineDrawParams& params)
{
    if (const CRenderer3d* renderer = params.GetViewFlags())
        return renderer->IsXorDrawing() != 0;
    return params.m_pSurface && params.m_pSurface->CurrentRasterMode() == RasterMode::NotXor;
}

SurfacePoint Scaled(const CPoint2D& p, int zoom)
{
    return {
        static_cast<int>(std::floor(p.x * zoom / 100.0 + 0.5)), static_cast<int>(std::floor(p.y * zoom / 100.0 + 0.5))};
}

/// The line across one pair of a point-pair column, from the first rail's point to its partner.
struct PairLine {
    CPoint2D from;
    CPoint2D to;
    bool picked = false;
};

/// Draws the pair lines in two passes, the pairs without a picked point first; a pass that inverts what it draws
/// draws only the picked pairs, the ones that a drag moves.
void DrawPairLines(const std::vector<PairLine>& lines, COutlineDrawParams& params, ColorRef colour)
{
    CRenderer3d* renderer = params.GetViewFlags();
    Surface* surface = params.m_pSurface;
    const bool anyPicked = std::any_of(lines.begin(), lines.end(), [](const PairLine& l) { return l.picked; });
    const bool xorPass = IsXorPass(params) && anyPicked;
    const Pen previous = surface ? surface->CurrentPen() : Pen{};
    if (surface && !renderer)
        surface->SetPen(Pen{colour, 1, PenStyle::Solid});
    for (const bool pickedPass : {false, true}) {
        if (pickedPass == false && xorPass)
            continue;
        for (const PairLine& line : lines) {
            if (line.picked != pickedPass)
                continue;
            if (renderer) {
                renderer->DrawLine(
                    params, line.from, line.to, static_cast<std::int32_t>(colour), CRenderer3d::StippleNone, false);
                continue;
            }
            const SurfacePoint segment[] = {Scaled(line.from, params.m_nZoom), Scaled(line.to, params.m_nZoom)};
            surface->Polyline(segment);
        }
    }
    if (surface && !renderer)
        surface->SetPen(previous);
}

} // namespace

void CColumn::DrawRails(COutlineDrawParams& params, const void* caller, const CGeneralTransformation* transformation)
{
    // The view marks the points of the rails as their editable parts; drawing the markers here as well would
    // invert them a second time, so the rails go without them and only the curve handles are added.
    const DigitizePointList unmarked;
    DrawWireframe(unmarked, m_outlinePts1, params, caller, transformation);
    DrawWireframe(unmarked, m_outlinePts2, params, caller, transformation);
    // The curve handles of the rails go where the rails are shown: through the given placement, else the column's.
    const CGeneralTransformation* handlesPlacement = transformation ? transformation : m_pTransformation;
    if (EditModeOf(params) != kDirectionEditMode)
        for (const DigitizePointList* rail : {&m_rail1Points, &m_rail2Points})
            DrawHandles(params, *rail, handlesPlacement, caller);
}

void CColumn::PrepareSequinEditing(const COutlineDrawParams& params)
{
    // Sequin decorations are edited on the pieces that applying them lays out; they are laid out once, when the
    // decorative editing first shows them.
    if (!IsDecorativeMode1() || EditModeOf(params) != kDecorativeEditMode)
        return;
    if (!m_pRootFillOutline)
        CreateDecorativeHandles();
    if (!m_pRootFillOutline || m_pRootFillOutline->Pieces())
        return;
    // Generating again may give the column a new frame, so the pieces are gathered apart first.
    WaitCursor wait;
    CCmplxFillOutline::PieceList pieces;
    ApplyDecorativeParams(*this, pieces);
    if (!m_pRootFillOutline)
        CreateDecorativeHandles();
    if (m_pRootFillOutline)
        m_pRootFillOutline->MakePieces() = std::move(pieces);
}

void CColumn::DrawModeHandles(
    COutlineDrawParams& params, const void* caller, const CGeneralTransformation* transformation)
{
    const int mode = EditModeOf(params);
    if (ShowsHandles(*this, params) && params.m_pDocument) {
        if (mode == kDirectionEditMode) {
            // A two-rail column is given no lines of its own, and marking its lines made would change how it is
            // sewn; so drawing leaves one without lines as it is, and the lines come from editing them.
            if (m_bHasDirectionPoints || ObjectType() != ObjectTypeCode::kColumnFree)
                DrawDirectionPoints(params, nullptr, false, transformation);
        } else if (mode == kStitchEditMode) {
            DrawStitchMarkers(*this, params, transformation);
        } else if (mode == kPointEditMode) {
            DrawDirectionPoints(params, nullptr, true, transformation);
            const bool highlighted = params.m_nHighlight != 0 || params.m_nSelected != 0;
            const CGeneralTransformation* endsPlacement = transformation ? transformation : m_pTransformation;
            for (DigitizePoint* point : {&m_EntryPoint, &m_ExitPoint})
                if (IsSet(*point))
                    DrawPointMarker(params, *point, highlighted && IsPicked(params, point) ? 1 : 0,
                        const_cast<void*>(caller), endsPlacement);
        }
    }
    PrepareSequinEditing(params);
    if (m_pRootFillOutline)
        m_pRootFillOutline->DrawEditHandles(params, caller, transformation);
    for (const auto& object : m_auxList)
        if (auto* line = dynamic_cast<COutlines*>(object.get()))
            line->DrawEditHandles(params, caller, transformation);
}

void CColumn1::DrawEditHandles(
    COutlineDrawParams& params, const void* caller, const CGeneralTransformation* transformation)
{
    if (!params.m_pSurface && !params.GetViewFlags())
        return;
    DrawRails(params, caller, transformation);
    const int mode = EditModeOf(params);
    const bool pairMode = mode == kNoEditMode || mode == kPointEditMode || (caller && mode != kDirectionEditMode);
    const bool shown = params.m_nSelected != 0 || params.m_nHighlight != 0 || transformation || m_bShowWireframePoints;
    if (pairMode && shown) {
        const std::vector<DigitizePoint*> first = PairPoints(m_rail1Points);
        const std::vector<DigitizePoint*> second = PairPoints(m_rail2Points);
        const auto shownAt = [this, transformation](const DigitizePoint& point) {
            CPoint2D p = Placed(point);
            if (transformation)
                transformation->TransformPoint(p);
            return p;
        };
        std::vector<PairLine> lines;
        for (std::size_t i = 0; i < first.size() && i < second.size(); ++i)
            lines.push_back(
                {shownAt(*first[i]), shownAt(*second[i]), IsPicked(params, first[i]) || IsPicked(params, second[i])});
        const bool drawnSelected = params.m_nSelected == 1 || params.m_nHighlight == 1;
        DrawPairLines(lines, params, drawnSelected ? kSelectedPen : kBlackPen);
    }
    DrawModeHandles(params, caller, transformation);
}

void CColumn2::DrawEditHandles(
    COutlineDrawParams& params, const void* caller, const CGeneralTransformation* transformation)
{
    if (!params.m_pSurface && !params.GetViewFlags())
        return;
    DrawRails(params, caller, transformation);
    DrawModeHandles(params, caller, transformation);
}

} // namespace corvantia
