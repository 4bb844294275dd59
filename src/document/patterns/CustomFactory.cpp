/*
 * Keeps a user's stitch patterns in two in-memory lists and ties them to files whose folder and
 * name carry kind, category and pattern name. Loading walks a fixed folder table and rebuilds
 * names from file stems. Adding goes the other way: the custom enters its list, an older version
 * may be deleted on the user's answer, and the file is written last. The lists own their entries,
 * so a pointer handed out by a lookup is good only until that entry is removed. The default sequin
 * pointers refer into the same lists and are cleared on removal.
 */
#include "document/patterns/CustomFactory.h"

#include "archive/riff/RiffArchive.h"
#include "document/NativeDesignFile.h"
#include "nativefile/NativeTrailer.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "objects/runs/SequinObject.h"
#include "platform/files/UserFolders.h"
#include "platform/host/Prompts.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "properties/values/ListDef.h"
#include "styles/TieParams.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace corvantia {

namespace {

constexpr char kPatternListType[] = "ZIV9";
constexpr char kLibraryFolder[] = "Symbols";
constexpr char kFileExtension[] = ".ZIV";
constexpr std::string_view kR1Mark = ".R1";
constexpr std::string_view kUnsafeCharacters = "\\/:?\"<>|*";
// Kept in lower case because IsReservedName lowers the text before it compares.
constexpr std::array<std::string_view, 3> kReservedNames = {"aux", "prn", "con"};
constexpr char kOldVersionQuestion[] = "Delete the old version?";
/// The names of the decorative stitches that condensed files define for their runs.
constexpr std::array<std::string_view, 2> kBuiltInStitchNames = {"DAV Special A", "DAV Special B"};

// Compares with case, so "dav special a" counts as an ordinary name, although the ordering in
// InsertCustom ignores case.
bool IsBuiltInStitchName(const std::string& name)
{
    return std::find(kBuiltInStitchNames.begin(), kBuiltInStitchNames.end(), name) != kBuiltInStitchNames.end();
}

/// The categories offered for shapes when the library has none of its own.
constexpr char kDefaultCategories[][9] = {"Animals", "Cars", "Holiday", "Patterns", "Shapes", "Sports"};

/// The folders of the library, in the order they are listed, with the kind of custom each holds.
struct LibraryFolder {
    const char* path;
    int type;
    // Read only for entries of type kTie, which share one type and differ by this kind; TypeFolder
    // ignores it for the others.
    int tieKind;
    // True where subfolders one level down stand for categories; in the other folders LoadFolder
    // passes subfolders over.
    bool withCategories;
};
// The order matters in three ways: LoadFolder addresses entries by index, the load order becomes
// the order of the lists, and the first entry is the folder TypeFolder falls back to.
constexpr LibraryFolder kFolders[] = {
    {"Shapes", CustomType::kShape, TieKind::kNone, true},
    {"Embroidery", CustomType::kEmbroideryShape, TieKind::kNone, true},
    {"Decorative", CustomType::kDecorativeStitch, TieKind::kNone, false},
    {"Sequin/Shapes", CustomType::kSequinShape, TieKind::kNone, false},
    {"Sequin/Pattern", CustomType::kSequinPattern, TieKind::kNone, false},
    {"Ties/TieIns", CustomType::kTie, TieKind::kTieIn, false},
    {"Ties/TieOuts", CustomType::kTie, TieKind::kTieOut, false},
    {"Ties/Both", CustomType::kTie, TieKind::kBoth, false},
};

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return Lower(a) == Lower(b);
}

// Gives the folder relative to the library root. A tie kind that the table lacks lands in
// "Ties/Both", and an unknown type in the first folder, "Shapes".
std::filesystem::path TypeFolder(int type, int tieKind)
{
    if (type == CustomType::kTie) {
        for (const auto& folder : kFolders)
            if (folder.type == CustomType::kTie && folder.tieKind == tieKind)
                return folder.path;
        return "Ties/Both";
    }
    for (const auto& folder : kFolders)
        if (folder.type == type)
            return folder.path;
    return kFolders[0].path;
}

