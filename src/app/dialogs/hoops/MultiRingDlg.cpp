/*
 * Edits the outer hoop and ring offsets of a multi-ring hoop, with a CMultiRingEdit holding the
 * values and doing the saving. ExchangeIn and ExchangeOut copy between those values and the
 * controls, and Enable derives visibility and enabled state from the values, so a control's change
 * must be taken out before Enable is called. The Apply button's enabled state marks unsaved
 * changes, and accept also reads it to learn whether saving worked. A custom outer hoop is edited
 * in a nested CHoopShape, after which the values are loaded anew.
 */
#include "app/dialogs/hoops/MultiRingDlg.h"

#include "app/dialogs/hoops/HoopDialogFields.h"
#include "app/dialogs/hoops/HoopShapeDlg.h"
#include "hoops/model/Hoop.h"
#include "hoops/tables/HoopTables.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace corvantia {

// The units are kept by reference and used again when the custom hoop is edited, so they must
// outlive the dialog.
CMultiRingDialog::CMultiRingDialog(CHoop& hoop, const CMeasurements& units, QWidget* parent)
    : QDialog(parent), m_units(units), m_edit(std::make_unique<CMultiRingEdit>(hoop, units))
{
    setWindowTitle("Multi-Ring Setup");
    BuildLayout();
    // The list's signals are already connected, and selecting its first entry would run
    // ExchangeOut on fields that are still blank, replacing the edit's values.
    m_filling = true;
    FillHoopTypeList(*m_type, m_edit->OfferedTypeCount());
    m_filling = false;
    ExchangeIn();
    Enable();
    m_apply->setEnabled(false);
}

CMultiRingDialog::~CMultiRingDialog() = default;

void CMultiRingDialog::BuildLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* outer = new QGridLayout;
    m_type = new QComboBox(this);
    outer->addWidget(new QLabel("Outer Hoop Type:", this), 0, 0);
    outer->addWidget(m_type, 0, 1, 1, 4);
    // The four labels are kept as members because Enable hides them together with the size fields:
    // the row title, the two axis headings and the unit text.
    m_sizeLabels[0] = new QLabel("Outer Hoop Size:", this);
    m_sizeLabels[1] = new QLabel("X Size", this);
    m_sizeLabels[2] = new QLabel("Y Size", this);
    outer->addWidget(m_sizeLabels[1], 1, 1);
    outer->addWidget(m_sizeLabels[2], 1, 3);
    outer->addWidget(m_sizeLabels[0], 2, 0);
    for (int axis = 0; axis < 2; ++axis) {
        m_size[axis] = new QLineEdit(this);
        outer->addWidget(m_size[axis], 2, 1 + axis * 2);
    }
    m_sizeLabels[3] = new QLabel(HoopUnitText(m_units), this);
    outer->addWidget(m_sizeLabels[3], 2, 4);
    m_editCustom = new QPushButton("Edit Custom Hoop", this);
    outer->addWidget(m_editCustom, 3, 1, 1, 3);
    m_rings = new QSpinBox(this);
    // The range keeps the ring count within the offset arrays, so no later code has to cut it.
    m_rings->setRange(0, MultiRingValues::kMaxRings);
    outer->addWidget(new QLabel("Number Of Rings:", this), 4, 0);
    outer->addWidget(m_rings, 4, 1);
    layout->addLayout(outer);

    auto* group = new QGroupBox("Ring Offsets", this);
    auto* rings = new QGridLayout(group);
    rings->addWidget(new QLabel("X Offset", group), 0, 1);
    rings->addWidget(new QLabel("Y Offset", group), 0, 3);
    for (int i = 0; i < MultiRingValues::kMaxRings; ++i) {
        rings->addWidget(new QLabel(QStringLiteral("Ring %1:").arg(i + 1), group), i + 1, 0);
        for (int axis = 0; axis < 2; ++axis) {
            m_offsets[i][axis] = new QLineEdit(group);
            // Ring i stands in row i + 1, below the headings. Its X field is in column 1 and its Y
            // field in column 3, each followed by its unit text.
            rings->addWidget(m_offsets[i][axis], i + 1, 1 + axis * 2);
            rings->addWidget(new QLabel(HoopUnitText(m_units), group), i + 1, 2 + axis * 2);
            connect(m_offsets[i][axis], &QLineEdit::textChanged, this, &CMultiRingDialog::Changed);
        }
    }
    layout->addWidget(group);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel, this);
    m_apply = box->button(QDialogButtonBox::Apply);
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &CMultiRingDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CMultiRingDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, &CMultiRingDialog::RunApply);
    connect(m_editCustom, &QPushButton::clicked, this, &CMultiRingDialog::EditCustomOuterHoop);
    for (QLineEdit* field : m_size)
        connect(field, &QLineEdit::textChanged, this, &CMultiRingDialog::Changed);
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling)
            return;
        // Enable looks at the values and not at the combo box, so the new type must be taken out
        // first; otherwise the controls of the previous type would stay visible.
        ExchangeOut();
        Enable();
        Changed();
    });
    connect(m_rings, &QSpinBox::valueChanged, this, [this] {
        if (m_filling)
            return;
        // The same order holds for the count: going from 2 to 4 rings must reach the values before
        // Enable can open the fields of rings 3 and 4.
        ExchangeOut();
        Enable();
        Changed();
    });
}

