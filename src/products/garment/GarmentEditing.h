#pragma once

#include <optional>
#include <string>
#include <vector>

namespace corvantia {

class CGPColorComboData;
class CGPValidColor;
class CProductSizeData;

/// The label of a field that was left empty or "*NULL*": "Validation Error on Field: "<label>", The field is
/// empty".
std::string EmptyFieldMessage(const std::string& label);

/// The rules of a colour's name and code: neither empty nor "*NULL*", nor holding a character that file names
/// refuse. The message for the first broken rule, or none.
std::optional<std::string> CheckColorField(const std::string& label, const std::string& value);

/// The rules of one size in the order "Edit Sizes" checks them: a size and a size code, a weight and a price
/// above 0. The message for the first broken rule, or none.
std::optional<std::string> CheckSize(const CProductSizeData& size);

/// "Add Size": the first size of the same name or code takes the values, else the size is appended. The index of
/// the size that holds them.
int AddOrReplaceSize(std::vector<CProductSizeData>& sizes, const CProductSizeData& size);

/// After the sizes were edited: an empty code takes the size's name and an empty name its code.
void FillEmptySizeNames(std::vector<CProductSizeData>& sizes);

/// "Add All": the combinations become every choice of one colour set in each layer of the colour order, the last
/// layer changing fastest, each sold in every size, the first the default. False, changing nothing, when the
/// product has no size.
bool AddAllCombinations(CGPColorComboData& garment);

/// How the combination list shows a combination: its sets' names joined by "/", then its sizes in brackets.
std::string CombinationLabel(const CGPValidColor& combination);

/// Moves the colour-order name at the index one place by the step (-1 up, 1 down), not past either end. The
/// name's index afterwards.
int MoveInColorOrder(CGPColorComboData& garment, int index, int step);

} // namespace corvantia
