#pragma once

#include <memory>

namespace corvantia {

class COutlines;
class CPrjDefaults;

/// The input kinds of the design view: the type codes of the objects that the next press creates.
namespace InputKind {
inline constexpr int kNone = 0;
inline constexpr int kOutlineTool = 1;
inline constexpr int kWalk = 0x10000001;
inline constexpr int kColumn1 = 0x10000002;
inline constexpr int kColumn2 = 0x10000004;
inline constexpr int kComplexFill = 0x10000010;
inline constexpr int kManual = 0x10000020;
inline constexpr int kApplique = 0x10002000;
inline constexpr int kCrossStitch = 0x10008000;
/// Bore holes: the crosshair shows the bore size around the pointer.
inline constexpr int kBore = 0x10040000;
/// Lettering: a click places the text's baseline.
inline constexpr int kLettering = 0x10000100;
inline constexpr int kVectorFill = 0x11000001;
inline constexpr int kVectorLine = 0x11000002;
/// A drop zone on a garment: the rectangle dragged from the press.
inline constexpr int kApplicationArea = 0x11000020;
/// The three single-line methods make objects of one type code: centred on the line, left or right of it.
inline constexpr int kSinglelineCentre = 0x10000008;
inline constexpr int kSinglelineLeft = 0x10010008;
inline constexpr int kSinglelineRight = 0x10020008;
} // namespace InputKind

/// The view's input modes: point-by-point input, or a shape placed with the mouse.
namespace InputModeCode {
inline constexpr int kPointByPoint = 0x20000001;
inline constexpr int kCircle = 0x20000002;
inline constexpr int kEllipse = 0x20000004;
inline constexpr int kSquare = 0x20000008;
inline constexpr int kRectangle = 0x20000010;
inline constexpr int kStar = 0x20000020;
inline constexpr int kCustomShape = 0x20000040;
} // namespace InputModeCode

/// The tool steps of the outline tool kind: which element the next line drawn goes into the selected object as.
namespace OutlineTool {
/// A hole, a split or an island, by the outline type of the project defaults.
inline constexpr int kInsertion = 0;
/// A straight direction line dragged across the object.
inline constexpr int kDirectionLine = 1;
/// The end points of the fill's lines are moved.
inline constexpr int kModifyEndPoints = 2;
/// A step that the guided follow-up moves on from as from splice editing.
inline constexpr int kSpliceStep = 3;
inline constexpr int kEntry = 5;
inline constexpr int kExit = 6;
inline constexpr int kCurvedDirection = 7;
inline constexpr int kCurvedSplice = 8;
} // namespace OutlineTool

/// A new object of the input kind, made from the project defaults through the kind registry; null when the
/// program has no class for the kind.
std::unique_ptr<COutlines> CreateInputObject(int inputKind, const CPrjDefaults& defaults);

/// The type code of the objects that an input kind makes: every single-line method makes single lines.
int InputObjectType(int inputKind);

/// Whether objects of the input kind can be digitized in this program.
bool IsInputKindAvailable(int inputKind);

} // namespace corvantia
