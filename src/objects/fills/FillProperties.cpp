#include "objects/fills/FillProperties.h"

#include "objects/core/ObjectTypes.h"
#include "objects/fills/Applique.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "properties/store/PropManagerBase.h"
#include "styles/DecorativeParams.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include <cstdint>

namespace corvantia {

namespace {

constexpr int kNoRegeneration = 0x20;
constexpr int kDeferRegeneration = 2;
constexpr int kRecalculate = 4;
const char* const kFillGroup = "Fill";
const char* const kVectorGroup = "Vector";
const char* const kSplitGroup = "SplitOutline";
const char* const kTopStitchingGroup = "Top Stitching";
const char* const kStitchAngleKey = "fill.StitchAngle";
const char* const kTiledKey = "split.Tiled";
/// The kind code of the defaults page of split outlines.
constexpr int kSplitOutlineKind = 1;

CStyleDefaults* ReferenceOf(CPrjDefaults* defaults)
{
    return defaults ? &defaults->DefaultStyle : nullptr;
}

void Regenerate(CPropManagerBase& manager, COutlineGroup& group)
{
    if (manager.OptionFlags() & kDeferRegeneration) {
        group.MarkForRegeneration();
        return;
    }
    group.CalcWireframeAt({}, kRecalculate);
    group.GenerateStitches(1);
}

/// Puts the selected splits, direct children of the group, under one new tiled group of splits.
void TileSelectedSplits(COutlineGroup& group)
{
    auto parent = std::make_unique<CCmplxFillOutline>(OutlineType::kParent);
    for (CCmplxFillOutline* split : group.SelectedOutlines())
        if (std::unique_ptr<COutlines> taken = group.TakeChild(split)) {
            taken.release();
            parent->AddChildOutline(std::unique_ptr<CCmplxFillOutline>(split));
        }
    if (parent->ChildOutlines().empty())
        return;
    parent->SetSplitType(SplitKind::kTiled, {}, {}, nullptr);
    group.AddChild(std::move(parent));
}

void ApplyToSelectedOutlines(CPropManagerBase& manager, COutlineGroup& group, CPrjDefaults* defaults)
{
    const std::vector<CCmplxFillOutline*> selected = group.SelectedOutlines();
    const int firstKind = selected.front()->GetSplitKind();
    manager.BeginObject();
    for (std::size_t i = 0; i < selected.size(); ++i) {
        if (i > 0)
            manager.NextObject();
        CCmplxFillOutline& outline = *selected[i];
        outline.ExchangeSplitStyle(true);
        outline.Style().ExchangeProperties(
            manager, CStyleDefaults::kKeepDirection, kSplitGroup, 0, ReferenceOf(defaults));
        outline.ExchangeSplitStyle(false);
    }
    if (manager.IsDefining())
        return;
    if (manager.IsKeyWanted(kTiledKey) && selected.size() > 1 && selected.front()->GetSplitKind() != SplitKind::kNone
        && firstKind == SplitKind::kNone)
        TileSelectedSplits(group);
    Regenerate(manager, group);
}

/// The values of a group's style record that the page works out from the group to show them: the direction
/// values, and the measures of a pattern fill's frame. Showing the page puts them back, so that the group, and
/// what is saved of it, stays as it was.
class ShownValues {
public:
    explicit ShownValues(CStyleDefaults& style)
        : m_fill(style.Params.MainFill), m_single(m_fill.SingleDirectionObject), m_angle(m_fill.StitchAngle),
          m_pattern(PatternRecordOf(style))
    {
        if (m_pattern)
            m_frame = {m_pattern->m_nScalePercent, m_pattern->m_dHeightPercent, m_pattern->m_dAngle};
    }

    void Restore() const
    {
        m_fill.SingleDirectionObject = m_single;
        m_fill.StitchAngle = m_angle;
        if (!m_pattern)
            return;
        m_pattern->m_nScalePercent = m_frame.scalePercent;
        m_pattern->m_dHeightPercent = m_frame.heightPercent;
        m_pattern->m_dAngle = m_frame.angle;
    }

private:
    struct FrameMeasures {
        int scalePercent = 0;
        double heightPercent = 0.0;
        double angle = 0.0;
    };

    /// The record whose frame measures the page works out: that of the fill's pattern type, when it has one.
    static CDecorativeParams* PatternRecordOf(CStyleDefaults& style)
    {
        switch (style.Params.MainFill.StitchType) {
        case CSGFillParams::kDecorative:
            return style.HasFillDecorativeParams() ? style.GetFillDecorativeParams() : nullptr;
        case CSGFillParams::kSequin:
            return style.HasFillSequinParams() ? style.GetFillSequinParams() : nullptr;
        default:
            return nullptr;
        }
    }

