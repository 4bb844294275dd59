#include "app/dialogs/GPTextureDialog.h"

#include "app/dialogs/FileDialogs.h"
#include "app/shell/GarmentCommands.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

namespace corvantia {

namespace {

constexpr const char* kBlendKey = "m_nBlend";
constexpr const char* kAddToKey = "m_nAddTo";
constexpr const char* kTileKey = "m_nTile";
constexpr const char* kFileKey = "m_strFileName";
constexpr std::string_view kFilePath = "FilePath";

QComboBox* MakeList(QWidget* parent, std::initializer_list<const char*> entries, int chosen)
{
    auto* list = new QComboBox(parent);
    for (const char* entry : entries)
        list->addItem(QObject::tr(entry));
    list->setCurrentIndex(chosen >= 0 && chosen < list->count() ? chosen : 0);
    return list;
}

} // namespace

CGPTextureDialog::CGPTextureDialog(SettingsProfile& profile, QWidget* parent) : QDialog(parent), m_profile(profile)
{
    setWindowTitle(tr("Texture Parameters"));
    m_choice.Blend = m_profile.GetInt(kSection, kBlendKey, m_choice.Blend);
    m_choice.AddTo = m_profile.GetInt(kSection, kAddToKey, m_choice.AddTo);
    m_choice.Tile = m_profile.GetInt(kSection, kTileKey, m_choice.Tile);
    m_choice.FileName = m_profile.GetString(kSection, kFileKey, m_choice.FileName.string());

    auto* layout = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    m_file = new QLineEdit(QString::fromStdString(m_choice.FileName.string()), this);
    m_file->setReadOnly(true);
    m_file->setMinimumWidth(260);
    auto* browse = new QPushButton(tr("Browse..."), this);
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    layout->addLayout(fileRow);
    auto* form = new QFormLayout;
    m_type = MakeList(this, {"Tiled", "Once Only"}, m_choice.Tile);
    m_blend = MakeList(this, {"Blend", "Copy"}, m_choice.Blend);
    m_addTo = MakeList(this, {"New Color", "Current Color"}, m_choice.AddTo);
    form->addRow(tr("Texture Type:"), m_type);
    form->addRow(tr("Blend:"), m_blend);
    form->addRow(tr("Add to:"), m_addTo);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);

    chooseFile = [this](std::string& path) {
        CFileOpenDlg dialog(CGarmentCommands::kPictureFilter, false, this, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
        dialog.SetInitialFolder(m_profile.GetString(ProfileSection::kFile, kFilePath, ""));
        if (!dialog.Run() || dialog.SelectedPaths().empty())
            return false;
        path = dialog.SelectedPaths().front();
        return true;
    };
    connect(browse, &QPushButton::clicked, this, &CGPTextureDialog::Browse);
    connect(buttons, &QDialogButtonBox::accepted, this, &CGPTextureDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    UpdateOk();
}

void CGPTextureDialog::SetChoice(const TextureElementChoice& choice)
{
    m_choice = choice;
    m_file->setText(QString::fromStdString(choice.FileName.string()));
    const auto choose
        = [](QComboBox& list, int entry) { list.setCurrentIndex(entry >= 0 && entry < list.count() ? entry : 0); };
    choose(*m_type, choice.Tile);
    choose(*m_blend, choice.Blend);
    choose(*m_addTo, choice.AddTo);
    UpdateOk();
}

void CGPTextureDialog::Browse()
{
    std::string path;
    if (!chooseFile || !chooseFile(path) || path.empty())
        return;
    m_file->setText(QString::fromStdString(path));
    UpdateOk();
}

void CGPTextureDialog::UpdateOk()
{
    // A texture needs a picture.
    m_ok->setEnabled(!m_file->text().isEmpty());
}

void CGPTextureDialog::accept()
{
    if (m_file->text().isEmpty())
        return;
    m_choice.FileName = std::filesystem::path(m_file->text().toStdString());
    m_choice.Tile = m_type->currentIndex();
    m_choice.Blend = m_blend->currentIndex();
    m_choice.AddTo = m_addTo->currentIndex();
    m_profile.WriteInt(kSection, kBlendKey, m_choice.Blend);
    m_profile.WriteInt(kSection, kAddToKey, m_choice.AddTo);
    m_profile.WriteInt(kSection, kTileKey, m_choice.Tile);
    m_profile.WriteString(kSection, kFileKey, m_choice.FileName.string());
    QDialog::accept();
}

} // namespace corvantia
