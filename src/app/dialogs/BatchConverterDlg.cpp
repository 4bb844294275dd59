/*
 * Runs a whole folder conversion inside the click handler of Convert, passing the dialog itself
 * along as the receiver of progress. Through that interface the conversion can count files, list
 * failures, let waiting events through and ask whether to stop. Cancel therefore just sets a flag,
 * which CancelRequested hands out. SetRunning keeps the buttons and the running flag in step for
 * the length of the run.
 */
#include "app/dialogs/BatchConverterDlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace corvantia {

namespace {

constexpr const char* kDefaultColorData = "Brisel.tch";
constexpr const char* kCancelledText = "***** Cancelled before completed converting all files! *****";

} // namespace

CBatchConverterDlg::CBatchConverterDlg(FolderChooser chooseFolder, QWidget* parent)
    : QDialog(parent), m_chooseFolder(std::move(chooseFolder))
{
    setWindowTitle(tr("Varno Condensed Batch Converter"));
    m_folder = new QLineEdit(this);
    m_browse = new QPushButton(tr("Browse..."), this);
    m_colorData = new QLineEdit(QString::fromLatin1(kDefaultColorData), this);
    m_convert = new QPushButton(tr("Convert"), this);
    m_close = new QPushButton(tr("Close"), this);
    m_count = new QLineEdit(QStringLiteral("0"), this);
    m_count->setReadOnly(true);
    m_count->setAlignment(Qt::AlignRight);
    m_cancelButton = new QPushButton(tr("Cancel"), this);
    m_cancelled = new QLabel(QString::fromLatin1(kCancelledText), this);
    m_unconverted = new QListWidget(this);
    m_listErrors = new QListWidget(this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Convert DAV to ZIV Files in Folder:"), this), 0, 0);
    grid->addWidget(m_folder, 0, 1);
    grid->addWidget(m_browse, 0, 2);
    grid->addWidget(new QLabel(tr("Use Color Data:"), this), 1, 0);
    grid->addWidget(m_colorData, 1, 1);
    grid->addWidget(m_convert, 1, 2);
    grid->addWidget(new QLabel(tr("Count Files Converted:"), this), 2, 0);
    grid->addWidget(m_count, 2, 1);
    grid->addWidget(m_cancelButton, 2, 2);
    grid->addWidget(m_cancelled, 3, 0, 1, 3);
    grid->addWidget(new QLabel(tr("Unable to convert:"), this), 4, 0);
    grid->addWidget(new QLabel(tr("Errors reading *.txt file:"), this), 4, 1);
    grid->addWidget(m_unconverted, 5, 0);
    grid->addWidget(m_listErrors, 5, 1, 1, 2);
    grid->addWidget(m_close, 6, 2);

    // The idle state, as SetRunning(false) leaves it: Cancel has nothing to stop yet.
    m_cancelButton->setEnabled(false);
    m_cancelled->hide();
    connect(m_browse, &QPushButton::clicked, this, &CBatchConverterDlg::OnBrowse);
    connect(m_convert, &QPushButton::clicked, this, &CBatchConverterDlg::OnConvert);
    connect(m_cancelButton, &QPushButton::clicked, this, &CBatchConverterDlg::OnCancel);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
}

void CBatchConverterDlg::CountConverted()
{
    ++m_converted;
    m_count->setText(QString::number(m_converted));
    // Draws at once, since control does not return to the event loop between two files.
    repaint();
}

void CBatchConverterDlg::AddUnconverted(const std::string& name)
{
    m_unconverted->addItem(QString::fromStdString(name));
}

void CBatchConverterDlg::AddListError(const std::string& name)
{
    m_listErrors->addItem(QString::fromStdString(name));
}

// Lets a click on Cancel reach OnCancel while OnConvert is still on the call stack. Other events
// get through as well, which is why SetRunning disables Convert and Close for that time.
void CBatchConverterDlg::PumpWaitingMessages()
{
    QCoreApplication::processEvents();
}

void CBatchConverterDlg::OnBrowse()
{
    std::string folder = m_folder->text().toStdString();
    // Calling an empty std::function throws, so the chooser is tested first. It receives the
    // current text as its starting folder, and the edit changes only when it returns true.
    if (m_chooseFolder && m_chooseFolder(folder))
        m_folder->setText(QString::fromStdString(folder));
}

void CBatchConverterDlg::SetRunning(bool running)
{
    m_running = running;
    m_cancelButton->setEnabled(running);
    m_close->setEnabled(!running);
    m_convert->setEnabled(!running);
}

void CBatchConverterDlg::OnConvert()
{
    m_unconverted->clear();
    m_listErrors->clear();
    m_converted = 0;
    m_count->setText(QStringLiteral("0"));
    // OnCancel only ever sets this flag. Without the reset, a run after a cancelled one would
    // report a cancel request from its start.
    m_cancel = false;
    m_cancelled->hide();
    SetRunning(true);
    // Blocks until the run ends; the texts are read once here, so edits made during the run do not
    // affect it. A false result brings up the cancelled notice.
    const bool finished = ConvertDavToZiv(m_folder->text().toStdString(), m_colorData->text().toStdString(), *this);
    if (!finished)
        m_cancelled->show();
    SetRunning(false);
}

void CBatchConverterDlg::OnCancel()
{
    m_cancel = true;
    // One request is enough; SetRunning(true) enables the button again for the next run.
    m_cancelButton->setEnabled(false);
}

void CBatchConverterDlg::reject()
{
    // Escape and the caption's close button end the program only between two runs.
    if (!m_running)
        close();
}

void CBatchConverterDlg::closeEvent(QCloseEvent* event)
{
    // OnConvert is still on the call stack during a run and its conversion reports to this object,
    // so the window has to stay.
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
    emit closed();
}

} // namespace corvantia
