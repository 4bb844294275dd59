/*
 * Carries values between the edit fields and a form object, which holds the state. ShowValues
 * copies form to fields, TakeValues fields to form. Leaving a changed field takes the values,
 * commits them to the document and redraws the preview; a document update takes them, refreshes
 * the form and shows them again. OK takes them and hands the form the library and the open
 * documents. Each subclass constructor adds its fields and ends with FinishLayout.
 */
#include "app/patterns/CustomEditFormView.h"

#include "document/Oru4Doc.h"
#include "document/patterns/CustomEdit.h"
#include "document/patterns/PatternPreview.h"
#include "platform/graphics/Picture.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/numbers/NumberText.h"
#include "platform/units/Measurements.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace corvantia {

namespace {

// The position in this list is the walkDirection value itself, so the order must stay: Diagonal is
// index 2 in the box and 2 in the form.
constexpr std::array kWalkDirections{"Horizontal", "Vertical", "Diagonal", "Right Angle", "Curve"};

// QImage only wraps the given pixels, so copy() gives the result its own, independent of how long
// the Picture lives. With no stride given, rows count as packed, four bytes per pixel.
QImage ImageOf(const Picture& picture)
{
    return QImage(reinterpret_cast<const uchar*>(picture.Pixels().data()), picture.Width(), picture.Height(),
        QImage::Format_ARGB32)
        .copy();
}

// Ten significant digits without trailing zeros: 2.5 shows as 2.5 and a third as 0.3333333333.
// From 1e10 on, the text turns to exponent form.
QString NumberText(double value)
{
    return QString::number(value, 'g', 10);
}

/// The number a field holds; false, the value untouched, for a field that holds none.
bool ReadNumber(const QLineEdit& field, double& value)
{
    const std::optional<double> number = ParseNumber(field.text().trimmed().toStdString());
    if (!number)
        return false;
    value = *number;
    return true;
}

QString UnitText(int kind)
{
    return QString::fromStdString(CurrentHost().Units().GetUnitsText(kind));
}

} // namespace

// Registers with the document before any field exists. ShowValues is pure in this class and the
// subclass has not been constructed yet, so filling the fields waits for FinishLayout.
CCustomEditFormView::CCustomEditFormView(COru4Doc& document, std::unique_ptr<CCustomEditForm> form, QWidget* parent)
    : QWidget(parent), m_document(document), m_form(std::move(form))
{
    setObjectName("CustomEditForm");
    auto* layout = new QVBoxLayout(this);
    m_fields = new QFormLayout;
    layout->addLayout(m_fields);
    m_form->SetPreviewPixels(kPreviewSize, kPreviewSize);
    m_document.AddObserver(this);
}

// The document must still be alive here, so whoever owns both has to delete the form first.
CCustomEditFormView::~CCustomEditFormView()
{
    m_document.RemoveObserver(this);
}

// Has to be the last call of a subclass constructor: ShowValues then reaches the subclass and
// writes into fields that must all have been created.
void CCustomEditFormView::FinishLayout()
{
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    m_preview = new QLabel(this);
    m_preview->setObjectName("Preview");
    m_preview->setFixedSize(kPreviewSize, kPreviewSize);
    m_preview->setFrameShape(QFrame::Box);
    layout->addWidget(m_preview, 0, Qt::AlignHCenter);
    auto* buttons
        = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Accept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &CCustomEditFormView::Cancel);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &CCustomEditFormView::OpenHelpTopic);
    layout->addWidget(buttons);
    layout->addStretch(1);
    ShowValues();
    RedrawPreview();
}

// openDocuments is kept as a function and run at each OK, so the list is current then. Without a
// library Accept returns false.
void CCustomEditFormView::SetStoreTargets(
    CCustomFactory* library, std::function<std::vector<COru4Doc*>()> openDocuments)
{
    m_library = library;
    m_openDocuments = std::move(openDocuments);
}

