#pragma once

#include <functional>

class QAction;

namespace corvantia {

class COru4View;
class CommandActions;

/// Connects the design view's input-method and mode commands to the active view. A command whose object kind has
/// no class in this program stays hidden. Answers the update of the commands' checks and enabling, to be called
/// whenever the active view, its input kind or its document's edit mode changes.
std::function<void()> ConnectViewCommands(CommandActions& actions, std::function<COru4View*()> activeView);

/// Connects the vector digitizing wizard's commands: starting and ending it, its tools and its sequencing
/// commands. Answers the update of their checks and enabling.
std::function<void()> ConnectVectorWizardCommands(CommandActions& actions, std::function<COru4View*()> activeView);

/// Sets Toggle Stitches' enabling and check from the view's document, whose selection can change without the view.
void UpdateToggleStitchesCommand(QAction& action, COru4View* view);

} // namespace corvantia
