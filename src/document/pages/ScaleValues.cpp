/*
 * Keeps the scale page's sizes, percentages and stitch adjustments consistent, and applies them to
 * the objects of the page context. TakeContextSize sets the starting size that all later
 * conversions between size and percentage refer to, so it has to run before the change handlers.
 * KindsOfContext tells which stitch kinds are present, and Validate checks the ranges. Apply asks
 * to unlock objects, opens one undo step and sends each object through ScaleObject, which fits its
 * outline to the new rectangle and then lets AdjustObject change its stitch parameters and
 * generate it again.
 */
#include "document/pages/ScaleValues.h"

#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "document/pages/PageContext.h"
#include "document/pages/PageExchange.h"
#include "document/pages/PositionChange.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/fills/CmplxFill.h"
#include "objects/runs/Walk.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <cmath>
#include <memory>
#include <vector>

namespace corvantia {

namespace {

// The column settings of a context with only expanded stitches live under these keys and not in
// the project defaults. The offsets are kept in whole points, the percentages as whole numbers.
constexpr const char* kOptionsSection = "Options";
constexpr const char* kXPercentKey = "EP_XColPct";
constexpr const char* kYPercentKey = "EP_YColPct";
constexpr const char* kXPointsKey = "EP_XColPts";
constexpr const char* kYPointsKey = "EP_YColPts";
constexpr const char* kLockKey = "EP_bLockPct";
constexpr int kColumnFillStitch = 1;
constexpr int kWireframeAtOrigin = 4;
constexpr int kGenerateAll = 1;
// The limits for Validate. Column offsets are compared as the page holds them, in display units.
constexpr double kSmallestColumnPercent = 10.0;
constexpr double kLargestColumnPercent = 1000.0;
constexpr double kLargestColumnOffset = 500.0;
constexpr double kSmallestPull = 90.0;
constexpr double kLargestPull = 110.0;
constexpr double kLargestPullOffset = 300.0;

const CMeasurements& Units()
{
    return CurrentHost().Units();
}

/// The context's objects, every design's children in the all-designs mode.
std::vector<COutlines*> ContextObjects()
{
    // The list may contain null entries, which is why the callers test each object before using
    // it.
    const CPageContext& context = PageContext();
    if (context.mode != PageMode::kAllDesigns || !context.document)
        return context.objects;
    std::vector<COutlines*> all;
    for (const auto& design : context.document->Designs())
        for (const auto& child : design->Children())
            all.push_back(child.get());
    return all;
}

bool IsExpanded(const COutlines& object)
{
    return object.ObjectType() == ObjectTypeCode::kExpandedStitches;
}

/// A percentage of a page factor applied to a value: `value x percent / 100`.
double TimesPercent(double value, int percent)
{
    return value * percent / CScaleValues::kFullPercent;
}

/// A spacing at a density percentage: a denser stitch spaces its rows closer.
double SpacingAt(double spacing, int densityPercent)
{
    // At 200 percent a spacing of 4 becomes 2, and at 50 percent it becomes 8. A percentage of
    // zero or below leaves the spacing alone, which also avoids dividing by zero.
    return densityPercent > 0 ? spacing * CScaleValues::kFullPercent / densityPercent : spacing;
}

/// The rounding half away from zero of the scaled rectangle's edges.
double RoundedEdge(double edge, double factor)
{
    return std::round(edge * factor);
}

} // namespace

ScaleKinds CScaleValues::KindsOfContext()
{
    ScaleKinds kinds;
    // The counters point straight into the result, so each AddStitchCounts call below adds to it
    // directly; the two null slots collect nothing.
    const StitchCounters counters{nullptr, &kinds.column, &kinds.columnFill, &kinds.fill, &kinds.walk, nullptr};
    bool onlyExpanded = true;
    bool any = false;
    for (COutlines* object : ContextObjects()) {
        if (!object)
            continue;
        any = true;
        object->AddStitchCounts(counters);
        const int type = object->ObjectType();
        const bool expanded = IsExpanded(*object);
        // A machine function is recognised by a bit of the type, while the other types here are
        // compared as whole codes.
        const bool function = (type & ObjectTypeCode::kMachineFunction) != 0;
        // Machine functions do not spoil an otherwise expanded selection, as they are let through
        // beside the expanded stitches.
        onlyExpanded = onlyExpanded && (expanded || function);
        kinds.expandedStitches = kinds.expandedStitches || expanded;
        kinds.columnWidth = kinds.columnWidth || expanded || object->IsColumnObject()
            || type == ObjectTypeCode::kLettering || type == ObjectTypeCode::kOutlineGroup;
        kinds.pullCompensation = kinds.pullCompensation || expanded || type == ObjectTypeCode::kComplexFill;
    }
    // The flag starts out true, so without the check for any object an empty context would pass as
    // expanded stitches only.
    kinds.onlyExpanded = any && onlyExpanded;
    return kinds;
}

bool CScaleValues::TakeContextSize()
{
    CRect2D rect;
    if (!GetPageContextRect(rect))
        return false;
    // The height below is top minus bottom because y grows upwards. Both sizes are kept twice: the
    // start value stays fixed while the page edits the other. When the context has no rectangle,
    // nothing is touched.
    startWidth = width = Units().FromPoints(PV_DESIGN_SIZE, rect.right - rect.left, nullptr, false);
    startHeight = height = Units().FromPoints(PV_DESIGN_SIZE, rect.top - rect.bottom, nullptr, false);
    horizontal = vertical = kFullPercent;
    return true;
}

void CScaleValues::LoadFromDefaults(const CPrjDefaults& defaults, bool onlyExpanded)
{
    // Expanded stitches take their column values from the profile, with 100 percent, no offset and
    // locked axes as fallbacks. This branch leaves the minimum width as it is.
    if (onlyExpanded) {
        const SettingsProfile& profile = CurrentHost().Profile();
        columnX = profile.GetInt(kOptionsSection, kXPercentKey, static_cast<int>(kFullPercent));
        columnY = profile.GetInt(kOptionsSection, kYPercentKey, static_cast<int>(kFullPercent));
        columnXOffset
            = Units().FromPoints(PV_COLUMN_WIDTH, profile.GetInt(kOptionsSection, kXPointsKey, 0), nullptr, false);
        columnYOffset
            = Units().FromPoints(PV_COLUMN_WIDTH, profile.GetInt(kOptionsSection, kYPointsKey, 0), nullptr, false);
        lockXY = profile.GetInt(kOptionsSection, kLockKey, 1) != 0;
    } else {
        const CStitchParam& p = defaults.StitchParams;
        columnX = p.m_dXPullComp;
        columnY = p.m_dYPullComp;
        columnXOffset = Units().FromPoints(PV_COLUMN_WIDTH, p.m_dXPullOffset, nullptr, false);
        columnYOffset = Units().FromPoints(PV_COLUMN_WIDTH, p.m_dYPullOffset, nullptr, false);
        minimumWidth = Units().FromPoints(PV_COLUMN_WIDTH, p.m_dMinColWidth, nullptr, false);
        // The lock is not stored for this case but derived: it is on when both axes have the same
        // percentage and the same offset.
        lockXY = columnX == columnY && columnXOffset == columnYOffset;
    }
    pullPercent = defaults.FillStitchLengthPercent;
    pullOffset = defaults.FillOffset;
}

void CScaleValues::StoreToDefaults(CPrjDefaults& defaults, bool onlyExpanded) const
{
    // A mixed value means the user did not settle on one number, so the default keeps its own.
    if (pullPercent != kMixed)
        defaults.FillStitchLengthPercent = pullPercent;
    if (pullOffset != kMixed)
        defaults.FillOffset = pullOffset;
    if (onlyExpanded) {
        SettingsProfile& profile = CurrentHost().Profile();
        // Percentages are cut to whole numbers: 112.5 is kept as 112.
        profile.WriteInt(kOptionsSection, kXPercentKey, static_cast<int>(columnX));
        profile.WriteInt(kOptionsSection, kYPercentKey, static_cast<int>(columnY));
        profile.WriteInt(
            kOptionsSection, kXPointsKey, static_cast<int>(Units().ToPoints(PV_COLUMN_WIDTH, columnXOffset)));
        profile.WriteInt(
            kOptionsSection, kYPointsKey, static_cast<int>(Units().ToPoints(PV_COLUMN_WIDTH, columnYOffset)));
        profile.WriteInt(kOptionsSection, kLockKey, lockXY ? 1 : 0);
        // Leaves before the stitch parameters, so the column values of expanded stitches never
        // reach the project defaults.
        return;
    }
    CStitchParam& p = defaults.StitchParams;
    if (columnX != 0.0 && columnX != kFullPercent)
        p.m_dXPullComp *= columnX / kFullPercent;
    if (columnY != 0.0 && columnY != kFullPercent)
        p.m_dYPullComp *= columnY / kFullPercent;
    if (columnXOffset != 0.0)
        p.m_dXPullOffset += Units().ToPoints(PV_COLUMN_WIDTH, columnXOffset);
    if (columnYOffset != 0.0)
        p.m_dYPullOffset += Units().ToPoints(PV_COLUMN_WIDTH, columnYOffset);
    p.m_dMinColWidth = Units().ToPoints(PV_COLUMN_WIDTH, minimumWidth);
}

void CScaleValues::HorizontalChanged()
{
    // Always computed from the starting width and not from the current one, so repeated edits do
    // not pile up rounding: a start of 80 at 150 percent gives 120, and going back to 100 percent
    // gives 80 again.
    width = Units().Round(PV_DESIGN_SIZE, static_cast<float>(horizontal) * startWidth / kFullPercent);
    if (!proportional)
        return;
    vertical = horizontal;
    height = Units().Round(PV_DESIGN_SIZE, static_cast<float>(vertical) * startHeight / kFullPercent);
}

void CScaleValues::VerticalChanged()
{
    height = Units().Round(PV_DESIGN_SIZE, static_cast<float>(vertical) * startHeight / kFullPercent);
    if (!proportional)
        return;
    horizontal = vertical;
    width = Units().Round(PV_DESIGN_SIZE, static_cast<float>(horizontal) * startWidth / kFullPercent);
}

void CScaleValues::WidthChanged()
{
    // Rounds the percentage to two decimals, the second factor of 100 serving as the hundredths: a
    // width of 100 from a start of 300 gives 33.33. An object without width keeps its percentage,
    // as there is nothing to divide by.
    if (startWidth > 0.0)
        horizontal = std::floor(width * kFullPercent / startWidth * kFullPercent + 0.5) / kFullPercent;
    if (!proportional)
        return;
    // Only the other axis is computed again; the width stays exactly as the user typed it.
    vertical = horizontal;
    height = Units().Round(PV_DESIGN_SIZE, static_cast<float>(vertical) * startHeight / kFullPercent);
}

void CScaleValues::HeightChanged()
{
    // The same two-decimal rounding as for the width, and a flat object keeps its vertical
    // percentage.
    if (startHeight > 0.0)
        vertical = std::floor(height * kFullPercent / startHeight * kFullPercent + 0.5) / kFullPercent;
    if (!proportional)
        return;
    horizontal = vertical;
    width = Units().Round(PV_DESIGN_SIZE, static_cast<float>(horizontal) * startWidth / kFullPercent);
}

// Ticking the box has to bring both axes to one percentage, and the axis the user changed should
// win. With 100 and 150 both become 150; with 120 and 150 neither is untouched, and the horizontal
// 120 wins.
void CScaleValues::ProportionalTicked()
{
    if (horizontal == vertical)
        return;
    if (horizontal == kFullPercent) {
        horizontal = vertical;
        width = Units().Round(PV_DESIGN_SIZE, static_cast<float>(horizontal) * startWidth / kFullPercent);
    } else {
        vertical = horizontal;
        height = Units().Round(PV_DESIGN_SIZE, static_cast<float>(vertical) * startHeight / kFullPercent);
    }
}

int CScaleValues::Validate() const
{
    struct Range {
        double value;
        double low;
        double high;
    };
    // The order is part of the result: Validate returns the place of the first bad entry, counted
    // from one, so 1 is the width, 3 the horizontal column percentage and 8 the pull offset.
    // Inserting an entry renumbers those behind it. Mixed values are checked as 100 percent or
    // zero offset, which are within range.
    const Range ranges[] = {{width, 0.0, kLargestSize}, {height, 0.0, kLargestSize},
        {columnX, kSmallestColumnPercent, kLargestColumnPercent},
        {columnY, kSmallestColumnPercent, kLargestColumnPercent},
        {columnXOffset, -kLargestColumnOffset, kLargestColumnOffset},
        {columnYOffset, -kLargestColumnOffset, kLargestColumnOffset},
        {pullPercent == kMixed ? kFullPercent : pullPercent, kSmallestPull, kLargestPull},
        {pullOffset == kMixed ? 0.0 : pullOffset, -kLargestPullOffset, kLargestPullOffset}};
    int field = 1;
    for (const Range& range : ranges) {
        // CheckRange itself warns the user, so stopping here keeps it to one message; zero after
        // the loop means that all values passed.
        if (!CheckRange(range.value, range.low, range.high))
            return field;
        ++field;
    }
    return 0;
}

// True when the column and pull values would change nothing. Mixed counts as neutral, since it
// leaves the objects' own values alone.
bool CScaleValues::NeutralColumnWidth() const
{
    return columnX == kFullPercent && columnY == kFullPercent && columnXOffset == 0.0 && columnYOffset == 0.0
        && minimumWidth == 0.0 && (pullOffset == kMixed || pullOffset == 0.0)
        && (pullPercent == kMixed || pullPercent == kFullPercent);
}

void CScaleValues::AdjustObject(COutlines& object) const
{
    CStitchParam& p = object.m_stitchParam;
    const double xOffset = Units().ToPoints(PV_COLUMN_WIDTH, columnXOffset);
    const double yOffset = Units().ToPoints(PV_COLUMN_WIDTH, columnYOffset);
    const double minWidth = Units().ToPoints(PV_COLUMN_WIDTH, minimumWidth);
    // Percentages multiply what the object has: a compensation of 110 at 120 percent becomes 132.
    // Zero is skipped like 100, so an unset percentage cannot wipe out the value.
    if (columnX != 0.0 && columnX != kFullPercent)
        p.m_dXPullComp *= columnX / kFullPercent;
    if (columnY != 0.0 && columnY != kFullPercent)
        p.m_dYPullComp *= columnY / kFullPercent;
    // Offsets are added to the object's own while the minimum width replaces it, so running this
    // twice on an object would add the offsets twice.
    p.m_dXPullOffset += xOffset;
    p.m_dYPullOffset += yOffset;
    p.m_dMinColWidth = minWidth;
    const int type = object.ObjectType();
    if (type == ObjectTypeCode::kComplexFill) {
        // For complex fills a definite pull percentage replaces the stored one and is not
        // multiplied into it. A definite offset other than zero likewise replaces both offsets,
        // including what was just added above, so this has to come after the additions.
        if (pullPercent != kMixed && pullPercent != kFullPercent)
            p.m_dLegacyPullComp = pullPercent;
        if (pullOffset != kMixed && pullOffset != 0.0)
            p.m_dXPullOffset = p.m_dYPullOffset = pullOffset;
    }

    // Expanded stitches are changed directly by these two calls, each skipped when its values are
    // neutral. The return keeps them out of the common ending, which would calculate a wireframe
    // and generate stitches.
    if (auto* expanded = dynamic_cast<CExpStitch*>(&object)) {
        if (!NeutralColumnWidth())
            expanded->ChangeColumnWidth(columnX, columnY, xOffset, yOffset, minWidth, nullptr,
                pullPercent == kMixed ? kFullPercent : pullPercent, pullOffset == kMixed ? 0.0 : pullOffset);
        // The densities and the fill length are whole percentages, so 100 can be compared exactly.
        if (columnDensity != 100 || fillDensity != 100 || fillLength != 100)
            expanded->ProcessStitches(columnDensity, fillDensity, kFullPercent, fillLength, 1.0, 1.0);
        return;
    }
    if (type == ObjectTypeCode::kOutlineGroup) {
        // Outline groups keep their fill in their style record, at single precision.
        CStyleDefaults& style = object.Style();
        CSGFillParams& fill = style.Params.MainFill;
        fill.StLength = static_cast<float>(TimesPercent(fill.StLength, fillLength));
        fill.Density = static_cast<float>(SpacingAt(fill.Density, fillDensity));
        CSGPullCompParams& pull = style.Params.PullCompensation;
        if (columnX != 0.0 && columnX != kFullPercent)
            pull.XPullComp = static_cast<float>(pull.XPullComp * columnX / kFullPercent);
        if (columnY != 0.0 && columnY != kFullPercent)
            pull.YPullComp = static_cast<float>(pull.YPullComp * columnY / kFullPercent);
        pull.XPullOffset += xOffset;
        pull.YPullOffset += yOffset;
    } else if (object.IsColumnOrFill()) {
        // A column stitched as fill is governed by its stitch length, other column stitches by
        // their row spacing, so only the matching percentage is used.
        const bool columnFill = p.m_nStitchKind == kColumnFillStitch;
        if (columnFill)
            p.m_dStitchLength = TimesPercent(p.m_dStitchLength, columnFillLength);
        else
            p.m_dDensity = SpacingAt(p.m_dDensity, columnDensity);
        // The automatic table has the same meaning as the single value above, a length or a
        // spacing, and has to be scaled by the same rule.
        if (p.m_bAutoDensity)
            for (double& entry : p.m_autoDensityTable)
                entry = columnFill ? TimesPercent(entry, columnFillLength) : SpacingAt(entry, columnDensity);
    } else if (type == ObjectTypeCode::kComplexFill) {
        // Density and length run in opposite directions: at 125 percent a spacing of 4 drops to
        // 3.2, while a stitch length of 40 grows to 50.
        p.m_dDensity = SpacingAt(p.m_dDensity, fillDensity);
        p.m_dStitchLength = TimesPercent(p.m_dStitchLength, fillLength);
    } else if (auto* walk = dynamic_cast<CWalk*>(&object)) {
        walk->SetStitchLength(TimesPercent(walk->GetStitchLength(), walkLength));
    }
    // The common ending must follow all parameter changes and keep its order, with the stitches
    // generated last, so that they are made from the new values.
    object.GetParamsRecord(object.Style(), type, 1, 0);
    object.CalcWireframeAt(CPoint2D(0, 0), kWireframeAtOrigin);
    object.GenerateStitches(kGenerateAll);
}

void CScaleValues::ScaleObject(COutlines& object, const CPoint2D& reference) const
{
    // Objects without an editable outline are left out entirely, including the stitch adjustments
    // at the end.
    if (!object.HasEditableOutline(false))
        return;
    const double sx = horizontal / kFullPercent;
    const double sy = vertical / kFullPercent;
    CRect2D source;
    bool bounded = object.GetBoundingRect(source, 0) != 0;
    // A rectangle without width or height, such as that of a straight line, gives nothing to scale
    // along that axis, so the full bounding rectangle is tried instead.
    if (bounded && (source.left == source.right || source.top == source.bottom))
        bounded = object.GetFullBoundingRect(source) != 0;
    // At 100 percent both ways the outline is not refitted, but AdjustObject still runs, as the
    // stitch values may have changed on their own.
    if ((horizontal != kFullPercent || vertical != kFullPercent) && bounded) {
        CRect2D target(RoundedEdge(source.left, sx), RoundedEdge(source.right, sx), RoundedEdge(source.top, sy),
            RoundedEdge(source.bottom, sy));
        // The scaled rectangle keeps the object's centre, moved away from the reference as far as it scales.
        const double cx = (source.left + source.right) / 2.0;
        const double cy = (source.top + source.bottom) / 2.0;
        // Scaling the edges also shifts the rectangle, and this puts it back in place. With the
        // reference at 100, an object from 150 to 250 and a factor of 2, the scaled edges are 300
        // and 500; dx is 200 - 400 + 100 = -100, giving 200 to 400. Its centre is then 200 from
        // the reference instead of 100.
        const double dx = cx - (target.left + target.right) / 2.0 + (cx - reference.x) * (sx - 1.0);
        const double dy = cy - (target.top + target.bottom) / 2.0 + (cy - reference.y) * (sy - 1.0);
        target = CRect2D(target.left + dx, target.right + dx, target.top + dy, target.bottom + dy);
        // The last argument is 1 for ordinary objects; for expanded stitches it follows the page's
        // expandedProcessing choice.
        object.FitToRect(target, source, IsExpanded(object) ? (expandedProcessing ? 1 : 0) : 1);
    }
    AdjustObject(object);
}

// False means only that the user refused to unlock the objects, in which case nothing has changed.
// Without a document there is nothing to do, and that counts as success.
bool CScaleValues::Apply()
{
    CPageContext& context = PageContext();
    if (!context.document)
        return true;
    COru4Doc& document = *context.document;
    if (!UnlockPageObjectsWithConsent(document))
        return false;
    WaitCursor wait;
    // Built before any object changes: over the whole project in the all-designs mode, else over
    // the context's objects and their root design.
    std::unique_ptr<CActionOutlines> step;
    if (context.mode == PageMode::kAllDesigns)
        step = std::make_unique<CActionOutlines>(document, ActionMode::Project);
    else
        step = std::make_unique<CActionOutlines>(document, context.mode, PageRootDesign(document), &context.objects);
    // Measured once before the loop, so that all objects move away from the same point; measured
    // again later it would shift with the objects already scaled. Without a rectangle, or with
    // both percentages zero, the stitch adjustments are skipped as well.
    CRect2D rect;
    if (GetPageContextRect(rect) && (horizontal != 0.0 || vertical != 0.0)) {
        const CPoint2D reference((rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0);
        for (COutlines* object : ContextObjects())
            if (object)
                ScaleObject(*object, reference);
    }
    document.Commit(std::move(step), HintStitchesChanged, 0);
    return true;
}

} // namespace corvantia
