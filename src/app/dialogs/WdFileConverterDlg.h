#pragma once

#include "app/dialogs/BatchRunDialog.h"
#include "document/BatchConversion.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace corvantia {

class CPrjDefaults;

/// "Wendrel Converter": renders the Tajima designs of a folder, or the ones picked, to pictures in the colours
/// of the thread lists beside them. It is modeless and keeps handling window events between files, so that
/// Cancel can stop a run after the current file.
class CWdFileConverter : public CBatchRunDialog {
public:
    static constexpr const char* kCaption = "Wendrel Converter";

    /// The designs are read with a copy of the given project defaults.
    CWdFileConverter(const CPrjDefaults& defaults, QWidget* parent);
    ~CWdFileConverter() override;

    void CountConverted() override;
    void AddUnconverted(const std::string& name) override;
    /// The runs of this dialog read no colour lists.
    void AddListError(const std::string&) override { }

    /// Converts the picked files, or the source folder when none is picked.
    void OnConvert();
    void SetSelectedFiles(std::vector<std::filesystem::path> files);

    QLineEdit& SourceEdit() const { return *m_source; }
    QLineEdit& DestinationEdit() const { return *m_destination; }
    QPushButton& ConvertButton() const { return *m_convert; }
    QListWidget& UnconvertedList() const { return *m_unconverted; }
    QString CountText() const;
    QString StatusText() const;

private:
    void BuildControls();
    void PickFiles();
    void EnableInputs(bool enabled);
    /// False when the run was cancelled or the thread database could not be read.
    bool ConvertAll(const BatchRun& run);

    std::unique_ptr<CPrjDefaults> m_defaults;
    std::vector<std::filesystem::path> m_selected;
    QLineEdit* m_source = nullptr;
    QLineEdit* m_destination = nullptr;
    QPushButton* m_browseSource = nullptr;
    QPushButton* m_browseDestination = nullptr;
    QPushButton* m_pickFiles = nullptr;
    QLabel* m_picked = nullptr;
    QPushButton* m_convert = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_status = nullptr;
    QListWidget* m_unconverted = nullptr;
    int m_nConverted = 0;
};

} // namespace corvantia