void CMultiRingDialog::ExchangeIn()
{
    // Setting the type or the count raises signals whose handlers call ExchangeOut. Without the
    // flag they would write the old field texts over values that have not been shown yet.
    m_filling = true;
    const MultiRingValues& values = m_edit->values;
    m_type->setCurrentIndex(m_type->findData(values.outerType));
    m_size[0]->setText(HoopNumberText(values.outerXSize));
    m_size[1]->setText(HoopNumberText(values.outerYSize));
    m_rings->setValue(values.ringCount);
    for (int i = 0; i < MultiRingValues::kMaxRings; ++i) {
        m_offsets[i][0]->setText(HoopNumberText(values.xOffset[i]));
        m_offsets[i][1]->setText(HoopNumberText(values.yOffset[i]));
    }
    m_filling = false;
}

void CMultiRingDialog::ExchangeOut()
{
    MultiRingValues& values = m_edit->values;
    // With no entry selected the combo box has no valid data, and the type becomes 0.
    values.outerType = m_type->currentData().isValid() ? m_type->currentData().toInt() : 0;
    values.outerXSize = HoopNumber(*m_size[0]);
    values.outerYSize = HoopNumber(*m_size[1]);
    values.ringCount = m_rings->value();
    for (int i = 0; i < MultiRingValues::kMaxRings; ++i) {
        values.xOffset[i] = HoopNumber(*m_offsets[i][0]);
        values.yOffset[i] = HoopNumber(*m_offsets[i][1]);
    }
}

// Must be called after the values are up to date. A custom outline has no X and Y size, so its
// edit button takes the place of the size fields and their labels.
void CMultiRingDialog::Enable()
{
    const bool editable = m_edit->Editable();
    const bool custom = m_edit->values.outerType == HOOP_TYPE_CUSTOM_SHAPE;
    m_type->setEnabled(editable);
    for (QLineEdit* field : m_size) {
        field->setVisible(!custom);
        field->setEnabled(editable);
    }
    for (QLabel* label : m_sizeLabels)
        label->setVisible(!custom);
    m_editCustom->setVisible(custom);
    m_editCustom->setEnabled(editable);
    m_rings->setEnabled(editable);
    for (int i = 0; i < MultiRingValues::kMaxRings; ++i)
        for (QLineEdit* field : m_offsets[i])
            field->setEnabled(editable && m_edit->values.ringCount >= i + 1);
}

void CMultiRingDialog::Changed()
{
    if (!m_filling)
        m_apply->setEnabled(true);
}

// Leaves Apply enabled when the edit refuses, which is how accept recognises the failure.
void CMultiRingDialog::RunApply()
{
    ExchangeOut();
    if (m_edit->Apply())
        m_apply->setEnabled(false);
}

void CMultiRingDialog::accept()
{
    if (m_apply->isEnabled()) {
        RunApply();
        // Still enabled after RunApply means that the changes were not saved, so the dialog stays
        // open with the user's input.
        if (m_apply->isEnabled())
            return;
    }
    QDialog::accept();
}

void CMultiRingDialog::EditCustomOuterHoop()
{
    // The typed values are taken out and the outer hoop saved before CHoopShape is created,
    // because that dialog fills its controls from the hoop in its constructor.
    ExchangeOut();
    m_edit->SaveOuterHoop();
    CHoopShape shape(m_edit->Hoop(), HoopShapeMode::OuterHoop, m_units, this);
    if (m_apply->isEnabled())
        RunApply();
    shape.exec();
    // Loads whatever way the nested dialog was closed, since its Apply button may have changed the
    // hoop even if Cancel followed. Enable comes last because it depends on the loaded values.
    m_edit->Load();
    ExchangeIn();
    Enable();
}

} // namespace corvantia
