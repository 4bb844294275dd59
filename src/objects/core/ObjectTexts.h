#pragma once

namespace corvantia {

/// Numbers of the built-in texts that design objects show.
namespace TextId {
inline constexpr int InsertTrim = 32804;
inline constexpr int InsertColorChange = 32805;
inline constexpr int PenCreationFailed = 32918;
inline constexpr int Design = 32919;
inline constexpr int InsertReturnToOrigin = 33067;
inline constexpr int AutomaticTrim = 33485;
inline constexpr int Speed = 36407;
inline constexpr int BoreWidth = 36408;
inline constexpr int Mirror = 36409;
inline constexpr int NeedlePosition = 36411;
inline constexpr int Comment = 36412;
inline constexpr int BlockEnd = 36413;
inline constexpr int DesignCall = 36416;
inline constexpr int DesignBlock = 36417;
inline constexpr int ArrangeBlock = 36418;
inline constexpr int Bore = 36496;
inline constexpr int SequinEject = 36525;
inline constexpr int Shadow = 37064;
inline constexpr int Cord = 62031;
inline constexpr int AutoBlattStitch = 62032;
inline constexpr int Festoon = 62033;
} // namespace TextId

/// Adds the texts above to the program's built-in texts; called once at start-up.
void RegisterObjectTexts();

} // namespace corvantia
