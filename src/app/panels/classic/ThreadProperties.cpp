/*
 * Keeps the sewing settings of each thread type in the profile and lets a user edit one type in a
 * dialog. A type is an index into one table that gives its names, key prefixes and factory speed.
 * Loading starts from the factory settings and lays the stored keys over them. The page holds a
 * working copy that its controls fill and show, and only applying clamps that copy and writes it
 * to the profile. The sheet wraps the page, enables its Apply button while the page is modified,
 * and passes OK and Apply on to it.
 */
#include "app/panels/classic/ThreadProperties.h"

#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace corvantia {

namespace {

/// How each type names its keys: the first prefix for the name, speed, feeds, tail, layer and trim, the second
/// for the detection and autofeed keys.
struct ThreadType {
    const char* name;
    const char* prefix;
    // Differs from the first prefix only for the user-defined types: type 4 stores its speed under
    // "UserDefined1Speed" but its feed mode under "UD1FeedControlMode".
    const char* detectionPrefix;
    int speed;
};

// The row is the type number, so the order is fixed: kMetallic is 3 and must stay the fourth row.
// A changed prefix would make settings already stored under the old keys read as factory values.
constexpr std::array<ThreadType, ThreadSettings::kTypeCount> kTypes{{
    {"Rayon", "Rayon", "Rayon", 1000},
    {"Polyester", "Poly", "Poly", 1200},
    {"Cotton", "Cotton", "Cotton", 850},
    {"Metallic", "Metallic", "Metallic", 850},
    {"User Defined", "UserDefined1", "UD1", 1200},
    {"User Defined", "UserDefined2", "UD2", 1200},
    {"User Defined", "UserDefined3", "UD3", 1200},
    {"User Defined", "UserDefined4", "UD4", 1200},
    {"User Defined", "UserDefined5", "UD5", 1200},
    {"User Defined", "UserDefined6", "UD6", 1200},
    {"User Defined", "UserDefined7", "UD7", 1200},
    {"User Defined", "UserDefined8", "UD8", 1200},
}};

struct Range {
    int least;
    int most;
};
// The speed, feed and autofeed limits are also declared in CTavorSettingsProp; a change here does
// not reach that page.
constexpr Range kSpeed{300, 1500};
constexpr int kSpeedStep = 50;
constexpr Range kColumnFeed{10, 90};
constexpr Range kRunFillFeed{60, 130};
constexpr Range kMaterialFeed{0, 40};
constexpr Range kLayerThickness{0, 50};
constexpr Range kTailLength{0, 2};
constexpr Range kTrimType{0, 1};
constexpr Range kAutofeed{0, 40};

constexpr int kLongTail = 0;
constexpr int kMediumTail = 1;
constexpr int kMetallicTrim = 1;

// Guards each use of kTypes. ForEachNumber and ForEachSwitch index the table without a check, so
// their callers test the type first.
bool InRange(int type)
{
    return type >= 0 && type < ThreadSettings::kTypeCount;
}

int Clamped(int value, Range range)
{
    return std::clamp(value, range.least, range.most);
}

std::string Key(const char* prefix, const char* name)
{
    return std::string(prefix) + name;
}

/// Every key of a type with the setting it holds, for reading and writing alike.
template <typename Settings, typename Visit> void ForEachNumber(Settings& settings, int type, Visit visit)
{
    const ThreadType& names = kTypes[static_cast<std::size_t>(type)];
    visit(Key(names.prefix, "Speed"), settings.speed);
    visit(Key(names.prefix, "ColFeed"), settings.columnFeed);
    visit(Key(names.prefix, "MaterialFeed"), settings.materialFeed);
    visit(Key(names.prefix, "RunFillFeed"), settings.runFillFeed);
    visit(Key(names.prefix, "TailLength"), settings.tailLength);
    visit(Key(names.prefix, "LayerThickness"), settings.layerThickness);
    visit(Key(names.prefix, "TrimType"), settings.trimType);
    visit(Key(names.detectionPrefix, "FeedControlMode"), settings.feedControlMode);
    visit(Key(names.detectionPrefix, "AutofeedLowerLimit"), settings.autofeedLower);
    visit(Key(names.detectionPrefix, "AutofeedUpperLimit"), settings.autofeedUpper);
}

// The on/off settings are visited apart from the numbers because the profile holds them as
// integers and the visitors must convert them.
template <typename Settings, typename Visit> void ForEachSwitch(Settings& settings, int type, Visit visit)
{
    const ThreadType& names = kTypes[static_cast<std::size_t>(type)];
    visit(Key(names.detectionPrefix, "ThreadBreakEnable"), settings.threadBreak);
    visit(Key(names.detectionPrefix, "BobbinDetectEnable"), settings.bobbinBreak);
    visit(Key(names.detectionPrefix, "AutofeedUpperLimitEnable"), settings.autofeedUpperAdjust);
}

QSpinBox* SpinBox(QWidget* parent, Range range, int step = 1)
{
    auto* box = new QSpinBox(parent);
    box->setRange(range.least, range.most);
    box->setSingleStep(step);
    box->setGroupSeparatorShown(false);
    // The numbers change by their arrows only.
    if (auto* edit = box->findChild<QLineEdit*>())
        edit->setReadOnly(true);
    return box;
}

void Select(QComboBox& list, int value)
{
    // The lists are not in the order of their values, so the entry is found by its data: trim type
    // 1 is the first entry, 0 the second. A value that no entry carries gives -1 and leaves the
    // list without a selection.
    list.setCurrentIndex(list.findData(value));
}

} // namespace

