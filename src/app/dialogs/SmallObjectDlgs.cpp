/*
 * Implements three small dialogs: lock stitch style, monogram letter sizes, and fabric adjustment.
 * Their members hold the values a caller sets before exec and reads after OK, with -1 meaning no
 * choice in the radio groups. Lengths are kept in points and converted through the host's
 * measurements when shown or read. The fabric dialog also keeps its on/off switch in the host's
 * profile, loading it in exec and writing it in accept.
 */
#include "app/dialogs/SmallObjectDlgs.h"

#include "objects/core/ties/TieBuilder.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/units/Measurements.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvantia {

namespace {

// Lock stitch style pictures: a straight run with the tie of one style sewn in front of it.
constexpr int kPictureWidth = 160;
constexpr int kPictureHeight = 44;
constexpr int kPictureMargin = 6;
constexpr int kSampleStitches = 8;
constexpr double kSampleStitchLength = 30.0;
constexpr double kSampleTieWidth = 45.0;
constexpr QRgb kRunColour = 0xFF606060;
constexpr QRgb kTieColour = 0xFFC02020;

// Eight stitches need nine points: they lie on the x axis from 0 to 8 * 30 = 240.
std::vector<CExpandedPoint> SampleRun()
{
    std::vector<CExpandedPoint> run;
    for (int i = 0; i <= kSampleStitches; ++i)
        run.emplace_back(0, CPoint2D{i * kSampleStitchLength, 0.0});
    return run;
}

// Builds the tie for the sample run, finds the box around both, and scales it into the picture.
// Being a QPixmap, the picture needs a running GUI application.
QPixmap TieStylePicture(int style)
{
    const std::vector<CExpandedPoint> run = SampleRun();
    std::vector<CExpandedPoint> tie;
    BuildBuiltInTieIn(run, TieSettings{style, kSampleTieWidth, 0}, nullptr, tie);
    // The box starts with the whole run and a height of 2, so neither divisor below can be zero
    // even when the tie adds no points.
    double left = 0.0, right = run.back().GetX2D(), top = -1.0, bottom = 1.0;
    for (const CExpandedPoint& p : tie) {
        left = std::min(left, p.GetX2D());
        right = std::max(right, p.GetX2D());
        top = std::min(top, p.GetY2D());
        bottom = std::max(bottom, p.GetY2D());
    }
    // The smaller of the two scales keeps the proportions and fits both directions. For the bare
    // run, width allows (160 - 12) / 240, about 0.62, and height (44 - 12) / 2 = 16, so 0.62 is
    // used.
    const double scale = std::min((kPictureWidth - 2.0 * kPictureMargin) / (right - left),
        (kPictureHeight - 2.0 * kPictureMargin) / std::max(bottom - top, 1.0));
    // Y is subtracted from the middle because pixel rows grow downwards while larger Y values are
    // to appear higher up.
    const auto at = [&](const CExpandedPoint& p) {
        return QPointF(kPictureMargin + (p.GetX2D() - left) * scale,
            kPictureHeight / 2.0 - (p.GetY2D() - (top + bottom) / 2.0) * scale);
    };
    QPixmap picture(kPictureWidth, kPictureHeight);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto drawStitches = [&](const std::vector<CExpandedPoint>& points, QRgb colour) {
        painter.setPen(QPen(QColor::fromRgba(colour), 1.5));
        for (std::size_t i = 1; i < points.size(); ++i)
            painter.drawLine(at(points[i - 1]), at(points[i]));
        for (const CExpandedPoint& p : points)
            painter.drawEllipse(at(p), 1.5, 1.5);
    };
    // The run is drawn first so that the tie stays visible where they overlap.
    drawStitches(run, kRunColour);
    drawStitches(tie, kTieColour);
    return picture;
}

// The position of a name is the button id and thus the value of m_nFabric, so reordering the names
// changes what a stored number means.
constexpr const char* kFabricNames[CFabricAdjustDlg::kFabricCount]
    = {"Light Knit", "Medium Knit", "Heavy Knit", "Fleece", "Medium Terry", "Heavy Terry", "Wovens"};
constexpr const char* kFabricAdjustKey = "FabricAdjust";
constexpr const char* kRangeNote
    = "Please refer to the alphabet code sheet for recommended minimum and maximum letter height values.";

void ShowRangeMessage(const std::string& text, QLineEdit& edit)
{
    // Focus and selection follow the message, so the user's next keystroke replaces the rejected
    // text.
    CurrentPrompts().Ask({text, PromptButtons::Ok, PromptIcon::Warning, 0, {}});
    edit.setFocus();
    edit.selectAll();
}

QString DisplayText(int kind, double points)
{
    std::string text;
    CurrentHost().Units().FromPoints(kind, points, &text, false);
    return QString::fromStdString(text);
}

/// Reads a number in the kind's display unit and holds it to the limits; false, with the range message, when it
/// is none or outside them.
bool TakeValue(QLineEdit& edit, double low, double high, double& value)
{
    bool ok = false;
    const double read = edit.text().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(read) || read < low || read > high) {
        ShowRangeMessage("Please enter a number between " + QString::number(low).toStdString() + " and "
                + QString::number(high).toStdString() + ".",
            edit);
        return false;
    }
    // The value is written only on success, so a caller's variable keeps its content after a
    // failure.
    value = read;
    return true;
}

