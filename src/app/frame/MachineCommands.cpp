/*
 * Writes copies of designs into one folder as ".ziv" files and hands their paths to the
 * conversation with the machine controller. Load and QueueCurrent go through WriteCopy, which
 * picks the target with ControllerCopyPath and saves there; QueueAll picks its names itself, and
 * QueueFiles passes the given paths on without copying. A command that finds a link sets its
 * template mode to 0, and Load sets the requested mode once its copy exists. A failed copy ends
 * Load and QueueCurrent before the link is connected.
 */
#include "app/frame/MachineCommands.h"

#include "app/frame/ControllerLink.h"
#include "document/Oru4Doc.h"
#include "lettering/object/Lettering.h"
#include "objects/core/design/Design.h"
#include "platform/host/Prompts.h"
#include "platform/serial/TextCodec.h"
#include "platform/text/StringTable.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace corvantia {

namespace {

constexpr char16_t kDroppedCharacters[] = u"\n\"*/:<>?\\^|\u00A4\u00AB\u00BB";
constexpr char kCopyExtension[] = ".ziv";
constexpr const char* kNoCopyText = "No copy of the design for the machine controller can be made in %s.";

/// The only element of a document, or null.
const COutlines* OnlyElement(const COru4Doc& document)
{
    // The pointer holds the last element seen, so it counts only together with the counter: with
    // none or with two or more elements, over all designs of the document, the result is null.
    const COutlines* only = nullptr;
    int count = 0;
    for (const auto& design : document.Designs())
        for (const auto& child : design->Children()) {
            only = child.get();
            ++count;
        }
    return count == 1 ? only : nullptr;
}

/// A title without the part after its first dot.
std::string TitleStem(const std::string& title)
{
    // Without a dot, find gives npos and substr keeps the whole title; "Rose.v2.abc" gives "Rose".
    return title.substr(0, title.find('.'));
}

} // namespace

std::string ControllerLetteringName(const std::u16string& text)
{
    // The result can be empty, for a text such as "?*", so a caller must test it before building a
    // file name from it.
    std::u16string kept;
    for (char16_t c : text)
        if (std::u16string_view(kDroppedCharacters).find(c) == std::u16string_view::npos)
            kept.push_back(c);
    return Utf16ToUtf8(kept);
}

std::filesystem::path UniqueControllerCopy(const std::filesystem::path& folder)
{
    std::string pattern = (folder / "TavorXXXXXX").string() + kCopyExtension;
    // The suffix length is 4: sizeof counts ".ziv" with its terminator as 5. mkstemps replaces the
    // six X's in the buffer itself and creates the file, so the pattern then holds the real name.
    const int fd = mkstemps(pattern.data(), static_cast<int>(sizeof kCopyExtension) - 1);
    if (fd < 0)
        return {};
    // The name is all that is needed; the empty file stays in the folder and keeps the name taken
    // until the save writes to it.
    close(fd);
    return pattern;
}

bool HoldsElements(const COru4Doc& document)
{
    for (const auto& design : document.Designs())
        if (!design->Children().empty())
            return true;
    return false;
}

std::filesystem::path ControllerCopyPath(const COru4Doc& document, const std::filesystem::path& folder,
    const std::vector<std::string>& otherTitles, bool compareTitles)
{
    const std::filesystem::path& own = document.GetPathName();
    if (!own.empty()) {
        std::string name = own.filename().string();
        // The last three characters are taken as the extension, so "rose.abc" becomes "rose.ziv".
        // A shorter name stays as it is.
        if (name.size() >= 3)
            name.replace(name.size() - 3, 3, "ziv");
        return folder / name;
    }
    if (const auto* lettering = dynamic_cast<const CLettering*>(OnlyElement(document))) {
        const std::string name = ControllerLetteringName(lettering->GetText());
        // Titles are compared without their extension and without regard to case: an open
        // "Rose.abc" makes the lettering "ROSE" fall back to a unique name.
        const bool taken = compareTitles && std::any_of(otherTitles.begin(), otherTitles.end(), [&](const auto& t) {
            return strcasecmp(TitleStem(t).c_str(), name.c_str()) == 0;
        });
        if (!name.empty() && !taken)
            return folder / (name + kCopyExtension);
    }
    return UniqueControllerCopy(folder);
}

std::string MachineCommands::WriteCopy(
    COru4Doc& document, const std::vector<std::string>& otherTitles, bool compareTitles)
{
    // The error code keeps a failure from throwing; a missing folder shows up later, as an empty
    // unique path or a failed save.
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    const std::filesystem::path copy = ControllerCopyPath(document, m_folder, otherTitles, compareTitles);
    // The copy is written as the document stands; its own path and modified state stay as they are. A copy that
    // cannot be written is told, as any save is.
    if (copy.empty()) {
        CurrentPrompts().Tell(FilledText(kNoCopyText, m_folder.string()), PromptIcon::Error);
        return {};
    }
    if (!document.SaveToPath(copy, false))
        return {};
    return copy.string();
}

void MachineCommands::Load(COru4Doc* active, int mode, const std::vector<std::string>& otherTitles)
{
    CTavorOSLink* link = m_conversation.Link();
    if (!link)
        return;
    link->m_nTemplateMode = 0;
    // Without a design window the controller is still started and raised; it is handed an empty path.
    std::string copy;
    if (active) {
        copy = WriteCopy(*active, otherTitles, true);
        if (copy.empty())
            return;
    }
    // The mode is set before connecting, and it stays 0 when the copy failed above.
    link->m_nTemplateMode = mode;
    link->Connect(true);
    m_conversation.QueueLoad(copy);
}

void MachineCommands::QueueCurrent(COru4Doc* active)
{
    CTavorOSLink* link = m_conversation.Link();
    if (!link)
        return;
    link->m_nTemplateMode = 0;
    // Without a design window the controller is started with nothing queued.
    std::vector<std::string> copies;
    if (active) {
        copies.push_back(WriteCopy(*active, {}, false));
        if (copies.back().empty())
            return;
    }
    link->Connect(true);
    m_conversation.QueueFiles(copies);
}

void MachineCommands::QueueAll(const std::vector<COru4Doc*>& documents)
{
    CTavorOSLink* link = m_conversation.Link();
    if (!link)
        return;
    link->m_nTemplateMode = 0;
    std::vector<std::string> copies;
    // A document that cannot be copied is left out and the loop goes on, so the others still reach
    // the queue.
    for (COru4Doc* document : documents) {
        if (!document || !HoldsElements(*document))
            continue;
        std::error_code error;
        std::filesystem::create_directories(m_folder, error);
        std::filesystem::path copy;
        if (document->GetPathName().empty()) {
            copy = UniqueControllerCopy(m_folder);
        } else {
            std::string name = document->GetPathName().filename().string();
            if (name.size() >= 3)
                name.replace(name.size() - 3, 3, "ziv");
            copy = m_folder / name;
        }
        if (copy.empty())
            CurrentPrompts().Tell(FilledText(kNoCopyText, m_folder.string()), PromptIcon::Error);
        else if (document->SaveToPath(copy, false))
            copies.push_back(copy.string());
    }
    link->Connect(true);
    m_conversation.QueueFiles(copies);
}

void MachineCommands::QueueFiles(const std::vector<std::string>& paths)
{
    if (paths.empty())
        return;
    // The paths are queued even when there is no link to connect.
    m_conversation.QueueFiles(paths);
    if (CTavorOSLink* link = m_conversation.Link()) {
        link->m_nTemplateMode = 0;
        link->Connect(true);
    }
}

} // namespace corvantia
