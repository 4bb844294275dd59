#pragma once

#include "objects/runs/SequinObject.h"
#include "styles/DecorativeParams.h"

#include <memory>
#include <optional>
#include <vector>

namespace corvantia {

/// The pattern lists of a decorative record as design objects: the record keeps them as archive objects.
namespace MotifPattern {

using ObjectCopies = std::vector<std::unique_ptr<COutlines>>;

/// Copies of the record list's design objects.
ObjectCopies Objects(const CDecorativeParams::PatternObjects& list);
/// Replaces the record list by copies of the objects.
void Store(CDecorativeParams::PatternObjects& list, const ObjectCopies& objects);

} // namespace MotifPattern

/// Names the record's pattern lists after the patterns it names now: a sequin record's pattern and shape, a
/// decorative record's pattern. The stored form of the record keeps the lists without these names.
void NameCarriedPatterns(CDecorativeParams& record);

} // namespace corvantia
