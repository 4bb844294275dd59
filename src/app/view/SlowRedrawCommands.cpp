/*
 * Routes the slow-redraw commands and the bar's slider to whichever design view is active when
 * they fire. Handlers keep the lookup function rather than a view, so a change of active view
 * needs no reconnecting, and without a view they do nothing. Enabling and checks are not set
 * during connection but by the returned function, which the caller has to run.
 */
#include "app/view/SlowRedrawCommands.h"

#include "app/bars/SlowDrawDialogBar.h"
#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "app/view/Oru4View.h"

#include <QAction>

#include <array>

namespace corvantia {

namespace {

struct StepCommand {
    CommandId id;
    int kind;
};

constexpr std::array kStepCommands{
    StepCommand{CommandId::SlowGoToBeginning, CSlowDrawDialogBar::GoToBeginning},
    StepCommand{CommandId::SlowStepBack, CSlowDrawDialogBar::StepBack},
    StepCommand{CommandId::SlowStepForward, CSlowDrawDialogBar::StepForward},
    StepCommand{CommandId::SlowGoToEnd, CSlowDrawDialogBar::GoToEnd},
};

} // namespace

std::function<void()> ConnectSlowRedrawCommands(
    CommandActions& actions, CSlowDrawDialogBar* bar, std::function<COru4View*()> activeView)
{
    actions.OnTriggered(CommandId::BeginSlowRedraw, [activeView] {
        if (COru4View* view = activeView())
            view->ToggleSlowRedraw();
    });
    // The kind is copied into each handler, so no handler refers to the loop variable.
    for (const StepCommand& command : kStepCommands)
        actions.OnTriggered(command.id, [activeView, kind = command.kind] {
            if (COru4View* view = activeView())
                view->StepSlowRedraw(kind);
        });
    // The design is drawn again up to the current stitch, or whole.
    actions.OnTriggered(CommandId::DrawToStitch, [activeView] {
        if (COru4View* view = activeView())
            view->Redraw();
    });
    // The bar is optional; `actions` is the context object, so Qt drops the connection when either
    // object is destroyed.
    if (bar)
        QObject::connect(bar, &CSlowDrawDialogBar::PositionChosen, &actions, [activeView] {
            if (COru4View* view = activeView())
                view->OnSlowPositionChosen();
        });

    constexpr std::array kPlayerCommands{CommandId::BeginSlowRedraw, CommandId::SlowGoToBeginning,
        CommandId::SlowStepBack, CommandId::SlowStepForward, CommandId::SlowGoToEnd, CommandId::DrawToStitch};
    for (const CommandId id : kPlayerCommands)
        if (QAction* action = actions.Action(id))
            action->setVisible(true);
    // Holds `actions` by reference, so the returned function must not be called after that object
    // is gone.
    return [&actions, activeView, kPlayerCommands] {
        COru4View* view = activeView();
        for (const CommandId id : kPlayerCommands)
            if (QAction* action = actions.Action(id))
                action->setEnabled(view != nullptr);
        // Takes the check from the player's real state, clearing it when no view is active;
        // setChecked does not emit QAction's triggered signal.
        if (QAction* play = actions.Action(CommandId::BeginSlowRedraw))
            play->setChecked(view && view->IsSlowRedrawing());
    };
}

} // namespace corvantia
