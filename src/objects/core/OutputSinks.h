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

/// The collector of design statistics as objects feed it. The statistics implement it.
class CStatusInfo {
public:
    virtual ~CStatusInfo() = default;
    virtual void AddObject(COutlines* object) = 0;
    /// Opens a new colour slot; with the flag set it holds an empty colour entry.
    virtual void StartColor(bool emptyEntry) = 0;
    virtual void AddTrim() = 0;
    virtual void AddColor(const CColorInfo& colour, bool forced) = 0;
    virtual void AddStitches(const std::vector<CExpandedPoint>& stitches) = 0;
    virtual void AddOutline(COutlines* object) = 0;
    /// Appends a colour to the list of colours met in the stitch data.
    virtual void AddColorToList(const CColorInfo& colour) = 0;
    virtual bool CollectsObjectLists() const = 0;
    virtual bool CountsConnectors() const = 0;
    virtual void SetLockIndicator() = 0;
    /// Clears the colour state carried from the previous object.
    virtual void ClearAccumulated() = 0;
};

} // namespace corvantia
