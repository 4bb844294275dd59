#include "app/panels/options/TabletDialog.h"

#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <iterator>

namespace corvantia {

namespace {

constexpr std::string_view kPuckSection = "Digitizing\\Tablet\\Puck";
constexpr std::string_view kButtonKeys[CTabletDialog::kPuckButtons] = {"Button1", "Button2", "Button3", "Button4"};
/// The functions of a fresh profile: Straight, Enter, Curve, Move Menu.
constexpr int kDefaultFunctions[CTabletDialog::kPuckButtons] = {1, 3, 2, 4};
constexpr const char* kFunctions[] = {"Straight", "Curve", "Enter", "Move Menu", "None"};
constexpr const char* kDefaultScale = "1.00";
constexpr int kDefaultPort = 2;

} // namespace

CTabletDialog::CTabletDialog(const OptionEffects& effects) : COptionPage(kCaption), m_effects(effects)
{
    m_presentBox = new QCheckBox("Tablet Present", this);
    m_soundBox = new QCheckBox("Sound", this);

    m_tabletSettings = new QWidget(this);
    auto* settings = new QGridLayout(m_tabletSettings);
    settings->setContentsMargins(0, 0, 0, 0);
    m_portList = new QComboBox(m_tabletSettings);
    for (int port = 1; port <= kPortCount; ++port)
        m_portList->addItem(QString::number(port));
    m_scaleEdit = new QLineEdit(m_tabletSettings);
    m_scaleEdit->setMaximumWidth(80);
    settings->addWidget(new QLabel("COM Port", m_tabletSettings), 0, 0);
    settings->addWidget(m_portList, 0, 1);
    settings->addWidget(new QLabel("Scale Factor", m_tabletSettings), 1, 0);
    settings->addWidget(m_scaleEdit, 1, 1);

    auto* mapping = new QGroupBox("Puck Button Mapping", m_tabletSettings);
    auto* grid = new QGridLayout(mapping);
    grid->addWidget(new QLabel("Button", mapping), 0, 0);
    grid->addWidget(new QLabel("Function", mapping), 0, 1);
    for (int button = 0; button < kPuckButtons; ++button) {
        auto* list = new QComboBox(mapping);
        for (const char* function : kFunctions)
            list->addItem(function);
        grid->addWidget(new QLabel(QString::number(button + 1), mapping), button + 1, 0);
        grid->addWidget(list, button + 1, 1);
        m_buttonLists[static_cast<std::size_t>(button)] = list;
        connect(list, &QComboBox::activated, this, [this] { SetModified(); });
    }
    settings->addWidget(mapping, 2, 0, 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_presentBox);
    layout->addWidget(m_soundBox);
    layout->addWidget(m_tabletSettings);
    layout->addStretch();

    connect(m_presentBox, &QCheckBox::clicked, this, [this] {
        m_bPresent = m_presentBox->isChecked();
        UpdateEnabled();
        SetModified();
    });
    connect(m_soundBox, &QCheckBox::clicked, this, [this] {
        m_bSound = m_soundBox->isChecked();
        SetModified();
    });
    connect(m_portList, &QComboBox::activated, this, [this] { SetModified(); });
    connect(m_scaleEdit, &QLineEdit::textEdited, this, [this] { SetModified(); });
}

void CTabletDialog::OnInitDialog()
{
    const SettingsProfile& profile = CurrentHost().Profile();
    using namespace ProfileSection;
    m_bPresent = profile.GetInt(kDigitizingTablet, "Present", 0) != 0;
    m_bSound = profile.GetInt(kDigitizing, "Sound", 1) != 0;
    m_strScale = profile.GetString(kDigitizingTablet, "Scale", kDefaultScale);
    m_nPort = profile.GetInt(kDigitizingTablet, "Port", kDefaultPort) - 1;
    if (m_nPort < 0 || m_nPort >= kPortCount)
        m_nPort = kDefaultPort - 1;
    for (int button = 0; button < kPuckButtons; ++button)
        m_buttons[static_cast<std::size_t>(button)]
            = profile.GetInt(kPuckSection, kButtonKeys[button], kDefaultFunctions[button]) - 1;
    for (int& function : m_buttons)
        if (function < 0 || function >= static_cast<int>(std::size(kFunctions)))
            function = static_cast<int>(std::size(kFunctions)) - 1;
    UpdateData(false);
}

bool CTabletDialog::UpdateData(bool save)
{
    if (save) {
        m_bPresent = m_presentBox->isChecked();
        m_bSound = m_soundBox->isChecked();
        m_strScale = m_scaleEdit->text().toStdString();
        m_nPort = m_portList->currentIndex();
        for (std::size_t button = 0; button < m_buttons.size(); ++button)
            m_buttons[button] = m_buttonLists[button]->currentIndex();
        return true;
    }
    m_presentBox->setChecked(m_bPresent);
    m_soundBox->setChecked(m_bSound);
    m_scaleEdit->setText(QString::fromStdString(m_strScale));
    m_portList->setCurrentIndex(m_nPort);
    for (std::size_t button = 0; button < m_buttons.size(); ++button)
        m_buttonLists[button]->setCurrentIndex(m_buttons[button]);
    UpdateEnabled();
    return true;
}

void CTabletDialog::UpdateEnabled()
{
    m_tabletSettings->setEnabled(m_bPresent);
}

bool CTabletDialog::OnApply()
{
    SettingsProfile& profile = CurrentHost().Profile();
    using namespace ProfileSection;
    profile.WriteInt(kDigitizingTablet, "Present", m_bPresent ? 1 : 0);
    profile.WriteInt(kDigitizingTablet, "Port", m_nPort + 1);
    profile.WriteInt(kDigitizing, "Sound", m_bSound ? 1 : 0);
    profile.WriteString(kDigitizingTablet, "Scale", m_strScale);
    for (int button = 0; button < kPuckButtons; ++button)
        profile.WriteInt(kPuckSection, kButtonKeys[button], m_buttons[static_cast<std::size_t>(button)] + 1);
    const bool applied = COptionPage::OnApply();
    if (m_effects.tabletChanged)
        m_effects.tabletChanged(m_bPresent);
    return applied;
}

} // namespace corvantia
