#pragma once

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace corvantia::shellext {

/// The controls of the name lists by their numbers; each widget is also named after its number ("list224").
namespace NameControl {
inline constexpr int kAvailableGroup = 222;
inline constexpr int kSelectedGroup = 223;
inline constexpr int kAvailableList = 224;
inline constexpr int kSelectedList = 225;
inline constexpr int kAddSelected = 226;
inline constexpr int kRemoveSelected = 227;
inline constexpr int kAddAll = 228;
inline constexpr int kRemoveAll = 229;
inline constexpr int kImport = 230;
inline constexpr int kFirst = 231;
inline constexpr int kLast = 232;
inline constexpr int kBoth = 233;
inline constexpr int kCopy = 237;
inline constexpr int kPaste = 238;
inline constexpr int kClear = 239;
inline constexpr int kTypedName = 240;
inline constexpr int kAddTyped = 241;
inline constexpr int kOutputGroup = 245;
inline constexpr int kColumns = 250;
inline constexpr int kRows = 251;
inline constexpr int kSpacingX = 254;
inline constexpr int kSpacingY = 255;
inline constexpr int kUnitX = 256;
inline constexpr int kUnitY = 257;
inline constexpr int kOutputOptions = 258;
inline constexpr int kTotalOnLastRow = 260;
} // namespace NameControl

/// The window of the name lists: available and selected names with the buttons between them, the name modes, and
/// the output options with their step-and-repeat fields. It only shows; `CNamSelBase` gives it its texts and
/// handles its commands.
class CNameListsForm : public QWidget {
public:
    explicit CNameListsForm(QWidget* parent = nullptr);

    QGroupBox* availableGroup;
    QGroupBox* selectedGroup;
    QGroupBox* outputGroup;
    QListWidget* available;
    QListWidget* selected;
    QLineEdit* typedName;
    QPushButton* addTyped;
    QPushButton* clear;
    QPushButton* paste;
    QPushButton* import;
    QPushButton* addSelected;
    QPushButton* removeSelected;
    QPushButton* addAll;
    QPushButton* removeAll;
    QRadioButton* first;
    QRadioButton* last;
    QRadioButton* both;
    QPushButton* copy;
    QComboBox* outputOptions;
    QLineEdit* columns;
    QLineEdit* rows;
    QLineEdit* spacingX;
    QLineEdit* spacingY;
    QLineEdit* totalOnLastRow;
    QLabel* unitX;
    QLabel* unitY;
    /// The labels of the step-and-repeat fields, which go with them when the lists are hidden.
    QList<QWidget*> fieldLabels;

    /// The radio button of a name mode's control number.
    QRadioButton* ModeButton(int id) const;
};

} // namespace corvantia::shellext
