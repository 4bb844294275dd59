#pragma once

#include "stitches/points/DigitizePoint.h"

#include <memory>
#include <vector>

namespace corvantia {

class CObject;
class COutlines;

/// One size of a decorative stitch: its stitch sequence at a repeat length and scale, x from its start and y from
/// the baseline y = 0, the sequence for running backwards when the pattern has one, the y extent, and the design
/// objects that use it (one entry a request; not owned).
struct SizedPoints {
    using Points = std::vector<DigitizePt>;

    std::unique_ptr<Points> forward;
    std::unique_ptr<Points> reversed;
    /// The repeat length in design units; -1 for a base size not measured yet.
    int length = -1;
    double yPercent = 100.0;
    double xPercent = 100.0;
    int highestY = 0;
    int lowestY = 0;
    std::vector<const CObject*> users;
};

using StitchObjectList = std::vector<std::unique_ptr<COutlines>>;

/// Fills the entry's forward sequence, and its reversed one when the objects can run backwards (runs and manual
/// stitches, no column or fill), from the stitches of the objects in order; a pattern that cannot run backwards
/// loses its reversed sequence. The objects' stitches must be generated.
void ExtractSequence(const StitchObjectList& objects, SizedPoints& entry);

/// Appends to `target` mirrored (x' = w - x, w the last plain stitch's x) and reversed copies of the objects, from
/// the last to the first, each regenerated. True at once when `target` already holds objects; false when `source`
/// is empty or mixes kinds that cannot run backwards together (runs with columns or fills).
bool MakeMirroredSequence(const StitchObjectList& source, StitchObjectList& target);

} // namespace corvantia
