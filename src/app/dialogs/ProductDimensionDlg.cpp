#include "app/dialogs/ProductDimensionDlg.h"

#include "platform/host/Host.h"
#include "platform/numbers/NumberText.h"
#include "platform/units/Measurements.h"

#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <optional>

namespace corvantia {

namespace {

QString UnitText()
{
    const CMeasurements& units = CurrentHost().Units();
    return QString::fromStdString(units.GetUnitsText(units.GetUnits(PV_DESIGN_SIZE)));
}

} // namespace

CProductDimensionDlg::CProductDimensionDlg(double measured, bool hideRepeat, Mode mode, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Ruler Dimension"));
    const CMeasurements& units = CurrentHost().Units();
    // Shown as "%f" shows it, six decimals.
    constexpr int kShownDecimals = 6;
    const std::string text = FormatFixed(units.FromPoints(PV_DESIGN_SIZE, measured, nullptr, false), kShownDecimals);

    auto* grid = new QGridLayout;
    auto* measuredEdit = new QLineEdit(QString::fromStdString(text));
    measuredEdit->setReadOnly(true);
    measuredEdit->setObjectName("rulerDimension");
    grid->addWidget(new QLabel(tr("Ruler Dimension:")), 0, 1);
    grid->addWidget(measuredEdit, 0, 2);
    grid->addWidget(new QLabel(UnitText()), 0, 3);

    m_trueChoice = new QRadioButton;
    m_trueDimension = new QLineEdit;
    m_trueDimension->setObjectName("trueDimension");
    auto* validator = new QDoubleValidator(0.0, 1e9, 3, m_trueDimension);
    validator->setLocale(QLocale::c());
    m_trueDimension->setValidator(validator);
    grid->addWidget(m_trueChoice, 1, 0);
    grid->addWidget(new QLabel(tr("True Dimension:")), 1, 1);
    grid->addWidget(m_trueDimension, 1, 2);
    grid->addWidget(new QLabel(UnitText()), 1, 3);

    m_repeatChoice = new QRadioButton;
    m_repeat = new QSpinBox;
    m_repeat->setObjectName("repeat");
    m_repeat->setRange(kMinimumRepeat, kMaximumRepeat);
    m_repeat->setValue(kDefaultRepeat);
    auto* repeatLabel = new QLabel(tr("Shiffli Repeat:"));
    auto* needles = new QLabel(tr("Needles"));
    grid->addWidget(m_repeatChoice, 2, 0);
    grid->addWidget(repeatLabel, 2, 1);
    grid->addWidget(m_repeat, 2, 2);
    grid->addWidget(needles, 2, 3);
    if (hideRepeat) {
        for (QWidget* widget : {static_cast<QWidget*>(m_trueChoice), static_cast<QWidget*>(m_repeatChoice),
                 static_cast<QWidget*>(repeatLabel), static_cast<QWidget*>(m_repeat), static_cast<QWidget*>(needles)})
            widget->hide();
        mode = kTrueDimension;
    }
    connect(m_trueChoice, &QRadioButton::clicked, this, [this] { SetMode(kTrueDimension); });
    connect(m_repeatChoice, &QRadioButton::clicked, this, [this] { SetMode(kRepeat); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    SetMode(mode);
}

void CProductDimensionDlg::SetMode(Mode mode)
{
    m_mode = mode;
    m_trueChoice->setChecked(mode == kTrueDimension);
    m_repeatChoice->setChecked(mode == kRepeat);
    m_trueDimension->setEnabled(mode == kTrueDimension);
    m_repeat->setEnabled(mode == kRepeat);
}

int CProductDimensionDlg::GetRepeat() const
{
    return m_repeat->value();
}

double CProductDimensionDlg::GetValue() const
{
    if (m_mode == kRepeat)
        return GetRepeat() * kPointsPerNeedle;
    const std::optional<double> value = ParseNumber(m_trueDimension->text().toStdString());
    return value ? CurrentHost().Units().ToPoints(PV_DESIGN_SIZE, *value) : 0.0;
}

} // namespace corvantia
