#pragma once

#include <string>

namespace corvantia {

class CPropManagerBase;
class CSGFillParams;
class CSGStitchLineParams;
class CSGStitchParams;
class CSGUnderlayParams;

/// Exchange of the stitch parameter blocks of a style by key. Each routine exchanges its block under
/// `section` (an empty section keeps the current one) and then withdraws the keys that do not apply to the
/// values the block now holds.
void ExchangeWalkParams(CPropManagerBase& manager, CSGStitchLineParams& walk, const std::string& section);
void ExchangeUnderlayParams(
    CPropManagerBase& manager, CSGUnderlayParams& underlay, const std::string& section, bool hideAll);
/// The "StitchLine." keys of a fill or stitch-line block, in the current section.
void ExchangeStitchLineParams(CPropManagerBase& manager, CSGStitchLineParams& line);
/// `fixedType`: the block is a fill whose stitch type is not the user's to choose.
void ExchangeFillParams(CPropManagerBase& manager, CSGFillParams& fill, const std::string& section, bool fixedType);
void ExchangeAdvancedFillParams(
    CPropManagerBase& manager, CSGFillParams& fill, CSGStitchParams& params, const std::string& section);

} // namespace corvantia
