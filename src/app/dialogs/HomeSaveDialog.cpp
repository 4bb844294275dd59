#include "app/dialogs/HomeSaveDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvantia {

CHomeSavePesDlg::CHomeSavePesDlg(HomeHoopChoice::Variant variant, const HomeHoopChoice::Extent& extent, QWidget* parent)
    : QDialog(parent), m_choice(variant, extent)
{
    setWindowTitle(QString::fromStdString(m_choice.Title()));
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral(" Hoop Sewing Field "), this);
    auto* hoops = new QVBoxLayout(frame);
    m_group = new QButtonGroup(this);
    const int count = static_cast<int>(m_choice.Hoops().size());
    for (int i = 0; i < HomeHoopChoice::kMaxHoops; ++i) {
        auto* button = new QRadioButton(frame);
        m_buttons[static_cast<std::size_t>(i)] = button;
        m_group->addButton(button, i);
        hoops->addWidget(button);
        if (i >= count) {
            button->hide();
            continue;
        }
        button->setText(QString::fromStdString(m_choice.HoopText(i)));
        button->setEnabled(m_choice.Fits(i));
    }
    if (const int first = m_choice.FirstFitting(); first >= 0)
        m_buttons[static_cast<std::size_t>(first)]->setChecked(true);
    layout->addWidget(frame);

    m_versionLabel = new QLabel(QStringLiteral("PES Version"), this);
    m_versions = new QComboBox(this);
    for (const HomeHoopChoice::Version& version : HomeHoopChoice::kPesVersions)
        m_versions->addItem(QString::fromUtf8(version.text), version.number);
    m_versions->setCurrentIndex(0);
    layout->addWidget(m_versionLabel);
    layout->addWidget(m_versions);
    if (variant != HomeHoopChoice::Variant::Pes) {
        m_versionLabel->hide();
        m_versions->hide();
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CHomeSavePesDlg::accept);
    layout->addWidget(buttons);
}

int CHomeSavePesDlg::exec()
{
    if (m_choice.FirstFitting() < 0)
        return QDialog::Rejected;
    return QDialog::exec();
}

void CHomeSavePesDlg::accept()
{
    m_choice.Choose(m_group->checkedId(), m_versions->currentData().toInt());
    QDialog::accept();
}

} // namespace corvantia
