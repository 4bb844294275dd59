#include "app/panels/options/AutoSaveProp.h"

#include "app/dialogs/VectorOptionsDlgs.h"
#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>

namespace corvantia {

namespace {

namespace Key {
constexpr std::string_view kAutosaveEnable = "AutosaveEnable";
constexpr std::string_view kAutosaveInterval = "AutosaveInterval";
constexpr std::string_view kOpenFileAt = "OpenFileAt";
constexpr std::string_view kActualSizeZoom = "ActualSizeZoom";
constexpr std::string_view kJumpsForTrim = "JumpsForTrim";
constexpr std::string_view kUseStoredResolution = "Use Stored Resolution";
constexpr std::string_view kPreserveConnector = "PreserveConnector";
constexpr std::string_view kWriteShadowFiles = "WriteShadowFiles";
constexpr std::string_view kGraphicDpi = "DefaultGraphicDPI";
constexpr std::string_view kAddToLookup = "AddDesignsToLookup";
} // namespace Key

QLineEdit* NumberEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaximumWidth(80);
    return edit;
}

bool Flag(const SettingsProfile& profile, std::string_view section, std::string_view key, bool fallback)
{
    return profile.GetInt(section, key, fallback ? 1 : 0) != 0;
}

} // namespace

CAutoSaveProp::CAutoSaveProp(const OptionEffects& effects) : COptionPage(kCaption), m_effects(effects)
{
    auto* autosave = new QGroupBox("Auto Save", this);
    auto* autosaveRow = new QHBoxLayout(autosave);
    m_autosaveBox = new QCheckBox("Auto Save On:", autosave);
    m_intervalEdit = NumberEdit(autosave);
    autosaveRow->addWidget(m_autosaveBox);
    autosaveRow->addWidget(new QLabel("Interval:", autosave));
    autosaveRow->addWidget(m_intervalEdit);
    autosaveRow->addWidget(new QLabel("Minutes", autosave));
    autosaveRow->addStretch();

    auto* grid = new QGridLayout;
    m_openFileAtList = new QComboBox(this);
    m_openFileAtList->addItems({"Actual Size", "Fit Window", "Fill Screen"});
    m_zoomEdit = NumberEdit(this);
    m_jumpsEdit = NumberEdit(this);
    grid->addWidget(new QLabel("Open File At:", this), 0, 0);
    grid->addWidget(m_openFileAtList, 0, 1);
    grid->addWidget(new QLabel("Zoom Level Actual Size:", this), 1, 0);
    grid->addWidget(m_zoomEdit, 1, 1);
    grid->addWidget(new QLabel("Jump Stitches For Trim (0 = disable):", this), 2, 0);
    grid->addWidget(m_jumpsEdit, 2, 1);

    auto* expanded = new QGroupBox(" Expanded Open ", this);
    auto* expandedColumn = new QVBoxLayout(expanded);
    m_preserveConnectorBox = new QCheckBox("Preserve connectors of condensed files on open", expanded);
    expandedColumn->addWidget(m_preserveConnectorBox);

    m_storedResolutionBox = new QCheckBox("Open tiff/jpegs at resolution settings stored in file", this);
    m_shadowFilesBox = new QCheckBox("Write icon files when saving", this);
    m_lookupBox = new QCheckBox("Add files to the barcode database when saving", this);
    auto* dpiRow = new QHBoxLayout;
    m_dpiEdit = NumberEdit(this);
    dpiRow->addWidget(new QLabel("Open Graphics At:", this));
    dpiRow->addWidget(m_dpiEdit);
    dpiRow->addWidget(new QLabel("DPI", this));
    dpiRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(autosave);
    layout->addLayout(grid);
    layout->addWidget(expanded);
    layout->addWidget(m_storedResolutionBox);
    layout->addWidget(m_shadowFilesBox);
    layout->addWidget(m_lookupBox);
    layout->addLayout(dpiRow);
    auto* vectorOptions = new QPushButton("Vector Options...", this);
    layout->addWidget(vectorOptions, 0, Qt::AlignLeft);
    layout->addStretch();
    // The vector switches are kept by their own dialog, which stores them on its OK.
    connect(vectorOptions, &QPushButton::clicked, this, [this] {
        CVectorOptionsDlg dialog(CurrentHost().Profile(), this);
        dialog.exec();
    });

    connect(m_autosaveBox, &QCheckBox::clicked, this, [this] { OnAutosaveClicked(); });
    for (QLineEdit* edit : {m_intervalEdit, m_zoomEdit, m_jumpsEdit, m_dpiEdit})
        connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
    connect(m_openFileAtList, &QComboBox::activated, this, [this] { SetModified(); });
    for (QCheckBox* box : {m_storedResolutionBox, m_preserveConnectorBox, m_shadowFilesBox, m_lookupBox})
        connect(box, &QCheckBox::clicked, this, [this] { SetModified(); });
}

