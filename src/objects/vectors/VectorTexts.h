#pragma once

namespace corvantia {

/// Numbers of the built-in texts of the vector objects that the fill texts do not hold already.
namespace VectorTextId {
inline constexpr int VectorLine = 37041;
inline constexpr int TemplateOutline = 37062;
} // namespace VectorTextId

/// Adds the texts above to the program's built-in texts.
void RegisterVectorTexts();

} // namespace corvantia
