#pragma once

#include "styles/LetteringParams.h"

#include <QDialog>

#include <filesystem>
#include <memory>
#include <string>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace corvantia {

class CLettering;
class COru4Doc;

/// The "Group Names Properties" dialog of the lettering page: the pool of names a lettering can be sewn with,
/// the names chosen for output and how each is shortened and laid out. A chosen name is previewed as the
/// lettering's text; names come from typing, the clipboard and text files, and whole groups are opened and saved
/// as group files that hold a lettering.
class CGroupNamesProp final : public QDialog {
public:
    explicit CGroupNamesProp(QWidget* parent);
    ~CGroupNamesProp() override;

    /// The parameters to edit, the document (for the folder of group files) and the lettering being edited,
    /// whose text becomes the preview text; the lettering stays the caller's.
    void SetSource(const CGroupNamesParams& params, COru4Doc* document, CLettering* lettering);
    /// After OK: a group file opened gives the lettering its settings, the parameters take the dialog's, and a
    /// preview text becomes the lettering's text. True when the lettering changed.
    bool ApplyToLettering(CLettering& lettering, CGroupNamesParams& params);
    /// Gives the target the source's group names and every setting the lettering page edits.
    static void CopyLetteringSettings(CLettering& target, const CLettering& source);

    /// Adds each line of the text that holds anything to the available names.
    void AddLines(const std::string& text);
    /// The names of a text file: its first bytes, as Windows-1252 text unless they are UTF-8.
    static std::string ReadNamesFile(const std::filesystem::path& path);
    /// Reads a group file: its one lettering. False, with the reason, for a file that holds none.
    bool OpenGroupFile(const std::filesystem::path& path, std::string& error);
    /// Writes a copy of the edited lettering with the dialog's names as a group file; false when it cannot.
    bool SaveGroupFile(const std::filesystem::path& path);

    const CGroupNamesParams& Params() const { return m_params; }
    /// Whether a group file was opened, whose lettering's settings go to the lettering on OK.
    bool OpenedGroupFile() const { return m_opened != nullptr; }
    const std::u16string& PreviewText() const { return m_preview; }
    QListWidget& AvailableList() const { return *m_available; }
    QListWidget& SelectedList() const { return *m_selected; }
    QLineEdit& AddEdit() const { return *m_addEdit; }
    QPushButton& Button(const char* text) const;
    QComboBox& OutputTypeBox() const { return *m_outputType; }
    QButtonGroup& ModeButtons() const { return *m_modes; }

    void accept() override;

private:
    void BuildControls();
    /// Fills the controls from the parameters.
    void ShowParams();
    void Add();
    void AddTypedNames();
    void Paste();
    void Import();
    void MoveSelected();
    void MoveAll();
    void RemoveSelected();
    void RemoveAll();
    void ClearLists();
    void ShowSelectedName();
    void ChangeMode(int mode);
    void CopyToClipboard();
    void OpenGroup();
    void SaveGroup();
    void AddSelectedEntry(int availableIndex);
    /// The lettering's text goes back to its group names' title.
    void RestoreLetteringTitle();
    void CollectParams();
    std::filesystem::path GroupFolder() const;
    void RememberFolder(const std::filesystem::path& file) const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    CGroupNamesParams m_params;
    std::u16string m_preview;
    COru4Doc* m_document = nullptr;
    CLettering* m_lettering = nullptr;
    /// The lettering of a group file opened in the dialog.
    std::unique_ptr<CLettering> m_opened;
    int m_mode = 0;

    QListWidget* m_available = nullptr;
    QListWidget* m_selected = nullptr;
    QLineEdit* m_addEdit = nullptr;
    QPushButton* m_add = nullptr;
    QButtonGroup* m_modes = nullptr;
    QComboBox* m_outputType = nullptr;
};

} // namespace corvantia