// Ignores case, so a file ending in ".ziv" is listed as well as the ".ZIV" that the library itself
// writes.
bool HasZivExtension(const std::filesystem::path& file)
{
    return Lower(file.extension().string()) == ".ziv";
}

// A directory iterator gives entries in no fixed order, so sorting makes the list order
// repeatable. A folder that is missing or cannot be opened gives an empty result instead of an
// exception.
std::vector<std::filesystem::path> SortedEntries(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> entries;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

/// The custom pattern file: the custom as an old-layout design for older programs, its pattern list, and the
/// trailer that points at the list. The short form holds the list alone.
std::vector<std::uint8_t> PatternFileBytes(CCustom& custom, bool withDesign)
{
    CMemFile file;
    std::uint32_t formOffset = 0;
    if (withDesign) {
        // The outlines are lent to a temporary design, because the old layout is written from
        // designs. They are moved, not copied, so the custom has none until handBack has run.
        std::vector<std::unique_ptr<CDesign>> designs;
        designs.push_back(std::make_unique<CDesign>());
        for (auto& outline : custom.m_outlines)
            designs.front()->AddChild(std::move(outline));
        // The moves leave null pointers behind; without this clear they would stay in front of the
        // outlines that handBack appends.
        custom.m_outlines.clear();
        // Takes the first child each time and appends it, so the outlines return in their former
        // order.
        auto handBack = [&] {
            while (designs.front()->GetChildCount() > 0)
                custom.m_outlines.push_back(designs.front()->TakeChild(designs.front()->Children().front().get()));
        };
        try {
            WriteOldLayoutDesign(file, designs);
        } catch (...) {
            // A failed write must not cost the custom its outlines, which would be destroyed with
            // the temporary design; they go back before the exception travels on.
            handBack();
            throw;
        }
        // The outlines must be home again before SerializeContent runs on the custom below.
        handBack();
        // The list starts where the design ends, so the length at this moment is the offset that
        // the trailer records. Taken any later, it would point past the start of the list.
        formOffset = static_cast<std::uint32_t>(file.GetLength());
    }
    {
        // The archive buffers its output and lives only in this block: the list must be finished
        // and flushed to the file before the trailer is written behind it and the bytes are
        // detached.
        CArchive ar(&file, CArchive::store);
        CRiffListArchive form(&ar, kPatternListType, true);
        custom.SerializeContent(form, custom.IsSpecialStitch());
        form.Finish();
        ar.Flush();
    }
    if (withDesign)
        WriteDesignTrailer(file, formOffset);
    return file.Detach();
}

} // namespace

namespace {

constexpr char kEscape = '%';
constexpr char kHexDigits[] = "0123456789ABCDEF";

// The escape character counts as unsafe too. A name that holds "%41" becomes "%2541" and reads
// back as "%41", so a percent sign of the user's is not taken for an escape.
bool IsEscaped(char c)
{
    return c == kEscape || kUnsafeCharacters.find(c) != std::string_view::npos;
}

bool IsReservedName(const std::string& text)
{
    return std::find(kReservedNames.begin(), kReservedNames.end(), Lower(text)) != kReservedNames.end();
}

// Writes the high four bits first, then the low four: ':' is 0x3A and becomes "%3A".
void AppendEscaped(std::string& out, char c)
{
    const auto byte = static_cast<unsigned char>(c);
    out += kEscape;
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0xF];
}

int HexValue(char c)
{
    // strchr also finds the terminating zero of the digit string, so a '\0' in the text would pass
    // as a digit of value 16 without the test below. Lower-case digits are accepted.
    const char* found = std::strchr(kHexDigits, std::toupper(static_cast<unsigned char>(c)));
    return found && c != '\0' ? static_cast<int>(found - kHexDigits) : -1;
}

