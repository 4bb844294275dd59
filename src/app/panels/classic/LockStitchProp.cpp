#include "app/panels/classic/LockStitchProp.h"

#include "app/dialogs/SmallObjectDlgs.h"

#include "app/panels/classic/PageControls.h"
#include "document/pages/PageContext.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/PatternLibrary.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/units/Measurements.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace corvantia {

namespace {

constexpr const char* kChoiceTexts[]
    = {"None", "Tie In && Tie Off", "Tie In", "Tie Off", "Lock if connector greater than"};
constexpr const char* kStyleTexts[] = {"Style 1", "Style 2", "Style 3", "Style 4", "Style 5"};
constexpr int kMostTieStitches = 4;
/// The built-in styles whose width the user may set when the settings allow it: "Style 4" and "Style 5".
constexpr int kWidthStyleA = 3;
constexpr int kWidthStyleB = 4;

QHBoxLayout* WithUnit(QWidget* control, int kind)
{
    auto* row = new QHBoxLayout;
    row->addWidget(control, 1);
    row->addWidget(new QLabel(QString::fromStdString(CurrentHost().Units().GetUnitsText(kind))));
    return row;
}

bool WidthAllowedForMoreStyles()
{
    return CurrentHost().Profile().GetInt("Settings", "LockWidthAllowed", 0) != 0;
}

} // namespace

