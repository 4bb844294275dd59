#pragma once

#include <memory>
#include <vector>

namespace corvantia {

class CColumn;
class COutlines;
class CPrjDefaults;
class CSingleline;

/// A point-pair column (`pointPairs`) or two-rail column whose rails are the source's rail outlines fitted anew:
/// for point pairs both outlines together, the first half of the fitted points going to the first rail and the
/// second half to the second, else each outline into its own rail. It takes the source's colours, closing and
/// settings; null when the source has no rails to fit.
std::unique_ptr<CColumn> FitColumnRails(const CColumn& source, bool pointPairs, const CPrjDefaults& defaults);

/// The objects of the target kind that the outline round a single line's two edges becomes: the left edge, the
/// right edge back and the start again, smoothed; a closed line becomes two rings for a fill. The first result
/// starts where the line starts and the last ends where it ends; outline groups take the line's stitch
/// directions that lie on their outlines. Empty when the line has no edges.
std::vector<std::unique_ptr<COutlines>> ConvertSinglelineEdges(
    CSingleline& line, int target, const CPrjDefaults& defaults);

} // namespace corvantia
