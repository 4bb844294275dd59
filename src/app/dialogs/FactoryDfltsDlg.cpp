/*
 * Puts ticked groups of settings back to the values of a default-constructed CPrjDefaults.
 * OnInitDialog enables the boxes that suit the design mode and the objects it covers, and OnOK
 * takes the ticks, runs the Restore methods and records the result as one undo step. KeepObjects
 * splits the work: when set, only the default records change; when clear, each editable object is
 * restored by its kind, and the defaults of that kind are restored along with it. Most values go
 * to both the document's and the application's defaults, which BothDefaults lists.
 */
#include "app/dialogs/FactoryDfltsDlg.h"

#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "generator/params/ObjectTypeCodes.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/SewingSequence.h"
#include "objects/core/design/Design.h"
#include "objects/runs/Walk.h"
#include "styles/PrjDefaults.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace corvantia {
namespace {

/// The palette entries that a restore gives back.
constexpr int kRestoredColors = 148;
/// Bit of the fill flags that a decorative fill's own flag switches.
constexpr int kDecorativeFillFlagBit = 0x20;

// Ties a check box's text to the member that holds its tick, so that creating, exchanging and
// clearing the boxes can be done in loops over a table.
struct BoxText {
    std::int32_t CFactoryDfltsDlg::*member;
    const char* text;
};

/// The boxes in the order the dialog exchanges them.
constexpr BoxText kBoxTexts[] = {
    {&CFactoryDfltsDlg::CheckComplexFill, "Complex Fill"},
    {&CFactoryDfltsDlg::CheckColumn1, "Column1"},
    {&CFactoryDfltsDlg::CheckColumn2, "Column2"},
    {&CFactoryDfltsDlg::CheckWorkspace, "Workspace Area"},
    {&CFactoryDfltsDlg::CheckGrid, "Grid/Origin"},
    {&CFactoryDfltsDlg::CheckLettering, "Lettering"},
    {&CFactoryDfltsDlg::CheckPalette, "Color Palette"},
    {&CFactoryDfltsDlg::CheckSingleLine, "Single Line"},
    {&CFactoryDfltsDlg::CheckWalk, "Walk"},
    {&CFactoryDfltsDlg::KeepObjects, "Don't change selected items"},
};

/// The object kind that each group's box stands for.
struct KindBox {
    // Compared with the result of KindOf, not with the raw object type.
    int kind;
    std::int32_t CFactoryDfltsDlg::*member;
};
// OnInitDialog enables a box from this table only when an object of its kind is present. A kind
// added here also needs a case in RestoreKindOf, or its objects are never restored.
constexpr KindBox kKindBoxes[] = {
    {ObjectTypeCode::kWalk, &CFactoryDfltsDlg::CheckWalk},
    {ObjectTypeCode::kColumnMatched, &CFactoryDfltsDlg::CheckColumn1},
    {ObjectTypeCode::kColumnFree, &CFactoryDfltsDlg::CheckColumn2},
    {ObjectTypeCode::kSingleLineColumn, &CFactoryDfltsDlg::CheckSingleLine},
    {ObjectTypeCode::kComplexFill, &CFactoryDfltsDlg::CheckComplexFill},
    {ObjectTypeCode::kLettering, &CFactoryDfltsDlg::CheckLettering},
};

// Serves both targets of a column restore, the stitch parameters of a defaults record and those of
// an object.
void CopyPullCompensation(const CStitchParam& from, CStitchParam& to)
{
    to.m_dXPullComp = from.m_dXPullComp;
    to.m_dYPullComp = from.m_dYPullComp;
    to.m_dXPullOffset = from.m_dXPullOffset;
    to.m_dYPullOffset = from.m_dYPullOffset;
    to.m_dMinColWidth = from.m_dMinColWidth;
}

/// The column values that the defaults' and the object's stitch parameters take alike: stitch type, fill
/// percentage, density, longest stitch and the underlays (the second without its angle).
void CopyColumnStitchValues(const CStitchParam& from, CStitchParam& to)
{
    // The stitch length is left out on purpose of the shared list: an object takes it from
    // ColumnStitchLength, which RestoreColumnKind assigns itself.
    to.m_nStitchKind = from.m_nStitchKind;
    to.m_dLegacyPullComp = from.m_dLegacyPullComp;
    to.m_dDensity = from.m_dDensity;
    to.m_nValue7 = from.m_nValue7;
    to.m_nUnderlay1Type = from.m_nUnderlay1Type;
    for (const int value : {CStitchParam::kUnderlayBorderMargin, CStitchParam::kUnderlayStitchLength,
             CStitchParam::kUnderlaySpacing, CStitchParam::kUnderlayAngle})
        to.m_underlay1[value] = from.m_underlay1[value];
    to.m_nUnderlay2Type = from.m_nUnderlay2Type;
    for (const int value :
        {CStitchParam::kUnderlayBorderMargin, CStitchParam::kUnderlayStitchLength, CStitchParam::kUnderlaySpacing})
        to.m_underlay2[value] = from.m_underlay2[value];
}

/// The group an object belongs to: its type code, with a fill made of an outline group, as the fill tool makes
/// them, counted among the complex fills.
int KindOf(const COutlines& object)
{
    const int type = object.ObjectType();
    // An outline group that is no stitch object keeps its own code. That code has no entry in
    // kKindBoxes and no case in RestoreKindOf, so such a group enables no box and has no values
    // restored.
    if (type == ObjectTypeCode::kOutlineGroup && object.IsStitchObject())
        return ObjectTypeCode::kComplexFill;
    return type;
}

/// The fill blocks of a style that a fill made of an outline group sews by: the main fill and the two
/// underlays. The fill keeps its own stitch type, as a complex fill does.
void RestoreFillBlocks(const CSGStitchParams& factory, CSGStitchParams& to)
{
    // Read before the whole block is overwritten, since the assignment below replaces the stitch
    // type too.
    const auto ownType = to.MainFill.StitchType;
    to.MainFill = factory.MainFill;
    to.MainFill.StitchType = ownType;
    to.PrimaryUnderlay = factory.PrimaryUnderlay;
    to.SecondaryUnderlay = factory.SecondaryUnderlay;
}

bool OccursIn(const std::vector<COutlines*>& objects, int kind)
{
    // Null entries are skipped, and an empty list gives false, which leaves the kind's box
    // disabled.
    return std::any_of(
        objects.begin(), objects.end(), [kind](const COutlines* object) { return object && KindOf(*object) == kind; });
}

} // namespace

