#pragma once

namespace corvantia {

/// Numbers of the built-in texts of the runs, manual stitches and connectors.
namespace TextId {
inline constexpr int WalkNormal = 32799;
inline constexpr int ManualStitch = 32875;
inline constexpr int WalkBean = 32879;
inline constexpr int WalkJump = 32885;
inline constexpr int WalkDecorative = 33487;
inline constexpr int Connector = 36026;
inline constexpr int DecorativeStitchMissing = 36072;
inline constexpr int RetracePrefix = 36167;
inline constexpr int CannotSplit = 36336;
} // namespace TextId

/// Adds the texts above to the program's built-in texts.
void RegisterRunTexts();

} // namespace corvantia