std::string ThreadSettings::TypeName(int type)
{
    return InRange(type) ? kTypes[static_cast<std::size_t>(type)].name : std::string();
}

// A type out of range gets the initial values of the struct and an empty name. Metallic, type 3,
// becomes speed 850 with a long tail and metallic trim, while the other types keep the medium tail
// and normal trim.
ThreadSettings ThreadSettings::Defaults(int type)
{
    ThreadSettings settings;
    if (!InRange(type))
        return settings;
    settings.name = TypeName(type);
    settings.speed = kTypes[static_cast<std::size_t>(type)].speed;
    if (type == kMetallic) {
        settings.tailLength = kLongTail;
        settings.trimType = kMetallicTrim;
    }
    return settings;
}

ThreadSettings ThreadSettings::Load(const SettingsProfile& profile, int type)
{
    ThreadSettings settings = Defaults(type);
    if (!InRange(type))
        return settings;
    const auto section = ProfileSection::kSettings;
    settings.name
        = profile.GetString(section, Key(kTypes[static_cast<std::size_t>(type)].prefix, "Name"), settings.name);
    // Each value already holds its factory setting and is handed over as the fallback, so the
    // defaults have to be filled in before this. Nothing is clamped here: a stored speed of 2000
    // stays 2000 in the result.
    ForEachNumber(
        settings, type, [&](const std::string& key, int& value) { value = profile.GetInt(section, key, value); });
    // Any stored number other than 0 counts as on.
    ForEachSwitch(settings, type,
        [&](const std::string& key, bool& value) { value = profile.GetInt(section, key, value ? 1 : 0) != 0; });
    return settings;
}

void ThreadSettings::Clamp()
{
    speed = Clamped(speed, kSpeed);
    columnFeed = Clamped(columnFeed, kColumnFeed);
    runFillFeed = Clamped(runFillFeed, kRunFillFeed);
    materialFeed = Clamped(materialFeed, kMaterialFeed);
    layerThickness = Clamped(layerThickness, kLayerThickness);
    tailLength = Clamped(tailLength, kTailLength);
    trimType = Clamped(trimType, kTrimType);
    autofeedLower = Clamped(autofeedLower, kAutofeed);
    // Needs the lower limit already clamped. With lower 50 and upper 45, both end at 40; against
    // the raw lower limit the upper would become 50, outside its range.
    autofeedUpper = std::max(Clamped(autofeedUpper, kAutofeed), autofeedLower);
}

// Writes the values as they stand, so a caller that needs them in range calls Clamp first, as the
// page does.
void ThreadSettings::Store(SettingsProfile& profile, int type) const
{
    if (!InRange(type))
        return;
    const auto section = ProfileSection::kSettings;
    profile.WriteString(section, Key(kTypes[static_cast<std::size_t>(type)].prefix, "Name"), name);
    ForEachNumber(
        *this, type, [&](const std::string& key, const int& value) { profile.WriteInt(section, key, value); });
    ForEachSwitch(
        *this, type, [&](const std::string& key, const bool& value) { profile.WriteInt(section, key, value ? 1 : 0); });
}

