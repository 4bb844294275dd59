#pragma once

namespace corvantia {

class CExpStitch;
class CPrjDefaults;
class CPropManagerBase;

/// Exchanges an expanded-stitch object's properties through its style record under "ExpandedObj", and stitches
/// it again when values were stored; with no object the defaults' record meets the manager.
void ApplyExpandedProperties(CPropManagerBase& manager, CExpStitch* object, CPrjDefaults* defaults);

/// Makes the exchange above the one of the expanded-stitch defaults.
void RegisterExpandedPropertyExchange();

} // namespace corvantia
