#pragma once

#include "shellext/names/NameLists.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace corvantia::shellext {

class CNameListsForm;

/// The handler behind the name lists: it fills the form, runs its commands on the lists, and reads and writes the
/// group names stream. With a file path it is the "Group Names" page of that design file, which loads the file's
/// stream when its window is made and writes it back on Apply; without one it serves the name selection control.
class CNamSelBase {
public:
    explicit CNamSelBase(std::filesystem::path file = {});
    virtual ~CNamSelBase();
    CNamSelBase(const CNamSelBase&) = delete;
    CNamSelBase& operator=(const CNamSelBase&) = delete;

    /// The commands of the form's buttons and lists.
    void OnAddSelected();
    void OnRemoveSelected();
    void OnAddAll();
    void OnRemoveAll();
    void OnNameMode(int id);
    void OnOutputOption();
    void OnClearAvailable();
    /// Asks for a text file and adds its names.
    void OnImport();
    void OnPaste();
    void OnAddTyped();
    void CopyToClipboard();
    /// Adds the names of a text file; an unreadable file changes nothing.
    void ImportFile(const std::filesystem::path& file);

    /// Keeps the flag and tells whoever shows the lists that they changed.
    virtual void SetModified(bool modified);
    virtual void OnFieldChanged();

    /// The stream of the lists, with the class id in front as a design file keeps it.
    std::vector<std::uint8_t> SaveToStream(bool withClassId);
    /// Takes a stream, shown at once when the window is ready; false, taking nothing, for a wrong version or
    /// damaged bytes. The bytes it took go to `consumed`.
    bool LoadFromStream(std::span<const std::uint8_t> bytes, bool withClassId, std::size_t* consumed = nullptr);
    /// The bytes `SaveToStream` writes without the class id.
    std::size_t GetSizeMax() const;
    void ApplyLoadedData();
    /// Gives the handler its window: the texts are set, the file's stream is loaded, and the lists are shown.
    void InitDialog(CNameListsForm* form);
    /// Writes the lists into the design file when they changed: only its "Group Names" stream is rewritten, through
    /// a temporary file that replaces the file whole. False, with a warning shown, when it cannot be written.
    bool Apply();

    void SetTovikLevel(std::int16_t level);
    int GetSelectedCount() const;
    /// Entry `index` of the selected list, counted from 1; empty out of range.
    std::string GetSelectedName(int index) const;
    std::string GetSelectedNameFile(int index) const;
    bool ChangeSelectedText(const std::string& before, const std::string& after);
    /// The step-and-repeat values, read back from their fields first.
    const StepRepeat& GetStepAndRepeat();

    bool IsModified() const { return m_modified; }
    bool IsReady() const { return m_ready; }
    const CNameLists& Lists() const { return m_lists; }
    const std::filesystem::path& FilePath() const { return m_file; }
    CNameListsForm* Form() const { return m_form; }

    /// Called whenever the lists are marked changed, as a property sheet is told.
    std::function<void()> changed;
    /// Shows the warning of a failed write (title, text); a message box unless replaced.
    std::function<void(const std::string&, const std::string&)> warn;
    /// Chooses the file to import; an open-file dialog unless replaced. An empty path chooses none.
    std::function<std::filesystem::path()> chooseImportFile;

protected:
    /// Runs the command of a control of the form, as its button or list asks.
    virtual void RunCommand(int id);

private:
    void ConnectForm();
    void SetCaptions();
    void FillOutputOptions();
    void ShowStepAndRepeat();
    void ReadStepAndRepeat();
    void ShowAvailable();
    void ShowSelected();
    void ParseText(const std::string& text);
    std::vector<int> SelectedRows(bool availableList) const;
    void LoadFileStream();

    std::filesystem::path m_file;
    CNameLists m_lists;
    std::optional<GroupNamesRecord> m_loaded;
    StepRepeat m_stepRepeat;
    std::int16_t m_productLevel = 0;
    bool m_ready = false;
    bool m_modified = false;
    CNameListsForm* m_form = nullptr;
};

} // namespace corvantia::shellext