// The document and both default records are kept as plain pointers, so they must outlive the
// dialog. The application defaults may be null or the same record as the document's; BothDefaults
// handles either case.
CFactoryDfltsDlg::CFactoryDfltsDlg(COru4Doc& document, CPrjDefaults& docDefaults, CPrjDefaults* applicationDefaults,
    std::function<void()> saveApplicationDefaults, QWidget* parent)
    : QDialog(parent), Document(&document), DocDefaults(&docDefaults), m_pApplicationDefaults(applicationDefaults),
      m_saveApplicationDefaults(std::move(saveApplicationDefaults))
{
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);
    auto* groups = new QGroupBox(this);
    auto* groupsLayout = new QVBoxLayout(groups);
    auto* keep = new QGroupBox(this);
    auto* keepLayout = new QVBoxLayout(keep);
    for (const BoxText& entry : kBoxTexts) {
        // The "don't change" box goes into a frame of its own because it modifies the restore
        // instead of naming a group to restore.
        const bool isKeep = entry.member == &CFactoryDfltsDlg::KeepObjects;
        auto* box = new QCheckBox(entry.text, isKeep ? keep : groups);
        (isKeep ? keepLayout : groupsLayout)->addWidget(box);
        // The pairs kept here are what Box, DoDataExchange and OnOK work on; the check boxes
        // themselves belong to their Qt parents.
        m_boxes.push_back({entry.member, box});
    }
    layout->addWidget(groups);
    layout->addWidget(keep);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CFactoryDfltsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CFactoryDfltsDlg::reject);
    layout->addWidget(buttons);
}

