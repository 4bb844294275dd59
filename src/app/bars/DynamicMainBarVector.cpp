/*
 * Builds and runs the part of the context bar that turns vector art into embroidery. The build
 * methods create the tool strips and controls, the show methods fill them from the document, and
 * OnVectorValueChanged takes the edits back. Two states share the controls: a running
 * single-vector tool, shown by ShowSingleVectorTool, and the conversion panel, shown by
 * ShowVectorConversion. Choices that belong to no single object live in ConversionChoices, which
 * both the showing and the editing code use. The type lists are filled by key in GetVectorItems,
 * and ShowConversionType looks up its display names there too.
 */
#include "app/bars/DynToolbar.h"
#include "app/bars/DynamicMainBar.h"
#include "app/dialogs/VectorConversionDlgs.h"

#include "document/Oru4Doc.h"
#include "document/SingleVectorTool.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorObject.h"
#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/units/Measurements.h"
#include "properties/store/PropManagerBase.h"
#include "styles/FabricStyleFiles.h"
#include "styles/PrjDefaults.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <span>
#include <utility>

namespace corvantia {
namespace {

// The list of the running tool, whose choice goes to the tool's embroidery type. The next key is
// the list of the conversion panel, whose choice goes to the selected object or to the remembered
// choices.
constexpr const char* kTypeKey = "SingleVector.ConvertToEmbroideryType";
constexpr const char* kType2Key = "SingleVector.ConvertToEmbroideryType2";
constexpr const char* kConvertKey = "SingleVector.ConvertToEmbroidery";
constexpr const char* kUseColourKey = "SingleVector.AddColorChange";
constexpr const char* kFlattenCheckKey = "SingleVector.FlattenCheck";
constexpr const char* kFlattenOverlapKey = "SingleVector.FlattenOverlap";
constexpr const char* kSinglePrefix = "SingleVector.";
constexpr const char* kOptionsKey = "SingleVector.Options";
constexpr const char* kStitchTypeKey = "fill.StitchType";
constexpr std::string_view kFlattenOverlapSetting = "FlattenOverlap";
constexpr std::string_view kDefaultFabricStyleSetting = "DefaultFabricStyle";
// The leading asterisk matters: ChooseFabricStyle stores such a name but does not try to load a
// style for it.
constexpr const char* kNoFabricStyle = "*None";

constexpr int kTypeWidth = 120;
constexpr int kType2Width = 160;
constexpr int kDropHeight = 160;
constexpr int kButtonMargin = 15;
constexpr NumberEditRange kOverlapRange{4.0, 0.0, 1000.0, 1, PV_DENSITY, 0.1, 1.0};

// These values serve both as list values and, for some kinds, as the type codes KindName compares
// with ObjectType(). The bean walk is not told apart by type code: it is a normal walk object
// whose walk type is bean.
constexpr int kWalkNormal = 0x10000001;
constexpr int kWalkBean = 0x20000001;
constexpr int kManual = 0x10000020;
constexpr int kSingleLineCentre = 0x10000008;
constexpr int kApplique = 0x10002000;
constexpr int kManualComplexFill = 0x10000010;
constexpr int kAutomaticComplexFill = 0x10000011;
constexpr int kSingleDirectionFill = 0x10000012;
// Both this value and the next can come back from GetTieIndex. For vector art ShowConversionType
// then picks a type by line width instead.
constexpr int kDefaultType = -1;
constexpr int kUndecided = -2;

/// The kinds a vector shape can be made into, in the order the lists show them.
constexpr std::pair<const char*, int> kCommonItems[]{{"Walk Normal Stitch", kWalkNormal},
    {"Walk Bean Stitch", kWalkBean}, {"Manual Stitch", kManual}, {"Single Line Center", kSingleLineCentre},
    {"Applique", kApplique}};
constexpr std::pair<const char*, int> kConversionItems[]{{"Default", kDefaultType},
    {"Complex Fill (Manual)", kManualComplexFill}, {"Complex Fill (Automatic)", kAutomaticComplexFill},
    {"Complex Fill (Single Direction)", kSingleDirectionFill}};

// A button of a strip: the key it is found by and the command number it is added with.
struct StripCommand {
    const char* key;
    int command;
};
constexpr StripCommand kSpliceCommands[]{{"Main.Input.EntryExit", 46326}, {"Main.Input.Break", 46306},
    {"Main.Input.CurvedBreak", 46355}, {"Main.Input.AutoSplice", 46371}};
constexpr StripCommand kDirectionCommands[]{{"Main.Input.StitchDirection", 46304},
    {"Main.Input.CurvedStitchDirection", 46354}, {"Main.Input.AutoStitchDirection", 46370}};
constexpr StripCommand kAlignCommands[]{{"Align.AlignTop", 33549}, {"Align.AlignBottom", 33550},
    {"Align.AlignLeft", 33551}, {"Align.AlignRight", 33565}, {"Align.AlignCenterHorz", 33556},
    {"Align.AlignCenterVert", 33557}, {"Align.SpaceEvenVert", 33561}, {"Align.SpaceEvenHorz", 33563}};

/// The fabric style button shows a bolt of cloth.
QIcon FabricPicture()
{
    constexpr int kSize = 16;
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(40, 40, 40), 1));
    painter.drawRect(2, 3, kSize - 5, kSize - 7);
    // With a size of 16 the lines fall at x = 4, 7 and 10, from y = 4 to 11, which keeps them
    // inside the frame drawn from (2, 3) to (13, 12).
    for (int x = 4; x < kSize - 3; x += 3)
        painter.drawLine(x, 4, x, kSize - 5);
    return QIcon(picture);
}

