/*
 * Provides the base that connects a page of controls to a garment document, and the pages for
 * product data, views, sizes and colour combinations built on it. Load and RefreshControl lead to
 * a page's LoadLists, which copies the garment into the controls; a user's change arrives in
 * OnValueChanged and goes on to the page's OnAction. m_bLoading separates the two directions, so
 * filling controls is not taken for input. Most actions end in GarmentChanged, which marks the
 * document modified and updates the views, and that can load the page again.
 */
#include "app/panels/garment/GarmentPages.h"

#include "app/dialogs/ProductAddGroupDlg.h"
#include "app/dialogs/ProductSizeDlg.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "platform/host/Prompts.h"
#include "products/garment/ColorComboData.h"
#include "products/garment/GarmentEditing.h"

#include <QLineEdit>
#include <QListWidget>

#include <algorithm>

namespace corvantia {

namespace {

constexpr int kListWidth = 220;
constexpr int kListHeight = 150;
constexpr int kEditWidth = 220;
constexpr int kShortEditWidth = 90;
constexpr int kEditHeight = 22;
constexpr int kNoteHeight = 70;
constexpr int kButtonInset = 4;
constexpr int kStaticWidth = 160;
constexpr int kStaticHeight = 18;

// The mark is for display only: actions go by row number and read the name from the garment, so it
// never ends up in stored data.
constexpr const char* kDefaultMark = "*";
constexpr const char* kNoSizeText = "No Size specified, aborting";

void AddButtons(CDynamicControls& page, std::initializer_list<std::pair<const char*, const char*>> buttons)
{
    for (const auto& [key, text] : buttons)
        page.AddButton(key, text, kButtonInset);
}

// Replaces the rows of a list and selects one, or none when current is -1. Signals are blocked
// meanwhile, since a reload that reported a selection would run the page's action again.
void FillList(QListWidget& list, const std::vector<std::string>& texts, int current)
{
    const QSignalBlocker quiet(&list);
    // The lists hold no property value, which would leave them disabled.
    list.setEnabled(true);
    list.clear();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(texts[i]), &list);
        item->setData(Qt::UserRole, static_cast<int>(i));
    }
    list.setCurrentRow(current);
    // Taking away the current row does not by itself promise an empty selection, so it is cleared
    // as well.
    if (current < 0)
        list.clearSelection();
}

/// The product text fields of the Info page, each bound to the master's field of the same name. The product's name
/// and the codes, which item codes and descriptions are made of, take at most `maxLength` characters (0: any).
struct ProductField {
    const char* key;
    const char* label;
    // The pointer to member lets one loop read and write the fields of whichever master the
    // document has.
    std::string CProductMaster::*field;
    int width;
    int maxLength = 0;
};
constexpr int kMaxProductName = 34;
constexpr int kMaxCode = 10;
// The table's order is the order on the page. Building, loading and storing all loop over it, so a
// new text field needs just one more row here.
constexpr ProductField kProductFields[] = {
    {"Supplier", "Supplier:", &CProductMaster::Supplier, kEditWidth},
    {"Mill", "Mill:", &CProductMaster::Mill, kEditWidth},
    {"MillCode", "Code:", &CProductMaster::MillCode, kShortEditWidth, kMaxCode},
    {"Product", "Product:", &CProductMaster::Product, kEditWidth, kMaxProductName},
    {"ProductCode", "Code:", &CProductMaster::ProductCode, kShortEditWidth, kMaxCode},
};
constexpr const char* kDescriptionKey = "Description";

/// Whether the colour order names exactly the layers that have colour sets, each once.
bool NamesLayersWithColors(const CGPColorComboData& garment)
{
    // Both lists are sorted before comparing, so the order does not count but duplicates do: Back,
    // Front matches layers Front, Back, while Front, Front does not. Sorting a copy leaves the
    // user's colour order alone.
    std::vector<std::string> layers;
    for (const auto& layer : garment.Masks)
        if (!layer->Colors.empty())
            layers.push_back(layer->LayerName);
    std::vector<std::string> order = garment.ColorOrder;
    std::sort(layers.begin(), layers.end());
    std::sort(order.begin(), order.end());
    return layers == order;
}

} // namespace

