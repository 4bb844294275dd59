#pragma once

#include <string>
#include <vector>

namespace corvantia {

class CCustom;
class CCustomFactory;
class COutlines;

/// The kinds that "Save Custom Shape" offers, in the order of its buttons.
namespace CustomSaveKind {
inline constexpr int kShape = 0;
inline constexpr int kDesign = 1;
inline constexpr int kDecorativeStitch = 2;
inline constexpr int kTie = 3;
} // namespace CustomSaveKind

/// Where a saved pattern is filed: a decorative stitch, or a pattern fill of a library type counted under a
/// category and flag A.
struct CustomSaveTarget {
    bool specialStitch = false;
    int type = 0;
    std::string category;
    int flagA = 0;
};

/// What the dialog sets beside the name and the kind.
struct CustomSaveOptions {
    bool makerShape = false;
    bool originalShape = false;
    /// 0 turns a tie to the stitch direction, 1 keeps it as digitized.
    int rotation = 0;
    /// 0 both ends, 1 tie-in, 2 tie-off.
    int tie = 0;
};

/// The folder a kind goes to: with "Sequin" a shape is a sequin shape, a decorative stitch a sequin pattern and
/// anything else a tie; without it shapes and designs keep the category.
CustomSaveTarget ChooseSaveTarget(bool sequin, int kind, const std::string& category);

/// The categories the list offers for a kind: those of its type, else those of every type, else the library's
/// own list (the default categories when it has none).
std::vector<std::string> SaveCategories(CCustomFactory& library, int kind);

/// The pattern of the target whose name equals the name in any letter case; null for none.
CCustom* FindSameNamedCustom(const CCustomFactory& library, const CustomSaveTarget& target, const std::string& name);

/// Stores copies of the objects as a new pattern of the target under the name; the pattern added.
CCustom* SaveObjectsAsCustom(CCustomFactory& library, const std::vector<const COutlines*>& objects,
    const std::string& name, const CustomSaveTarget& target, const CustomSaveOptions& options);

/// Gives the custom and its file a new name; false, nothing changed, when the file cannot take it.
bool RenameCustom(CCustom& custom, const std::string& name);

} // namespace corvantia
