/*
 * Supplies lettering with copies of letters and with capital heights, either from an installed
 * source or from a default one over two folders. For each request the default source picks the
 * user's folder if that can use the alphabet, else the shipped one, and passes the request on.
 * Below it, a folder source opens an alphabet on first use and remembers it, or the failure, until
 * Forget. Alphabets of the oldest kind bypass that cache and are read through the ALP functions,
 * whose list has to be filled first. Storing a letter clears the cache, writes through a separate
 * alphabet object and then invalidates the map.
 */
#include "lettering/object/LetterSource.h"

#include "lettering/alp/AlpAlphabetMap.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/alphabets/AlphabetOFA.h"
#include "lettering/letters/LetterSave.h"
#include "lettering/letters/TrueTypeLetters.h"
#include "lettering/object/AlpLetters.h"
#include "lettering/object/LetterBounds.h"
#include "objects/core/Outlines.h"
#include "platform/host/Host.h"
#include "platform/serial/TextCodec.h"
#include "styles/LetteringParams.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace corvantia {

namespace {

/// Capitals whose top gives an alphabet's letter height, tried in turn.
constexpr char16_t kHeightCapitals[] = {u'H', u'A', u'X', u'E'};

ILetterSource* g_installedSource = nullptr;

/// The highest point of the letter's objects above its baseline; 0 without bounds.
double TopOf(const CLetterSave& letter)
{
    const LetterBounds bounds = MeasureOutlines(letter.GetObjects());
    // LetterBounds keeps the smaller y in top and the larger in bottom, so bottom is the highest
    // point here: outlines from y = -2 to y = 7 give 7.
    return bounds.Any() ? bounds.Rect().bottom : 0.0;
}

std::unique_ptr<CLetterSave> CopyOf(const CLetterSave* letter)
{
    // Null passes straight through, so callers can hand over the result of GetLetter without
    // testing it first.
    if (!letter)
        return nullptr;
    auto copy = std::make_unique<CLetterSave>();
    CopyObjectList(copy->GetObjects(), letter->GetObjects(), false);
    return copy;
}

bool SameName(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal reads b for the full length of a. The casts
    // are needed because tolower is undefined for negative values, which a plain char may hold.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool IsTrueTypeKind(int kind)
{
    return kind == CAlphabetMap::trueTypeType;
}

bool IsOldestKind(int kind)
{
    return kind == CAlphabetMap::oldestType;
}

/// The alphabets of the user's folder when it has any, else those the program ships.
class FolderLetterSource : public ILetterSource {
public:
    std::unique_ptr<CLetterSave> FetchLetter(
        const CAlphabetIdentifier& alphabet, char16_t code, const CTrueTypeParams& trueType) override
    {
        return SourceFor(alphabet).FetchLetter(alphabet, code, trueType);
    }
    double CapitalHeight(const CAlphabetIdentifier& alphabet) override
    {
        return SourceFor(alphabet).CapitalHeight(alphabet);
    }
    bool CanUse(const CAlphabetIdentifier& alphabet) override { return SourceFor(alphabet).CanUse(alphabet); }
    /// The shipped alphabets stay as they are: a letter stored into one goes into the user's copy of it.
    bool StoreLetter(const CAlphabetIdentifier& alphabet, char16_t code, const CLetterSave& letter) override
    {
        // The user's folder is made on the first letter stored.
        CurrentHost().UserFolder(DataKind::Alphabets, true);
        // Called only for its effect: it makes sure m_user and m_shipped exist for the current
        // folders. The source it picks is ignored, since letters are written to the user's folder
        // only.
        SourceFor(alphabet);
        // A font has no alphabet file to copy, so it goes straight on. For the other kinds the
        // copy is tried only when the user's folder cannot use the alphabet yet.
        if (!IsTrueTypeKind(alphabet.Kind()) && !m_user->source.CanUse(alphabet) && !CopyToUser(alphabet))
            return false;
        return m_user->source.StoreLetter(alphabet, code, letter);
    }

    struct Folder {
        explicit Folder(std::filesystem::path path) : map(std::move(path)), source(map) { }
        // Declared before the source, which keeps a reference to it: members are built in this
        // order and destroyed in reverse. Folder objects are held by unique_ptr, so the map keeps
        // its address.
        CAlphabetMap map;
        CAlphabetLetterSource source;
    };

    // The next call to SourceFor builds both folders again. m_alpFilled stays set, so the list of
    // oldest-form alphabets is not filled a second time.
    void Forget()
    {
        m_user.reset();
        m_shipped.reset();
    }

private:
    /// Copies the shipped alphabet's file into the user's folder, never over a file already there.
    bool CopyToUser(const CAlphabetIdentifier& alphabet)
    {
        const std::string name = TrimAlphabetName(alphabet.AlphabetName);
        const std::filesystem::path from = m_shipped->map.GetAlphabetPath(name, alphabet.Kind());
        std::error_code error;
        if (from.empty() || !std::filesystem::is_regular_file(from, error))
            return false;
        const std::filesystem::path to = m_user->map.GetFolder() / from.filename();
        // With skip_existing, copy_file also returns false when the target is already there, but
        // then leaves the error clear. Only a false result with an error set is a failure.
        if (!std::filesystem::copy_file(from, to, std::filesystem::copy_options::skip_existing, error) && error)
            return false;
        // The old user source has already remembered that this alphabet does not open, so a new
        // one is made to look at the folder afresh.
        m_user = std::make_unique<Folder>(CurrentHost().UserFolder(DataKind::Alphabets, false));
        return m_user->source.CanUse(alphabet);
    }

    // The reference returned lasts only until its folder is replaced or forgotten, so callers use
    // it at once and do not keep it.
    ILetterSource& SourceFor(const CAlphabetIdentifier& alphabet)
    {
        Host& host = CurrentHost();
        const std::filesystem::path user = host.UserFolder(DataKind::Alphabets, false);
        const std::filesystem::path shipped = host.ShippedFolder(DataKind::Alphabets);
        // The host is asked for its folders on each call. When a path differs from the one in use,
        // the folder is rebuilt and the alphabets opened from the old path go with it.
        if (!m_user || m_user->map.GetFolder() != user)
            m_user = std::make_unique<Folder>(user);
        if (!m_shipped || m_shipped->map.GetFolder() != shipped)
            m_shipped = std::make_unique<Folder>(shipped);
        // Alphabets of the oldest form are listed once a process, from the user's folder when it has any.
        if (IsOldestKind(alphabet.Kind()) && !m_alpFilled) {
            std::error_code ignored;
            const bool userHasAlphabets = std::filesystem::is_directory(user, ignored);
            // This has to come before the CanUse call below, which looks alphabets of the oldest
            // kind up in this list.
            FillAlpAlphabetsFrom(userHasAlphabets ? user : shipped);
            m_alpFilled = true;
        }
        // The shipped source is also the answer when neither folder can use the alphabet, so the
        // failure is then reported by that source.
        return m_user->source.CanUse(alphabet) ? static_cast<ILetterSource&>(m_user->source) : m_shipped->source;
    }

    std::unique_ptr<Folder> m_user;
    std::unique_ptr<Folder> m_shipped;
    bool m_alpFilled = false;
};

} // namespace

struct CAlphabetLetterSource::OpenAlphabet {
    explicit OpenAlphabet(CAlphabetMap& map) : alphabet(&map) { }
    CAlphabetOFA alphabet;
    // Empty until the height is first asked for. A measured 0 is a value too, so an alphabet
    // without height is not measured again.
    std::optional<double> capitalHeight;
};

CAlphabetLetterSource::CAlphabetLetterSource(CAlphabetMap& map) : m_map(map)
{
}

// Defined here because OpenAlphabet is incomplete in the header, and unique_ptr needs the complete
// type to delete it.
CAlphabetLetterSource::~CAlphabetLetterSource() = default;

void CAlphabetLetterSource::Forget()
{
    // This ends the life of the pointers that Open has returned. The heights go too, since they
    // were measured from letters that may have changed.
    m_open.clear();
    m_oldestHeights.clear();
}

CAlphabetLetterSource::OpenAlphabet* CAlphabetLetterSource::Open(const CAlphabetIdentifier& identifier)
{
    // The kind is part of the key, so one name under two kinds has two entries: "Script" of kind 2
    // is kept under "Script", a newline and "2".
    const std::string key = TrimAlphabetName(identifier.AlphabetName) + '\n' + std::to_string(identifier.Kind());
    if (const auto found = m_open.find(key); found != m_open.end())
        return found->second.get();
    auto open = std::make_unique<OpenAlphabet>(m_map);
    bool opened = false;
    try {
        // A font is no file of the map: its letters come from the font itself.
        opened = IsTrueTypeKind(identifier.Kind())
            ? open->alphabet.Load(TrimAlphabetName(identifier.AlphabetName), identifier.Kind(), true)
            : open->alphabet.OpenByIdentifier(identifier, true) && open->alphabet.GetKind() != CAlphabetOFA::noKind;
    } catch (const std::invalid_argument&) {
        // Only invalid_argument counts as an alphabet that does not open. Other exceptions leave
        // the method before anything is remembered, so a later call tries again.
        opened = false;
    }
    // An alphabet that does not open is remembered too, so that every letter does not try again.
    OpenAlphabet* result = opened ? open.get() : nullptr;
    // The result was taken before this move empties `open`. The object itself stays where it is,
    // so the pointer holds as long as the map entry does.
    m_open.emplace(key, opened ? std::move(open) : nullptr);
    return result;
}

std::unique_ptr<CLetterSave> CAlphabetLetterSource::FetchLetter(
    const CAlphabetIdentifier& identifier, char16_t code, const CTrueTypeParams& trueType)
{
    if (IsOldestKind(identifier.Kind()))
        return ReadAlpLetter(PadAlphabetName(identifier.AlphabetName), code);
    OpenAlphabet* open = Open(identifier);
    if (!open)
        return nullptr;
    CAlphabetOFA& alphabet = open->alphabet;
    const bool bold = (static_cast<std::uint32_t>(identifier.AlphabetType) & CAlphabetIdentifier::kBold) != 0;
    const bool italic = (static_cast<std::uint32_t>(identifier.AlphabetType) & CAlphabetIdentifier::kItalic) != 0;
    if (alphabet.GetKind() == CAlphabetOFA::trueTypeKind) {
        // A stored letter comes before one made from the font, so the TrueType parameters affect
        // only letters that are not stored.
        if (auto stored = CopyOf(alphabet.GetLetter(code, bold, italic)))
            return stored;
        return MakeTrueTypeLetter(Utf8ToUtf16(alphabet.GetName()), code, trueType, FontStyle{bold, italic});
    }
    if (!alphabet.HasLetter(code))
        return nullptr;
    return CopyOf(alphabet.GetLetter(code, bold, italic));
}

double CAlphabetLetterSource::CapitalHeight(const CAlphabetIdentifier& identifier)
{
    if (IsOldestKind(identifier.Kind()))
        return OldestCapitalHeight(identifier);
    OpenAlphabet* open = Open(identifier);
    if (!open)
        return 0.0;
    if (open->capitalHeight)
        return *open->capitalHeight;
    double height = 0.0;
    // The first capital with a height above 0 decides: if H measures 0 and A measures 7, the
    // result is 7. Default TrueType parameters keep the height independent of a particular
    // lettering. FetchLetter finds the same entry through Open, so `open` stays valid.
    for (char16_t capital : kHeightCapitals) {
        if (const auto letter = FetchLetter(identifier, capital, CTrueTypeParams()))
            height = TopOf(*letter);
        if (height > 0.0)
            break;
    }
    // An alphabet without those capitals is measured by its tallest letter.
    if (height <= 0.0) {
        const std::vector<std::uint16_t> codes = open->alphabet.GetCodes();
        for (std::uint16_t code : codes)
            if (const auto letter = FetchLetter(identifier, code, CTrueTypeParams()))
                height = std::max(height, TopOf(*letter));
    }
    // An infinite or not-a-number height is kept as 0, which callers already get for an alphabet
    // that does not open.
    open->capitalHeight = std::isfinite(height) ? height : 0.0;
    return *open->capitalHeight;
}

bool CAlphabetLetterSource::CanUse(const CAlphabetIdentifier& identifier)
{
    if (IsOldestKind(identifier.Kind())) {
        AlpMapEntry entry;
        return LookupAlpAlphabet(PadAlphabetName(identifier.AlphabetName), entry);
    }
    // The alphabet stays open after this test, so a fetch that follows finds it in the cache.
    return Open(identifier) != nullptr;
}

bool CAlphabetLetterSource::StoreLetter(const CAlphabetIdentifier& identifier, char16_t code, const CLetterSave& letter)
{
    if (IsOldestKind(identifier.Kind()))
        return false;
    // The alphabet is written through an object of its own, opened for writing; what was read of it before is
    // read again afterwards.
    Forget();
    CAlphabetOFA alphabet(&m_map);
    // A font's letters that were stored before live in its TrueType-mapped alphabet, which takes this one too.
    CAlphabetIdentifier target = identifier;
    std::error_code error;
    const std::string name = TrimAlphabetName(identifier.AlphabetName);
    // Only the low 16 bits are replaced and the style flags above them are kept, so a type of
    // 0x20001 would become 0x20003 with a mapped type of 3.
    if (IsTrueTypeKind(identifier.Kind())
        && std::filesystem::is_regular_file(m_map.GetAlphabetPath(name, CAlphabetMap::mappedType), error))
        target.AlphabetType = (identifier.AlphabetType & ~0xFFFF) | CAlphabetMap::mappedType;
    bool opened = false;
    try {
        opened = IsTrueTypeKind(target.Kind()) ? alphabet.Load(name, target.Kind(), false)
                                               : alphabet.OpenByIdentifier(target, false);
    } catch (const std::invalid_argument&) {
        opened = false;
    }
    if (!opened || alphabet.GetKind() == CAlphabetOFA::oldestKind || alphabet.GetKind() == CAlphabetOFA::noKind)
        return false;
    const auto type = static_cast<std::uint32_t>(identifier.AlphabetType);
    // The alphabet is given a copy of its own, so the caller's letter stays untouched.
    alphabet.SetCurrentLetter(
        CopyOf(&letter), code, (type & CAlphabetIdentifier::kBold) != 0, (type & CAlphabetIdentifier::kItalic) != 0);
    alphabet.SaveLetter();
    // Whether the save worked is read from the state the alphabet is left in, so this has to come
    // before Close.
    const bool stored = alphabet.GetCurrentLetter() != nullptr && alphabet.IsOpen();
    alphabet.Close();
    m_map.Invalidate();
    return stored;
}

// There is no fallback to the tallest letter here: without a usable H, A, X or E the height is 0,
// and that is remembered as well.
double CAlphabetLetterSource::OldestCapitalHeight(const CAlphabetIdentifier& identifier)
{
    const std::string name = PadAlphabetName(identifier.AlphabetName);
    if (const auto known = m_oldestHeights.find(name); known != m_oldestHeights.end())
        return known->second;
    double height = 0.0;
    for (char16_t capital : kHeightCapitals) {
        if (const auto letter = ReadAlpLetter(name, capital))
            height = TopOf(*letter);
        if (height > 0.0)
            break;
    }
    m_oldestHeights[name] = std::isfinite(height) ? height : 0.0;
    return m_oldestHeights[name];
}

FolderLetterSource& DefaultSource()
{
    static FolderLetterSource folders;
    return folders;
}

ILetterSource& CurrentLetterSource()
{
    return g_installedSource ? *g_installedSource : DefaultSource();
}

std::vector<AlphabetChoice> ListAlphabets()
{
    Host& host = CurrentHost();
    // The maps are made for this call alone, so the list does not depend on what the default
    // source has open.
    CAlphabetMap user(host.UserFolder(DataKind::Alphabets, false));
    CAlphabetMap shipped(host.ShippedFolder(DataKind::Alphabets));
    std::vector<AlphabetChoice> choices;
    for (int type : {static_cast<int>(CAlphabetMap::ofaType), static_cast<int>(CAlphabetMap::mappedType)}) {
        std::vector<std::string> names = user.GetAlphabets(type);
        // A shipped name that differs from a user's name only in case is dropped: "Script" and a
        // shipped "SCRIPT" give just "Script".
        for (const std::string& name : shipped.GetAlphabets(type))
            if (std::none_of(names.begin(), names.end(), [&](const std::string& own) { return SameName(own, name); }))
                names.push_back(name);
        // The order is by byte value, so "Zebra" comes before "arial".
        std::sort(names.begin(), names.end());
        for (std::string& name : names)
            choices.push_back({std::move(name), type});
    }
    return choices;
}

void RefreshAlphabets()
{
    // An installed source is not touched; whoever installed it has to refresh it.
    DefaultSource().Forget();
}

void SetCurrentLetterSource(ILetterSource* source)
{
    g_installedSource = source;
}

ILetterSource* InstalledLetterSource()
{
    return g_installedSource;
}

} // namespace corvantia
