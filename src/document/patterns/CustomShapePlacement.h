#pragma once

#include "geometry/points/Point2D.h"

#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CEditView;
class COutlines;
class CPrjDefaults;

/// What the custom-shape tool places: a custom of the library, by name and kind, or a built-in shape (1 to 5).
struct CurrentCustomShape {
    std::string name;
    int type = 0;
    int builtInShape = 0;
};

/// The pattern library's custom shapes as the design view's shape tools reach them: the shape chosen in the
/// library, placing it or the clipboard's contents into a design with the mouse, and placing a shape into a
/// selected object, which takes it as outlines of its own. Placing the clipboard's contents and placing into a
/// selected object are not part of the program yet: those answer that they are not available.
class ICustomShapePlacement {
public:
    virtual ~ICustomShapePlacement() = default;

    /// Whether the library holds a chosen shape (a custom or a built-in shape) for the custom-shape tool.
    virtual bool HasCurrentShape() const = 0;
    /// Whether the library holds customs that the tool can place.
    virtual bool HasPlaceableShapes() const = 0;
    virtual const CurrentCustomShape& CurrentShape() const = 0;
    /// Makes the shape the one the custom-shape tool places.
    virtual void SetCurrentShape(const CurrentCustomShape& shape) = 0;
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

/// The program's placement, on the pattern library in force.
ICustomShapePlacement& CustomShapePlacement();

} // namespace corvantia