/// The character that an escape at `at` stands for, or none when the text holds no escape there.
std::optional<char> EscapeAt(const std::string& text, std::size_t at)
{
    // An escape needs two characters after the percent sign; "%3" at the end of a text is plain
    // text.
    if (text[at] != kEscape || at + 2 >= text.size())
        return std::nullopt;
    // For "%3A" the digits give 3 and 10, and 3 * 16 + 10 = 58 is the colon.
    const int high = HexValue(text[at + 1]);
    const int low = HexValue(text[at + 2]);
    if (high < 0 || low < 0)
        return std::nullopt;
    return static_cast<char>(high * 16 + low);
}

} // namespace

// Works byte by byte: "a:b" becomes "a%3Ab", while "con" has no unsafe character and becomes
// "co%6E" in the step for device names. CustomNameOfStem must accept exactly these two sorts of
// escape, so a change to either function needs the matching change in the other.
std::string CustomFileStem(const std::string& name)
{
    std::string stem;
    for (const char c : name) {
        if (IsEscaped(c))
            AppendEscaped(stem, c);
        else
            stem += c;
    }
    // A device name is kept apart from the device by writing its last letter escaped.
    if (IsReservedName(stem)) {
        const char last = stem.back();
        stem.pop_back();
        AppendEscaped(stem, last);
    }
    return stem;
}

std::string CustomNameOfStem(const std::string& stem)
{
    std::string name;
    for (std::size_t i = 0; i < stem.size(); ++i) {
        const std::optional<char> escaped = EscapeAt(stem, i);
        // Only what the library escapes is read back, so a file named by hand keeps its name as it stands.
        const bool ownEscape
            = escaped && (IsEscaped(*escaped) || (i + 3 == stem.size() && IsReservedName(name + *escaped)));
        if (!ownEscape) {
            name += stem[i];
            continue;
        }
        name += *escaped;
        // Skips the two digits; the loop's own increment moves past the percent sign.
        i += 2;
    }
    return name;
}

std::filesystem::path CCustomFactory::DefaultRoot()
{
    return UserDataFolder() / kLibraryFolder;
}

// Only stores its arguments; the lists stay empty until LoadLibrary is called. The prompts object
// is not owned and may be null, in which case no question is asked and older versions are kept.
CCustomFactory::CCustomFactory(std::filesystem::path root, Prompts* prompts)
    : m_root(std::move(root)), m_pPrompts(prompts)
{
}

// Defined here, where CSequinObject is a complete type; the header only declares it, and the
// unique_ptr to the sample sequin needs the full type to delete it.
CCustomFactory::~CCustomFactory() = default;

std::filesystem::path CCustomFactory::BuildCustomPatternPath(
    const std::string& name, int type, const std::string* category, int tieKind, bool r1) const
{
    std::filesystem::path folder = m_root / TypeFolder(type, tieKind);
    // Only shapes and embroidery shapes are sorted by category. Without one, the file sits
    // directly in the folder of its type, where LoadFolder lists it with no category.
    if (type <= CustomType::kEmbroideryShape && category && !category->empty())
        folder /= CustomFileStem(*category);
    std::error_code error;
    // An error is not reported here; a folder that could not be made shows up later, when writing
    // the file fails.
    std::filesystem::create_directories(folder, error);
    std::string file = CustomFileStem(name);
    if (type == CustomType::kTie && r1)
        file += kR1Mark;
    // The extension is appended to the text instead of replacing one, so a pattern named "a.b"
    // gives "a.b.ZIV" and keeps its ".b".
    return folder / (file + kFileExtension);
}

void CCustomFactory::LoadLibrary()
{
    LoadLibrary(m_root);
}

void CCustomFactory::LoadLibrary(const std::filesystem::path& root)
{
    for (int i = 0; i < static_cast<int>(std::size(kFolders)); ++i)
        LoadFolder(root, i);
    CustomListChanges::MarkAll();
}