// The given name lasts only for a type out of range; for the others OnInitDialog replaces it with
// the stored or factory name.
CThreadProperties::CThreadProperties(std::string name, int threadType)
    : COptionPage(kCaption), m_type(threadType), m_values(ThreadSettings::Defaults(threadType))
{
    m_values.name = std::move(name);
    const auto modified = [this] { SetModified(); };
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_speed = SpinBox(this, kSpeed, kSpeedStep);
    m_columnFeed = SpinBox(this, kColumnFeed);
    m_runFillFeed = SpinBox(this, kRunFillFeed);
    m_materialFeed = SpinBox(this, kMaterialFeed);
    m_tail = new QComboBox(this);
    // Listed by their texts, each with its value.
    m_tail->addItem("Long", kLongTail);
    m_tail->addItem("Medium", kMediumTail);
    m_tail->addItem("Short", 2);
    m_trim = new QComboBox(this);
    m_trim->addItem("Metallic", kMetallicTrim);
    m_trim->addItem("Normal", 0);
    m_threadBreak = new QCheckBox(this);
    m_bobbinBreak = new QCheckBox(this);
    form->addRow("Thread Name:", m_name);
    form->addRow("Maximum Speed:", m_speed);
    form->addRow("Column Feed:", m_columnFeed);
    form->addRow("Fill / Run Feed:", m_runFillFeed);
    form->addRow("Material Feed:", m_materialFeed);
    form->addRow("Tail Length:", m_tail);
    form->addRow("Trim Type:", m_trim);
    form->addRow("Enable Thread Break Detection:", m_threadBreak);
    form->addRow("Enable Bobbin Break Detection:", m_bobbinBreak);
    layout->addLayout(form);

    auto* feed = new QGroupBox(" Feed Control ", this);
    auto* feedLayout = new QFormLayout(feed);
    auto* modes = new QHBoxLayout;
    m_feedControl = new QButtonGroup(this);
    for (const char* text : {"Standard", "Auto"}) {
        auto* radio = new QRadioButton(text, feed);
        // The id is the number of buttons added so far, giving Standard 0 and Auto 1, the same
        // numbers feedControlMode holds.
        m_feedControl->addButton(radio, m_feedControl->buttons().size());
        modes->addWidget(radio);
    }
    feedLayout->addRow(modes);
    m_lower = SpinBox(feed, kAutofeed);
    m_upper = SpinBox(feed, kAutofeed);
    m_upperAdjust = new QCheckBox(feed);
    feedLayout->addRow("Autofeed Lower Limit:", m_lower);
    feedLayout->addRow("Autofeed Upper Limit:", m_upper);
    feedLayout->addRow("Enable Autofeed Upper Limit Adjust:", m_upperAdjust);
    layout->addWidget(feed);

    auto* defaults = new QPushButton("Default", this);
    layout->addWidget(defaults, 0, Qt::AlignLeft);
    layout->addStretch();
    connect(defaults, &QPushButton::clicked, this, [this] { OnDefault(); });

    // Except for the spin boxes' valueChanged, the signals connected here come from user actions
    // only, so filling the controls from code does not mark the page modified.
    connect(m_name, &QLineEdit::textEdited, this, modified);
    for (QSpinBox* box : {m_speed, m_columnFeed, m_runFillFeed, m_materialFeed, m_lower, m_upper})
        connect(box, &QSpinBox::valueChanged, this, modified);
    for (QCheckBox* box : {m_threadBreak, m_bobbinBreak, m_upperAdjust})
        connect(box, &QCheckBox::clicked, this, modified);
    connect(m_feedControl, &QButtonGroup::idClicked, this, modified);
    // The two lists write into m_values at once, because UpdateData(true) does not read them.
    connect(m_tail, &QComboBox::activated, this, [this] {
        m_values.tailLength = m_tail->currentData().toInt();
        SetModified();
    });
    connect(m_trim, &QComboBox::activated, this, [this] {
        m_values.trimType = m_trim->currentData().toInt();
        SetModified();
    });
}

void CThreadProperties::OnInitDialog()
{
    if (InRange(m_type))
        m_values = ThreadSettings::Load(CurrentHost().Profile(), m_type);
    UpdateData(false);
}

