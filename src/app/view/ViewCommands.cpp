#include "app/view/ViewCommands.h"

#include "app/frame/CommandActions.h"
#include "app/view/InputKinds.h"
#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"

#include <QAction>

#include <array>

namespace corvantia {

namespace {

struct InputCommand {
    CommandId id;
    int inputKind;
};

constexpr std::array kInputCommands{
    InputCommand{CommandId::InsertWalk, InputKind::kWalk},
    InputCommand{CommandId::InsertColumn1, InputKind::kColumn1},
    InputCommand{CommandId::InsertColumn2, InputKind::kColumn2},
    InputCommand{CommandId::InsertSinglelineCentre, InputKind::kSinglelineCentre},
    InputCommand{CommandId::InsertSinglelineLeft, InputKind::kSinglelineLeft},
    InputCommand{CommandId::InsertSinglelineRight, InputKind::kSinglelineRight},
    InputCommand{CommandId::InsertComplexFill, InputKind::kComplexFill},
    InputCommand{CommandId::InsertManual, InputKind::kManual},
    InputCommand{CommandId::InsertVectorFill, InputKind::kVectorFill},
    InputCommand{CommandId::InsertVectorLine, InputKind::kVectorLine},
};

constexpr int kEditModeInput = 0;

} // namespace

std::function<void()> ConnectViewCommands(CommandActions& actions, std::function<COru4View*()> activeView)
{
    for (const InputCommand& command : kInputCommands) {
        QAction* action = actions.Action(command.id);
        if (!action)
            continue;
        action->setVisible(IsInputKindAvailable(command.inputKind));
        actions.OnTriggered(command.id, [activeView, kind = command.inputKind] {
            if (COru4View* view = activeView())
                view->StartInputMethod(kind);
        });
    }
    actions.OnTriggered(CommandId::EditMode, [activeView] {
        if (COru4View* view = activeView())
            view->StartEditMode();
    });
    actions.OnTriggered(CommandId::InputMode, [activeView] {
        if (COru4View* view = activeView())
            view->Document().EnterInputMode();
    });
    actions.OnTriggered(CommandId::NextElement, [activeView] {
        if (COru4View* view = activeView())
            view->SelectNextUnderCursor(true);
    });
    actions.OnTriggered(CommandId::PreviousElement, [activeView] {
        if (COru4View* view = activeView())
            view->SelectNextUnderCursor(false);
    });
    actions.OnTriggered(CommandId::ToggleStitches, [activeView] {
        if (COru4View* view = activeView())
            view->ToggleStitches();
    });
    for (CommandId id : {CommandId::EditMode, CommandId::InputMode, CommandId::NextElement, CommandId::PreviousElement,
             CommandId::ToggleStitches})
        if (QAction* action = actions.Action(id))
            action->setVisible(true);

    // Checks and enabling follow the active view's input kind and its document's mode.
    const auto update = [&actions, activeView] {
        COru4View* view = activeView();
        const int mode = view ? view->Document().GetEditMode() : -1;
        for (const InputCommand& command : kInputCommands)
            if (QAction* action = actions.Action(command.id)) {
                action->setEnabled(view != nullptr);
                action->setChecked(view && mode == kEditModeInput && view->GetInputKind() == command.inputKind);
            }
        for (CommandId id : {CommandId::EditMode, CommandId::InputMode})
            if (QAction* action = actions.Action(id)) {
                action->setEnabled(view != nullptr);
                action->setChecked(view && (mode == kEditModeInput) == (id == CommandId::InputMode));
            }
        const std::size_t selected = view ? view->Document().Selection().size() : 0;
        for (CommandId id : {CommandId::NextElement, CommandId::PreviousElement})
            if (QAction* action = actions.Action(id))
                action->setEnabled(selected == 1);
        if (QAction* action = actions.Action(CommandId::ToggleStitches)) {
            action->setEnabled(selected > 0);
            // Checked while the stitches show, that is, unless the whole selection is hidden.
            action->setChecked(selected > 0 && view->ToggleSelectionVisibility(-1, true) == 0);
        }
    };
    update();
    return update;
}

} // namespace corvantia
