#include "app/panels/SelectionScale.h"

#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "generator/params/ObjectTypeCodes.h"
#include "geometry/points/Rect2D.h"
#include "objects/columns/Column.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/functions/FunctionObject.h"
#include "objects/runs/Walk.h"
#include "properties/store/PropManagerBase.h"
#include "properties/store/PropertyGroup.h"
#include "properties/values/ValueDef.h"
#include "styles/ScaleParams.h"
#include "styles/StyleDefaults.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr const char* kScaleGroup = "Scale";
constexpr const char* kScaleSection = "scale.";
constexpr double kFull = 100.0;
constexpr int kGenerateAll = 1;
constexpr int kWireframeFinished = 4;
/// The store reads the one edited key.
constexpr int kEditedKeyOnly = 0;

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

bool IsSizeKey(const std::string& key)
{
    return key == "scale.SelectionWidth" || key == "scale.SelectionHeight" || key == "scale.WidthPercent"
        || key == "scale.HeightPercent";
}

/// A factor given as a whole percentage: 100 leaves a value as it is.
double Whole(double percent)
{
    return std::trunc(percent);
}

void ScaleColumn(CStitchParam& param, const CStyleScaleParams& scale)
{
    const bool fill = param.m_nStitchKind == ColumnKind::kFill;
    const double percent = Whole(fill ? scale.ColumnFillStitchLength : scale.ColumnDensity);
    if (percent == kFull || percent <= 0.0)
        return;
    // Longer stitches for a fill-stitched column; a wider spacing for a lower column density.
    const double factor = fill ? percent / kFull : kFull / percent;
    if (fill)
        param.m_dStitchLength *= factor;
    else
        param.m_dDensity *= factor;
    if (param.m_bAutoDensity != 0) {
        for (double& spacing : param.m_autoDensityTable)
            spacing *= factor;
    }
}

void ScaleOutlineGroup(CSGStitchParams& params, const CStyleScaleParams& scale)
{
    CSGFillParams& fill = params.MainFill;
    const double length = Whole(scale.FillStitchLength);
    if (length != kFull && length > 0.0)
        fill.StLength *= static_cast<float>(length / kFull);
    const double density = Whole(scale.FillDensity);
    if (density != kFull && density > 0.0) {
        const auto factor = static_cast<float>(kFull / density);
        fill.Density *= factor;
        if (fill.AutoDensity != 0)
            fill.AutoDensityTable[CSGFillParams::kAutoDensityPercentEntry] *= factor;
    }
    if (scale.FillWidthPct != 0.0) {
        params.PullCompensation.XPullComp *= scale.FillWidthPct / kFull;
        params.PullCompensation.YPullComp *= scale.FillWidthPct / kFull;
    }
    if (scale.FillWidthOff != 0.0) {
        params.PullCompensation.XPullOffset += scale.FillWidthOff;
        params.PullCompensation.YPullOffset += scale.FillWidthOff;
    }
}

} // namespace

bool IsScalePageKey(const std::string& key)
{
    return StartsWith(key, kScaleSection);
}

void DefineScalePageProperties(COru4Doc& document, CPropManagerBase& manager, CStyleScaleParams& scale)
{
    CRect2D rect;
    // Machine functions are not scaled: a selection of them alone has no scale page.
    const std::vector<COutlines*>& selection = document.Selection();
    const bool scalable = std::any_of(selection.begin(), selection.end(),
        [](const COutlines* object) { return object && !dynamic_cast<const CMachineFunctionObject*>(object); });
    if (!scalable || !document.GetSelectionRect(rect))
        return;
    scale.SelectionWidth = rect.Width();
    scale.SelectionHeight = rect.top - rect.bottom;
    scale.WidthPercent = kFull;
    scale.HeightPercent = kFull;
    scale.StitchCount = 0;
    for (const COutlines* object : document.Selection())
        if (object)
            scale.StitchCount += static_cast<int>(object->Stitches().size());
    // The page breaks the total down from the objects.
    scale.ColumnStitchCount = scale.ColumnFillStitchCount = scale.FillStitchCount = scale.WalkStitchCount
        = scale.OtherStitchCount = 0;
    const bool wasDefining = manager.IsDefining();
    manager.SetDefining(true);
    manager.BeginGroup(kScaleGroup, false);
    scale.ExchangeProperties(manager, kScaleSection);
    manager.SetSection("");
    manager.SetDefining(wasDefining);
    // The selection as a whole supplies these values, so no object lacks them.
    if (const PropertyGroup* group = manager.FindGroup(kScaleGroup))
        for (CValueDef* definition : group->definitions)
            if (definition)
                definition->objectCount = manager.GetObjectCount();
}

bool ApplyScalePage(
    COru4Doc& document, CPropManagerBase& manager, CStyleScaleParams& scale, const std::vector<std::string>& keys)
{
    const std::vector<COutlines*> selection = document.Selection();
    CRect2D rect;
    if (selection.empty() || !document.GetSelectionRect(rect))
        return false;
    const double width = rect.Width();
    const double height = rect.top - rect.bottom;
    bool resized = false;
    bool byPercent = false;
    manager.SetDefining(false);
    const int filter = manager.KeyFilterMode();
    manager.SetKeyFilterMode(kEditedKeyOnly);
    for (const std::string& key : keys) {
        if (!IsScalePageKey(key))
            continue;
        manager.SetEditedKey(key, kScaleGroup);
        manager.BeginGroup(kScaleGroup, false);
        scale.ExchangeProperties(manager, kScaleSection);
        manager.SetSection("");
        if (IsSizeKey(key)) {
            resized = true;
            byPercent = key == "scale.WidthPercent" || key == "scale.HeightPercent";
        }
    }
    manager.SetKeyFilterMode(filter);
    if (!resized || width <= 0.0 || height <= 0.0)
        return false;
    const double scaleX = byPercent ? scale.WidthPercent / kFull : scale.SelectionWidth / width;
    const double scaleY = byPercent ? scale.HeightPercent / kFull : scale.SelectionHeight / height;
    if (scaleX <= 0.0 || scaleY <= 0.0 || (scaleX == 1.0 && scaleY == 1.0))
        return false;

    auto step = std::make_unique<CActionOutlines>(document, ActionMode::Objects, nullptr, &selection);
    document.TransformSelection(0, 0.0, scaleX, scaleY, false);
    for (COutlines* object : selection)
        if (object)
            ApplyScaleRecord(*object, scale);
    document.Commit(std::move(step), HintObjectsChanged, 0);
    document.SetModifiedFlag(true);
    return true;
}

void ApplyScaleRecord(COutlines& object, const CStyleScaleParams& scale)
{
    if (!object.HasEditableOutline(false))
        return;
    scale.ApplyToStitchParam(object.StitchParam());
    if (auto* column = dynamic_cast<CColumn*>(&object))
        ScaleColumn(column->StitchParam(), scale);
    else if (auto* group = dynamic_cast<COutlineGroup*>(&object))
        ScaleOutlineGroup(group->Style().Params, scale);
    else if (auto* walk = dynamic_cast<CWalk*>(&object)) {
        const double length = Whole(scale.WalkStitchLength);
        if (length != kFull && length > 0.0)
            walk->SetStitchLength(walk->GetStitchLength() * length / kFull);
    }
    // The stitches show the parameters they were given.
    object.CalcWireframeAt({}, kWireframeFinished);
    object.GenerateStitches(kGenerateAll);
}

} // namespace corvantia
