#pragma once

#include <QCursor>

namespace corvantia {

/// The pointers of the design view, one for each thing the next press does. Pointers that the desktop has are
/// taken from it; the others are drawn by the program.
enum class ViewCursor {
    Arrow,
    // Outline tools
    OutlineInsertion,
    SpliceLine,
    DirectionLine,
    EntryExitPoint,
    // One-shot tools
    GraphicalZoom,
    Ruler,
    PixelFill,
    CustomSelection,
    Lettering,
    // What lies under the pointer while editing
    Marker,
    CurvePoint,
    Point,
    Line,
    Stitch,
    Element,
    Locked,
    WidthHandle,
    // The selection frame
    RotationCentre,
    RotateTopLeft,
    RotateTopRight,
    RotateBottomRight,
    RotateBottomLeft,
    ResizeDiagonal,
    ResizeAntiDiagonal,
    ResizeVertical,
    ResizeHorizontal,
    Move,
    // The digitizing cursors of the preferences
    SmallCrosshair,
    LargeCrosshair,
    SmallEyeCrosshair,
    LargeEyeCrosshair,
};

/// The pointer of a role; made once and kept.
const QCursor& CursorOf(ViewCursor role);

/// The digitizing cursor that a "Digitizing_Cursor" value of the preferences chooses (0 to 3); the arrow for
/// the others.
ViewCursor DigitizingCursor(int style);

} // namespace corvantia
