#pragma once

#include <memory>
#include <vector>

namespace corvantia {

class COutlines;

/// How `FillElementsBoolean` puts its sources together.
enum class FillBoolean { Combine = 1, Subtract = 2, Break = 3 };

/// The flag of a source: its area is added to the result or cut out of it.
inline constexpr int kAddedSource = 0;
inline constexpr int kSubtractedSource = 1;

/// Unites, subtracts or breaks fill objects through the fill engine's polygon evaluation into new outline groups,
/// appended to `results` after unchanged copies of the sources that take no part (with flag 0). Outline groups
/// with an area take part, and columns and lettering through the outline groups of their shapes; every other
/// source is removed from `sources`. In subtraction a distance shrinks the subtracted groups first; in breaking
/// the groups' splice lines cut. The tolerance counts to two decimals. The results take the first part's settings
/// and the collected direction lines; a single result group is entered where the last part was and left where the
/// first was, several are put in sewing order. False when nothing was left for the engine.
bool FillElementsBoolean(std::vector<COutlines*>& sources, std::vector<int>& flags,
    std::vector<std::unique_ptr<COutlines>>& results, FillBoolean mode, double distance, double tolerance);

/// Combine Elements: the union of the sources, each result group taking over their directions.
bool CombineFillElements(std::vector<COutlines*>& sources, std::vector<std::unique_ptr<COutlines>>& results,
    double distance, double tolerance);
/// Subtract Elements: the later sources cut out of the first, shrunk by the overlap first.
bool SubtractFillElements(
    std::vector<COutlines*>& sources, std::vector<std::unique_ptr<COutlines>>& results, double overlap);
/// Break Object: every source's separate areas along its splice lines, with the sources' directions handed on.
bool BreakFillElements(std::vector<COutlines*>& sources, std::vector<std::unique_ptr<COutlines>>& results);

} // namespace corvantia