void CAutoSaveProp::OnInitDialog()
{
    const SettingsProfile& profile = CurrentHost().Profile();
    using namespace ProfileSection;
    m_bAutosave = Flag(profile, kOptions, Key::kAutosaveEnable, false);
    m_nInterval = profile.GetInt(kOptions, Key::kAutosaveInterval, 3);
    m_nOpenFileAt = profile.GetInt(kOptions, Key::kOpenFileAt, kActualSize);
    m_nActualSizeZoom = profile.GetInt(kOptions, Key::kActualSizeZoom, 100);
    m_nJumpsForTrim = profile.GetInt(kOptions, Key::kJumpsForTrim, 3);
    m_bUseStoredResolution = Flag(profile, kFile, Key::kUseStoredResolution, true);
    m_bPreserveConnector = Flag(profile, kOptions, Key::kPreserveConnector, false);
    m_bWriteShadowFiles = Flag(profile, kOptions, Key::kWriteShadowFiles, true);
    m_nGraphicDpi = profile.GetInt(kOptions, Key::kGraphicDpi, 254);
    m_bAddToLookup = Flag(profile, kOptions, Key::kAddToLookup, false);
    UpdateData(false);
}

bool CAutoSaveProp::UpdateData(bool save)
{
    if (!save) {
        m_autosaveBox->setChecked(m_bAutosave);
        m_intervalEdit->setEnabled(m_bAutosave);
        m_openFileAtList->setCurrentIndex(m_nOpenFileAt);
        m_storedResolutionBox->setChecked(m_bUseStoredResolution);
        m_preserveConnectorBox->setChecked(m_bPreserveConnector);
        m_shadowFilesBox->setChecked(m_bWriteShadowFiles);
        m_lookupBox->setChecked(m_bAddToLookup);
    }
    if (!ExchangeInt(*m_intervalEdit, save, m_nInterval, kMinimumInterval, kMaximumInterval)
        || !ExchangeInt(*m_zoomEdit, save, m_nActualSizeZoom, INT_MIN, INT_MAX)
        || !ExchangeInt(*m_jumpsEdit, save, m_nJumpsForTrim, INT_MIN, INT_MAX)
        || !ExchangeInt(*m_dpiEdit, save, m_nGraphicDpi, kMinimumDpi, kMaximumDpi))
        return false;
    if (save) {
        m_bAutosave = m_autosaveBox->isChecked();
        m_nOpenFileAt = m_openFileAtList->currentIndex();
        m_bUseStoredResolution = m_storedResolutionBox->isChecked();
        m_bPreserveConnector = m_preserveConnectorBox->isChecked();
        m_bWriteShadowFiles = m_shadowFilesBox->isChecked();
        m_bAddToLookup = m_lookupBox->isChecked();
    }
    return true;
}

void CAutoSaveProp::OnAutosaveClicked()
{
    m_bAutosave = m_autosaveBox->isChecked();
    m_intervalEdit->setEnabled(m_bAutosave);
    SetModified();
}

bool CAutoSaveProp::OnApply()
{
    m_nOpenFileAt = m_openFileAtList->currentIndex();
    SettingsProfile& profile = CurrentHost().Profile();
    using namespace ProfileSection;
    profile.WriteInt(kOptions, Key::kActualSizeZoom, m_nActualSizeZoom);
    profile.WriteInt(kOptions, Key::kAutosaveInterval, m_nInterval);
    profile.WriteInt(kOptions, Key::kAutosaveEnable, m_bAutosave ? 1 : 0);
    if (m_effects.autosaveChanged)
        m_effects.autosaveChanged(m_bAutosave);
    profile.WriteInt(kOptions, Key::kOpenFileAt, m_nOpenFileAt);
    profile.WriteInt(kOptions, Key::kPreserveConnector, m_bPreserveConnector ? 1 : 0);
    profile.WriteInt(kOptions, Key::kWriteShadowFiles, m_bWriteShadowFiles ? 1 : 0);
    profile.WriteInt(kOptions, Key::kJumpsForTrim, m_nJumpsForTrim);
    profile.WriteInt(kOptions, Key::kGraphicDpi, m_nGraphicDpi);
    profile.WriteInt(kOptions, Key::kAddToLookup, m_bAddToLookup ? 1 : 0);
    profile.WriteInt(kFile, Key::kUseStoredResolution, m_bUseStoredResolution ? 1 : 0);
    if (m_effects.actualSizeZoomChanged)
        m_effects.actualSizeZoomChanged(m_nActualSizeZoom);
    return COptionPage::OnApply();
}

} // namespace corvantia
