#pragma once

#include "app/dialogs/BatchRunDialog.h"
#include "document/StyleConversion.h"

#include <filesystem>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace corvantia {

/// "Varno Style File Converter": converts every native design file of a folder tree into another output type,
/// optionally restyled with a fabric style, each folder into the matching folder under the destination. It is
/// modeless and keeps handling window events between files, so that Cancel can stop a run after the current
/// file.
class CStyleFileConverter : public CBatchRunDialog {
public:
    static constexpr const char* kCaption = "Varno Style File Converter";
    /// The one input type: native design files.
    static constexpr int kNativeInput = 17;

    explicit CStyleFileConverter(QWidget* parent);

    void CountConverted() override;
    void ShowConverting(const std::string& name) override;
    void AddUnconverted(const std::string& name) override;
    /// Nothing of this dialog's runs reads colour lists; the list is kept for them all the same.
    void AddListError(const std::string& name) override;

    /// Converts the tree of the source folder edit into the destination folder edit.
    void OnConvert();

    QLineEdit& SourceEdit() const { return *m_source; }
    QLineEdit& DestinationEdit() const { return *m_destination; }
    QComboBox& OutputTypes() const { return *m_outputTypes; }
    QComboBox& FabricStyles() const { return *m_fabricStyles; }
    QPushButton& ConvertButton() const { return *m_convert; }
    QPushButton& CloseButton() const { return *m_close; }
    QListWidget& UnconvertedList() const { return *m_unconverted; }
    QString StatusText() const;
    int OutputType() const { return m_nOutputType; }

private:
    void BuildControls();
    void FillLists();
    void LoadFolders();
    void ConvertTree(const std::filesystem::path& source, const std::filesystem::path& destination);
    void ConvertFolder(const std::filesystem::path& source, const std::filesystem::path& destination);
    void EnableInputs(bool enabled);
    void ShowCount();

    QLineEdit* m_source = nullptr;
    QLineEdit* m_destination = nullptr;
    QPushButton* m_browseSource = nullptr;
    QPushButton* m_browseDestination = nullptr;
    QComboBox* m_inputTypes = nullptr;
    QComboBox* m_outputTypes = nullptr;
    QComboBox* m_fabricStyles = nullptr;
    QPushButton* m_convert = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_ofCount = nullptr;
    QLabel* m_converting = nullptr;
    QLabel* m_status = nullptr;
    QListWidget* m_unconverted = nullptr;
    /// Kept for the reading errors of text files; no conversion of this dialog adds to it.
    QListWidget* m_readErrors = nullptr;

    std::filesystem::path m_sourceRoot;
    std::filesystem::path m_destinationRoot;
    std::string m_strFabricStyle;
    int m_nOutputType = kNativeInput;
    int m_nConverted = 0;
};

} // namespace corvantia
