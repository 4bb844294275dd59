#include "app/dialogs/PrintDialog.h"

#include "app/dialogs/FileDialogs.h"
#include "app/shell/AppDefaults.h"
#include "colors/Oru4Palette.h"
#include "document/Oru4Doc.h"
#include "platform/graphics/ColorRef.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/Grid.h"
#include "styles/PrjDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvantia {

namespace {

constexpr const char* kGroupTitle = "Varno";
constexpr const char* kActualSize = "Actual Size";
constexpr const char* kFillPage = "Fill Page";
constexpr const char* kLogoFilter = "Bitmap file (*.bmp)|*.bmp|";
constexpr const char* kLogoTitle = "Company Logo File";
constexpr const char* kNoLogoQuestion = "You have no logo selected to print.  Would you like to select one now?";
constexpr std::string_view kFileSection = "File";
constexpr std::string_view kLogoFolderKey = "LogoPath";

} // namespace

COru4PrintDialog::COru4PrintDialog(bool setupOnly, QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent)
{
    setOption(QAbstractPrintDialog::PrintSelection, false);
    setOption(QAbstractPrintDialog::PrintPageRange, false);
    setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // Linux has no printer driver that writes files, so printing to a PDF file stays offered.
    setOption(QAbstractPrintDialog::PrintToFile, !setupOnly);
    setOptionTabs({BuildOptionsPage()});
    if (setupOnly) {
        setWindowTitle(tr("Print Setup"));
        if (auto* buttons = findChild<QDialogButtonBox*>())
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
                ok->setText(tr("OK"));
    }
}

