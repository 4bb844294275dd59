#pragma once

#include <QDialog>

#include <filesystem>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;

namespace corvantia {

class CStyleDefaults;

/// "User Styles": the user picks one of the stored user styles and says whether it goes to the selected outlines,
/// to the project defaults or to both; the dialog also creates, edits, copies and deletes the style files.
class CFabricStylesSelectionDlg : public QDialog {
public:
    static constexpr const char* kCaption = "User Styles";
    static constexpr const char* kApplyToOutlinesText = "Apply To Outlines";
    static constexpr const char* kApplyToDefaultsText = "Apply To Defaults";
    static constexpr const char* kCreateText = "Create...";
    static constexpr const char* kEditText = "Edit...";
    static constexpr const char* kDeleteText = "Delete...";
    static constexpr const char* kCopyText = "Copy...";

    /// Edits a style record named by its `SubStyleText`; true when the user kept the edits.
    using StyleEditor = std::function<bool(CStyleDefaults&)>;
    /// Asks for a name, starting from the given text; empty when the user cancelled.
    using NameAsker = std::function<std::string(const std::string&)>;

    CFabricStylesSelectionDlg(QWidget* parent, StyleEditor editor, NameAsker askName);

    std::string StyleName;
    int ApplyToOutlines = 1;
    int ApplyToDefaults = 1;

    /// Lists the user styles in alphabetical order.
    void FillStyleList();
    void OnEdit();
    void OnCreate();
    void OnCopy();
    void OnDelete();

    QComboBox& StyleList() const { return *m_styles; }
    void accept() override;

private:
    /// Takes the values of the controls into the members, or puts them back.
    void UpdateData(bool take);
    /// Edits the record under the name and writes it on OK; the list and the controls follow.
    bool EditAndSave(CStyleDefaults& record, const std::string& name);

    StyleEditor m_editor;
    NameAsker m_askName;
    QComboBox* m_styles = nullptr;
    QCheckBox* m_toOutlines = nullptr;
    QCheckBox* m_toDefaults = nullptr;
};

/// The file in which the user style of that name is kept.
std::filesystem::path UserStyleFile(const std::string& name);

} // namespace corvantia
