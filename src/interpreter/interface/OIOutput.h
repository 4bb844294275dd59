#pragma once

namespace corvantia::interpreter {

/// One node of the point lists the interpreter hands back, in design units (0.1 mm). The first node of a list
/// is its head and tells which interpreter made it. Nodes are allocated one by one with `new`; the caller owns
/// the list and frees it with FreeOutputList.
struct OIOutputStruct {
    double x = 0.0;
    double y = 0.0;
    int kind = 0;
    OIOutputStruct* next = nullptr;
};

/// Node kinds.
namespace OIKind {
inline constexpr int kFontHead = 0;
inline constexpr int kPictureHead = 1;
inline constexpr int kPoint = 2;
inline constexpr int kSmoothPoint = 3;
inline constexpr int kCurveHandle = 4;
inline constexpr int kRunStart = 1000;
inline constexpr int kOutlineStart = 1002;
inline constexpr int kHoleStart = 1003;
inline constexpr int kFillCorner = 1004;
inline constexpr int kFillDirection = 1005;
inline constexpr int kEntry = 1006;
inline constexpr int kExit = 1007;
inline constexpr int kBeanRunStart = 1008;
inline constexpr int kColorStart = 2000;
inline constexpr int kMarkedSatinHead = 3000;
inline constexpr int kCharacter = 3001;
inline constexpr int kSatinHead = 4000;
} // namespace OIKind

/// A new node behind tail (which may be null for a list's first node); answers the new node.
OIOutputStruct* AppendOutputNode(OIOutputStruct* tail, double x, double y, int kind);

/// Frees every node of a list.
void FreeOutputList(OIOutputStruct* head);

} // namespace corvantia::interpreter
