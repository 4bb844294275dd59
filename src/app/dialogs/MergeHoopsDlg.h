#pragma once

#include "hoops/merge/HoopMerge.h"

#include <QDialog>

#include <filesystem>

class QProgressBar;

namespace corvantia {

class SqlDatabase;

/// "Merging Hoop Databases": shows a progress bar while one new hoop database is merged into the open one, and
/// closes itself when the merge ends; it never waits for the user. A merge that fails is told to the user.
class CMergeDBs : public QDialog {
    Q_OBJECT
public:
    CMergeDBs(SqlDatabase& target, std::filesystem::path newDatabase, QWidget* parent);

    /// Shows the dialog, merges, and closes it again.
    HoopMergeResult Run();

    QProgressBar& Progress() const { return *m_progress; }

private:
    void ShowProgress(int position, int range);

    SqlDatabase& m_target;
    std::filesystem::path m_newDatabase;
    QProgressBar* m_progress;
};

} // namespace corvantia
