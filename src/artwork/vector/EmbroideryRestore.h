#pragma once

#include <memory>
#include <vector>

namespace corvantia {

class COutlines;
class CPrjDefaults;

/// Turns the objects of imported artwork that carry the object records of an embroidery export back into
/// embroidery objects of the recorded kinds, with their stitch parameters and the entry and exit points that the
/// marker paths give. The marker paths go; every rebuilt object leaves `objects` and is answered in order. An
/// object whose outline cannot give its kind (a column whose rails do not match) stays as vector art.
std::vector<std::unique_ptr<COutlines>> RestoreEmbroideryObjects(
    std::vector<std::unique_ptr<COutlines>>& objects, const CPrjDefaults& defaults);

} // namespace corvantia
