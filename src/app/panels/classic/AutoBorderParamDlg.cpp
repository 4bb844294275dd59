#include "app/panels/classic/AutoBorderParamDlg.h"

#include "app/panels/classic/PropertyPages.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "generator/params/ObjectTypeCodes.h"
#include "objects/core/ObjectTypes.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <cfloat>
#include <cmath>
#include <iterator>

namespace corvantia {

namespace {

/// The border object kind that each entry of "Stitch Type:" stores.
struct KindEntry {
    const char* text;
    int storedKind;
};
constexpr std::array<KindEntry, CAutoBorderParamDlg::kKindCount> kKinds{{
    {"Satin", CAutoBorderParams::kSatinBorder},
    {"Walk Normal", WalkKind::kNormal},
    {"Walk Bean", WalkKind::kBean},
    {"Applique", ObjectTypeCode::kApplique},
    {"Tackle", ColumnKind::kTackle},
}};

/// The underlay list as the column page has it; the parameters store no underlay as -1.
struct UnderlayEntry {
    const char* text;
    int code;
};
constexpr int kNoUnderlay = 5;
constexpr int kMixedUnderlay = -2;
constexpr std::array<UnderlayEntry, 5> kUnderlays{{
    {"Double ZigZag", UnderlayType::kDoubleZigzag},
    {"Zigzag", UnderlayType::kZigzag},
    {"Center Walk", UnderlayType::kCentreWalk},
    {"Edge Walk", UnderlayType::kEdgeWalk},
    {"(No Underlay)", kNoUnderlay},
}};

/// What "Properties..." opens for each kind: the caption and the two words of page ids.
struct PageSetEntry {
    const char* caption;
    std::uint32_t pagesLow;
    std::uint32_t pagesHigh;
};
constexpr std::array<PageSetEntry, CAutoBorderParamDlg::kKindCount> kPageSets{{
    {"Column 1", 16, 0},
    {"Walk Normal Stitch", 2, 0},
    {"Walk Bean Stitch", 2, 0},
    {"Applique", 0, 8},
    {"Column 1", 16, 0},
}};

// Limits of the values as shown.
constexpr double kHighestColumnWidth = 127.0;
constexpr double kHighestDensity = 300.0;
constexpr double kHighestLength = 500.0;
constexpr double kHighestUnderlayDensity = 100.0;

int KindOf(int storedKind)
{
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (kKinds[i].storedKind == storedKind)
            return static_cast<int>(i);
    return CAutoBorderParamDlg::kSatin;
}

int UnderlayIndexOf(int code)
{
    if (code == UnderlayType::kNone)
        code = kNoUnderlay;
    for (std::size_t i = 0; i < kUnderlays.size(); ++i)
        if (kUnderlays[i].code == code)
            return static_cast<int>(i);
    return -1;
}

bool IsColumnKind(int kind)
{
    return kind == CAutoBorderParamDlg::kSatin || kind == CAutoBorderParamDlg::kTackle;
}

double ToDisplay(int unitKind, double points)
{
    return points == 0.0 ? 0.0 : CurrentHost().Units().FromPoints(unitKind, points, nullptr, false);
}

double ToPoints(int unitKind, double shown)
{
    return shown == 0.0 ? 0.0 : CurrentHost().Units().ToPoints(unitKind, shown);
}

void Show(QLineEdit& edit, double value)
{
    edit.setText(QString::number(value, 'g', 6));
}

/// Reads the edit within its limits; false, with the range message and the edit focused, when it cannot.
bool Read(QLineEdit& edit, double highest, double& value)
{
    bool ok = false;
    const QString text = edit.text().trimmed();
    const double read = text.isEmpty() ? 0.0 : text.toDouble(&ok);
    if ((!text.isEmpty() && !ok) || !std::isfinite(read) || read < 0.0 || read > highest) {
        CurrentPrompts().Ask({"Please enter a number between 0 and " + QString::number(highest).toStdString() + ".",
            PromptButtons::Ok, PromptIcon::Warning, 0, {}});
        edit.setFocus();
        edit.selectAll();
        return false;
    }
    value = read;
    return true;
}

/// The density the column page shows for the defaults' stitch type.
double& ColumnDensity(CPrjDefaults& defaults)
{
    return defaults.StitchParams.m_nStitchKind == ColumnKind::kTackle ? defaults.ColumnType5Density
                                                                      : defaults.StitchParams.m_dDensity;
}

} // namespace

CAutoBorderParamDlg::CAutoBorderParamDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Auto Border Parameters");
    const CMeasurements& units = CurrentHost().Units();
    const auto unit = [&units](int kind) { return QString::fromStdString(units.GetUnitsText(kind)); };
    auto* layout = new QVBoxLayout(this);

    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(new QLabel("Stitch Type:", this));
    m_kind = new QComboBox(this);
    for (const KindEntry& entry : kKinds)
        m_kind->addItem(entry.text);
    kindRow->addWidget(m_kind, 1);
    m_properties = new QPushButton("Properties...", this);
    kindRow->addWidget(m_properties);
    layout->addLayout(kindRow);
    m_columnWidthRow = AddRow(*layout, "Column Width:", m_columnWidth, unit(PV_COLUMN_WIDTH));
    m_densityRow = AddRow(*layout, "Density:", m_density, unit(PV_DENSITY));
    m_stitchLengthRow = AddRow(*layout, "Stitch Length:", m_stitchLength, unit(PV_STITCH_LEN));

