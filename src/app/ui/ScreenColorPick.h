#pragma once

#include "platform/graphics/ColorRef.h"

#include <optional>

class QWidget;

namespace corvantia {

/// Lets the user click anywhere on the screen with the picking cursor and answers the colour of the pixel under
/// the click; Escape, or the mouse going to another window, ends it with none. Mouse moves reach no window
/// meanwhile, and a pick asked for while some window holds the mouse gives none at once.
std::optional<ColorRef> PickScreenColor(QWidget& owner);

} // namespace corvantia
