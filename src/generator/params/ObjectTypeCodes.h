#pragma once

namespace corvantia {

/// Object type codes as the stitch generator dispatches on them. They are the values that a design
/// object's `ObjectType` answers and that its stitch parameter record carries in `m_nObjectType`.
namespace ObjectTypeCode {
inline constexpr int kWalk = 0x10000001;
inline constexpr int kColumnMatched = 0x10000002;
inline constexpr int kColumnFree = 0x10000004;
inline constexpr int kSingleLineColumn = 0x10000008;
inline constexpr int kComplexFill = 0x10000010;
inline constexpr int kManual = 0x10000020;
inline constexpr int kConnector = 0x10000040;
inline constexpr int kNoStitches = 0x10000400;
inline constexpr int kCrossStitchWalk = 0x10008000;
inline constexpr int kBorer = static_cast<int>(0x80000040u);
} // namespace ObjectTypeCode

/// Stitch subtypes of walks (`m_nStitchKind` of a walk record).
namespace WalkKind {
inline constexpr int kNormal = 104;
inline constexpr int kBean = 105;
inline constexpr int kDecorative = 106;
inline constexpr int kJump = 107;
inline constexpr int kSequin = 108;
inline constexpr int kPattern = 209;
} // namespace WalkKind

/// Stitch subtypes of columns and fills (`m_nStitchKind` of a column or fill record). These are the numbers
/// that designs store and that the column commands and pages offer; the style records number E stitch and zigzag
/// the other way round, and the object's style exchange translates between the two.
namespace ColumnKind {
inline constexpr int kSatin = 0;
inline constexpr int kFill = 1;
/// Every rung sewn out and back from the first rail.
inline constexpr int kEStitch = 2;
/// Rungs slanted by half a step.
inline constexpr int kZigzag = 3;
inline constexpr int kEdgeFill = 4;
inline constexpr int kTackle = 5;
} // namespace ColumnKind

/// Underlay types of `m_nUnderlay1Type` and `m_nUnderlay2Type`.
namespace UnderlayType {
inline constexpr int kNone = -1;
inline constexpr int kZigzag = 0;
inline constexpr int kCentreWalk = 1;
inline constexpr int kEdgeWalk = 2;
inline constexpr int kDoubleZigzag = 3;
inline constexpr int kFill = 4;
} // namespace UnderlayType

} // namespace corvantia
