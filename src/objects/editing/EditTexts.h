#pragma once

namespace corvantia {

/// Texts of the editing tools, by their numbers in the string table.
namespace EditText {
inline constexpr int kScaleStatus = 36014;
inline constexpr int kAngleStatus = 36015;
inline constexpr int kMoveStatus = 36186;
inline constexpr int kCursorStatus = 32915;
inline constexpr int kLockedQuestion = 36385;
inline constexpr int kWireframeChange = 45303;
inline constexpr int kStitchesChange = 45304;
inline constexpr int kFirstPointPrompt = 32946;
inline constexpr int kOnlyStraightManual = 36083;
inline constexpr int kNextPointPrompt = 36095;
/// The question before an outline whose stitches were edited by hand is changed.
inline constexpr int kEditWarning = 37411;
} // namespace EditText

/// Adds the texts of the editing tools to the built-in texts. Repeating it is harmless.
void RegisterEditTexts();

} // namespace corvantia
