#pragma once

#include <functional>

namespace corvantia {

class CDesignDocuments;
class CMainFrame;
class CommandActions;

/// Connects the pattern library's commands: drawing a new decorative stitch or pattern fill in the pattern editor,
/// the dialogs that edit, delete and view them, saving the selected objects as a pattern and renaming the custom
/// shape chosen last. The pattern editor becomes the program's. Answers the update of the commands' enabling.
std::function<void()> ConnectPatternCommands(CommandActions& actions, CDesignDocuments& designs, CMainFrame& frame);

} // namespace corvantia
