#pragma once

#include "lettering/alphabets/AlphabetFiles.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CAlphabetIdentifier;
class CLetterSave;
class CPrjDefaults;

/// The text shown when a letter is added under a code the alphabet already has.
inline constexpr int LetterExistsTextId = 46027;

/// One open alphabet: its letter codes, one letter at a time as a `CLetterSave`, and the storing, adding and
/// deleting of letters. An alphabet lives in the current container form, in an older compound file (which turns
/// into a container the first time a letter is stored), or comes from a TrueType font.
class CAlphabetOFA {
public:
    enum Kind { noKind = 0, oldestKind = 1, ofaKind = 2, trueTypeKind = 3 };
    static constexpr std::size_t HeaderBytes = 176;
    static constexpr std::size_t HeaderNameUnits = 40;

    /// Works with the program's alphabet map, which the caller keeps alive; null: alphabets open only when their
    /// storage is handed in.
    explicit CAlphabetOFA(CAlphabetMap* map = nullptr);
    ~CAlphabetOFA();
    CAlphabetOFA(const CAlphabetOFA&) = delete;
    CAlphabetOFA& operator=(const CAlphabetOFA&) = delete;

    /// Opens the alphabet the identifier names through the map; false when it cannot be opened.
    bool OpenByIdentifier(const CAlphabetIdentifier& identifier, bool readOnly);
    /// Fills the object for the storage already open (`SetStorage`), or opens it by name.
    bool Load(const std::string& name, int type, bool readOnly);
    /// Takes over an alphabet opened elsewhere.
    void SetStorage(OpenedAlphabet opened);
    void Close();
    /// Whether a container or a compound file is open.
    bool IsOpen() const { return m_opened.IsOpen(); }
    /// Makes a new, empty container at the path (with the alphabet's name as font name for ".ttm"); 0 on success,
    /// 1 on failure.
    int CreateFile(const std::filesystem::path& path);

    int GetLetterCount() const;
    /// The code at the index in the low 16 bits, the index's upper bits kept; 0xFFFF there when out of range.
    int GetCodeAt(int index) const;
    bool HasLetter(std::uint16_t code) const { return IndexOfLetter(code) >= 0; }
    int IndexOfLetter(std::uint16_t code) const;

    /// Makes the letter current and returns it (owned by the alphabet, replaced by the next call); null when it
    /// cannot be read.
    CLetterSave* GetLetter(std::uint16_t code, bool bold = false, bool italic = false, bool third = false,
        const CPrjDefaults* defaults = nullptr);
    /// The same by list index; a letter that cannot be read comes back empty.
    CLetterSave* GetLetterAt(int index, bool bold = false, bool italic = false);
    /// Stores the current letter under the current code.
    void SaveLetter();
    /// Adds and stores an empty letter; its index, or -1 (after saying so) when the code exists.
    int AddLetter(std::uint16_t code);
    bool DeleteLetter(std::uint16_t code);
    /// Writes the alphabet to a new container; `create` makes the file first.
    void SaveAs(const std::filesystem::path& path, bool create);
    /// Reads (`store` false) or writes one letter; the stream name matters only in a compound file.
    bool SerializeLetter(
        bool store, const std::string& streamName, CLetterSave& letter, bool writeIndex, const CPrjDefaults* defaults);
    /// Rebuilds the code list from the storage and returns the count.
    int RefreshLetterList();

    bool ReadHeader();
    bool WriteHeader();
    void InitHeader();
    void SetHeaderName(const std::u16string& name);
    const std::array<std::uint8_t, HeaderBytes>& GetHeader() const { return m_header; }

    const std::string& GetName() const { return m_name; }
    int GetKind() const { return m_kind; }
    std::uint16_t GetCurrentCode() const { return m_currentCode; }
    CLetterSave* GetCurrentLetter() const { return m_currentLetter.get(); }
    void SetCurrentLetter(std::unique_ptr<CLetterSave> letter, std::uint16_t code, bool bold = false,
        bool italic = false, bool third = false);
    const std::vector<std::uint16_t>& GetCodes() const { return m_codes; }
    std::uint16_t GetFirstCode() const { return m_firstCode; }
    std::uint16_t GetLastCode() const { return m_lastCode; }
    const std::filesystem::path& GetPath() const { return m_opened.path; }
    /// Where the TrueType-mapped alphabet of this alphabet's name belongs: in its alphabet map's folder, or without
    /// a map in the user's alphabet folder.
    std::filesystem::path GetTrueTypeMapPath() const;
    bool IsPreviewChanged() const { return m_previewChanged; }
    /// Types 1, 3 and 11 give the TrueType kind, 2 the OFA kind, 0 the oldest; others change nothing.
    void SetKindFromType(int type);
    /// Notes that the alphabet's name preview must be renewed when the code's character is in the name (or 0).
    void NoteLetterChange(std::uint16_t code);
    /// The defaults that letters are read and written with; null: the alphabet's own.
    void SetDefaults(const CPrjDefaults* defaults) { m_outsideDefaults = defaults; }

private:
    std::string StreamName(std::uint16_t code, bool withThird) const;
    const CPrjDefaults* Defaults();
    bool ReadStoredLetter(const std::string& streamName, CLetterSave& letter, const CPrjDefaults* defaults);
    bool ConvertToContainer();
    bool RewriteStorage();
    void SetCodeRange(const std::vector<std::uint16_t>& codes);
    void UseFontCodes(const std::string& fontName);
    /// The letters of an oldest-form alphabet that the ALP alphabet map lists, made once and kept.
    bool LoadOldestLetters();

    CAlphabetMap* m_map;
    OpenedAlphabet m_opened;
    std::array<std::uint8_t, HeaderBytes> m_header{};
    std::vector<std::uint16_t> m_codes;
    std::unique_ptr<CPrjDefaults> m_ownDefaults;
    const CPrjDefaults* m_outsideDefaults = nullptr;
    std::vector<std::unique_ptr<CLetterSave>> m_prebuiltLetters;
    std::unique_ptr<CLetterSave> m_currentLetter;
    std::string m_name;
    int m_type = 0;
    bool m_readOnly = false;
    bool m_bold = false;
    bool m_italic = false;
    bool m_third = false;
    std::uint16_t m_currentCode = 0;
    std::uint16_t m_firstCode = 0;
    std::uint16_t m_lastCode = 0;
    bool m_previewChanged = false;
    int m_kind = noKind;
};

/// Makes the alphabet's texts known. Called once at start-up.
void RegisterAlphabetTexts();

} // namespace corvantia
