#include "app/panels/classic/AppliqueProp.h"

#include "app/panels/classic/PropertySheet.h"
#include "document/pages/ColumnValues.h"
#include "document/pages/PageContext.h"
#include "document/pages/StitchValues.h"
#include "generator/params/StitchParam.h"
#include "objects/fills/Applique.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvantia {

namespace {

constexpr const char* kColumnTypeNames[ColumnStitch::kCount]
    = {"Satin", "Fill", "E Stitch", "Zigzag", "Edge Fill", "Tackle", "Custom E Stitch", "Custom Edge Fill"};

std::vector<const CStitchParam*> ReadOnly(const AppliqueRecords& records)
{
    return {records.begin(), records.end()};
}

/// The kind a record's run type shows as; empty when the records differ.
QString RunSummary(const AppliqueRecords& records)
{
    CStitchValues values;
    values.LoadFromRecords(ReadOnly(records));
    if (values.type == RunKind::kBean)
        return QString("Bean, %1 passes").arg(values.beanThickness);
    return values.type == RunKind::kMixed ? QString() : QString("Normal");
}

QString ColumnSummary(const AppliqueRecords& records)
{
    CColumnValues values;
    values.LoadFromRecords(ReadOnly(records));
    return values.type >= 0 && values.type < ColumnStitch::kCount ? QString(kColumnTypeNames[values.type]) : QString();
}

QGroupBox* PassGroup(QWidget* parent, const char* title, QLabel*& summary, QPushButton*& button, const char* text)
{
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QHBoxLayout(group);
    summary = new QLabel(group);
    button = new QPushButton(text, group);
    layout->addWidget(summary, 1);
    layout->addWidget(button);
    return group;
}

} // namespace

CAppliqueProp::CAppliqueProp() : COru4VisualObjPropPage(kPageId, kCaption)
{
    m_nTypeMask = kTypeMask;
    m_nApplyHint = kApplyHint;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PassGroup(this, "Outline", m_outlineSummary, m_outlineButton, "Outline Stitch..."));
    layout->addWidget(PassGroup(this, "Tackdown", m_tackdownSummary, m_tackdownButton, "Tackdown Stitch..."));
    layout->addWidget(PassGroup(this, "Cover", m_coverSummary, m_coverButton, "Cover Stitch..."));
    layout->addStretch();
    connect(m_outlineButton, &QPushButton::clicked, this, [this] { EditOutline(); });
    connect(m_tackdownButton, &QPushButton::clicked, this, [this] { EditTackdown(); });
    connect(m_coverButton, &QPushButton::clicked, this, [this] { EditCover(); });
}

CAppliqueProp::~CAppliqueProp() = default;

bool CAppliqueProp::IsPageSkipped() const
{
    return CObjectPageCore::IsPageSkipped()
        || !ContextHolds([](const COutlines& object) { return CAppliqueValues::EditsObject(object); });
}

void CAppliqueProp::LoadFromDefaults()
{
    if (const CPrjDefaults* defaults = PageContext().defaults)
        m_values.LoadFromDefaults(*defaults);
}

void CAppliqueProp::StoreToDefaults(CPrjDefaults& defaults)
{
    m_values.StoreToDefaults(defaults);
}

void CAppliqueProp::LoadFromObject(COutlines* object, int pass)
{
    if (!object)
        return;
    if (pass == 0)
        m_values.Clear();
    m_values.LoadFromObject(*object);
}

void CAppliqueProp::StoreToObject(COutlines& object)
{
    m_values.StoreToObject(object);
}

bool CAppliqueProp::UpdateData(bool save)
{
    if (!save)
        ShowSummaries();
    return true;
}

void CAppliqueProp::ShowSummaries()
{
    const bool loaded = !m_values.IsEmpty();
    const int tackdown = m_values.TackdownType();
    m_outlineSummary->setText(loaded ? RunSummary(m_values.Records(AppliqueRecord::kOutline)) : QString());
    const AppliqueRecords first = m_values.Records(AppliqueRecord::kFirstColumn);
    if (tackdown == CApplique::kWalkTackdown)
        m_tackdownSummary->setText("Walk: " + RunSummary(first));
    else if (tackdown == CApplique::kColumnTackdown)
        m_tackdownSummary->setText("Column: " + ColumnSummary(first));
    else
        m_tackdownSummary->clear();
    m_coverSummary->setText(loaded ? ColumnSummary(m_values.Records(AppliqueRecord::kSecondColumn)) : QString());
    m_outlineButton->setEnabled(loaded);
    // The tackdown record is a run or a column by the tackdown's kind: appliques of both kinds share no form.
    m_tackdownButton->setEnabled(tackdown == CApplique::kWalkTackdown || tackdown == CApplique::kColumnTackdown);
    m_coverButton->setEnabled(loaded);
}

void CAppliqueProp::EditOutline()
{
    EditWithOutlinePage(AppliqueRecord::kOutline, CAppliqueOutlineProp::kApplyOutline);
}

void CAppliqueProp::EditTackdown()
{
    const int tackdown = m_values.TackdownType();
    if (tackdown == CApplique::kWalkTackdown)
        EditWithOutlinePage(AppliqueRecord::kFirstColumn, CAppliqueOutlineProp::kApplyFirst);
    else if (tackdown == CApplique::kColumnTackdown)
        EditWithCoverPage(AppliqueRecord::kFirstColumn, CAppliqueCoverProp::kApplyFirst);
}

void CAppliqueProp::EditCover()
{
    EditWithCoverPage(AppliqueRecord::kSecondColumn, CAppliqueCoverProp::kApplySecond);
}

