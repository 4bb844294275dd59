/*
 * Edits the settings of cross stitch objects and, in the kGivenList mode, also turns the selected
 * pictures into a new cross stitch object. In normal use the page relies on
 * COru4VisualObjPropPage; in a conversion OnSetActive starts a CCrossStitchConversion, the extra
 * controls steer it, and OnApply makes the object and fills it from m_values. Lists and the lock
 * write m_values as soon as they are used, while the three number boxes are read only by
 * UpdateData(true). m_bResample records whether an edit since the last successful apply calls for
 * sampling the pictures again.
 */
#include "app/panels/classic/CrossStitchProp.h"

#include "app/dialogs/ColourOrderWidget.h"
#include "app/panels/classic/PageControls.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "document/pages/CrossStitchConversion.h"
#include "objects/special/CrossStitchWalk.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace corvantia {

namespace {

// The position of each text is the stored value, so these lists may be extended at the end but not
// reordered. For thickness and stitching mode the index is one less than the number shown: "3" is
// stored as 2.
constexpr const char* kShapeTexts[] = {"Cross", "Star1", "Star2", "Vertical Cross"};
constexpr const char* kOneToFour[] = {"1", "2", "3", "4"};
constexpr const char* kFilterTexts[] = {"Low", "Median", "High"};
/// The most threads a picture is reduced to.
constexpr int kMostColours = 255;

bool IsConversionMode()
{
    return PageContext().mode == PageMode::kGivenList;
}

// The row and its label have no parent yet; they get one when the caller adds the row to a form.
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

CCrossStitchProp::CCrossStitchProp()
    : COru4VisualObjPropPage(kPageId, kCaption), m_conversion(std::make_unique<CCrossStitchConversion>())
{
    // Read while the page is being built, because the key may be up again by the time OnApply uses
    // it to choose whether the selection is replaced.
    m_bCtrlAtStart = (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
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

    connect(m_overlap, &QLineEdit::textEdited, this, [this] {
        if (!m_bConverting)
            SetModified();
    });
    connect(m_sizeX, &QLineEdit::textEdited, this, [this] {
        NoteResample();
        OnSizeEdited(true);
    });
    connect(m_sizeY, &QLineEdit::textEdited, this, [this] {
        NoteResample();
        OnSizeEdited(false);
    });
    // The index goes into m_values here because UpdateData(true) does not read the lists. A new
    // list needs a handler like this, or its choice would be lost.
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
        // The stitching mode, the two sizes and the filter ask for new sampling; overlap,
        // thickness and shape do not.
        NoteResample();
        if (!m_bConverting)
            SetModified();
    });
    connect(m_lock, &QCheckBox::clicked, this, [this] {
        m_values.lock = OnCheckBoxClicked(*m_lock) != 0;
        // Switching the lock on makes the sizes equal at once by copying X into Y. Switching it
        // off leaves both texts alone.
        if (m_values.lock)
            OnSizeEdited(true);
    });