CGarmentPage::CGarmentPage(const char* treePath, QWidget* parent) : CDynTreePageBase(parent)
{
    SetTreePath(treePath);
    // The buttons carry no value of their own and work whenever a garment is shown.
    m_keepEnabledWithoutValue = true;
}

// The document is set and the controls are built before the refresh, because LoadLists looks the
// controls up and reads the garment.
void CGarmentPage::Load(COru4Doc* document)
{
    m_document = document;
    EnsureBuilt();
    RefreshControl();
}

void CGarmentPage::RefreshControl(Record* record)
{
    CDynTreePageBase::RefreshControl(record);
    // A refresh of a single record ends here; the lists are loaded only when the whole page is
    // refreshed and there is a garment to read.
    if (record || !m_document || !m_document->GetGarment())
        return;
    // Setting values can report changes like a user's input; while this flag is set,
    // OnValueChanged drops them and the garment is not written from half-filled controls.
    m_bLoading = true;
    LoadLists(*m_document);
    m_bLoading = false;
}

void CGarmentPage::OnValueChanged(const std::string& key)
{
    // The sheet answers the document it shows now: the one loaded last may have been closed since.
    m_document = Owner() ? Owner()->PageDocument() : nullptr;
    if (m_bLoading || !m_document || !m_document->GetGarment())
        return;
    OnAction(*m_document, key);
}

// Gives null when the page has no such control or it is not a list, so callers test the result.
QListWidget* CGarmentPage::List(const std::string& key) const
{
    const Record* record = FindControl(key);
    return record ? qobject_cast<QListWidget*>(Window(record->controlId)) : nullptr;
}

int CGarmentPage::ChosenRow(const std::string& key) const
{
    const QListWidget* list = List(key);
    // A list can have a current item that is not selected, as after clearSelection. Testing the
    // selection too keeps a button from acting on a row the user does not see as chosen.
    return list && list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
}

// Ends a change to the garment. As the update can load the page again and refill its lists,
// callers bring the garment and their own selection up to date first.
void CGarmentPage::GarmentChanged(COru4Doc& document)
{
    document.SetModifiedFlag(true);
    document.UpdateViews(nullptr, HintDesignChanged);
    if (m_changed)
        m_changed();
}

CGPColorComboData* CGarmentPage::Garment() const
{
    return m_document ? m_document->GetGarment() : nullptr;
}

void CGPProductDataProp::BuildControls()
{
    BeginGroup("", "", 0);
    for (const ProductField& field : kProductFields) {
        const Record* record = AddTextEdit(field.key, field.label, field.width, kEditHeight);
        // A limit of 0 sets nothing and leaves the line edit's own; a control that is not a
        // QLineEdit is passed over.
        if (auto* edit = qobject_cast<QLineEdit*>(Window(record->controlId)); edit && field.maxLength > 0)
            edit->setMaxLength(field.maxLength);
    }
    AddTextEdit(kDescriptionKey, "Description:", kEditWidth, kNoteHeight, true);
    EndGroup();
}

void CGPProductDataProp::LoadLists(COru4Doc& document)
{
    const CProductMaster* master = document.GetGarment()->ProductMaster.get();
    // Without a product master the fields are emptied, so no text of an earlier garment stays on
    // show.
    for (const ProductField& field : kProductFields)
        SetStringValue(field.key, master ? master->*field.field : std::string(), 0, true, 0);
    SetStringValue(kDescriptionKey, master ? master->Description : std::string(), 0, true, 0);
    // The base version is named on purpose: CGarmentPage's override would call LoadLists again and
    // never come to an end.
    CDynTreePageBase::RefreshControl(nullptr);
}

void CGPProductDataProp::OnAction(COru4Doc& document, const std::string& key)
{
    CProductMaster* master = document.GetGarment()->ProductMaster.get();
    if (!master)
        return;
    const std::string value = GetStringValue(key);
    // This text stands for no value and must not be stored as product data.
    if (value == "*NULL*")
        return;
    if (key == kDescriptionKey)
        master->Description = value;
    for (const ProductField& field : kProductFields)
        if (key == field.key)
            master->*field.field = value;
    // The document is only marked modified here. Without GarmentChanged the views are not updated
    // and the field being typed in is not loaded again.
    document.SetModifiedFlag(true);
}

