#pragma once

class QAction;
class QWidget;

namespace corvantia {

class CDesignDocuments;
class CommandActions;

/// Design Notes opens the notes of the active design on their page, beside the project settings and the grid; the
/// design counts as changed afterwards. Delete Notes deletes them.
void ConnectDesignNotes(CommandActions& actions, CDesignDocuments& designs, QWidget* parent);

/// Delete Notes can run while the active design has notes.
void UpdateDeleteNotesCommand(QAction& action, CDesignDocuments& designs);

} // namespace corvantia
