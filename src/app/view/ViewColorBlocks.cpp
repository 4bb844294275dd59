#include "app/view/Oru4View.h"
#include "colors/ColorInfo.h"
#include "colors/Oru4Palette.h"
#include "document/Oru4Doc.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"

#include <algorithm>

namespace corvantia {

namespace {

/// Pixels added around a colour's area so that pens and stitch ends at its edge are redrawn too.
constexpr int kColorBlockMargin = 18;

} // namespace

QRect COru4View::ColorBlockArea(int index, bool skipHidden)
{
    const int paletteSize = std::max(1, m_document.GetProjectPalette()->GetNumColors());
    // The drawing moves to the next palette entry at every colour change, wrapping after the last entry; the walk
    // counts the changes the same way so that each object knows which entries its blocks are drawn in.
    CColorInfo running;
    running.m_nColor = CColorInfo::NoColor;
    int counter = 0;
    QRect area;
    for (const auto& design : m_document.Designs()) {
        for (int i = 0; i < design->GetChildCount(); ++i) {
            COutlines* object = design->GetChild(i);
            const bool changesFirst = running.m_nColor != CColorInfo::NoColor && object->GetColorCount() > 0
                && !object->IsVectorObject() && !object->GetColorInfo(0)->IsEqual(running);
            const int first = counter + (changesFirst ? 1 : 0);
            counter += object->MergeColorInfo(running);
            if ((object->ObjectType() & ObjectTypeCode::kStitchFamily) == 0 || (skipHidden && object->m_bHidden))
                continue;
            bool sews = false;
            for (int block = first; block <= counter && !sews; ++block)
                sews = block % paletteSize == index;
            CRect2D bounds;
            if (sews && object->GetBoundingRect(bounds, 0))
                area |= DeviceRectOf(bounds);
        }
    }
    if (area.isEmpty())
        return area;
    return area.adjusted(-kColorBlockMargin, -kColorBlockMargin, kColorBlockMargin, kColorBlockMargin);
}

bool COru4View::RedrawCurrentColorBlock()
{
    const int index = m_document.GetColorEditIndex();
    if (index < 0 || index == COru4Palette::BackgroundIndex)
        return false;
    // Only the objects sewn in the colour change; an unused colour has nothing to redraw.
    const QRect area = ColorBlockArea(index, true);
    InvalidateDevice(&area);
    return true;
}

} // namespace corvantia
