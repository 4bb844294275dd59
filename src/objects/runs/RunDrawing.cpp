#include "generator/params/ObjectTypeCodes.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/drawing/Renderer3d.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "platform/host/Surface.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>

namespace corvantia {

namespace {

bool IsPicked(const COutlineDrawParams& params, const DigitizePoint* point)
{
    return params.m_pSelection
        && std::find(params.m_pSelection->begin(), params.m_pSelection->end(), point) != params.m_pSelection->end();
}

/// The stitches that lead the needle to the object come first, while the object shows them.
void DrawLeadingConnector(COutlines& object, COutlineDrawParams& params)
{
    if (COutlines* connector = object.GetConnector(); connector && object.m_bShowConnectors)
        connector->Draw(params);
}

bool InStitchEditing(const COutlineDrawParams& params)
{
    return params.m_pDocument && params.m_pDocument->GetEditingMode() == RunEditing::kStitchEditingMode;
}

} // namespace

int CWalk::Draw(COutlineDrawParams& params)
{
    DrawLeadingConnector(*this, params);
    CRenderer3d* renderer = params.GetViewFlags();
    if (!renderer || m_stitchParam.m_nStitchKind != WalkKind::kJump)
        return COutlines::Draw(params);
    if (m_outlinePts0.empty())
        return 1;
    const bool placed = params.m_transformation.GetCount() > 0;
    renderer->BeginPolyline(params, static_cast<std::int32_t>(params.GetColor()), CRenderer3d::StippleNone, false);
    for (const DigitizePt& point : m_outlinePts0) {
        CPoint2D position = point.GetPoint();
        if (placed)
            params.m_transformation.TransformPoint(position);
        renderer->AddVertex(position);
    }
    renderer->EndPolyline(CRenderer3d::StippleNone);
    return 1;
}

void CWalk::DrawEntryExitMarks(COutlineDrawParams& params, int force, const CGeneralTransformation* transformation)
{
    // The document's modes in which a selected run shows more than its path: its entry and exit handles while
    // points are edited, its stitches while single stitches are, the handles of its decorations while those are.
    constexpr int kPointEditingMode = 1;
    constexpr int kDecorationEditingMode = 4;
    // The path is computed where the run's placement puts it; its points are marked there too.
    DrawPlacedWireframe(m_mainPoints, m_outlinePts0, params, nullptr, transformation, true);
    COru4DocInterface* document = params.m_pDocument;
    if ((!params.m_nSelected && !force) || !document)
        return;
    const int mode = document->GetEditingMode();
    if (mode == kPointEditingMode) {
        // The ends are marked where the placed path is sewn from and to.
        for (DigitizePoint* end : {&m_entryPoint, &m_exitPoint})
            if (IsSet(*end)) {
                DigitizePoint shown = PlacedCopy(*end);
                DrawPointMarker(
                    params, shown, params.m_nSelected && IsPicked(params, end) ? 1 : 0, nullptr, transformation);
            }
    } else if (mode == RunEditing::kStitchEditingMode) {
        DrawStitchMarkers(*this, params, transformation);
    } else if (mode == kDecorationEditingMode && params.m_nSelected && IsPatternKind()) {
        m_decorations.DrawHandles(params, DecorationLists(), false, false, false);
    }
}

int CManual::Draw(COutlineDrawParams& params)
{
    DrawLeadingConnector(*this, params);
    return COutlines::Draw(params);
}

void CManual::DrawEntryExitMarks(COutlineDrawParams& params, int force, const CGeneralTransformation* transformation)
{
    DrawPlacedWireframe(m_mainPoints, m_outlinePts0, params, nullptr, transformation, true);
    if ((params.m_nSelected || force) && InStitchEditing(params))
        DrawStitchMarkers(*this, params, transformation);
}

} // namespace corvantia
