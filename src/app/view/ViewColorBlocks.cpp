#include "app/view/ColorBlockWalk.h"
#include "app/view/DesignDrawPass.h"
#include "app/view/Oru4View.h"
#include "app/view/ViewRenderer.h"
#include "colors/ColorInfo.h"
#include "colors/Oru4Palette.h"
#include "document/Oru4Doc.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"

#include <algorithm>
#include <utility>

namespace corvantia {

namespace {

/// Pixels added around a colour's area so that pens and stitch ends at its edge are redrawn too.
constexpr int kColorBlockMargin = 18;

bool IsStitchObject(const COutlines& object)
{
    return (object.ObjectType() & ObjectTypeCode::kStitchFamily) != 0;
}

} // namespace

int COru4View::PaletteSize() const
{
    return std::max(1, m_document.GetProjectPalette()->GetNumColors());
}

QRect COru4View::ColorBlockArea(int index, bool skipHidden)
{
    CColorBlockWalk walk(PaletteSize());
    QRect area;
    for (const auto& design : m_document.Designs()) {
        for (int i = 0; i < design->GetChildCount(); ++i) {
            COutlines* object = design->GetChild(i);
            const CColorBlockWalk::Blocks blocks = walk.Next(*object);
            if (!IsStitchObject(*object) || (skipHidden && object->m_bHidden) || !walk.Sews(blocks, index))
                continue;
            CRect2D bounds;
            if (object->GetBoundingRect(bounds, 0))
                area |= DeviceRectOf(bounds);
        }
    }
    if (area.isEmpty())
        return area;
    return area.adjusted(-kColorBlockMargin, -kColorBlockMargin, kColorBlockMargin, kColorBlockMargin);
}

bool COru4View::IsDrawnOverEverything(int index)
{
    // Drawing the blocks of one palette entry again over the picture gives what a full redraw gives only when
    // nothing is drawn after them: from the first object sewn in the entry on, every shown object sews in that
    // entry alone and in one colour, draws its stitches one by one (no group drawn whole, no point markers drawn
    // inverted) and is no artwork. A design shown in several copies draws its copies over one another.
    CColorBlockWalk walk(PaletteSize());
    bool reached = false;
    for (const auto& design : m_document.Designs()) {
        if (design->ShowsRepeatCopies())
            return false;
        for (int i = 0; i < design->GetChildCount(); ++i) {
            COutlines* object = design->GetChild(i);
            const CColorBlockWalk::Blocks blocks = walk.Next(*object);
            if (object->m_bHidden)
                continue;
            reached = reached || (IsStitchObject(*object) && walk.Sews(blocks, index));
            if (!reached)
                continue;
            if (!walk.SewsOnly(blocks, index))
                return false;
            if (IsMachineFunctionType(object->ObjectType()))
                continue;
            // An object of several colours draws its later colours over its first: its blocks are not counted
            // apart reliably when it opens the design, so it is redrawn in full.
            if (!IsStitchObject(*object) || object->m_bShowExpandedPoints || DrawsWholeObject(object)
                || object->GetColorCount() > 1)
                return false;
        }
    }
    return reached;
}

void COru4View::RedrawCurrentColorBlock()
{
    const int index = m_document.GetColorEditIndex();
    // No colour, or the background, shows everywhere: the whole view is drawn again, and nothing is forgotten.
    if (index < 0 || index == COru4Palette::BackgroundIndex) {
        InvalidateDevice(nullptr);
        return;
    }
    // Only the objects sewn in the colour change; an unused colour has nothing to redraw.
    const QRect area = ColorBlockArea(index, true);
    if (m_nRedrawColor >= 0 && m_nRedrawColor != index) {
        // Another colour was waiting to be drawn alone: its area is drawn again in full.
        const QRect pending = std::exchange(m_rcRedrawColor, QRect());
        m_nRedrawColor = -1;
        InvalidateDevice(&pending);
    }
    if (area.isEmpty())
        return;
    // A colour whose blocks are drawn last is drawn again alone, over what the picture holds; any other colour,
    // or one that waits beside other areas to be drawn, has its area drawn again in all colours.
    if (!m_rcDirty.isEmpty() || !IsDrawnOverEverything(index)) {
        InvalidateDevice(&area);
        return;
    }
    const QRect client(QPoint(0, 0), m_picture.size());
    m_rcRedrawColor = area.intersected(client);
    m_nRedrawColor = m_rcRedrawColor.isEmpty() ? -1 : index;
    if (m_nRedrawColor >= 0)
        ScheduleIdleDrawing();
}

void COru4View::RedrawChangedColor()
{
    const int index = m_document.ChangedColorIndex();
    // No single colour, or the palette's last entry, is shown in full.
    if (index < 0 || index >= PaletteSize() - 1) {
        InvalidateDevice(nullptr);
        return;
    }
    const QRect area = ColorBlockArea(index, false);
    InvalidateDevice(&area);
}

void COru4View::TakePendingColorIntoDirtyArea()
{
    if (m_nRedrawColor < 0)
        return;
    m_rcDirty = m_rcDirty.united(m_rcRedrawColor);
    m_rcRedrawColor = QRect();
    m_nRedrawColor = -1;
}

bool COru4View::CanDrawOneColor() const
{
    // Threads drawn through the renderer come as a whole picture, and the player shows only part of the design:
    // both need a full pass.
    return !CViewRenderer::ShowsThreads(m_document) && !PlayerLimitsDrawing();
}

} // namespace corvantia
