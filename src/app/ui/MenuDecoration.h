#pragma once

#include "app/ui/Accelerators.h"

#include <map>
#include <string>

class QAction;

namespace corvantia {

/// A menu text with the command's shortcuts behind a tab: every key of the command in the table, the later
/// table entry first, separated by ", " ("E&xit\tCtrl+Shift+Q, Alt+F4"). A shortcut text already behind a tab
/// is replaced. The text stays as it is when the command has no key.
std::string AppendAccelName(const std::string& text, int command, const AccelTable& table);

/// Gives each command's action the keys that the table binds to it, and its menu text those keys.
void InstallActionShortcuts(const std::map<int, QAction*>& actions, const AccelTable& table);

} // namespace corvantia
