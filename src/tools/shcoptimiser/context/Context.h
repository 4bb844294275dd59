#pragma once

#include "tools/shcoptimiser/ShcOpti.h"
#include "tools/threadoptimiser/ThOptiDLL.h"

#include <cstdint>
#include <string_view>

namespace corvantia::shcopt {

/// The angles of the defaults, from the same rounded pi that the settings have always been stored with.
inline constexpr float kPi = 3.141592654f;

/// Every field of the context at its default; the thread fields from the given parameters.
void SetDefaults(ShcOptContext& context, const ThOptiParams& thread);

/// The thread optimiser's parameters with the context's thread fields put in.
void CopyThreadFields(const ShcOptContext& context, ThOptiParams& thread);

/// The version number that a library file name carries after ".so.": major * 100 + minor, when the major part is
/// at most 655 and the minor part below 100; else 0.
std::uint16_t VersionFromFileName(std::string_view name);

} // namespace corvantia::shcopt
