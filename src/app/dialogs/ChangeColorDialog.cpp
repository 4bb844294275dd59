#include "app/dialogs/ChangeColorDialog.h"

#include "app/ui/QtColors.h"
#include "app/ui/ScreenColorPick.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "products/garment/ColorComboData.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace corvantia {

namespace {

constexpr int kSwatchSize = 32;
constexpr int kMaxEdgeSmooth = 50;

QSlider* MakeSlider(int minimum, int maximum, QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(minimum, maximum);
    return slider;
}

QLabel* MakeSwatch(QWidget* parent)
{
    auto* swatch = new QLabel(parent);
    swatch->setFixedSize(kSwatchSize, kSwatchSize);
    swatch->setAutoFillBackground(true);
    return swatch;
}

QLabel* MakePreview(QWidget* parent)
{
    auto* preview = new QLabel(parent);
    preview->setFixedSize(CChangeColorDialog::kPreviewSide, CChangeColorDialog::kPreviewSide);
    preview->setStyleSheet("background: white");
    return preview;
}

} // namespace

CChangeColorDialog::CChangeColorDialog(COru4Doc& document, int selected, QWidget* parent)
    : QDialog(parent), m_document(document), m_garment(document.GetGarment())
{
    setWindowTitle(tr("Change Color"));
    m_view = m_garment ? m_garment->ActiveView(document) : nullptr;
    m_layer = document.CurrentGarmentLayer();
    m_selected = m_layer && selected > 0 && selected <= static_cast<int>(m_layer->Colors.size()) ? selected : 0;
    BuildControls();
    ShowStartState();
}

CChangeColorDialog::~CChangeColorDialog() = default;

void CChangeColorDialog::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* colors = new QHBoxLayout;
    auto* sourceButton = new QPushButton(tr("Source Color..."), this);
    auto* targetButton = new QPushButton(tr("Target Color..."), this);
    auto* pickButton = new QPushButton(tr("Pick"), this);
    pickButton->setToolTip(tr("Take the target colour from a pixel of the screen"));
    m_sourceSwatch = MakeSwatch(this);
    m_targetSwatch = MakeSwatch(this);
    colors->addWidget(sourceButton);
    colors->addWidget(m_sourceSwatch);
    colors->addSpacing(12);
    colors->addWidget(targetButton);
    colors->addWidget(m_targetSwatch);
    colors->addWidget(pickButton);
    colors->addStretch();
    layout->addLayout(colors);

    auto* sliders = new QFormLayout;
    m_brightness = MakeSlider(-ColorAdjustment::kMaxChange, ColorAdjustment::kMaxChange, this);
    m_hue = MakeSlider(0, ColorAdjustment::kMaxHue, this);
    m_saturation = MakeSlider(-ColorAdjustment::kMaxChange, ColorAdjustment::kMaxChange, this);
    m_satVar = MakeSlider(0, ColorAdjustment::kMaxChange, this);
    sliders->addRow(tr("Brightness:"), m_brightness);
    sliders->addRow(tr("Hue:"), m_hue);
    sliders->addRow(tr("Saturation:"), m_saturation);
    sliders->addRow(tr("Sat Var:"), m_satVar);
    layout->addLayout(sliders);

    auto* previews = new QHBoxLayout;
    m_original = MakePreview(this);
    m_recolored = MakePreview(this);
    previews->addWidget(m_original);
    previews->addWidget(m_recolored);
    previews->addStretch();
    layout->addLayout(previews);

    auto* values = new QFormLayout;
    auto* smoothRow = new QHBoxLayout;
    m_smooth = new QSpinBox(this);
    m_smooth->setRange(0, kMaxEdgeSmooth);
    smoothRow->addWidget(m_smooth);
    smoothRow->addWidget(new QLabel(tr("pts"), this));
    smoothRow->addStretch();
    values->addRow(tr("Smooth Edges:"), smoothRow);
    m_code = new QLineEdit(this);
    values->addRow(tr("Color Code:"), m_code);
    layout->addLayout(values);

    auto* buttons = new QDialogButtonBox(this);
    m_previewButton = buttons->addButton(tr("Preview"), QDialogButtonBox::ActionRole);
    m_add = buttons->addButton(tr("Add"), QDialogButtonBox::ActionRole);
    m_replace = buttons->addButton(tr("Replace"), QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Ok);
    buttons->addButton(tr("Exit"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);

    connect(sourceButton, &QPushButton::clicked, this, [this] { ChooseColor(true); });
    connect(targetButton, &QPushButton::clicked, this, [this] { ChooseColor(false); });
    connect(pickButton, &QPushButton::clicked, this, &CChangeColorDialog::PickTarget);
    for (QSlider* slider : {m_brightness, m_hue, m_saturation})
        connect(slider, &QSlider::sliderReleased, this, &CChangeColorDialog::OnSliderReleased);
    connect(m_satVar, &QSlider::sliderReleased, this, &CChangeColorDialog::RefreshPreview);
    connect(m_previewButton, &QPushButton::clicked, this, &CChangeColorDialog::RecolorGarment);
    connect(m_add, &QPushButton::clicked, this, &CChangeColorDialog::Add);
    connect(m_replace, &QPushButton::clicked, this, &CChangeColorDialog::Replace);
    connect(buttons, &QDialogButtonBox::accepted, this, &CChangeColorDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CChangeColorDialog::reject);
}

