#include "document/Oru4Doc.h"

#include "artwork/picture/Image.h"

#include "document/ReadOnlyFiles.h"
#include "document/UpdateHints.h"
#include "document/oldfiles/Oru3ObjectFile.h"
#include "formats/io/StitchFileIO.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "platform/files/UserFolders.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <iterator>

namespace corvantia {

namespace {

/// Texts the document shows when a file cannot be opened or written.
constexpr const char* OpenFailureText = "Unable to read the file %s: it is damaged or of another kind.";
constexpr const char* AccessFailureText
    = "The file %s can not be accessed, it may be used by this or other application.";

std::string WithPath(const char* text, const std::filesystem::path& path)
{
    return FilledText(text, path.string());
}

bool IsGarmentFile(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == COru4Doc::kGarmentExtension;
}

bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

/// Counts the auto-save names tried by every document of the process.
std::atomic<int> autosaveCounter{0};

} // namespace

bool COru4Doc::LoadDesignFile(const std::filesystem::path& path, AfterLoad after)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    NativeProject project;
    if (!ReadNativeDesignFile(bytes, project, nullptr, m_pDefaults.get()))
        return false;
    for (const auto& picture : project.pictures)
        picture->LoadReadPicture();
    ReplaceProject(std::move(project));
    ConvertOlderObjects(m_project.designs, GetPrjDefaults());
    m_pCurrentDesign = GetDesign(GetDesignCount() - 1);
    if (after == AfterLoad::Generate) {
        RegenerateAllStitches();
        UpdateDesign();
    }
    return true;
}

OpenResult COru4Doc::OnOpenDocument(const std::filesystem::path& path)
{
    DeleteContents();
    if (IsGarmentFile(path) ? !LoadGarmentPreparation(path) : !LoadDesignFile(path)) {
        Prompts& prompts = m_pPrompts ? *m_pPrompts : CurrentPrompts();
        const char* text = IsOlderObjectFile(path) ? kOlderObjectFileText : OpenFailureText;
        prompts.Tell(WithPath(text, path), PromptIcon::Error);
        DeleteContents();
        m_bOpenFailed = true;
        m_path.clear();
        SetModifiedFlag(false);
        return OpenResult::Failed;
    }
    m_bOpenFailed = false;
    m_path = path;
    SetModifiedFlag(false);
    m_bChangedSinceAutosave = false;
    UpdateViews(nullptr, HintDocumentOpened);
    return OpenResult::Opened;
}

bool COru4Doc::SaveToPath(const std::filesystem::path& path, bool quiet)
{
    std::vector<std::uint8_t> bytes;
    try {
        // A garment document keeps its views in a garment preparation; elsewhere the view being edited is saved
        // as the design it shows.
        if (IsReadOnlyFile(path))
            bytes.clear();
        else if (m_pGarment && IsGarmentFile(path))
            bytes = GarmentPreparationBytes();
        else
            bytes = WriteNativeDesignFile(m_project, m_nDownRevIndex, m_pDefaults.get());
    } catch (const std::exception&) {
        bytes.clear();
    }
    // The file goes into its folder as it stands: a folder that went since the design was opened is not made
    // again, and the save is refused as the machine files are.
    const bool written = !bytes.empty() && WriteFileBytes(path, bytes);
    if (!written && !quiet) {
        Prompts& prompts = m_pPrompts ? *m_pPrompts : CurrentPrompts();
        prompts.Tell(WithPath(AccessFailureText, path), PromptIcon::Error);
    }
    return written;
}

bool COru4Doc::SaveDesignFile(const std::filesystem::path& path)
{
    if (!SaveToPath(path))
        return false;
    m_path = path;
    SetModifiedFlag(false);
    return true;
}

std::filesystem::path COru4Doc::AutosaveFolder()
{
    namespace fs = std::filesystem;
    const fs::path folder = UserDataFolder() / "autosave";
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ignored);
    return folder;
}

std::filesystem::path COru4Doc::MakeAutosaveName(const std::filesystem::path& folder, bool garment)
{
    for (;;) {
        const int number = autosaveCounter++;
        auto candidate = folder / ("~AS" + std::to_string(number) + (garment ? kGarmentExtension : ".ziv"));
        std::error_code ignored;
        if (!std::filesystem::exists(candidate, ignored))
            return candidate;
    }
}

void COru4Doc::AutoSave(const std::filesystem::path& folder)
{
    std::error_code ignored;
    // A design that became a garment document since its last auto-save moves to a garment file.
    if (!m_autosavePath.empty() && m_pGarment && !IsGarmentFile(m_autosavePath)) {
        std::filesystem::remove(m_autosavePath, ignored);
        m_autosavePath.clear();
    }
    if (m_autosavePath.empty())
        m_autosavePath = MakeAutosaveName(folder, m_pGarment != nullptr);
    else if (std::filesystem::exists(m_autosavePath, ignored) && !m_bChangedSinceAutosave)
        return;
    const bool modified = m_bModified;
    // A write that failed leaves the changes marked, so that the next auto-save tries them again.
    if (SaveToPath(m_autosavePath, true))
        m_bChangedSinceAutosave = false;
    m_bModified = modified;
}

} // namespace corvantia