    auto* underlay = new QGroupBox(" Underlay ", this);
    auto* underlayLayout = new QVBoxLayout(underlay);
    m_underlayType = new QComboBox(underlay);
    for (const UnderlayEntry& entry : kUnderlays)
        m_underlayType->addItem(entry.text);
    underlayLayout->addWidget(m_underlayType);
    m_underlayWidthRow = AddRow(*underlayLayout, "Width:", m_underlayWidth, "%");
    m_underlayLengthRow = AddRow(*underlayLayout, "Stitch Length:", m_underlayLength, unit(PV_STITCH_LEN));
    m_underlayDensityRow = AddRow(*underlayLayout, "Density:", m_underlayDensity, unit(PV_DENSITY));
    m_underlayNote = new QLabel("Only satin and tackle borders have an underlay.", underlay);
    underlayLayout->addWidget(m_underlayNote);
    layout->addWidget(underlay);

    m_bordersLast = new QCheckBox("Stitch Borders Last", this);
    m_colorChange = new QCheckBox("Add Color Change", this);
    m_stitchLetters = new QCheckBox("Stitch Letters", this);
    for (QCheckBox* check : {m_bordersLast, m_colorChange, m_stitchLetters})
        layout->addWidget(check);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_kind, &QComboBox::activated, this, [this] { ChangeKind(); });
    connect(m_underlayType, &QComboBox::activated, this, [this] {
        if (ReadControls())
            ShowUnderlayRows();
    });
    connect(m_properties, &QPushButton::clicked, this, [this] { OpenProperties(); });
    ShowControls();
}

CAutoBorderParamDlg::~CAutoBorderParamDlg() = default;

QWidget* CAutoBorderParamDlg::AddRow(QBoxLayout& layout, const char* label, QLineEdit*& edit, const QString& unit)
{
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(label, row);
    caption->setMinimumWidth(90);
    line->addWidget(caption);
    edit = new QLineEdit(row);
    line->addWidget(edit, 1);
    line->addWidget(new QLabel(unit, row));
    layout.addWidget(row);
    return row;
}

void CAutoBorderParamDlg::LoadFromParams(const CAutoBorderParams& params)
{
    const CStitchParam& record = params.StitchParams;
    Values& v = m_values;
    v.columnWidth = ToDisplay(PV_COLUMN_WIDTH, params.Width == DBL_MAX ? 0.0 : params.Width);
    v.density = ToDisplay(PV_DENSITY, record.m_dDensity == DBL_MAX ? 0.0 : record.m_dDensity);
    v.stitchLength = ToDisplay(PV_STITCH_LEN, record.m_dStitchLength == DBL_MAX ? 0.0 : record.m_dStitchLength);
    v.bordersLast = params.StitchBordersLast != 0;
    v.colorChange = params.AddColorChange != 0;
    v.stitchLetters = params.StitchLetters != 0;
    v.kind = KindOf(params.StitchType);
    v.underlayType = record.m_nUnderlay1Type;
    v.underlayWidth = record.m_underlay1[CStitchParam::kUnderlayWidthPercent];
    v.underlayLength = ToDisplay(PV_STITCH_LEN, record.m_underlay1[CStitchParam::kUnderlayStitchLength]);
    v.underlayDensity = ToDisplay(PV_DENSITY, record.m_underlay1[CStitchParam::kUnderlaySpacing]);
    m_borderDefaults = params.BorderDefaults ? std::make_unique<CPrjDefaults>(*params.BorderDefaults) : nullptr;
    ShowControls();
}

