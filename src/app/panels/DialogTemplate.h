#pragma once

#include <QRect>

#include <span>

class QFont;
class QWidget;

namespace corvantia {

/// The kinds of control a dialog laid out in dialog units is made of.
enum class DialogControlKind {
    GroupBox,
    CheckBox,
    /// A check box with its text on the left.
    CheckBoxTextLeft,
    Text,
    TextRight,
    Edit,
    EditRight,
    PushButton,
};

/// One control of a dialog layout: its id, kind, text and place in dialog units.
struct DialogControl {
    int id;
    DialogControlKind kind;
    const char* text;
    QRect place;
};

/// Converts a rectangle in dialog units of a font to pixels: a horizontal unit is a quarter of the font's average
/// character width, a vertical one an eighth of its height.
QRect DialogUnitsToPixels(const QRect& units, const QFont& font);

/// Creates the controls of a dialog layout as children of a window, each carrying its id where the control
/// builder looks for existing controls (`CDynamicControls::FindChildWindow`).
void CreateDialogControls(QWidget& parent, std::span<const DialogControl> controls, const QFont& font);

} // namespace corvantia
