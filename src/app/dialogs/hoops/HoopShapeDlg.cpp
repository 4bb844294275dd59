/*
 * Lets the user edit one hoop shape through a CHoopShapeEdit, which holds the values and does the
 * writing, while the dialog only moves text between them and the controls. Construction builds the
 * controls, then Initialise fills them through ExchangeIn and sets which are enabled. User changes
 * reach Changed, CountChanged or TypeChanged, which turn on the Apply button, and that button's
 * enabled state is the record of unsaved work. RunApply pulls the controls into the values with
 * ExchangeOut before calling the edit. The m_filling flag separates filling by code from typing by
 * the user.
 */
#include "app/dialogs/hoops/HoopShapeDlg.h"

#include "app/dialogs/hoops/HoopDialogFields.h"
#include "hoops/model/Hoop.h"
#include "hoops/tables/HoopTables.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace corvantia {
namespace {

constexpr const char* kPointNote
    = "NOTE:  Point coordinates should be entered in units of embroidery points (1/254 in.) and centered around an "
      "axis of (0,0).\n             Points should be entered in a counter clockwise fashion beginning with the "
      "lowest point.  If you have more than\n             one lowest point, enter the leftmost of these points.";

/// The custom points stand in rows of this many X and Y pairs.
constexpr int kPointsPerRow = 8;
constexpr int kPointFieldWidth = 56;

const char* Title(HoopShapeMode mode)
{
    // The title depends on the mode alone; a mode other than the outer hoop or the sew field gets
    // the general title.
    switch (mode) {
    case HoopShapeMode::OuterHoop:
        return "Outer Hoop Shape Definition";
    case HoopShapeMode::SewField:
        return "Sew Field Definition";
    default:
        return "Hoop Shape Definition";
    }
}

} // namespace

// The order matters: BuildLayout reads the mode from m_edit, and Initialise fills controls that
// BuildLayout has created. The signals are already connected when Initialise runs, so it relies on
// m_filling to keep them quiet.
CHoopShape::CHoopShape(CHoop& hoop, HoopShapeMode mode, const CMeasurements& units, QWidget* parent)
    : QDialog(parent), m_edit(std::make_unique<CHoopShapeEdit>(hoop, mode, units))
{
    setWindowTitle(Title(mode));
    BuildLayout(units);
    Initialise();
}

CHoopShape::~CHoopShape() = default;

