/*
 * Collects a relative move, turn and orientation in m_change and hands it over on Apply. Typed
 * amounts get there through UpdateData(true), while the orientation button changes m_change at
 * once. OnApply does not read the edits itself: it relies on the sheet, which calls
 * UpdateData(true) on the shown page before applying and on a page being left.
 */
#include "app/panels/classic/PositionProp.h"

#include "app/panels/classic/PageControls.h"
#include "document/pages/PageContext.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"

#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <numbers>

namespace corvantia {

namespace {

/// No value of the page is ever mixed; a blank edit reads as 0.
constexpr double kBlankIsZero = 0.0;

// Neither the row nor the label has a parent yet; Qt gives them one once the form joins the page's
// layout.
QHBoxLayout* WithUnit(QLineEdit* edit, const QString& unit)
{
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(new QLabel(unit));
    return row;
}

} // namespace

CPositionProp::CPositionProp() : COru4PropertyPage(kPageId, kCaption)
{
    const QString unit = QString::fromStdString(CurrentHost().Units().GetUnitsText(PV_DESIGN_SIZE));
    m_x = new QLineEdit(this);
    m_y = new QLineEdit(this);
    m_rotation = new QLineEdit(this);
    auto* form = new QFormLayout;
    form->addRow("X:", WithUnit(m_x, unit));
    form->addRow("Y:", WithUnit(m_y, unit));
    form->addRow("Rotate:", WithUnit(m_rotation, "degrees"));
    // textEdited fires for typing only, so the setText calls in UpdateData leave the page
    // unmodified.
    for (QLineEdit* edit : {m_x, m_y, m_rotation})
        connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });

    auto* group = new QGroupBox("Orientation", this);
    auto* groupLayout = new QVBoxLayout(group);
    m_orientation = new QPushButton(group);
    m_orientation->setIconSize(QSize(kPictureWidth, kPictureHeight));
    m_orientation->setIcon(OrientationPicture(0));
    groupLayout->addWidget(m_orientation, 0, Qt::AlignHCenter);
    connect(m_orientation, &QPushButton::clicked, this, [this] { NextOrientation(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(group);
    layout->addStretch();
}

QPixmap CPositionProp::OrientationPicture(int orientation)
{
    QPixmap picture(kPictureWidth, kPictureHeight);
    picture.fill(QPalette().color(QPalette::Button));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // With the origin at the centre the F turns and mirrors about its middle; the text rectangle
    // runs from -12.5 to 12.5 across and -12 to 12 down.
    painter.translate(kPictureWidth / 2.0, kPictureHeight / 2.0);
    // The design's y axis points up, the picture's down: a turn of the design shows the other way round.
    painter.rotate(-OrientationTurn(orientation) * 180.0 / std::numbers::pi);
    // QPainter applies the last transform first: the F is mirrored, then turned, then moved to the
    // centre. Swapping the two calls would reverse the turn of mirrored orientations.
    if (OrientationMirrors(orientation))
        painter.scale(-1.0, 1.0);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(kPictureHeight - 4);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(
        QRectF(-kPictureWidth / 2.0, -kPictureHeight / 2.0, kPictureWidth, kPictureHeight), Qt::AlignCenter, "F");
    return picture;
}

bool CPositionProp::IsPageSkipped() const
{
    const CPageContext& context = PageContext();
    const bool objectMode = context.mode == PageMode::kAllDesigns || context.mode == PageMode::kWholeDesign
        || context.mode == PageMode::kSelection;
    return !objectMode || !context.hasObjects;
}

bool CPositionProp::OnSetActive()
{
    COru4PropertyPage::OnSetActive();
    if (!m_bActivated) {
        m_bActivated = true;
        UpdateData(false);
    }
    return true;
}

void CPositionProp::NextOrientation()
{
    m_change.orientation = (m_change.orientation + 1) % kOrientationCount;
    m_orientation->setIcon(OrientationPicture(m_change.orientation));
    SetModified();
}

bool CPositionProp::UpdateData(bool save)
{
    if (!save) {
        m_x->setText(QString::number(m_change.offsetX));
        m_y->setText(QString::number(m_change.offsetY));
        m_rotation->setText(QString::number(m_change.rotation));
        return true;
    }
    // Values go straight into m_change and the first refused edit ends the reading: with a good X
    // and a bad Y, the new X is already stored when false comes back.
    return ExchangeNumber(*m_x, save, m_change.offsetX, kBlankIsZero)
        && ExchangeNumber(*m_y, save, m_change.offsetY, kBlankIsZero)
        && ExchangeNumber(*m_rotation, save, m_change.rotation, kBlankIsZero);
}

bool CPositionProp::OnApply()
{
    if (IsModified()) {
        if (ApplyPositionChange(m_change) == PositionResult::Cancelled)
            return false;
        // The amounts are relative: left in place, a move of 10 would be made again by the next
        // Apply, 20 in all.
        ResetChange();
    }
    return COru4PropertyPage::OnApply();
}

void CPositionProp::ResetChange()
{
    // Clearing comes first because UpdateData(false) fills the edits from m_change; it does not
    // touch the icon, which is therefore set here.
    m_change = PositionChange{};
    m_orientation->setIcon(OrientationPicture(0));
    UpdateData(false);
}

} // namespace corvantia
