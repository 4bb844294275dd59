/*
 * Runs the user styles command from the menu action to the changed document. The action opens a
 * selection dialog, which gets two callbacks, one to edit a style record and one to ask for a
 * name. An accepted choice goes to ApplyUserStyle, which can also be called without any dialog.
 */
#include "app/shell/UserStylesCommand.h"

#include "app/dialogs/FabricStylesSelectionDlg.h"
#include "app/dialogs/SelectNameDlg.h"
#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "app/panels/ObjectPropertiesDlg.h"
#include "app/panels/ProjectStyleProperties.h"
#include "app/panels/PropertiesCommand.h"
#include "app/shell/OpenDesigns.h"
#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/core/Outlines.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <QPointer>

namespace corvantia {
namespace {

/// Edits the record on a sheet of its own; the selection's sheet steps aside while it runs.
bool EditStyleRecord(CStyleDefaults& record, CPropertiesCommand& properties, QWidget* parent)
{
    CObjectPropertiesDlg sheet(parent, CObjectPropertiesDlg::Mode::WholeStyle);
    sheet.StyleRecord() = record;
    sheet.StyleRecord().SubStyleText = record.SubStyleText;
    sheet.setWindowTitle(QString::fromStdString(record.SubStyleText));
    sheet.SetSelection(nullptr);
    // The sheet runs its own event loop, in which the frame's sheet may be destroyed. The QPointer
    // then turns null, which is why it is tested again before show.
    QPointer<CObjectPropertiesDlg> frameSheet = properties.Sheet();
    const bool hidden = frameSheet && frameSheet->isVisible();
    if (hidden)
        frameSheet->hide();
    const bool kept = sheet.exec() == QDialog::Accepted;
    if (hidden && frameSheet)
        frameSheet->show();
    // The caller's record changes only on acceptance; a cancelled sheet leaves it untouched.
    if (kept)
        record = sheet.StyleRecord();
    return kept;
}

std::string AskName(const std::string& start, QWidget* parent)
{
    CSelectNameDlg dialog(parent);
    dialog.m_name = start;
    // Cancelling and accepting an empty name look the same to the caller.
    return dialog.exec() == QDialog::Accepted ? dialog.m_name : std::string();
}

} // namespace

bool ApplyUserStyle(COru4Doc& document, const std::string& name, bool toOutlines, bool toDefaults)
{
    if (name.empty() || !(toOutlines || toDefaults))
        return false;
    CStyleDefaults style;
    // The style is read before anything is changed, so an unreadable one leaves the document and
    // its undo steps alone.
    if (!style.LoadSubStylesFile(name))
        return false;
    // With nothing selected no undo step is opened, yet the function still returns true.
    if (toOutlines && !document.Selection().empty()) {
        document.BeginUndoAction(ActionMode::Objects);
        for (COutlines* object : document.Selection())
            if (object)
                object->SetParamsFromStyle(&style, 0);
        document.EndUndoAction(false, 0, HintObjectsChanged);
    }
    if (toDefaults) {
        // The defaults keep what the style has no group for.
        CPrjDefaults& defaults = document.GetPrjDefaults();
        defaults.SyncStyle(true);
        // The file is loaded over a copy of the current defaults, not over the blank record used
        // for the outlines.
        CStyleDefaults record = defaults.DefaultStyle;
        if (record.LoadSubStylesFile(name))
            StoreProjectStyle(document, record);
    }
    return true;
}

void ConnectUserStyles(
    CommandActions& actions, CDesignDocuments& designs, CPropertiesCommand& properties, QWidget* parent)
{
    // The handler keeps references to designs and properties and the bare parent pointer, so all
    // three must outlive its connection. The active design is looked up anew at each trigger.
    actions.OnTriggered(CommandId::UserStyles, [&designs, &properties, parent] {
        CDesignDocument* active = designs.ActiveDesign();
        if (!active)
            return;
        CFabricStylesSelectionDlg dialog(
            parent,
            [&properties, parent](CStyleDefaults& record) { return EditStyleRecord(record, properties, parent); },
            [parent](const std::string& start) { return AskName(start, parent); });
        if (dialog.exec() != QDialog::Accepted)
            return;
        if (ApplyUserStyle(
                active->Document(), dialog.StyleName, dialog.ApplyToOutlines != 0, dialog.ApplyToDefaults != 0))
            active->RefreshTitle();
    });
    if (QAction* action = actions.Action(CommandId::UserStyles))
        action->setVisible(true);
}

} // namespace corvantia
