#include "app/panels/options/EditProp.h"

#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace corvantia {

namespace {

namespace Key {
constexpr std::string_view kPointSize = "PointSize";
constexpr std::string_view kConstraintAngle = "ConstraintLinex1000";
constexpr std::string_view kAutoScroll = "AutoScroll";
constexpr std::string_view kAutoScrollSpeed = "AutoScrollSpeed";
constexpr std::string_view kCursor = "Digitizing_Cursor";
} // namespace Key

constexpr int kDefaultPointSize = 12;
/// The angle is stored in thousandths of a degree.
constexpr double kAngleScale = 1000.0;
constexpr int kDefaultAngle = 15000;

/// The cursor buttons in the order they are laid out, with the value each stands for.
constexpr std::array<std::pair<const char*, int>, CEditProp::kCursorCount> kCursorButtons = {{
    {"Small Crosshair", CEditProp::kSmallCrosshair},
    {"Large Crosshair", CEditProp::kLargeCrosshair},
    {"Small Eye Crosshair", CEditProp::kSmallEyeCrosshair},
    {"Large Eye Crosshair", CEditProp::kLargeEyeCrosshair},
    {"Arrow", CEditProp::kArrow},
    {"Full Screen Crosshair", CEditProp::kFullScreenCrosshair},
}};

} // namespace

CEditProp::CEditProp(const OptionEffects& effects) : COptionPage(kCaption), m_effects(effects)
{
    auto* points = new QGroupBox(" Point Size ", this);
    auto* pointsRow = new QHBoxLayout(points);
    m_pointSize = new QSlider(Qt::Horizontal, points);
    m_pointSize->setRange(kMinimumPointSize, kMaximumPointSize);
    pointsRow->addWidget(new QLabel("Small", points));
    pointsRow->addWidget(m_pointSize);
    pointsRow->addWidget(new QLabel("Large", points));

    auto* angleRow = new QHBoxLayout;
    m_angleEdit = new QLineEdit(this);
    m_angleEdit->setMaximumWidth(80);
    angleRow->addWidget(new QLabel("Constrained Line Angle", this));
    angleRow->addWidget(m_angleEdit);
    angleRow->addWidget(new QLabel("degrees", this));
    angleRow->addStretch();

    auto* scroll = new QGroupBox(" Auto Scroll ", this);
    auto* scrollRow = new QHBoxLayout(scroll);
    m_autoScrollBox = new QCheckBox("Enable Auto Scroll", scroll);
    m_speedEdit = new QLineEdit(scroll);
    m_speedEdit->setMaximumWidth(60);
    scrollRow->addWidget(m_autoScrollBox);
    scrollRow->addWidget(new QLabel("Speed:", scroll));
    scrollRow->addWidget(m_speedEdit);
    scrollRow->addStretch();

    auto* cursors = new QGroupBox(" Digitizing Cursors ", this);
    auto* cursorGrid = new QGridLayout(cursors);
    m_cursors = new QButtonGroup(this);
    int place = 0;
    for (const auto& [text, value] : kCursorButtons) {
        auto* button = new QRadioButton(text, cursors);
        m_cursors->addButton(button, value);
        cursorGrid->addWidget(button, place / 2, place % 2);
        ++place;
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(points);
    layout->addLayout(angleRow);
    layout->addWidget(scroll);
    layout->addWidget(cursors);
    layout->addStretch();

    connect(m_cursors, &QButtonGroup::idClicked, this, [this](int value) {
        m_nCursor = value;
        SetModified();
    });
    connect(m_autoScrollBox, &QCheckBox::clicked, this, [this] {
        m_bAutoScroll = m_autoScrollBox->isChecked();
        m_nPointSize = m_pointSize->value();
        SetModified();
    });
    connect(m_pointSize, &QSlider::sliderReleased, this, [this] {
        m_nPointSize = m_pointSize->value();
        SetModified();
    });
    // Keys and clicks beside the handle move the slider without a release.
    connect(m_pointSize, &QSlider::actionTriggered, this, [this] { SetModified(); });
    for (QLineEdit* edit : {m_angleEdit, m_speedEdit})
        connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
}

void CEditProp::OnInitDialog()
{
    const SettingsProfile& profile = CurrentHost().Profile();
    using ProfileSection::kOptions;
    m_nPointSize = profile.GetInt(kOptions, Key::kPointSize, kDefaultPointSize);
    m_dConstraintAngle = profile.GetInt(kOptions, Key::kConstraintAngle, kDefaultAngle) / kAngleScale;
    m_bAutoScroll = profile.GetInt(kOptions, Key::kAutoScroll, 1) != 0;
    m_nAutoScrollSpeed = profile.GetInt(kOptions, Key::kAutoScrollSpeed, 7);
    m_nCursor = profile.GetInt(kOptions, Key::kCursor, kArrow);
    if (!m_cursors->button(m_nCursor))
        m_nCursor = kArrow;
    UpdateData(false);
}

bool CEditProp::UpdateData(bool save)
{
    if (!ExchangeDouble(*m_angleEdit, save, m_dConstraintAngle, kMinimumAngle, kMaximumAngle)
        || !ExchangeInt(*m_speedEdit, save, m_nAutoScrollSpeed, kMinimumSpeed, kMaximumSpeed))
        return false;
    if (save) {
        m_bAutoScroll = m_autoScrollBox->isChecked();
        m_nPointSize = m_pointSize->value();
    } else {
        m_autoScrollBox->setChecked(m_bAutoScroll);
        m_pointSize->setValue(m_nPointSize);
        m_cursors->button(m_nCursor)->setChecked(true);
    }
    return true;
}

bool CEditProp::OnApply()
{
    SettingsProfile& profile = CurrentHost().Profile();
    using ProfileSection::kOptions;
    profile.WriteInt(kOptions, Key::kPointSize, m_nPointSize);
    profile.WriteInt(kOptions, Key::kConstraintAngle, static_cast<int>(std::lround(m_dConstraintAngle * kAngleScale)));
    profile.WriteInt(kOptions, Key::kCursor, m_nCursor);
    profile.WriteInt(kOptions, Key::kAutoScroll, m_bAutoScroll ? 1 : 0);
    profile.WriteInt(kOptions, Key::kAutoScrollSpeed, m_nAutoScrollSpeed);
    if (m_effects.viewOptionsChanged)
        m_effects.viewOptionsChanged();
    return COptionPage::OnApply();
}

} // namespace corvantia