void CHoopShape::BuildLayout(const CMeasurements& units)
{
    const bool sewField = m_edit->Mode() == HoopShapeMode::SewField;
    auto* layout = new QVBoxLayout(this);
    auto* shape = new QGridLayout;
    m_type = new QComboBox(this);
    shape->addWidget(new QLabel("Hoop Type:", this), 0, 0);
    shape->addWidget(m_type, 0, 1, 1, 3);
    const char* sizeLabels[2] = {"X Dimension", "Y Dimension"};
    const char* offsetLabels[2]
        = {sewField ? "X Sew Field Offset" : "X Hoop Offset", sewField ? "Y Sew Field Offset" : "Y Hoop Offset"};
    // Each axis takes two grid columns, a field and its unit text: X stands in columns 0 and 1, Y
    // in 2 and 3.
    for (int axis = 0; axis < 2; ++axis) {
        m_dimension[axis] = new QLineEdit(this);
        m_offset[axis] = new QLineEdit(this);
        m_offsetLabel[axis] = new QLabel(offsetLabels[axis], this);
        const int column = axis * 2;
        shape->addWidget(new QLabel(sizeLabels[axis], this), 1, column, 1, 2);
        shape->addWidget(m_dimension[axis], 2, column);
        shape->addWidget(new QLabel(HoopUnitText(units), this), 2, column + 1);
        shape->addWidget(m_offsetLabel[axis], 3, column, 1, 2);
        shape->addWidget(m_offset[axis], 4, column);
        shape->addWidget(new QLabel(HoopUnitText(units), this), 4, column + 1);
    }
    layout->addLayout(shape);

    auto* custom = new QGroupBox(this);
    auto* points = new QGridLayout(custom);
    m_count = new QLineEdit(custom);
    points->addWidget(new QLabel("Number of Custom Points", custom), 0, 0, 1, 4);
    points->addWidget(m_count, 0, 4, 1, 2);
    for (int i = 0; i < HoopShapeValues::kMaxPoints; ++i) {
        // The division comes first and is whole, so each group of eight points takes two grid
        // rows, labels above fields. Point 10 has i = 9: row 1 + 1 * 2 = 3 and column 1 * 2 = 2,
        // with its fields in row 4.
        const int row = 1 + i / kPointsPerRow * 2;
        const int column = i % kPointsPerRow * 2;
        for (int axis = 0; axis < 2; ++axis) {
            auto* field = new QLineEdit(custom);
            field->setMaximumWidth(kPointFieldWidth);
            m_points[i][axis] = field;
            points->addWidget(
                new QLabel(QStringLiteral("%1%2").arg(axis == 0 ? 'X' : 'Y').arg(i + 1), custom), row, column + axis);
            points->addWidget(field, row + 1, column + axis);
        }
    }
    layout->addWidget(custom);
    auto* note = new QLabel(kPointNote, this);
    layout->addWidget(note);

    auto* box = new QDialogButtonBox(this);
    m_reset = box->addButton("Reset To Default Sew Field", QDialogButtonBox::ResetRole);
    box->addButton(QDialogButtonBox::Ok);
    m_apply = box->addButton(QDialogButtonBox::Apply);
    box->addButton(QDialogButtonBox::Cancel);
    // The button is created in every mode and only hidden here, so m_reset is never null and
    // Enable can use it without asking for the mode.
    m_reset->setVisible(sewField);
    layout->addWidget(box);

    connect(box, &QDialogButtonBox::accepted, this, &CHoopShape::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CHoopShape::reject);
    // Apply and Reset buttons do not raise the box's accepted or rejected signals, so their clicks
    // are connected separately.
    connect(m_apply, &QPushButton::clicked, this, &CHoopShape::RunApply);
    connect(m_reset, &QPushButton::clicked, this, &CHoopShape::Reset);
    connect(m_type, &QComboBox::currentIndexChanged, this, &CHoopShape::TypeChanged);
    connect(m_count, &QLineEdit::textChanged, this, &CHoopShape::CountChanged);
    // The type and the point count have slots of their own because they also change which fields
    // are enabled; the remaining fields only mark the dialog as changed.
    for (QLineEdit* field : {m_dimension[0], m_dimension[1], m_offset[0], m_offset[1]})
        connect(field, &QLineEdit::textChanged, this, &CHoopShape::Changed);
    for (const auto& pair : m_points)
        for (QLineEdit* field : pair)
            connect(field, &QLineEdit::textChanged, this, &CHoopShape::Changed);
}

// Runs at construction and again after Reset, so it must bring the controls, their enabled state
// and the Apply button to a fresh start each time.
void CHoopShape::Initialise()
{
    // Adding the first entry to an empty combo box selects it and raises currentIndexChanged,
    // which would otherwise run TypeChanged before the values are shown.
    m_filling = true;
    FillHoopTypeList(*m_type, m_edit->OfferedTypeCount());
    m_filling = false;
    ExchangeIn();
    const bool editable = m_edit->Editable();
    const bool custom = m_edit->values.type == HOOP_TYPE_CUSTOM_SHAPE;
    // At most one of the two groups is enabled: sizes for a standard type, points for a custom
    // shape. Both stay disabled when the hoop is not editable.
    Enable(editable && !custom, editable && custom);
    m_apply->setEnabled(false);
}

void CHoopShape::ExchangeIn()
{
    // Without the flag, setting the count would run CountChanged, whose ExchangeOut would
    // overwrite the point values with the old field texts before the loop below shows them.
    m_filling = true;
    const HoopShapeValues& values = m_edit->values;
    // A type that is not in the list gives index -1, so nothing is selected and ExchangeOut later
    // stores type 0.
    m_type->setCurrentIndex(m_type->findData(values.type));
    m_dimension[0]->setText(HoopNumberText(values.xDimension));
    m_dimension[1]->setText(HoopNumberText(values.yDimension));
    m_offset[0]->setText(HoopNumberText(values.xOffset));
    m_offset[1]->setText(HoopNumberText(values.yOffset));
    m_count->setText(QString::number(values.pointCount));
    for (int i = 0; i < HoopShapeValues::kMaxPoints; ++i) {
        m_points[i][0]->setText(QString::number(values.x[i]));
        m_points[i][1]->setText(QString::number(values.y[i]));
    }
    m_filling = false;
}