// The member must be one of those in kBoxTexts, because the entry found is used directly.
QCheckBox& CFactoryDfltsDlg::Box(std::int32_t CFactoryDfltsDlg::*member) const
{
    const auto found = std::find_if(
        m_boxes.begin(), m_boxes.end(), [member](const BoxEntry& entry) { return entry.member == member; });
    return *found->box;
}

// Moves the ticks one way or the other: into the members as 1 or 0, or out of them, where any
// nonzero value ticks the box.
void CFactoryDfltsDlg::DoDataExchange(bool toMembers)
{
    for (const BoxEntry& entry : m_boxes) {
        if (toMembers)
            this->*entry.member = entry.box->isChecked() ? 1 : 0;
        else
            entry.box->setChecked(this->*entry.member != 0);
    }
}

int CFactoryDfltsDlg::exec()
{
    // Done on each run, so the enabled boxes follow the document's mode and selection at the time
    // the dialog is shown.
    OnInitDialog();
    return QDialog::exec();
}

// Collects the objects a restore may touch: the children of all designs in project mode, those of
// the current design in group mode, and the selection in other modes. Only direct children are
// gathered. The pointers are borrowed from the document, and a missing current design gives an
// empty list.
std::vector<COutlines*> CFactoryDfltsDlg::ObjectsConcerned() const
{
    std::vector<COutlines*> objects;
    const auto addChildren = [&objects](const CDesign& design) {
        for (const auto& child : design.Children())
            objects.push_back(child.get());
    };
    switch (DesignMode) {
    case COru4Doc::DesignModeProject:
        for (const auto& design : Document->Designs())
            addChildren(*design);
        break;
    case COru4Doc::DesignModeGroup:
        if (const CDesign* group = Document->GetCurrentDesign())
            addChildren(*group);
        break;
    default:
        objects = Document->Selection();
        break;
    }
    return objects;
}

void CFactoryDfltsDlg::OnInitDialog()
{
    // Must come before ObjectsConcerned, which chooses its objects by this member.
    DesignMode = Document->GetDesignMode();
    DoDataExchange(false);
    const std::vector<COutlines*> objects = ObjectsConcerned();
    const bool project = DesignMode == COru4Doc::DesignModeProject;
    // Workspace, palette and grid belong to the project as a whole, so their boxes can be ticked
    // in project mode only. OnOK restores them under the same condition.
    for (const auto member :
        {&CFactoryDfltsDlg::CheckWorkspace, &CFactoryDfltsDlg::CheckPalette, &CFactoryDfltsDlg::CheckGrid})
        Box(member).setEnabled(project);
    // With only walks selected, for example, the Walk box is enabled and the other five kinds are
    // greyed out.
    for (const KindBox& entry : kKindBoxes)
        Box(entry.member).setEnabled(OccursIn(objects, entry.kind));
    Box(&CFactoryDfltsDlg::KeepObjects).setEnabled(true);
}

