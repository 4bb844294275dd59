/*
 * Manages the user style files of one folder and reports which style the user picked and where to
 * apply it. StyleName, ApplyToOutlines and ApplyToDefaults mirror the controls: each action first
 * takes the controls into them with UpdateData(true), and after changing a file it rebuilds the
 * list and writes them back with UpdateData(false). Create and Edit meet in EditAndSave, while
 * Copy duplicates the file first and then goes on as Edit. Editing and asking for names are left
 * to the two callbacks given to the constructor.
 */
#include "app/dialogs/FabricStylesSelectionDlg.h"

#include "platform/files/UserFolders.h"
#include "properties/store/PropManagerBase.h"
#include "styles/KeyedFiles.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>

#include <iterator>
#include <optional>
#include <set>

namespace corvantia {
namespace {

constexpr std::string_view kStyleFileSuffix = ".fabric.ST";
constexpr const char* kAllGroups = "All";

} // namespace

std::filesystem::path UserStyleFile(const std::string& name)
{
    return FabricStylesFolder() / (name + std::string(kStyleFileSuffix));
}

CFabricStylesSelectionDlg::CFabricStylesSelectionDlg(QWidget* parent, StyleEditor editor, NameAsker askName)
    : QDialog(parent), m_editor(std::move(editor)), m_askName(std::move(askName)), m_styles(new QComboBox(this)),
      m_toOutlines(new QCheckBox(kApplyToOutlinesText, this)), m_toDefaults(new QCheckBox(kApplyToDefaultsText, this))
{
    setWindowTitle(kCaption);
    auto* create = new QPushButton(kCreateText, this);
    auto* edit = new QPushButton(kEditText, this);
    auto* remove = new QPushButton(kDeleteText, this);
    auto* copy = new QPushButton(kCopyText, this);
    connect(create, &QPushButton::clicked, this, [this] { OnCreate(); });
    connect(edit, &QPushButton::clicked, this, [this] { OnEdit(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(copy, &QPushButton::clicked, this, [this] { OnCopy(); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CFabricStylesSelectionDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CFabricStylesSelectionDlg::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_styles, 0, 0, 1, 4);
    layout->addWidget(create, 1, 0);
    layout->addWidget(edit, 1, 1);
    layout->addWidget(remove, 1, 2);
    layout->addWidget(copy, 1, 3);
    layout->addWidget(m_toOutlines, 2, 0, 1, 2);
    layout->addWidget(m_toDefaults, 2, 2, 1, 2);
    layout->addWidget(buttons, 3, 0, 1, 4);
    // The list must be filled before UpdateData(false), which looks StyleName up among its items.
    FillStyleList();
    UpdateData(false);
}

void CFabricStylesSelectionDlg::FillStyleList()
{
    m_styles->clear();
    std::set<std::string> names;
    std::error_code error;
    // With the error code, a folder that cannot be opened yields an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(FabricStylesFolder(), error)) {
        const std::string file = entry.path().filename().string();
        const std::size_t at = file.find(kStyleFileSuffix);
        // The suffix must end the file name: "Silk.fabric.ST" has it at 4, and 4 + 10 equals the
        // length 14, so "Silk" is listed, while "Silk.fabric.ST.bak" is passed over.
        if (at != std::string::npos && at + kStyleFileSuffix.size() == file.size())
            names.insert(file.substr(0, at));
    }
    // The set gives the names in byte order, so capitals come before small letters: "Wool"
    // precedes "cotton".
    for (const std::string& name : names)
        m_styles->addItem(QString::fromStdString(name));
}

void CFabricStylesSelectionDlg::UpdateData(bool take)
{
    if (take) {
        StyleName = m_styles->currentText().toStdString();
        ApplyToOutlines = m_toOutlines->isChecked() ? 1 : 0;
        ApplyToDefaults = m_toDefaults->isChecked() ? 1 : 0;
        return;
    }
    // A name that is not in the list gives index -1, which leaves nothing selected; the next
    // UpdateData(true) then reads an empty StyleName.
    m_styles->setCurrentIndex(m_styles->findText(QString::fromStdString(StyleName)));
    m_toOutlines->setChecked(ApplyToOutlines != 0);
    m_toDefaults->setChecked(ApplyToDefaults != 0);
}

void CFabricStylesSelectionDlg::accept()
{
    UpdateData(true);
    QDialog::accept();
}

bool CFabricStylesSelectionDlg::EditAndSave(CStyleDefaults& record, const std::string& name)
{
    record.SubStyleText = name;
    // The tests run in this order, so nothing is written unless an editor exists and the user kept
    // the edits. StyleName and the list change only after a successful save.
    if (!m_editor || !m_editor(record) || !record.SaveSubStylesFile(name))
        return false;
    StyleName = name;
    FillStyleList();
    UpdateData(false);
    return true;
}

void CFabricStylesSelectionDlg::OnEdit()
{
    UpdateData(true);
    if (StyleName.empty())
        return;
    CStyleDefaults record;
    if (!record.LoadSubStylesFile(StyleName))
        return;
    const std::string name = StyleName;
    EditAndSave(record, name);
}

void CFabricStylesSelectionDlg::OnCreate()
{
    // Taken even though the chosen style is not needed: EditAndSave ends by writing the members
    // back, and ticks not taken here would be lost.
    UpdateData(true);
    const std::string name = m_askName ? m_askName({}) : std::string();
    if (name.empty() || !IsPlainStyleName(name))
        return;
    CStyleDefaults record;
    // Passing the record through a manager for every group gives it the sub-records of every group.
    CPropManager manager;
    record.ExchangeProperties(manager, CStyleDefaults::kKeepDirection, kAllGroups, 0, nullptr);
    EditAndSave(record, name);
}

void CFabricStylesSelectionDlg::OnCopy()
{
    UpdateData(true);
    if (StyleName.empty() || !m_askName)
        return;
    const std::string name = m_askName(StyleName);
    // Copying a style onto itself is refused, and both names must be plain because both become
    // file names.
    if (name.empty() || name == StyleName || !IsPlainStyleName(name) || !IsPlainStyleName(StyleName))
        return;
    const std::optional<std::string> bytes = ReadWholeFile(UserStyleFile(StyleName));
    // A copy that cannot be written whole leaves the style it would replace as it was.
    if (!bytes || !WriteFileAtomically(UserStyleFile(name), *bytes).empty())
        return;
    StyleName = name;
    FillStyleList();
    UpdateData(false);
    // OnEdit reads the style from the list, so the new name has to be selected by now. The copy is
    // already on disk, and cancelling the editor keeps it.
    OnEdit();
}

void CFabricStylesSelectionDlg::OnDelete()
{
    UpdateData(true);
    if (StyleName.empty() || !IsPlainStyleName(StyleName))
        return;
    std::error_code error;
    // A failed removal raises no exception; the file is still there, so the rebuilt list shows the
    // style again.
    std::filesystem::remove(UserStyleFile(StyleName), error);
    StyleName.clear();
    FillStyleList();
    UpdateData(false);
}

} // namespace corvantia