// Takes all 32 point pairs, including the disabled ones beyond the count, so their texts survive
// when the count is lowered and raised again.
void CHoopShape::ExchangeOut()
{
    HoopShapeValues& values = m_edit->values;
    values.type = m_type->currentData().isValid() ? m_type->currentData().toInt() : 0;
    values.xDimension = HoopNumber(*m_dimension[0]);
    values.yDimension = HoopNumber(*m_dimension[1]);
    values.xOffset = HoopNumber(*m_offset[0]);
    values.yOffset = HoopNumber(*m_offset[1]);
    values.pointCount = HoopWholeNumber(*m_count);
    for (int i = 0; i < HoopShapeValues::kMaxPoints; ++i) {
        values.x[i] = HoopWholeNumber(*m_points[i][0]);
        values.y[i] = HoopWholeNumber(*m_points[i][1]);
    }
}

// The flags cover the sizes and the points; the type, the offsets and the reset button follow from
// the edit itself. The count is read from its field and not from the values, so the field must
// hold the wanted number before the call.
void CHoopShape::Enable(bool dimensions, bool points)
{
    const bool editable = m_edit->Editable();
    m_type->setEnabled(editable);
    m_reset->setEnabled(editable);
    for (int axis = 0; axis < 2; ++axis) {
        m_dimension[axis]->setEnabled(dimensions);
        // An outer hoop never has editable offsets, whatever its type.
        m_offset[axis]->setEnabled(m_edit->Mode() != HoopShapeMode::OuterHoop && editable);
    }
    m_count->setEnabled(points);
    const int count = HoopWholeNumber(*m_count);
    for (int i = 0; i < HoopShapeValues::kMaxPoints; ++i)
        for (QLineEdit* field : m_points[i])
            field->setEnabled(points && count >= i + 1);
}

void CHoopShape::Changed()
{
    if (!m_filling)
        m_apply->setEnabled(true);
}

void CHoopShape::CountChanged()
{
    if (m_filling)
        return;
    ExchangeOut();
    // A count above the array size is cut both in the values and in the field: typing 40 leaves 32
    // in each. The flag keeps this setText from entering CountChanged again.
    if (m_edit->values.pointCount > HoopShapeValues::kMaxPoints) {
        m_edit->values.pointCount = HoopShapeValues::kMaxPoints;
        m_filling = true;
        m_count->setText(QString::number(HoopShapeValues::kMaxPoints));
        m_filling = false;
    }
    // The count can be typed only while the custom shape is active, so the sizes stay disabled
    // here.
    Enable(false, true);
    m_apply->setEnabled(true);
}

void CHoopShape::TypeChanged()
{
    if (m_filling)
        return;
    // Only the enabled state follows the new type at once; the values receive it at the next
    // ExchangeOut.
    const bool custom = m_type->currentData().toInt() == HOOP_TYPE_CUSTOM_SHAPE;
    Enable(!custom, custom);
    m_apply->setEnabled(true);
}

bool CHoopShape::ApplyEnabled() const
{
    return m_apply->isEnabled();
}

void CHoopShape::ApplyPending()
{
    if (ApplyEnabled())
        RunApply();
}

// Called by the Apply button and, through ApplyPending, by OK. It reports back to accept only
// through m_accept, while the Apply button keeps showing whether changes still wait.
void CHoopShape::RunApply()
{
    ExchangeOut();
    switch (m_edit->Apply()) {
    case HoopShapeApply::Applied:
        // Shows the values as the edit holds them after applying; the filling is silent, so Apply
        // can then be turned off.
        ExchangeIn();
        m_apply->setEnabled(false);
        break;
    case HoopShapeApply::PointsRefused:
        // Points the user let reorder show in their new order even when they were then refused.
        ExchangeIn();
        m_apply->setEnabled(true);
        m_accept = false;
        break;
    case HoopShapeApply::Failed:
        m_accept = false;
        break;
    case HoopShapeApply::NoPoints:
    case HoopShapeApply::ShapeRefused:
        break;
    }
}

void CHoopShape::accept()
{
    // Pending changes are applied first because this call may clear m_accept. When it is cleared,
    // the dialog stays open and the flag is set again, so that one refusal does not block later
    // attempts.
    ApplyPending();
    if (!m_accept) {
        m_accept = true;
        return;
    }
    QDialog::accept();
}

void CHoopShape::Reset()
{
    m_edit->ResetToDefaultSewField();
    // The edit's values have changed behind the controls, so everything is filled again, and Apply
    // ends up disabled.
    Initialise();
}

} // namespace corvantia
