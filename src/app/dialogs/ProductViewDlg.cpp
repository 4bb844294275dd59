#include "app/dialogs/ProductViewDlg.h"

#include "platform/settings/SettingsProfile.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvantia {

namespace {

constexpr const char* kCountKey = "numViewsAdded";
constexpr const char* kStandardViews[] = {"Front", "Back", "Left", "Right"};

std::string NameKey(int number)
{
    return "view" + std::to_string(number);
}

} // namespace

CProductViewDlg::CProductViewDlg(SettingsProfile& profile, QWidget* parent) : QDialog(parent), m_profile(profile)
{
    setWindowTitle(tr("Add Product View"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("View Name"), this));
    auto* row = new QHBoxLayout;
    m_names = new QComboBox(this);
    m_names->setEditable(true);
    m_names->setInsertPolicy(QComboBox::NoInsert);
    m_add = new QPushButton(tr("Add"), this);
    row->addWidget(m_names, 1);
    row->addWidget(m_add);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);

    for (const char* name : kStandardViews)
        m_names->addItem(tr(name));
    const int count = m_profile.GetInt(kSection, kCountKey, 0);
    for (int number = 1; number <= count; ++number) {
        const std::string name = m_profile.GetString(kSection, NameKey(number), "");
        if (name.empty())
            continue;
        m_added.push_back(name);
        m_names->addItem(QString::fromStdString(name));
    }
    m_names->setCurrentIndex(0);
    m_add->setEnabled(false);
    connect(m_names->lineEdit(), &QLineEdit::textEdited, this, [this] { m_add->setEnabled(true); });
    connect(m_add, &QPushButton::clicked, this, &CProductViewDlg::AddTypedName);
    connect(buttons, &QDialogButtonBox::accepted, this, &CProductViewDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CProductViewDlg::AddTypedName()
{
    const QString typed = m_names->currentText().trimmed();
    if (!typed.isEmpty() && m_names->findText(typed, Qt::MatchFixedString) < 0) {
        m_names->addItem(typed);
        m_added.push_back(typed.toStdString());
    }
    m_add->setEnabled(false);
}

void CProductViewDlg::accept()
{
    if (!m_added.empty()) {
        m_profile.WriteInt(kSection, kCountKey, static_cast<int>(m_added.size()));
        for (std::size_t i = 0; i < m_added.size(); ++i)
            m_profile.WriteString(kSection, NameKey(static_cast<int>(i) + 1), m_added[i]);
    }
    m_name = m_names->currentText().trimmed().toStdString();
    QDialog::accept();
}

} // namespace corvantia
