#include "designlib/lettering/LetteringStyle.h"

#include "designlib/CorvantiaDLL.h"
#include "designlib/TraceLog.h"
#include "platform/files/FindIgnoringCase.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "platform/serial/TextCodec.h"
#include "styles/FabricStyle.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <vector>

namespace corvantia {

namespace {

constexpr const char* kStylesFolder = "STYLES";
constexpr const char* kStyleExtension = ".ST2";

bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

/// A name that stays inside the styles folder.
bool IsPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos
        && name.find('\0') == std::string::npos;
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::unique_ptr<CLetteringStyles> StyleFromList(const std::string& alphabetName, const AlphabetList* styles)
{
    for (const AlphabetList* entry = styles; entry; entry = entry->next) {
        if (!entry->name || !entry->data || entry->size <= 0 || !SameName(Utf16ToUtf8(entry->name), alphabetName))
            continue;
        return ReadLetteringStyle(
            std::span(static_cast<const std::uint8_t*>(entry->data), static_cast<std::size_t>(entry->size)));
    }
    return nullptr;
}

std::unique_ptr<CLetteringStyles> StyleFromFolder(const std::string& alphabetName, const std::filesystem::path& folder)
{
    TraceLog::WriteLine("Begin Load Style");
    std::unique_ptr<CLetteringStyles> style;
    if (IsPlainName(alphabetName)) {
        const auto styles = FindIgnoringCase(folder, kStylesFolder);
        const std::string fileName = alphabetName + kStyleExtension;
        if (const auto file = styles ? FindIgnoringCase(*styles, fileName) : std::nullopt)
            style = ReadLetteringStyle(ReadFile(*file));
    }
    TraceLog::WriteLine(style ? "End Load Style" : "Load Style Error");
    return style;
}

} // namespace

std::unique_ptr<CLetteringStyles> ReadLetteringStyle(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return nullptr;
    try {
        CMemFile file(bytes.data(), bytes.size());
        CArchive ar(&file, CArchive::load);
        std::unique_ptr<CObject> read(ar.ReadOwnedObject(&CObject::classRecord));
        if (auto* style = dynamic_cast<CLetteringStyles*>(read.get())) {
            if (!style->Defaults)
                return nullptr;
            read.release();
            return std::unique_ptr<CLetteringStyles>(style);
        }
        if (const auto* defaults = dynamic_cast<const CPrjDefaults*>(read.get()))
            return std::make_unique<CLetteringStyles>(defaults);
    } catch (const std::exception&) {
    }
    return nullptr;
}

std::unique_ptr<CLetteringStyles> FindAlphabetStyle(
    const std::string& alphabetName, const AlphabetList* styles, const std::filesystem::path& dataFolder)
{
    return styles ? StyleFromList(alphabetName, styles) : StyleFromFolder(alphabetName, dataFolder);
}

} // namespace corvantia
