#pragma once

#include <functional>

namespace corvantia {

class COru4View;
class CommandActions;
class CSlowDrawDialogBar;

/// Connects the slow-redraw player's commands and the bar's slider to the active design view. Answers the update
/// of the commands' checks and enabling, to be called whenever the active view or its player changes.
std::function<void()> ConnectSlowRedrawCommands(
    CommandActions& actions, CSlowDrawDialogBar* bar, std::function<COru4View*()> activeView);

} // namespace corvantia
