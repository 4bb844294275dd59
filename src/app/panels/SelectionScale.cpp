/*
 * Fills the scale page from the selection's rectangle and stitch counts, and turns an edited size
 * back into a resize of the selected objects. Both directions run through the same
 * ExchangeProperties call on the caller's CStyleScaleParams: while the manager is defining, values
 * go from `scale` into the store, and with defining off the edited key comes back from the store
 * into `scale`. The caller's `scale` is thus the state the two calls share.
 */
#include "app/panels/SelectionScale.h"

#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "geometry/points/Rect2D.h"
#include "objects/editing/ScaleCompensation.h"
#include "objects/functions/FunctionObject.h"
#include "properties/store/PropManagerBase.h"
#include "properties/store/PropertyGroup.h"
#include "properties/values/ValueDef.h"
#include "styles/ScaleParams.h"
#include "styles/StyleDefaults.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr const char* kScaleGroup = "Scale";
constexpr const char* kScaleSection = "scale.";
constexpr double kFull = 100.0;
/// The store reads the one edited key.
constexpr int kEditedKeyOnly = 0;

// compare looks at no more than the length of start, so a shorter text compares unequal: "scale.X"
// starts with "scale.", but "scal" does not.
bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// The keys that lead to a resize; an edit of another scale key only updates `scale`.
bool IsSizeKey(const std::string& key)
{
    return key == "scale.SelectionWidth" || key == "scale.SelectionHeight" || key == "scale.WidthPercent"
        || key == "scale.HeightPercent";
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
    // On either failure both the store and `scale` keep what they held.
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
    // The caller's mode is put back after the exchange, so that defining here does not change how
    // its next exchange runs.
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
    // A copy, so that the undo step and the compensation loop cover the same objects whatever the
    // transform does to the document's own list.
    const std::vector<COutlines*> selection = document.Selection();
    CRect2D rect;
    if (selection.empty() || !document.GetSelectionRect(rect))
        return false;
    const double width = rect.Width();
    const double height = rect.top - rect.bottom;
    bool resized = false;
    bool byPercent = false;
    manager.SetDefining(false);
    // The caller's filter mode is put back after the loop; in between, each pass takes just the
    // one key set as edited.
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
    // A zero extent would be a divisor below, so a flat selection is not resized. Values already
    // taken into `scale` stay there.
    if (!resized || width <= 0.0 || height <= 0.0)
        return false;
    // A selection 200 wide with a SelectionWidth of 300 gives 300 / 200 = 1.5, as does a
    // WidthPercent of 150. The last size key in the list decides which pair is used, for both
    // axes.
    const double scaleX = byPercent ? scale.WidthPercent / kFull : scale.SelectionWidth / width;
    const double scaleY = byPercent ? scale.HeightPercent / kFull : scale.SelectionHeight / height;
    if (scaleX <= 0.0 || scaleY <= 0.0 || (scaleX == 1.0 && scaleY == 1.0))
        return false;

    // Built before the objects change and committed after the last change, so that scaling and
    // compensation are undone together.
    auto step = std::make_unique<CActionOutlines>(document, ActionMode::Objects, nullptr, &selection);
    document.TransformSelection(0, 0.0, scaleX, scaleY, false);
    for (COutlines* object : selection)
        if (object)
            ApplyScaleCompensation(scale, *object);
    document.Commit(std::move(step), HintObjectsChanged, 0);
    document.SetModifiedFlag(true);
    return true;
}

} // namespace corvantia