// Carries out the restore in a fixed order: take the ticks, open the undo actions, restore the
// project-wide values, restore the kinds list by list, sync the styles, then commit. The views are
// refreshed after the undo step has been handed to the document. If nothing is ticked, or the
// document is in pictures mode, all of this is skipped and only the application defaults are saved
// before closing.
void CFactoryDfltsDlg::OnOK()
{
    // Read again because the mode decides below which objects are covered and which undo action is
    // made.
    DesignMode = Document->GetDesignMode();
    DoDataExchange(true);
    // A box that could not be ticked restores nothing, even when set from outside the window.
    for (const BoxEntry& entry : m_boxes)
        if (!entry.box->isEnabled())
            this->*entry.member = 0;
    // KeepObjects names nothing to restore, so ticking it alone counts as no tick and adds no undo
    // step.
    const bool anyTicked = std::any_of(m_boxes.begin(), m_boxes.end(), [this](const BoxEntry& entry) {
        return entry.member != &CFactoryDfltsDlg::KeepObjects && this->*entry.member != 0;
    });
    if (anyTicked && DesignMode != COru4Doc::DesignModePictures) {
        COru4Doc& document = *Document;
        // Both undo actions are created before the first value changes and committed after the
        // last one; a restore moved outside that span would not be bracketed by them.
        auto defaultsStep = std::make_unique<CActionPrjDefaults>(document, m_pApplicationDefaults);
        std::unique_ptr<CActionOutlines> objectsStep;
        std::vector<std::vector<COutlines*>> lists;
        if (DesignMode == COru4Doc::DesignModeProject) {
            objectsStep = std::make_unique<CActionOutlines>(document, ActionMode::Project);
            // Project mode keeps one list per design, so RestoreObjects runs once for each design.
            for (const auto& design : document.Designs()) {
                std::vector<COutlines*>& list = lists.emplace_back();
                for (const auto& child : design->Children())
                    list.push_back(child.get());
            }
        } else {
            lists.push_back(ObjectsConcerned());
            const int mode = DesignMode == COru4Doc::DesignModeGroup ? ActionMode::Group : ActionMode::Objects;
            // The action receives a pointer to the element inside lists. Appending to lists after
            // this could move the element and leave that pointer dangling.
            objectsStep = std::make_unique<CActionOutlines>(document, mode, document.GetCurrentDesign(), &lists.back());
        }
        if (DesignMode == COru4Doc::DesignModeProject) {
            // Default construction supplies the factory values; no file or stored profile is read
            // here.
            const CPrjDefaults factory;
            if (CheckWorkspace)
                RestoreWorkspace(factory);
            if (CheckPalette)
                RestorePalette(factory);
            if (CheckGrid)
                RestoreGrid(factory);
        }
        for (const auto& list : lists)
            RestoreObjects(list);
        // Runs after all the restores, so it sees the final values of both records.
        for (CPrjDefaults* defaults : BothDefaults())
            defaults->SyncStyle(true);
        defaultsStep->Commit(kRestoreTextId, kRestoreTextId);
        // With KeepObjects no object was changed, so the object action is dropped without a
        // commit.
        if (KeepObjects)
            objectsStep.reset();
        else
            objectsStep->Commit(HintAll, kStitchesChangeCommand, kRestoreTextId);
        // The defaults and the objects are put into one step, so the document gets a single undo
        // entry for the whole restore.
        auto step = std::make_unique<CActionSteps>(kStitchesChangeCommand, kRestoreTextId);
        step->Add(std::move(defaultsStep));
        step->Add(std::move(objectsStep));
        document.AddUndoAction(std::move(step));
        document.SetModifiedFlag(true);
        document.UpdateDesign();
        document.UpdateViews(nullptr, HintAll);
    }
    // Called on each OK, even when no group was restored; an empty callback is skipped.
    if (m_saveApplicationDefaults)
        m_saveApplicationDefaults();
    QDialog::accept();
}

// Lists the records a restore writes to, without null entries and without duplicates. The
// application's record comes first if there is one apart from the document's; otherwise the
// document's record stands alone.
std::vector<CPrjDefaults*> CFactoryDfltsDlg::BothDefaults() const
{
    std::vector<CPrjDefaults*> both;
    if (m_pApplicationDefaults && m_pApplicationDefaults != DocDefaults)
        both.push_back(m_pApplicationDefaults);
    both.push_back(DocDefaults);
    return both;
}

// Works in one of two ways. With KeepObjects the list is ignored and each ticked group is restored
// in the defaults only, by passing a null object. Without it the objects lead: each one restores
// the defaults of its kind together with itself. Several objects of a kind write the same factory
// values to the defaults again, which changes nothing further.
void CFactoryDfltsDlg::RestoreObjects(const std::vector<COutlines*>& objects)
{
    const CPrjDefaults factory;
    if (KeepObjects) {
        if (CheckComplexFill)
            RestoreComplexFill(factory, nullptr);
        if (CheckColumn1)
            RestoreColumn1(factory, nullptr);
        if (CheckColumn2)
            RestoreColumn2(factory, nullptr);
        if (CheckWorkspace)
            RestoreWorkspace(factory);
        if (CheckGrid)
            RestoreGrid(factory);
        if (CheckLettering)
            RestoreLettering(factory, nullptr);
        if (CheckPalette)
            RestorePalette(factory);
        if (CheckSingleLine)
            RestoreSingleLine(factory, nullptr);
        if (CheckWalk)
            RestoreWalk(factory, nullptr);
        return;
    }
    for (COutlines* object : objects) {
        // Null entries and objects without an editable outline are left as they are, stitches
        // included.
        if (!object || !object->HasEditableOutline(false))
            continue;
        // The record is asked for with the object's real type code, so a fill made of an outline
        // group passes its group code here, not the complex fill code KindOf gave.
        if (RestoreKindOf(factory, *object))
            object->GetParamsRecord(object->Style(), object->ObjectType(), 1, 0);
        // Wireframe and stitches are made again for each editable object in the list, also when
        // its kind was not ticked. The wireframe is recalculated first, then the stitches.
        object->CalcWireframeAt(CPoint2D(0, 0), WireframeMode::Recalculate);
        object->GenerateStitches(1);
    }
}