QLineEdit* CCustomEditFormView::AddValueField(QFormLayout& layout, const QString& label, const QString& unit)
{
    auto* field = new QLineEdit(this);
    if (unit.isEmpty()) {
        layout.addRow(label, field);
    } else {
        auto* row = new QHBoxLayout;
        row->addWidget(field, 1);
        row->addWidget(new QLabel(unit, this));
        layout.addRow(label, row);
    }
    // textEdited comes from typing alone, not from setText, so ShowValues can refill the fields
    // without marking the form dirty. A field left with text that is no number commits nothing;
    // the message waits for OK.
    connect(field, &QLineEdit::textEdited, this, [this] { m_form->dirty = true; });
    connect(field, &QLineEdit::editingFinished, this, [this] {
        if (m_form->dirty && TakeValues()) {
            CommitEdits();
            RedrawPreview();
        }
    });
    return field;
}

void CCustomEditFormView::OnUpdate(COru4Doc&, const CDocumentObserver*, int hint, COutlines*)
{
    if (!CCustomEditForm::IsFormUpdateHint(hint))
        return;
    const WaitCursor wait;
    // What the user typed stays: the update takes the fields first.
    TakeValues();
    // Update works on the form after the fields were taken, and ShowValues follows so that the
    // fields show what the form holds afterwards.
    m_form->Update(m_document, hint == 0);
    ShowValues();
    RedrawPreview();
}

void CCustomEditFormView::RedrawPreview()
{
    // Null until FinishLayout has run.
    if (!m_preview)
        return;
    Picture picture;
    DrawOutlinePreview(picture, kPreviewSize, kPreviewSize, m_form->PreviewObjects(), &m_document);
    m_preview->setPixmap(QPixmap::fromImage(ImageOf(picture)));
}

// Closes the editor only when the form's own Accept gave no refusal; each earlier return leaves it
// open. An empty optional from the form means success.
bool CCustomEditFormView::Accept()
{
    if (!TakeValues()) {
        CurrentPrompts().Tell("Please enter a number.", PromptIcon::Warning);
        return false;
    }
    if (!m_library)
        return false;
    const std::vector<COru4Doc*> documents = m_openDocuments ? m_openDocuments() : std::vector<COru4Doc*>{};
    if (const std::optional<EditFormRefusal> refusal = m_form->Accept(*m_library, documents, CurrentPrompts())) {
        ShowRefusal(*refusal);
        return false;
    }
    if (m_close)
        m_close();
    return true;
}

void CCustomEditFormView::Cancel()
{
    if (m_close)
        m_close();
}

// Selecting the text lets the next key replace the refused value; a widget that is no QLineEdit
// only gets the focus.
void CCustomEditFormView::ShowRefusal(const EditFormRefusal& refusal)
{
    CurrentPrompts().Tell(refusal.message, PromptIcon::Warning);
    if (QWidget* field = FieldWidget(refusal.focus)) {
        field->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
    }
}

void CCustomEditFormView::OpenHelpTopic()
{
    if (m_help)
        m_help(HelpTopic());
}

CPatternFillEditFormView::CPatternFillEditFormView(COru4Doc& document, const CCustomEdit& request, QWidget* parent)
    : CCustomEditFormView(document, std::make_unique<CPatternFillEditForm>(request, CurrentHost().Units()), parent)
{
    m_name = new QLineEdit(this);
    m_fields->addRow(tr("Name:"), m_name);
    m_density = AddValueField(*m_fields, tr("Default Density:"), UnitText(PV_DENSITY));
    m_height = AddValueField(*m_fields, tr("Height:"), UnitText(PV_PATTERN_FILL_SIZE));
    m_width = AddValueField(*m_fields, tr("Width:"), UnitText(PV_PATTERN_FILL_SIZE));
    m_createdHeight = new QLabel(this);
    m_createdWidth = new QLabel(this);
    m_fields->addRow(tr("Created Height:"), m_createdHeight);
    m_fields->addRow(tr("Created Width:"), m_createdWidth);
    FinishLayout();
}

