#include "app/dialogs/ImageOptionsDlg.h"

#include "app/dialogs/ColourOrderWidget.h"
#include "interpreter/interface/InterpreterApp.h"
#include "interpreter/picture/ImageOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace corvantia {

namespace {

using interpreter::CImageOptions;

QString LibraryText(int id)
{
    return QString::fromStdString(interpreter::CInterpreterApp::Instance().Text(id));
}

/// A slider from "Less" to "More".
QWidget* LessToMore(QSlider* slider, int most)
{
    slider->setRange(0, most);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(most / 10);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QObject::tr("Less")));
    layout->addWidget(slider, 1);
    layout->addWidget(new QLabel(QObject::tr("More")));
    return row;
}

} // namespace

CImageOptionsDlg::CImageOptionsDlg(CImageOptions& options, QWidget* parent)
    : QDialog(parent), m_options(options), m_specify(new QCheckBox(tr("Specify"))), m_colourCount(new QSpinBox),
      m_sensitivity(new QSlider(Qt::Horizontal)), m_filter(new QSlider(Qt::Horizontal)), m_overlap(new QSpinBox),
      m_editor(new QCheckBox(tr("Launch Image Editor"))), m_background(new QCheckBox(tr("Include Background"))),
      m_output(new QComboBox), m_colourOrder(new CColourOrderWidget(options.Grid()))
{
    setWindowTitle(tr("Image Processing Options"));
    m_colourCount->setRange(CImageOptions::kLeastColours, CImageOptions::kMostColours);
    m_overlap->setRange(0, CImageOptions::kLargestOverlap);

    auto* colours = new QGroupBox(tr("Number of Colors"));
    auto* coloursLayout = new QGridLayout(colours);
    coloursLayout->addWidget(m_specify, 0, 0);
    coloursLayout->addWidget(m_colourCount, 0, 1);
    coloursLayout->addWidget(LessToMore(m_sensitivity, CImageOptions::kLargestSensitivity), 1, 0, 1, 2);

    auto* filtering = new QGroupBox(tr("Image Filtering"));
    auto* filteringLayout = new QVBoxLayout(filtering);
    filteringLayout->addWidget(LessToMore(m_filter, CImageOptions::kLargestFilterLevel));

    auto* overlap = new QHBoxLayout;
    overlap->addWidget(new QLabel(tr("Overlap:")));
    overlap->addWidget(m_overlap);
    overlap->addWidget(new QLabel(tr("Points")));
    overlap->addStretch(1);

    m_output->addItem(LibraryText(interpreter::InterpreterText::kConvertToVector));
    m_output->addItem(LibraryText(interpreter::InterpreterText::kConvertToEmbroidery));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CImageOptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CImageOptionsDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(colours);
    layout->addWidget(filtering);
    layout->addLayout(overlap);
    layout->addWidget(new QLabel(tr("Colors")));
    layout->addWidget(m_colourOrder);
    layout->addWidget(new QLabel(tr("Click and drag color to change order")));
    layout->addWidget(m_editor);
    layout->addWidget(m_output);
    layout->addWidget(m_background);
    layout->addWidget(buttons);

    ShowValues();
    if (!m_options.AllowsVector()) {
        m_output->setCurrentIndex(CImageOptions::kEmbroideryOutput);
        m_output->hide();
    }
    m_colourOrder->Refill();

    connect(m_sensitivity, &QSlider::sliderReleased, this, &CImageOptionsDlg::RefreshPreview);
    connect(m_colourCount, &QSpinBox::valueChanged, this, [this] {
        ReadControls();
        if (!m_options.m_bSpecify)
            ShowValues();
        RefreshPreview();
    });
    connect(m_background, &QCheckBox::clicked, this, &CImageOptionsDlg::RefreshPreview);
    connect(m_specify, &QCheckBox::clicked, this, &CImageOptionsDlg::RefreshPreview);
}

void CImageOptionsDlg::ReadControls()
{
    m_options.m_bSpecify = m_specify->isChecked();
    m_options.m_nColourCount = m_colourCount->value();
    m_options.m_nSensitivity = m_sensitivity->value();
    m_options.m_nFilterLevel = m_filter->value();
    m_options.m_nOverlap = m_overlap->value();
    m_options.m_bLaunchEditor = m_editor->isChecked();
    m_options.m_bIncludeBackground = m_background->isChecked();
    m_options.m_nOutput = m_output->currentIndex();
}

void CImageOptionsDlg::ShowValues()
{
    const QSignalBlocker blockCount(m_colourCount);
    m_specify->setChecked(m_options.m_bSpecify);
    m_colourCount->setValue(m_options.m_nColourCount);
    m_sensitivity->setValue(m_options.m_nSensitivity);
    m_filter->setValue(m_options.m_nFilterLevel);
    m_overlap->setValue(m_options.m_nOverlap);
    m_editor->setChecked(m_options.m_bLaunchEditor);
    m_background->setChecked(m_options.m_bIncludeBackground);
    m_output->setCurrentIndex(m_options.m_nOutput);
}

void CImageOptionsDlg::RefreshPreview()
{
    ReadControls();
    m_options.RefreshPreview();
    m_colourOrder->Refill();
}

void CImageOptionsDlg::accept()
{
    ReadControls();
    const std::string problem = m_options.Validate();
    if (!problem.empty()) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(problem));
        return;
    }
    QDialog::accept();
}

} // namespace corvantia