// An outline group counts as vector art through either flag: being in the vector list or having
// come from vector art. Objects of other classes give false.
bool IsVectorArtGroup(const COutlines& object)
{
    const auto* group = dynamic_cast<const COutlineGroup*>(&object);
    return group && (group->m_InVectorList != 0 || group->m_bVectorOrigin != 0);
}

/// A vector fill that is sewn: a template outline with its walk stitching on.
bool IsSewnVectorFill(const COutlines& object)
{
    const auto* fill = dynamic_cast<const CVectorFill*>(&object);
    return fill && fill->IsTemplateOutline() && fill->m_bTemplateStitching;
}

// A design object counts only when its type code is the design's and its design type is vector.
bool IsVectorLayer(const COutlines& object)
{
    const auto* design = dynamic_cast<const CDesign*>(&object);
    return design && object.ObjectType() == ObjectTypeCode::kDesign && design->GetDesignType() == DesignType::Vector;
}

/// The name a stitch object's kind has in the list of the tool's types, and the type it stands for.
std::pair<std::string, int> KindName(const COutlines& object)
{
    switch (object.ObjectType()) {
    case kWalkNormal: {
        const auto* walk = dynamic_cast<const CWalk*>(&object);
        // Both walks have the same type code, so the walk type decides which of the two list
        // entries is meant.
        if (walk && walk->GetWalkType() == WalkTypeCode::kBean)
            return {"Walk Bean Stitch", kWalkBean};
        return {"Walk Normal Stitch", kWalkNormal};
    }
    case kSingleLineCentre:
        return {"Single Line Center", kSingleLineCentre};
    case kManual:
        return {"Manual Stitch", kManual};
    case kApplique:
        return {"Applique", kApplique};
    case ObjectTypeCode::kOutlineGroup:
        return {"Complex Fill", kManualComplexFill};
    default:
        // An unknown kind gets an empty name and the mixed value, so ShowSingleVectorTool leaves
        // out the fill controls for it.
        return {{}, kMixedInt};
    }
}

} // namespace

CDynamicMainBar::VectorConversionChoices& CDynamicMainBar::ConversionChoices()
{
    // The profile is read once, on the first call, so the host must exist by then. Later calls
    // return the same object, and edits made through the reference last until the program ends.
    static VectorConversionChoices choices = [] {
        VectorConversionChoices initial;
        initial.flattenOverlap = CurrentHost().Profile().GetInt(
            ProfileSection::kOptions, kFlattenOverlapSetting, CSingleVectorTool::kDefaultFlattenOverlap);
        return initial;
    }();
    return choices;
}