void CGPViewProp::BuildControls()
{
    BeginGroup("", "", 0);
    BeginRow("", "", 0);
    AddListBox(kViewsKey, "", kListWidth, kListHeight);
    BeginGroup("", "", 0);
    AddButtons(*this,
        {{"AddView", "Add View..."}, {"DeleteView", "Delete View..."}, {"SetDefault", "Set View As Default"},
            {"LoadView", "Load View"}, {"RenameView", "Rename View"}, {"ChangeViewGraphic", "Change View Graphic..."}});
    EndGroup();
    EndGroup();
    AddStatic("", "* - Current Default", kStaticWidth, kStaticHeight);
    EndGroup();
}

void CGPViewProp::LoadLists(COru4Doc& document)
{
    const CGPColorComboData& garment = *document.GetGarment();
    // The default is known by name, and names may repeat, so only the first match is marked: with
    // default Front, the views Front, Back, Front show as *Front, Back, Front.
    const std::string defaultName = garment.GetDefaultViewName();
    std::vector<std::string> names;
    bool marked = false;
    for (int i = 0; i < static_cast<int>(garment.Views.size()); ++i) {
        const std::string name = garment.GetViewName(i);
        const bool mark = !marked && name == defaultName;
        marked = marked || mark;
        names.push_back(mark ? kDefaultMark + name : name);
    }
    if (QListWidget* list = List(kViewsKey))
        FillList(*list, names, document.GetGarmentViewIndex());
}

void CGPViewProp::OnAction(COru4Doc& document, const std::string& key)
{
    CGPColorComboData& garment = *document.GetGarment();
    const int chosen = ChosenRow(kViewsKey);
    // Adding a view needs no chosen row, so it is handled before the test that ends the other
    // actions.
    if (key == "AddView") {
        if (insertView)
            insertView();
        GarmentChanged(document);
        return;
    }
    if (chosen < 0)
        return;
    if (key == "DeleteView") {
        // Deleting the view on show is left to the deleteView callback; any other view is taken
        // straight out of the garment.
        if (chosen == document.GetGarmentViewIndex()) {
            if (deleteView)
                deleteView();
        } else {
            // Views after the deleted one move up by one. With view 3 shown, deleting view 1 makes
            // it view 2, while deleting view 4 changes nothing.
            garment.DeleteView(chosen);
            // The shown view keeps its place in the list.
            if (chosen < document.GetGarmentViewIndex())
                document.SetGarmentViewIndex(document.GetGarmentViewIndex() - 1);
        }
        GarmentChanged(document);
    } else if (key == "SetDefault") {
        garment.SetDefaultView(garment.GetViewName(chosen));
        GarmentChanged(document);
    } else if (key == "LoadView") {
        document.ShowGarmentView(chosen);
        GarmentChanged(document);
    } else if (key == "RenameView") {
        const std::string old = garment.GetViewName(chosen);
        std::string name = old;
        // The callback starts from the present name; cancelling, an empty name or the same name
        // leaves the garment and its modified flag untouched.
        if (!askName || !askName(name) || name.empty() || name == old)
            return;
        garment.RenameView(old, name);
        // The document's title carries the name of the shown view, so it changes only when that
        // one is renamed.
        if (chosen == document.GetGarmentViewIndex())
            document.SetTitle(name);
        GarmentChanged(document);
    } else if (key == "ChangeViewGraphic") {
        std::filesystem::path picture;
        if (!choosePicture || !choosePicture(picture))
            return;
        // On failure the user is told and the function returns before GarmentChanged, so the
        // document is not marked modified.
        if (!document.ChangeGarmentViewGraphic(chosen, picture)) {
            CurrentPrompts().Tell("The picture " + picture.string() + " cannot be read.", PromptIcon::Error);
            return;
        }
        GarmentChanged(document);
    }
}

void CGPSizeProp::BuildControls()
{
    BeginGroup("", "", 0);
    BeginRow("", "", 0);
    AddListBox(kSizesKey, "", kListWidth, kListHeight);
    BeginGroup("", "", 0);
    AddButtons(*this, {{"SetAsDefault", "Set As Default"}, {"EditSizes", "Edit Sizes..."}});
    EndGroup();
    EndGroup();
    EndGroup();
}

