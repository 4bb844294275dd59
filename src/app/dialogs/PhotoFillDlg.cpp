#include "app/dialogs/PhotoFillDlg.h"

#include "platform/settings/SettingsProfile.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace corvantia {
namespace {

constexpr const char* kSection = "Settings";
constexpr const char* kBrightnessKey = "EpfBrightness";
constexpr const char* kHideKey = "EpfHideGraphic";
constexpr const char* kSizeKey = "EpfElementSize";
constexpr const char* kAcrossKey = "EpfElementX";
constexpr const char* kDepthKey = "EpfColorDepth";
constexpr const char* kBorderKey = "EpfOutlineColumn";
constexpr const char* kBorderWidthKey = "EpfColumnWidth";
constexpr const char* kLinearKey = "EpfLinearDist";
constexpr const char* kEqualizeKey = "EpfEqualizeContrast";

struct ElementSize {
    const char* text;
    int points;
};
constexpr ElementSize kSizes[] = {{"Small Element (16pt.)", 16}, {"Medium Element (24pt.)", 24},
    {"Large Element (32pt.)", 32}, {"Extra Large Element (40pt.)", 40}};
constexpr int kDefaultSize = 24;
constexpr int kDefaultAcross = 60;
constexpr int kMaxElements = 1000;
constexpr int kBrightnessRange = 100;
constexpr int kDefaultBorderWidth = 24;
constexpr int kMaxBorderWidth = 200;

/// The elements down that keep the picture's proportions for a count across.
int DownFor(int across, int width, int height)
{
    if (width <= 0)
        return across;
    return std::clamp(static_cast<int>(std::lround(static_cast<double>(across) * height / width)), 1, kMaxElements);
}

} // namespace

CCreateDsgnProp::CCreateDsgnProp(SettingsProfile& profile, const PhotoFillSettings& settings, QWidget* parent)
    : QDialog(parent), m_profile(profile), m_settings(settings)
{
    setWindowTitle(QStringLiteral("Photo Fill"));
    auto* layout = new QVBoxLayout(this);

    auto* kind = new QGroupBox(QStringLiteral("Picture"), this);
    auto* kindLayout = new QVBoxLayout(kind);
    m_colour = new QRadioButton(QStringLiteral("Color"), kind);
    m_blackAndWhite = new QRadioButton(QStringLiteral("Black and white"), kind);
    m_equalize = new QCheckBox(QStringLiteral("Equalize Contrast"), kind);
    m_linear = new QCheckBox(QStringLiteral("Linear Distribution"), kind);
    for (QWidget* widget : {static_cast<QWidget*>(m_colour), static_cast<QWidget*>(m_blackAndWhite),
             static_cast<QWidget*>(m_equalize), static_cast<QWidget*>(m_linear)})
        kindLayout->addWidget(widget);
    layout->addWidget(kind);

    auto* form = new QFormLayout;
    m_across = new QSpinBox(this);
    m_down = new QSpinBox(this);
    for (QSpinBox* box : {m_across, m_down})
        box->setRange(1, kMaxElements);
    auto* counts = new QHBoxLayout;
    counts->addWidget(m_across);
    counts->addWidget(m_down);
    form->addRow(QStringLiteral("Design Element Count:"), counts);
    m_size = new QComboBox(this);
    for (const ElementSize& size : kSizes)
        m_size->addItem(QString::fromUtf8(size.text), size.points);
    form->addRow(QStringLiteral("Element Size:"), m_size);
    m_brightness = new QSlider(Qt::Horizontal, this);
    m_brightness->setRange(-kBrightnessRange, kBrightnessRange);
    form->addRow(QStringLiteral("Brightness:"), m_brightness);
    layout->addLayout(form);

    m_hide = new QCheckBox(QStringLiteral("Hide Graphic On Completion"), this);
    m_border = new QCheckBox(QStringLiteral("Automatic column outline"), this);
    m_borderWidth = new QSpinBox(this);
    m_borderWidth->setRange(1, kMaxBorderWidth);
    layout->addWidget(m_hide);
    layout->addWidget(m_border);
    auto* widthForm = new QFormLayout;
    widthForm->addRow(QStringLiteral("Column Width (pts):"), m_borderWidth);
    layout->addLayout(widthForm);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // What the user chose last time; the picture's kind decides the colour choice.
    const bool blackAndWhite = settings.colourDepth == PhotoFillSettings::kBlackAndWhite;
    (blackAndWhite ? m_blackAndWhite : m_colour)->setChecked(true);
    m_equalize->setChecked(m_profile.GetInt(kSection, kEqualizeKey, 0) != 0);
    m_linear->setChecked(m_profile.GetInt(kSection, kLinearKey, 0) != 0);
    const int across = std::clamp(m_profile.GetInt(kSection, kAcrossKey, kDefaultAcross), 1,
        std::max(1, std::min(kMaxElements, settings.pictureWidth)));
    m_across->setValue(across);
    m_down->setValue(DownFor(across, settings.pictureWidth, settings.pictureHeight));
    const int size = m_profile.GetInt(kSection, kSizeKey, kDefaultSize);
    m_size->setCurrentIndex(std::max(0, m_size->findData(size)));
    m_brightness->setValue(
        std::clamp(m_profile.GetInt(kSection, kBrightnessKey, 0), -kBrightnessRange, kBrightnessRange));
    m_hide->setChecked(m_profile.GetInt(kSection, kHideKey, 0) != 0);
    m_border->setChecked(m_profile.GetInt(kSection, kBorderKey, 0) != 0);
    m_borderWidth->setValue(
        std::clamp(m_profile.GetInt(kSection, kBorderWidthKey, kDefaultBorderWidth), 1, kMaxBorderWidth));

    connect(m_colour, &QRadioButton::toggled, this, [this] { UpdateColourChoices(); });
    connect(m_border, &QCheckBox::toggled, m_borderWidth, &QWidget::setEnabled);
    connect(m_across, &QSpinBox::valueChanged, this, [this] { FollowAcross(); });
    connect(m_down, &QSpinBox::valueChanged, this, [this] { FollowDown(); });
    m_borderWidth->setEnabled(m_border->isChecked());
    UpdateColourChoices();
}