// The strips are registered in m_strips by name. BuildVectorConversionControls finds them there,
// so this has to run before it.
void CDynamicMainBar::BuildVectorStrips()
{
    auto strip = [this](const char* name, std::initializer_list<std::span<const StripCommand>> parts) {
        auto* made = new CDynToolbar(m_actions, CDynToolbar::kOneRow, this);
        for (std::span<const StripCommand> part : parts)
            for (const StripCommand& button : part)
                made->AddButton(button.key, button.command);
        m_strips[name] = made;
        return made;
    };
    strip(kVectorSpliceStrip, {kSpliceCommands})->UpdateButtons();
    strip(kVectorDirectionStrip, {kDirectionCommands})->UpdateButtons();
    CDynToolbar* align = strip(kAlignStrip2, {kAlignCommands});
    align->AddSeparator();
    align->UpdateButtons();
    auto* fabric = new CDynToolbar(m_actions, CDynToolbar::kOneRow, this);
    fabric->AddListButton(kFabricStyleKey, "Fabric Style", FabricPicture(), *this);
    fabric->UpdateButtons();
    m_strips[kFabricStyleStrip] = fabric;
}

// The type combo is added without items; its entries come from GetVectorItems under the same key.
void CDynamicMainBar::BuildVectorConversionControls()
{
    AddStatic("SingleVector.ConvertToEmbroideryLabel0", " | ", 0, 0);
    AddStatic("SingleVector.ConvertToEmbroideryLabel", "Convert To Embroidery", 0, 0);
    AddComboBox(kType2Key, {}, kType2Width, kDropHeight, false, true);
    AddCustomWindow(kFabricStyleStrip, Strip(kFabricStyleStrip), nullptr);
    AddButton(kConvertKey, "Convert...", kButtonMargin);
    AddCheckBox(kUseColourKey, "Use Vector Color");
    AddStatic("SingleVector.SpliceLabel", "Splice, Direction, Entry Exit Tools:", 0, 0);
    AddCustomWindow(kVectorSpliceStrip, Strip(kVectorSpliceStrip), nullptr);
    AddCustomWindow(kVectorDirectionStrip, Strip(kVectorDirectionStrip), nullptr);
    AddButton("SingleVector.Flatten", "Flatten...", kButtonMargin);
    AddCheckBox(kFlattenCheckKey, "Flatten");
    AddNumberEdit(kFlattenOverlapKey, "Flatten Overlap:", {}, kOverlapRange);
    AddButton(kOptionsKey, "Options...", kButtonMargin);
    AddButton("SingleVector.Next", "Next >>", kButtonMargin);
    AddButton("SingleVector.Finish", "Finish", kButtonMargin);
    AddCustomWindow(kAlignStrip2, Strip(kAlignStrip2), nullptr);
}

void CDynamicMainBar::AddConversionTypeCombo()
{
    AddComboBox(kTypeKey, {}, kTypeWidth, kDropHeight, false, true);
}

bool CDynamicMainBar::WantsVectorPanel(COru4Doc& document) const
{
    if (document.GetSingleVectorTool() || document.GetEditMode() == kNextVectorShapeMode)
        return true;
    const std::vector<COutlines*>& selection = document.Selection();
    const COutlines* first = selection.empty() ? nullptr : selection.front();
    if (!first)
        return false;
    // Only the first selected object is tested, so a mixed selection follows its first member. A
    // sewn vector fill is left out because it already carries stitching. A vector layer brings up
    // the panel only when it is selected alone.
    const bool vectorArt = (IsVectorArtGroup(*first) || first->IsVectorObject()) && !IsSewnVectorFill(*first);
    return vectorArt || (selection.size() == 1 && IsVectorLayer(*first));
}

