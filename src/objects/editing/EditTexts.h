#pragma once

namespace corvantia {

/// Texts of the editing tools, by their numbers in the string table.
namespace EditText {
inline constexpr int kScaleStatus = 36014;
inline constexpr int kAngleStatus = 36015;
inline constexpr int kMoveStatus = 36186;
/// The size a shape being placed takes.
inline constexpr int kPlacementSizeStatus = 36187;
inline constexpr int kCursorStatus = 32915;
inline constexpr int kLengthAngleStatus = 33437;
inline constexpr int kLockedQuestion = 36385;
inline constexpr int kWireframeChange = 45303;
inline constexpr int kStitchesChange = 45304;
inline constexpr int kFirstPointPrompt = 32946;
inline constexpr int kOnlyStraightManual = 36083;
inline constexpr int kOnlyStraightWidth = 36084;
inline constexpr int kOnlyStraightSpecial = 36085;
inline constexpr int kFirstWidthPrompt = 36086;
inline constexpr int kSecondWidthPrompt = 36087;
inline constexpr int kNextLinePointPrompt = 36088;
inline constexpr int kNextOutlinePointPrompt = 36089;
inline constexpr int kHoleOrEntryPrompt = 36090;
inline constexpr int kEntryPointPrompt = 36091;
inline constexpr int kExitPointPrompt = 36092;
inline constexpr int kDirectionLinePrompt = 36093;
inline constexpr int kSecondDirectionPrompt = 36094;
inline constexpr int kNextPointPrompt = 36095;
inline constexpr int kSpliceLinePrompt = 62078;
/// The question before an outline whose stitches were edited by hand is changed.
inline constexpr int kEditWarning = 37411;
inline constexpr int kEditWarningTitle = 37412;
inline constexpr int kDontShowAgain = 37413;
} // namespace EditText

/// Adds the texts of the editing tools to the built-in texts. Repeating it is harmless.
void RegisterEditTexts();

} // namespace corvantia