// Picks the restore by the object's kind and returns whether its parameters were changed, which
// tells RestoreObjects to call GetParamsRecord. A kind that is not ticked gives false, as do
// letterings, whose restore changes nothing, and kinds without a box.
bool CFactoryDfltsDlg::RestoreKindOf(const CPrjDefaults& factory, COutlines& object)
{
    switch (KindOf(object)) {
    case ObjectTypeCode::kWalk:
        if (CheckWalk)
            RestoreWalk(factory, &object);
        return CheckWalk != 0;
    case ObjectTypeCode::kColumnMatched:
        if (CheckColumn1)
            RestoreColumn1(factory, &object);
        return CheckColumn1 != 0;
    case ObjectTypeCode::kColumnFree:
        if (CheckColumn2)
            RestoreColumn2(factory, &object);
        return CheckColumn2 != 0;
    case ObjectTypeCode::kSingleLineColumn:
        if (CheckSingleLine)
            RestoreSingleLine(factory, &object);
        return CheckSingleLine != 0;
    case ObjectTypeCode::kComplexFill:
        if (CheckComplexFill)
            RestoreComplexFill(factory, &object);
        return CheckComplexFill != 0;
    case ObjectTypeCode::kLettering:
        if (CheckLettering)
            RestoreLettering(factory, &object);
        return false;
    default:
        return false;
    }
}

void CFactoryDfltsDlg::RestoreWorkspace(const CPrjDefaults& factory)
{
    // The size is written to both records, unlike the palette, which goes to the document's alone.
    for (CPrjDefaults* defaults : BothDefaults()) {
        defaults->ProjectWidth = factory.ProjectWidth;
        defaults->ProjectHeight = factory.ProjectHeight;
    }
}

// Restores the walk values in the default records and, when an object is given, in that object. A
// null object means defaults only.
void CFactoryDfltsDlg::RestoreWalk(const CPrjDefaults& factory, COutlines* object)
{
    const CStitchParam& f = factory.StitchParams;
    const CSGStitchLineParams& factoryWalk = factory.DefaultStyle.Params.StitchLine;
    for (CPrjDefaults* defaults : BothDefaults()) {
        defaults->SetWalkType(factory.GetWalkType(), nullptr, nullptr);
        defaults->DecorativeWalkWidth = factory.DecorativeWalkWidth;
        defaults->DecorativeWalkHeight = factory.DecorativeWalkHeight;
        defaults->DecorativeWalkStitchLength = factory.DecorativeWalkStitchLength;
        defaults->BeanThickness = factory.BeanThickness;
        defaults->StitchParams.m_dStitchLength = f.m_dStitchLength;
        defaults->StitchParams.m_nStitchKind = f.m_nStitchKind;
        defaults->StitchParams.m_nValue7 = f.m_nValue7;
        // New runs read their length and bean passes from the style's walk block, which the pages keep in step.
        CSGStitchLineParams& walk = defaults->DefaultStyle.Params.StitchLine;
        walk.StLength = factoryWalk.StLength;
        walk.BeanThickness = factoryWalk.BeanThickness;
    }
    if (!object)
        return;
    CStitchParam& p = object->StitchParam();
    // The object's m_nStitchKind is not written here, although the defaults' is, so a run keeps
    // the kind it has.
    p.m_nValue7 = f.m_nValue7;
    p.m_nRetrace = f.m_nRetrace;
    p.m_dRetraceOffset = f.m_dRetraceOffset;
    // Other objects that report the walk type have no such members and take the two sizes in their
    // stitch parameters instead.
    if (auto* run = dynamic_cast<CWalk*>(object)) {
        // A run keeps its pattern size beside its stitch parameters.
        run->m_patternWidthPercent = factory.DecorativeWalkWidth;
        run->m_patternHeightPercent = factory.DecorativeWalkHeight;
    } else {
        p.m_dLegacyEdgeWidth = factory.DecorativeWalkWidth;
        p.m_dValue8 = factory.DecorativeWalkHeight;
    }
    // For a walk the density field carries the bean thickness, so a thickness of 3 is stored as
    // 3.0.
    p.m_dDensity = static_cast<double>(static_cast<unsigned>(factory.BeanThickness));
    // The run sews with the length a new run takes: the style's walk block's, not the project record's.
    p.m_dStitchLength = factoryWalk.StLength;
}

