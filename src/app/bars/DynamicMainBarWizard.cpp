/*
 * Builds the main bar's pages for the document's vector wizard, shows the page that fits the
 * wizard's step and turns edits on those pages into calls on the wizard or the document.
 * BuildWizardStrips fills m_strips first, because BuildWizardGroups places those strips in the
 * pages by name. From then on the wizard held by the document decides what is visible:
 * ShowWizardPage reads it, and OnWizardValueChanged passes changes on and then has the bar shown
 * again through SetPropertyManager. Control keys link building, showing and handling, so a key has
 * to be spelled alike in all three.
 */
#include "app/bars/DynToolbar.h"
#include "app/bars/DynamicMainBar.h"
#include "app/dialogs/VectorConversionDlgs.h"

#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "document/wizard/VectorWizard.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

#include <QApplication>

#include <cfloat>
#include <climits>
#include <cmath>
#include <span>

namespace corvantia {
namespace {

constexpr const char* kWizardGroup = "VectorWizard";
// Group names of the five pages. BuildWizardGroups opens a row under each name, and ShowWizardPage
// switches on the one that matches the current step.
constexpr const char* kReducePage = "VectorWizardReduceColors";
constexpr const char* kPickPage = "VectorWizardClickColor";
constexpr const char* kTweakPage = "VectorWizardTweakColor";
constexpr const char* kSequencePage = "VectorSequence";
constexpr const char* kLinesPage = "VectorAddSplices";
constexpr const char* kColourCountKey = "NumberColors";
constexpr const char* kFlattenKey = "VectorWizard.Flatten";
constexpr const char* kOverlapKey = "VectorWizard.FlattenOverlap";
constexpr const char* kWizardFabricKey = "VectorWizardFabricStyle";
constexpr const char* kConvertNowKey = "ConvertNow";
constexpr const char* kFirstColourKey = "PleaseClickOnFirstColor";
constexpr const char* kNextColourKey = "PleaseClickOnNextColor";
constexpr const char* kColourStrip = "Color.Tools";
constexpr const char* kLayerStrip = "ColorLayer.Tools";
constexpr const char* kSpliceStrip = "Splice.Tools";
constexpr const char* kSequenceStrip = "Sequence.Tools";
constexpr const char* kDirectionStrip = "Direction.Tools";
constexpr const char* kOptionsSection = "Options";
constexpr const char* kOverlapSetting = "FlattenOverlap";
constexpr int kButtonInset = 4;
constexpr int kFabricWidth = 150;
constexpr int kFabricDropHeight = 160;
constexpr NumberEditRange kColourCountRange{3.0, 1.0, 255.0, 0, kPlainNumber, 1.0, 1.0};
constexpr NumberEditRange kOverlapRange{4.0, 0.0, 1000.0, 1, PV_DENSITY, 0.1, 1.0};

struct StripCommand {
    const char* key;
    int command;
};
// Color.Bucket carries command 46378 here and in kLayerTools, so both buttons stand for the same
// command.
constexpr StripCommand kColourTools[]{{"Color.Picker", 46377}, {"Color.Bucket", 46378}};
constexpr StripCommand kLayerTools[]{
    {"Layer.Add", 46379}, {"Layer.Remove", 46380}, {"Color.Bucket", 46378}, {"Color.DeleteAllHoles", 46419}};
constexpr StripCommand kSpliceTools[]{
    {"Main.Input.Break", 46306}, {"Main.Input.CurvedBreak", 46355}, {"Main.Input.AutoSplice", 46371}};
constexpr StripCommand kSequenceTools[]{{"Main.Input.ManualSequence", 46415}, {"Main.Input.EntryExit", 46326},
    {"Main.Input.LeftToRight", 46412}, {"Main.Input.RightToLeft", 46413}, {"Main.Input.CenterOut", 46414}};
constexpr StripCommand kDirectionTools[]{{"Main.Input.StitchDirection", 46304},
    {"Main.Input.CurvedStitchDirection", 46354}, {"Main.Input.AutoStitchDirection", 46370}};

// The dialog works on its own copy of the options. A cancelled dialog therefore leaves the
// caller's options untouched and returns false.
bool EditOptionsInDialog(CVectorOptions& options)
{
    CVectorConversionOptionsDlg dialog(QApplication::activeWindow());
    dialog.m_options = options;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    options = dialog.m_options;
    return true;
}

} // namespace

void CDynamicMainBar::BuildWizardStrips()
{
    const std::pair<const char*, std::span<const StripCommand>> strips[]
        = {{kColourStrip, kColourTools}, {kLayerStrip, kLayerTools}, {kSpliceStrip, kSpliceTools},
            {kSequenceStrip, kSequenceTools}, {kDirectionStrip, kDirectionTools}};
    for (const auto& [name, buttons] : strips) {
        auto* strip = new CDynToolbar(m_actions, CDynToolbar::kOneRow, this);
        for (const StripCommand& button : buttons)
            strip->AddButton(button.key, button.command);
        strip->UpdateButtons();
        // The bar is the strip's parent and so destroys it; the map holds plain pointers for
        // lookup. A second run would replace the map's entries while the former strips stayed on
        // as children of the bar.
        m_strips[name] = strip;
    }
    SetVectorOptionsEditor(&EditOptionsInDialog);
}

// The font is chosen through a member flag, not an argument, so the flag is raised for this one
// AddStatic call and lowered straight after. Left raised, it would still hold for controls added
// later.
void CDynamicMainBar::AddBoldStatic(const char* key, const char* text)
{
    m_bBoldFont = true;
    AddStatic(key, text, 0, 0);
    m_bBoldFont = false;
}

// The pages are sibling rows inside one outer row. BeginRow and EndGroup calls must stay paired,
// six of each, or the pages that follow would end up nested in the wrong group.
void CDynamicMainBar::BuildWizardGroups()
{
    BeginRow(kWizardGroup, {}, 0);
    BeginRow(kReducePage, {}, 0);
    AddComboBox(kWizardFabricKey, "Style:", kFabricWidth, kFabricDropHeight, false, true);
    AddBoldStatic("SpecifyNumberOfcolors", "1) Specify number of colors you'd like design to have");
    AddNumberEdit(kColourCountKey, "# Colors", {}, kColourCountRange);
    AddCustomWindow(kColourStrip, Strip(kColourStrip), nullptr);
    // OnWizardValueChanged recognises the step buttons by the shape of their key: one character
    // followed by ".Next" (6 characters) or ".Previous" (10 characters). "1.Next" matches, while a
    // key such as "10.Next" has 7 characters and would not.
    AddButton("1.Next", "Next >>", kButtonInset);
    AddButton("Exit1", "Exit", kButtonInset);
    AddButton(kConvertNowKey, "Convert To Vector", kButtonInset);
    EndGroup();
    BeginRow(kPickPage, {}, 0);
    AddButton("2.Previous", "<< Previous", kButtonInset);
    // Both prompts are built into the page, since controls are made once; ShowWizardPage switches
    // off the one that does not apply.
    AddBoldStatic(kFirstColourKey, "2) Please Click on First Color you'd like to Stitch");
    AddBoldStatic(kNextColourKey, "2) Please Click on Next Color you'd like to Stitch");
    AddCheckBox(kFlattenKey, "Flatten");
    AddNumberEdit(kOverlapKey, "Flatten Overlap:", {}, kOverlapRange);
    AddButton("Exit2", "Exit", kButtonInset);
    EndGroup();
    BeginRow(kTweakPage, {}, 0);
    AddButton("3.Previous", "<< Previous", kButtonInset);
    AddBoldStatic("AddRemoveObjects", "3) Edit Elements in color");
    AddCustomWindow(kLayerStrip, Strip(kLayerStrip), nullptr);
    AddButton("3.Next", "Next >>", kButtonInset);
    AddButton("Exit3", "Exit", kButtonInset);
    EndGroup();
    BeginRow(kSequencePage, {}, 0);
    AddButton("4.Previous", "<< Previous", kButtonInset);
    AddBoldStatic("AddRemoveObjects", "4) Edit element sew sequence");
    AddCustomWindow(kSequenceStrip, Strip(kSequenceStrip), nullptr);
    AddButton("4.Next", "Next >>", kButtonInset);
    AddButton("Exit4", "Exit", kButtonInset);
    EndGroup();
    BeginRow(kLinesPage, {}, 0);
    AddButton("5.Previous", "<< Previous", kButtonInset);
    AddBoldStatic("AddRemoveObjects", "5) Edit Stitch Splices to Elements");
    AddCustomWindow(kSpliceStrip, Strip(kSpliceStrip), nullptr);
    AddBoldStatic("AddRemoveObjects", "Edit Stitch Directions to Elements");
    AddCustomWindow(kDirectionStrip, Strip(kDirectionStrip), nullptr);
    AddButton("VectorWizard.Options", "Options...", kButtonInset);
    AddButton("5.Next", "Next >>", kButtonInset);
    AddButton("Exit5", "Exit", kButtonInset);
    EndGroup();
    AddStatic("blank", {}, 15, 15);
    // Closes the outer row opened under kWizardGroup, after the blank static that follows the
    // pages.
    EndGroup();
}

// Returns false, with the bar unchanged, when the document has no wizard. With a wizard it returns
// true, even for a step that has no page here, in which case the reset leaves no page switched on
// by this method.
bool CDynamicMainBar::ShowWizardPage(COru4Doc& document)
{
    CVectorDigitizingWizard* wizard = document.GetVectorWizard();
    if (!wizard)
        return false;
    ResetControlState();
    switch (wizard->GetStep()) {
    case WizardStep::kReduceColours:
        // The wizard's style has to reach the document before the combo box is filled below,
        // because the box takes its value from the document.
        document.SetConversionFabricStyle(wizard->GetFabricStyle());
        SetControlState(kReducePage, 1, true);
        if (!wizard->Picture())
            SetControlState(kConvertNowKey, 0, false);
        SetDoubleValue(kColourCountKey, wizard->GetColorCount(), true, 0);
        SetStringValue(kWizardFabricKey, document.GetConversionFabricStyle(), 0, true, 0);
        break;
    case WizardStep::kPickColour:
        SetControlState(kPickPage, 1, true);
        // The unwanted prompt is switched off after the page is switched on, so that the later
        // call decides. On the first colour the "Next Color" prompt goes, on later ones the "First
        // Color" prompt.
        SetControlState(wizard->IsFirstColour() ? kNextColourKey : kFirstColourKey, 0, false);
        SetIntValue(kFlattenKey, wizard->GetFlatten() ? 1 : 0, true, 0);
        SetDoubleValue(kOverlapKey, wizard->GetFlattenOverlap(), true, 0);
        break;
    case WizardStep::kTweakColour:
        SetControlState(kTweakPage, 1, true);
        break;
    case WizardStep::kSequence:
        SetControlState(kSequencePage, 1, true);
        break;
    case WizardStep::kLines:
        SetControlState(kLinesPage, 1, true);
        break;
    default:
        break;
    }
    for (const char* strip : {kColourStrip, kLayerStrip, kSpliceStrip, kSequenceStrip, kDirectionStrip})
        if (CDynToolbar* made = Strip(strip))
            made->UpdateButtons();
    return true;
}

// Returns true when the key belonged to the wizard and was dealt with, false when there is no
// wizard or the key is not one of its own, so that the caller can handle it otherwise.
bool CDynamicMainBar::OnWizardValueChanged(const std::string& key)
{
    CVectorDigitizingWizard* wizard = m_document ? m_document->GetVectorWizard() : nullptr;
    if (!wizard)
        return false;
    COru4Doc& document = *m_document;
    if (key == kColourCountKey) {
        const double count = GetDoubleValue(key);
        // DBL_MAX is treated as no usable number. That and values below 1 leave the wizard's count
        // alone, though the views are still updated; the cast drops any fraction, so 3.9 becomes
        // 3.
        if (count != DBL_MAX && count >= 1.0)
            wizard->SetColorCount(static_cast<int>(count));
        document.UpdateViews(nullptr, HintDesignChanged);
    } else if (key.size() == 6 && key.substr(1) == ".Next") {
        document.VectorWizardNext();
    } else if (key.size() == 10 && key.substr(1) == ".Previous") {
        document.VectorWizardPrevious();
    } else if (key == "Confirm" || key == "Back" || key.starts_with("Exit") || key == kConvertNowKey
        || key == "VectorWizard.Options") {
        document.VectorWizardCommand(key);
    } else if (key == kFlattenKey) {
        wizard->SetFlatten(GetIntValue(key) == 1);
    } else if (key == kOverlapKey) {
        const double overlap = GetDoubleValue(key);
        // Without a usable number nothing is stored, and the early return also skips the refresh
        // at the end.
        if (overlap == DBL_MAX)
            return true;
        wizard->SetFlattenOverlap(overlap);
        CurrentHost().Profile().WriteInt(kOptionsSection, kOverlapSetting, static_cast<int>(overlap));
    } else if (key == kWizardFabricKey) {
        const std::string name = GetStringValue(key);
        document.SetConversionFabricStyle(name);
        // The wizard must get the style as well as the document: ShowWizardPage copies the
        // wizard's style into the document, so a style set in the document alone would be
        // overwritten at the next showing.
        wizard->SetFabricStyle(name);
    } else {
        return false;
    }
    // The step may have changed, or the wizard ended: the bar shows what fits the document now.
    if (!document.GetVectorWizard()) {
        // The wizard is asked for anew because the commands above may have ended it; the local
        // pointer must not be used from here on. The wizard's control states are cleared and the
        // bar is fitted again before the ordinary contents are loaded.
        ResetControlState();
        RefreshControl();
        PlaceControls();
    }
    // Passes the manager and document the bar already holds; the call serves to run the display
    // logic again.
    SetPropertyManager(m_manager, m_document);
    return true;
}

} // namespace corvantia
