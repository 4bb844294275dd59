#pragma once

#include "colors/ColorInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class COutlines;
class CImage;
class DigitizePoint;

/// What an item of the object tree stands for.
enum class TreeItemKind : int {
    Project = 0,
    Design = 1,
    Object = 2,
    ColorBlock = 5,
    ColorPart = 6,
    Group = 7,
    Picture = 8,
    GraphicsList = 9,
    /// One point list of an object that has several.
    PointList = 20,
    /// One digitised point of an object.
    Point = 21,
    /// An object attached to an object's points, with its own points below.
    SubObject = 22,
};

/// The two boxes in front of an item: the left one shows visibility, the right one the lock. A record keeps the
/// pair as `row * 3 + column`, -1 meaning no boxes.
namespace TreeState {
inline constexpr int kNone = -1;
inline constexpr int kHidden = 0;
inline constexpr int kShown = 1;
inline constexpr int kMixed = 2;
inline constexpr int kUnlocked = 0;
inline constexpr int kLocked = 1;
constexpr int Make(int column, int row)
{
    return row * 3 + column;
}
constexpr int Column(int state)
{
    return state < 0 ? -1 : state % 3;
}
constexpr int Row(int state)
{
    return state < 0 ? -1 : state / 3;
}
} // namespace TreeState

/// The record behind one item of the object tree. A record owns its children; the project record is the root.
/// Records are reused from one rebuild to the next, so that items keep their expansion and scroll position.
struct Oru4TreeViewData {
    TreeItemKind kind = TreeItemKind::Object;
    int state = TreeState::kNone;
    /// The next child to reuse while the tree is rebuilt.
    std::size_t reuse = 0;
    Oru4TreeViewData* parent = nullptr;
    /// The record's place among its parent's children.
    int row = 0;
    std::vector<std::unique_ptr<Oru4TreeViewData>> children;
    /// The design object, design or group; null for colour blocks, pictures and the graphics list.
    COutlines* object = nullptr;
    CImage* picture = nullptr;
    /// The digitised point of a point row.
    DigitizePoint* point = nullptr;
    /// The object has point rows, built when the item is first expanded.
    bool hasPoints = false;
    /// The object number, or the colour block's number.
    int number = 0;
    /// The colour of a colour block or colour part, and the index of a colour part within its object.
    CColorInfo colour;
    int colourIndex = 0;
    /// Text of the kinds without an object, built once.
    std::string text;
    /// Thumbnail slot of a colour swatch; -1 without one.
    int cacheSlot = -1;
    /// The tree control's selected bit.
    bool selected = false;
    /// How the last build wants the item shown: 1 expanded, 0 collapsed, -1 as it is.
    int expand = -1;

    bool IsDesign() const { return kind == TreeItemKind::Design || kind == TreeItemKind::Group; }
    /// Whether the item stands for a design object of its own.
    bool CarriesObject() const { return object && (kind == TreeItemKind::Object || IsDesign()); }
    /// Rows below an object that show its points and attached objects; they follow their object's selection
    /// only when it is deselected.
    bool IsPointRow() const
    {
        return kind == TreeItemKind::PointList || kind == TreeItemKind::Point || kind == TreeItemKind::SubObject;
    }
};

} // namespace corvantia
