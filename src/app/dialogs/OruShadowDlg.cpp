#include "app/dialogs/OruShadowDlg.h"

#include "platform/host/Prompts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

#include <algorithm>

namespace corvantia {

namespace {

constexpr const char* kTitle = "Design Status Properties & Icon Update";
constexpr const char* kNoFolderText = "Failed getting directory";
/// The counters stand in columns of this many, in the order of the formats.
constexpr int kCountRows = 4;

/// The desktop's folder picker over the file system alone.
std::optional<std::string> PickFolder(QWidget* owner, const std::string& start)
{
    const QUrl chosen = QFileDialog::getExistingDirectoryUrl(owner, QString(),
        QUrl::fromLocalFile(QString::fromStdString(start)), QFileDialog::ShowDirsOnly, {QStringLiteral("file")});
    if (chosen.isEmpty())
        return std::string();
    if (!chosen.isLocalFile())
        return std::nullopt;
    return chosen.toLocalFile().toStdString();
}

} // namespace

COruShadowDlg::COruShadowDlg(
    const std::string& initialFolder, QWidget* parent, FolderChooser chooser, CIconUpdate::IconWriter writer)
    : QDialog(parent), m_chooser(std::move(chooser)), m_writer(std::move(writer))
{
    if (!m_chooser)
        m_chooser = [this](const std::string& start) { return PickFolder(parentWidget(), start); };
    setWindowTitle(kTitle);
    BuildControls();
    m_folderEdit->setText(QString::fromStdString(PassFolder(initialFolder)));
}

std::string COruShadowDlg::InitialFolder(const std::string& commandLineText)
{
    return commandLineText.empty() ? QDir::homePath().toStdString() : commandLineText;
}

void COruShadowDlg::BuildControls()
{
    auto* grid = new QGridLayout(this);
    auto* lookIn = new QLabel(tr("Look &In:"), this);
    m_folderEdit = new QLineEdit(this);
    m_folderEdit->setMinimumWidth(360);
    lookIn->setBuddy(m_folderEdit);
    m_browse = new QPushButton(tr("B&rowse..."), this);
    grid->addWidget(lookIn, 0, 0);
    grid->addWidget(m_folderEdit, 0, 1);
    grid->addWidget(m_browse, 0, 2);

    m_passFolder = new QLabel(this);
    m_passFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(m_passFolder, 1, 0, 1, 3);
    grid->addWidget(BuildCounts(), 2, 0, 1, 3);

    m_status = new QLabel(this);
    m_status->setMinimumWidth(360);
    grid->addWidget(m_status, 3, 0, 1, 3);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    grid->addWidget(m_progress, 4, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_begin = new QPushButton(tr("&Begin"), this);
    m_begin->setDefault(true);
    m_close = new QPushButton(tr("Close"), this);
    buttons->addWidget(m_begin);
    buttons->addWidget(m_close);
    grid->addLayout(buttons, 5, 0, 1, 3);

    connect(m_browse, &QPushButton::clicked, this, &COruShadowDlg::BrowseFolder);
    connect(m_begin, &QPushButton::clicked, this, &COruShadowDlg::OnBegin);
    connect(m_close, &QPushButton::clicked, this, &COruShadowDlg::reject);
}

QWidget* COruShadowDlg::BuildCounts()
{
    auto* group = new QGroupBox(tr("Count of Files to Update"), this);
    auto* grid = new QGridLayout(group);
    for (int format = 0; format < kIconFormatCount; ++format) {
        const int row = format % kCountRows;
        const int column = 2 * (format / kCountRows);
        const auto& entry = kIconFormats[static_cast<std::size_t>(format)];
        grid->addWidget(new QLabel(QString::fromUtf8(entry.label.data(), entry.label.size()), group), row, column);
        QLabel*& count = m_counts[static_cast<std::size_t>(format)];
        count = new QLabel(QStringLiteral("0"), group);
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        count->setMinimumWidth(count->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
        grid->addWidget(count, row, column + 1);
    }
    return group;
}

void COruShadowDlg::OnBegin()
{
    if (m_running)
        return;
    m_running = true;
    m_stop = false;
    EnableInputs(false);
    CIconUpdate(*this, m_writer).Run(m_folderEdit->text().toStdString());
    m_running = false;
    EnableInputs(true);
    if (m_closeAfterRun)
        close();
}

void COruShadowDlg::BrowseFolder()
{
    const std::optional<std::string> chosen = m_chooser(m_folderEdit->text().toStdString());
    if (!chosen)
        CurrentPrompts().Ask(PromptMessage{kNoFolderText, PromptButtons::Ok, PromptIcon::Error, 0, kTitle});
    else if (!chosen->empty())
        m_folderEdit->setText(QString::fromStdString(*chosen));
}

void COruShadowDlg::EnableInputs(bool enable)
{
    m_folderEdit->setReadOnly(!enable);
    m_browse->setEnabled(enable);
    m_begin->setEnabled(enable);
}

void COruShadowDlg::ShowFolder(const std::string& folder)
{
    m_passFolder->setText(QString::fromStdString(folder));
}

void COruShadowDlg::ShowCount(int format, int count)
{
    m_counts[static_cast<std::size_t>(format)]->setNum(count);
}

void COruShadowDlg::ShowStatus(const std::string& text)
{
    m_status->setText(QString::fromStdString(text));
}

void COruShadowDlg::SetProgressRange(int low, int high)
{
    // An empty range would show the bar as busy; with nothing to update it stays empty.
    if (high > low)
        m_progress->setRange(low, high);
    else
        m_progress->setRange(0, 1);
}

void COruShadowDlg::SetProgress(int position)
{
    // A position outside the range, as a new run's 0 after the last run's range, empties or fills the bar instead of
    // leaving the last run's progress on it.
    m_progress->setValue(std::clamp(position, m_progress->minimum(), m_progress->maximum()));
}

bool COruShadowDlg::StopRequested()
{
    // The counters, status line and progress bar repaint, and Close is seen, between two folder entries.
    QCoreApplication::processEvents();
    return m_stop;
}

void COruShadowDlg::Warn(const std::string& text)
{
    CurrentPrompts().Ask(PromptMessage{text, PromptButtons::Ok, PromptIcon::Warning, 0, kTitle});
}

void COruShadowDlg::reject()
{
    if (m_running) {
        m_stop = true;
        m_closeAfterRun = true;
    } else {
        close();
    }
}

void COruShadowDlg::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        // The run stops after the file in hand and closes the window then.
        m_stop = true;
        m_closeAfterRun = true;
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace corvantia
