#include "shellext/design/LetteringResources.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace corvantia::shellext {

namespace {

constexpr std::array<const char*, 6> kAlphabetEndings = {"ALP", "CEN", "TOP", "BOT", "OFA", "TTM"};
constexpr const char* kStyleFolder = "Styles";
constexpr const char* kStyleEnding = ".ST2";

struct Resources {
    std::u16string alphabetFolder;
    std::u16string dataFolder;
    AlphabetList* alphabets = nullptr;
    StyleList* styles = nullptr;
};

Resources& State()
{
    static Resources resources;
    return resources;
}

void FreeList(AlphabetList* node)
{
    while (node) {
        AlphabetList* next = node->next;
        delete[] node->name;
        delete[] static_cast<const unsigned char*>(node->data);
        delete node;
        node = next;
    }
}

std::optional<std::vector<unsigned char>> ReadWhole(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return std::nullopt;
    return bytes;
}

/// Appends a node that owns copies of the name and the bytes; answers the new tail.
AlphabetList** Append(AlphabetList** tail, const std::u16string& name, const std::vector<unsigned char>& bytes)
{
    auto* node = new AlphabetList{};
    auto* text = new CorvChar[name.size() + 1];
    std::copy(name.begin(), name.end(), text);
    text[name.size()] = 0;
    auto* data = new unsigned char[std::max<std::size_t>(bytes.size(), 1)];
    std::copy(bytes.begin(), bytes.end(), data);
    node->name = text;
    node->data = data;
    node->size = static_cast<std::int32_t>(bytes.size());
    *tail = node;
    return &node->next;
}

std::string Upper(std::string text)
{
    std::transform(
        text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::vector<std::filesystem::path> SortedFiles(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

const std::u16string& AlphabetFolder()
{
    return State().alphabetFolder;
}
const std::u16string& DataFolder()
{
    return State().dataFolder;
}
void SetAlphabetFolder(std::u16string folder)
{
    State().alphabetFolder = std::move(folder);
}
void SetDataFolder(std::u16string folder)
{
    State().dataFolder = std::move(folder);
}
AlphabetList* Alphabets()
{
    return State().alphabets;
}
StyleList* Styles()
{
    return State().styles;
}

void SetLetteringResources(AlphabetList* alphabets, StyleList* styles)
{
    FreeLetteringResources();
    State().alphabets = alphabets;
    State().styles = styles;
}

void FreeLetteringResources()
{
    FreeList(State().alphabets);
    FreeList(State().styles);
    State().alphabets = nullptr;
    State().styles = nullptr;
}

bool IsAlphabetFileName(const std::string& fileName)
{
    if (fileName.size() < 3)
        return false;
    const std::string ending = Upper(fileName.substr(fileName.size() - 3));
    return std::any_of(
        kAlphabetEndings.begin(), kAlphabetEndings.end(), [&](const char* known) { return ending == known; });
}

std::u16string StyleNodeName(const std::filesystem::path& file)
{
    return file.stem().u16string();
}

void LoadLetteringResources(const std::filesystem::path& folder)
{
    FreeLetteringResources();
    AlphabetList** alphabetTail = &State().alphabets;
    for (const std::filesystem::path& file : SortedFiles(folder)) {
        if (!IsAlphabetFileName(file.filename().string()))
            continue;
        if (const auto bytes = ReadWhole(file))
            alphabetTail = Append(alphabetTail, file.u16string(), *bytes);
    }
    StyleList** styleTail = &State().styles;
    for (const std::filesystem::path& file : SortedFiles(folder / kStyleFolder)) {
        if (Upper(file.extension().string()) != kStyleEnding)
            continue;
        if (const auto bytes = ReadWhole(file))
            styleTail = Append(styleTail, StyleNodeName(file), *bytes);
    }
    int error = 0;
    void* handle = GetDesignHandleFromXMLLayoutFileBuffer(
        nullptr, 0, nullptr, nullptr, State().alphabets, State().styles, &error);
    if (handle)
        FreeDesignHandle(handle);
}

} // namespace corvantia::shellext