// Shared body of the three column restores. With corners set, the defaults also get the miter and
// cap values, and capFlags then chooses whether CapFlags or MiterFlags is restored; without
// corners, capFlags has no effect. The corner values go to the default records only. An object, if
// given, gets pull compensation, stitch length and the shared column values.
void CFactoryDfltsDlg::RestoreColumnKind(const CPrjDefaults& factory, COutlines* object, bool corners, bool capFlags)
{
    const CStitchParam& f = factory.StitchParams;
    for (CPrjDefaults* defaults : BothDefaults()) {
        defaults->ColumnStitchLength = factory.ColumnStitchLength;
        defaults->ColumnType2Density = factory.ColumnType2Density;
        defaults->ColumnType3Density = factory.ColumnType3Density;
        if (corners) {
            if (capFlags)
                defaults->CapFlags = factory.CapFlags;
            else
                defaults->MiterFlags = factory.MiterFlags;
            defaults->MiterAngle = factory.MiterAngle;
            defaults->MiterOverlap = factory.MiterOverlap;
            defaults->CapAngle = factory.CapAngle;
            defaults->CapOverlap = factory.CapOverlap;
            defaults->MaxCapStitchLength = factory.MaxCapStitchLength;
        }
        CopyPullCompensation(f, defaults->StitchParams);
        CopyColumnStitchValues(f, defaults->StitchParams);
    }
    if (!object)
        return;
    CStitchParam& p = object->StitchParam();
    CopyPullCompensation(f, p);
    // The length comes from the project's column field, not from the factory stitch parameters,
    // whose m_dStitchLength RestoreWalk uses for the defaults.
    p.m_dStitchLength = factory.ColumnStitchLength;
    CopyColumnStitchValues(f, p);
}

void CFactoryDfltsDlg::RestoreColumn1(const CPrjDefaults& factory, COutlines* object)
{
    // Corners with miter flags: MiterFlags is restored and CapFlags stays as it was.
    RestoreColumnKind(factory, object, true, false);
}

void CFactoryDfltsDlg::RestoreColumn2(const CPrjDefaults& factory, COutlines* object)
{
    // No corners: the miter and cap values of the defaults stay untouched.
    RestoreColumnKind(factory, object, false, false);
}

void CFactoryDfltsDlg::RestoreSingleLine(const CPrjDefaults& factory, COutlines* object)
{
    // Corners with cap flags: CapFlags is restored and MiterFlags stays as it was.
    RestoreColumnKind(factory, object, true, true);
}

void CFactoryDfltsDlg::RestoreLettering(const CPrjDefaults& /*factory*/, COutlines* /*object*/)
{
    // Letterings keep their own style records, which their own pages restore; the group changes nothing here.
}

