/*
 * Wires the pattern library's menu commands to the dialogs and the pattern editor, and turns
 * document objects into library patterns. Each command looks up the library and, where it needs
 * one, the active document at the moment it is triggered, and does nothing when the library is
 * missing. Both save paths collect object pointers, run CCustomSaveDlg and hand its answers to
 * SaveObjectsAsCustom. Renaming works on the current shape of CustomShapePlacement, which also
 * decides whether the rename command is enabled.
 */
#include "app/patterns/PatternCommands.h"

#include "app/frame/CommandActions.h"
#include "app/frame/MainFrame.h"
#include "app/patterns/CustomEditFrame.h"
#include "app/patterns/PatternDialogs.h"
#include "app/shell/Application.h"
#include "app/shell/OpenDesigns.h"
#include "document/Oru4Doc.h"
#include "document/patterns/Custom.h"
#include "document/patterns/CustomEdit.h"
#include "document/patterns/CustomFactory.h"
#include "document/patterns/CustomSave.h"
#include "document/patterns/CustomShapePlacement.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QMenu>
#include <QPointer>

#include <algorithm>

namespace corvantia {

namespace {

using enum CommandId;

// Null when there is no application object or it has no library, so callers test the result on
// each use instead of keeping it.
CCustomFactory* Library()
{
    COru4App* app = COru4App::Instance();
    return app ? app->PatternLibrary() : nullptr;
}

/// The custom that the custom-shape tool places, when it is one of the library's and not a built-in shape.
CCustom* ChosenCustomShape(const CCustomFactory& library)
{
    // The current shape is known by name and type only, so the custom is looked up afresh each
    // time; a shape whose name or type no longer matches an entry is not found by them.
    const CurrentCustomShape& shape = CustomShapePlacement().CurrentShape();
    if (shape.builtInShape != 0 || shape.name.empty())
        return nullptr;
    return library.FindCustom(shape.name, shape.type);
}

/// Save Custom Shape: the selected objects become a pattern of the kind and name the dialog gives.
void SaveSelectionAsCustom(COru4Doc& document, CCustomFactory& library, QWidget* parent)
{
    const std::vector<COutlines*>& selection = document.Selection();
    if (selection.empty())
        return;
    // Closed outlines can be placed as a shape; anything else is saved as a stitch by default.
    const bool shapes
        = std::all_of(selection.begin(), selection.end(), [](const COutlines* object) { return object->IsClosed(); });
    CCustomSaveDlg dialog(&library, shapes, parent);
    dialog.SetKind(shapes ? CustomSaveKind::kShape : CustomSaveKind::kDecorativeStitch);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The pointers are only borrowed from the document, which must keep the objects alive until
    // the save returns.
    const std::vector<const COutlines*> objects(selection.begin(), selection.end());
    const CustomSaveOptions options{
        dialog.GetCreateInMakerLibrary(), dialog.GetCreateOriginal(), dialog.RotationIndex(), dialog.TieIndex()};
    // The dialog's accept() has already asked about a custom of the same name and requested its
    // deletion, so there is no second question here.
    SaveObjectsAsCustom(library, objects, dialog.GetName(),
        ChooseSaveTarget(dialog.IsSequin(), dialog.GetKind(), dialog.GetCategory()), options);
}

/// Rename: the custom shape chosen last takes a new name, which its file takes too.
void RenameChosenShape(CCustomFactory& library, QWidget* parent)
{
    CCustom* custom = ChosenCustomShape(library);
    if (!custom)
        return;
    // The rectangle is one pixel in size because the dialog ignores a null one; it opens just
    // right of the mouse pointer.
    CCustomRenameDlg dialog(QRect(QCursor::pos(), QSize(1, 1)), custom->m_strName, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.Name().empty())
        return;
    // Copied before the rename, since the placement finds its custom by name. If "Leaf" becomes
    // "Fern" and the stored name stayed "Leaf", the next lookup would miss the custom. The type is
    // kept, and a failed rename leaves the current shape as it was.
    CurrentCustomShape shape = CustomShapePlacement().CurrentShape();
    if (RenameCustom(*custom, dialog.Name())) {
        shape.name = custom->m_strName;
        CustomShapePlacement().SetCurrentShape(shape);
    }
}

/// The save dialog's kind for a custom type; sequin patterns are decorative stitches marked "Sequin".
int SaveKindOfType(int type)
{
    switch (type) {
    case CustomType::kEmbroideryShape:
        return CustomSaveKind::kDesign;
    case CustomType::kTie:
        return CustomSaveKind::kTie;
    case CustomType::kDecorativeStitch:
    case CustomType::kSequinPattern:
        return CustomSaveKind::kDecorativeStitch;
    default:
        return CustomSaveKind::kShape;
    }
}

} // namespace

void SaveDesignAsCustom(COru4Doc& document, CCustomFactory& library, int type, const std::string* category,
    const std::string& name, QWidget* parent)
{
    // Falls back to the first design when none is current. A missing or empty design ends the call
    // before a dialog appears.
    CDesign* design = document.GetCurrentDesign() ? document.GetCurrentDesign() : document.GetDesign(0);
    if (!design || design->Children().empty())
        return;
    std::vector<const COutlines*> objects;
    for (const auto& child : design->Children())
        objects.push_back(child.get());
    // Children were checked to be non-empty above; all_of would otherwise answer true for no
    // objects at all.
    const bool shapes
        = std::all_of(objects.begin(), objects.end(), [](const COutlines* object) { return object->IsClosed(); });
    CCustomSaveDlg dialog(&library, shapes, parent);
    dialog.SetKind(SaveKindOfType(type));
    if (type == CustomType::kSequinPattern)
        dialog.SequinBox()->setChecked(true);
    // A null category leaves the dialog on the one it chose itself, and an empty name leaves its
    // name field alone.
    if (category)
        dialog.SetCategory(*category);
    if (!name.empty())
        dialog.SetName(name);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const CustomSaveOptions options{
        dialog.GetCreateInMakerLibrary(), dialog.GetCreateOriginal(), dialog.RotationIndex(), dialog.TieIndex()};
    SaveObjectsAsCustom(library, objects, dialog.GetName(),
        ChooseSaveTarget(dialog.IsSequin(), dialog.GetKind(), dialog.GetCategory()), options);
}

// The actions must already sit in their menus when this runs, because the menus to refresh are
// found through the actions' associated objects. The frame and the document list are captured by
// reference, so both must outlive the connected commands and the returned function.
std::function<void()> ConnectPatternCommands(CommandActions& actions, CDesignDocuments& designs, CMainFrame& frame)
{
    SetCustomEditorOpener([&frame](const CCustomEdit& request, const CPrjDefaults* source) {
        return OpenCustomEditFrame(request, source, frame);
    });
    // Evaluated at each trigger, so a command follows the design that is active then; null when
    // there is none, which the create and edit commands accept.
    const auto active = [&designs]() -> COru4Doc* {
        CDesignDocument* design = designs.ActiveDesign();
        return design ? &design->Document() : nullptr;
    };
    const auto defaultsOf
        = [](COru4Doc* document) -> const CPrjDefaults* { return document ? &document->GetPrjDefaults() : nullptr; };
    // The null last argument stands where CEditCustomsDlg passes the id of an existing pattern:
    // here there is none to start from.
    actions.OnTriggered(CreateDecorativeStitch, [active, defaultsOf] {
        if (CCustomFactory* library = Library())
            CCustomEdit().EditSpecialStitch(*library, defaultsOf(active()), nullptr);
    });
    actions.OnTriggered(CreatePatternFill, [active, defaultsOf] {
        if (CCustomFactory* library = Library())
            CCustomEdit().EditPatternFill(*library, defaultsOf(active()), nullptr);
    });
    actions.OnTriggered(EditDecorativeStitches, [active, &frame] {
        if (CCustomFactory* library = Library()) {
            CEditSpecialStitchDlg dialog(active(), *library, &frame);
            dialog.exec();
        }
    });
    actions.OnTriggered(EditPatternFills, [active, &frame] {
        if (CCustomFactory* library = Library()) {
            CEditPatternFillDlg dialog(active(), *library, &frame);
            dialog.exec();
        }
    });
    // Unlike the commands above, this one needs a document as well as the library, for the
    // selection comes from it.
    actions.OnTriggered(SaveCustomShape, [active, &frame] {
        CCustomFactory* library = Library();
        if (COru4Doc* document = active(); document && library)
            SaveSelectionAsCustom(*document, *library, &frame);
    });
    actions.OnTriggered(RenameCustomShape, [&frame] {
        if (CCustomFactory* library = Library())
            RenameChosenShape(*library, &frame);
    });
    for (const CommandId id : {CreateDecorativeStitch, CreatePatternFill, EditDecorativeStitches, EditPatternFills,
             SaveCustomShape, RenameCustomShape})
        actions.Action(id)->setVisible(true);

    // The caller may keep this function longer than the actions live; the QPointers turn null when
    // an action is destroyed, and that action is then skipped.
    const std::function<void()> refresh = [save = QPointer<QAction>(actions.Action(SaveCustomShape)),
                                              rename = QPointer<QAction>(actions.Action(RenameCustomShape)), active] {
        const COru4Doc* document = active();
        const CCustomFactory* library = Library();
        if (save)
            save->setEnabled(document && library && !document->GetSelectedObjects().empty());
        // Stays disabled for a built-in shape, since ChosenCustomShape answers null for it.
        if (rename)
            rename->setEnabled(library && ChosenCustomShape(*library));
    };
    // The shape chosen last changes without the documents: the menus that hold the commands look again.
    for (const CommandId id : {SaveCustomShape, RenameCustomShape})
        for (QObject* holder : actions.Action(id)->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(holder))
                QObject::connect(menu, &QMenu::aboutToShow, menu, refresh);
    // Sets the enabling once now, before any menu has opened.
    refresh();
    return refresh;
}

} // namespace corvantia