    auto* saveAsDefault = new QPushButton(kSaveAsDefaultText, this);
    connect(saveAsDefault, &QPushButton::clicked, this, [this] { OnSaveAsDefault(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    BuildConversionControls(*layout);
    layout->addStretch();
    layout->addWidget(saveAsDefault, 0, Qt::AlignLeft);
}

// Defined here because deleting through the unique_ptr needs the complete CCrossStitchConversion,
// which this file includes.
CCrossStitchProp::~CCrossStitchProp() = default;

void CCrossStitchProp::BuildConversionControls(QVBoxLayout& layout)
{
    m_conversionControls = new QWidget(this);
    m_usePalette = new QCheckBox("Use Palette Colors", m_conversionControls);
    m_colourCount = new QSpinBox(m_conversionControls);
    m_colourCount->setRange(1, kMostColours);
    // The widget is given m_order, the list that ShowColors fills and OnApply reads.
    m_orderWidget = new CColourOrderWidget(m_order, m_conversionControls);
    m_includeBackground = new QCheckBox("Include Background", m_conversionControls);
    m_filter = ListOf(m_conversionControls, {kFilterTexts[0], kFilterTexts[1], kFilterTexts[2]});
    auto* form = new QFormLayout(m_conversionControls);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(m_usePalette);
    form->addRow("Number of Colors:", m_colourCount);
    form->addRow(m_orderWidget);
    form->addRow(new QLabel("Click and drag color to change order", m_conversionControls));
    form->addRow(m_includeBackground);
    form->addRow("Filter:", m_filter);
    layout.addWidget(m_conversionControls);
    // Stays hidden unless OnSetActive finds the page in a conversion.
    m_conversionControls->hide();

    // Connected only after setRange, which lifts the initial 0 to 1 and emits valueChanged; an
    // earlier connection would run ShowColors before the order widget exists.
    connect(m_colourCount, &QSpinBox::valueChanged, this, &CCrossStitchProp::OnColourCountChanged);
    connect(m_includeBackground, &QCheckBox::clicked, this, &CCrossStitchProp::OnIncludeBackgroundClicked);
    connect(m_filter, &QComboBox::activated, this, [this](int index) {
        m_conversion->SetFilter(index);
        NoteResample();
        if (!m_bConverting)
            SetModified();
    });
}

bool CCrossStitchProp::IsPageSkipped() const
{
    // A conversion shows the page whatever the base would decide from the objects.
    return !IsConversionMode() && COru4VisualObjPropPage::IsPageSkipped();
}

void CCrossStitchProp::NoteResample()
{
    m_bResample = true;
}

bool CCrossStitchProp::OnSetActive()
{
    if (!IsConversionMode())
        return COru4VisualObjPropPage::OnSetActive();
    // Calls the base of the base on purpose: the class between them loads from objects, and a
    // conversion takes its values from the defaults.
    if (!COru4PropertyPage::OnSetActive())
        return false;
    // The setup below runs once. Coming back to the page later keeps the edits and the running
    // conversion.
    if (m_bActivated)
        return true;
    m_bConverting = true;
    m_conversionControls->show();
    LoadFromDefaults();
    UpdateData(false);
    COru4Doc* document = PageContext().document;
    const CPrjDefaults* defaults = PageContext().defaults;
    if (document && defaults) {
        std::vector<CImage*> pictures = document->SelectedPictures();
        m_conversion->Start(*document, pictures, defaults->CrossStitchParams.XGridDimensions,
            defaults->CrossStitchParams.YGridDimensions);
    }
    // Cleared after the setup, so only edits from here on ask for new sampling.
    m_bResample = false;
    // Without the blocker, setValue would call OnColourCountChanged and push the count back into
    // the conversion. The other two controls need none, as clicked and activated are not emitted
    // for changes made by code.
    const QSignalBlocker blocker(m_colourCount);
    // The spin box starts at 1, so a conversion that reports 0 colours is shown as 1.
    m_colourCount->setValue(std::max(1, m_conversion->ColourCount()));
    m_includeBackground->setChecked(m_conversion->IncludesBackground());
    m_filter->setCurrentIndex(m_conversion->GetFilter());
    ShowColors();
    m_bActivated = true;
    // A conversion has something to apply from the start.
    SetModified();
    return true;
}

void CCrossStitchProp::OnColourCountChanged(int count)
{
    if (!m_bConverting)
        SetModified();
    // The conversion has to take the new count first, since ShowColors then reads its colours
    // again. That refill overwrites the order m_order held before.
    m_conversion->SetColourCount(count);
    ShowColors();
}

void CCrossStitchProp::OnIncludeBackgroundClicked()
{
    if (!m_bConverting)
        SetModified();
    m_conversion->SetIncludeBackground(m_includeBackground->isChecked());
    ShowColors();
}

void CCrossStitchProp::ShowColors()
{
    const std::vector<std::int32_t>& colours = m_conversion->Colours();
    m_order.SetColourCount(static_cast<int>(colours.size()));
    // Keeps the low 24 bits of each colour. A value of 0xFF102030 becomes 0x102030, and the cast
    // of a negative number cannot leave extra high bits set. OnApply sends these reduced values
    // back.
    for (std::size_t i = 0; i < colours.size(); ++i)
        m_order.SetColour(static_cast<int>(i), static_cast<unsigned long>(colours[i]) & 0xFFFFFF);
    m_orderWidget->Refill();
    m_orderWidget->update();
}

bool CCrossStitchProp::OnApply()
{
    if (!m_bConverting)
        return COru4VisualObjPropPage::OnApply();
    COru4Doc* document = PageContext().document;
    // Reads the number boxes first, because the callback passed to Apply stores m_values into the
    // new object. A bad number stops the conversion before anything is made.
    if (!document || !UpdateData(true))
        return false;
    std::vector<std::int32_t> order;
    for (int i = 0; i < m_order.Count(); ++i)
        order.push_back(static_cast<std::int32_t>(m_order.GetColour(i)));
    m_conversion->SetColourOrder(std::move(order));
    CCrossStitchConversion::ApplyOptions options;
    options.replaceSelection = m_bCtrlAtStart;
    options.resample = m_bResample;
    options.usePaletteColours = m_usePalette->isChecked();
    const CCrossStitchWalk* made = m_conversion->Apply(
        *document, [this](CCrossStitchWalk& object) { StoreToObject(object); }, options);
    if (!made)
        return false;
    // Reached only on success. After a failed attempt the flag keeps its value, so the next try
    // still samples again if that was due.
    m_bResample = false;
    document->UpdateViews(nullptr, HintColorChanged);
    return COru4PropertyPage::OnApply();
}

void CCrossStitchProp::OnSizeEdited(bool x)
{
    SetModified();
    // With the lock the other box follows the typed one.
    if (!m_values.lock)
        return;
    QLineEdit& typed = SizeEdit(x);
    QLineEdit& other = SizeEdit(!x);
    // setText does not emit textEdited, so the other box does not call back here and the two
    // cannot chase each other.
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

// Objects of other types are passed over. Pass 2 goes on even with a null pointer, so
// CCrossStitchValues gets its closing call.
void CCrossStitchProp::LoadFromObject(COutlines* object, int pass)
{
    auto* cross = dynamic_cast<CCrossStitchWalk*>(object);
    if (!cross && pass != 2)
        return;
    m_values.LoadFromObject(cross, pass);
}

void CCrossStitchProp::StoreToObject(COutlines& object)
{
    // Other kinds of object are left untouched. The values report whether the object was resized,
    // and only then is the active window repainted.
    if (auto* cross = dynamic_cast<CCrossStitchWalk*>(&object))
        RedrawWhenResized(m_values.StoreToObject(*cross));
}

void CCrossStitchProp::RedrawWhenResized(bool resized)
{
    if (!resized)
        return;
    // There is no active window while another program has the focus.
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
    // Reads into a copy, so a wrong Y size leaves the overlap and X size in m_values as they were.
    // Copying v first also carries over the list and lock values, which are not read here.
    CCrossStitchValues read = v;
    if (!ExchangeNumber(*m_overlap, true, read.overlap, 0.0) || !ExchangeNumber(*m_sizeX, true, read.sizeX, 0.0)
        || !ExchangeNumber(*m_sizeY, true, read.sizeY, 0.0))
        return false;
    v = read;
    return true;
}

} // namespace corvantia