void CAutoBorderParamDlg::StoreToParams(CAutoBorderParams& params) const
{
    const Values& v = m_values;
    if (m_borderDefaults)
        params.BorderDefaults = std::make_unique<CPrjDefaults>(*m_borderDefaults);
    if (v.columnWidth != 0.0 && v.columnWidth != DBL_MAX)
        params.Width = ToPoints(PV_COLUMN_WIDTH, v.columnWidth);
    CStitchParam& record = params.StitchParams;
    if (v.density != 0.0 && v.density != DBL_MAX)
        record.m_dDensity = ToPoints(PV_DENSITY, v.density);
    if (v.stitchLength != 0.0)
        record.m_dStitchLength = ToPoints(PV_STITCH_LEN, v.stitchLength);
    if (v.underlayDensity != 0.0)
        record.m_underlay1[CStitchParam::kUnderlaySpacing] = ToPoints(PV_DENSITY, v.underlayDensity);
    if (v.underlayLength != 0.0)
        record.m_underlay1[CStitchParam::kUnderlayStitchLength] = ToPoints(PV_STITCH_LEN, v.underlayLength);
    if (v.underlayWidth != 0.0)
        record.m_underlay1[CStitchParam::kUnderlayWidthPercent] = v.underlayWidth;
    if (v.underlayType != kMixedUnderlay)
        record.m_nUnderlay1Type = v.underlayType == kNoUnderlay ? UnderlayType::kNone : v.underlayType;
    params.StitchType = kKinds[static_cast<std::size_t>(v.kind)].storedKind;
    params.StitchBordersLast = v.bordersLast ? 1 : 0;
    params.AddColorChange = v.colorChange ? 1 : 0;
    params.StitchLetters = v.stitchLetters ? 1 : 0;
}

bool CAutoBorderParamDlg::ReadControls()
{
    Values read = m_values;
    read.kind = std::max(0, m_kind->currentIndex());
    if (!Read(*m_columnWidth, kHighestColumnWidth, read.columnWidth) || !Read(*m_density, kHighestDensity, read.density)
        || !Read(*m_stitchLength, kHighestLength, read.stitchLength)
        || !Read(*m_underlayWidth, kHighestLength, read.underlayWidth)
        || !Read(*m_underlayLength, kHighestLength, read.underlayLength)
        || !Read(*m_underlayDensity, kHighestUnderlayDensity, read.underlayDensity))
        return false;
    const int underlay = m_underlayType->currentIndex();
    if (underlay >= 0)
        read.underlayType = kUnderlays[static_cast<std::size_t>(underlay)].code;
    read.bordersLast = m_bordersLast->isChecked();
    read.colorChange = m_colorChange->isChecked();
    read.stitchLetters = m_stitchLetters->isChecked();
    m_values = read;
    return true;
}

void CAutoBorderParamDlg::ShowControls()
{
    const Values& v = m_values;
    m_kind->setCurrentIndex(v.kind);
    Show(*m_columnWidth, v.columnWidth);
    Show(*m_density, v.density);
    Show(*m_stitchLength, v.stitchLength);
    Show(*m_underlayWidth, v.underlayWidth);
    Show(*m_underlayLength, v.underlayLength);
    Show(*m_underlayDensity, v.underlayDensity);
    m_underlayType->setCurrentIndex(UnderlayIndexOf(v.underlayType));
    m_bordersLast->setChecked(v.bordersLast);
    m_colorChange->setChecked(v.colorChange);
    m_stitchLetters->setChecked(v.stitchLetters);
    ShowKindRows();
    ShowUnderlayRows();
}

void CAutoBorderParamDlg::ShowKindRows()
{
    const int kind = m_values.kind;
    m_columnWidthRow->setVisible(kind == kSatin);
    m_densityRow->setVisible(kind == kSatin);
    m_stitchLengthRow->setVisible(kind != kSatin && kind != kApplique);
    // The program has no pages of applique defaults to open.
    m_properties->setEnabled(kPageSets[static_cast<std::size_t>(kind)].pagesLow != 0);
}

void CAutoBorderParamDlg::ShowUnderlayRows()
{
    const int kind = m_values.kind;
    const int code = m_values.underlayType;
    const bool shown = IsColumnKind(kind) && UnderlayIndexOf(code) >= 0 && code != kNoUnderlay;
    const bool zigzags = code == UnderlayType::kZigzag || code == UnderlayType::kDoubleZigzag;
    m_underlayLengthRow->setVisible(shown && !zigzags);
    m_underlayDensityRow->setVisible(shown && zigzags);
    m_underlayWidthRow->setVisible(shown && code != UnderlayType::kCentreWalk);
    m_underlayNote->setVisible(!IsColumnKind(kind));
}