// Restores fills in three places: the project-wide fill fields of each defaults record, that
// record's stitch parameters and default style, and the given object if there is one. A null
// object ends the work after the defaults.
void CFactoryDfltsDlg::RestoreComplexFill(const CPrjDefaults& factory, COutlines* object)
{
    const CStitchParam& f = factory.StitchParams;
    for (CPrjDefaults* d : BothDefaults()) {
        d->FillDensity = factory.FillDensity;
        d->FillStitchLength = factory.FillStitchLength;
        d->FillPartitionSequence = factory.FillPartitionSequence;
        d->FillNumPartitions = factory.FillNumPartitions;
        d->Underlay1Type = factory.Underlay1Type;
        d->Underlay1BorderMargin = factory.Underlay1BorderMargin;
        d->Underlay1StitchLength = factory.Underlay1StitchLength;
        d->Underlay1Density = factory.Underlay1Density;
        d->Underlay1Angle = factory.Underlay1Angle;
        d->Underlay2Type = factory.Underlay2Type;
        d->Underlay2BorderMargin = factory.Underlay2BorderMargin;
        d->Underlay2StitchLength = factory.Underlay2StitchLength;
        d->Underlay2Density = factory.Underlay2Density;
        d->Underlay2Angle = factory.Underlay2Angle;
        // The pattern type goes through its setter with a request in which only the type is filled
        // in; the other members keep their initial values.
        FillPatternRequest request;
        request.type = factory.GetFillPatternType();
        d->SetFillPatternType(request);
        d->CustomPatternValue2 = factory.CustomPatternValue2;
        d->CustomPatternValue1 = factory.CustomPatternValue1;
        d->DecorativeFillValue1 = factory.DecorativeFillValue1;
        d->DecorativeFillValue2 = factory.DecorativeFillValue2;
        d->FillStitchLengthPercent = factory.FillStitchLengthPercent;
        d->DecorativeFillDensity = factory.DecorativeFillDensity;
        d->CustomPatternDensity = factory.CustomPatternDensity;
        d->DecorativeFillStitchLength = factory.DecorativeFillStitchLength;
        d->DecorativeFillFlag = factory.DecorativeFillFlag;
        CStitchParam& s = d->StitchParams;
        s.m_dDensity = f.m_dDensity;
        s.m_dStitchLength = f.m_dStitchLength;
        s.m_dPartLineAngle = f.m_dPartLineAngle;
        s.m_nValue7 = f.m_nValue7;
        s.m_nUnderlay1Type = f.m_nUnderlay1Type;
        s.m_nUnderlay2Type = f.m_nUnderlay2Type;
        for (const int value : {CStitchParam::kUnderlayBorderMargin, CStitchParam::kUnderlayStitchLength,
                 CStitchParam::kUnderlaySpacing}) {
            s.m_underlay1[value] = f.m_underlay1[value];
            s.m_underlay2[value] = f.m_underlay2[value];
        }
        // Only the first underlay's angle is copied in the stitch parameters; the second's is
        // restored through Underlay2Angle above.
        s.m_underlay1[CStitchParam::kUnderlayAngle] = f.m_underlay1[CStitchParam::kUnderlayAngle];
        // New fills of the fill tool start from the style's fill blocks.
        CSGStitchParams& style = d->DefaultStyle.Params;
        RestoreFillBlocks(factory.DefaultStyle.Params, style);
        // RestoreFillBlocks deliberately keeps the target's stitch type. That suits an existing
        // object, but the defaults must return to the factory type as well, so it is set
        // separately.
        style.MainFill.StitchType = factory.DefaultStyle.Params.MainFill.StitchType;
    }
    if (!object)
        return;
    // A fill made of an outline group sews by the blocks in its own style, so these are restored
    // besides the stitch parameters that follow.
    if (object->ObjectType() == ObjectTypeCode::kOutlineGroup)
        RestoreFillBlocks(factory.DefaultStyle.Params, object->Style().Params);
    CStitchParam& p = object->StitchParam();
    p.m_nValue7 = f.m_nValue7;
    // The object's values come from the project's fill fields where these exist, while the part
    // line angle and m_nValue7 come from the factory stitch parameters.
    p.m_dStitchLength = factory.FillStitchLength;
    p.m_dDensity = factory.FillDensity;
    p.m_nNumPartLines = factory.FillNumPartitions;
    p.m_dPartLineAngle = f.m_dPartLineAngle;
    p.m_partitionSequence = factory.FillPartitionSequence;
    p.m_nUnderlay1Type = factory.Underlay1Type;
    p.m_underlay1[CStitchParam::kUnderlayBorderMargin] = factory.Underlay1BorderMargin;
    p.m_underlay1[CStitchParam::kUnderlayStitchLength] = factory.Underlay1StitchLength;
    p.m_underlay1[CStitchParam::kUnderlaySpacing] = factory.Underlay1Density;
    p.m_underlay1[CStitchParam::kUnderlayAngle] = factory.Underlay1Angle;
    p.m_nUnderlay2Type = factory.Underlay2Type;
    p.m_underlay2[CStitchParam::kUnderlayBorderMargin] = factory.Underlay2BorderMargin;
    p.m_underlay2[CStitchParam::kUnderlayStitchLength] = factory.Underlay2StitchLength;
    p.m_underlay2[CStitchParam::kUnderlaySpacing] = factory.Underlay2Density;
    p.m_underlay2[CStitchParam::kUnderlayAngle] = factory.Underlay2Angle;
    // These two fields change meaning with the fill pattern. They get the custom pattern values
    // first, and the switch below replaces them for a decorative fill, so it has to come after
    // these lines.
    p.m_dLegacyEdgeWidth = factory.CustomPatternValue2;
    p.m_dValue8 = factory.CustomPatternValue1;
    p.m_dLegacyPullComp = factory.FillStitchLengthPercent;
    // Chosen by the pattern the object already has, since its m_nStitchKind is not restored. Kinds
    // without a case keep the general fill values set above.
    switch (p.m_nStitchKind) {
    case FillPatternCode::kDecorative:
        p.m_dLegacyEdgeWidth = factory.DecorativeFillValue1;
        p.m_dValue8 = factory.DecorativeFillValue2;
        p.m_dDensity = factory.DecorativeFillDensity;
        p.m_dStitchLength = factory.DecorativeFillStitchLength;
        // Only bit 0x20 changes: flags of 0x01 become 0x21 when the factory flag is set, and 0x21
        // goes back to 0x01 when it is clear.
        if (factory.DecorativeFillFlag != 0)
            p.m_nFlags |= kDecorativeFillFlagBit;
        else
            p.m_nFlags &= ~kDecorativeFillFlagBit;
        break;
    case FillPatternCode::kCustom:
        // The two pattern values set before the switch already fit a custom fill, so only the
        // density is replaced.
        p.m_dDensity = factory.CustomPatternDensity;
        break;
    default:
        break;
    }
}

