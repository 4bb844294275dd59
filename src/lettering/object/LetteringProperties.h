#pragma once

namespace corvantia {

class CLettering;
class CPrjDefaults;
class CPropManagerBase;

/// The lettering's keys meet a property store through its style record: its text, alphabet, letters, baseline,
/// spacing, monogram and automatic borders. After a store that changed them the lettering is laid out and
/// stitched again, unless the store only collects values or defers regeneration. Without a lettering the
/// defaults' style record meets the store under "Lettering".
void ApplyLetteringProperties(CPropManagerBase& manager, CLettering* lettering, CPrjDefaults* defaults);

/// Makes the lettering defaults' exchange known for the lettering kind. Called once at start-up.
void RegisterLetteringPropertyExchange();

} // namespace corvantia
