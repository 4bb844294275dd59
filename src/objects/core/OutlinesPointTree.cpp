/*
 * Shows a point list as the child items of one tree item, updating the existing children in place
 * instead of rebuilding the branch. FillPointTree walks the points in order, LabelOf turns each
 * point's kind into text and image, and BranchWriter supplies the item to write, old ones first.
 * Some neighbouring points share an item, so items and points need not match one to one. Children
 * left unused are gathered before the root fill outline's subtrees are inserted, and deleted at
 * the end.
 */
#include "objects/core/ObjectTreeControl.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/fills/FillOutline.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvantia {

namespace {

/// Images of the point items.
namespace PointImage {
inline constexpr int kMarker = 13;
inline constexpr int kStraight = 19;
inline constexpr int kCurve = 20;
inline constexpr int kWidth = 21;
inline constexpr int kOutline = 22;
} // namespace PointImage

/// The overlay of a locked object's items.
constexpr unsigned kLockedOverlay = 0x0100;

struct PointLabel {
    std::string text;
    int image = PointImage::kMarker;
    // Also decides the item's data in FillPointTree: a label with a position carries its point,
    // one without carries the caller's pointer.
    bool withPosition = true;
};

bool IsOutlineStart(int kind)
{
    return kind == PointKind::OutlineStart || kind == PointKind::OutlineStartB;
}

std::string Numbered(const char* text, int number)
{
    return std::string(text) + " " + std::to_string(number);
}

// The outline number is used only for the two outline start kinds. Labels given as text alone keep
// the defaults, the marker image and a position.
PointLabel LabelOf(int kind, int outlineNumber)
{
    switch (kind) {
    case PointKind::Corner:
        return {"Straight", PointImage::kStraight};
    case PointKind::Curve:
        return {"Curve", PointImage::kCurve};
    case 7:
    case 8:
        return {Numbered("Side", kind == 7 ? 1 : 2), PointImage::kMarker, false};
    case PointKind::OutlineStart:
    case PointKind::OutlineStartB:
        return {Numbered("Outline", outlineNumber), PointImage::kOutline};
    case PointKind::EntryPoint:
        return {"Entry"};
    case PointKind::ExitPoint:
        return {"Exit"};
    case PointKind::DirectionStart:
    case PointKind::DirectionEnd:
        return {Numbered("Dir", kind == PointKind::DirectionStart ? 1 : 2)};
    case PointKind::DiamondMarker:
    case PointKind::DiamondMarkerB:
        return {Numbered("Width", kind == PointKind::DiamondMarker ? 1 : 2), PointImage::kWidth};
    case PointKind::RadialCentre:
        return {"Circle Center"};
    case PointKind::RadialRadius:
        return {"Circle Radius"};
    case PointKind::BezierHandle:
        return {"Bezier", PointImage::kCurve};
    case PointKind::RepeatColumn:
    case PointKind::RepeatRow:
    case PointKind::RepeatOrigin:
        return {"Spacing"};
    case PointKind::SmoothBezier:
        return {"Curve", PointImage::kCurve};
    case PointKind::CuspBezier:
        return {"Straight", PointImage::kStraight};
    default:
        return {"Outline"};
    }
}

std::string WithPosition(const std::string& label, const CPoint2D& point, const CPoint2D& origin)
{
    // Coordinates are relative to the design origin and rounded to whole numbers, halves away from
    // zero. A point at (12.5, 4) with origin (10, 10) reads "x: 3, y: -6".
    const long x = std::lround(point.x - origin.x);
    const long y = std::lround(point.y - origin.y);
    return label + "  x: " + std::to_string(x) + ", y: " + std::to_string(y);
}

/// Hands out the parent's existing children in order, then new ones; each item is written only where it differs.
class BranchWriter {
public:
    BranchWriter(ObjectTreeControl& tree, ObjectTreeControl::Item parent)
        : m_tree(tree), m_parent(parent), m_next(tree.FirstChild(parent))
    {
    }

    ObjectTreeControl::Item Next(const std::string& text, int image, const void* data)
    {
        // Null once the existing children are used up, and it stays null, so later calls insert.
        // With three children and five points, three items are rewritten and two inserted; with
        // five children and three points, two are left over.
        if (!m_next)
            return m_tree.InsertItem(m_parent, text, image, data);
        ObjectTreeControl::Item item = m_next;
        m_next = m_tree.NextSibling(item);
        Rewrite(item, text, image, data);
        return item;
    }

