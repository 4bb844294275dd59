/*
 * Carries the application's defaults between AppDefaults and the settings profile. Load and Save
 * walk the same key tables, so a page or print flag added to a table is both read and written. The
 * sheet position and the archived project defaults are binary and pass through a hexadecimal text
 * form; the archive also has its length under a second key, which must agree on reading. Save does
 * nothing until Load has run to its end. ImportSettingsPatternLibrary stands apart from both and
 * empties the two keys it reads.
 */
#include "app/shell/AppDefaults.h"

#include "document/patterns/CustomFactory.h"
#include "styles/PrjDefaults.h"

#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <utility>

namespace corvantia {

namespace {

using ProfileSection::kDefaults;

// A 64-bit page value is split over two integer entries, because the profile is read and written
// here in ints. Both key names are part of the stored format: a renamed key loses the value kept
// under the old name.
struct PageKey {
    std::uint64_t AppDefaults::*member;
    const char* low;
    const char* high;
};

constexpr std::array kPageKeys = {
    PageKey{&AppDefaults::m_dwLastAppPage, "m_dwLastAppPage", "dwLastAppPageHi"},
    PageKey{&AppDefaults::m_dwLastProjectPage, "m_dwLastProjectPage", "dwLastProjectPageHi"},
    PageKey{&AppDefaults::m_dwLastCurrDesignPage, "m_dwLastCurrDesignPage", "dwLastCurrDesignPageHi"},
    PageKey{&AppDefaults::m_dwLastSelOutlinesPage, "m_dwLastSelOutlinesPage", "dwLastSelOutlinesPageHi"},
    PageKey{&AppDefaults::m_dwLastGraphicsPage, "m_dwLastGraphicsPage", "dwLastGraphicsPageHi"},
    PageKey{&AppDefaults::m_dwLastColorPage, "m_dwLastColorPage", "dwLastColorPageHi"},
};

// Ties a print option to its key and to the value it gets when the key is absent. The defaults
// repeat the initial values in PrintOptions and have to be changed together with them.
struct FlagKey {
    bool PrintOptions::*member;
    const char* key;
    bool defaultValue;
};

constexpr std::array kPrintFlags = {
    FlagKey{&PrintOptions::bPrintDesign, "bPrintDesign", true},
    FlagKey{&PrintOptions::bPrintStatus, "bPrintStatus", true},
    FlagKey{&PrintOptions::bPrintBackground, "bPrintBackground", false},
    FlagKey{&PrintOptions::bPrintOrigin, "bPrintOrigin", false},
    FlagKey{&PrintOptions::bPrintGrid, "bPrintGrid", false},
    FlagKey{&PrintOptions::bPrintLogo, "bPrintLogo", false},
};

constexpr std::string_view kSheetPosition = "m_ptPropSheetPos";

// The size counts the bytes before encoding, so the text beside it has twice as many characters.
constexpr std::string_view kProjectDefaultsSize = "m_PrjDefaults Size";
constexpr std::string_view kProjectDefaults = "m_PrjDefaults";

constexpr std::string_view kLibrarySize = "Custom Factory Size";
constexpr std::string_view kLibrary = "Custom Factory";

// Binary values are kept as their bytes written as hexadecimal digits.
std::string EncodeBytes(const std::vector<std::uint8_t>& bytes)
{
    // Each byte gives exactly two digits, padded with a zero, so 10 becomes 0A. DecodeBytes relies
    // on that fixed width. The buffer holds the two digits and the terminator.
    std::string text;
    for (const std::uint8_t byte : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", byte);
        text += digits;
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> DecodeBytes(const std::string& text)
{
    // An odd length cannot be whole bytes. An empty text passes and gives an empty vector, not
    // null, so the callers check the size as well.
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t at = 0; at < text.size(); at += 2) {
        // The scan by itself would skip blanks and accept a single digit, so both characters are
        // tested first: 1G is refused instead of being read as 1.
        unsigned value = 0;
        if (!std::isxdigit(static_cast<unsigned char>(text[at]))
            || !std::isxdigit(static_cast<unsigned char>(text[at + 1]))
            || std::sscanf(text.c_str() + at, "%2X", &value) != 1)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

// The sheet position is kept as its eight bytes, x then y, little-endian.
std::string EncodePosition(const SheetPosition& position)
{
    // Shifting the unsigned form gives negative coordinates a fixed pattern too: 258 is written as
    // 02010000 and -1 as FFFFFFFF.
    std::vector<std::uint8_t> bytes;
    for (const int value : {position.x, position.y})
        for (int byte = 0; byte < 4; ++byte)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * byte)));
    return EncodeBytes(bytes);
}

SheetPosition DecodePosition(const std::string& text)
{
    // Anything but eight bytes, the empty text of a missing key included, gives the default (-1,
    // -1), which means that no position was kept.
    const auto bytes = DecodeBytes(text);
    if (!bytes || bytes->size() != 8)
        return {};
    std::array<int, 2> values{};
    for (int half = 0; half < 2; ++half) {
        std::uint32_t bits = 0;
        for (int byte = 0; byte < 4; ++byte)
            bits |= static_cast<std::uint32_t>((*bytes)[4 * half + byte]) << (8 * byte);
        values[half] = static_cast<int>(bits);
    }
    return {values[0], values[1]};
}

/// The project defaults stored as an archived object with its class; null when absent or unreadable.
std::unique_ptr<CPrjDefaults> ReadProjectDefaults(const SettingsProfile& profile)
{
    // The two entries must agree: a size of 120 needs a text of 240 digits. A mismatch counts as
    // unreadable, and Load then falls back to new defaults.
    const int size = profile.GetInt(kDefaults, kProjectDefaultsSize, 0);
    if (size <= 0)
        return nullptr;
    const auto bytes = DecodeBytes(profile.GetString(kDefaults, kProjectDefaults, ""));
    if (!bytes || bytes->size() != static_cast<std::size_t>(size))
        return nullptr;
    try {
        CMemFile file(*bytes);
        CArchive ar(&file, CArchive::load);
        return std::unique_ptr<CPrjDefaults>(ar.ReadOwnedObjectOf<CPrjDefaults>());
    } catch (const CArchiveException&) {
        return nullptr;
    }
}

// Takes the same steps as ReadProjectDefaults but turns every standard exception into null, so
// that an unreadable record cannot keep ImportSettingsPatternLibrary from removing the keys.
std::unique_ptr<CCustomFactory> ReadSettingsLibrary(const SettingsProfile& profile)
{
    const int size = profile.GetInt(kDefaults, kLibrarySize, 0);
    if (size <= 0)
        return nullptr;
    auto bytes = DecodeBytes(profile.GetString(kDefaults, kLibrary, ""));
    if (!bytes || bytes->size() != static_cast<std::size_t>(size))
        return nullptr;
    try {
        return ReadLibraryRecord(std::move(*bytes));
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

void ImportSettingsPatternLibrary(SettingsProfile& profile, CCustomFactory& library)
{
    // Either key is enough to go on, so a size left without its library is cleared away as well.
    if (!profile.HasKey(kDefaults, kLibrarySize) && !profile.HasKey(kDefaults, kLibrary))
        return;
    // The library has to be read before its keys are removed below; null here means that nothing
    // is imported.
    std::unique_ptr<CCustomFactory> stored = ReadSettingsLibrary(profile);
    SettingsProfile::DeferredWrites writes(profile);
    profile.RemoveKey(kDefaults, kLibrary);
    profile.RemoveKey(kDefaults, kLibrarySize);
    if (stored)
        library.ImportShapes(*stored);
}

AppDefaults::AppDefaults() = default;
AppDefaults::~AppDefaults() = default;

void AppDefaults::Load(SettingsProfile& profile, const std::string& loadPath)
{
    m_printOptions.nPrintMode = profile.GetInt(kDefaults, "nPrintMode", 0);
    for (const FlagKey& flag : kPrintFlags)
        m_printOptions.*flag.member = profile.GetInt(kDefaults, flag.key, flag.defaultValue ? 1 : 0) != 0;
    m_printOptions.strLogo = profile.GetString(kDefaults, "strLogo", "");
    m_nLastDigitizingMode = profile.GetInt(kDefaults, "LastDigitizingMode2", 8);
    for (const PageKey& page : kPageKeys) {
        // The unsigned 32-bit step keeps a negative low entry from spreading its sign over the
        // high half: entries -1 and 2 join to 0x00000002FFFFFFFF.
        const auto low = static_cast<std::uint32_t>(profile.GetInt(kDefaults, page.low, 0));
        const auto high = static_cast<std::uint32_t>(profile.GetInt(kDefaults, page.high, 0));
        this->*page.member = (static_cast<std::uint64_t>(high) << 32) | low;
    }
    m_strLoadPath = loadPath;
    profile.WriteString(ProfileSection::kSettings, "LoadPath", loadPath);
    m_bScaleXY = profile.GetInt(kDefaults, "m_bScaleXY", 1) != 0;
    m_bStitchProcessing = profile.GetInt(kDefaults, "m_bStitchProcessing", 1) != 0;
    m_nActualSizeZoom = profile.GetInt(ProfileSection::kOptions, "ActualSizeZoom", 100);
    m_ptPropSheetPos = DecodePosition(profile.GetString(kDefaults, kSheetPosition, ""));
    m_pPrjDefaults = ReadProjectDefaults(profile);
    // After a load there is an object here in every case, which the users of the application's
    // defaults may count on.
    if (!m_pPrjDefaults)
        m_pPrjDefaults = std::make_unique<CPrjDefaults>();
    m_loaded = true;
}

void AppDefaults::Save(SettingsProfile& profile) const
{
    if (!m_loaded)
        return;
    SettingsProfile::DeferredWrites writes(profile);
    profile.WriteInt(kDefaults, "nPrintMode", m_printOptions.nPrintMode);
    for (const FlagKey& flag : kPrintFlags)
        profile.WriteInt(kDefaults, flag.key, m_printOptions.*flag.member ? 1 : 0);
    profile.WriteString(kDefaults, "strLogo", m_printOptions.strLogo);
    profile.WriteInt(kDefaults, "LastDigitizingMode2", m_nLastDigitizingMode);
    for (const PageKey& page : kPageKeys) {
        // The halves go out as the ints Load joins again: 0x0000000100000007 is stored as 7 and 1.
        const std::uint64_t value = this->*page.member;
        profile.WriteInt(kDefaults, page.low, static_cast<int>(static_cast<std::uint32_t>(value)));
        profile.WriteInt(kDefaults, page.high, static_cast<int>(static_cast<std::uint32_t>(value >> 32)));
    }
    profile.WriteInt(kDefaults, "m_bScaleXY", m_bScaleXY ? 1 : 0);
    profile.WriteInt(kDefaults, "m_bStitchProcessing", m_bStitchProcessing ? 1 : 0);
    profile.WriteString(kDefaults, kSheetPosition, EncodePosition(m_ptPropSheetPos));
    if (!m_pPrjDefaults)
        return;
    std::vector<std::uint8_t> bytes;
    try {
        // The inner block ends the archive before the file gives up its bytes. Size and text are
        // written after that, together, so a failed archive leaves the earlier pair matching.
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar.WriteObject(m_pPrjDefaults.get());
            ar.Flush();
        }
        bytes = file.Detach();
    } catch (const CArchiveException&) {
        // The project defaults stay as they were stored; the rest of the section is written.
        return;
    }
    profile.WriteInt(kDefaults, kProjectDefaultsSize, static_cast<int>(bytes.size()));
    profile.WriteString(kDefaults, kProjectDefaults, EncodeBytes(bytes));
}

} // namespace corvantia
