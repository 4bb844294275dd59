#include "app/panels/options/FileAssocDlg.h"

#include "app/shell/FileAssociations.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <span>
#include <string_view>

namespace corvantia {

namespace {

constexpr std::string_view kFileAssociation = "FileAssociation";
constexpr const char* kProjectMimeType = "application/x-corvantia-project";
constexpr int kBoxesPerColumn = 10;
/// The boxes from top to bottom, by extension.
constexpr std::string_view kShownOrder[] = {".dav", ".exp", ".dst", ".fdr", ".fmc", ".zsk", ".pes", ".pec", ".sew",
    ".pcs", ".pcm", ".csd", ".hus", ".xxx", ".oef", ".jef", ".emd", ".shv", ".gnc", ".vip"};

/// The index of the type of an extension in `AssociableTypes`.
std::size_t TypeIndex(std::span<const AssociableType> types, std::string_view extension)
{
    const auto found = std::find_if(
        types.begin(), types.end(), [extension](const AssociableType& type) { return type.extension == extension; });
    return static_cast<std::size_t>(found - types.begin());
}

} // namespace

CFileAssocDlg::CFileAssocDlg() : COptionPage(kCaption)
{
    const auto types = AssociableTypes();
    m_bAssociate.assign(types.size(), false);
    auto* group = new QGroupBox(" File Types ", this);
    auto* grid = new QGridLayout(group);
    m_boxes.assign(types.size(), nullptr);
    // Made in the order they are shown, so that the Tab key goes down the columns.
    int place = 0;
    for (std::string_view extension : kShownOrder) {
        const std::size_t index = TypeIndex(types, extension);
        auto* box = new QCheckBox(types[index].label, group);
        grid->addWidget(box, place % kBoxesPerColumn, place / kBoxesPerColumn);
        ++place;
        connect(box, &QCheckBox::clicked, this, [this] {
            UpdateData(true);
            SetModified();
        });
        m_boxes[index] = box;
    }
    m_addAll = new QPushButton("&Add All", this);
    m_removeAll = new QPushButton("&Remove All", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_addAll);
    buttons->addWidget(m_removeAll);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Select file types to be associated with this program", this));
    layout->addWidget(group);
    layout->addLayout(buttons);
    layout->addStretch();
    connect(m_addAll, &QPushButton::clicked, this, [this] { SetAll(true); });
    connect(m_removeAll, &QPushButton::clicked, this, [this] { SetAll(false); });
}

void CFileAssocDlg::OnInitDialog()
{
    const CDesktopDefaults defaults;
    const auto types = AssociableTypes();
    for (std::size_t index = 0; index < types.size(); ++index)
        m_bAssociate[index] = defaults.IsProgramDefault(types[index].mimeType);
    UpdateData(false);
}

bool CFileAssocDlg::UpdateData(bool save)
{
    for (std::size_t index = 0; index < m_boxes.size(); ++index) {
        if (!m_boxes[index])
            continue;
        if (save)
            m_bAssociate[index] = m_boxes[index]->isChecked();
        else
            m_boxes[index]->setChecked(m_bAssociate[index]);
    }
    return true;
}

void CFileAssocDlg::SetAll(bool associate)
{
    std::fill(m_bAssociate.begin(), m_bAssociate.end(), associate);
    UpdateData(false);
    SetModified();
}

bool CFileAssocDlg::OnApply()
{
    CDesktopDefaults defaults;
    defaults.SetProgramDefault(kProjectMimeType, true);
    const auto types = AssociableTypes();
    for (std::size_t index = 0; index < types.size(); ++index)
        defaults.SetProgramDefault(types[index].mimeType, m_bAssociate[index]);
    if (!defaults.Save()) {
        CurrentPrompts().Tell("The file associations could not be saved to " + CDesktopDefaults::File().string() + ".",
            PromptIcon::Warning);
        return COptionPage::OnApply();
    }
    CurrentHost().Profile().WriteInt(ProfileSection::kOptions, kFileAssociation, 1);
    return COptionPage::OnApply();
}

} // namespace corvantia
