/*
 * Carries the colour state of a drawing or stitch-conversion pass through these machine functions.
 * A colour change advances the colour held in the shared params or cursor, so what is handled
 * after it with the same object sees the next colour. Connectors and sequins are drawn when the
 * colour filter and the decoration flag allow it.
 */
#include "objects/core/OutlineDrawParams.h"
#include "objects/functions/MachineFunctions.h"

namespace corvantia {

namespace {

bool PassesColorFilter(const COutlineDrawParams& params)
{
    const int filter = params.GetColorFilter();
    // A negative filter lets any colour through; a filter of 2 passes while the current colour
    // index is 2.
    return filter < 0 || filter == params.GetColorIndex();
}

} // namespace

int CColorChange::AssignColorsFromCursor(CColorDrawParams& cursor)
{
    // The objects after a colour change take the next colour of the palette.
    cursor.StepColor(1);
    CColorInfo colour;
    cursor.GetCurrentColorInfo(colour);
    COutlines::SetColorInfo(&colour, 0);
    return 0;
}

int CColorChange::Draw(COutlineDrawParams& params)
{
    params.StepColor(1);
    return 1;
}

int CColorChange::DrawDesign(COutlineDrawParams& params)
{
    // The colour is stepped in the flagged branch, through Draw; the other branch adds marks and
    // leaves the index alone.
    if (params.GetDecorationFlag())
        return Draw(params);
    DrawEntryExitMarks(params, 0, 0);
    return 1;
}

int CColorChange::ConvertToStitchList(COutlineDrawParams& context)
{
    context.StepColor(1);
    return 0;
}

int CReturnOrigin::DrawDesign(COutlineDrawParams& params)
{
    COutlines* connector = GetConnector();
    if (PassesColorFilter(params) && connector && m_bShowConnectors && params.GetDecorationFlag())
        connector->Draw(params);
    return 1;
}

int CSequin::DrawDesign(COutlineDrawParams& params)
{
    if (params.DrawsObject(this) && PassesColorFilter(params) && params.GetDecorationFlag())
        return Draw(params);
    return 1;
}

int CDesignMarker::DrawDesign(COutlineDrawParams& params)
{
    return Draw(params);
}

} // namespace corvantia