void CAppliqueProp::EditWithOutlinePage(int record, int applyMode)
{
    CAppliqueOutlineProp page(this, applyMode);
    page.LoadFromAppliqueRecord(m_values.Records(record));
    m_outlinePage = &page;
    RunSubSheet(page);
    m_outlinePage = nullptr;
    ShowSummaries();
}

void CAppliqueProp::EditWithCoverPage(int record, int applyMode)
{
    CAppliqueCoverProp page(this, 0, applyMode);
    page.LoadFromAppliqueRecord(m_values.Records(record));
    m_coverPage = &page;
    RunSubSheet(page);
    m_coverPage = nullptr;
    ShowSummaries();
}

bool CAppliqueProp::RunSubSheet(COru4PropertyPage& page)
{
    // OK applies the sub-page as Apply does, through the transfers, so nothing is left to take afterwards.
    bool accepted = false;
    {
        COru4PropertySheet sheet(kSubSheetCaption, this, 0);
        sheet.AddPage(&page);
        accepted = sheet.exec() == QDialog::Accepted;
    }
    PageContext().activePageId = m_nPageId;
    NotifySheet();
    return accepted;
}

void CAppliqueProp::TakeChanges(int record, bool changed, bool fromOutlinePage)
{
    // Only what the user changed is written: a value left alone never goes through display units and back.
    if (!changed)
        return;
    const AppliqueRecords records = m_values.Records(record);
    if (fromOutlinePage)
        m_outlinePage->StoreToAppliqueRecord(records);
    else
        m_coverPage->StoreToAppliqueRecord(records);
    SetModified(kModified);
}

void CAppliqueProp::TransferOutline()
{
    if (m_outlinePage)
        TakeChanges(AppliqueRecord::kOutline, m_outlinePage->IsModified(), true);
    OnApply();
}

void CAppliqueProp::TransferFirst()
{
    if (m_outlinePage)
        TakeChanges(AppliqueRecord::kFirstColumn, m_outlinePage->IsModified(), true);
    else if (m_coverPage)
        TakeChanges(AppliqueRecord::kFirstColumn, m_coverPage->IsModified(), false);
    OnApply();
}

void CAppliqueProp::TransferSecond()
{
    if (m_coverPage)
        TakeChanges(AppliqueRecord::kSecondColumn, m_coverPage->IsModified(), false);
    OnApply();
}

// ---- The cover page

CAppliqueCoverProp::CAppliqueCoverProp(CAppliqueProp* owner, int corner, int applyMode)
    : m_owner(owner), m_corner(corner), m_applyMode(applyMode)
{
    EffectsButton().hide();
    SaveAsDefaultButton().hide();
}

CAppliqueCoverProp::~CAppliqueCoverProp()
{
    // The page never loaded from the page context, so it must not end it.
    m_bActivated = false;
}

bool CAppliqueCoverProp::OnSetActive()
{
    m_bActivated = true;
    return COru4PropertyPage::OnSetActive();
}

void CAppliqueCoverProp::LoadFromAppliqueRecord(const AppliqueRecords& records)
{
    CColumnValues& values = MutableValues();
    values = CColumnValues{};
    values.LoadFromRecords(ReadOnly(records));
    UpdateData(false);
}

void CAppliqueCoverProp::StoreToAppliqueRecord(const AppliqueRecords& records)
{
    for (CStitchParam* record : records)
        Values().StoreToColumnRecord(*record);
}

bool CAppliqueCoverProp::OnApply()
{
    if (!m_owner)
        return false;
    if (m_applyMode == kApplyFirst)
        m_owner->TransferFirst();
    else if (m_applyMode == kApplySecond)
        m_owner->TransferSecond();
    COru4PropertyPage::OnApply();
    return true;
}

// ---- The outline page

CAppliqueOutlineProp::CAppliqueOutlineProp(CAppliqueProp* owner, int applyMode) : m_owner(owner), m_applyMode(applyMode)
{
    SaveAsDefaultButton().hide();
    QComboBox& types = TypeList();
    types.clear();
    types.addItem("Normal", RunKind::kNormal);
    types.addItem("Bean", RunKind::kBean);
    types.setCurrentIndex(0);
    PatternGroup().hide();
}

CAppliqueOutlineProp::~CAppliqueOutlineProp()
{
    m_bActivated = false;
}

bool CAppliqueOutlineProp::OnSetActive()
{
    m_bActivated = true;
    return COru4PropertyPage::OnSetActive();
}

void CAppliqueOutlineProp::LoadFromAppliqueRecord(const AppliqueRecords& records)
{
    CStitchValues& values = MutableValues();
    values = CStitchValues{};
    values.LoadFromRecords(ReadOnly(records));
    // A record of another kind, such as a tackdown that was a column before, sews as a plain run.
    if (values.type != RunKind::kMixed && values.type != RunKind::kBean)
        values.type = RunKind::kNormal;
    UpdateData(false);
}

void CAppliqueOutlineProp::StoreToAppliqueRecord(const AppliqueRecords& records)
{
    for (CStitchParam* record : records)
        Values().StoreToRunRecord(*record);
}

void CAppliqueOutlineProp::UpdateControls()
{
    CStitchProp::UpdateControls();
    // Outlines offer no decorative or sequin stitching.
    PatternGroup().hide();
}

bool CAppliqueOutlineProp::OnApply()
{
    if (!m_owner)
        return false;
    switch (m_applyMode) {
    case kApplyOutline:
        m_owner->TransferOutline();
        break;
    case kApplyFirst:
        m_owner->TransferFirst();
        break;
    default:
        break;
    }
    m_owner->TransferSecond();
    COru4PropertyPage::OnApply();
    return true;
}

} // namespace corvantia
