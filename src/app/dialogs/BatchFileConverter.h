#pragma once

#include "document/BatchConversion.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace corvantia {

class SettingsProfile;

/// "Varno Batch File Converter": converts a folder of one input format, or files picked one by one, into an
/// output format, counting the converted files and listing those that failed. The run happens on the
/// interface thread; Cancel is seen between two files.
class CBatchFileConverter : public QDialog, public CBatchProgress {
    Q_OBJECT
public:
    /// Asks for a folder, starting from the one given; false when none was chosen.
    using FolderChooser = std::function<bool(std::string& folder)>;
    /// Asks for design files with the given filter, starting in the given folder; the chosen paths, or none.
    using FilesChooser = std::function<std::vector<std::string>(const std::string& filter, const std::string& folder)>;

    CBatchFileConverter(
        SettingsProfile& profile, FolderChooser chooseFolder, FilesChooser chooseFiles, QWidget* parent = nullptr);

    void CountConverted() override;
    void ShowConverting(const std::string& name) override;
    void AddUnconverted(const std::string& name) override;
    void AddListError(const std::string& name) override;
    bool WantsWireframe() const override;
    bool CancelRequested() const override { return m_cancel; }
    void PumpWaitingMessages() override;

    int ConvertedCount() const { return m_converted; }
    const std::vector<std::string>& SelectedPaths() const { return m_selected; }
    QLineEdit& SourceEdit() const { return *m_source; }
    QLineEdit& DestinationEdit() const { return *m_destination; }
    QComboBox& InputTypes() const { return *m_inputTypes; }
    QComboBox& OutputTypes() const { return *m_outputTypes; }
    QComboBox& ColorTables() const { return *m_colorTables; }
    QCheckBox& WireframeBox() const { return *m_wireframe; }
    QCheckBox& MapColorsBox() const { return *m_mapColors; }
    QPushButton& ConvertButton() const { return *m_convert; }
    QPushButton& SelectFilesButton() const { return *m_selectFiles; }
    QPushButton& CancelButton() const { return *m_cancelButton; }
    QPushButton& CloseButton() const { return *m_close; }
    QLabel& StatusText() const { return *m_status; }
    QLabel& TotalText() const { return *m_total; }
    QLabel& ConvertingLabel() const { return *m_convertingLabel; }
    QListWidget& UnconvertedList() const { return *m_unconverted; }
    QListWidget& ListErrors() const { return *m_listErrors; }

    void OnConvert();
    void OnSelectFiles();
    void OnCancel();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void LoadFolders();
    void FillInputTypes();
    void FillOutputTypes();
    void FillColorTables();
    void EnableInputs(bool enable);
    void UpdateWireframeOption();
    void OnBrowseSource();
    void OnBrowseDestination();
    void OnInputTypeChanged();
    void OnOutputTypeChanged();
    /// Whether the run would map the colours of project files onto a colour table.
    bool MapsProjectColors(int inputCode) const;
    void StartRun();
    void ConvertFolder(const BatchRun& run, int inputCode, const std::string& colorTable);
    void ConvertSelected(BatchRun run, const std::string& colorTable);
    void ShowCancelled();
    void ShowComplete();

    SettingsProfile& m_profile;
    FolderChooser m_chooseFolder;
    FilesChooser m_chooseFiles;
    std::vector<std::string> m_selected;
    bool m_cancel = false;
    bool m_running = false;
    int m_converted = 0;
    int m_outputCode = BatchInput::Native;

    QLineEdit* m_source = nullptr;
    QLineEdit* m_destination = nullptr;
    QPushButton* m_browseSource = nullptr;
    QPushButton* m_browseDestination = nullptr;
    QComboBox* m_inputTypes = nullptr;
    QPushButton* m_selectFiles = nullptr;
    QComboBox* m_outputTypes = nullptr;
    QCheckBox* m_wireframe = nullptr;
    QCheckBox* m_mapColors = nullptr;
    QComboBox* m_colorTables = nullptr;
    QPushButton* m_convert = nullptr;
    QLineEdit* m_count = nullptr;
    QLabel* m_total = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_convertingLabel = nullptr;
    QLabel* m_convertingName = nullptr;
    QListWidget* m_unconverted = nullptr;
    QListWidget* m_listErrors = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace corvantia