    void Rewrite(ObjectTreeControl::Item item, const std::string& text, int image, const void* data)
    {
        if (m_tree.GetItemText(item) != text)
            m_tree.SetItemText(item, text);
        if (m_tree.GetItemData(item) != data)
            m_tree.SetItemData(item, data);
        if (m_tree.GetItemImage(item) != image)
            m_tree.SetItemImage(item, image);
    }

    /// The children that were not handed out.
    std::vector<ObjectTreeControl::Item> Leftovers()
    {
        std::vector<ObjectTreeControl::Item> items;
        for (ObjectTreeControl::Item item = m_next; item; item = m_tree.NextSibling(item))
            items.push_back(item);
        m_next = nullptr;
        return items;
    }

private:
    ObjectTreeControl& m_tree;
    ObjectTreeControl::Item m_parent;
    ObjectTreeControl::Item m_next;
};

} // namespace

int COutlines::FillPointTree(const DigitizePointList& points, ObjectTreeControl& tree, void* parent,
    const std::vector<DigitizePoint*>& selected, std::vector<ObjectTreeControl::Item>& selectedItems,
    const void* caller)
{
    const int type = ObjectType();
    const bool outlinesShareItems = type == ObjectTypeCode::kVectorFill || type == ObjectTypeCode::kApplique;
    const bool entryClosesOutline = type != ObjectTypeCode::kComplexFill;
    const unsigned overlay = m_bLocked == 1 ? kLockedOverlay : 0;
    const CPoint2D origin = tree.DesignOrigin();

    BranchWriter branch(tree, parent);
    ObjectTreeControl::Item openOutline = nullptr;
    int outlineNumber = 0;
    int result = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const DigitizePoint* point = points[i];
        const int kind = point->GetType();
        // Counted before the label is made, so the first start reads "Outline 1". Starts that
        // share an item still count.
        if (IsOutlineStart(kind))
            ++outlineNumber;
        PointLabel label = LabelOf(kind, outlineNumber);
        const std::string text = label.withPosition ? WithPosition(label.text, point->GetPoint(), origin) : label.text;
        const void* data = label.withPosition ? static_cast<const void*>(point) : caller;

        // A further outline start of a shape of several outlines, and the entry after an outline start, take the
        // item of the point before.
        ObjectTreeControl::Item item = nullptr;
        // An open outline exists only directly after an outline start, since any other point
        // clears it. In a vector fill, the run start, start, entry uses a single item that reads
        // "Outline 1", then "Outline 2", and ends as "Entry" with the entry point as its data. In
        // a complex fill the entry gets an item of its own.
        if (openOutline && IsOutlineStart(kind) && outlinesShareItems) {
            item = openOutline;
            branch.Rewrite(item, text, PointImage::kOutline, data);
        } else if (openOutline && kind == PointKind::EntryPoint && entryClosesOutline) {
            item = openOutline;
            branch.Rewrite(item, text, PointImage::kMarker, data);
            openOutline = nullptr;
        } else {
            item = branch.Next(text, label.image, data);
            openOutline = IsOutlineStart(kind) ? item : nullptr;
        }
        // Set on unlocked objects too, where the zero overlay clears a mark that a reused item may
        // still have from before.
        tree.SetItemState(item, overlay, ObjectTreeControl::kOverlayMask);
        if (std::find(selected.begin(), selected.end(), point) != selected.end()) {
            // Several selected points can share one item, so it is added only if not yet listed.
            // The result becomes 1 as soon as one of these points is selected.
            if (std::find(selectedItems.begin(), selectedItems.end(), item) == selectedItems.end())
                selectedItems.push_back(item);
            result = 1;
        }
    }

    // A root outline of the kind that keeps the object's own points adds nothing to the points above.
    const std::vector<ObjectTreeControl::Item> leftovers = branch.Leftovers();
    if (CCmplxFillOutline* outline = GetRootFillOutline();
        outline && outline->GetOutlineKind() != OutlineType::kParent) {
        tree.InsertObjectSubtree(parent, *outline);
        for (const auto& embedded : outline->m_EmbeddedObjects)
            tree.InsertObjectSubtree(parent, *embedded);
    }
    for (ObjectTreeControl::Item item : leftovers)
        tree.DeleteItem(item);
    return result;
}

} // namespace corvantia