void CAutoBorderParamDlg::ChangeKind()
{
    const int previous = m_values.kind;
    if (!ReadControls()) {
        m_kind->setCurrentIndex(previous);
        return;
    }
    if (previous == kApplique && m_values.kind != kApplique) {
        m_values.stitchLetters = m_rememberedStitchLetters;
    } else if (previous != kApplique && m_values.kind == kApplique) {
        // An applique border covers the letters: they are not sewn unless the user asks again.
        m_rememberedStitchLetters = m_values.stitchLetters;
        m_values.stitchLetters = false;
    }
    ShowControls();
}

void CAutoBorderParamDlg::OpenProperties()
{
    const int kind = m_values.kind;
    const PageSetEntry& pages = kPageSets[static_cast<std::size_t>(kind)];
    if (pages.pagesLow == 0 || !ReadControls())
        return;
    if (!m_borderDefaults)
        m_borderDefaults = m_document ? std::make_unique<CPrjDefaults>(m_document->GetPrjDefaults())
                                      : std::make_unique<CPrjDefaults>();
    CPrjDefaults& copy = *m_borderDefaults;
    const Values& v = m_values;
    if (IsColumnKind(kind)) {
        CStitchParam& column = copy.StitchParams;
        if (kind == kTackle)
            column.m_nStitchKind = ColumnKind::kTackle;
        else if (column.m_nStitchKind == ColumnKind::kTackle)
            column.m_nStitchKind = ColumnKind::kSatin;
        if (v.density != 0.0)
            ColumnDensity(copy) = ToPoints(PV_DENSITY, v.density);
        if (v.underlayDensity != 0.0)
            column.m_underlay1[CStitchParam::kUnderlaySpacing] = ToPoints(PV_DENSITY, v.underlayDensity);
        if (v.underlayLength != 0.0)
            column.m_underlay1[CStitchParam::kUnderlayStitchLength] = ToPoints(PV_STITCH_LEN, v.underlayLength);
        if (v.underlayType != kMixedUnderlay)
            column.m_nUnderlay1Type = v.underlayType == kNoUnderlay ? UnderlayType::kNone : v.underlayType;
    } else {
        copy.SetWalkType(kKinds[static_cast<std::size_t>(kind)].storedKind, nullptr, nullptr);
        if (v.stitchLength != 0.0)
            copy.DefaultStyle.Params.StitchLine.StLength = ToPoints(PV_STITCH_LEN, v.stitchLength);
    }

    // The pages edit a second copy, which the border's defaults take whatever the pages were left with.
    CPrjDefaults edited = copy;
    ClassicPageSet set;
    set.caption = pages.caption;
    set.parent = this;
    set.pagesLow = pages.pagesLow;
    set.pagesHigh = pages.pagesHigh;
    set.mode = PageMode::kDefaults;
    set.document = m_document;
    set.defaults = &edited;
    PushPageContext();
    BuildPropertyPages(set);
    copy = edited;
    PopPageContext();
    TakeBorderDefaults();
    ShowControls();
}

void CAutoBorderParamDlg::TakeBorderDefaults()
{
    CPrjDefaults& copy = *m_borderDefaults;
    Values& v = m_values;
    if (IsColumnKind(v.kind)) {
        const CStitchParam& column = copy.StitchParams;
        v.density = ToDisplay(PV_DENSITY, ColumnDensity(copy));
        v.underlayDensity = ToDisplay(PV_DENSITY, column.m_underlay1[CStitchParam::kUnderlaySpacing]);
        v.underlayLength = ToDisplay(PV_STITCH_LEN, column.m_underlay1[CStitchParam::kUnderlayStitchLength]);
        v.underlayType = column.m_nUnderlay1Type == UnderlayType::kNone ? kNoUnderlay : column.m_nUnderlay1Type;
        v.kind = column.m_nStitchKind == ColumnKind::kTackle ? kTackle : kSatin;
    } else {
        v.stitchLength = ToDisplay(PV_STITCH_LEN, copy.DefaultStyle.Params.StitchLine.StLength);
    }
}

void CAutoBorderParamDlg::accept()
{
    if (ReadControls())
        QDialog::accept();
}

} // namespace corvantia
