#pragma once

#include <string>

namespace corvantia {

/// Numbers of the user-interface texts that name condensed records in a stitch list.
namespace RecordText {
inline constexpr int Density19 = 36190;
inline constexpr int JumpStitch = 36227;
inline constexpr int Density = 36228;
inline constexpr int StLen = 36229;
inline constexpr int Angle = 36230;
inline constexpr int BeanStitch = 36231;
inline constexpr int NeedleUp = 36232;
inline constexpr int NormalStitch = 36233;
inline constexpr int ResetFill = 36234;
inline constexpr int StitchLength = 36235;
inline constexpr int SpecialStitch = 36236;
inline constexpr int PartLnSeq = 36237;
inline constexpr int MaxStLen = 36238;
inline constexpr int ReturnToOrigin = 36239;
inline constexpr int LockStitch = 36240;
inline constexpr int ColorChange = 36241;
inline constexpr int CfUnderlay = 36242;
inline constexpr int EndComplexFill = 36243;
inline constexpr int SinglelineOff = 36244;
inline constexpr int SinglelineOn = 36245;
inline constexpr int SinglelineCenter = 36246;
inline constexpr int SinglelineLeft = 36247;
inline constexpr int SinglelineRight = 36248;
inline constexpr int RetraceOff = 36249;
inline constexpr int RetraceOn = 36250;
inline constexpr int AdvancedColumnOff = 36251;
inline constexpr int AdvancedColumnOn = 36252;
inline constexpr int UnknownFunction = 36253;
inline constexpr int SinglelineWidth = 36254;
inline constexpr int StartComplexFillType = 36255;
inline constexpr int CfOutline = 36256;
inline constexpr int CfEntry = 36257;
inline constexpr int CfExit = 36258;
inline constexpr int CfDirection = 36259;
inline constexpr int Side1 = 36260;
inline constexpr int Side2 = 36261;
inline constexpr int CfData = 36262;
inline constexpr int CfPartLineSequence = 36263;
inline constexpr int CfStitchLength = 36264;
inline constexpr int CfAngle = 36265;
inline constexpr int CfDensity = 36267;
} // namespace RecordText

/// The text of a record-name number: the host's text for it when one was added, else the built-in English one.
std::string LoadRecordText(int id);

} // namespace corvantia