QWidget* COru4PrintDialog::BuildOptionsPage()
{
    auto* page = new QWidget;
    page->setWindowTitle(kGroupTitle);
    auto* group = new QGroupBox(kGroupTitle, page);
    auto* grid = new QGridLayout(group);
    m_pScaling = new QComboBox(group);
    m_pDesign = new QCheckBox(tr("Print Design"), group);
    m_pStatus = new QCheckBox(tr("Print Status/Notes"), group);
    m_pBackground = new QCheckBox(tr("Print Background"), group);
    m_pOrigin = new QCheckBox(tr("Print Origin"), group);
    m_pGrid = new QCheckBox(tr("Print Grid"), group);
    m_pLogo = new QCheckBox(tr("Print Logo"), group);
    m_pBrowse = new QPushButton(tr("Browse..."), group);
    grid->addWidget(m_pScaling, 0, 0, 1, 2);
    grid->addWidget(m_pDesign, 1, 0);
    grid->addWidget(m_pStatus, 1, 1);
    grid->addWidget(m_pBackground, 2, 0);
    grid->addWidget(m_pOrigin, 2, 1);
    grid->addWidget(m_pGrid, 3, 0);
    grid->addWidget(m_pLogo, 4, 0);
    grid->addWidget(m_pBrowse, 4, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch();
    connect(m_pDesign, &QCheckBox::clicked, this, &COru4PrintDialog::OnPrintDesign);
    connect(m_pLogo, &QCheckBox::clicked, this, &COru4PrintDialog::OnPrintLogo);
    connect(m_pBrowse, &QPushButton::clicked, this, &COru4PrintDialog::OnBrowseLogo);
    return page;
}

void COru4PrintDialog::SetOptions(const PrintOptions& options)
{
    m_nPrintMode = options.nPrintMode;
    m_bPrintDesign = options.bPrintDesign;
    m_bPrintStatus = options.bPrintStatus;
    m_bPrintBackground = options.bPrintBackground;
    m_bPrintOrigin = options.bPrintOrigin;
    m_bPrintGrid = options.bPrintGrid;
    m_bPrintLogo = options.bPrintLogo;
    m_strLogoPath = options.strLogo;
}

PrintOptions COru4PrintDialog::Options() const
{
    return {m_nPrintMode, m_bPrintDesign, m_bPrintStatus, m_bPrintBackground, m_bPrintOrigin, m_bPrintGrid,
        m_bPrintLogo, m_strLogoPath};
}

bool COru4PrintDialog::OnInitDialog(const COru4Doc* document)
{
    if (!document)
        return false;
    const COru4Palette& palette = document->Project().palette;
    // The origin and the grid print only when the design shows them.
    const COru4Grid& grid = document->GetPrjDefaults().Grid;
    const bool showsOrigin = grid.m_bShowOrigin != 0;
    const bool showsGrid = grid.m_bShowGrid != 0;
    if (m_bPrintDesign) {
        m_pDesign->setChecked(true);
        const bool background = static_cast<ColorRef>(palette.GetColor(COru4Palette::BackgroundIndex)) != kWhite;
        m_pBackground->setEnabled(background);
        m_pBackground->setChecked(background && m_bPrintBackground);
        m_pOrigin->setEnabled(showsOrigin);
        m_pOrigin->setChecked(showsOrigin && m_bPrintOrigin);
        m_pGrid->setEnabled(showsGrid);
        m_pGrid->setChecked(showsGrid && m_bPrintGrid);
    } else {
        m_pDesign->setChecked(false);
        SetSheetParts(false);
    }
    m_pStatus->setChecked(m_bPrintStatus);
    m_pLogo->setChecked(m_bPrintLogo);
    m_pBrowse->setEnabled(m_bPrintLogo);
    m_pScaling->clear();
    m_pScaling->addItems({kActualSize, kFillPage});
    m_pScaling->setCurrentIndex(m_nPrintMode);
    return true;
}

void COru4PrintDialog::SetSheetParts(bool enabled)
{
    for (QCheckBox* box : {m_pBackground, m_pOrigin, m_pGrid}) {
        box->setEnabled(enabled);
        if (!enabled)
            box->setChecked(false);
    }
    if (!enabled)
        m_bPrintBackground = m_bPrintOrigin = m_bPrintGrid = false;
}

void COru4PrintDialog::OnPrintDesign()
{
    m_bPrintDesign = m_pDesign->isChecked();
    SetSheetParts(m_bPrintDesign);
}

void COru4PrintDialog::OnPrintLogo()
{
    m_bPrintLogo = m_pLogo->isChecked();
    m_pBrowse->setEnabled(m_bPrintLogo);
}

void COru4PrintDialog::OnBrowseLogo()
{
    CFileOpenDlg dialog(kLogoFilter, true, this, OFN_HIDEREADONLY);
    dialog.setWindowTitle(tr(kLogoTitle));
    SettingsProfile& profile = CurrentHost().Profile();
    // Until a logo has been chosen the search starts in the user's home folder.
    dialog.SetInitialFolder(profile.GetString(kFileSection, kLogoFolderKey, QDir::homePath().toStdString()));
    if (!dialog.Run() || dialog.SelectedPaths().empty())
        return;
    m_strLogoPath = dialog.SelectedPaths().front();
    const std::size_t separator = m_strLogoPath.rfind('/');
    profile.WriteString(kFileSection, kLogoFolderKey, m_strLogoPath.substr(0, separator + 1));
}

void COru4PrintDialog::OnOK()
{
    m_bPrintDesign = m_pDesign->isChecked();
    m_bPrintStatus = m_pStatus->isChecked();
    m_bPrintBackground = m_pBackground->isChecked();
    m_bPrintOrigin = m_pOrigin->isChecked();
    m_bPrintGrid = m_pGrid->isChecked();
    m_nPrintMode = std::max(0, m_pScaling->currentIndex());
    m_bPrintLogo = m_pLogo->isChecked();
    if (m_bPrintLogo && m_strLogoPath.empty()
        && CurrentPrompts().Ask({kNoLogoQuestion, PromptButtons::YesNo, PromptIcon::Question, 0, {}})
            == PromptAnswer::Yes)
        OnBrowseLogo();
}

void COru4PrintDialog::done(int result)
{
    if (result == QDialog::Accepted)
        OnOK();
    QPrintDialog::done(result);
}

} // namespace corvantia