    CSGFillParams& m_fill;
    std::int32_t m_single;
    double m_angle;
    CDecorativeParams* m_pattern;
    FrameMeasures m_frame;
};

void ApplyToWholeGroup(CPropManagerBase& manager, COutlineGroup& group, CPrjDefaults* defaults)
{
    CStyleDefaults& style = group.Style();
    const ShownValues kept(style);
    // The page shows the spacings of the pattern frame as it lies, and what it applies lays the frame out again.
    group.UpdateFillOutlineParams(1, 1);
    CSGFillParams& fill = style.Params.MainFill;
    const bool noLines = group.DirectionList().empty();
    const std::size_t records = group.m_directionPoints.size();
    if (noLines && records == 1) {
        fill.SingleDirectionObject = 1;
        fill.StitchAngle = group.GetStitchAngle();
    } else if (noLines && records == 0) {
        fill.SingleDirectionObject = 1;
        fill.StitchAngle = group.m_dStitchAngle;
    } else {
        fill.SingleDirectionObject = 0;
    }
    if (group.m_InVectorList) {
        style.Color = group.m_colorInfo;
        style.ExchangeProperties(manager, CStyleDefaults::kKeepDirection, kVectorGroup, 0, ReferenceOf(defaults));
        group.m_colorInfo = style.Color;
        style.VectorParams.Winding = group.GetFillRule();
    } else {
        const std::string patternFill = style.PatternFillName;
        style.ExchangeProperties(manager, CStyleDefaults::kKeepDirection, kFillGroup, 0, ReferenceOf(defaults));
        // A pattern fill chosen on the page is laid into the fill as its pattern splits.
        if (!manager.IsDefining() && style.PatternFillName != patternFill)
            group.SetNameParam(style.PatternFillName);
    }
    if (manager.IsDefining()) {
        kept.Restore();
        return;
    }
    // The group sews its ties, and keeps its view switches and travel length, from fields of its own, which are
    // copied into the style record whenever the group is stored: they take what the page set.
    group.GetParamsRecord(style, ObjectTypeCode::kOutlineGroup, 0, 1);
    if (manager.IsKeyWanted(kStitchAngleKey) && noLines) {
        if (records == 1) {
            group.SetStitchAngleValue(fill.StitchAngle);
            group.m_CurrInputting = 0;
        } else if (records == 0) {
            group.m_dStitchAngle = fill.StitchAngle;
            group.m_CurrInputting = 0;
        }
    }
    group.UpdateFillOutlineParams(1, 0);
    if (manager.OptionFlags() & kNoRegeneration)
        return;
    group.ValidateStitchType();
    Regenerate(manager, group);
}

} // namespace

void ApplySplitProperties(CPropManagerBase& manager, COutlineGroup* group, CPrjDefaults* defaults)
{
    if (!group) {
        if (!defaults)
            return;
        defaults->DefaultStyle.ExchangeProperties(
            manager, CStyleDefaults::kKeepDirection, kFillGroup, 0, &defaults->DefaultStyle);
        manager.SetSection("");
        manager.BeginGroup(kTopStitchingGroup, false);
        manager.ExchangeDouble(kStitchAngleKey, &defaults->FillAngle);
        return;
    }
    if (!group->SelectedOutlines().empty())
        ApplyToSelectedOutlines(manager, *group, defaults);
    else
        ApplyToWholeGroup(manager, *group, defaults);
}

void RegisterFillPropertyExchanges()
{
    for (int kind : {ObjectTypeCode::kOutlineGroup, ObjectTypeCode::kComplexFill})
        RegisterKindDefaultsExchange(kind, [](CPropManagerBase& manager, CPrjDefaults& defaults, CPrjDefaults*) {
            ApplySplitProperties(manager, nullptr, &defaults);
        });
    RegisterKindDefaultsExchange(
        ObjectTypeCode::kApplique, [](CPropManagerBase& manager, CPrjDefaults& defaults, CPrjDefaults*) {
            ApplyAppliqueProperties(manager, nullptr, &defaults);
        });
    // Split outlines have no object of their own on this page: the defaults' style shows its split values.
    RegisterKindDefaultsExchange(
        kSplitOutlineKind, [](CPropManagerBase& manager, CPrjDefaults& defaults, CPrjDefaults*) {
            defaults.DefaultStyle.ExchangeProperties(
                manager, CStyleDefaults::kKeepDirection, kSplitGroup, 0, &defaults.DefaultStyle);
        });
}

} // namespace corvantia
