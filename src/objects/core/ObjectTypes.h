#pragma once

// The codes that the stitch generator dispatches on are named with it; this adds every other kind.
#include "generator/params/ObjectTypeCodes.h"

namespace corvantia {

/// Type codes of design objects as `COutlines::ObjectType` answers them. The high byte gives the
/// family, one bit of the lower bytes the kind. Several classes share a code, so a code never
/// decides which class to make.
namespace ObjectTypeCode {
inline constexpr int kNone = 0;

inline constexpr int kStitchFamily = 0x10000000;
inline constexpr int kExpandedStitches = 0x10000080;
inline constexpr int kLettering = 0x10000100;
inline constexpr int kLetter = 0x10000800;
inline constexpr int kComplexFillOutline = 0x10001000;
inline constexpr int kApplique = 0x10002000;
inline constexpr int kSequinObject = 0x10010000;
inline constexpr int kDecorativeWalk = 0x10020000;
/// The borer design object; the generator's borer code is that of the machine function.
inline constexpr int kBorerObject = 0x10040000;

inline constexpr int kVectorFamily = 0x11000000;
inline constexpr int kVectorFill = 0x11000001;
/// Vector line, splice line and direction line.
inline constexpr int kVectorLine = 0x11000002;
inline constexpr int kVectorLettering = 0x11000004;
inline constexpr int kNextOrigin = 0x11000008;
inline constexpr int kBridgeTransform = 0x11000010;
inline constexpr int kApplicationArea = 0x11000020;
inline constexpr int kApplicationArea3D = 0x11000040;
inline constexpr int kApplicationAreaFlagged = 0x11000080;
inline constexpr int kDirectionPoints = 0x11000200;
inline constexpr int kTransGuide = 0x11111111;

inline constexpr int kDesignFamily = 0x12000000;
inline constexpr int kDesign = 0x12000001;
inline constexpr int kOutlineGroup = 0x12000002;

/// Machine functions: this bit with one further bit for the function.
inline constexpr int kMachineFunction = static_cast<int>(0x80000000u);
inline constexpr int kColorChange = static_cast<int>(0x80000001u);
inline constexpr int kScale = static_cast<int>(0x80000002u);
inline constexpr int kTrim = static_cast<int>(0x80000004u);
inline constexpr int kReturnOrigin = static_cast<int>(0x80000010u);
inline constexpr int kSpeed = static_cast<int>(0x80000020u);
inline constexpr int kSequin = static_cast<int>(0x80000080u);
inline constexpr int kVectorUnit = static_cast<int>(0x80000100u);
inline constexpr int kBoreWidth = static_cast<int>(0x80000200u);
inline constexpr int kMirror = static_cast<int>(0x80000400u);
inline constexpr int kRotation = static_cast<int>(0x80000800u);
inline constexpr int kNeedlePosition = static_cast<int>(0x80001000u);
inline constexpr int kComment = static_cast<int>(0x80002000u);
inline constexpr int kBlockEnd = static_cast<int>(0x80004000u);
inline constexpr int kRepeatBegin = static_cast<int>(0x80008000u);
inline constexpr int kStop = static_cast<int>(0x80010000u);
inline constexpr int kDesignCall = static_cast<int>(0x80020000u);
inline constexpr int kDesignBlock = static_cast<int>(0x80040000u);
inline constexpr int kArrangeBlock = static_cast<int>(0x80080000u);
inline constexpr int kPragma = static_cast<int>(0x80100000u);
inline constexpr int kThreadFeed = static_cast<int>(0x80200000u);
inline constexpr int kDesignMarker = static_cast<int>(0x80400000u);
inline constexpr int kAutoBlattStitch = static_cast<int>(0x80800000u);
inline constexpr int kCord = static_cast<int>(0x81000000u);
inline constexpr int kFestoon = static_cast<int>(0x82000000u);
inline constexpr int kStupfel = static_cast<int>(0x84000000u);
} // namespace ObjectTypeCode

/// The family byte of a type code.
constexpr int ObjectFamily(int type)
{
    return static_cast<int>(static_cast<unsigned>(type) & 0xFF000000u);
}
constexpr bool IsMachineFunctionType(int type)
{
    return (static_cast<unsigned>(type) & 0x80000000u) != 0;
}
/// The two column kinds with two rails.
constexpr bool IsTwoRailColumnType(int type)
{
    return type == ObjectTypeCode::kColumnMatched || type == ObjectTypeCode::kColumnFree;
}

} // namespace corvantia