void CGPSizeProp::LoadLists(COru4Doc& document)
{
    const CProductMaster* master = document.GetGarment()->ProductMaster.get();
    std::vector<std::string> names;
    bool marked = false;
    if (master)
        for (const CProductSizeData& size : master->SizeData) {
            // Only the first size with a nonzero flag gets the mark, even if the data flags
            // several.
            const bool mark = !marked && size.Default != 0;
            marked = marked || mark;
            names.push_back(mark ? kDefaultMark + size.Size : size.Size);
        }
    // Passing -1 leaves no size chosen after a load, so Set As Default needs a new choice each
    // time.
    if (QListWidget* list = List(kSizesKey))
        FillList(*list, names, -1);
}

void CGPSizeProp::OnAction(COru4Doc& document, const std::string& key)
{
    CProductMaster* master = document.GetGarment()->ProductMaster.get();
    if (!master)
        return;
    if (key == "SetAsDefault") {
        const int chosen = ChosenRow(kSizesKey);
        if (chosen < 0)
            return;
        // The loop writes every size, which clears an earlier default: choosing row 1 of S, M, L
        // gives 0, 1, 0.
        for (std::size_t i = 0; i < master->SizeData.size(); ++i)
            master->SizeData[i].Default = static_cast<int>(i) == chosen ? 1 : 0;
        GarmentChanged(document);
    } else if (key == "EditSizes") {
        CProductSizeDlg dialog(master->SizeData, this);
        // The dialog's result is not looked at: the empty names are filled in and the change is
        // announced however it was closed.
        dialog.exec();
        FillEmptySizeNames(master->SizeData);
        GarmentChanged(document);
    }
}

void CGPColorComboProp::BuildControls()
{
    BeginGroup("", "", 0);
    BeginRow("", "", 0);
    AddListBox(kCombosKey, "", kListWidth, kListHeight);
    BeginGroup("", "", 0);
    AddButtons(*this,
        {{"LoadCombo", "Load Combo"}, {"AddAll", "Add All"}, {"DeleteCombo", "Delete Combo..."},
            {"AddCombo", "Add/Edit Combo..."}, {"SetAsDefault", "Set As Default"},
            {"DeleteAllCombos", "Delete All Combos..."}});
    EndGroup();
    EndGroup();
    AddStatic("", "* - Current Default", kStaticWidth, kStaticHeight);
    BeginGroup("", "Color Order", kHasGroupBox);
    BeginRow("", "", 0);
    AddListBox(kMasksKey, "", kListWidth, kListHeight / 2);
    BeginGroup("", "", 0);
    AddButtons(*this, {{"MoveUp", "Move Up"}, {"MoveDown", "Move Down"}, {"DeleteMask", "Delete Mask..."}});
    EndGroup();
    EndGroup();
    EndGroup();
    EndGroup();
}

void CGPColorComboProp::LoadLists(COru4Doc& document)
{
    CGPColorComboData& garment = *document.GetGarment();
    // A rebuilt order would undo the user's Move Up and Move Down: it is rebuilt only when layers came or went.
    if (!NamesLayersWithColors(garment))
        garment.RebuildColorOrder();
    // When layers have gone, a remembered row can lie past the end: row 2 of an order now 2 long
    // becomes -1, no choice.
    if (m_nOrderSelection >= static_cast<int>(garment.ColorOrder.size()))
        m_nOrderSelection = -1;
    // Sorting comes before the labels are made, because OnAction takes row n of the list for
    // ValidColors[n].
    garment.SortValidColorsByLayer();
    // Items follow from the combinations; they are made again when the product is written.
    if (garment.ProductMaster)
        garment.ProductMaster->Items.clear();
    std::vector<std::string> combinations;
    bool marked = false;
    for (const auto& combination : garment.ValidColors) {
        const bool mark = !marked && combination->IsDefault != 0;
        marked = marked || mark;
        combinations.push_back((mark ? kDefaultMark : "") + CombinationLabel(*combination));
    }
    if (QListWidget* list = List(kCombosKey)) {
        // Showing a chosen combination tells the views, which load the page again: the choice stays while the list
        // holds the same combinations.
        int kept = ChosenRow(kCombosKey);
        // The equal counts are tested before the text, which keeps the index within the new
        // labels. The default mark is part of the text, so a row whose mark has changed loses its
        // selection.
        if (kept >= list->count() || list->count() != static_cast<int>(combinations.size())
            || (kept >= 0 && list->item(kept)->text().toStdString() != combinations[static_cast<std::size_t>(kept)]))
            kept = -1;
        FillList(*list, combinations, kept);
    }
    if (QListWidget* list = List(kMasksKey))
        FillList(*list, garment.ColorOrder, m_nOrderSelection);
}