// Appends directly instead of going through InsertCustom, so listing asks no questions and writes
// no files. Within a folder the entries follow the sorted paths, not the case-blind name order
// that InsertCustom aims for.
void CCustomFactory::LoadFolder(const std::filesystem::path& root, int folderIndex)
{
    const LibraryFolder& folder = kFolders[folderIndex];
    auto addFill = [&](const std::filesystem::path& file, const std::string* category) {
        std::string name = CustomNameOfStem(file.stem().string());
        bool r1 = false;
        // Undoes the mark that BuildCustomPatternPath adds: "Knot.R1.ZIV" has the stem "Knot.R1"
        // and is listed as "Knot" with the flag set. In folders of other types such an ending is
        // part of the name.
        if (folder.type == CustomType::kTie && name.ends_with(kR1Mark)) {
            name.resize(name.size() - kR1Mark.size());
            r1 = true;
        }
        if (folder.type == CustomType::kDecorativeStitch) {
            m_specialStitches.push_back(std::make_unique<CSpecialStitch>(file, name));
            m_specialStitches.back()->SetTypeAndAnchor(folder.type, CCustom::Unset, CCustom::Unset);
            return;
        }
        auto fill = std::make_unique<CPatternFill>(file, name);
        if (category)
            fill->m_categories = {*category};
        fill->SetTypeAndAnchor(folder.type, CCustom::Unset, CCustom::Unset);
        fill->m_nTieKind = folder.tieKind;
        fill->m_bR1 = r1;
        m_patternFills.push_back(std::move(fill));
    };
    std::error_code error;
    // Files and category folders are handled in one sorted walk. Only one level of subfolders is
    // searched, and its folder name, read back through the escapes, becomes the single category of
    // the files in it.
    for (const auto& entry : SortedEntries(root / folder.path)) {
        if (folder.withCategories && std::filesystem::is_directory(entry, error)) {
            const std::string category = CustomNameOfStem(entry.filename().string());
            for (const auto& file : SortedEntries(entry))
                if (HasZivExtension(file) && std::filesystem::is_regular_file(file, error))
                    addFill(file, &category);
            continue;
        }
        if (HasZivExtension(entry) && std::filesystem::is_regular_file(entry, error))
            addFill(entry, nullptr);
    }
}

template <class T>
void CCustomFactory::InsertCustom(CustomList<T>& list, std::unique_ptr<T> custom, const CCustomID* id)
{
    // The raw pointer is taken before the move, so that the search for an older version can skip
    // the new entry.
    T* added = custom.get();
    const std::string key = Lower(custom->m_strName);
    // A stitch of a built-in name goes before the earlier ones of that name. Runs find their pattern by name, so
    // a design that defines the stitch anew sews its own, also where the user keeps the older one.
    const bool builtIn = !id && IsBuiltInStitchName(custom->m_strName);
    // The scan stops at the first name greater than the key, which puts an ordinary custom behind
    // its equals: "b" added to "a", "B", "c" goes between "B" and "c". A built-in name stops at
    // the first equal one and goes in front of it.
    auto place = std::find_if(list.begin(), list.end(), [&](const auto& other) {
        const std::string name = Lower(other->m_strName);
        return builtIn ? name >= key : name > key;
    });
    list.insert(place, std::move(custom));
    if (!id && !builtIn)
        return;
    // With an id, the older version is the first entry that stores an equal id, whatever its name.
    // For a built-in stitch it is the first other entry of exactly the same name.
    auto old = std::find_if(list.begin(), list.end(), [&](const auto& other) {
        if (other.get() == added)
            return false;
        return id ? other->m_pID && *other->m_pID == *id : other->m_strName == added->m_strName;
    });
    if (old == list.end())
        return;
    PromptMessage question;
    question.text = kOldVersionQuestion;
    question.buttons = PromptButtons::YesNo;
    question.icon = PromptIcon::Question;
    // DeleteCustom also removes the older file. Callers write the new file only after this, so it
    // survives even when both versions share one path. An older version still in use is refused
    // there and stays listed.
    if (m_pPrompts && m_pPrompts->Ask(question) == PromptAnswer::Yes)
        DeleteCustom(old->get());
}