QDialogButtonBox* OkCancel(QDialog& dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    // accept is virtual, so connecting to QDialog::accept still reaches the override of the dialog
    // passed in.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace

// Lock stitch styles

CLockStStyleDlg::CLockStStyleDlg(QWidget* parent) : QDialog(parent), m_styles(new QButtonGroup(this))
{
    setWindowTitle(tr("Lock Stitch Styles"));
    auto* grid = new QGridLayout;
    for (int style = 0; style < kStyleCount; ++style) {
        auto* button = new QRadioButton(tr("Style %1").arg(style + 1), this);
        // Ids run from 0 while the captions run from 1: "Style 1" has id 0. The id is also the
        // style number given to the tie builder for the picture.
        m_styles->addButton(button, style);
        auto* picture = new QLabel(this);
        picture->setPixmap(TieStylePicture(style));
        picture->setFrameShape(QFrame::Box);
        grid->addWidget(button, style, 0);
        grid->addWidget(picture, style, 1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(OkCancel(*this));
}

void CLockStStyleDlg::SetStyle(int style)
{
    // Any number out of range becomes -1, which matches no button id, so the loop below clears
    // them all.
    m_nStyle = style >= 0 && style < kStyleCount ? style : -1;
    // A radio group without exclusivity can show no choice at all.
    m_styles->setExclusive(false);
    for (QAbstractButton* button : m_styles->buttons())
        button->setChecked(m_styles->id(button) == m_nStyle);
    // Exclusivity has to come back, or the user could check several styles at once.
    m_styles->setExclusive(true);
}

// The style must be from 0 to kStyleCount - 1, since the group has no button for any other id.
QRadioButton& CLockStStyleDlg::StyleButton(int style) const
{
    return *static_cast<QRadioButton*>(m_styles->button(style));
}

void CLockStStyleDlg::accept()
{
    // checkedId is -1 when nothing is checked, the same mark for no choice that SetStyle uses.
    m_nStyle = m_styles->checkedId();
    QDialog::accept();
}

// Monogram

CMonogramDlg::CMonogramDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName("CMonogramDlg");
    setWindowTitle(tr("Monogram"));
    const CMeasurements& units = CurrentHost().Units();
    const QString heightUnit = QString::fromStdString(units.GetUnitsText(PV_LETTER_HT));
    const QString densityUnit = QString::fromStdString(units.GetUnitsText(PV_DENSITY));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Height"), this), 0, 1);
    grid->addWidget(new QLabel(tr("Density (points)"), this), 0, 3);
    // Grid row 0 holds the headings, so letter 0 sits in row 1 and is captioned "1".
    for (int letter = 0; letter < 3; ++letter) {
        const auto i = static_cast<std::size_t>(letter);
        m_heights[i] = new QLineEdit(this);
        m_densities[i] = new QLineEdit(this);
        grid->addWidget(new QLabel(QString::number(letter + 1), this), letter + 1, 0);
        grid->addWidget(m_heights[i], letter + 1, 1);
        grid->addWidget(new QLabel(heightUnit, this), letter + 1, 2);
        grid->addWidget(m_densities[i], letter + 1, 3);
        grid->addWidget(new QLabel(densityUnit, this), letter + 1, 4);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(OkCancel(*this));
}

int CMonogramDlg::exec()
{
    // The fields are refilled from the members on every run, which discards text left over from a
    // cancelled one. Locked heights are still shown but cannot be edited.
    for (std::size_t i = 0; i < m_heights.size(); ++i) {
        m_heights[i]->setText(DisplayText(PV_LETTER_HT, m_dHeight[i]));
        m_heights[i]->setEnabled(!m_bHeightsLocked);
        m_densities[i]->setText(DisplayText(PV_DENSITY, m_dDensity[i]));
    }
    return QDialog::exec();
}

void CMonogramDlg::accept()
{
    const CMeasurements& units = CurrentHost().Units();
    // The height limits are kept in points, but TakeValue compares the number as typed, so they
    // are converted to the display unit first.
    const double lowest = units.FromPoints(PV_LETTER_HT, kLowestHeight, nullptr, false);
    const double highest = units.FromPoints(PV_LETTER_HT, kHighestHeight, nullptr, false);
    std::array<double, 3> heights{};
    std::array<double, 3> densities{};
    // Everything is read into local arrays before any member changes: if the third letter is
    // wrong, the first two are not stored either and the dialog stays open. The first bad field
    // ends the check, so only one message appears per attempt.
    for (std::size_t i = 0; i < heights.size(); ++i) {
        if (!TakeValue(*m_densities[i], 0.0, kHighestDensity, densities[i]))
            return;
        if (!m_bHeightsLocked && !TakeValue(*m_heights[i], lowest, highest, heights[i]))
            return;
    }
    for (std::size_t i = 0; i < heights.size(); ++i) {
        // Locked heights were never read and their array entries are still 0, so they must not be
        // stored.
        if (!m_bHeightsLocked)
            m_dHeight[i] = units.ToPoints(PV_LETTER_HT, heights[i]);
        m_dDensity[i] = units.ToPoints(PV_DENSITY, densities[i]);
    }
    QDialog::accept();
}

// Fabric adjust

QString LetterRangeCaption(int range)
{
    // Each bound is divided by the points in one display unit: if a unit had 72 points, a bound of
    // 36 would show as "0.50". Range r runs from bound r to bound r + 1, so the table needs one
    // more entry than there are ranges. The last range gets a "+" to show that it is open at the
    // top.
    const CMeasurements& units = CurrentHost().Units();
    const double pointsPerUnit = units.ToPoints(PV_LETTER_HT, 1.0);
    const auto shown = [pointsPerUnit](double points) {
        return QString::asprintf("%.2f", static_cast<double>(static_cast<float>(points / pointsPerUnit)));
    };
    const auto r = static_cast<std::size_t>(range);
    const bool last = range == CFabricAdjustDlg::kRangeCount - 1;
    return shown(CFabricAdjustDlg::kRangeBounds[r]) + " - " + shown(CFabricAdjustDlg::kRangeBounds[r + 1])
        + (last ? "+ " : " ") + QString::fromStdString(units.GetUnitsText(PV_LETTER_HT));
}

CFabricAdjustDlg::CFabricAdjustDlg(QWidget* parent)
    : QDialog(parent), m_fabrics(new QButtonGroup(this)), m_ranges(new QButtonGroup(this))
{
    setObjectName("CFabricAdjustDlg");
    setWindowTitle(tr("Fabric Adjust"));
    auto* fabrics = new QGroupBox(tr(" Fabric "), this);
    auto* fabricColumn = new QVBoxLayout(fabrics);
    for (int fabric = 0; fabric < kFabricCount; ++fabric) {
        auto* button = new QRadioButton(tr(kFabricNames[fabric]), fabrics);
        m_fabrics->addButton(button, fabric);
        fabricColumn->addWidget(button);
    }
    auto* ranges = new QGroupBox(tr(" Letter Size Range "), this);
    auto* rangeColumn = new QVBoxLayout(ranges);
    for (int range = 0; range < kRangeCount; ++range) {
        // The captions are made once, in the unit current at construction.
        auto* button = new QRadioButton(LetterRangeCaption(range), ranges);
        m_ranges->addButton(button, range);
        rangeColumn->addWidget(button);
    }
    auto* note = new QLabel(tr(kRangeNote), ranges);
    note->setWordWrap(true);
    rangeColumn->addWidget(note);
    rangeColumn->addStretch();
    m_use = new QCheckBox(tr("Use Fabric Adjust"), this);
    auto* columns = new QHBoxLayout;
    columns->addWidget(fabrics);
    columns->addWidget(ranges, 1);
    QDialogButtonBox* buttons = OkCancel(*this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(m_use);
    layout->addWidget(buttons);
    // These signals report clicks, not setChecked, so showing the stored choices in exec does not
    // run the handlers and enable OK.
    connect(m_fabrics, &QButtonGroup::idClicked, this, &CFabricAdjustDlg::ChooseFabric);
    connect(m_ranges, &QButtonGroup::idClicked, this, &CFabricAdjustDlg::ChooseRange);
    connect(m_use, &QCheckBox::clicked, this, &CFabricAdjustDlg::SwitchAdjust);
}

QRadioButton& CFabricAdjustDlg::FabricButton(int fabric) const
{
    return *static_cast<QRadioButton*>(m_fabrics->button(fabric));
}

QRadioButton& CFabricAdjustDlg::RangeButton(int range) const
{
    return *static_cast<QRadioButton*>(m_ranges->button(range));
}

namespace {

/// Shows the choice of a radio group, or none.
void ShowChoice(QButtonGroup& group, int chosen)
{
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted while
    // the states are set. A choice of -1 matches no id and leaves the group empty.
    group.setExclusive(false);
    for (QAbstractButton* button : group.buttons())
        button->setChecked(group.id(button) == chosen);
    group.setExclusive(true);
}

} // namespace

// Fabric and range come from the members, but the switch is read anew from the profile on every
// run and replaces whatever m_bUseFabricAdjust held; a missing entry counts as off.
int CFabricAdjustDlg::exec()
{
    ShowChoice(*m_fabrics, m_nFabric);
    ShowChoice(*m_ranges, m_nLetterRange);
    m_bUseFabricAdjust = CurrentHost().Profile().GetInt(ProfileSection::kOptions, kFabricAdjustKey, 0) != 0;
    m_use->setChecked(m_bUseFabricAdjust);
    EnableChoices(m_bUseFabricAdjust);
    // OK waits for a change: either a click that leaves both groups with a choice, or a click on
    // the switch.
    m_ok->setEnabled(false);
    return QDialog::exec();
}

void CFabricAdjustDlg::EnableChoices(bool enable)
{
    for (QButtonGroup* group : {m_fabrics, m_ranges})
        for (QAbstractButton* button : group->buttons())
            button->setEnabled(enable);
}

void CFabricAdjustDlg::ChooseFabric(int fabric)
{
    m_nFabric = fabric;
    // One choice is not enough: fabric 2 with the range still at -1 keeps OK disabled.
    m_ok->setEnabled(m_nFabric >= 0 && m_nLetterRange >= 0);
}

void CFabricAdjustDlg::ChooseRange(int range)
{
    m_nLetterRange = range;
    m_ok->setEnabled(m_nFabric >= 0 && m_nLetterRange >= 0);
}

void CFabricAdjustDlg::SwitchAdjust()
{
    m_bUseFabricAdjust = m_use->isChecked();
    EnableChoices(m_bUseFabricAdjust);
    // Switching off drops both choices, in the members and on the buttons together, so the caller
    // does not read a fabric that is no longer shown.
    if (!m_bUseFabricAdjust) {
        m_nFabric = -1;
        m_nLetterRange = -1;
        ShowChoice(*m_fabrics, -1);
        ShowChoice(*m_ranges, -1);
    }
    // With both choices at -1 the test in ChooseFabric would keep OK disabled; enabling it here
    // lets switching off be confirmed.
    m_ok->setEnabled(true);
}

void CFabricAdjustDlg::accept()
{
    // Only the switch is kept in the profile, as 1 or 0; fabric and range stay in the members for
    // the caller. Cancel does not come through here, so the stored switch then keeps its old
    // value.
    CurrentHost().Profile().WriteInt(ProfileSection::kOptions, kFabricAdjustKey, m_bUseFabricAdjust ? 1 : 0);
    QDialog::accept();
}

} // namespace corvantia