void CGPColorComboProp::OnAction(COru4Doc& document, const std::string& key)
{
    CGPColorComboData& garment = *document.GetGarment();
    const int chosen = ChosenRow(kCombosKey);
    // Tests the row against the garment as well as the list, so a row without a combination behind
    // it counts as no choice.
    const bool validChoice = chosen >= 0 && chosen < static_cast<int>(garment.ValidColors.size());
    // Selecting a row already shows the combination, just as the button does. FillList keeps its
    // signals blocked, so restoring the selection on a reload does not apply it again.
    if (key == kCombosKey || key == "LoadCombo") {
        if (validChoice)
            document.ApplyGarmentCombination(*garment.ValidColors[static_cast<std::size_t>(chosen)]);
    } else if (key == "AddAll") {
        // Without a size the user is told, and the return skips GarmentChanged.
        if (!AddAllCombinations(garment)) {
            CurrentPrompts().Tell(kNoSizeText, PromptIcon::None);
            return;
        }
        GarmentChanged(document);
    } else if (key == "AddCombo") {
        if (!garment.ProductMaster)
            return;
        // With a chosen row the dialog is given that combination, else null.
        CProductAddGroupDlg dialog(garment, *garment.ProductMaster,
            validChoice ? garment.ValidColors[static_cast<std::size_t>(chosen)].get() : nullptr, this);
        const bool accepted = dialog.exec() == QDialog::Accepted;
        // A combination that is the only one after accepting becomes the default, so the first one
        // made needs no extra step.
        if (accepted && garment.ValidColors.size() == 1)
            garment.ValidColors.front()->IsDefault = 1;
        // Combinations built before the dialog was cancelled still count as a change.
        if (accepted || dialog.BuiltCount() > 0)
            GarmentChanged(document);
    } else if (key == "DeleteCombo") {
        if (validChoice) {
            garment.ValidColors.erase(garment.ValidColors.begin() + chosen);
            GarmentChanged(document);
        }
    } else if (key == "DeleteAllCombos") {
        garment.ValidColors.clear();
        GarmentChanged(document);
    } else if (key == "SetAsDefault") {
        if (validChoice) {
            // Sets one flag and clears the others, so a single combination is the default
            // afterwards.
            for (std::size_t i = 0; i < garment.ValidColors.size(); ++i)
                garment.ValidColors[i]->IsDefault = static_cast<int>(i) == chosen ? 1 : 0;
            GarmentChanged(document);
        }
    } else if (key == kMasksKey) {
        // The row is remembered in a member because each load refills the list; LoadLists selects
        // it again from there.
        m_nOrderSelection = ChosenRow(kMasksKey);
    } else if (key == "MoveUp" || key == "MoveDown") {
        if (m_nOrderSelection >= 0) {
            // The returned place becomes the new selection, so repeated clicks go on from where
            // the last move ended.
            m_nOrderSelection = MoveInColorOrder(garment, m_nOrderSelection, key == "MoveUp" ? -1 : 1);
            GarmentChanged(document);
        }
    } else if (key == "DeleteMask") {
        if (m_nOrderSelection >= 0 && m_nOrderSelection < static_cast<int>(garment.ColorOrder.size())) {
            // The name is copied and not referenced, since deleting the layer can change the order
            // it is read from. The selection is dropped first too, so a reload during the deletion
            // does not select a neighbour.
            const std::string name = garment.ColorOrder[static_cast<std::size_t>(m_nOrderSelection)];
            m_nOrderSelection = -1;
            document.DeleteGarmentLayer(name);
            GarmentChanged(document);
        }
    }
}

} // namespace corvantia