void CCustomFactory::WritePatternFile(
    CCustom& custom, const std::string* category, int tieKind, bool r1, bool withDesign)
{
    const int type = custom.IsSpecialStitch() ? CustomType::kDecorativeStitch : custom.m_nType;
    const std::filesystem::path path = BuildCustomPatternPath(custom.m_strName, type, category, tieKind, r1);
    custom.m_strSavedPath = path;
    custom.m_strPath = path;
    // Zero stands until the write has succeeded, so a failed write or an exception while the bytes
    // are built leaves no sum of an earlier file behind.
    custom.m_nByteSum = 0;
    const std::vector<std::uint8_t> bytes = PatternFileBytes(custom, withDesign);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // An empty result is taken as success. The sum is formed from the very bytes written, without
    // reading the file again.
    if (WriteFileAtomically(path, text).empty())
        custom.m_nByteSum = ByteSum(bytes.data(), bytes.size());
}

int CCustomFactory::AddPatternFill(std::unique_ptr<CPatternFill> fill, const CCustomID* id)
{
    // The reference stays good after the move, since only ownership passes to the list and
    // InsertCustom never deletes the entry it has just added.
    CPatternFill& added = *fill;
    InsertCustom(m_patternFills, std::move(fill), id);
    CustomListChanges::MarkAll();
    // A fill may belong to several categories, but its file goes into the folder of the first one.
    // A fill without categories passes null and is filed directly under its type.
    const bool categorised = added.m_nType <= CustomType::kEmbroideryShape && !added.m_categories.empty();
    const std::string category = categorised ? added.m_categories.front() : std::string();
    WritePatternFile(added, categorised ? &category : nullptr, added.m_nTieKind, added.m_bR1, true);
    return 1;
}

// The tie kind and the R1 flag passed on here have no effect, as BuildCustomPatternPath reads them
// only for ties.
int CCustomFactory::AddSpecialStitch(std::unique_ptr<CSpecialStitch> stitch, const CCustomID* id)
{
    CSpecialStitch& added = *stitch;
    InsertCustom(m_specialStitches, std::move(stitch), id);
    CustomListChanges::MarkAll();
    WritePatternFile(added, nullptr, TieKind::kBoth, false, true);
    return 1;
}

ILibraryPattern* CCustomFactory::AddBuiltInSpecialStitch(const COutlines& object, int builtInName)
{
    // Checked before the number is used as an index into the name table.
    if (builtInName < 0 || builtInName >= static_cast<int>(kBuiltInStitchNames.size()))
        throw std::invalid_argument("no built-in stitch name of that number");
    auto stitch = std::make_unique<CSpecialStitch>();
    stitch->SetOutlines({&object});
    stitch->SetName(std::string(kBuiltInStitchNames[static_cast<std::size_t>(builtInName)]));
    CSpecialStitch* added = stitch.get();
    // No id is needed: InsertCustom recognises the built-in name, puts this stitch ahead of its
    // namesakes and offers to delete the older one. The returned pointer belongs to the library.
    AddSpecialStitch(std::move(stitch), nullptr);
    return added;
}

bool CCustomFactory::IsBuiltInStitchName(const std::string& name)
{
    // The qualified name reaches the free function above; unqualified, the call would find this
    // member and recurse without end.
    return corvantia::IsBuiltInStitchName(name);
}

int CCustomFactory::SaveCustomPatternFile(CCustom& custom)
{
    const bool categorised
        = !custom.IsSpecialStitch() && custom.m_nType <= CustomType::kEmbroideryShape && !custom.m_categories.empty();
    const std::string category = categorised ? custom.m_categories.front() : std::string();
    WritePatternFile(custom, categorised ? &category : nullptr, TieKind::kBoth, false, false);
    CustomListChanges::MarkAll();
    return 1;
}

bool CCustomFactory::DeleteCustom(CCustom* custom)
{
    if (!custom || custom->IsInUse())
        return false;
    std::error_code error;
    // The file is removed first because RemoveFromList destroys the custom, and its file name with
    // it. An error from the removal does not keep the entry in the list.
    if (!custom->GetFileName().empty())
        std::filesystem::remove(custom->GetFileName(), error);
    return RemoveFromList(custom);
}

