#pragma once

namespace corvantia {

class CCrossStitchWalk;
class CPrjDefaults;
class CPropManagerBase;

/// The "CrossStitch" properties of a cross-stitch object, or of the project defaults when there is none. A changed
/// shape repaints every painted cell in it, and any changed cross-stitch value asks for the stitches anew.
void ApplyCrossStitchProperties(CPropManagerBase& manager, CCrossStitchWalk* object, CPrjDefaults* defaults);

} // namespace corvantia