CLockStitchProp::CLockStitchProp() : COru4VisualObjPropPage(kPageId, kCaption)
{
    m_nTypeMask = kTypeMask;
    m_nApplyHint = kApplyHint;
    m_nUndoCommandId = kUndoText;

    auto* lock = new QGroupBox("Lock", this);
    auto* lockLayout = new QVBoxLayout(lock);
    m_choices = new QButtonGroup(this);
    for (int choice = LockChoice::kNone; choice <= LockChoice::kAfterLongConnector; ++choice) {
        auto* button = new QRadioButton(kChoiceTexts[choice], lock);
        m_choices->addButton(button, choice);
        if (choice != LockChoice::kAfterLongConnector) {
            lockLayout->addWidget(button);
            continue;
        }
        m_lockLength = new QLineEdit(lock);
        auto* row = WithUnit(m_lockLength, PV_CONNECTORS);
        row->insertWidget(0, button);
        lockLayout->addLayout(row);
    }
    connect(m_choices, &QButtonGroup::idClicked, this, [this](int choice) {
        m_values.choice = choice;
        SetModified();
        UpdateEnabling();
    });
    m_when = new QComboBox(lock);
    m_when->addItems({"Always", "Only When Necessary"});
    auto* when = new QFormLayout;
    when->addRow("When to tie:", m_when);
    lockLayout->addLayout(when);
    connect(m_when, &QComboBox::activated, this, [this](int index) {
        m_values.whenToTie = index;
        SetModified();
    });

    auto* ends = new QHBoxLayout;
    ends->addWidget(BuildEnd("Tie In", true));
    ends->addWidget(BuildEnd("Tie Off", false));

    auto* trim = new QGroupBox(" Trim ", this);
    m_trim = new CClassicCheckBox("Trim if connector greater than", trim);
    m_trimLength = new QLineEdit(trim);
    auto* trimRow = WithUnit(m_trimLength, PV_CONNECTORS);
    trimRow->insertWidget(0, m_trim);
    trim->setLayout(trimRow);
    connect(m_trim, &QCheckBox::clicked, this, [this] { m_values.trim = OnCheckBoxClicked(*m_trim); });
    for (QLineEdit* edit : {m_lockLength, m_trimLength})
        connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });

    auto* saveAsDefault = new QPushButton(kSaveAsDefaultText, this);
    connect(saveAsDefault, &QPushButton::clicked, this, [this] { OnSaveAsDefault(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lock);
    layout->addLayout(ends);
    layout->addWidget(trim);
    layout->addStretch();
    layout->addWidget(saveAsDefault, 0, Qt::AlignLeft);
}

QWidget* CLockStitchProp::BuildEnd(const char* title, bool tieInEnd)
{
    auto* group = new QGroupBox(title, this);
    auto* form = new QFormLayout(group);
    EndControls& end = m_ends[tieInEnd ? 0 : 1];
    end.style = new QComboBox(group);
    for (const char* style : kStyleTexts)
        end.style->addItem(style);
    std::vector<std::string> names;
    if (IPatternLibrary* library = GetPatternLibrary())
        library->AppendPatternNames(tieInEnd ? PatternKind::kTieIn : PatternKind::kTieOut, names);
    for (const std::string& name : names)
        end.style->addItem(QString::fromStdString(name));
    // "..." picks the style from the pictures of the built-in ones.
    auto* chooser = new QPushButton("...", group);
    chooser->setFixedWidth(chooser->fontMetrics().horizontalAdvance("...") * 3);
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(end.style, 1);
    styleRow->addWidget(chooser);
    form->addRow("Type:", styleRow);
    connect(chooser, &QPushButton::clicked, this, [this, tieInEnd] { ChooseStyle(tieInEnd); });
    end.width = new QLineEdit(group);
    form->addRow("Width:", WithUnit(end.width, PV_STITCH_LEN));
    end.count = new QComboBox(group);
    end.count->addItem("Default");
    for (int stitches = 1; stitches <= kMostTieStitches; ++stitches)
        end.count->addItem(QString::number(stitches));
    form->addRow("Num Stitches:", end.count);

    connect(end.style, &QComboBox::activated, this, [this, tieInEnd](int index) {
        TieChoice& tie = Tie(tieInEnd);
        tie.style = index;
        tie.libraryName
            = index >= CLockValues::kBuiltInStyles ? StyleList(tieInEnd).itemText(index).toStdString() : std::string();
        SetModified();
        UpdateEnabling();
    });
    connect(end.count, &QComboBox::activated, this, [this, tieInEnd](int index) {
        Tie(tieInEnd).count = index;
        SetModified();
    });
    connect(end.width, &QLineEdit::textEdited, this, [this] { SetModified(); });
    return group;
}

void CLockStitchProp::ChooseStyle(bool tieInEnd)
{
    CLockStStyleDlg styles(this);
    TieChoice& tie = Tie(tieInEnd);
    styles.SetStyle(tie.style);
    if (styles.exec() != QDialog::Accepted || styles.GetStyle() < 0)
        return;
    tie.style = styles.GetStyle();
    tie.libraryName.clear();
    StyleList(tieInEnd).setCurrentIndex(tie.style);
    SetModified();
    UpdateEnabling();
}

QAbstractButton& CLockStitchProp::ChoiceButton(int choice) const
{
    return *m_choices->button(choice);
}

bool CLockStitchProp::IsPageSkipped() const
{
    // Left out when nothing selected is such an object, or every one is locked.
    return CObjectPageCore::IsPageSkipped() || !ContextHolds([](const COutlines& object) {
        return (object.ObjectType() & ObjectTypeCode::kStitchFamily) && !object.IsLocked();
    });
}

void CLockStitchProp::LoadFromDefaults()
{
    if (!PageContext().defaults)
        return;
    m_values.LoadFromDefaults(*PageContext().defaults);
    m_nModified = kModifiedOnLoad;
}

void CLockStitchProp::StoreToDefaults(CPrjDefaults& defaults)
{
    m_values.StoreToDefaults(defaults);
}

void CLockStitchProp::LoadFromObject(COutlines* object, int pass)
{
    if (object)
        m_values.LoadFromObject(*object);
    else if (pass == 2)
        m_values.FinishLoading();
}

void CLockStitchProp::StoreToObject(COutlines& object)
{
    m_values.StoreToObject(object);
}

void CLockStitchProp::UpdateEnabling()
{
    const bool moreStyles = WidthAllowedForMoreStyles();
    for (const bool tieInEnd : {true, false}) {
        const int style = Tie(tieInEnd).style;
        const bool library = style >= CLockValues::kBuiltInStyles;
        const bool widthStyle = style == 0 || (moreStyles && (style == kWidthStyleA || style == kWidthStyleB));
        WidthEdit(tieInEnd).setEnabled(library || widthStyle);
        CountList(tieInEnd).setEnabled(!library);
    }
    const int choice = m_values.choice;
    m_when->setEnabled(choice != LockChoice::kNone && choice != LockChoice::kAfterLongConnector);
}

bool CLockStitchProp::UpdateData(bool save)
{
    CLockValues& v = m_values;
    if (!save) {
        m_choices->setExclusive(false);
        for (QAbstractButton* button : m_choices->buttons())
            button->setChecked(m_choices->id(button) == v.choice);
        m_choices->setExclusive(true);
        ExchangeNumber(*m_lockLength, false, v.lockLength, 0.0);
        ExchangeNumber(*m_trimLength, false, v.trimLength, 0.0);
        SetCheckState(*m_trim, v.trim);
        m_when->setCurrentIndex(v.whenToTie);
        for (const bool tieInEnd : {true, false}) {
            TieChoice& tie = Tie(tieInEnd);
            StyleList(tieInEnd).setCurrentIndex(tie.style < StyleList(tieInEnd).count() ? tie.style : -1);
            ExchangeNumber(WidthEdit(tieInEnd), false, tie.width, 0.0);
            CountList(tieInEnd).setCurrentIndex(tie.count);
        }
        UpdateEnabling();
        return true;
    }
    CLockValues read = v;
    read.trim = CheckState(*m_trim);
    const bool numbers = ExchangeNumber(*m_lockLength, true, read.lockLength, 0.0)
        && ExchangeNumber(*m_trimLength, true, read.trimLength, 0.0)
        && ExchangeNumber(WidthEdit(true), true, read.tieIn.width, 0.0)
        && ExchangeNumber(WidthEdit(false), true, read.tieOff.width, 0.0);
    if (!numbers)
        return false;
    if (!read.Validate()) {
        const double largest = CLockValues::LargestLength();
        PrepareEdit(read.lockLength < 0.0 || read.lockLength > largest ? *m_lockLength : *m_trimLength);
        return false;
    }
    v = read;
    return true;
}

} // namespace corvantia