// On success the custom is destroyed, so the caller's pointer must not be used afterwards. On
// false nothing has been deleted.
bool CCustomFactory::RemoveFromList(CCustom* custom)
{
    if (!custom || custom->IsInUse())
        return false;
    // These pointers do not own the pattern and would dangle after the erase. The sample sequin
    // was built from the shape, so it goes too and can be built anew for another default.
    if (m_pDefaultSequinShape == custom) {
        m_pDefaultSequinShape = nullptr;
        m_pDefaultSequinObject.reset();
    }
    if (m_pDefaultSequinStitches == custom)
        m_pDefaultSequinStitches = nullptr;
    auto unlink = [custom](auto& list) {
        auto it = std::find_if(list.begin(), list.end(), [custom](const auto& entry) { return entry.get() == custom; });
        if (it == list.end())
            return false;
        list.erase(it);
        return true;
    };
    const bool removed = custom->IsSpecialStitch() ? unlink(m_specialStitches) : unlink(m_patternFills);
    if (removed)
        CustomListChanges::MarkAll();
    return removed;
}

// A null id matches the first entry, so it answers the head of the list, or null when the list is
// empty. Only the name in the id is compared, with case.
CCustom* CCustomFactory::FindCustomInList(bool specialStitches, const CCustomID* id) const
{
    auto find = [id](const auto& list) -> CCustom* {
        for (const auto& custom : list)
            if (!id || custom->m_strName == id->m_strName)
                return custom.get();
        return nullptr;
    };
    return specialStitches ? find(m_specialStitches) : find(m_patternFills);
}

// The library's own pattern wins: "Star" is looked up as it is, and only then as "*Star". A name
// that already begins with the mark is not marked a second time.
CCustom* CCustomFactory::FindCustom(const std::string& name, int type) const
{
    if (CCustom* own = FindOwnCustom(name, type))
        return own;
    const bool mayBeImported = type == CustomType::kDecorativeStitch || type == CustomType::kSequinShape
        || type == CustomType::kSequinPattern;
    if (!mayBeImported || name.empty() || name.front() == ImportedMark)
        return nullptr;
    return FindOwnCustom(ImportedMark + name, type);
}

CCustom* CCustomFactory::FindOwnCustom(const std::string& name, int type) const
{
    if (type == CustomType::kDecorativeStitch)
        return SpecialStitchNamed(name);
    // Ties are found only through the tie-in and tie-out codes; the plain tie type does not say
    // which use is wanted.
    if (type == CustomType::kTie)
        return nullptr;
    const bool tieLookup = type == CustomType::kTieIn || type == CustomType::kTieOut;
    if (!tieLookup)
        return PatternFillNamed(name, type);
    const int wantedKind = type == CustomType::kTieIn ? TieKind::kTieIn : TieKind::kTieOut;
    // A tie of kind kBoth serves either lookup, and the first fitting entry in list order is
    // taken, so a kBoth tie listed earlier hides an exact match further on.
    for (const auto& fill : m_patternFills)
        if (fill->m_strName == name && fill->m_nType == CustomType::kTie
            && (fill->m_nTieKind == TieKind::kBoth || fill->m_nTieKind == wantedKind))
            return fill.get();
    return nullptr;
}

ILibraryPattern* CCustomFactory::FindPatternInCategory(const std::string& name, const std::string& category) const
{
    for (const auto& fill : m_patternFills)
        if (fill->m_strName == name && fill->HasCategory(category))
            return fill.get();
    return nullptr;
}

void CCustomFactory::AppendPatternNames(int type, std::vector<std::string>& names) const
{
    if (type == CustomType::kDecorativeStitch) {
        for (const auto& stitch : m_specialStitches)
            names.push_back(stitch->m_strName);
        return;
    }
    // Comparing the pointers lists a fill only when the lookup would return that very entry. Fills
    // of another kind drop out, and a second fill of the same name and kind is not listed twice.
    // Each name costs a lookup of its own.
    for (const auto& fill : m_patternFills)
        if (FindOwnCustom(fill->m_strName, type) == fill.get())
            names.push_back(fill->m_strName);
}

