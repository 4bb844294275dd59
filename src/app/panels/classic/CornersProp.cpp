/*
 * Shows and edits the corner treatment of single-line and "Column 1" columns. The constructor
 * builds the controls, the load methods fill m_values from defaults or objects, and
 * UpdateData(false) copies those values into the controls. UpdateData(true) goes the other way,
 * but through a copy that replaces m_values only after every check has passed. The store methods
 * write m_values and never look at the controls, so an edit reaches an object or the defaults only
 * after a successful UpdateData(true).
 */
#include "app/panels/classic/CornersProp.h"

#include "app/panels/CornerPictures.h"
#include "app/panels/classic/PageControls.h"
#include "document/pages/PageContext.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace corvantia {

namespace {

constexpr double kMaxAngle = 180.0;
constexpr const char* kSinglelineText = "Singleline";
constexpr const char* kColumn1Text = "Column 1";

void SetChecks(CClassicCheckBox& cap, CClassicCheckBox& miter, CClassicCheckBox& smooth, const CornerChecks& checks)
{
    COru4PropertyPage::SetCheckState(cap, checks.cap);
    COru4PropertyPage::SetCheckState(miter, checks.miter);
    COru4PropertyPage::SetCheckState(smooth, checks.smooth);
}

// The reverse of SetChecks. The braces fill CornerChecks by position, so the order cap, miter,
// smooth has to match the order of its members.
CornerChecks ChecksOf(const CClassicCheckBox& cap, const CClassicCheckBox& miter, const CClassicCheckBox& smooth)
{
    return {COru4PropertyPage::CheckState(cap), COru4PropertyPage::CheckState(miter),
        COru4PropertyPage::CheckState(smooth)};
}

// Lets the mixed marker through before testing the sign, so a box that stands for differing values
// is not refused. With a marker of 0.0, an entry of 0 passes by the first test, 2.5 by the second,
// and -0.5 fails and hands its box to PrepareEdit.
bool AtLeastZero(QLineEdit& edit, double value, double mixed)
{
    if (value == mixed || CheckMinFloat(static_cast<float>(value), 0.0f))
        return true;
    PrepareEdit(edit);
    return false;
}

// Has no exception for a mixed value as AtLeastZero has, and needs none: the angles use 0 as their
// marker, which lies inside the range of 0 to 180.
bool AngleInRange(QLineEdit& edit, float value)
{
    if (CheckRange(value, 0.0, kMaxAngle))
        return true;
    PrepareEdit(edit);
    return false;
}

} // namespace

