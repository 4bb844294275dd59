/*
 * Carries placement, width and split between the defaults, a set of single-line columns and the
 * page. While objects are merged the width stays in whole points, so FinishLoading has to follow
 * the last LoadFromObject before the width is shown or stored. Both store methods read the width
 * as display units and convert it back to points. A value on which the objects disagree turns into
 * a marker, -1 or a zero width, and storing skips it.
 */
#include "document/pages/SinglelineValues.h"

#include "objects/columns/Singleline.h"
#include "objects/core/ObjectTypes.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

#include <cmath>
#include <cstdio>

namespace corvantia {

namespace {

constexpr double kFullPercent = 100.0;
constexpr double kCentreShare = 0.5;

const CSingleline* SinglelineOf(const COutlines& object)
{
    return object.ObjectType() == ObjectTypeCode::kSingleLineColumn ? dynamic_cast<const CSingleline*>(&object)
                                                                    : nullptr;
}

} // namespace

std::string CSinglelineValues::SplitText(int split)
{
    char text[64];
    std::snprintf(text, sizeof text, "%3d%% Left, %3d%% Right", 100 - split, split);
    return text;
}

void CSinglelineValues::LoadFromDefaults(const CPrjDefaults& defaults)
{
    width = CurrentHost().Units().FromPoints(PV_COLUMN_WIDTH, defaults.SinglelineWidth, nullptr, false);
    customOffered = defaults.SinglelineMode == 0;
    if (customOffered) {
        placement = defaults.SinglelineRatio != kCentreShare ? kCustom : kCentre;
        // Adding 0.5 before the cast rounds to the nearest percent: 0.29 times 100 falls just
        // below 29 in binary, and a bare cast would give 28.
        split = static_cast<int>(defaults.SinglelineRatio * kFullPercent + 0.5);
    } else {
        placement = kCentre;
    }
    loaded = true;
    m_inPoints = false;
}

bool CSinglelineValues::LoadFromObject(const COutlines& object)
{
    const CSingleline* line = SinglelineOf(object);
    if (!line)
        return false;
    const int position = static_cast<int>(line->m_nPosition);
    const double rounded = std::floor(line->GetWidth() + 0.5);
    if (!loaded) {
        placement = position;
        width = rounded;
        split = line->m_nCustomPercent;
    } else {
        if (placement != position)
            placement = kMixed;
        // Zero is a sticky marker: with widths 30, 40 and 40 the second object sets 0, and the
        // third differs from 0 and sets it again.
        if (width != rounded)
            width = 0.0;
        if (split != line->m_nCustomPercent)
            split = kMixed;
    }
    loaded = true;
    m_inPoints = true;
    return true;
}

void CSinglelineValues::FinishLoading()
{
    if (m_inPoints && width != 0.0)
        width = CurrentHost().Units().FromPoints(PV_COLUMN_WIDTH, width, nullptr, false);
    // Cleared so that a second call does not convert the width again.
    m_inPoints = false;
}

bool CSinglelineValues::StoreToObject(COutlines& object) const
{
    auto* line = const_cast<CSingleline*>(SinglelineOf(object));
    if (!line || !object.HasEditableOutline(false))
        return false;
    if (placement == kCustom && split != kMixed)
        line->m_nCustomPercent = split;
    // A custom placement passes even when the position is unchanged, because the split alone may
    // have changed.
    if (placement != kMixed && (static_cast<int>(line->m_nPosition) != placement || placement == kCustom)) {
        line->m_nPosition = static_cast<std::uint32_t>(placement);
        line->UpdateName();
        line->ValidateStitchType();
    }
    if (width != 0.0)
        line->SetWidth(CurrentHost().Units().ToPoints(PV_COLUMN_WIDTH, width));
    line->GetParamsRecord(line->Style(), line->ObjectType(), 1, 0);
    line->CalcWireframeAt(CPoint2D(0, 0), 4);
    line->GenerateStitches(1);
    return true;
}

void CSinglelineValues::StoreToDefaults(CPrjDefaults& defaults) const
{
    if (width != 0.0)
        defaults.SinglelineWidth = static_cast<int>(CurrentHost().Units().ToPoints(PV_COLUMN_WIDTH, width));
    // Left and right match neither branch, so the ratio already in the defaults survives them.
    if (placement == kCentre)
        defaults.SinglelineRatio = kCentreShare;
    else if (placement == kCustom && split != kMixed)
        defaults.SinglelineRatio = split / kFullPercent;
}

} // namespace corvantia
