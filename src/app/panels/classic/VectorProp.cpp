/*
 * Edits brush, pen, pen width and curve smoothing through one CVectorValues, which loads from and
 * stores to objects or the project defaults. UpdateData moves the values between it and the
 * controls, while the colour dialog and the slider write to it directly. Dragging the slider
 * previews the level on the objects, and that preview has to be cancelled before the values are
 * applied or the page is left by Cancel.
 */
#include "app/panels/classic/VectorProp.h"

#include "app/panels/classic/PageControls.h"
#include "app/panels/classic/PropertySheet.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "objects/vectors/CurveSmoothing.h"
#include "platform/host/Prompts.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace corvantia {

namespace {

// The order is the entry numbering that CVectorValues uses in EntryOf and NamedColour, so names
// cannot be moved or inserted here alone.
constexpr const char* kColourNames[] = {"Black", "Gray", "White", "Red", "Green", "Blue", "Yellow", "Clear", "Other"};
constexpr double kWidestPen = 1000.0;
constexpr const char* kWidthRangeText = "Please enter a pen width between 0 and 1000.";

// Colours are stored with red in the lowest byte, then green, then blue: 0xFF8000 gives red 0,
// green 128 and blue 255.
QColor QColorOf(int colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The reverse of QColorOf; alpha is dropped. Red 255, green 128, blue 0 gives 255 + 32768 = 33023.
int ColourOfQColor(const QColor& colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

QComboBox* ColourList(QWidget* parent)
{
    auto* list = new QComboBox(parent);
    for (const char* name : kColourNames)
        list->addItem(name);
    return list;
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    row->addStretch();
    return row;
}

} // namespace

CVectorProp::CVectorProp() : COru4VisualObjPropPage(kPageId, kCaption)
{
    m_nTypeMask = kTypeMask;
    m_nApplyHint = kApplyHint;

    m_brushLabel = new QLabel("Brush Color:", this);
    m_brush = ColourList(this);
    m_brushMore = new QPushButton("...", this);
    m_penLabel = new QLabel("Pen Color:", this);
    m_pen = ColourList(this);
    m_penMore = new QPushButton("...", this);
    m_widthLabel = new QLabel("Pen Width:", this);
    m_width = new QLineEdit(this);
    m_widthUnit = new QLabel("pts", this);
    m_smoothing = new QSlider(Qt::Horizontal, this);
    m_smoothing->setRange(CurveSmoothing::kLeast, CurveSmoothing::kMost);

    auto* form = new QFormLayout;
    form->addRow(m_brushLabel, Row({m_brush, m_brushMore}));
    form->addRow(m_penLabel, Row({m_pen, m_penMore}));
    form->addRow(m_widthLabel, Row({m_width, m_widthUnit}));
    form->addRow("Curve Smoothing:", m_smoothing);
    auto* saveAsDefault = new QPushButton(kSaveAsDefaultText, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addWidget(saveAsDefault, 0, Qt::AlignLeft);

    connect(saveAsDefault, &QPushButton::clicked, this, [this] { OnSaveAsDefault(); });
    connect(m_brushMore, &QPushButton::clicked, this, [this] { PickColour(false); });
    connect(m_penMore, &QPushButton::clicked, this, [this] { PickColour(true); });
    // textEdited, like activated for the lists below, fires only on user input, so filling the
    // controls in UpdateData does not mark the page as modified.
    connect(m_width, &QLineEdit::textEdited, this, [this] { SetModified(); });
    for (QComboBox* list : {m_brush, m_pen})
        connect(list, &QComboBox::activated, this, [this] { SetModified(); });
    connect(m_smoothing, &QSlider::sliderMoved, this, &CVectorProp::OnSmoothing);
    // During the drag the level is only previewed; the page counts as modified once the slider is
    // let go. The final value is then previewed once more.
    connect(m_smoothing, &QSlider::sliderReleased, this, [this] {
        SetModified();
        OnSmoothing(m_smoothing->value());
    });
}

bool CVectorProp::OnSetActive()
{
    if (!COru4VisualObjPropPage::OnSetActive())
        return false;
    UpdateForKind();
    return true;
}

// One page serves both fills and lines, so the visible rows and the tab's caption are set anew on
// each activation. Smoothing acts on objects, so its slider is disabled when there are none.
void CVectorProp::UpdateForKind()
{
    const bool defaults = PageContext().mode == PageMode::kDefaults;
    for (QWidget* widget :
        {static_cast<QWidget*>(m_brushLabel), static_cast<QWidget*>(m_brush), static_cast<QWidget*>(m_brushMore)})
        widget->setVisible(!m_values.linePage);
    for (QWidget* widget :
        {static_cast<QWidget*>(m_penLabel), static_cast<QWidget*>(m_pen), static_cast<QWidget*>(m_penMore),
            static_cast<QWidget*>(m_widthLabel), static_cast<QWidget*>(m_width), static_cast<QWidget*>(m_widthUnit)})
        widget->setVisible(!defaults);
    m_smoothing->setEnabled(!m_values.Objects().empty());
    if (COru4PropertySheet* sheet = Sheet())
        sheet->Tabs().setTabText(sheet->Tabs().indexOf(this), m_values.linePage ? kLineCaption : kCaption);
}

void CVectorProp::ShowColour(QComboBox& list, int colour)
{
    list.setCurrentIndex(CVectorValues::EntryOf(colour));
}

// Turns the selected entry back into a colour. No selection means the objects differ and stays
// mixed. "Other" stands for a colour the list cannot name, so the current value is returned: with
// 33023 held and "Other" selected, the result is 33023.
int CVectorProp::ColourOf(const QComboBox& list, int current) const
{
    const int entry = list.currentIndex();
    if (entry < 0)
        return CVectorValues::kMixedColour;
    if (entry == CVectorValues::kClearEntry)
        return CVectorValues::kClear;
    if (entry == CVectorValues::kOtherEntry)
        return current;
    return CVectorValues::NamedColour(entry);
}

bool CVectorProp::UpdateData(bool save)
{
    if (!save) {
        ShowColour(*m_brush, m_values.brush);
        ShowColour(*m_pen, m_values.pen);
        ExchangeNumber(*m_width, false, m_values.width, CVectorValues::kMixedWidth);
        m_smoothing->setValue(m_values.smoothing);
        m_smoothing->setEnabled(!m_values.Objects().empty());
        return true;
    }
    double width = m_values.width;
    if (!ExchangeNumber(*m_width, true, width, CVectorValues::kMixedWidth))
        return false;
    if (width < 0.0 || width > kWidestPen) {
        CurrentPrompts().Tell(kWidthRangeText, PromptIcon::Warning);
        PrepareEdit(*m_width);
        return false;
    }
    m_values.width = width;
    m_values.brush = ColourOf(*m_brush, m_values.brush);
    m_values.pen = ColourOf(*m_pen, m_values.pen);
    m_values.smoothing = m_smoothing->value();
    return true;
}

// Writes the chosen colour straight into m_values, because the list can only show it as an entry
// and ColourOf later takes an "Other" colour from there. A negative value is not an RGB colour, so
// the dialog then starts on black. An invalid result means the user cancelled, and nothing
// changes.
void CVectorProp::PickColour(bool pen)
{
    int& colour = pen ? m_values.pen : m_values.brush;
    const QColor start = colour >= 0 ? QColorOf(colour) : QColor(Qt::black);
    const QColor chosen = QColorDialog::getColor(start, this);
    if (!chosen.isValid())
        return;
    colour = ColourOfQColor(chosen);
    ShowColour(pen ? *m_pen : *m_brush, colour);
    SetModified();
}

// The level is kept even without objects; with objects it is previewed and the views are redrawn
// to show it.
void CVectorProp::OnSmoothing(int level)
{
    m_values.smoothing = level;
    if (m_values.Objects().empty())
        return;
    m_values.Preview();
    if (COru4Doc* document = PageContext().document)
        document->UpdateViews(nullptr, HintObjectsChanged);
}

// Whether a preview is running must be asked before CancelPreview ends it. The answer is held in
// applySmoothing only while the base class stores the values, then cleared so that a later store
// does not smooth by it.
bool CVectorProp::OnApply()
{
    // The undo step records the outlines from before the preview; storing smooths them again.
    m_values.applySmoothing = m_values.IsPreviewing();
    m_values.CancelPreview();
    const bool applied = COru4VisualObjPropPage::OnApply();
    m_values.applySmoothing = false;
    m_values.restoreSmoothing = m_values.smoothing;
    return applied;
}

// Without a preview the objects were not altered by the slider, so there is nothing to take back
// or redraw.
void CVectorProp::OnCancel()
{
    if (!m_values.IsPreviewing())
        return;
    m_values.CancelPreview();
    if (COru4Doc* document = PageContext().document)
        document->UpdateViews(nullptr, HintObjectsChanged);
}

// The context must hold defaults when this runs, since the pointer is dereferenced directly.
void CVectorProp::LoadFromDefaults()
{
    m_values.LoadFromDefaults(*PageContext().defaults);
}

void CVectorProp::StoreToDefaults(CPrjDefaults& defaults)
{
    m_values.StoreToDefaults(defaults);
}

// The pass number goes on unchanged; CVectorValues decides what each pass does with the object.
void CVectorProp::LoadFromObject(COutlines* object, int pass)
{
    m_values.LoadFromObject(object, pass);
}

void CVectorProp::StoreToObject(COutlines& object)
{
    m_values.StoreToObject(object);
}

} // namespace corvantia