CCornersProp::CCornersProp() : COru4VisualObjPropPage(kPageId, kCaption)
{
    // IsPageSkipped reads this mask to decide which objects the page applies to.
    m_nTypeMask = kTypeMask;
    m_nApplyHint = kApplyHint;
    m_nUndoCommandId = kUndoText;

    auto* groups = new QHBoxLayout;
    groups->addWidget(BuildGroup("Smooth", kSmoothPictureKey, m_smoothSingle, m_smoothColumn));
    groups->addWidget(BuildGroup("Miter", kMiterPictureKey, m_miterSingle, m_miterColumn));
    groups->addWidget(BuildGroup("Cap", kCapPictureKey, m_capSingle, m_capColumn));

    auto* form = new QFormLayout;
    m_miterAngle = AddEdit(*form, "Miter Angle:", false);
    m_miterOverlap = AddEdit(*form, "Miter Overlap:", true);
    m_capAngle = AddEdit(*form, "Cap Angle:", false);
    m_capOverlap = AddEdit(*form, "Cap Overlap:", true);
    m_maxCapLength = AddEdit(*form, "Maximum Cap Stitch Length:", true);
    m_method = new QComboBox(this);
    // The position in the list is the stored value: UpdateData writes currentIndex straight into
    // the method field, so "Type 1" is 0 and "Type 2" is 1. Reordering the items would change the
    // meaning of stored values.
    m_method->addItem(kMethodType1);
    m_method->addItem(kMethodType2);
    form->addRow("Mitering Method:", m_method);
    // Qt emits activated only for a choice by the user, so filling the list in UpdateData(false)
    // does not mark the page as modified.
    connect(m_method, &QComboBox::activated, this, [this] { SetModified(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(form);
    layout->addStretch();
}

// Hands the two new boxes back through the reference parameters, which are the member pointers of
// the page. The group is their Qt parent and deletes them.
QWidget* CCornersProp::BuildGroup(
    const char* title, const char* picture, CClassicCheckBox*& single, CClassicCheckBox*& column)
{
    auto* group = new QGroupBox(title, this);
    auto* layout = new QVBoxLayout(group);
    auto* image = new QLabel(group);
    image->setPixmap(CornerPicture(picture));
    layout->addWidget(image, 0, Qt::AlignHCenter);
    single = new CClassicCheckBox(kSinglelineText, group);
    column = new CClassicCheckBox(kColumn1Text, group);
    for (CClassicCheckBox* box : {single, column}) {
        // The third state is needed to show objects that differ in this setting.
        box->setTristate(true);
        layout->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this, box] { OnCheckBoxClicked(*box); });
    }
    return group;
}

// Builds one labelled row. Lengths show the user's unit for stitch lengths, angles show "deg". The
// handler hangs on textEdited, which setText does not emit, so showing loaded values leaves the
// page unmodified.
QLineEdit* CCornersProp::AddEdit(QFormLayout& form, const char* label, bool withUnit)
{
    auto* edit = new QLineEdit(this);
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    const std::string unit = withUnit ? CurrentHost().Units().GetUnitsText(PV_STITCH_LEN) : std::string("deg");
    row->addWidget(new QLabel(QString::fromStdString(unit), this));
    form.addRow(label, row);
    connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
    return edit;
}

bool CCornersProp::IsPageSkipped() const
{
    const CPageContext& context = PageContext();
    // The two modes that edit defaults show the page without looking at objects.
    if (context.mode == PageMode::kDefaults || context.mode == PageMode::kAllDesigns)
        return false;
    if ((context.mode != PageMode::kWholeDesign && context.mode != PageMode::kSelection) || !context.hasObjects)
        return true;
    for (const COutlines* object : context.objects) {
        const auto code = static_cast<std::uint32_t>(object->ObjectType());
        // One suitable object is enough to show the page. It must be of the stitch family and
        // share a bit with the mask once 0x10000000 is removed: 0x1000001A becomes 0x1A, so an
        // object that matches in that high bit alone does not count.
        if ((code & ObjectTypeCode::kStitchFamily) && (code & m_nTypeMask & 0xEFFFFFFFu))
            return false;
    }
    return true;
}

void CCornersProp::LoadFromDefaults()
{
    if (PageContext().defaults)
        m_values.LoadFromDefaults(*PageContext().defaults);
}

void CCornersProp::StoreToDefaults(CPrjDefaults& defaults)
{
    m_values.StoreToDefaults(defaults);
}

// Runs once for each object and gathers into m_values. A call with a null object in pass 2 closes
// the gathering; a null object in another pass, or without defaults, changes nothing.
void CCornersProp::LoadFromObject(COutlines* object, int pass)
{
    if (object) {
        m_values.LoadFromObject(*object);
        return;
    }
    if (pass == 2 && PageContext().defaults)
        m_values.FinishLoading(*PageContext().defaults, PageContext().mode == PageMode::kAllDesigns);
}

void CCornersProp::StoreToObject(COutlines& object)
{
    m_values.StoreToObject(object);
}

bool CCornersProp::OnApply()
{
    // 16 is the page id of CColumnProp. The cast goes to the listener interface, so this file does
    // not depend on that class, and nothing is sent if no such page is found.
    if (auto* column = dynamic_cast<CCornerEffectsListener*>(FindSiblingPage(16, 0, true)))
        column->SetEffectsFlag(m_values.HasEffects());
    return COru4VisualObjPropPage::OnApply();
}

void CCornersProp::ShowKindStates()
{
    const bool allDesigns = PageContext().mode == PageMode::kAllDesigns;
    // Boxes for a kind that was not loaded are disabled, except when the defaults of all designs
    // are edited, where there are no objects to go by.
    const bool single = m_values.singlelineLoaded || allDesigns;
    const bool column = m_values.column1Loaded || allDesigns;
    for (CClassicCheckBox* box : {m_capSingle, m_miterSingle, m_smoothSingle})
        box->setEnabled(single);
    for (CClassicCheckBox* box : {m_capColumn, m_miterColumn, m_smoothColumn})
        box->setEnabled(column);
    // Single-line columns always turn their corners smoothly where neither a mitre nor a cap is asked for.
    m_smoothSingle->setVisible(false);
    // The box is hidden but still read by ChecksOf on saving, so this state ends up in the stored
    // values. It has to be set after SetChecks, which would overwrite it.
    if (m_values.singlelineLoaded)
        SetCheckState(*m_smoothSingle, 1);
}

bool CCornersProp::UpdateData(bool save)
{
    CCornersValues& v = m_values;
    if (!save) {
        SetChecks(*m_capSingle, *m_miterSingle, *m_smoothSingle, v.singleline);
        SetChecks(*m_capColumn, *m_miterColumn, *m_smoothColumn, v.column1);
        ExchangeNumber(*m_miterAngle, false, v.miterAngle, 0.0f);
        ExchangeNumber(*m_capAngle, false, v.capAngle, 0.0f);
        ExchangeNumber(*m_miterOverlap, false, v.miterOverlap, CCornersValues::kMixedOverlap);
        ExchangeNumber(*m_capOverlap, false, v.capOverlap, CCornersValues::kMixedOverlap);
        ExchangeNumber(*m_maxCapLength, false, v.maxCapStitchLength, 0.0);
        // An index of -1 clears the selection, and currentIndex then gives -1 again on saving, so
        // an empty list survives the round trip.
        m_method->setCurrentIndex(v.method);
        ShowKindStates();
        return true;
    }
    // Works on a copy, so a bad entry in a later box cannot leave m_values half updated.
    CCornersValues read = v;
    read.singleline = ChecksOf(*m_capSingle, *m_miterSingle, *m_smoothSingle);
    read.column1 = ChecksOf(*m_capColumn, *m_miterColumn, *m_smoothColumn);
    read.method = m_method->currentIndex();
    // The chain stops at the first failure, so one box at a time is reported. Each number is read
    // before its own range check, which works on the value just read.
    const bool valid = ExchangeNumber(*m_miterAngle, true, read.miterAngle, 0.0f)
        && AngleInRange(*m_miterAngle, read.miterAngle)
        && ExchangeNumber(*m_miterOverlap, true, read.miterOverlap, CCornersValues::kMixedOverlap)
        && AtLeastZero(*m_miterOverlap, read.miterOverlap, CCornersValues::kMixedOverlap)
        && ExchangeNumber(*m_capAngle, true, read.capAngle, 0.0f) && AngleInRange(*m_capAngle, read.capAngle)
        && ExchangeNumber(*m_capOverlap, true, read.capOverlap, CCornersValues::kMixedOverlap)
        && AtLeastZero(*m_capOverlap, read.capOverlap, CCornersValues::kMixedOverlap)
        && ExchangeNumber(*m_maxCapLength, true, read.maxCapStitchLength, 0.0)
        && AtLeastZero(*m_maxCapLength, read.maxCapStitchLength, 0.0);
    if (!valid)
        return false;
    // Checks the values together after each has passed alone. A result other than 0 is the id of
    // the text shown to the user, and the save is refused.
    if (const int problem = read.Problem()) {
        CurrentPrompts().Tell(LookupText(problem), PromptIcon::Warning);
        PrepareEdit(*m_miterAngle);
        return false;
    }
    v = read;
    return true;
}

} // namespace corvantia
