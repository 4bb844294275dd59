#pragma once

#include <string>

class QWidget;

namespace corvantia {

class CDesignDocuments;
class COru4Doc;
class CPropertiesCommand;
class CommandActions;

/// Gives the user style of that name to the selected outlines, as one undo step, and to the project defaults, as
/// another; false when the style cannot be read or nothing was asked for.
bool ApplyUserStyle(COru4Doc& document, const std::string& name, bool toOutlines, bool toDefaults);

/// "User Styles..." opens the dialog of the stored user styles on the active design and applies the style chosen.
/// Styles are edited on a sheet of their own; the sheet of the selection is hidden meanwhile.
void ConnectUserStyles(
    CommandActions& actions, CDesignDocuments& designs, CPropertiesCommand& properties, QWidget* parent);

} // namespace corvantia
