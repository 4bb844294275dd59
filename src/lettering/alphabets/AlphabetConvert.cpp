/*
 * Makes an alphabet available under a new name, in the form that suits its type. The type of the
 * source decides the path: the oldest form is loaded and saved as an .ofa file, .ofa and .ttm
 * files are copied and then renamed inside, and a TrueType font gets a new .ttm file. Names are
 * trimmed and checked before any file is touched, and success comes back as a plain bool.
 */
#include "lettering/alphabets/AlphabetConvert.h"

#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/alphabets/AlphabetOFA.h"
#include "platform/serial/TextCodec.h"
#include "styles/LetteringParams.h"
#include "styles/StyleNames.h"

#include <cctype>
#include <stdexcept>

namespace corvantia {

namespace {

constexpr const char* kOfaExtension = ".ofa";
constexpr const char* kMappedExtension = ".ttm";

bool SameName(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal with three iterators would read past a
    // shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

/// Copies an alphabet file under the new name and gives the copy the new name in its header.
bool CopyRenamed(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& newName,
    int type, CAlphabetMap& map)
{
    std::error_code error;
    // An empty path counts as a source that was not found. A file already at the target is
    // replaced.
    if (from.empty() || !std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error))
        return false;
    // The folder has just gained a file, so the map is told before Load looks for the new name.
    map.Invalidate();
    CAlphabetOFA alphabet(&map);
    alphabet.SetKindFromType(type);
    if (!alphabet.Load(newName, type, false))
        return false;
    // A TrueType-mapped alphabet keeps the font's name in its header.
    if (type == CAlphabetMap::ofaType) {
        alphabet.InitHeader();
        alphabet.SetHeaderName(Utf8ToUtf16(newName));
        alphabet.WriteHeader();
    }
    alphabet.SaveAs(to, false);
    return true;
}

} // namespace

AlphabetTarget ConversionTarget(int type)
{
    // An unknown type also answers ofa here, although ConvertAlphabet refuses it.
    return type == CAlphabetMap::trueTypeType || type == CAlphabetMap::mappedType ? AlphabetTarget::mapped
                                                                                  : AlphabetTarget::ofa;
}

bool MakeMappedAlphabet(const std::string& fontName, const std::string& newName, CAlphabetMap& map)
{
    CAlphabetOFA alphabet(&map);
    try {
        // Both a false result and an invalid_argument exception count as a font that cannot be
        // loaded, and no file is created then.
        if (!alphabet.Load(fontName, CAlphabetMap::trueTypeType, true))
            return false;
    } catch (const std::invalid_argument&) {
        return false;
    }
    // CreateFile reports success as 0. The map is invalidated afterwards whether or not the file
    // was made.
    const bool made = alphabet.CreateFile(map.GetFolder() / (newName + kMappedExtension)) == 0;
    alphabet.Close();
    map.Invalidate();
    return made;
}

bool ConvertAlphabet(const CAlphabetIdentifier& source, const std::string& given, CAlphabetMap& map)
{
    const std::string newName = TrimAlphabetName(given);
    const std::string sourceName = TrimAlphabetName(source.AlphabetName);
    // Converting into nothing, or into the source itself, would destroy it.
    if (!IsPlainStyleName(newName) || SameName(newName, sourceName))
        return false;
    const int type = source.Kind();
    const std::filesystem::path folder = map.GetFolder();
    switch (type) {
    case CAlphabetMap::oldestType: {
        CAlphabetOFA alphabet(&map);
        if (!alphabet.Load(source.AlphabetName, CAlphabetMap::oldestType, true))
            return false;
        // The name must be in the header before SaveAs writes it out.
        alphabet.SetHeaderName(Utf8ToUtf16(newName));
        alphabet.SaveAs(folder / (newName + kOfaExtension), true);
        return std::filesystem::exists(folder / (newName + kOfaExtension));
    }
    case CAlphabetMap::ofaType:
        return CopyRenamed(map.GetAlphabetPath(sourceName, CAlphabetMap::ofaType), folder / (newName + kOfaExtension),
            newName, CAlphabetMap::ofaType, map);
    case CAlphabetMap::mappedType:
        // The mapped form keeps its .ttm extension, and CopyRenamed leaves its header name alone.
        return CopyRenamed(map.GetAlphabetPath(sourceName, CAlphabetMap::mappedType),
            folder / (newName + kMappedExtension), newName, CAlphabetMap::mappedType, map);
    case CAlphabetMap::trueTypeType:
        return MakeMappedAlphabet(sourceName, newName, map);
    default:
        return false;
    }
}

} // namespace corvantia
