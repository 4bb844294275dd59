#pragma once

#include <cstdint>
#include <map>

namespace corvantia {

class COutlines;

/// A print of what casts a shadow fill: the casters' outlines and settings, without their shadow records, with
/// the shadow's link when the print was taken.
struct ShadowCasterPrint {
    std::uint32_t link = 0;
    std::uint64_t print = 0;
};
/// The prints of the document's shadow fills, by the fill itself: a shadow fill that shares its link with one in
/// another design, such as a step and repeat copy, is followed only after its own casters changed.
using ShadowCasterPrints = std::map<const COutlines*, ShadowCasterPrint>;

} // namespace corvantia
