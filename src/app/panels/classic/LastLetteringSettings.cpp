/*
 * Keeps a lettering record in the Options section of the profile as three entries: a switch, the
 * archived record as binary text, and that record's byte count. Reading takes the record only when
 * its decoded length equals the count, and writing puts the count first. An archive exception does
 * not leave these functions: the reader then returns a null record and the writer false.
 */
#include "app/panels/classic/LastLetteringSettings.h"

#include "app/ui/ShortcutValues.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/PrjDefaults.h"

#include <array>

namespace corvantia {

namespace {

constexpr const char* kSection = "Options";
constexpr const char* kSwitchKey = "UseLastLettering";
constexpr const char* kSizeKey = "LastLetteringDataSize";
constexpr const char* kDataKey = "LastLetteringData";
constexpr std::size_t kSizeBytes = 4;

/// The byte count of the stored record; none when it is missing or not four bytes.
std::optional<std::uint32_t> StoredSize(const SettingsProfile& profile)
{
    const auto text = profile.Find(kSection, kSizeKey);
    const auto bytes = text ? BinaryValueBytes(*text) : std::nullopt;
    if (!bytes || bytes->size() != kSizeBytes)
        return std::nullopt;
    // The count is kept low byte first, so the bytes 44, 1, 0, 0 give 44 + 256 = 300. The writer
    // below must use the same order.
    return static_cast<std::uint32_t>((*bytes)[0]) | static_cast<std::uint32_t>((*bytes)[1]) << 8
        | static_cast<std::uint32_t>((*bytes)[2]) << 16 | static_cast<std::uint32_t>((*bytes)[3]) << 24;
}

} // namespace

bool UsesLastLetteringSettings(const SettingsProfile& profile)
{
    return profile.GetInt(kSection, kSwitchKey, 0) != 0;
}

bool SetUsesLastLetteringSettings(SettingsProfile& profile, bool on)
{
    return profile.WriteInt(kSection, kSwitchKey, on ? 1 : 0);
}

StoredLetteringSettings ReadLastLetteringSettings(const SettingsProfile& profile)
{
    StoredLetteringSettings settings;
    const std::optional<std::uint32_t> size = StoredSize(profile);
    if (!size || *size == 0)
        return settings;
    // Set before the record itself is looked at. A count without a usable record thus returns
    // stored with null defaults, which a caller can tell from nothing stored.
    settings.stored = true;
    const auto text = profile.Find(kSection, kDataKey);
    auto bytes = text ? BinaryValueBytes(*text) : std::nullopt;
    if (!bytes || bytes->size() != *size)
        return settings;
    try {
        CMemFile file(std::move(*bytes));
        CArchive archive(&file, CArchive::load);
        settings.defaults.reset(archive.ReadOwnedObjectOf<CPrjDefaults>());
    } catch (const CArchiveException&) {
    }
    return settings;
}

bool WriteLastLetteringSettings(SettingsProfile& profile, const CPrjDefaults& defaults)
{
    std::vector<std::uint8_t> bytes;
    try {
        CMemFile file;
        {
            // The archive lives in its own block so that it is flushed and gone before the file
            // gives up its bytes.
            CArchive archive(&file, CArchive::store);
            archive.WriteObject(&defaults);
            archive.Flush();
        }
        bytes = file.Detach();
    } catch (const CArchiveException&) {
        return false;
    }
    const auto length = static_cast<std::uint32_t>(bytes.size());
    const std::array<std::uint8_t, kSizeBytes> size
        = {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
            static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
    // The record is written only once its size is.
    return profile.WriteString(kSection, kSizeKey, BinaryValueText(size))
        && profile.WriteString(kSection, kDataKey, BinaryValueText(bytes));
}

} // namespace corvantia
