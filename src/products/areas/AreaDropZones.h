#pragma once

#include "products/garment/DropZones.h"

#include <optional>

namespace corvantia {

class COutlines;

/// What an application area offers a garment view's drop zone file: a flat area without a picture its rectangle,
/// services and limits, a three-dimensional area its projection. Nothing for any other object.
std::optional<DropZoneArea> ApplicationAreaDropZone(const COutlines& object);

} // namespace corvantia
