#pragma once

namespace corvantia {

/// Numbers of the built-in texts that the design object base and its markers show.
namespace TextId {
inline constexpr int TooFewPoints = 36076;
inline constexpr int VectorUnit = 36406;
inline constexpr int Rotation = 36410;
inline constexpr int RepeatBegin = 36414;
inline constexpr int MachineStop = 36415;
inline constexpr int Pragma = 36419;
inline constexpr int ThreadFeed = 36420;
inline constexpr int Scale = 36497;
inline constexpr int Stupfel = 62034;
} // namespace TextId

/// Adds the texts above to the program's built-in texts; called once at start-up.
void RegisterOutlineTexts();

} // namespace corvantia
