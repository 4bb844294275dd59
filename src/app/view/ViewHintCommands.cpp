#include "app/frame/Commands.h"
#include "app/frame/MainFrameInterface.h"
#include "app/view/Oru4View.h"
#include "document/patterns/CustomShapePlacement.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <algorithm>
#include <array>

namespace corvantia {

namespace {

/// A hint that runs a command of the program.
struct HintCommand {
    int hint;
    int command;
};

constexpr std::array kHintCommands{// Input methods
    HintCommand{45500, 32800}, HintCommand{45501, 32801}, HintCommand{45502, 32803}, HintCommand{45503, 32828},
    HintCommand{45504, 32829}, HintCommand{45505, 32831}, HintCommand{45506, 32875}, HintCommand{45507, 32879},
    HintCommand{45509, 32826}, HintCommand{45510, 33084}, HintCommand{45511, 33600}, HintCommand{45512, 33601},
    HintCommand{45514, 33603}, HintCommand{45520, 46005}, HintCommand{45521, 32885}, HintCommand{45522, 32799},
    HintCommand{45523, 32815}, HintCommand{45524, 46024}, HintCommand{45525, 33490},
    // Zoom and view
    HintCommand{45600, 33463}, HintCommand{45601, 32833}, HintCommand{45602, 32834}, HintCommand{45603, 32775},
    HintCommand{45604, 32781}, HintCommand{45605, 33466}, HintCommand{45606, 46103}, HintCommand{45607, 32899},
    HintCommand{45608, 32902}, HintCommand{45609, 33545}, HintCommand{45610, 33619},
    // Editing
    HintCommand{45700, 40154}};

/// Complex-fill input started by voice or a tablet button.
constexpr int kAltFillInputHint = 45508;
/// The automatic custom shapes 1 to 5.
constexpr int kFirstCustomShapeHint = 45515;
constexpr int kLastCustomShapeHint = 45519;
/// Finishes the digitizing under way, as the Enter key does.
constexpr int kFinishDigitizingHint = 45526;
/// Only brings the rulers up to date, which every hint does.
constexpr int kRulersHint = 45611;

} // namespace

bool COru4View::RunHintCommand(int hint)
{
    const auto* entry = std::find_if(
        kHintCommands.begin(), kHintCommands.end(), [hint](const HintCommand& each) { return each.hint == hint; });
    const bool custom = hint >= kFirstCustomShapeHint && hint <= kLastCustomShapeHint;
    if (entry == kHintCommands.end() && !custom && hint != kAltFillInputHint && hint != kFinishDigitizingHint
        && hint != kRulersHint)
        return false;
    // The document tells every view; only the active one runs the command, so it runs once.
    CMainFrameInterface* frame = GetMainFrameInterface();
    if (!frame || frame->GetActiveDesignView() != this)
        return true;
    if (entry != kHintCommands.end()) {
        frame->RunCommand(entry->command);
    } else if (hint == kAltFillInputHint) {
        if (frame->RunCommand(static_cast<int>(CommandId::InsertComplexFill)))
            m_bAltFillInput = true;
    } else if (custom) {
        CurrentCustomShape shape;
        shape.builtInShape = hint - kFirstCustomShapeHint + 1;
        CustomShapePlacement().SetCurrentShape(shape);
        frame->RunCommand(static_cast<int>(CommandId::CustomShape));
    } else if (hint == kFinishDigitizingHint) {
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
    }
    return true;
}

} // namespace corvantia
