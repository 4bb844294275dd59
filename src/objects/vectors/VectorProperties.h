#pragma once

namespace corvantia {

class CPrjDefaults;
class CPropManagerBase;
class CVectorObject;
class CXArchive;

/// Shows or edits the vector object's own values in the group "Main::Mask": the curve smoothing level
/// ("vector.CurveSmoothing", 0 to 100), which refits the outline when it is applied.
void ExchangeVectorProperties(CPropManagerBase& manager, CVectorObject* object);

/// Shows or edits the look of a vector object through its style record under the group "Vector" (a template
/// outline: its walk values under "Walk"); without an object, the defaults' style record under "Vector".
void ExchangeVectorStyleProperties(CPropManagerBase& manager, CVectorObject* object, CPrjDefaults* defaults);

/// The keyed "Style" element of a vector fill: its style record's "Walk" group, prepared from and applied to
/// the fill as a walk.
void SerializeVectorFillStyle(CXArchive& ar, CVectorObject& fill);

/// Makes the style exchange above the defaults' exchange of vector fills and lines.
void RegisterVectorPropertyExchanges();

} // namespace corvantia
