#pragma once

namespace corvantia {

/// Numbers of the built-in texts of the fill objects.
namespace FillTextId {
inline constexpr int DeleteOutline = 33000;
inline constexpr int Satin = 33069;
inline constexpr int Fill = 33070;
inline constexpr int EStitch = 33071;
inline constexpr int Zigzag = 33072;
inline constexpr int Sequin = 33623;
inline constexpr int BaseOutline = 33640;
inline constexpr int Hole = 33641;
inline constexpr int Island = 33642;
inline constexpr int Split = 33643;
inline constexpr int SplitGroup = 33644;
inline constexpr int Decorative = 36349;
inline constexpr int EdgeFill = 36502;
inline constexpr int PatternFillMissing = 36075;
inline constexpr int ComplexColumn = 37015;
inline constexpr int ComplexFill = 37016;
inline constexpr int ComplexWalk = 37017;
inline constexpr int VectorFill = 37040;
inline constexpr int ShadowFill = 37065;
/// Said when the fill engine gave up on a fill's outlines.
inline constexpr int FillFailed = 37066;
/// Said once for each missing name when a sequin or decorative fill is sewn without its pattern; %s is the name.
inline constexpr int SequinMissing = 37067;
inline constexpr int SequinShapeMissing = 37068;
inline constexpr int DecorativeMissing = 37069;
} // namespace FillTextId

/// Adds the texts above to the program's built-in texts.
void RegisterFillTexts();

} // namespace corvantia
