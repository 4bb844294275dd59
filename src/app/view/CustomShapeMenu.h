#pragma once

class QMenu;
class QString;
class QWidget;

namespace corvantia {

class COru4View;

/// Fills `menu` with the pattern library's categories, each a sub-menu of the customs that the view's tool can
/// place, and the built-in shapes under "Shapes". Choosing one makes it the library's current shape and starts
/// the custom-shape input in the view.
void FillCustomShapeMenu(QMenu& menu, COru4View& view);

/// What the custom-shape tool places, for its tool tip: the name of the library's chosen custom, else the name of
/// the chosen built-in shape; empty when nothing is chosen.
QString CurrentCustomShapeName();

} // namespace corvantia
