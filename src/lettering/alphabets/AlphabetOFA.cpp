/*
 * Holds one alphabet in memory and moves its letters between storage and CLetterSave objects. Load
 * sets the kind and fills the list of character codes from a font, a container, a compound file or
 * an oldest-form file, whose letters are all built at once. Other letters are read on request into
 * one current letter, and its code and style flags are shared state that the reading and storing
 * methods rely on. Compound files are read as they are, but storing a letter first turns them into
 * a container. Close or a new opening releases the storage.
 */
#include "lettering/alphabets/AlphabetOFA.h"

#include "lettering/alp/AlpAlphabetMap.h"
#include "lettering/container/OfaFile.h"
#include "lettering/fonts/FontCharacterCodes.h"
#include "lettering/letters/LetterPayload.h"
#include "lettering/letters/LetterSave.h"
#include "lettering/letters/TrueTypeLetters.h"
#include "lettering/object/AlpLetters.h"
#include "objects/core/Outlines.h"
#include "platform/files/UserFolders.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "platform/serial/TextCodec.h"
#include "platform/text/StringTable.h"
#include "styles/LetteringParams.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace corvantia {

namespace {

// The name starts with no digit, so LeadingNumber gives 0 and RefreshLetterList does not take this
// stream for a letter.
constexpr const char* HeaderStream = "ALPHDR";
constexpr std::uint16_t HeaderVersion = 1;
constexpr std::size_t VersionOffset = 2;
constexpr std::size_t NameOffset = 88;
constexpr std::size_t ZeroedOffsets[] = {84, 86};
// Four-byte fields, unlike the two-byte ones above; InitHeader clears both groups.
constexpr std::size_t ZeroedWordOffsets[] = {168, 172};
constexpr int TypeMask = 0xFFFF;
// Load and SetKindFromType treat this type as a font.
constexpr int TrueTypeLikeType = 11;
constexpr const char* kMappedAlphabetExtension = ".ttm";
/// The header of an oldest-form letter file: the number of letters and the first character, high byte first.
constexpr std::size_t OldestHeaderBytes = 92;
constexpr std::size_t OldestCountOffset = 84;
constexpr std::size_t OldestFirstCodeOffset = 86;

// Writes the low byte first on any machine: 0x1234 becomes 34 12. Load reads the header name back
// in the same order.
void PutU16(std::uint8_t* at, std::uint16_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

/// The number a stream name starts with, as decimal conversion reads it; 0 when it starts with none.
int LeadingNumber(const std::string& name)
{
    long long value = 0;
    // The bound stops a long run of digits before it overflows: the last step starts from at most
    // 16,777,215 and so ends at 167,772,159 or less, which fits an int. "65b" gives 65 and "x65"
    // gives 0.
    for (std::size_t i = 0; i < name.size() && name[i] >= '0' && name[i] <= '9' && value <= 0xFFFFFF; ++i)
        value = value * 10 + (name[i] - '0');
    return static_cast<int>(value);
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

// The map may be null: OpenByIdentifier then fails, and GetTrueTypeMapPath uses the user's
// alphabet folder.
CAlphabetOFA::CAlphabetOFA(CAlphabetMap* map) : m_map(map)
{
    InitHeader();
}

CAlphabetOFA::~CAlphabetOFA()
{
    // An exception that leaves a destructor ends the program, so a failed write has to stop here.
    // Callers who need to know of it call Close themselves.
    try {
        Close();
    } catch (const CArchiveException&) {
        // The container keeps the alphabet on disk whole when its last write fails.
    }
}

void CAlphabetOFA::Close()
{
    // Closed explicitly before it is destroyed, so that a write error can reach the caller as an
    // exception. The code list and the kind stay as they were.
    if (m_opened.container)
        m_opened.container->Close();
    m_opened = OpenedAlphabet();
}

// Takes over storage opened elsewhere. A following Load of an OFA or mapped alphabet uses it
// instead of asking the map.
void CAlphabetOFA::SetStorage(OpenedAlphabet opened)
{
    Close();
    m_opened = std::move(opened);
}

bool CAlphabetOFA::OpenByIdentifier(const CAlphabetIdentifier& identifier, bool readOnly)
{
    if (!m_map)
        return false;
    Close();
    const int type = identifier.Kind();
    // The oldest form leaves m_opened empty, since its letters are built in memory; whether that
    // worked is the result of Load.
    if (type == CAlphabetMap::oldestType)
        return Load(identifier.AlphabetName, type, readOnly);
    OpenedAlphabet opened;
    if (!m_map->OpenAlphabetByName(identifier.AlphabetName, type, readOnly, opened))
        return false;
    m_opened = std::move(opened);
    Load(identifier.AlphabetName, type == CAlphabetMap::mappedType ? CAlphabetMap::mappedType : CAlphabetMap::ofaType,
        readOnly);
    return true;
}

// Name, type and read-only flag are set before anything is tried, so they are changed even when
// the result is false. A font without characters makes it throw std::invalid_argument.
bool CAlphabetOFA::Load(const std::string& name, int type, bool readOnly)
{
    m_name = name;
    m_type = type;
    m_readOnly = readOnly;
    switch (type & TypeMask) {
    case CAlphabetMap::oldestType:
        return LoadOldestLetters();
    case CAlphabetMap::trueTypeType:
    case TrueTypeLikeType:
        m_kind = trueTypeKind;
        UseFontCodes(name);
        return true;
    case CAlphabetMap::ofaType:
    case CAlphabetMap::mappedType:
        break;
    default:
        return false;
    }
    if (!m_opened.IsOpen() && m_map)
        m_map->OpenAlphabetByName(name, type, readOnly, m_opened);
    // Having no storage is no error here: the alphabet may be a new one whose file CreateFile
    // makes later.
    if (!m_opened.IsOpen())
        return true;
    // The file may have opened read-only although writing was asked for, and SerializeLetter
    // relies on this flag to refuse storing.
    m_readOnly = readOnly || m_opened.readOnly;
    // Has to come before the font name is taken from m_header below. It returns false for a
    // container, which hands over its font name through m_opened instead.
    ReadHeader();
    if (type == CAlphabetMap::mappedType) {
        if (m_opened.container) {
            // From here on m_name is the font's name and no longer the alphabet's, because the
            // letters the file lacks are made from that font.
            m_name = Utf16ToUtf8(m_opened.fontName);
        } else {
            std::u16string fontName;
            for (std::size_t i = 0; i + 1 < HeaderNameUnits; ++i) {
                const auto unit
                    = static_cast<char16_t>(m_header[NameOffset + 2 * i] | (m_header[NameOffset + 2 * i + 1] << 8));
                if (!unit)
                    break;
                fontName.push_back(unit);
            }
            m_name = Utf16ToUtf8(fontName);
        }
        UseFontCodes(m_name);
        m_kind = trueTypeKind;
    } else {
        RefreshLetterList();
        m_kind = ofaKind;
    }
    return true;
}

bool CAlphabetOFA::LoadOldestLetters()
{
    const WaitCursor wait;
    const std::string name = PadAlphabetName(m_name);
    AlpMapEntry entry;
    if (!LookupAlpAlphabet(name, entry))
        return false;
    // The map entry either points at bytes in memory or names a file to read.
    const AlpBytes bytes = entry.data ? AlpBytes(entry.data, entry.size) : AlpBytes::FromFile(entry.path);
    if (bytes.Size() < OldestHeaderBytes)
        return false;
    const int count = bytes.Big16(OldestCountOffset);
    const int first = bytes.Big16(OldestFirstCodeOffset);
    m_codes.clear();
    m_prebuiltLetters.clear();
    // Each character of the range is made as lettering makes it; a character without outlines is left out, the
    // space kept.
    for (int i = 0; i < count; ++i) {
        const int byte = first + i;
        // Character bytes end at 255: a header with first 250 and count 10 yields at most the six
        // characters 250 to 255.
        if (byte > 0xFF)
            break;
        const char16_t code = OldestFormCharacter(static_cast<std::uint8_t>(byte));
        std::unique_ptr<CLetterSave> letter = ReadAlpLetter(name, code);
        if (!letter && code != ' ')
            continue;
        // Both lists grow together, so that a position in m_codes is also the position of its
        // letter in m_prebuiltLetters; GetLetter and SaveAs depend on it.
        m_codes.push_back(static_cast<std::uint16_t>(code));
        m_prebuiltLetters.push_back(letter ? std::move(letter) : std::make_unique<CLetterSave>());
    }
    SetCodeRange(m_codes);
    m_kind = oldestKind;
    return true;
}

// Replaces the code list with the characters the font offers. When it throws, m_codes is already
// empty.
void CAlphabetOFA::UseFontCodes(const std::string& fontName)
{
    m_codes = GetFontCharacterCodes(fontName);
    if (m_codes.empty())
        throw std::invalid_argument("the font offers no characters");
    SetCodeRange(m_codes);
}

void CAlphabetOFA::SetCodeRange(const std::vector<std::uint16_t>& codes)
{
    // Starts from a reversed range so that the first code sets both ends: 65, 97, 48 gives 48 to
    // 97. An empty list leaves the first code above the last.
    m_firstCode = 0xFFFF;
    m_lastCode = 0;
    for (std::uint16_t code : codes) {
        m_firstCode = std::min(m_firstCode, code);
        m_lastCode = std::max(m_lastCode, code);
    }
}

// Returns 0 on success and 1 on failure. The old storage is closed first, so a failure leaves the
// alphabet without any. For a ".ttm" path m_name must already hold the font's name, which is
// written into the container. The kind and the codes stay, which SaveAs needs to move the oldest
// letters over.
int CAlphabetOFA::CreateFile(const std::filesystem::path& path)
{
    Close();
    auto container = std::make_unique<COfaFile>();
    const bool mapped = Lower(path.extension().string()) == kMappedAlphabetExtension;
    if (!container->Create(path, mapped ? Utf8ToUtf16(m_name) : std::u16string()))
        return 1;
    m_opened.container = std::move(container);
    m_opened.path = path;
    m_opened.readOnly = false;
    m_readOnly = false;
    return 0;
}

int CAlphabetOFA::GetLetterCount() const
{
    const bool listed = m_kind == oldestKind || m_kind == ofaKind || m_kind == trueTypeKind;
    return listed || m_opened.IsOpen() ? static_cast<int>(m_codes.size()) : 0;
}

// The low 16 bits are the position and the upper 16 pass through unchanged: 0x00020001 gives
// 0x00020000 combined with the second code. A position past the end gives 0xFFFF in the low half.
int CAlphabetOFA::GetCodeAt(int index) const
{
    const int low = index & 0xFFFF;
    const auto upper = static_cast<int>(static_cast<unsigned>(index) & 0xFFFF0000u);
    if (low >= static_cast<int>(m_codes.size()))
        return upper | 0xFFFF;
    return upper | m_codes[static_cast<std::size_t>(low)];
}

int CAlphabetOFA::IndexOfLetter(std::uint16_t code) const
{
    const auto found = std::find(m_codes.begin(), m_codes.end(), code);
    return found == m_codes.end() ? -1 : static_cast<int>(found - m_codes.begin());
}

// Builds the name from the current style flags, so these must be set first. Code 65 with all three
// flags gives "x65bi" for a TrueType kind and plain "65" for the others.
std::string CAlphabetOFA::StreamName(std::uint16_t code, bool withThird) const
{
    std::string name = std::to_string(code);
    if (m_kind == trueTypeKind) {
        if (m_bold)
            name += 'b';
        if (m_italic)
            name += 'i';
        if (withThird && m_third)
            name.insert(name.begin(), 'x');
    }
    return name;
}

// The alphabet keeps ownership of the result, and for the newer kinds the next call replaces it. A
// code missing from an oldest-form alphabet throws, while a letter that cannot be read from
// storage gives null, with no attempt to make it from the font.
CLetterSave* CAlphabetOFA::GetLetter(
    std::uint16_t code, bool bold, bool italic, bool third, const CPrjDefaults* defaults)
{
    if (m_kind == oldestKind) {
        // The list holds only the letters the alphabet has, so a code is found by its place in the list.
        const int index = IndexOfLetter(code);
        if (index < 0 || index >= static_cast<int>(m_prebuiltLetters.size()))
            throw std::invalid_argument("no such letter");
        return m_prebuiltLetters[static_cast<std::size_t>(index)].get();
    }
    m_currentLetter.reset();
    // The code and flags are set before the read because StreamName and ReadStoredLetter take them
    // from the members.
    m_currentCode = code;
    m_bold = bold;
    m_italic = italic;
    m_third = third;
    if (m_kind != ofaKind && m_kind != trueTypeKind)
        return nullptr;
    if (m_kind == trueTypeKind && !m_opened.IsOpen())
        return nullptr;
    auto letter = std::make_unique<CLetterSave>();
    if (!SerializeLetter(false, StreamName(code, true), *letter, false, defaults))
        return nullptr;
    m_currentLetter = std::move(letter);
    return m_currentLetter.get();
}

// Addresses a letter by its place in the list and throws when the index is outside it. Unlike
// GetLetter it falls back on the font, and for ofaKind it hands back the letter object even when
// nothing could be read.
CLetterSave* CAlphabetOFA::GetLetterAt(int index, bool bold, bool italic)
{
    if (m_kind == oldestKind) {
        if (index < 0 || index >= static_cast<int>(m_prebuiltLetters.size()))
            throw std::invalid_argument("no such letter");
        return m_prebuiltLetters[static_cast<std::size_t>(index)].get();
    }
    if (index < 0 || index >= static_cast<int>(m_codes.size()))
        throw std::invalid_argument("no such letter");
    m_currentLetter.reset();
    m_currentCode = m_codes[static_cast<std::size_t>(index)];
    m_bold = bold;
    m_italic = italic;
    m_third = false;
    if (m_kind != ofaKind && m_kind != trueTypeKind)
        return nullptr;
    auto letter = std::make_unique<CLetterSave>();
    const bool read
        = m_opened.IsOpen() && SerializeLetter(false, StreamName(m_currentCode, false), *letter, false, nullptr);
    // A TrueType letter that the alphabet does not store is made from the font.
    if (!read && m_kind == trueTypeKind) {
        letter = MakeTrueTypeLetter(Utf8ToUtf16(m_name), m_currentCode);
        if (!letter)
            return nullptr;
    }
    m_currentLetter = std::move(letter);
    return m_currentLetter.get();
}

// Takes ownership of the letter and sets the code and flags under which a following SaveLetter
// stores it.
void CAlphabetOFA::SetCurrentLetter(
    std::unique_ptr<CLetterSave> letter, std::uint16_t code, bool bold, bool italic, bool third)
{
    m_currentLetter = std::move(letter);
    m_currentCode = code;
    m_bold = bold;
    m_italic = italic;
    m_third = third;
}

// Defaults handed in from outside win. Otherwise one set with the built-in groups is loaded on
// first need and kept for later calls.
const CPrjDefaults* CAlphabetOFA::Defaults()
{
    if (m_outsideDefaults)
        return m_outsideDefaults;
    if (!m_ownDefaults) {
        m_ownDefaults = std::make_unique<CPrjDefaults>();
        m_ownDefaults->DefaultStyle.LoadSubStylesFile(CStyleDefaults::kBuiltInGroups);
    }
    return m_ownDefaults.get();
}

bool CAlphabetOFA::ReadStoredLetter(const std::string& streamName, CLetterSave& letter, const CPrjDefaults* defaults)
{
    // A container finds the letter by m_currentCode; the stream name matters for compound files
    // alone.
    if (m_opened.container) {
        COfaFile& container = *m_opened.container;
        const int length = container.GetLetterLength(m_currentCode);
        if (length <= 0)
            return false;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
        // Cuts the buffer to the bytes really read, so that the payload reader sees no unfilled
        // tail.
        bytes.resize(static_cast<std::size_t>(container.ReadLetter(m_currentCode, bytes.data(), length)));
        return ReadLetterPayload(bytes, letter, defaults ? defaults : Defaults());
    }
    if (!m_opened.storage)
        return false;
    const auto stream = m_opened.storage->find(streamName);
    if (stream == m_opened.storage->end())
        return false;
    const std::vector<std::uint8_t>& bytes = stream->second;
    // A stream of a compound file holds either the payload form that containers use or a
    // serialized archive, and the bytes themselves tell which.
    if (IsLetterPayload(bytes)) {
        const CPrjDefaults fresh;
        return ReadLetterPayload(bytes, letter, defaults ? defaults : &fresh);
    }
    CMemFile file(bytes);
    CArchive archive(&file, CArchive::load);
    letter.Serialize(archive);
    return true;
}

// Turns archive exceptions into false, for reading and storing alike. Storing writes under
// m_currentCode, not under streamName. A letter with an empty payload is not written and still
// counts as success.
bool CAlphabetOFA::SerializeLetter(
    bool store, const std::string& streamName, CLetterSave& letter, bool writeIndex, const CPrjDefaults* defaults)
{
    try {
        if (!store)
            return ReadStoredLetter(streamName, letter, defaults);
        if (m_readOnly)
            return false;
        // Letters are stored in containers, so the first store into a compound file converts the
        // whole alphabet.
        if (m_opened.storage && !m_opened.container && !ConvertToContainer())
            return false;
        if (!m_opened.container)
            return false;
        const std::vector<std::uint8_t> payload = WriteLetterPayload(letter, defaults ? defaults : Defaults());
        if (!payload.empty())
            m_opened.container->WriteLetter(m_currentCode, payload, writeIndex);
        return true;
    } catch (const CArchiveException&) {
        return false;
    }
}

// Builds the container beside the target, "Block.ofa.bak" for "Block.ofa", so that a failure while
// the letters are written leaves the compound file as it was. On success m_opened holds the
// reopened container.
bool CAlphabetOFA::ConvertToContainer()
{
    if (!m_map)
        return false;
    const int type = m_kind == trueTypeKind ? CAlphabetMap::mappedType : CAlphabetMap::ofaType;
    // A mapped alphabet is named by its font, which need not be its file's name: the container takes the place of
    // the file that was opened, never that of another alphabet.
    const std::filesystem::path target = m_opened.path.empty() ? m_map->GetAlphabetPath(m_name, type) : m_opened.path;
    if (target.empty())
        return false;
    std::filesystem::path staging = target;
    staging += ".bak";
    auto container = std::make_unique<COfaFile>();
    if (!container->Create(staging, m_kind == trueTypeKind ? Utf8ToUtf16(m_name) : std::u16string()))
        return false;
    const WaitCursor wait;
    // The loop overwrites m_currentCode, yet SerializeLetter stores its letter under that code
    // right after the conversion, so it has to be restored.
    const std::uint16_t current = m_currentCode;
    std::error_code error;
    try {
        for (std::uint16_t code : m_codes) {
            CLetterSave letter;
            m_currentCode = code;
            // A mapped alphabet lists every character of its font; those it does not store stay the font's.
            if (!ReadStoredLetter(std::to_string(code), letter, nullptr))
                continue;
            const std::vector<std::uint8_t> payload = WriteLetterPayload(letter, Defaults());
            if (!payload.empty())
                container->WriteLetter(code, payload, false);
        }
        // The index is written once after all letters, and the container is closed before its file
        // is renamed.
        container->WriteIndex();
        container->Close();
    } catch (const CArchiveException&) {
        m_currentCode = current;
        // Released before the removal, since Windows may refuse to delete a file that is still
        // open.
        container.reset();
        std::filesystem::remove(staging, error);
        return false;
    }
    m_currentCode = current;
    // The finished container takes the compound file's place in one step.
    std::filesystem::rename(staging, target, error);
    if (error) {
        std::filesystem::remove(staging, error);
        return false;
    }
    if (m_opened.path != target && !m_opened.path.empty())
        std::filesystem::remove(m_opened.path, error);
    OpenedAlphabet reopened;
    if (!OpenAlphabetFile(target, m_readOnly, reopened))
        return false;
    m_opened = std::move(reopened);
    // An OFA alphabet lists what its container holds, so the list is read again. A mapped one
    // keeps the full list of its font's characters.
    if (m_kind == ofaKind)
        RefreshLetterList();
    m_currentCode = current;
    return true;
}

void CAlphabetOFA::SaveLetter()
{
    // A font has no file until a letter of it is saved; its mapped alphabet is created here under
    // the font's name.
    if (m_kind == trueTypeKind && !m_opened.IsOpen() && m_map) {
        const std::filesystem::path path = m_map->GetAlphabetPath(m_name, CAlphabetMap::mappedType);
        auto container = std::make_unique<COfaFile>();
        if (path.empty() || !container->Create(path, Utf8ToUtf16(m_name)))
            return;
        m_opened.container = std::move(container);
        m_opened.path = path;
    }
    if (m_kind != ofaKind && m_kind != trueTypeKind)
        return;
    NoteLetterChange(m_currentCode);
    if (!m_currentLetter)
        return;
    // A failed store drops the current letter, so pointers to it from GetLetter end here as well.
    if (!SerializeLetter(true, StreamName(m_currentCode, true), *m_currentLetter, true, nullptr))
        m_currentLetter.reset();
}

int CAlphabetOFA::AddLetter(std::uint16_t code)
{
    if (HasLetter(code)) {
        PromptMessage message;
        message.text = LookupText(LetterExistsTextId);
        CurrentPrompts().Ask(message);
        return -1;
    }
    // The search relies on ascending codes and keeps them so: adding 66 to 65 and 67 inserts it at
    // index 1, which is returned.
    const auto at = std::upper_bound(m_codes.begin(), m_codes.end(), code);
    const int index = static_cast<int>(at - m_codes.begin());
    m_codes.insert(at, code);
    SetCodeRange(m_codes);
    m_currentCode = code;
    m_currentLetter = std::make_unique<CLetterSave>();
    // The alphabet holds letters from now on, so the new letter is stored even in an alphabet made just now.
    m_kind = ofaKind;
    SaveLetter();
    return index;
}

bool CAlphabetOFA::DeleteLetter(std::uint16_t code)
{
    if (m_opened.container) {
        try {
            if (!m_opened.container->DeleteLetter(code))
                return false;
        } catch (const CArchiveException&) {
            return false;
        }
    } else if (m_opened.storage) {
        // Read-only is tested first so that the stream is not erased from memory for nothing.
        // Deleting leaves a compound file in its form; it is not converted as it is for storing.
        if (m_readOnly || m_opened.storage->erase(std::to_string(code)) == 0 || !RewriteStorage())
            return false;
    } else {
        // Without storage there is nothing to delete from, which includes the prebuilt letters of
        // an oldest-form alphabet.
        return false;
    }
    m_codes.erase(std::remove(m_codes.begin(), m_codes.end(), code), m_codes.end());
    if (m_currentCode == code)
        m_currentCode = 0;
    return true;
}

// Writes the streams back to the file they came from. An alphabet opened from memory has no path
// and gives false. The atomic write returns a text that is empty on success.
bool CAlphabetOFA::RewriteStorage()
{
    if (m_opened.path.empty() || !m_opened.storage)
        return false;
    const std::vector<std::uint8_t> bytes = WriteCompoundFile(*m_opened.storage);
    return WriteFileAtomically(
        m_opened.path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
        .empty();
}

void CAlphabetOFA::SaveAs(const std::filesystem::path& path, bool create)
{
    const WaitCursor wait;
    if (create && CreateFile(path) == 0)
        WriteHeader();
    // Without a container, for example after a failed CreateFile, the alphabet stays in its oldest
    // form with its letters in memory.
    if (m_kind == oldestKind && m_opened.container) {
        try {
            for (std::size_t i = 0; i < m_prebuiltLetters.size() && i < m_codes.size(); ++i) {
                m_currentCode = m_codes[i];
                // The index is left out for the single letters and written once after the loop.
                SerializeLetter(true, std::to_string(m_codes[i]), *m_prebuiltLetters[i], false, nullptr);
            }
            m_opened.container->WriteIndex();
        } catch (const CArchiveException&) {
        }
        // Letters are read from the container from now on, so the prebuilt ones are released;
        // pointers to them end here.
        m_kind = ofaKind;
        m_prebuiltLetters.clear();
    }
    NoteLetterChange(0);
    // The scanned name lists may lack the file just made.
    if (m_map)
        m_map->Invalidate();
}

// For a compound file the result counts the streams, not the letters: "65", "66" and "ALPHDR"
// return 3 while m_codes gets 65 and 66.
int CAlphabetOFA::RefreshLetterList()
{
    m_codes.clear();
    int count = 0;
    if (m_opened.container) {
        m_codes = m_opened.container->GetLetterCodes();
        std::sort(m_codes.begin(), m_codes.end());
        count = static_cast<int>(m_codes.size());
    } else if (m_opened.storage) {
        for (const auto& [name, bytes] : *m_opened.storage) {
            ++count;
            if (const int number = LeadingNumber(name); number > 0)
                m_codes.push_back(static_cast<std::uint16_t>(number));
        }
    }
    SetCodeRange(m_codes);
    return count;
}

void CAlphabetOFA::InitHeader()
{
    for (std::size_t offset : ZeroedOffsets)
        PutU16(&m_header[offset], 0);
    for (std::size_t offset : ZeroedWordOffsets)
        std::memset(&m_header[offset], 0, 4);
    SetHeaderName(Utf8ToUtf16(m_name));
    PutU16(&m_header[VersionOffset], HeaderVersion);
    PutU16(&m_header[0], static_cast<std::uint16_t>(HeaderBytes));
}

void CAlphabetOFA::SetHeaderName(const std::u16string& name)
{
    // One unit is held back so that the name ends in a zero, where Load stops reading. m_name is
    // cut to the same length below, so that both agree.
    const std::u16string kept = name.substr(0, HeaderNameUnits - 1);
    std::memset(&m_header[NameOffset], 0, 2 * HeaderNameUnits);
    for (std::size_t i = 0; i < kept.size(); ++i)
        PutU16(&m_header[NameOffset + 2 * i], static_cast<std::uint16_t>(kept[i]));
    m_name = Utf16ToUtf8(kept);
}

bool CAlphabetOFA::ReadHeader()
{
    if (m_opened.container || !m_opened.storage)
        return false;
    const auto stream = m_opened.storage->find(HeaderStream);
    // A missing or short stream leaves m_header as it was.
    if (stream == m_opened.storage->end() || stream->second.size() < HeaderBytes)
        return false;
    std::copy_n(stream->second.begin(), HeaderBytes, m_header.begin());
    return true;
}

bool CAlphabetOFA::WriteHeader()
{
    if (m_readOnly || m_opened.container || !m_opened.storage)
        return false;
    PutU16(&m_header[VersionOffset], HeaderVersion);
    (*m_opened.storage)[HeaderStream] = std::vector<std::uint8_t>(m_header.begin(), m_header.end());
    return RewriteStorage();
}

// Sets the kind alone and loads nothing. The type is compared whole, without the mask Load
// applies, and an unknown one leaves the kind unchanged.
void CAlphabetOFA::SetKindFromType(int type)
{
    switch (type) {
    case CAlphabetMap::trueTypeType:
    case CAlphabetMap::mappedType:
    case TrueTypeLikeType:
        m_kind = trueTypeKind;
        break;
    case CAlphabetMap::ofaType:
        m_kind = ofaKind;
        break;
    case CAlphabetMap::oldestType:
        m_kind = oldestKind;
        break;
    default:
        break;
    }
}

void CAlphabetOFA::NoteLetterChange(std::uint16_t code)
{
    // A change counts when the character occurs in the name: for "Roman" the code 82 (R) sets the
    // flag and 90 (Z) does not. Code 0 stands for the whole alphabet and sets it regardless.
    if (code == 0 || Utf8ToUtf16(m_name).find(static_cast<char16_t>(code)) != std::u16string::npos)
        m_previewChanged = true;
}

// Has to run before AddLetter looks up its message for a letter that exists already.
void RegisterAlphabetTexts()
{
    static constexpr TextEntry Texts[] = {{LetterExistsTextId, "Letter already exists in this alphabet."},
        {36312, "Alphabet conversion complete."}, {36313, "There are no alphabets that can be converted."},
        {36323, "There are no alphabets to restore."}, {36324, "Alphabet Restore complete."},
        {36377, "Unhandled non-xy: %d, %d, %d"}, {36378, "Unhandled opcode %d"}};
    AddTexts(Texts);
}

// Builds the path without looking for an existing file, so the spelling is that of m_name, unlike
// in GetAlphabetPath.
std::filesystem::path CAlphabetOFA::GetTrueTypeMapPath() const
{
    const std::filesystem::path folder
        = m_map ? m_map->GetFolder() : CurrentHost().UserFolder(DataKind::Alphabets, false);
    // Names padded to the width of an alphabet identifier name their file without the padding.
    return folder / (TrimAlphabetName(m_name) + kMappedAlphabetExtension);
}

} // namespace corvantia
