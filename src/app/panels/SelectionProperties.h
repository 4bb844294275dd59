#pragma once

#include <string>
#include <vector>

namespace corvantia {

class COru4Doc;
class CPropManagerBase;

/// Fills a store with the properties of the document's selected objects, merged over the selection; false when no
/// selected object has properties that this program edits.
bool DefineSelectionProperties(COru4Doc& document, CPropManagerBase& manager);

/// As DefineSelectionProperties; while an object is being digitized with nothing selected, the store holds the
/// project defaults of the type code of the objects being digitized instead, which the bars then edit.
bool DefineInputProperties(COru4Doc& document, CPropManagerBase& manager, int inputType);

/// The group and keys of the selection's size and stitch count, which the scale bar shows and edits.
inline constexpr const char* kScaleGroup = "Scale";
inline constexpr const char* kSelectionWidthKey = "scale.SelectionWidth";
inline constexpr const char* kSelectionHeightKey = "scale.SelectionHeight";
inline constexpr const char* kStitchCountKey = "scale.StitchCount";

/// Fills a store with the width, height and stitch count of the selection as a whole; false with nothing
/// selected.
bool DefineScaleProperties(COru4Doc& document, CPropManagerBase& manager);

/// Stores the given keys of a store into every selected object as one undo step; the objects regenerate and the
/// views are told. A store of the defaults of a kind being digitized stores into those defaults, as one undo step. A
/// new width or height of the selection scales it about its centre. False when nothing was stored.
bool ApplySelectionProperties(COru4Doc& document, CPropManagerBase& manager, const std::vector<std::string>& keys);

/// Fills a store with the project defaults of the object kinds in the selection: the values a property returns
/// to when it is reset. False when no selected object has defaults that this program edits.
bool DefineSelectionDefaults(COru4Doc& document, CPropManagerBase& manager);

/// Stores the values of a store defined from the selection into the project defaults of the selected objects'
/// kinds, as one undo step; mixed values are left as they were. False when nothing was stored.
bool SaveSelectionToDefaults(COru4Doc& document, CPropManagerBase& manager);

/// Stores every key that a store copied from a selection defines into the selected objects, as one undo step; the
/// objects regenerate and the views are told. The store stays usable for further pastes. False when nothing was
/// stored.
bool PasteSelectionProperties(COru4Doc& document, CPropManagerBase& copied);

} // namespace corvantia