// Writes to the document's palette only; the application's defaults keep theirs.
void CFactoryDfltsDlg::RestorePalette(const CPrjDefaults& factory)
{
    const COru4Palette& from = factory.LogicalPalette;
    COru4Palette& to = DocDefaults->LogicalPalette;
    // The sizes are set before the loop, which then writes entries by index.
    to.SetNumColors(from.GetNumColors());
    to.SetArraySize(from.GetArraySize());
    to.SetName(from.GetName());
    // Never reads past the factory palette: an array of 200 entries restores 148, and one of 100
    // restores 100.
    const int count = std::min(kRestoredColors, from.GetArraySize());
    for (int n = 0; n < count; ++n) {
        // The thread's chart, name and number come back with its colour.
        const CPaletteColor& entry = from.Entry(n);
        // An empty chart or name is passed as null instead of an empty string. The text pointers
        // belong to the factory record, which lives through the whole call.
        to.SetColor(n, from.GetColor(n), entry.m_strChart.empty() ? nullptr : entry.m_strChart.c_str(),
            entry.m_strName.empty() ? nullptr : entry.m_strName.c_str(), entry.m_nCode);
    }
}

void CFactoryDfltsDlg::RestoreGrid(const CPrjDefaults& factory)
{
    // The whole grid record is assigned in one go, so a member added to it later is restored
    // without a change here.
    for (CPrjDefaults* defaults : BothDefaults())
        defaults->Grid = factory.Grid;
}

} // namespace corvantia
