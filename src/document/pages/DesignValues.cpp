/*
 * Carries a design's name and repeat settings to the page's values and back. The first design
 * loaded fills the values and later ones are compared with what is already held, so the call with
 * `first` set has to come before the others. Each value has a mark of its own for mixed, and
 * storing skips a value that still carries it. The layout across is not read from the design but
 * worked out from the column count at the end of each load.
 */
#include "document/pages/DesignValues.h"

#include "objects/core/design/Design.h"

namespace corvantia {

namespace {

/// One needle covers a quarter of a needle value.
constexpr int kNeedlesPerValue = 4;

// A mixed value stays mixed: row counts of 2, 3 and 3 give 2, then the mark, and the mark again
// because it differs from 3.
template <typename T> void Merge(T& value, const T& other, const T& mixed)
{
    if (value != other)
        value = mixed;
}

} // namespace

std::string CDesignValues::NeedleText(int needles)
{
    std::string count;
    if (needles == 0)
        count = "Disabled";
    else if (needles != PageMixed::kInt)
        count = std::to_string(kNeedlesPerValue * needles) + "/" + std::to_string(kNeedlesPerValue);
    return "Needles (" + count + ")";
}

void CDesignValues::Load(const CDesign& design, bool first)
{
    const CRepeatParams& repeat = design.RepeatParams();
    const int kind = static_cast<int>(repeat.mode);
    if (first) {
        name = design.GetName();
        repeatKind = kind;
        needles = repeat.needleRepeat;
        countAcross = repeat.columns;
        countDown = repeat.rows;
        spacingAcross = repeat.columnSpacing;
        spacingDown = repeat.rowSpacing;
        preview = repeat.counted;
    } else {
        Merge(name, design.GetName(), std::string());
        Merge(repeatKind, kind, kMixedKind);
        Merge(needles, repeat.needleRepeat, PageMixed::kInt);
        Merge(countAcross, repeat.columns, PageMixed::kInt);
        Merge(countDown, repeat.rows, PageMixed::kInt);
        Merge(spacingAcross, repeat.columnSpacing, PageMixed::kDouble);
        Merge(spacingDown, repeat.rowSpacing, PageMixed::kDouble);
        Merge(preview, repeat.counted, kMixedPreview);
    }
    // Copies across show as a count; a single column as none.
    across = countAcross == 1 ? Across::Disabled : Across::Count;
}

void CDesignValues::Store(CDesign& design) const
{
    CRepeatParams& repeat = design.RepeatParams();
    if (repeatKind != kMixedKind)
        repeat.mode = static_cast<RepeatMode>(repeatKind);
    if (needles != PageMixed::kInt)
        repeat.needleRepeat = needles;
    // Disabled wins over any count still held, so a count of 5 with the layout off is stored as
    // one column. A mixed count loads as Count and therefore leaves the columns alone.
    if (across == Across::Disabled)
        repeat.columns = 1;
    else if (countAcross != PageMixed::kInt)
        repeat.columns = countAcross;
    if (countDown != PageMixed::kInt)
        repeat.rows = countDown;
    if (spacingAcross != PageMixed::kDouble)
        repeat.columnSpacing = spacingAcross;
    if (spacingDown != PageMixed::kDouble)
        repeat.rowSpacing = spacingDown;
    if (preview != kMixedPreview)
        repeat.counted = preview;
    if (!name.empty() && name != design.GetName())
        design.SetName(name);
    // Comes last because it has to see the mode, counts and spacings written above.
    design.ApplyRepeatSpacing();
}

} // namespace corvantia
