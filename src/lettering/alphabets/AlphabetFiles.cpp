/*
 * Finds alphabet files by name and type and opens them into an OpenedAlphabet. CAlphabetMap turns
 * a name into a path, or into an image added in memory once it holds one, and OpenAlphabetFile
 * tries the bytes as a container and then as a compound file. The scanned name lists are cached
 * until Invalidate drops them, so code that adds a file to the folder has to call it.
 */
#include "lettering/alphabets/AlphabetFiles.h"

#include "lettering/alp/AlpAlphabetMap.h"
#include "lettering/container/OfaFile.h"
#include "platform/files/FindIgnoringCase.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace corvantia {

namespace {

constexpr std::size_t PaddedNameLength = 16;

// The lambda takes unsigned char because std::tolower is undefined for the negative values a plain
// char can hold.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// An empty file gives an empty vector; nullopt means that the file could not be opened.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A non-empty image takes precedence over the path. A file that refuses writing is tried again
// read-only, and openedReadOnly tells the caller which way succeeded. On failure both outputs keep
// their values.
bool OpenContainer(const std::filesystem::path& path, bool readOnly, std::span<const std::uint8_t> image,
    std::unique_ptr<COfaFile>& container, bool& openedReadOnly)
{
    auto file = std::make_unique<COfaFile>();
    if (!image.empty()) {
        if (!file->OpenMemory(image.data(), image.size()))
            return false;
        openedReadOnly = true;
    } else if (!readOnly && file->Open(path, false)) {
        openedReadOnly = false;
    } else if (file->Open(path, true)) {
        openedReadOnly = true;
    } else {
        return false;
    }
    container = std::move(file);
    return true;
}

} // namespace

// These are defined here because destroying or moving the unique_ptr needs the complete COfaFile,
// which the header merely declares.
OpenedAlphabet::OpenedAlphabet() = default;
OpenedAlphabet::~OpenedAlphabet() = default;
OpenedAlphabet::OpenedAlphabet(OpenedAlphabet&&) noexcept = default;
OpenedAlphabet& OpenedAlphabet::operator=(OpenedAlphabet&&) noexcept = default;

bool OpenedAlphabet::IsOpen() const
{
    return container || storage;
}

bool OpenAlphabetFile(
    const std::filesystem::path& path, bool readOnly, OpenedAlphabet& opened, std::span<const std::uint8_t> image)
{
    // Whatever was open before is released first, so it is gone even when the new file fails to
    // open.
    opened = OpenedAlphabet();
    opened.path = image.empty() ? path : std::filesystem::path();
    if (OpenContainer(path, readOnly, image, opened.container, opened.readOnly)) {
        // The extension comes from the path argument, which names the alphabet for an image too,
        // although opened.path stays empty then.
        if (Lower(path.extension().string()) == ".ttm")
            opened.fontName = opened.container->GetFontName();
        return true;
    }
    std::optional<CompoundStreams> streams;
    if (!image.empty()) {
        streams = ReadCompoundFile(std::vector<std::uint8_t>(image.begin(), image.end()));
        opened.readOnly = true;
    } else if (const auto bytes = ReadFileBytes(path)) {
        streams = ReadCompoundFile(*bytes);
        // The whole file is in memory by now, so this records what was asked and does not test
        // whether the file can be written.
        opened.readOnly = readOnly;
    }
    if (!streams) {
        opened = OpenedAlphabet();
        return false;
    }
    opened.storage = std::move(streams);
    return true;
}

std::string TrimAlphabetName(const std::string& name)
{
    // Blanks inside the name stay: "Old Face  " gives "Old Face". A name of blanks alone gives an
    // empty string.
    const std::size_t end = name.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

std::string PadAlphabetName(const std::string& name)
{
    // The length counts bytes: "Roman" has 5 and gets 11 blanks.
    return name.size() >= PaddedNameLength ? name : name + std::string(PaddedNameLength - name.size(), ' ');
}

CAlphabetMap::CAlphabetMap(std::filesystem::path folder) : m_folder(std::move(folder))
{
}

std::filesystem::path CAlphabetMap::GetAlphabetPath(const std::string& name, int type) const
{
    if (type == oldestType) {
        std::string padded = PadAlphabetName(name);
        return FindAlpAlphabetPath(padded, false);
    }
    if (type != ofaType && type != mappedType)
        return {};
    if (HasImages()) {
        const Image* image = FindImage(name, type);
        return image ? image->fileName : std::filesystem::path();
    }
    const std::string trimmed = TrimAlphabetName(name);
    // A name is a file name in the folder, never a way out of it.
    if (trimmed.empty() || trimmed.find_first_of("/\\") != std::string::npos || trimmed == "." || trimmed == "..")
        return {};
    const std::string fileName = trimmed + (type == ofaType ? ".ofa" : ".ttm");
    // An existing file is returned with its own spelling. Without one the path is still built,
    // which lets callers create a new alphabet there.
    if (auto found = FindIgnoringCase(m_folder, fileName))
        return *found;
    return m_folder / fileName;
}

bool CAlphabetMap::OpenAlphabetByName(const std::string& name, int type, bool readOnly, OpenedAlphabet& opened) const
{
    // Images open read-only whatever the caller asks; the oldest form bypasses them and goes
    // through its path.
    if (type != oldestType && HasImages()) {
        const Image* image = FindImage(name, type);
        return image && OpenAlphabetFile(image->fileName, true, opened, image->bytes);
    }
    const std::filesystem::path path = GetAlphabetPath(name, type);
    return !path.empty() && OpenAlphabetFile(path, readOnly, opened);
}

const std::vector<std::string>& CAlphabetMap::GetAlphabets(int type)
{
    auto& list = type == mappedType ? m_ttmAlphabets : m_ofaAlphabets;
    if (list)
        return *list;
    // The list exists before the scan, so a folder that cannot be read is remembered as empty
    // until Invalidate. The returned reference ends with that call too.
    list.emplace();
    if (HasImages()) {
        for (const Image& image : m_images)
            if (image.type == type)
                list->push_back(image.fileName.stem().string());
        std::sort(list->begin(), list->end());
        return *list;
    }
    const std::string extension = type == mappedType ? ".ttm" : ".ofa";
    std::error_code error;
    for (std::filesystem::directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && Lower(it->path().extension().string()) == extension)
            list->push_back(it->path().stem().string());
    // The order is by byte value, so "Zeta" comes before "alpha".
    std::sort(list->begin(), list->end());
    return *list;
}

void CAlphabetMap::Invalidate()
{
    m_ofaAlphabets.reset();
    m_ttmAlphabets.reset();
}

void CAlphabetMap::AddImage(const std::filesystem::path& fileName, std::span<const std::uint8_t> bytes)
{
    const std::string extension = Lower(fileName.extension().string());
    const int type = extension == ".ofa" ? ofaType : extension == ".ttm" ? mappedType : -1;
    if (type < 0 || bytes.empty())
        return;
    // "Block.OFA" gets the key "block" for lookups and keeps its spelling for the listing. Of two
    // images with the same key and type, FindImage returns the one added first.
    m_images.push_back({type, Lower(fileName.stem().string()), fileName.filename(), bytes});
    Invalidate();
}

const CAlphabetMap::Image* CAlphabetMap::FindImage(const std::string& name, int type) const
{
    const std::string key = Lower(TrimAlphabetName(name));
    for (const Image& image : m_images)
        if (image.type == type && image.key == key)
            return &image;
    return nullptr;
}

} // namespace corvantia
