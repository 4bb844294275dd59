#pragma once

#include <QDialog>

#include <filesystem>
#include <vector>

class QLabel;
class QProgressBar;

namespace corvantia {

/// "Converting Alphabets": removes the ties from every letter file of the oldest form in the alphabet folder
/// that still has them, one file after the other, each backed up once first.
class CAlpConvert final : public QDialog {
public:
    CAlpConvert(QWidget* parent, std::filesystem::path folder);
    /// Runs the removal; says so and returns at once when no file has ties.
    int exec() override;

private:
    void Step();

    std::filesystem::path m_folder;
    std::vector<std::filesystem::path> m_files;
    std::size_t m_next = 0;
    QLabel* m_name = nullptr;
    QProgressBar* m_progress = nullptr;
};

/// "Restore Alphabets": copies every backed-up letter file back over the alphabet folder.
class CAlphabetRestore final : public QDialog {
public:
    CAlphabetRestore(QWidget* parent, std::filesystem::path folder);
    /// Says so and returns at once when there is nothing to restore.
    int exec() override;
    /// Restores every listed file; unreadable ones are passed over.
    void RestoreNow();

private:
    std::filesystem::path m_folder;
    std::vector<std::filesystem::path> m_backups;
    QProgressBar* m_progress = nullptr;
};

/// The user's alphabet folder, where the alphabet tools work.
std::filesystem::path AlphabetToolsFolder();

} // namespace corvantia
