#pragma once

#include "geometry/points/Point2D.h"

#include <string>

namespace corvantia {

class COutlines;

/// The object tree as design objects fill it: a control of items under items, each with a text, an image (also
/// shown when the item is selected), a data value and an overlay state. The tree view implements it.
class ObjectTreeControl {
public:
    using Item = void*;
    static constexpr unsigned kOverlayMask = 0x0F00;

    virtual ~ObjectTreeControl() = default;

    /// The first child of an item, or null.
    virtual Item FirstChild(Item parent) = 0;
    /// The sibling after an item, or null.
    virtual Item NextSibling(Item item) = 0;
    /// A new last child of the parent.
    virtual Item InsertItem(Item parent, const std::string& text, int image, const void* data) = 0;
    virtual std::string GetItemText(Item item) = 0;
    virtual void SetItemText(Item item, const std::string& text) = 0;
    virtual const void* GetItemData(Item item) = 0;
    virtual void SetItemData(Item item, const void* data) = 0;
    virtual int GetItemImage(Item item) = 0;
    virtual void SetItemImage(Item item, int image) = 0;
    /// Sets the state bits under the mask.
    virtual void SetItemState(Item item, unsigned state, unsigned mask) = 0;
    virtual void DeleteItem(Item item) = 0;
    /// Inserts the object's own branch under the parent.
    virtual void InsertObjectSubtree(Item parent, COutlines& object) = 0;
    /// The origin of the active design: positions in item texts are given from it.
    virtual CPoint2D DesignOrigin() const = 0;
};

} // namespace corvantia
