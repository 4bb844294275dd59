/*
 * Connects the two design notes commands to whichever design is active when they are triggered.
 * Both finish through one shared step that refreshes the title and re-evaluates whether notes can
 * be deleted. The handlers hold a reference to the designs and a pointer to the delete action, so
 * both must live as long as the connections.
 */
#include "app/shell/DesignNotesCommands.h"

#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "app/panels/classic/ToolPages.h"
#include "app/shell/OpenDesigns.h"
#include "document/Oru4Doc.h"
#include "document/pages/NotesValues.h"

#include <QAction>

namespace corvantia {

void ConnectDesignNotes(CommandActions& actions, CDesignDocuments& designs, QWidget* parent)
{
    QAction* deleteNotes = actions.Action(CommandId::DeleteNotes);
    // Both commands leave the design changed, which its title shows.
    const auto changed = [&designs, deleteNotes](CDesignDocument& design) {
        design.RefreshTitle();
        if (deleteNotes)
            UpdateDeleteNotesCommand(*deleteNotes, designs);
    };
    actions.OnTriggered(CommandId::DesignNotes, [&designs, parent, changed] {
        CDesignDocument* active = designs.ActiveDesign();
        if (!active)
            return;
        COru4Doc& document = active->Document();
        RegisterClassicPages();
        ClassicPageSet set = DesignNotesPageSet(document);
        set.parent = parent;
        BuildPropertyPages(set);
        // Set whatever the pages did, as their result is not looked at, and before the title is
        // refreshed so that the title can show it.
        document.SetModifiedFlag(true);
        changed(*active);
    });
    actions.OnTriggered(CommandId::DeleteNotes, [&designs, changed] {
        if (CDesignDocument* active = designs.ActiveDesign()) {
            DeleteDesignNotes(active->Document());
            changed(*active);
        }
    });
    for (CommandId id : {CommandId::DesignNotes, CommandId::DeleteNotes})
        if (QAction* action = actions.Action(id))
            action->setVisible(true);
    // Sets the starting state. Beyond this the handlers update it only after their own commands,
    // so other changes of notes or active design need a call of their own.
    if (deleteNotes)
        UpdateDeleteNotesCommand(*deleteNotes, designs);
}

void UpdateDeleteNotesCommand(QAction& action, CDesignDocuments& designs)
{
    const CDesignDocument* active = designs.ActiveDesign();
    // Without an active design the command is disabled, as it is for an empty note.
    action.setEnabled(active && !active->Document().GetNote().empty());
}

} // namespace corvantia
