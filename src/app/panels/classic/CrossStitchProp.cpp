#include "app/panels/classic/CrossStitchProp.h"

#include "app/panels/classic/PageControls.h"
#include "objects/special/CrossStitchWalk.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvantia {

namespace {

constexpr const char* kShapeTexts[] = {"Cross", "Star1", "Star2", "Vertical Cross"};
constexpr const char* kOneToFour[] = {"1", "2", "3", "4"};

QHBoxLayout* WithUnit(QWidget* control, int kind)
{
    auto* row = new QHBoxLayout;
    row->addWidget(control, 1);
    row->addWidget(new QLabel(QString::fromStdString(CurrentHost().Units().GetUnitsText(kind))));
    return row;
}

QComboBox* ListOf(QWidget* parent, std::initializer_list<const char*> items)
{
    auto* list = new QComboBox(parent);
    for (const char* item : items)
        list->addItem(item);
    return list;
}

} // namespace

CCrossStitchProp::CCrossStitchProp() : COru4VisualObjPropPage(kPageId, kCaption)
{
    m_nTypeMask = kTypeMask;
    m_nApplyHint = kApplyHint;
    m_nUndoCommandId = kUndoText;

    m_overlap = new QLineEdit(this);
    m_thickness = ListOf(this, {kOneToFour[0], kOneToFour[1], kOneToFour[2], kOneToFour[3]});
    m_shape = ListOf(this, {kShapeTexts[0], kShapeTexts[1], kShapeTexts[2], kShapeTexts[3]});
    m_sizeX = new QLineEdit(this);
    m_sizeY = new QLineEdit(this);
    m_lock = new CClassicCheckBox("Lock", this);
    m_stitchingMode = ListOf(this, {kOneToFour[0], kOneToFour[1], kOneToFour[2], kOneToFour[3]});

    auto* form = new QFormLayout;
    form->addRow("Overlap:", WithUnit(m_overlap, PV_DENSITY));
    form->addRow("Thickness:", m_thickness);
    form->addRow("Shape:", m_shape);
    form->addRow("X Size:", WithUnit(m_sizeX, PV_STITCH_LEN));
    form->addRow("Y Size:", WithUnit(m_sizeY, PV_STITCH_LEN));
    form->addRow("", m_lock);
    form->addRow("Stitching Mode:", m_stitchingMode);

    connect(m_overlap, &QLineEdit::textEdited, this, [this] { SetModified(); });
    connect(m_sizeX, &QLineEdit::textEdited, this, [this] { OnSizeEdited(true); });
    connect(m_sizeY, &QLineEdit::textEdited, this, [this] { OnSizeEdited(false); });
    connect(m_thickness, &QComboBox::activated, this, [this](int index) {
        m_values.thickness = index;
        SetModified();
    });
    connect(m_shape, &QComboBox::activated, this, [this](int index) {
        m_values.shape = index;
        SetModified();
    });
    connect(m_stitchingMode, &QComboBox::activated, this, [this](int index) {
        m_values.stitchingMode = index;
        SetModified();
    });
    connect(m_lock, &QCheckBox::clicked, this, [this] {
        m_values.lock = OnCheckBoxClicked(*m_lock) != 0;
        if (m_values.lock)
            OnSizeEdited(true);
    });

    auto* saveAsDefault = new QPushButton(kSaveAsDefaultText, this);
    connect(saveAsDefault, &QPushButton::clicked, this, [this] { OnSaveAsDefault(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addWidget(saveAsDefault, 0, Qt::AlignLeft);
}

void CCrossStitchProp::OnSizeEdited(bool x)
{
    SetModified();
    // With the lock the other box follows the typed one.
    if (!m_values.lock)
        return;
    QLineEdit& typed = SizeEdit(x);
    QLineEdit& other = SizeEdit(!x);
    if (other.text() != typed.text())
        other.setText(typed.text());
}

void CCrossStitchProp::LoadFromDefaults()
{
    if (!PageContext().defaults)
        return;
    m_values.LoadFromDefaults(*PageContext().defaults);
    m_nModified = kModifiedOnLoad;
}

void CCrossStitchProp::StoreToDefaults(CPrjDefaults& defaults)
{
    m_values.StoreToDefaults(defaults);
}

void CCrossStitchProp::LoadFromObject(COutlines* object, int pass)
{
    auto* cross = dynamic_cast<CCrossStitchWalk*>(object);
    if (!cross && pass != 2)
        return;
    m_values.LoadFromObject(cross, pass);
}

void CCrossStitchProp::StoreToObject(COutlines& object)
{
    if (auto* cross = dynamic_cast<CCrossStitchWalk*>(&object))
        RedrawWhenResized(m_values.StoreToObject(*cross));
}

void CCrossStitchProp::RedrawWhenResized(bool resized)
{
    if (!resized)
        return;
    if (QWidget* window = QApplication::activeWindow())
        window->update();
}

bool CCrossStitchProp::UpdateData(bool save)
{
    CCrossStitchValues& v = m_values;
    if (!save) {
        ExchangeNumber(*m_overlap, false, v.overlap, 0.0);
        ExchangeNumber(*m_sizeX, false, v.sizeX, 0.0);
        ExchangeNumber(*m_sizeY, false, v.sizeY, 0.0);
        m_thickness->setCurrentIndex(v.thickness);
        m_shape->setCurrentIndex(v.shape);
        m_stitchingMode->setCurrentIndex(v.stitchingMode);
        SetCheckState(*m_lock, v.lock ? 1 : 0);
        return true;
    }
    CCrossStitchValues read = v;
    if (!ExchangeNumber(*m_overlap, true, read.overlap, 0.0) || !ExchangeNumber(*m_sizeX, true, read.sizeX, 0.0)
        || !ExchangeNumber(*m_sizeY, true, read.sizeY, 0.0))
        return false;
    v = read;
    return true;
}

} // namespace corvantia
