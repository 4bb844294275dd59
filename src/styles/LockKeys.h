#pragma once

#include <string>

namespace corvantia {

class CCapMiterParams;
class CPropManagerBase;
class CStyleLockParams;
class CTieParams;

/// Exchange of the lock sub-record of a style under `section`, with both tie blocks.
void ExchangeLockParams(CPropManagerBase& manager, CStyleLockParams& lock, const std::string& section);
/// Exchange of one tie block; every key is `prefix` ("TieInParams." or "TieOffParams.") and the name.
void ExchangeTieParams(CPropManagerBase& manager, const std::string& prefix, CTieParams& tie);
/// Exchange of the corner settings under `section`.
void ExchangeCornerParams(CPropManagerBase& manager, CCapMiterParams& corners, const std::string& section);

} // namespace corvantia