void CCreateDsgnProp::UpdateColourChoices()
{
    const bool grey = m_blackAndWhite->isChecked();
    m_equalize->setEnabled(grey);
    m_linear->setEnabled(grey);
}

void CCreateDsgnProp::FollowAcross()
{
    if (m_following)
        return;
    m_following = true;
    m_down->setValue(DownFor(m_across->value(), m_settings.pictureWidth, m_settings.pictureHeight));
    m_following = false;
}

void CCreateDsgnProp::FollowDown()
{
    if (m_following)
        return;
    m_following = true;
    m_across->setValue(DownFor(m_down->value(), m_settings.pictureHeight, m_settings.pictureWidth));
    m_following = false;
}

PhotoFillSettings CCreateDsgnProp::Settings() const
{
    PhotoFillSettings chosen = m_settings;
    const bool grey = m_blackAndWhite->isChecked();
    chosen.colourDepth = grey ? PhotoFillSettings::kBlackAndWhite : PhotoFillSettings::kColour;
    chosen.equalizeContrast = grey && m_equalize->isChecked();
    chosen.linearDistribution = grey && m_linear->isChecked();
    chosen.elementsAcross = m_across->value();
    chosen.elementsDown = m_down->value();
    chosen.elementSize = m_size->currentData().toInt();
    chosen.brightness = m_brightness->value();
    chosen.hidePicture = m_hide->isChecked();
    chosen.columnBorder = m_border->isChecked();
    chosen.columnWidth = m_borderWidth->value();
    return chosen;
}

void CCreateDsgnProp::done(int result)
{
    if (result == QDialog::Accepted) {
        const PhotoFillSettings chosen = Settings();
        m_profile.WriteInt(kSection, kBrightnessKey, chosen.brightness);
        m_profile.WriteInt(kSection, kHideKey, chosen.hidePicture ? 1 : 0);
        m_profile.WriteInt(kSection, kSizeKey, chosen.elementSize);
        m_profile.WriteInt(kSection, kAcrossKey, chosen.elementsAcross);
        m_profile.WriteInt(kSection, kDepthKey, chosen.colourDepth);
        m_profile.WriteInt(kSection, kBorderKey, chosen.columnBorder ? 1 : 0);
        m_profile.WriteInt(kSection, kBorderWidthKey, chosen.columnWidth);
        m_profile.WriteInt(kSection, kLinearKey, chosen.linearDistribution ? 1 : 0);
        m_profile.WriteInt(kSection, kEqualizeKey, chosen.equalizeContrast ? 1 : 0);
    }
    QDialog::done(result);
}

bool PhotoFillSheetPage::Ask(PhotoFillSettings& settings)
{
    CCreateDsgnProp sheet(m_profile, settings, QApplication::activeWindow());
    if (sheet.exec() != QDialog::Accepted)
        return false;
    settings = sheet.Settings();
    return true;
}

} // namespace corvantia