void CPatternFillEditFormView::ShowValues()
{
    const CPatternFillEditForm& form = PatternForm();
    m_name->setText(QString::fromStdString(form.name));
    m_density->setText(NumberText(form.density));
    m_height->setText(NumberText(form.testHeight));
    m_width->setText(NumberText(form.testWidth));
    m_createdHeight->setText(QString::fromStdString(form.createdHeightText));
    m_createdWidth->setText(QString::fromStdString(form.createdWidthText));
}

// The chain stops at the first field without a number. The name and the numbers before it are in
// the form by then, while that field and the later ones leave the form's former values: with a bad
// height, density is taken and width is not.
bool CPatternFillEditFormView::TakeValues()
{
    CPatternFillEditForm& form = PatternForm();
    form.name = m_name->text().trimmed().toStdString();
    return ReadNumber(*m_density, form.density) && ReadNumber(*m_height, form.testHeight)
        && ReadNumber(*m_width, form.testWidth);
}

QWidget* CPatternFillEditFormView::FieldWidget(EditFormField field) const
{
    switch (field) {
    case EditFormField::TestHeight:
        return m_height;
    case EditFormField::TestWidth:
        return m_width;
    default:
        return m_name;
    }
}

void CPatternFillEditFormView::CommitEdits()
{
    const WaitCursor wait;
    PatternForm().CommitEdits(m_document);
}

CSpecialStitchEditFormView::CSpecialStitchEditFormView(COru4Doc& document, const CCustomEdit& request, QWidget* parent)
    : CCustomEditFormView(document, std::make_unique<CSpecialStitchEditForm>(request, CurrentHost().Units()), parent)
{
    m_height = AddValueField(*m_fields, tr("Height:"), "%");
    m_width = AddValueField(*m_fields, tr("Width:"), "%");
    m_stitchLength = AddValueField(*m_fields, tr("Stitch Length:"), UnitText(PV_STITCH_LEN));
    m_direction = new QComboBox(this);
    for (const char* direction : kWalkDirections)
        m_direction->addItem(tr(direction));
    m_fields->addRow(tr("Walk Direction:"), m_direction);
    // A new direction is laid at once.
    connect(m_direction, &QComboBox::activated, this, [this](int index) {
        // activated comes only from the user's choice, never from setCurrentIndex, so ShowValues
        // starts no commit here. A combo box has no editingFinished, so this handler marks the
        // form and commits by itself.
        StitchForm().walkDirection = index;
        StitchForm().dirty = true;
        if (TakeValues()) {
            CommitEdits();
            RedrawPreview();
        }
    });
    m_name = new QLineEdit(this);
    m_fields->addRow(tr("Name:"), m_name);
    m_createdLength = new QLabel(this);
    m_fields->addRow(tr("Created Stitch Length:"), m_createdLength);
    FinishLayout();
}

void CSpecialStitchEditFormView::ShowValues()
{
    const CSpecialStitchEditForm& form = StitchForm();
    m_height->setText(NumberText(form.testHeight));
    m_width->setText(NumberText(form.testWidth));
    m_stitchLength->setText(NumberText(form.stitchLength));
    m_direction->setCurrentIndex(form.walkDirection);
    m_name->setText(QString::fromStdString(form.name));
    m_createdLength->setText(QString::fromStdString(form.createdLengthText));
}

bool CSpecialStitchEditFormView::TakeValues()
{
    CSpecialStitchEditForm& form = StitchForm();
    form.name = m_name->text().trimmed().toStdString();
    form.walkDirection = m_direction->currentIndex();
    return ReadNumber(*m_height, form.testHeight) && ReadNumber(*m_width, form.testWidth)
        && ReadNumber(*m_stitchLength, form.stitchLength);
}

// CreatedStitchLength leads to the editable stitch length, since the created length itself is only
// a label.
QWidget* CSpecialStitchEditFormView::FieldWidget(EditFormField field) const
{
    switch (field) {
    case EditFormField::CreatedStitchLength:
        return m_stitchLength;
    case EditFormField::TestHeight:
        return m_height;
    case EditFormField::TestWidth:
        return m_width;
    default:
        return m_name;
    }
}

void CSpecialStitchEditFormView::CommitEdits()
{
    StitchForm().CommitEdits(m_document);
}

} // namespace corvantia