void CChangeColorDialog::ShowStartState()
{
    m_source = m_document.CurrentGarmentLayerColor();
    m_target = m_source;
    m_satVar->setValue(kDefaultSaturationVar);
    m_smooth->setValue(m_view ? m_view->EdgeSmooth : CGPColorChangeImageData::kDefaultEdgeSmooth);
    if (m_selected > 0) {
        const CGPColorSet& set = *m_layer->Colors[static_cast<std::size_t>(m_selected - 1)];
        m_target = set.TargetColor;
        m_satVar->setValue(set.SaturationVar);
        m_code->setText(QString::fromStdString(set.ColorCode));
    }
    SetSlidersFromColors();
    if (m_view)
        m_reduced = ReduceView(*m_view, kPreviewSide);
    if (!m_reduced.picture.IsEmpty())
        m_original->setPixmap(PixmapOf(m_reduced.picture));
    ShowSwatches();
    RefreshPreview();
}

ColorAdjustment CChangeColorDialog::SliderValues() const
{
    return {m_hue->value(), m_saturation->value(), m_brightness->value()};
}

void CChangeColorDialog::OnSliderReleased()
{
    m_target = AdjustedColor(m_source, SliderValues());
    ShowSwatches();
    RefreshPreview();
}

void CChangeColorDialog::TakeSourceColor(ColorRef color)
{
    m_source = color;
    SetSlidersFromColors();
    ShowSwatches();
    RefreshPreview();
}

void CChangeColorDialog::TakeTargetColor(ColorRef color)
{
    m_target = color;
    SetSlidersFromColors();
    ShowSwatches();
    RefreshPreview();
}

void CChangeColorDialog::ChooseColor(bool source)
{
    const QColor chosen = QColorDialog::getColor(
        ToQColor(source ? m_source : m_target), this, tr("Color"), QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return;
    if (source)
        TakeSourceColor(FromQColor(chosen));
    else
        TakeTargetColor(FromQColor(chosen));
}

void CChangeColorDialog::PickTarget()
{
    if (const std::optional<ColorRef> picked = PickScreenColor(*this))
        TakeTargetColor(*picked);
}

void CChangeColorDialog::SetSlidersFromColors()
{
    const ColorAdjustment adjustment = AdjustmentBetween(m_source, m_target);
    m_hue->setValue(adjustment.hue);
    m_saturation->setValue(adjustment.saturation);
    m_brightness->setValue(adjustment.brightness);
}

void CChangeColorDialog::ShowSwatches()
{
    for (const auto& [swatch, color] : {std::pair{m_sourceSwatch, m_source}, std::pair{m_targetSwatch, m_target}}) {
        QPalette palette = swatch->palette();
        palette.setColor(QPalette::Window, ToQColor(color));
        swatch->setPalette(palette);
    }
}

std::unique_ptr<CGPColorSet> CChangeColorDialog::WorkingSet() const
{
    auto set = std::make_unique<CGPColorSet>();
    set->LayerName = m_layer ? m_layer->LayerName : std::string();
    set->TargetColor = m_target;
    set->SaturationVar = m_satVar->value();
    return set;
}

void CChangeColorDialog::RefreshPreview()
{
    if (!m_view || !m_layer || m_reduced.picture.IsEmpty())
        return;
    ReducedView shown = m_reduced;
    const std::unique_ptr<CGPColorSet> working = WorkingSet();
    if (RecolorReducedView(*m_garment, *m_view, shown, working.get()))
        m_recolored->setPixmap(PixmapOf(shown.picture));
}

void CChangeColorDialog::RecolorGarment()
{
    if (!m_garment)
        return;
    const std::unique_ptr<CGPColorSet> working = WorkingSet();
    if (m_garment->RecolorActiveView(m_document, m_layer ? working.get() : nullptr))
        m_document.UpdateViews(nullptr, HintPictureChanged);
}

void CChangeColorDialog::Add()
{
    if (!m_layer)
        return;
    m_stored = true;
    auto set = WorkingSet();
    set->ColorName = UniqueColorSetName(m_target);
    set->ColorCode = m_code->text().toStdString();
    m_layer->Colors.push_back(std::move(set));
    m_selected = static_cast<int>(m_layer->Colors.size());
    AfterStoring();
}

void CChangeColorDialog::Replace()
{
    if (!m_layer)
        return;
    if (m_selected < 1 || m_selected > static_cast<int>(m_layer->Colors.size())) {
        Add();
        return;
    }
    m_stored = true;
    if (CGPColorSet* set = m_garment->GetColorSetForView(*m_view, m_layer->LayerName, m_selected - 1)) {
        set->TargetColor = m_target;
        set->SaturationVar = m_satVar->value();
        set->ColorCode = m_code->text().toStdString();
    }
    AfterStoring();
}

void CChangeColorDialog::AfterStoring()
{
    if (m_view)
        m_view->EdgeSmooth = m_smooth->value();
    // The stored colour is the one the layer shows from now on.
    m_document.SelectGarmentColor(m_layer->LayerName, m_selected);
    m_document.SetModifiedFlag(true);
    m_document.UpdateGarmentPalette();
}

void CChangeColorDialog::accept()
{
    RecolorGarment();
    if (!m_stored)
        Add();
    QDialog::accept();
}

} // namespace corvantia
