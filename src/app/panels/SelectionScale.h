#pragma once

#include <string>
#include <vector>

namespace corvantia {

class COru4Doc;
class COutlines;
class CPropManagerBase;
class CStyleScaleParams;

/// Whether a key belongs to the scale page ("scale.WidthPercent", ...).
bool IsScalePageKey(const std::string& key);

/// Defines the scale page's keys in a store already defined from the selection: the selection's size and stitch
/// count, with the proportions, column width adjustments and scale factors that `scale` keeps between selections.
/// Nothing without a selection.
void DefineScalePageProperties(COru4Doc& document, CPropManagerBase& manager, CStyleScaleParams& scale);

/// Takes the edited scale keys of a store into `scale`. A new size or percentage resizes the selection about its
/// centre, proportionally while the proportions are locked, and the column width adjustments and scale factors
/// then apply to every resized object: one undo step. False when the selection was not resized.
bool ApplyScalePage(
    COru4Doc& document, CPropManagerBase& manager, CStyleScaleParams& scale, const std::vector<std::string>& keys);

} // namespace corvantia