// Saving leaves tail length, trim type and layer thickness alone. The layer thickness has no
// control here, so the loaded value passes through m_values back to the profile.
bool CThreadProperties::UpdateData(bool save)
{
    if (save) {
        m_values.name = m_name->text().toStdString();
        m_values.speed = m_speed->value();
        m_values.columnFeed = m_columnFeed->value();
        m_values.runFillFeed = m_runFillFeed->value();
        m_values.materialFeed = m_materialFeed->value();
        m_values.threadBreak = m_threadBreak->isChecked();
        m_values.bobbinBreak = m_bobbinBreak->isChecked();
        // checkedId is -1 when neither button is checked, which is taken as standard.
        m_values.feedControlMode = std::max(0, m_feedControl->checkedId());
        m_values.autofeedLower = m_lower->value();
        m_values.autofeedUpper = m_upper->value();
        m_values.autofeedUpperAdjust = m_upperAdjust->isChecked();
        return true;
    }
    const auto show = [](QSpinBox* box, int value) {
        // setValue emits valueChanged, which would mark the page modified merely by showing it.
        // The box also limits what it shows: a loaded speed of 2000 appears as 1500.
        const QSignalBlocker quiet(box);
        box->setValue(value);
    };
    m_name->setText(QString::fromStdString(m_values.name));
    show(m_speed, m_values.speed);
    show(m_columnFeed, m_values.columnFeed);
    show(m_runFillFeed, m_values.runFillFeed);
    show(m_materialFeed, m_values.materialFeed);
    show(m_lower, m_values.autofeedLower);
    show(m_upper, m_values.autofeedUpper);
    m_threadBreak->setChecked(m_values.threadBreak);
    m_bobbinBreak->setChecked(m_values.bobbinBreak);
    m_upperAdjust->setChecked(m_values.autofeedUpperAdjust);
    // A stored mode without a button leaves the checked button as it was.
    if (QAbstractButton* mode = m_feedControl->button(m_values.feedControlMode))
        mode->setChecked(true);
    Select(*m_tail, m_values.tailLength);
    Select(*m_trim, m_values.trimType);
    return true;
}

bool CThreadProperties::OnApply()
{
    UpdateData(true);
    m_values.Clamp();
    m_values.Store(CurrentHost().Profile(), m_type);
    // Shows what clamping changed: a lower limit of 30 with an upper of 10 is stored, and now
    // shown, as 30 and 30.
    UpdateData(false);
    return COptionPage::OnApply();
}

void CThreadProperties::OnDefault()
{
    const ThreadSettings defaults = ThreadSettings::Defaults(m_type);
    // Assigned before the controls are read back below, so that for a type out of range tail, trim
    // and layer thickness, which that reading skips, still take their defaults.
    m_values = defaults;
    if (!InRange(m_type)) {
        // A type without factory settings keeps its name, speed and feeds.
        UpdateData(true);
        m_values.threadBreak = m_values.bobbinBreak = true;
        m_values.feedControlMode = 0;
        m_values.autofeedLower = defaults.autofeedLower;
        m_values.autofeedUpper = defaults.autofeedUpper;
        m_values.autofeedUpperAdjust = false;
    }
    UpdateData(false);
    // Needed because showing the values raises no change by itself. The profile keeps the old
    // settings until the page is applied.
    SetModified();
}

CThreadPropertiesSheet::CThreadPropertiesSheet(const std::string& listText, int threadType, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QString::fromStdString(listText + " Thread Properties"));
    m_page = new CThreadProperties(listText, threadType);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_apply = buttons->addButton("Apply", QDialogButtonBox::ApplyRole);
    m_apply->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_page);
    layout->addWidget(buttons);
    m_page->setParent(this);
    // Set before Initialize, so the button follows every change of the modified state from then
    // on.
    m_page->SetModifiedListener([this] { m_apply->setEnabled(m_page->IsModified()); });
    m_page->Initialize();
    // A button with the apply role triggers neither accepted nor rejected, so it needs its own
    // connection.
    connect(m_apply, &QPushButton::clicked, this, [this] { m_page->OnApply(); });
    // OK on an unmodified page writes nothing, so factory values merely shown for missing keys are
    // not stored.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (m_page->IsModified())
            m_page->OnApply();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

} // namespace corvantia
