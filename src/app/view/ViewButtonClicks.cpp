#include "app/view/Oru4View.h"

#include "document/ConvertObjects.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "generator/params/ObjectTypeCodes.h"
#include "styles/PrjDefaults.h"

#include <QTimer>

#include <algorithm>
#include <array>

namespace corvantia {

namespace {

/// The buttons that start an input method, with the kind that a Ctrl or Shift click converts the selection to.
/// A walk button names its walk type; a single-line button its side (0 centre, 1 left, 2 right).
struct InputButton {
    int commandId;
    int target;
    int walkType = 0;
    int side = 0;
};

/// Buttons of kinds that have no conversion (the outline tool) still take the click as a conversion that changes
/// nothing, so that the button's own command follows.
constexpr int kNoConversion = 0;

constexpr std::array kInputButtons{
    InputButton{32799, ElementTarget::kWalkNormal, WalkTypeCode::kNormal},
    InputButton{46331, ElementTarget::kWalkNormal, WalkTypeCode::kNormal},
    InputButton{32879, ElementTarget::kWalkNormal, WalkTypeCode::kBean},
    InputButton{32885, ElementTarget::kWalkNormal, WalkTypeCode::kJump},
    InputButton{33487, ElementTarget::kWalkNormal, WalkTypeCode::kDecorative},
    InputButton{32875, ElementTarget::kManual},
    InputButton{32800, ElementTarget::kColumn1},
    InputButton{32801, ElementTarget::kColumn2},
    InputButton{32828, ElementTarget::kSingleLineCentre, 0, 0},
    InputButton{32829, ElementTarget::kSingleLineCentre, 0, 1},
    InputButton{32831, ElementTarget::kSingleLineCentre, 0, 2},
    InputButton{46334, ElementTarget::kSingleLineCentre, 0, 0},
    InputButton{32803, ElementTarget::kComplexFill},
    InputButton{46401, ElementTarget::kComplexFill},
    InputButton{46402, ElementTarget::kComplexFill},
    InputButton{46403, ElementTarget::kComplexFill},
    InputButton{46404, ElementTarget::kComplexFill},
    InputButton{32826, kNoConversion},
    InputButton{40151, ElementTarget::kVectorFill},
    InputButton{40152, ElementTarget::kVectorLine},
    InputButton{46005, ElementTarget::kApplique},
};

/// The generic buttons stand for the variant used last.
constexpr int kWalkStitchButton = 46331;
constexpr int kColumnStitchButton = 46332;
constexpr int kSinglelineButton = 46334;

const InputButton* FindInputButton(int commandId)
{
    for (const InputButton& button : kInputButtons)
        if (button.commandId == commandId)
            return &button;
    return nullptr;
}

int WalkButtonOf(int walkType)
{
    switch (walkType) {
    case WalkTypeCode::kNormal:
        return 32799;
    case WalkTypeCode::kBean:
        return 32879;
    case WalkTypeCode::kDecorative:
    case WalkTypeCode::kSequin:
        return 33487;
    case WalkTypeCode::kJump:
        return 32885;
    default:
        return kWalkStitchButton;
    }
}

int SideOfSinglelineKind(int kind)
{
    return kind == InputKind::kSinglelineLeft ? 1 : kind == InputKind::kSinglelineRight ? 2 : 0;
}

int SinglelineKindOfSide(int side)
{
    return side == 1 ? InputKind::kSinglelineLeft
        : side == 2  ? InputKind::kSinglelineRight
                     : InputKind::kSinglelineCentre;
}

} // namespace

bool COru4View::IsInputButton(int commandId)
{
    return commandId == kColumnStitchButton || FindInputButton(commandId) != nullptr;
}

int COru4View::ButtonOfLastVariant(int commandId) const
{
    switch (commandId) {
    case kWalkStitchButton:
        return WalkButtonOf(InputWalkType());
    case kColumnStitchButton:
        return m_nLastColumnKind == InputKind::kColumn2 ? 32801 : 32800;
    case kSinglelineButton:
        return 32828 + std::array{0, 1, 3}[SideOfSinglelineKind(m_nLastSinglelineKind)];
    default:
        return commandId;
    }
}

int COru4View::RightClickCommand(int commandId)
{
    // The input, stitch-type and fill-type buttons run their command; the hole tool only for a selection, which
    // it then starts on whatever input was under way.
    static constexpr std::array kRunningButtons{32799, 32800, 32801, 32803, 32826, 32828, 32829, 32831, 32876, 32879,
        32880, 32881, 32882, 32885, 33084, 46005, 46024, 46326, 46403, 46404, 33487, 33600, 33601, 33603, 46036, 46037,
        46038};
    constexpr int kInsertHoleButton = 32826;
    const int id = ButtonOfLastVariant(commandId);
    if (std::find(kRunningButtons.begin(), kRunningButtons.end(), id) == kRunningButtons.end())
        return 0;
    if (id == kInsertHoleButton) {
        if (m_document.Selection().empty())
            return 0;
        m_nInputKind = InputKind::kNone;
    }
    return id;
}

bool COru4View::InputButtonClicked(int commandId, bool ctrl, bool shift)
{
    if (!ctrl && !shift)
        return false;
    const InputButton* button = FindInputButton(ButtonOfLastVariant(commandId));
    if (!button || m_document.Selection().empty())
        return true;
    // The defaults take what the button inputs: the walk type, the side of a single line.
    CPrjDefaults& defaults = m_document.GetPrjDefaults();
    if (button->target == ElementTarget::kWalkNormal) {
        defaults.SetWalkType(button->walkType, nullptr, nullptr);
        if (button->walkType == WalkTypeCode::kDecorative && !defaults.EnsureDecorativeWalk())
            return true;
    }
    // Shift remembers the variant, so that the generic buttons start it from now on.
    if (shift && !ctrl) {
        if (button->target == ElementTarget::kSingleLineCentre)
            m_nLastSinglelineKind = SinglelineKindOfSide(button->side);
        else if (button->target == ElementTarget::kColumn1 || button->target == ElementTarget::kColumn2)
            m_nLastColumnKind = button->target == ElementTarget::kColumn1 ? InputKind::kColumn1 : InputKind::kColumn2;
    }
    if (button->target != kNoConversion) {
        ConvertOptions options;
        options.singleLineSide = button->side;
        ConvertSelectedObjects(m_document, button->target, options);
        m_document.UpdateViews(nullptr, HintDesignChanged);
        SelectionChanged();
    }
    // The button's own command follows; it keeps the converted objects selected instead of starting input.
    m_bKeepSelectionOnce = true;
    QTimer::singleShot(0, this, [this] { m_bKeepSelectionOnce = false; });
    return false;
}

} // namespace corvantia
