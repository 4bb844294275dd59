#pragma once

namespace corvantia {

class COutlines;

/// The cells of cross-stitch objects as the view and the savers reach them: a cross-stitch object computes its
/// cells' stitches only when asked, and whoever needs them to match its cells asks for that first.
class ICrossStitchCells {
public:
    virtual ~ICrossStitchCells() = default;

    /// Whether the object is a cross-stitch object whose cells have not been computed yet.
    virtual bool CellsPending(const COutlines& object) const = 0;
    /// Computes the stitches of the object's cells and marks them computed; false when it cannot.
    virtual bool GenerateCells(COutlines& object) = 0;
};

/// The cross-stitch cells in force: none until the cross-stitch objects register theirs.
ICrossStitchCells& CrossStitchCells();
/// Installs the cells of the cross-stitch objects, which live as long as the program.
void SetCrossStitchCells(ICrossStitchCells* cells);

} // namespace corvantia
