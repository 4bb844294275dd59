#pragma once

#include "stitches/condensed/EmbData.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <memory>
#include <vector>

namespace corvantia {

class CColorInfo;
class COutlines;

/// Condensed stitch records in output order; the list owns them.
using CondensedList = std::vector<std::unique_ptr<CEmbData>>;

/// Where objects hand their expanded stitches on the way to a machine file. The file writers
/// implement it; objects only append to it.
class CExpandedSave {
public:
    virtual ~CExpandedSave() = default;
    /// Announces the colour of what follows; the saver emits a colour change when it differs from
    /// the current one, or when the mode asks for it.
    virtual void AddColor(const CColorInfo& colour, int mode) = 0;
    virtual void AddStitches(const std::vector<CExpandedPoint>& stitches) = 0;
};

} // namespace corvantia
