#include "platform/files/UserFolders.h"
#include "platform/host/Prompts.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "platform/text/StringTable.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleNames.h"

#include <memory>

namespace corvantia {
namespace {

constexpr const char* kFabricStylesFolder = "FabricStyles";
constexpr const char* kStyleFileExtension = ".ST3";
constexpr const char* kDefaultName = "Default";
/// Told when a style name could lead outside the styles folder.
constexpr const char* kUnusableStyleName = "The style name \"%s\" cannot be used: it contains a path.";

/// Reads one defaults record from a style file; null when the file is damaged or of another kind.
std::unique_ptr<CPrjDefaults> ReadStyleFile(CFile& file)
{
    try {
        CArchive ar(&file, CArchive::load);
        std::unique_ptr<CPrjDefaults> loaded(ar.ReadOwnedObjectOf<CPrjDefaults>());
        return loaded;
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

bool IsPlainStyleName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

std::filesystem::path FabricStylesFolder()
{
    return UserDataFolder() / kFabricStylesFolder;
}

std::filesystem::path StyleFilePath(const std::string& name)
{
    return FabricStylesFolder() / (name + kStyleFileExtension);
}

bool CPrjDefaults::LoadStyleFile(const std::string& name)
{
    // A name that would reach outside the styles folder is refused before anything changes; no name at all
    // names no file.
    if (!name.empty() && !IsPlainStyleName(name)) {
        CurrentPrompts().Tell(FilledText(kUnusableStyleName, name), PromptIcon::Error);
        return false;
    }
    CDiskFile file;
    if (name.empty() || !file.Open(StyleFilePath(name), CDiskFile::Mode::read)) {
        *this = CPrjDefaults();
        Name = kDefaultName;
        return false;
    }
    // The file is read into a set of its own, so a damaged file leaves these defaults as they were.
    std::unique_ptr<CPrjDefaults> loaded = ReadStyleFile(file);
    if (!loaded)
        return false;
    *this = *loaded;
    Name = name;
    return true;
}

} // namespace corvantia
