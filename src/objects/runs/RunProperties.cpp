#include "objects/runs/RunProperties.h"

#include "generator/params/ObjectTypeCodes.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "properties/store/PropManagerBase.h"
#include "styles/DecorativeParams.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

namespace corvantia {

namespace {

constexpr int kNoRegeneration = 0x20;
constexpr int kDeferRegeneration = 2;
constexpr int kRecalculate = 4;
const char* const kWalkGroup = "Walk";

/// The run values of a parameter record as the style's walk block holds them, and back.
void StoreLineValues(const CStitchParam& p, CSGStitchLineParams& walk)
{
    walk.Type = p.m_nStitchKind;
    walk.StLength = p.m_dStitchLength;
    walk.BeanThickness = static_cast<int>(p.m_dDensity);
    walk.Retrace = p.m_nRetrace;
    walk.RetraceOffset = p.m_dRetraceOffset;
    walk.CurveCompensation = (p.m_nFlags & StitchFlag::kCurveCompensation) ? 1 : 0;
}

void LoadLineValues(const CSGStitchLineParams& walk, CStitchParam& p)
{
    p.m_nStitchKind = walk.Type;
    p.m_dStitchLength = walk.StLength;
    p.m_dDensity = walk.BeanThickness;
    p.m_nRetrace = walk.Retrace;
    p.m_dRetraceOffset = walk.RetraceOffset;
    p.m_nFlags = walk.CurveCompensation ? (p.m_nFlags | StitchFlag::kCurveCompensation)
                                        : (p.m_nFlags & ~StitchFlag::kCurveCompensation);
}

CStyleDefaults StyleOf(const CPrjDefaults* defaults)
{
    return defaults ? defaults->DefaultStyle : CStyleDefaults();
}

/// Exchanges the object's values through a style record filled from them; false when the manager only
/// collected values or wants no regeneration.
template <class Object, class Store, class Load>
bool ExchangeThroughStyle(CPropManagerBase& manager, Object& object, CPrjDefaults* defaults, Store store, Load load)
{
    CStyleDefaults style = StyleOf(defaults);
    store(object, style);
    style.ExchangeProperties(
        manager, CStyleDefaults::kKeepDirection, kWalkGroup, -1, defaults ? &defaults->DefaultStyle : nullptr);
    load(style, object);
    return !manager.IsDefining() && !(manager.OptionFlags() & kNoRegeneration);
}

template <class Object> void Regenerate(CPropManagerBase& manager, Object& object)
{
    if (manager.OptionFlags() & kDeferRegeneration) {
        object.MarkForRegeneration();
        return;
    }
    object.CalcWireframeAt({}, kRecalculate);
    object.GenerateStitches(1);
}

void ExchangeDefaults(CPropManagerBase& manager, CPrjDefaults* defaults)
{
    if (defaults)
        defaults->DefaultStyle.ExchangeProperties(
            manager, CStyleDefaults::kKeepDirection, kWalkGroup, -1, &defaults->DefaultStyle);
}

} // namespace

void ApplyWalkProperties(CPropManagerBase& manager, CWalk* walk, CPrjDefaults* defaults)
{
    if (!walk) {
        ExchangeDefaults(manager, defaults);
        return;
    }
    const int hadRetrace = walk->GetRetrace();
    const auto store = [](CWalk& run, CStyleDefaults& style) {
        StoreLineValues(run.StitchParam(), style.Params.StitchLine);
        CDecorativeParams& decorative = *style.GetWalkDecorativeParams();
        decorative.DecWidth = run.m_patternWidthPercent;
        decorative.DecHeight = run.m_patternHeightPercent;
    };
    const auto load = [](CStyleDefaults& style, CWalk& run) {
        LoadLineValues(style.Params.StitchLine, run.StitchParam());
        const CDecorativeParams& decorative = *style.GetWalkDecorativeParams();
        run.m_patternWidthPercent = decorative.DecWidth;
        run.m_patternHeightPercent = decorative.DecHeight;
    };
    const bool stored = ExchangeThroughStyle(manager, *walk, defaults, store, load);
    if (hadRetrace && !walk->GetRetrace())
        walk->UpdateVectorBounds(false);
    if (!stored)
        return;
    walk->ValidateStitchType();
    Regenerate(manager, *walk);
}

void ApplyManualProperties(CPropManagerBase& manager, CManual* manual, CPrjDefaults* defaults)
{
    if (!manual) {
        ExchangeDefaults(manager, defaults);
        return;
    }
    const auto store = [](CManual& object, CStyleDefaults& style) {
        StoreLineValues(object.StitchParam(), style.Params.StitchLine);
    };
    const auto load
        = [](CStyleDefaults& style, CManual& object) { LoadLineValues(style.Params.StitchLine, object.StitchParam()); };
    if (ExchangeThroughStyle(manager, *manual, defaults, store, load))
        Regenerate(manager, *manual);
}

void RegisterRunPropertyExchanges()
{
    RegisterKindDefaultsExchange(
        ObjectTypeCode::kWalk, [](CPropManagerBase& manager, CPrjDefaults& defaults, CPrjDefaults*) {
            ApplyWalkProperties(manager, nullptr, &defaults);
        });
    RegisterKindDefaultsExchange(
        ObjectTypeCode::kManual, [](CPropManagerBase& manager, CPrjDefaults& defaults, CPrjDefaults*) {
            ApplyManualProperties(manager, nullptr, &defaults);
        });
}

} // namespace corvantia