bool CDynamicMainBar::ShowSingleVectorTool()
{
    CSingleVectorTool* tool = m_document->GetSingleVectorTool();
    if (!tool)
        return false;
    for (const char* key : {"SingleVector.SpliceLabel", kVectorSpliceStrip, kVectorDirectionStrip, kOptionsKey,
             "SingleVector.Flatten", "SingleVector.Finish", "SingleVector.Next"})
        SetControlState(key, 1, false);
    SetDoubleValue(kFlattenOverlapKey, tool->GetFlattenOverlap(), true, 0);
    ShowFabricStyleStrip();
    // Stays mixed when nothing is selected, which skips the fill part below.
    int code = kMixedInt;
    if (!m_document->Selection().empty()) {
        auto [name, kind] = KindName(*m_document->Selection().front());
        code = kind;
        SetStringValue(kTypeKey, name, kind, true, 0);
    }
    ShowStrip(kVectorSpliceStrip);
    ShowStrip(kVectorDirectionStrip);
    // Only the single line centre and complex fill kinds show the stitch type and the fill
    // property buttons here.
    if (m_manager && (code == kSingleLineCentre || code == kManualComplexFill)) {
        m_manager->SetSection({});
        // The stitch type is a choice: its name and value come from the choice, so that the list shows it.
        std::string stitchType = m_manager->GetString(kStitchTypeKey);
        // A mixed answer for the plain string is tried again as the choice's text. If that is
        // mixed as well, the list is shown only when the automatic flag is not 0; with the flag at
        // 0 it is left out.
        if (stitchType == kMixedText)
            stitchType = m_manager->GetEnumText(kStitchTypeKey);
        const int automatic = m_manager->GetInt("fill.AutoStitchType");
        if (!stitchType.empty() && (stitchType != kMixedText || automatic != 0)) {
            SetStringValue(kStitchTypeKey, stitchType, m_manager->GetInt(kStitchTypeKey), true, 0);
            // A mixed automatic flag is not 0 either, so it is excluded here by name.
            if (automatic != 0 && automatic != kMixedInt)
                SetControlState(kStitchTypeKey, 1, false);
        }
        ShowStrip(kFillPropertiesStrip);
        LoadFillButtons();
    }
    return true;
}

bool CDynamicMainBar::ShowVectorConversion()
{
    const std::vector<COutlines*>& selection = m_document->Selection();
    // The full panel appears for any selection, and also outside the mode that waits for the next
    // shape. While waiting with nothing selected, only the choices, the type and the fabric style
    // are shown, without the convert and options buttons.
    if (m_document->GetEditMode() != kNextVectorShapeMode || !selection.empty()) {
        for (const char* key : {kConvertKey, kOptionsKey, "SingleVector.ConvertToEmbroideryLabel0",
                 "SingleVector.ConvertToEmbroideryLabel"})
            SetControlState(key, 1, false);
        ShowConversionChoices();
        ShowFabricStyleStrip();
        ShowConversionType();
        ShowGroup("Vector");
        if (selection.size() > 1) {
            ShowStrip(kAlignStrip2);
            ShowStrip(kCombineStrip);
        }
        return true;
    }
    ShowConversionChoices();
    ShowConversionType();
    ShowFabricStyleStrip();
    return true;
}

void CDynamicMainBar::ShowConversionChoices()
{
    const VectorConversionChoices& choices = ConversionChoices();
    SetDoubleValue(kFlattenOverlapKey, choices.flattenOverlap, true, 0);
    SetIntValue(kFlattenCheckKey, choices.flatten ? 1 : 0, true, 0);
    SetIntValue(kUseColourKey, choices.useVectorColour ? 1 : 0, true, 0);
}

void CDynamicMainBar::ShowFabricStyleStrip()
{
    ShowStrip(kFabricStyleStrip);
    if (CDynToolbar* strip = Strip(kFabricStyleStrip)) {
        strip->SetButtonText(kFabricStyleKey, m_document->GetConversionFabricStyle(), false);
        strip->UpdateButtons();
    }
}

