/*
 * Runs two modal tools over the alphabet folder: one strips the ties from letter files, the other
 * copies backups over the letters. Each has its file list ready before its event loop starts, and
 * exec returns Rejected without opening when that list is empty. The conversion handles one file
 * per timer turn, while the restore goes through its whole list within one click. Both end by
 * refreshing the alphabets, telling the user and accepting the dialog.
 */
#include "app/dialogs/AlphabetToolsDlg.h"

#include "lettering/alp/AlpTieRemoval.h"
#include "lettering/object/LetterSource.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace corvantia {

namespace {

constexpr int kConversionComplete = 36312;
constexpr int kNothingToConvert = 36313;
constexpr int kNothingToRestore = 36323;
constexpr int kRestoreComplete = 36324;

void Tell(int textId)
{
    CurrentPrompts().Tell(LookupText(textId), PromptIcon::Information);
}

} // namespace

std::filesystem::path AlphabetToolsFolder()
{
    return CurrentHost().UserFolder(DataKind::Alphabets, true);
}

CAlpConvert::CAlpConvert(QWidget* parent, std::filesystem::path folder) : QDialog(parent), m_folder(std::move(folder))
{
    setWindowTitle("Converting Alphabets");
    m_name = new QLabel(this);
    m_progress = new QProgressBar(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_name);
    layout->addWidget(m_progress);
}

// The list is gathered anew on each call, and the range and m_next are reset to match it.
int CAlpConvert::exec()
{
    m_files = FilesWithTies(m_folder);
    if (m_files.empty()) {
        Tell(kNothingToConvert);
        return QDialog::Rejected;
    }
    m_progress->setRange(0, static_cast<int>(m_files.size()));
    m_next = 0;
    // The zero timer fires once the event loop of QDialog::exec runs, so the first Step finds the
    // dialog open and a later accept() has a loop to end.
    QTimer::singleShot(0, this, [this] { Step(); });
    return QDialog::exec();
}

void CAlpConvert::Step()
{
    // One file a turn, so that the dialog shows each name as it goes.
    if (m_next >= m_files.size()) {
        // With three files this branch runs on the fourth turn, when m_next is 3. It queues no
        // further turn.
        RefreshAlphabets();
        Tell(kConversionComplete);
        accept();
        return;
    }
    // The bar counts the files done before this one: 0, 1, 2 for three files.
    m_progress->setValue(static_cast<int>(m_next));
    m_name->setText(QString::fromStdString(m_files[m_next].filename().string()));
    RemoveTiesFromFile(m_files[m_next]);
    ++m_next;
    QTimer::singleShot(0, this, [this] { Step(); });
}

CAlphabetRestore::CAlphabetRestore(QWidget* parent, std::filesystem::path folder)
    : QDialog(parent), m_folder(std::move(folder))
{
    setWindowTitle("Restore Alphabets");
    m_progress = new QProgressBar(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton* restore = buttons->addButton("Restore Now", QDialogButtonBox::ActionRole);
    connect(restore, &QPushButton::clicked, this, [this] { RestoreNow(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("This will restore all alphabets from the backup files.", this));
    layout->addWidget(m_progress);
    layout->addWidget(buttons);
    // Listed at construction, so exec and RestoreNow work from the same list; a backup made after
    // this is not in it.
    m_backups = BackedUpFiles(m_folder);
    m_progress->setRange(0, static_cast<int>(m_backups.size()));
}

int CAlphabetRestore::exec()
{
    if (m_backups.empty()) {
        Tell(kNothingToRestore);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void CAlphabetRestore::RestoreNow()
{
    for (std::size_t i = 0; i < m_backups.size(); ++i) {
        RestoreBackedUpFile(m_backups[i], m_folder);
        m_progress->setValue(static_cast<int>(i));
    }
    RefreshAlphabets();
    Tell(kRestoreComplete);
    accept();
}

} // namespace corvantia
