#include "app/dialogs/RememberedNameDlg.h"

#include "platform/settings/SettingsProfile.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvantia {

CRememberedNameDlg::CRememberedNameDlg(const Kind& kind, SettingsProfile& profile, QWidget* parent)
    : QDialog(parent), m_profile(profile), m_countKey(kind.countKey), m_namePrefix(kind.namePrefix),
      m_sorted(kind.sorted)
{
    setWindowTitle(tr(kind.title));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr(kind.label), this));
    auto* row = new QHBoxLayout;
    m_names = new QComboBox(this);
    m_names->setEditable(true);
    m_names->setInsertPolicy(QComboBox::NoInsert);
    m_names->setMinimumContentsLength(20);
    m_add = new QPushButton(tr("Add"), this);
    row->addWidget(m_names, 1);
    row->addWidget(m_add);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);

    for (const char* name : kind.standardNames)
        m_names->addItem(tr(name));
    const int count = m_profile.GetInt(kSection, m_countKey, 0);
    for (int number = 1; number <= count; ++number) {
        const std::string name = m_profile.GetString(kSection, NameKey(static_cast<std::size_t>(number)), "");
        if (name.empty())
            continue;
        m_added.push_back(name);
        m_names->addItem(QString::fromStdString(name));
    }
    if (m_sorted)
        m_names->model()->sort(0);
    m_names->setCurrentIndex(0);
    m_add->setEnabled(false);
    m_names->setFocus();
    connect(m_names->lineEdit(), &QLineEdit::textEdited, this, [this] { m_add->setEnabled(true); });
    connect(m_add, &QPushButton::clicked, this, &CRememberedNameDlg::AddTypedName);
    connect(buttons, &QDialogButtonBox::accepted, this, &CRememberedNameDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

std::string CRememberedNameDlg::NameKey(std::size_t number) const
{
    return m_namePrefix + std::to_string(number);
}

void CRememberedNameDlg::AddTypedName()
{
    const QString typed = m_names->currentText().trimmed();
    if (!typed.isEmpty() && m_names->findText(typed, Qt::MatchFixedString) < 0) {
        m_names->addItem(typed);
        m_added.push_back(typed.toStdString());
        if (m_sorted)
            m_names->model()->sort(0);
        m_names->setCurrentText(typed);
    }
    m_add->setEnabled(false);
}

void CRememberedNameDlg::accept()
{
    if (!m_added.empty()) {
        m_profile.WriteInt(kSection, m_countKey, static_cast<int>(m_added.size()));
        for (std::size_t i = 0; i < m_added.size(); ++i)
            m_profile.WriteString(kSection, NameKey(i + 1), m_added[i]);
    }
    m_name = m_names->currentText().trimmed().toStdString();
    QDialog::accept();
}

} // namespace corvantia