void CDynamicMainBar::ShowConversionType()
{
    const VectorConversionChoices& choices = ConversionChoices();
    // The remembered type is the starting point; a single selected object may replace it below.
    // While the next shape is awaited the remembered type stands, even with an object selected.
    int code = choices.conversionType;
    const std::vector<COutlines*>& selection = m_document->Selection();
    if (selection.size() == 1 && m_document->GetEditMode() != kNextVectorShapeMode) {
        COutlines& object = *selection.front();
        auto* group = dynamic_cast<COutlineGroup*>(&object);
        const bool line = object.ObjectType() == ObjectTypeCode::kVectorLine;
        if (line || (group && IsVectorArtGroup(*group))) {
            const int suggested = group ? group->GetTieIndex(choices.manualComplexFill) : object.GetTieIndex();
            code = suggested;
            if (suggested == kUndecided || suggested == kDefaultType) {
                const auto* vector = dynamic_cast<const CVectorObject*>(&object);
                const double width = vector ? vector->GetLineWidth() : group ? group->m_dVectorLineWidth : 0.0;
                code = width < m_document->GetPrjDefaults().VectorOptions.SingleLineWidth ? kWalkBean
                                                                                          : kSingleLineCentre;
            }
        } else if (group) {
            // For a group that is not vector art the index is taken as it is, with no choice by
            // width.
            code = group->GetTieIndex(choices.manualComplexFill);
        }
    }
    std::vector<std::string> names;
    std::vector<int> values;
    GetVectorItems(kType2Key, names, values);
    std::string name;
    // A code that is not in the list leaves the name empty, but the code itself is still set as
    // the control's value.
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] == code)
            name = names[i];
    SetStringValue(kType2Key, name, code, true, 0);
}

// Appends to both vectors in step, so names[i] belongs to values[i]. A key that is not one of
// these lists returns false and leaves them untouched.
bool CDynamicMainBar::GetVectorItems(
    const std::string& key, std::vector<std::string>& names, std::vector<int>& values) const
{
    auto add = [&](const char* name, int value) {
        names.emplace_back(name);
        values.push_back(value);
    };
    if (key == kFabricStyleKey) {
        add(kNoFabricStyle, 0);
        for (const std::string& style : FabricStyleNames()) {
            names.push_back(style);
            // The value is the size before the push. Starting from empty vectors, the entry for no
            // style holds 0, so the first style gets 1, the second 2.
            values.push_back(static_cast<int>(values.size()));
        }
        return true;
    }
    if (key == kTypeKey)
        add("Complex Fill", kManualComplexFill);
    else if (key == kType2Key)
        for (const auto& [name, value] : kConversionItems)
            add(name, value);
    else
        return false;
    for (const auto& [name, value] : kCommonItems)
        add(name, value);
    return true;
}

