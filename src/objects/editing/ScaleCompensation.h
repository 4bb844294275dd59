#pragma once

namespace corvantia {

class COutlines;
class CStyleScaleParams;

/// Compensates the stitch values of a resized object by the scale record: its column and fill widths, then by
/// kind the densities and stitch lengths of columns, complex fills, outline groups and walks, and the stitches
/// themselves of expanded-stitch objects. An object without an editable outline is left alone. The object is
/// placed again and sews its stitches with the new values.
void ApplyScaleCompensation(const CStyleScaleParams& scale, COutlines& object);

} // namespace corvantia
