#pragma once

#include <cstdint>

/// The record codes of schiffli machine programs: byte 0 of every 5-byte record. Bytes 1-4 hold big-endian
/// values, moves as signed 16-bit steps in 0.1 mm.
namespace corvantia::schiffli::record {

inline constexpr std::uint8_t kMove = 0x00;
inline constexpr std::uint8_t kStitch = 0x01;
inline constexpr std::uint8_t kBore = 0x02;
inline constexpr std::uint8_t kStitchBore = 0x03;
inline constexpr std::uint8_t kBoreStitch = 0x04;
inline constexpr std::uint8_t kQuickStitch = 0x05;
inline constexpr std::uint8_t kSequinStitch = 0x06;
inline constexpr std::uint8_t kMarkerStitch = 0x07;
inline constexpr std::uint8_t kSuspension = 0x08;
inline constexpr std::uint8_t kComment = 0x80;
inline constexpr std::uint8_t kEnd = 0x81;
inline constexpr std::uint8_t kRepeat = 0x82;
inline constexpr std::uint8_t kStop = 0x83;
inline constexpr std::uint8_t kCall = 0x84;
inline constexpr std::uint8_t kDesign = 0x85;
inline constexpr std::uint8_t kArrangement = 0x86;
inline constexpr std::uint8_t kPragma = 0xF6;
inline constexpr std::uint8_t kThreadFeed = 0xF7;
inline constexpr std::uint8_t kSpeed = 0xF8;
inline constexpr std::uint8_t kBoreSize = 0xF9;
inline constexpr std::uint8_t kMirror = 0xFA;
inline constexpr std::uint8_t kRotation = 0xFB;
inline constexpr std::uint8_t kScale = 0xFC;
inline constexpr std::uint8_t kUnit = 0xFD;
inline constexpr std::uint8_t kNeedlePattern = 0xFE;

/// The two records that open every program: the identification and the unit.
inline constexpr std::uint8_t kIdentification[5] = {0xFF, 0xFF, 0x00, 0xA7, 0xE5};
inline constexpr std::uint8_t kUnitRecord[5] = {kUnit, 0x05, 0xF5, 0xE1, 0x00};

} // namespace corvantia::schiffli::record
