/*
 * Lays out four property pages and adds the behaviour their shared base, CDynTreePageBase, leaves
 * to them. Each constructor sets the tree path of its page, and BuildControls creates the controls
 * under keys by which later calls find them. Edits arrive in OnValueEditing while the smoothing
 * slider moves and in OnValueChanged when a value is settled; both compare keys with KeyPrefix()
 * in front, whereas BuildControls passes them bare. The vector and mask pages share one drag
 * handling, which keeps the old smoothing levels until the edit is applied.
 */
#include "app/panels/OutlinePages.h"

#include "app/dialogs/FileDialogs.h"
#include "app/panels/PageRanges.h"
#include "app/shell/ShellTexts.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/vectors/CurveSmoothing.h"
#include "objects/vectors/VectorObject.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/text/StringTable.h"

#include <QLineEdit>

namespace corvantia {

namespace {

constexpr NumberEditRange kBlurLength{45.0, 0.0, 1000.0, 0, PV_STITCH_LEN, 1.0, 1.0};
constexpr NumberEditRange kRandomFactor{100.0, 0.0, 500.0, 0, PV_PERCENT, 1.0, 1.0};
constexpr NumberEditRange kPartitionCount{4.0, 1.0, 8.0, 0, kPlainNumber, 1.0, 1.0};
// The pen width takes over the shared column width range, so a change of kColumnWidth changes the
// pen limits too.
constexpr NumberEditRange kPenWidth = kColumnWidth;
constexpr NumberEditRange kAreaPercent{100.0, -1000.0, 1000.0, 0, PV_PERCENT, 1.0, 1.0};
constexpr NumberEditRange kAreaSize{100.0, 1.0, 1000000.0, 0, PV_DESIGN_SIZE, 100.0, 1.0};
constexpr int kOutlineCombo = 80;
constexpr int kPatternCombo = 160;
constexpr int kRandomTypeCombo = 100;
constexpr int kEditorButtonInset = 20;
constexpr int kSequenceWidth = 65;
constexpr int kTextHeight = 24;
constexpr int kPathWidth = 130;
constexpr int kPreviewButtonInset = 5;
constexpr int kColorButtonWidth = 65;
constexpr int kColorButtonHeight = 24;
constexpr int kSmoothingSlider = 180;
constexpr int kSmoothingMinimum = 1;
constexpr int kSmoothingMaximum = 100;
constexpr int kNoColorEntry = 1;

constexpr const char* kPartitionEditKey = "PartitionEditButton";
constexpr const char* kPartitionSaveKey = "PartitionEditButtonSave";
constexpr const char* kSettingsSection = "Settings";
constexpr const char* k3DGridEntry = "Enable3DGrid";

/// The vector objects that curve smoothing of the selection reaches: vector fills and lines, and those inside
/// designs and outline groups.
std::vector<CVectorObject*> SmoothedObjects(const std::vector<COutlines*>& selection)
{
    std::vector<CVectorObject*> found;
    // The list is a queue that grows while it is read: a design appends its children, which later
    // turns examine, however deep designs are nested. The loop goes by index and copies the
    // pointer first, because push_back may move the storage and leave an iterator or reference
    // dangling.
    std::vector<COutlines*> pending(selection.begin(), selection.end());
    for (std::size_t i = 0; i < pending.size(); ++i) {
        COutlines* object = pending[i];
        // A null child of a design enters the queue unchecked and is dropped here.
        if (!object)
            continue;
        const int type = object->ObjectType();
        if (type == ObjectTypeCode::kVectorFill || type == ObjectTypeCode::kVectorLine) {
            if (auto* vector = dynamic_cast<CVectorObject*>(object))
                found.push_back(vector);
        } else if (type == ObjectTypeCode::kOutlineGroup || type == ObjectTypeCode::kDesign) {
            if (auto* design = dynamic_cast<CDesign*>(object))
                for (const auto& child : design->Children()) {
                    // Children of a design go back into the queue, so designs and groups among
                    // them are opened as well. Children of an outline group are taken directly,
                    // and only if they are vector objects. A selected design that holds a vector
                    // line and a group with two more thus yields three objects.
                    if (type == ObjectTypeCode::kDesign)
                        pending.push_back(child.get());
                    else if (auto* outline = dynamic_cast<CVectorObject*>(child.get()))
                        found.push_back(outline);
                }
        }
    }
    return found;
}

} // namespace

COutlineTypeTreeProp::COutlineTypeTreeProp(QWidget* parent) : CDynTreePageBase(parent)
{
    SetTreePath(kTreePath);
}

// BeginGroup and BeginRow each open a level that an EndGroup closes, rows included; a missing one
// would put the following controls into the wrong group. The first level wraps the whole page and
// is closed last. The hide settings come at the end, when the controls they name exist.
void COutlineTypeTreeProp::BuildControls()
{
    BeginGroup("", "", 0);
    BeginGroup("", "", 0);
    AddComboBox("split.OutlineType", "Outline Type:", kOutlineCombo, kComboListHeight, false, true);
    AddCheckBox("split.Tiled", "Tiled");
    AddCheckBox("split.AlternateSplit", "Alternate Split");
    AddNumberEdit("split.Blur", "Blur Outline", "pts.", kBlurLength);
    EndGroup();
    BeginGroup("", "", 0);
    AddNumberEdit("split.SatinValue", "Use Satin for stitch lines less than:", "pts.", kBlurLength);
    EndGroup();
    BeginRow("", "", 0);
    AddComboBox("PartitionPattern", "", kPatternCombo, kComboListHeight, false, true);
    AddButton(kPartitionEditKey, "...", kEditorButtonInset);
    AddButton(kPartitionSaveKey, "Save...", kEditorButtonInset);
    EndGroup();
    BeginGroup("", "Fill Info", kHasGroupBox);
    BeginRow("split.StitchLine.RandomFill", "", kRadioGroup);
    AddRadioButton("split.StitchLine.RandomFill.0", "Standard");
    AddRadioButton("split.StitchLine.RandomFill.1", "Random");
    EndGroup();
    AddNumberEdit("split.StitchLine.StLength", "Stitch Length", "pts.", kStitchLength);
    AddComboBox("split.StitchLine.RandomFillType", "Random Type:", kRandomTypeCombo, kComboListHeight, false, true);
    AddNumberEdit("split.StitchLine.RandomFillFactor", "Random Factor:", "%", kRandomFactor);
    EndGroup();
    BeginGroup("PartitionInfo", "Partition Info", kHasGroupBox);
    AddNumberEdit("split.StitchLine.NumPartLine", "# Partitions", "", kPartitionCount);
    Record* sequence = AddTextEdit("split.StitchLine.PartitionSequence", "Part Seq", kSequenceWidth, kTextHeight);
    if (auto* edit = qobject_cast<QLineEdit*>(Window(sequence->controlId)))
        edit->setAlignment(Qt::AlignRight);
    AddNumberEdit("split.StitchLine.PartLineAngle", "Angle", "deg.", kAngle);
    EndGroup();
    EndGroup();
    for (const char* key : {"split.StitchLine.RandomFillType", "split.StitchLine.RandomFillFactor", "PartitionPattern",
             kPartitionEditKey, kPartitionSaveKey})
        SetHideWhenDisabled(key, true);
    SetHideWhenDisabled("PartitionInfo", false);
}

/// The partition pattern editor is not available, so its buttons keep no value and stay folded away.
void COutlineTypeTreeProp::RefreshControl(Record* record)
{
    // Only a call with a null record touches the two buttons; a call for a single record goes
    // straight to the base. Their state is set first, so the base refresh runs with it already in
    // place.
    if (!record)
        for (const char* key : {kPartitionEditKey, kPartitionSaveKey})
            SetControlState(KeyPrefix() + key, 0, false);
    CDynTreePageBase::RefreshControl(record);
}

CVectorTreeProp::CVectorTreeProp(QWidget* parent) : CDynTreePageBase(parent)
{
    SetTreePath(kTreePath);
}

void CVectorTreeProp::BuildControls()
{
    BeginGroup("", "", 0);
    BeginGroup("", "", 0);
    BeginRow("", "", 0);
    AddColorButton("vector.PenColor", "Pen Color:", kColorButtonWidth, kColorButtonHeight, kNoColorEntry);
    AddNumberEdit("vector.PenWidth", "Pen Width:", "pts.", kPenWidth);
    EndGroup();
    AddColorButton("vector.BrushColor", "Brush Color:", kColorButtonWidth, kColorButtonHeight, kNoColorEntry);
    EndGroup();
    AddSlider(kSmoothingKey, "Curve Smoothing:", kSmoothingSlider, kSmoothingMinimum, kSmoothingMaximum);
    AddComboBox("vector.Winding", "Winding:", kWideCombo, kComboListHeight, false, true);
    EndGroup();
}

/// While the smoothing slider is dragged the selection follows it at once; nothing else is edited live.
void CVectorTreeProp::OnValueEditing(const std::string& key)
{
    COru4Doc* document = Owner() ? Owner()->PageDocument() : nullptr;
    if (key != KeyPrefix() + kSmoothingKey || !document)
        return;
    const std::vector<CVectorObject*> objects = SmoothedObjects(document->Selection());
    // Levels are taken before the new level is applied, and later moves find the list filled. With
    // an object at 20 dragged over 35 to 50, the list keeps 20 throughout. An object reached
    // twice, by itself and through its design, is stored twice with the same level, so putting it
    // back still gives 20.
    if (m_levelsBeforeDrag.empty())
        for (CVectorObject* object : objects)
            m_levelsBeforeDrag.emplace_back(object, object->m_nCurveSmoothing);
    ApplyCurveSmoothingToSelection(document->Selection(), GetIntValue(key));
    document->UpdateViews(nullptr, HintObjectsChanged);
}

/// The objects take back their levels from before the drag, so that the edit's undo step starts from them.
void CVectorTreeProp::OnValueChanged(const std::string& key)
{
    if (key == KeyPrefix() + kSmoothingKey) {
        // This must come before the base handles the edit. For an object dragged from 20 to 50,
        // the object stands at 20 again while the slider keeps 50. After a change without a drag
        // the list is empty and the loop does nothing.
        for (const auto& [object, level] : m_levelsBeforeDrag)
            object->SetSmoothingLevel(level);
        // The stored pointers are not owned; emptying the list ends their use and lets the next
        // drag record fresh levels.
        m_levelsBeforeDrag.clear();
    }
    CDynTreePageBase::OnValueChanged(key);
}

CMaskTreeProp::CMaskTreeProp(QWidget* parent) : CVectorTreeProp(parent)
{
    // The base constructor has already set "Vector". Here kTreePath is this class's own constant,
    // which hides the inherited one.
    SetTreePath(kTreePath);
    // The smoothing level is the vector objects' own value, which their style's group already holds.
    AddFurtherGroup("Vector");
}

void CMaskTreeProp::BuildControls()
{
    BeginGroup("", "", 0);
    // The slider uses the inherited key, which is what lets the drag handlers of CVectorTreeProp
    // work on this page without overrides.
    AddSlider(kSmoothingKey, "Curve Smoothing:", kSmoothingSlider, kSmoothingMinimum, kSmoothingMaximum);
    EndGroup();
}

CApplicationAreaTreeProp::CApplicationAreaTreeProp(QWidget* parent) : CDynTreePageBase(parent)
{
    SetTreePath(kTreePath);
}

void CApplicationAreaTreeProp::BuildControls()
{
    // The setting is read once per build and counts as off when absent. The same value decides at
    // the end whether the hide settings are made, as those keys exist only if the rows were built.
    const bool grid = CurrentHost().Profile().GetInt(kSettingsSection, k3DGridEntry, 0) != 0;
    BeginGroup("", "", 0);
    if (grid) {
        BeginGroup("3DParams", "3D Params", kHasGroupBox);
        BeginRow("", "", 0);
        AddNumberEdit("XPctFrom", "X From:", "%", kAreaPercent);
        AddNumberEdit("XPctTo", "X To:", "%", kAreaPercent);
        EndGroup();
        BeginRow("", "", 0);
        AddNumberEdit("YPctFrom", "Y From:", "%", kAreaPercent);
        AddNumberEdit("YPctTo", "Y To:", "%", kAreaPercent);
        EndGroup();
        BeginRow("", "", 0);
        AddCheckBox("PreviewFile", "Preview");
        Record* path = AddTextEdit(kPreviewKey, "", kPathWidth, kTextHeight);
        if (auto* edit = qobject_cast<QLineEdit*>(Window(path->controlId)))
            edit->setAlignment(Qt::AlignRight);
        AddButton(kPreviewButtonKey, "...", kPreviewButtonInset);
        EndGroup();
        EndGroup();
    }
    AddTextEdit("Name", "Name:", kPathWidth, kTextHeight);
    AddNumberEdit("Width", "Width:", "pts.", kAreaSize);
    AddNumberEdit("Height", "Height:", "pts.", kAreaSize);
    AddCheckBox("Locked", "Locked");
    BeginGroup("", "", kHasGroupBox);
    AddCheckBox("Embroidery", "Embroidery Drop Zone");
    AddCheckBox("EmbroiderySpecifyMaxDimensions", "Specify Max Dimensions");
    AddNumberEdit("MaxWidthEmbroidery", "Max Design Width:", "pts.", kAreaSize);
    AddNumberEdit("MaxHeightEmbroidery", "Max Design Height:", "pts.", kAreaSize);
    AddCheckBox("DefaultEmbroidery", "Default Embroidery Drop Zone");
    EndGroup();
    BeginGroup("", "", kHasGroupBox);
    AddCheckBox("Printing", "Printing Drop Zone");
    AddCheckBox("PrintSpecifyMaxDimensions", "Specify Max Dimensions");
    AddNumberEdit("MaxWidthPrint", "Max Design Width:", "pts.", kAreaSize);
    AddNumberEdit("MaxHeightPrint", "Max Design Height:", "pts.", kAreaSize);
    AddCheckBox("DefaultPrint", "Default Printing Drop Zone");
    EndGroup();
    EndGroup();
    if (grid)
        for (const char* key :
            {"3DParams", "XPctFrom", "XPctTo", "YPctFrom", "YPctTo", "PreviewFile", kPreviewKey, kPreviewButtonKey})
            SetHideWhenDisabled(key, true);
}

/// A design chosen for the preview reaches the sheet like a typed path.
void CApplicationAreaTreeProp::OnValueChanged(const std::string& key)
{
    if (key != KeyPrefix() + kPreviewButtonKey) {
        CDynTreePageBase::OnValueChanged(key);
        return;
    }
    std::string path;
    if (!ChoosePreviewFile(path))
        return;
    SetStringValue(KeyPrefix() + kPreviewKey, path, 0, true, 0);
    // This enters the method again with the path's key, which is not the button's, so the call
    // goes to the base and ends there. The button press itself is not passed on, and cancelling
    // leaves the path as it was.
    OnValueChanged(KeyPrefix() + kPreviewKey);
}

bool CApplicationAreaTreeProp::ChoosePreviewFile(std::string& path)
{
    CFileOpenDlg dialog(LookupText(IDS_OPEN_FILTER), false, this, OFN_ALLOWMULTISELECT);
    // A confirmed dialog without a path counts as cancelled, and path is then left untouched. The
    // dialog permits several files, of which the first is taken.
    if (!dialog.Run() || dialog.SelectedPaths().empty())
        return false;
    path = dialog.SelectedPaths().front();
    return true;
}

} // namespace corvantia
