#pragma once

#include <memory>
#include <vector>

namespace corvantia {

class COutlines;

/// How `CombineOutlines` hands the objects to the interpreter and what it makes of the answer.
struct CombineRequest {
    /// Unites the outlines, cuts the later ones out of the first, or unites taking lines and runs too.
    static constexpr int kMerge = 1;
    static constexpr int kSubtract = 2;
    static constexpr int kMergeWithLines = 3;

    /// Design units by which columns are narrowed on either side (as the tenth of a unit).
    double columnInset = 0.0;
    /// Rail ends of two-rail objects closer than 2 * base / 254 are joined, and rails lengthened by as much.
    double joiningBase = 254.0;
    int mode = kMerge;
    /// Point kinds go to the interpreter in the codes of its outline combination (corners, curves, smooth points).
    bool pointCodes = true;
    /// The results are vector artwork.
    bool vectorOrigin = false;
    /// The results are vector fills rather than outline groups.
    bool vectorFills = false;
    /// Sources whose outlines are drawn in by `cutterDistance` before they are sent (not owned).
    const std::vector<COutlines*>* cutters = nullptr;
    double cutterDistance = 0.0;
    /// The outlines are sent 2 units wider and the results drawn in and fitted with curves again.
    bool refit = false;
};

/// Hands the outlines of the sources to one outline combination of the object interpreter and appends the objects
/// of its answer to `results` (owned by the caller): fills, holes cut where outlines overlap as the mode asks. Most
/// objects go as their outlines; two-rail objects (single lines above all) along their rails; complex and vector
/// fills, and with `kMergeWithLines` vector lines and runs, outline by outline. Sends at four times the size and
/// reads back at a quarter. False, with the results unchanged, when nothing could be sent or the interpreter
/// failed.
bool CombineOutlines(const std::vector<COutlines*>& sources, std::vector<std::unique_ptr<COutlines>>& results,
    const CombineRequest& request);

/// Installs the interpreter as the shape arithmetic of the vector booleans.
void InstallInterpreterShapeEvaluator();

} // namespace corvantia