// The tests have a fixed priority: a type of 0 or more decides alone, then flagB, then flagA. With
// none of them set, embroidery shapes that are not a single fill outline pass.
bool CCustomFactory::Matches(CPatternFill& fill, const PatternFillFilter& filter, bool counting) const
{
    // When a type is given, a count takes in fills of every category, while the walk by index
    // keeps to the filter's category.
    const bool considered
        = filter.category.empty() || fill.HasCategory(filter.category) || (counting && filter.type >= 0);
    if (!considered)
        return false;
    if (filter.type >= 0)
        return fill.m_nType == filter.type;
    if (filter.flagB)
        return fill.IsSingleFillOutline() || fill.m_nType == CustomType::kShape;
    if (filter.flagA)
        return fill.m_nType == CustomType::kShape && !fill.IsSingleFillOutline();
    return fill.m_nType == CustomType::kEmbroideryShape && !fill.IsSingleFillOutline();
}

int CCustomFactory::CountPatternFills(const PatternFillFilter& filter) const
{
    return static_cast<int>(std::count_if(
        m_patternFills.begin(), m_patternFills.end(), [&](const auto& fill) { return Matches(*fill, filter, true); }));
}

CPatternFill* CCustomFactory::GetPatternFillAt(int index, const PatternFillFilter& filter) const
{
    // The index drops only on a match, because && skips the decrement otherwise. With index 2 the
    // first match leaves 1 and the second reaches 0 and is returned; an index of 0 or less never
    // reaches 0 and gives null.
    for (const auto& fill : m_patternFills)
        if (Matches(*fill, filter, false) && --index == 0)
            return fill.get();
    return nullptr;
}

// Counts from 0, unlike GetPatternFillAt, which counts from 1. The list is walked from its start,
// so a loop over all indices takes quadratic time.
CSpecialStitch* CCustomFactory::GetSpecialStitchAt(int index) const
{
    if (index < 0 || index >= GetSpecialStitchCount())
        return nullptr;
    return std::next(m_specialStitches.begin(), index)->get();
}

// Names already in the output are not added again, so calls can be chained on one vector. The
// comparison respects case: "Cars" and "cars" are both collected, though IsCategoryUsed treats
// them as one.
void CCustomFactory::CollectCategories(std::vector<std::string>& out, int typeFilter) const
{
    for (const auto& fill : m_patternFills) {
        const bool wanted = (fill->m_nType == CustomType::kShape && typeFilter != CustomType::kEmbroideryShape)
            || (fill->m_nType == CustomType::kEmbroideryShape && typeFilter != CustomType::kShape);
        if (!wanted)
            continue;
        for (const auto& category : fill->m_categories)
            if (std::find(out.begin(), out.end(), category) == out.end())
                out.push_back(category);
    }
}

bool CCustomFactory::IsCategoryUsed(const std::string& name) const
{
    return std::any_of(m_patternFills.begin(), m_patternFills.end(), [&](const auto& fill) {
        return std::any_of(fill->m_categories.begin(), fill->m_categories.end(),
            [&](const std::string& category) { return EqualNoCase(category, name); });
    });
}

// Removes the first entry of exactly this spelling from the library's own category list; fills
// that carry the category keep it. HasCategory, in contrast, ignores case.
void CCustomFactory::RemoveCategory(const std::string& name)
{
    if (auto it = std::find(m_categories.begin(), m_categories.end(), name); it != m_categories.end())
        m_categories.erase(it);
}

bool CCustomFactory::HasCategory(const std::string& name) const
{
    return std::any_of(m_categories.begin(), m_categories.end(),
        [&](const std::string& category) { return EqualNoCase(category, name); });
}

// Appends to the list without clearing it or looking for names already there, so it suits an empty
// list.
void CCustomFactory::SetDefaultCategories()
{
    for (const char* category : kDefaultCategories)
        m_categories.emplace_back(category);
}

} // namespace corvantia
