#pragma once

#include <functional>
#include <string>

class QWidget;

namespace corvantia {

class CCustomFactory;
class COru4Doc;
class CDesignDocuments;
class CMainFrame;
class CommandActions;

/// Connects the pattern library's commands: drawing a new decorative stitch or pattern fill in the pattern editor,
/// the dialogs that edit, delete and view them, saving the selected objects as a pattern and renaming the custom
/// shape chosen last. The pattern editor becomes the program's. Answers the update of the commands' enabling.
std::function<void()> ConnectPatternCommands(CommandActions& actions, CDesignDocuments& designs, CMainFrame& frame);

/// Saves the objects of the document's current design as a new custom: the save dialog opens on the kind of the
/// custom type, the category (when given) and the proposed name (when not empty).
void SaveDesignAsCustom(COru4Doc& document, CCustomFactory& library, int type, const std::string* category,
    const std::string& name, QWidget* parent);

} // namespace corvantia
