#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace corvantia {

class COru4Doc;
class CControllerConversation;

/// A lettering's text as a file name: line feeds and the characters file names or the controller cannot take
/// are dropped.
std::string ControllerLetteringName(const std::u16string& text);

/// A new file in the folder, "Tavor" and a few letters with the extension ".ziv", made so that no other takes it.
std::filesystem::path UniqueControllerCopy(const std::filesystem::path& folder);

/// Where the copy of a document that goes to the controller is written: beside the auto-save files under the
/// document's own name, under the text of a design that is one lettering (unless another open design has that
/// title), or under a new name.
std::filesystem::path ControllerCopyPath(const COru4Doc& document, const std::filesystem::path& folder,
    const std::vector<std::string>& otherTitles = {}, bool compareTitles = false);

/// Whether a document holds any element.
bool HoldsElements(const COru4Doc& document);

/// The File/Machine commands: they write a copy of the design, make sure the controller runs and leave the
/// copy's path waiting for the controller's answer.
class MachineCommands {
public:
    MachineCommands(CControllerConversation& conversation, std::filesystem::path folder)
        : m_conversation(conversation), m_folder(std::move(folder))
    {
    }

    /// Load Design (mode 0) and Load Design Template (mode 1) of the active document.
    void Load(COru4Doc* active, int mode, const std::vector<std::string>& otherTitles);
    void QueueCurrent(COru4Doc* active);
    void QueueAll(const std::vector<COru4Doc*>& documents);
    /// The chosen files go as they are.
    void QueueFiles(const std::vector<std::string>& paths);

private:
    /// Writes the copy; empty when it could not be written.
    std::string WriteCopy(COru4Doc& document, const std::vector<std::string>& otherTitles, bool compareTitles);

    CControllerConversation& m_conversation;
    std::filesystem::path m_folder;
};

} // namespace corvantia
