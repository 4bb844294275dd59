#include "app/dialogs/MergeHoopsDlg.h"

#include "platform/host/Prompts.h"

#include <QApplication>
#include <QProgressBar>
#include <QVBoxLayout>

namespace corvantia {
namespace {

constexpr int kProgressWidth = 320;

void PaintNow()
{
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

CMergeDBs::CMergeDBs(SqlDatabase& target, std::filesystem::path newDatabase, QWidget* parent)
    : QDialog(parent), m_target(target), m_newDatabase(std::move(newDatabase)), m_progress(new QProgressBar(this))
{
    setWindowTitle("Merging Hoop Databases");
    setModal(true);
    m_progress->setMinimumWidth(kProgressWidth);
    m_progress->setRange(0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_progress);
}

void CMergeDBs::ShowProgress(int position, int range)
{
    m_progress->setRange(0, range);
    m_progress->setValue(position);
    PaintNow();
}

HoopMergeResult CMergeDBs::Run()
{
    show();
    PaintNow();
    const HoopMergeResult result = MergeHoopDatabase(
        m_target, m_newDatabase, [this](int position, int range) { ShowProgress(position, range); });
    done(0);
    if (!result.merged)
        CurrentPrompts().Tell("The new hoops in " + m_newDatabase.string()
                + " could not be merged, so the hoop database is unchanged and the file is kept:\n" + result.error,
            PromptIcon::Warning);
    return result;
}

} // namespace corvantia
