#pragma once

#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CDesign;
class COutlineGroup;
class COutlines;
class CPrjDefaults;

// What the single-vector tool asks of the shapes it converts and of the objects it makes.

/// A conversion fabric style is named: neither empty nor the "*" that stands for none.
bool IsFabricStyleName(const std::string& name);
/// The shapes a conversion without a given shape works on: the children of a selected vector layer, else the
/// selection in its order.
std::vector<COutlines*> WorkList(const std::vector<COutlines*>& selection);
/// A group made from artwork that has an outline colour and no fill colour.
bool IsPureStroke(const COutlineGroup& group);
bool HasLineColour(const COutlineGroup& group);
/// The first object of the design (through its nested designs) whose whole state-flag word is the mark.
COutlines* FindMarked(CDesign& design, int mark);

/// The splice lines of the shape go to the outline groups among the results.
void HandOnSpliceLines(const COutlineGroup& shape, std::vector<std::unique_ptr<COutlines>>& results);
/// Every outline group of separate areas is replaced, in its place, by one group per area; one of a single area
/// fills by the odd-even rule.
void SplitDisjointGroups(std::vector<std::unique_ptr<COutlines>>& results);
/// Moves the previous object's exit and this object's entry to the nearest pair of their outline points; nothing
/// without a previous object or when either is a run or manual stitches, whose ends are their first and last points.
void ConnectToPrevious(COutlines& object, COutlines* previous);
/// A fill group made from artwork becomes a stitch fill: directions by its type, no artwork outline colour.
void PrepareFillGroup(COutlineGroup& group, bool automaticType);
/// A result without an automatic stitch type chooses satin or fill by its width, with the satin threshold of the
/// vector conversion options and the two fill blocks of the defaults' style (the fabric style's when one is set).
void TakeFillParameters(COutlines& result, CPrjDefaults& defaults, bool fabricStyle);

} // namespace corvantia