bool CDynamicMainBar::OnVectorValueChanged(const std::string& key)
{
    // Tested before the prefix: the strip's name has no dot after "SingleVector", so the prefix
    // test below would not recognise it.
    if (key == kFabricStyleKey || key == kFabricStyleStrip) {
        if (!m_document)
            return false;
        ChooseFabricStyle();
        return true;
    }
    if (!key.starts_with(kSinglePrefix))
        return false;
    // Without a document the key still counts as handled, though nothing is done.
    if (!m_document)
        return true;
    VectorConversionChoices& choices = ConversionChoices();
    CSingleVectorTool* tool = m_document->GetSingleVectorTool();
    if (key == kType2Key) {
        const int value = GetIntValue(key);
        // With exactly one object selected the type is stored in that object and the remembered
        // type stays as it was. With none or several it becomes the remembered type.
        if (m_document->Selection().size() == 1)
            m_document->Selection().front()->m_nTieIndex = value;
        else
            choices.conversionType = value;
        // The manual flag follows the complex fill entries only. Choosing a walk or applique, for
        // example, keeps its last setting, which is later passed to GetTieIndex and
        // StartSingleVector.
        if (value == kManualComplexFill)
            choices.manualComplexFill = true;
        else if (value == kAutomaticComplexFill || value == kSingleDirectionFill)
            choices.manualComplexFill = false;
    } else if (key == kFlattenOverlapKey) {
        const double value = GetDoubleValue(key);
        // A mixed field holds no usable number, so neither the choices nor the profile are
        // changed.
        if (value == kMixedDouble)
            return true;
        choices.flattenOverlap = value;
        // The profile setting is a whole number: 4.5 is written as 4, while the choices and a
        // running tool use 4.5 for the rest of this run.
        CurrentHost().Profile().WriteInt(ProfileSection::kOptions, kFlattenOverlapSetting, static_cast<int>(value));
        if (tool)
            tool->SetFlattenOverlap(value);
    } else if (key == kOptionsKey) {
        EditConversionOptions();
    } else if (key == kConvertKey) {
        const int type = GetIntValue(kType2Key);
        m_document->StartSingleVector(true, choices.useVectorColour, type == kMixedInt ? kDefaultType : type,
            choices.manualComplexFill, choices.flatten, choices.flattenOverlap);
        // The tool is fetched again because the pointer above was taken before the start, and the
        // start may leave the document without a tool.
        if (CSingleVectorTool* started = m_document->GetSingleVectorTool())
            started->SetFlattenOverlap(choices.flattenOverlap);
    } else if (key == kTypeKey) {
        if (tool && GetIntValue(key) != kMixedInt)
            tool->SetEmbroideryType(GetIntValue(key));
    } else if (key == kUseColourKey) {
        // Anything but 1 counts as off.
        choices.useVectorColour = GetIntValue(key) == 1;
    } else if (key == kFlattenCheckKey) {
        choices.flatten = GetIntValue(key) == 1;
    } else if (tool) {
        // The remaining keys with the prefix, such as those of the Flatten, Next and Finish
        // buttons, are passed to the document as commands of the tool. Without a tool they are
        // ignored but still count as handled.
        m_document->SingleVectorCommand(key);
    }
    return true;
}

/// The fabric style chosen in the strip becomes the document's and the profile's; while the tool runs, a style that
/// loads is given to the selection as well.
void CDynamicMainBar::ChooseFabricStyle()
{
    const CDynToolbar* strip = Strip(kFabricStyleStrip);
    if (!strip)
        return;
    const std::string name = strip->GetButtonText(kFabricStyleKey);
    if (name == kMixedText)
        return;
    // Stored before the tool is checked, so the choice is kept for later conversions even when no
    // tool runs or the style cannot be loaded.
    m_document->SetConversionFabricStyle(name);
    CurrentHost().Profile().WriteString(ProfileSection::kSettings, kDefaultFabricStyleSetting, name);
    if (!m_document->GetSingleVectorTool() || name.empty() || name.starts_with('*'))
        return;
    CStyleDefaults style;
    if (!style.LoadFabricStyle(name) || m_document->Selection().empty())
        return;
    // Opened only after the last early return, so every begun action is also ended. All objects
    // change within this one undo action.
    m_document->BeginUndoAction(ActionMode::Objects);
    for (COutlines* object : m_document->Selection()) {
        // The parameters go in first, so that the stitches are generated from the new style.
        object->ApplyAdvancedParams(style);
        object->GenerateStitches(1);
    }
    m_document->EndUndoAction(false, 0, HintObjectsChanged);
}

/// The vector conversion options of the document's defaults, edited in their dialog; OK takes them back.
void CDynamicMainBar::EditConversionOptions()
{
    CVectorConversionOptionsDlg dialog(window());
    // The dialog works on a copy, so cancelling leaves the document's options unchanged. They
    // include the SingleLineWidth that ShowConversionType compares line widths with.
    dialog.m_options = m_document->GetPrjDefaults().VectorOptions;
    if (dialog.exec() == QDialog::Accepted)
        m_document->GetPrjDefaults().VectorOptions = dialog.m_options;
}

} // namespace corvantia
