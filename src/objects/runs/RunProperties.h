#pragma once

namespace corvantia {

class CManual;
class CPrjDefaults;
class CPropManagerBase;
class CWalk;

/// Shows or edits the "Walk" property group of a run through the manager, or of the defaults' style when
/// `walk` is null. When values are stored the run is renamed after its kind and regenerated, unless the
/// manager's option flags ask for no regeneration (0x20) or for a deferred one (2).
void ApplyWalkProperties(CPropManagerBase& manager, CWalk* walk, CPrjDefaults* defaults);

/// The same for manual stitches, whose stitch length, kind and retrace travel under the "Walk" group too.
void ApplyManualProperties(CPropManagerBase& manager, CManual* manual, CPrjDefaults* defaults);

/// Makes the two exchanges above the defaults' exchanges of runs and manual stitches.
void RegisterRunPropertyExchanges();

} // namespace corvantia
