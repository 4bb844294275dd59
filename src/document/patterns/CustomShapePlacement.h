#pragma once

#include "geometry/points/Point2D.h"

#include <memory>
#include <vector>

namespace corvantia {

class CEditView;
class COutlines;
class CPrjDefaults;

/// The pattern library's custom shapes as the design view's shape tools reach them: the shape chosen in the
/// library, placing it or the clipboard's contents into a design with the mouse, and placing a shape into a
/// selected object, which takes it as outlines of its own. The library keeps no chosen shape and this placement
/// is not part of the program yet: `CustomShapePlacement` answers that none of it is available, and the view
/// keeps the commands that need it hidden and its automatic shapes away from the outline tools.
class ICustomShapePlacement {
public:
    virtual ~ICustomShapePlacement() = default;

    /// Whether the library holds a chosen shape (a custom or a built-in shape) for the custom-shape tool.
    virtual bool HasCurrentShape() const = 0;
    /// Whether the clipboard's contents can be placed as a shape.
    virtual bool CanPlaceClipboard() const = 0;
    /// Whether a shape can be placed into a selected object as outlines of that object.
    virtual bool CanPlaceIntoObject() const = 0;
    /// Places a shape from the click (design units): the chosen custom for shape kind 0, else the built-in shape
    /// 1 to 5, or with `paste` the clipboard's contents. The objects made, of the target type, go to `results`;
    /// with a container they become its outlines instead. False when the user cancelled or nothing can be placed.
    virtual bool Place(CEditView& view, COutlines* container, const CPoint2D& click, int targetType, int shapeKind,
        bool paste, const CPrjDefaults* defaults, std::vector<std::unique_ptr<COutlines>>& results)
        = 0;
};

/// The placement this program has, which offers none of it.
ICustomShapePlacement& CustomShapePlacement();

} // namespace corvantia
