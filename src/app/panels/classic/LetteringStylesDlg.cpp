#include "app/panels/classic/LetteringStylesDlg.h"

#include "formats/save/ExpandedFileSave.h"
#include "platform/host/Prompts.h"
#include "platform/serial/Archive.h"
#include "platform/text/StringTable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvantia {

CLetteringStylesDlg::CLetteringStylesDlg(const CPrjDefaults& defaults, QWidget* parent, std::filesystem::path folder)
    : QDialog(parent), m_folder(std::move(folder)), m_defaults(defaults)
{
    setWindowTitle("Lettering Styles");
    m_names = new QComboBox(this);
    m_names->setEditable(true);
    m_names->setMinimumContentsLength(24);
    m_folder.ListStyles();
    for (const std::string& name : m_folder.Names())
        m_names->addItem(QString::fromStdString(name));
    m_names->setCurrentIndex(m_names->count() > 0 ? 0 : -1);

    auto* load = new QPushButton("&Load", this);
    auto* save = new QPushButton("&Save", this);
    connect(load, &QPushButton::clicked, this, [this] { LoadStyle(); });
    connect(save, &QPushButton::clicked, this, [this] { SaveStyle(); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Style:", this));
    row->addWidget(m_names, 1);
    row->addWidget(load);
    row->addWidget(save);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

std::string CLetteringStylesDlg::Name() const
{
    return m_names->currentText().trimmed().toStdString();
}

bool CLetteringStylesDlg::LoadStyle()
{
    const std::string name = Name();
    if (name.empty())
        return false;
    CPrjDefaults loaded = m_defaults;
    int result = StyleLoad::kNotFound;
    try {
        result = m_folder.LoadStyleFile(name, loaded);
    } catch (const CArchiveException& error) {
        CurrentPrompts().Tell(name + "\n" + error.what(), PromptIcon::Error);
        return false;
    }
    if (result == StyleLoad::kNotFound)
        return false;
    m_defaults = loaded;
    m_legacy = result == StyleLoad::kLegacy;
    return true;
}

bool CLetteringStylesDlg::SaveStyle()
{
    const std::string name = Name();
    if (name.empty())
        return false;
    if (m_folder.StyleExists(name)) {
        const PromptMessage question{
            LookupText(LetteringText::kReplaceStyle), PromptButtons::YesNo, PromptIcon::Question, 0, {}};
        if (CurrentPrompts().Ask(question) != PromptAnswer::Yes)
            return false;
    }
    // Only a style that is on disk joins the list; a refused name or a failed write is told as any file that
    // cannot be written.
    if (!m_folder.SaveStyleFile(name, m_defaults)) {
        ShowStitchFileWriteFailure(m_folder.SavedStylePath(name));
        return false;
    }
    if (m_names->findText(QString::fromStdString(name), Qt::MatchExactly) < 0)
        m_names->addItem(QString::fromStdString(name));
    return true;
}

void CLetteringStylesDlg::accept()
{
    LoadStyle();
    QDialog::accept();
}

} // namespace corvantia
