#include "designlib/lettering/LibraryAlphabets.h"

#include "designlib/CorvantiaDLL.h"
#include "designlib/TraceLog.h"
#include "lettering/alp/AlpAlphabetMap.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/LetterSource.h"
#include "platform/serial/TextCodec.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace corvantia {

namespace {

/// The OFA and TrueType-mapped alphabets the library letters in, with the source that opens them.
struct NewerAlphabets {
    explicit NewerAlphabets(std::filesystem::path folder) : map(std::move(folder)), source(map) { }
    CAlphabetMap map;
    CAlphabetLetterSource source;
};

struct LibraryMaps {
    std::unique_ptr<NewerAlphabets> newer;
    bool filled = false;
};

LibraryMaps& Maps()
{
    static LibraryMaps maps;
    return maps;
}

std::vector<AlpMemoryFile> AlpImages(const AlphabetList* alphabets)
{
    std::vector<AlpMemoryFile> files;
    for (const AlphabetList* entry = alphabets; entry; entry = entry->next)
        if (entry->name && entry->data && entry->size > 0)
            files.push_back({Utf16ToUtf8(entry->name), static_cast<const std::uint8_t*>(entry->data),
                static_cast<std::size_t>(entry->size)});
    return files;
}

void FillNewerAlphabets(const std::filesystem::path& folder, const std::vector<AlpMemoryFile>& images)
{
    TraceLog::WriteLine("Begin Fill ofa map");
    // A caller that hands in images keeps its alphabets in memory: the folder is not looked at then.
    auto alphabets = std::make_unique<NewerAlphabets>(images.empty() ? folder : std::filesystem::path());
    for (const AlpMemoryFile& image : images)
        alphabets->map.AddImage(std::filesystem::path(image.name), std::span(image.data, image.size));
    Maps().newer = std::move(alphabets);
    Maps().filled = true;
    TraceLog::WriteLine("End Fill ofa map");
}

} // namespace

void InitAlphabetMaps(const std::filesystem::path& folder, const AlphabetList* alphabets)
{
    const std::vector<AlpMemoryFile> images = AlpImages(alphabets);
    if (folder.empty() && images.empty())
        return;
    SetAlpTraceSink(&TraceLog::WriteLine);
    FillAlpAlphabetMap(folder.empty() ? nullptr : &folder, images);
    if (!Maps().filled)
        FillNewerAlphabets(folder, images);
}

namespace {

NewerAlphabets& CurrentNewer()
{
    // Before any map is filled the library letters in fonts alone.
    LibraryMaps& maps = Maps();
    if (!maps.newer)
        maps.newer = std::make_unique<NewerAlphabets>(std::filesystem::path());
    return *maps.newer;
}

} // namespace

ILetterSource& LibraryLetterSource()
{
    return CurrentNewer().source;
}

CAlphabetMap& LibraryAlphabetMap()
{
    return CurrentNewer().map;
}

void ResetAlphabetMaps()
{
    Maps() = LibraryMaps();
    ClearAlpAlphabetMap();
}

} // namespace corvantia
