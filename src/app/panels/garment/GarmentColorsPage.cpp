/*
 * Lists the colour sets of one mask's layer and lets the user make or change one of them, with
 * m_nEditing deciding which of two sets of controls is shown. A load runs LoadLists, which fills
 * the controls of the current mode; a change by the user runs OnAction, which turns the control's
 * key into a step on the document. Editing starts in StartEditing, keeps its state in the members
 * and reaches the garment's colour sets in FinishEditing. The sliders and the working colour are
 * two forms of the same choice, both measured from m_base, so a change of one must update the
 * other.
 */
#include "app/panels/garment/GarmentColorsPage.h"

#include "app/ui/QtColors.h"
#include "app/ui/ScreenColorPick.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "objects/core/design/Design.h"
#include "platform/host/Prompts.h"
#include "products/garment/ColorComboData.h"
#include "products/garment/GarmentEditing.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include <algorithm>

namespace corvantia {

namespace {

constexpr int kListWidth = 200;
constexpr int kListHeight = 110;
constexpr int kComboWidth = 140;
constexpr int kComboHeight = 160;
constexpr int kEditWidth = 140;
constexpr int kEditHeight = 22;
constexpr int kSliderWidth = 160;
constexpr int kSwatchSide = 32;
constexpr int kButtonInset = 4;
constexpr int kMaxEdgeSmooth = 50;

constexpr const char* kListGroup = "ColorLists";
// The root numbers follow the order in which BuildControls opens its two outermost groups;
// swapping those groups means swapping these numbers.
constexpr int kListRoot = 0;
constexpr int kEditRoot = 1;
constexpr const char* kEditGroup = "EditColors";
// The two labels also go to CheckColorField in FinishEditing, so a new wording reaches that check
// too.
constexpr const char* kNameLabel = "Color Name:";
constexpr const char* kCodeLabel = "Color Code:";

const NumberEditRange kSmoothRange{CGPColorChangeImageData::kDefaultEdgeSmooth, 0, kMaxEdgeSmooth, 0, kPlainNumber};

// A cancelled QColorDialog returns an invalid colour, which becomes an empty optional here, so a
// caller can tell cancelling from choosing black.
std::optional<ColorRef> AskColor(QWidget& parent, ColorRef start)
{
    const QColor chosen
        = QColorDialog::getColor(ToQColor(start), &parent, QObject::tr("Color"), QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return std::nullopt;
    return FromQColor(chosen);
}

} // namespace

/// The page has two roots, shown in turn: the list of colours, and the editing of one colour.
void CGPColorsProp::BuildControls()
{
    // Each BeginGroup and BeginRow is closed by its own EndGroup; one too few would nest the
    // editing group in the list group, and ShowMode could no longer show them in turn.
    BeginGroup(kListGroup, "", 0);
    BeginRow("", "", 0);
    AddComboBox(kMasksKey, "Mask:", kComboWidth, kComboHeight, false, true);
    AddButton("Rename", "Rename", kButtonInset);
    EndGroup();
    BeginRow("", "", 0);
    AddListBox(kColorsKey, "", kListWidth, kListHeight);
    BeginGroup("", "", 0);
    // The first text of each pair is the key that OnAction compares, the second the caption. A key
    // changed here alone leaves a button that does nothing.
    for (const auto& [key, text] : {std::pair{"AddColor", "Add Color..."}, {"DeleteColor", "Delete Color..."},
             {"LoadColor", "Load Color"}, {"EditColor", "Edit Color..."}, {"DeleteAllColors", "Delete All Colors..."}})
        AddButton(key, text, kButtonInset);
    EndGroup();
    EndGroup();
    AddNumberEdit(kSmoothKey, "Smooth Edges:", "", kSmoothRange);
    EndGroup();

    BeginGroup(kEditGroup, "", 0);
    BeginRow("", "", 0);
    for (const auto& [key, text] :
        {std::pair{"FinishEdit", "Finish Editing..."}, {"Cancel", "Cancel"}, {"Preview", "Preview..."}})
        AddButton(key, text, kButtonInset);
    EndGroup();
    AddTextEdit(kNameKey, kNameLabel, kEditWidth, kEditHeight);
    AddTextEdit(kCodeKey, kCodeLabel, kEditWidth, kEditHeight);
    BeginRow("", "", 0);
    if (QWidget* pick = Window(AddButton("ColorPicker", "Pick", kButtonInset)->labelId))
        pick->setToolTip(QObject::tr("Take the colour from a pixel of the screen"));
    AddButton("TargetColor", "Color...", kButtonInset);
    AddColorSwatch(kSwatchKey, "", kSwatchSide, kSwatchSide);
    EndGroup();
    BeginRow("", "", 0);
    AddStatic(kPreviewKey, "", kPreviewSide, kPreviewSide);
    BeginGroup("", "Target Color:", kHasGroupBox);
    // The changes go both ways, toward none or full, as the colour dialog of the garment bar has them.
    AddSlider(kSaturationKey, "Saturation:", kSliderWidth, -ColorAdjustment::kMaxChange, ColorAdjustment::kMaxChange);
    AddSlider(kBrightnessKey, "Brightness:", kSliderWidth, -ColorAdjustment::kMaxChange, ColorAdjustment::kMaxChange);
    // Hue runs one way from 0, unlike the two sliders above; Sat Var is no change of the colour
    // but the SaturationVar stored with the set.
    AddSlider(kHueKey, "Hue:", kSliderWidth, 0, ColorAdjustment::kMaxHue);
    AddSlider(kSatVarKey, "Sat Var:", kSliderWidth, 0, ColorAdjustment::kMaxChange);
    EndGroup();
    EndGroup();
    EndGroup();
}

// The text for a mixed value counts as no mask, so callers need to test for an empty name only.
std::string CGPColorsProp::ChosenMaskName() const
{
    const std::string name = GetStringValue(kMasksKey);
    return name == kMixedText ? std::string() : name;
}

CGPColorLayer* CGPColorsProp::ChosenLayer(COru4Doc& document) const
{
    const std::string name = ChosenMaskName();
    return name.empty() ? nullptr : document.GetGarment()->FindLayer(name, true);
}

ColorRef CGPColorsProp::LayerColor(const COru4Doc& document, const std::string& layer) const
{
    constexpr ColorRef kWhite = 0xFFFFFF;
    const CGPColorChangeImageData* view = document.GetGarment()->ActiveView(document);
    if (!view)
        return kWhite;
    // A name that is not found gives the index one past the last name. With 3 names and 3 colours
    // that is 3, which fails the test against the size and gives white; the same test covers a
    // colour list shorter than the names.
    const auto found = std::find(view->LayerNames.begin(), view->LayerNames.end(), layer);
    const auto index = static_cast<std::size_t>(found - view->LayerNames.begin());
    return index < view->LayerColors.size() ? view->LayerColors[index] : kWhite;
}

void CGPColorsProp::LoadLists(COru4Doc& document)
{
    const CGPColorComboData& garment = *document.GetGarment();
    const std::string view = garment.GetViewName(document.GetGarmentViewIndex());
    // Without a current design the name is empty, so losing the design also counts as a change of
    // mask.
    const std::string mask = document.GetCurrentDesign() ? document.GetCurrentDesign()->GetName() : std::string();
    // Another view or mask ends the colour being made: it was made from that one's own colour.
    if (view != m_lastView || mask != m_lastMask)
        EndEditing();
    m_lastView = view;
    m_lastMask = mask;
    // EndEditing has set list mode by now if the view or mask changed, so the list is loaded and
    // not the fields of the abandoned colour.
    if (m_nEditing == kListMode)
        LoadListMode(document);
    else
        LoadEditMode();
    ShowMode();
}

void CGPColorsProp::LoadListMode(COru4Doc& document)
{
    const CGPColorComboData& garment = *document.GetGarment();
    std::vector<std::string> names;
    std::vector<int> values;
    int current = -1;
    for (int i = 0; i < document.GetDesignCount(); ++i) {
        names.push_back(document.GetDesign(i)->GetName());
        values.push_back(i);
        // The combo's values are design indices, and the first match is kept as the current one.
        if (current < 0 && document.GetDesign(i) == document.GetCurrentDesign())
            current = i;
    }
    SetComboItems(kMasksKey, names, values);
    // Without a current design this sets an empty text with value 0, as -1 is raised to 0.
    SetStringValue(kMasksKey, current >= 0 ? names[static_cast<std::size_t>(current)] : std::string(),
        std::max(current, 0), true, 0);
    const CGPColorChangeImageData* view = garment.ActiveView(document);
    SetDoubleValue(kSmoothKey, view ? view->EdgeSmooth : CGPColorChangeImageData::kDefaultEdgeSmooth, true, 0);

    QListWidget* list = List(kColorsKey);
    if (!list)
        return;
    // Clearing the list and setting its row would emit selection signals, as if the user had
    // chosen a colour; the blocker holds them back until the function returns.
    const QSignalBlocker quiet(list);
    list->setEnabled(true);
    list->clear();
    const std::string layerName = current >= 0 ? names[static_cast<std::size_t>(current)] : std::string();
    // The garment is const here, so loading the page adds no layer; a mask without one leaves the
    // list empty.
    const CGPColorLayer* layer = layerName.empty() ? nullptr : garment.FindLayer(layerName);
    if (!layer)
        return;
    for (int i = 0; i < static_cast<int>(layer->Colors.size()); ++i) {
        // With an active view the name comes from the set used for that view, else from the
        // layer's own set. A null set still gets an empty row, because the row number serves as
        // the colour's index elsewhere.
        const CGPColorSet* set
            = view ? garment.GetColorSetForView(*view, layerName, i) : layer->Colors[static_cast<std::size_t>(i)].get();
        new QListWidgetItem(QString::fromStdString(set ? set->ColorName : std::string()), list);
    }
    // CurrSelected counts from 1, with values below 1 for no choice: 3 selects row 2, and 0 gives
    // row -1 and a cleared selection.
    list->setCurrentRow(layer->CurrSelected - 1);
    if (layer->CurrSelected < 1)
        list->clearSelection();
}

// Writes the members into the controls, so a reload during editing keeps the colour being made.
// The preview gets the reduced picture without the new colour; StartEditing calls RefreshPreview
// afterwards to put the recoloured one over it.
void CGPColorsProp::LoadEditMode()
{
    SetStringValue(kNameKey, m_name, 0, true, 0);
    SetStringValue(kCodeKey, m_code, 0, true, 0);
    SetIntValue(kSatVarKey, m_nSatVar, true, 0);
    SetSlidersFromColors();
    ShowSwatch();
    if (auto* preview = PreviewLabel()) {
        preview->setStyleSheet("background: white");
        if (!m_reduced.picture.IsEmpty())
            preview->setPixmap(PixmapOf(m_reduced.picture));
    }
}

// A static's widget is found by the record's labelId, not its controlId; the result is null when
// the control is missing or no QLabel.
QLabel* CGPColorsProp::PreviewLabel() const
{
    const Record* record = FindControl(kPreviewKey);
    return record ? qobject_cast<QLabel*>(Window(record->labelId)) : nullptr;
}

void CGPColorsProp::ShowMode()
{
    ShowRoot(m_nEditing == kListMode ? kListRoot : kEditRoot);
    OnContentSize(width(), height());
}

// Follows a slider with the swatch alone; recolouring the picture is left to OnAction, which
// handles the same keys.
void CGPColorsProp::OnValueEditing(const std::string& key)
{
    if (key == kHueKey || key == kSaturationKey || key == kBrightnessKey) {
        TakeSliders();
        ShowSwatch();
    }
}

// Carries out the step that belongs to the key. OnValueChanged calls it with a document that has a
// garment, which is why the garment is dereferenced without a test.
void CGPColorsProp::OnAction(COru4Doc& document, const std::string& key)
{
    CGPColorComboData& garment = *document.GetGarment();
    // This is -1 when no row is selected, so the branches that need a colour test for it first.
    const int chosen = ChosenRow(kColorsKey);
    if (key == kMasksKey) {
        // The combo's index is passed on, not its text: items were added in design order, so the
        // index tells apart two designs of the same name.
        const Record* masks = FindControl(kMasksKey);
        const auto* combo = masks ? qobject_cast<QComboBox*>(Window(masks->controlId)) : nullptr;
        if (combo && document.SelectGarmentMask(combo->currentIndex()))
            GarmentChanged(document);
    } else if (key == kSmoothKey) {
        if (CGPColorChangeImageData* view = garment.ActiveView(document)) {
            // The fraction is cut off before the range applies: 12.9 gives 12, 60 gives 50 and -3
            // gives 0.
            view->EdgeSmooth = std::clamp(static_cast<int>(GetDoubleValue(kSmoothKey)), 0, kMaxEdgeSmooth);
            document.RefreshGarmentView();
            document.SetModifiedFlag(true);
        }
    } else if (key == "AddColor") {
        StartEditing(document, kNewColor);
    } else if (key == "EditColor") {
        if (chosen >= 0)
            StartEditing(document, chosen);
    } else if (key == kHueKey || key == kSaturationKey || key == kBrightnessKey) {
        TakeSliders();
        ShowSwatch();
        RefreshPreview(document);
    } else if (key == kSatVarKey) {
        m_nSatVar = GetIntValue(kSatVarKey);
        RefreshPreview(document);
    } else if (key == "TargetColor" || key == "ColorPicker") {
        // A callback that has been set replaces the built-in dialog or screen pick. Both ways
        // return nothing when ended without a colour, and the working colour then stays.
        const std::optional<ColorRef> color = key == "TargetColor"
            ? (chooseColor ? chooseColor(m_working) : AskColor(*this, m_working))
            : (pickColor ? pickColor() : PickScreenColor(*this));
        if (color) {
            TakeWorkingColor(*color);
            RefreshPreview(document);
        }
    } else if (key == "Preview") {
        RefreshPreview(document);
    } else if (key == kNameKey || key == kCodeKey) {
        (key == kNameKey ? m_name : m_code) = GetStringValue(key);
    } else if (key == "FinishEdit") {
        // A failed check returns false and leaves edit mode on, so the user can correct the field
        // and finish again.
        if (FinishEditing(document))
            GarmentChanged(document);
    } else if (key == "Cancel") {
        // EndEditing resets the state but touches no control; LoadLists has to follow to bring the
        // list back.
        EndEditing();
        LoadLists(document);
    } else if (key == "LoadColor") {
        if (chosen >= 0 && !ChosenMaskName().empty()) {
            // The document counts colours from 1, so row 0 is passed as 1.
            document.SelectGarmentColor(ChosenMaskName(), chosen + 1);
            GarmentChanged(document);
        }
    } else if (key == "DeleteColor" || key == "DeleteAllColors") {
        // Without a selection this would be 0, but the next test lets a single deletion through
        // only with a chosen row; deleting all needs none.
        const int index = key == "DeleteColor" ? chosen + 1 : CGPColorComboData::kAllColorSets;
        if ((key == "DeleteAllColors" || chosen >= 0) && document.DeleteGarmentColor(ChosenMaskName(), index))
            GarmentChanged(document);
    } else if (key == "Rename") {
        Rename(document);
    }
}

// Takes kNewColor or the index of an existing set. The negative kNewColor skips the range test,
// and the members then keep the layer's own colour, empty texts and the full saturation variation.
void CGPColorsProp::StartEditing(COru4Doc& document, int state)
{
    CGPColorLayer* layer = ChosenLayer(document);
    if (!layer || (state >= 0 && state >= static_cast<int>(layer->Colors.size())))
        return;
    m_nEditing = state;
    // The layer's name is kept for the whole edit, so previews and FinishEditing work on this
    // layer whatever the mask control says.
    m_layer = layer->LayerName;
    m_base = LayerColor(document, m_layer);
    m_working = m_base;
    m_name.clear();
    m_code.clear();
    m_nSatVar = ColorAdjustment::kMaxChange;
    if (state >= 0) {
        const CGPColorSet& set = *layer->Colors[static_cast<std::size_t>(state)];
        m_working = set.TargetColor;
        m_nSatVar = set.SaturationVar;
        m_name = set.ColorName;
        m_code = set.ColorCode;
    }
    m_adjustment = AdjustmentBetween(m_base, m_working);
    const CGPColorChangeImageData* view = document.GetGarment()->ActiveView(document);
    // The view is reduced once here; each later preview recolours a copy of this result, which
    // spares reducing the full picture at each slider step.
    m_reduced = view ? ReduceView(*view, kPreviewSide) : ReducedView{};
    LoadEditMode();
    ShowMode();
    RefreshPreview(document);
}

void CGPColorsProp::EndEditing()
{
    // Name, code and colours may stay as they are, because StartEditing sets them afresh.
    m_nEditing = kListMode;
    m_reduced = {};
}

void CGPColorsProp::SetSlidersFromColors()
{
    // Works out which slider positions lead from the base to the working colour, the reverse of
    // TakeSliders.
    m_adjustment = AdjustmentBetween(m_base, m_working);
    SetIntValue(kHueKey, m_adjustment.hue, true, 0);
    SetIntValue(kSaturationKey, m_adjustment.saturation, true, 0);
    SetIntValue(kBrightnessKey, m_adjustment.brightness, true, 0);
}

void CGPColorsProp::TakeSliders()
{
    m_adjustment = {GetIntValue(kHueKey), GetIntValue(kSaturationKey), GetIntValue(kBrightnessKey)};
    // The colour is computed from the base and not from the last working colour, so steps do not
    // add up: moving hue from 10 to 20 applies 20, not 30.
    m_working = AdjustedColor(m_base, m_adjustment);
}

void CGPColorsProp::TakeWorkingColor(ColorRef color)
{
    // The given colour is kept exactly, even where the sliders can only come near it; the next
    // slider move replaces it with an adjusted base colour.
    m_working = color;
    SetSlidersFromColors();
    ShowSwatch();
}

void CGPColorsProp::ShowSwatch()
{
    const Record* swatch = FindControl(kSwatchKey);
    QWidget* window = swatch ? Window(swatch->labelId) : nullptr;
    if (!window)
        return;
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, ToQColor(m_working));
    window->setPalette(palette);
}

// Carries just what recolouring needs; FinishEditing adds code and name once they have passed
// their check.
std::unique_ptr<CGPColorSet> CGPColorsProp::WorkingSet(const std::string& layer) const
{
    auto set = std::make_unique<CGPColorSet>();
    set->LayerName = layer;
    set->TargetColor = m_working;
    set->SaturationVar = m_nSatVar;
    return set;
}

/// The colour being made is shown on the small copy while it is edited, else on the view itself.
void CGPColorsProp::RefreshPreview(COru4Doc& document)
{
    CGPColorComboData& garment = *document.GetGarment();
    const CGPColorChangeImageData* view = garment.ActiveView(document);
    // While editing, the stored layer name counts; in list mode it is the chosen mask.
    const std::string layer = m_nEditing == kListMode ? ChosenMaskName() : m_layer;
    if (!view || layer.empty() || !garment.FindLayer(layer))
        return;
    const WaitCursor wait;
    const std::unique_ptr<CGPColorSet> working = WorkingSet(layer);
    if (m_nEditing == kListMode) {
        if (garment.RecolorActiveView(document, working.get()))
            document.UpdateViews(nullptr, HintPictureChanged);
        return;
    }
    // Recolouring changes the picture it is given, so it works on a copy. Using m_reduced itself
    // would recolour an already recoloured picture at the next step.
    ReducedView shown = m_reduced;
    QLabel* preview = PreviewLabel();
    if (preview && !shown.picture.IsEmpty() && RecolorReducedView(garment, *view, shown, working.get()))
        preview->setPixmap(PixmapOf(shown.picture));
}

bool CGPColorsProp::FinishEditing(COru4Doc& document)
{
    // Both fields are read again here, so the check and the stored set use the text they hold now.
    m_code = GetStringValue(kCodeKey);
    m_name = GetStringValue(kNameKey);
    for (const auto& [label, value] : {std::pair{kCodeLabel, m_code}, std::pair{kNameLabel, m_name}})
        if (const std::optional<std::string> message = CheckColorField(label, value)) {
            CurrentPrompts().Tell(*message, PromptIcon::Error);
            return false;
        }
    CGPColorComboData& garment = *document.GetGarment();
    // Passing true makes the layer if it is gone, so a new colour has a place to go.
    CGPColorLayer* layer = garment.FindLayer(m_layer, true);
    CGPColorSet* target = nullptr;
    if (m_nEditing == kNewColor) {
        // The vector owns the set through a unique_ptr; the raw pointer is used only to fill it in
        // below.
        target = layer->Colors.emplace_back(WorkingSet(m_layer)).get();
    } else if (const CGPColorChangeImageData* view = garment.ActiveView(document)) {
        // With an active view the edit goes into the set used for that view. Otherwise it goes
        // into the layer's own set, and an index past the end leaves the target null and nothing
        // is written.
        target = garment.GetColorSetForView(*view, m_layer, m_nEditing);
    } else if (m_nEditing < static_cast<int>(layer->Colors.size())) {
        target = layer->Colors[static_cast<std::size_t>(m_nEditing)].get();
    }
    if (target) {
        target->TargetColor = m_working;
        target->SaturationVar = m_nSatVar;
        target->ColorCode = m_code;
        target->ColorName = m_name;
    }
    EndEditing();
    document.RefreshGarmentView();
    document.UpdateGarmentPalette();
    return true;
}

void CGPColorsProp::Rename(COru4Doc& document)
{
    const std::string old = ChosenMaskName();
    std::string name = old;
    // The order matters: the name is asked for only when a mask is chosen and a callback is set,
    // and it starts as the old name, so confirming it unchanged does nothing.
    if (old.empty() || !askName || !askName(name) || name.empty() || name == old)
        return;
    // Called for its effect alone: it makes the layer when missing, so that RenameLayer has one to
    // rename. If that fails, the designs keep their names.
    document.GetGarment()->FindLayer(old, true);
    if (!document.GetGarment()->RenameLayer(old, name))
        return;
    CDesign* renamed = nullptr;
    // Each design with the old name is renamed, to stay matched with the layer by name; with two
    // of them, the hint below carries the second.
    for (int i = 0; i < document.GetDesignCount(); ++i)
        if (CDesign* mask = document.GetDesign(i); mask->GetName() == old) {
            mask->SetName(name);
            renamed = mask;
        }
    // Must be set before GarmentChanged, whose update can load the page again: LoadLists would
    // otherwise take the new name for another mask and end the editing.
    m_lastMask = document.GetCurrentDesign() ? document.GetCurrentDesign()->GetName() : std::string();
    GarmentChanged(document);
    if (renamed)
        document.UpdateViews(nullptr, HintObjectRenamed, renamed);
}

} // namespace corvantia
