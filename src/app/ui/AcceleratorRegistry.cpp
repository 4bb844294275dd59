/*
 * Stores the user's shortcuts in a settings section as one array of 32-bit values and reads them
 * back. The first value holds a mark and the number of records; a record is one value with a
 * command id and a count, followed by that many packed shortcuts. A second setting holds the
 * length of the array in bytes, which loading uses as an upper limit. LoadFromRegistry remembers
 * the root and section that SaveToRegistry writes to.
 */
#include "app/ui/Accelerators.h"
#include "app/ui/ShortcutValues.h"

#include "platform/settings/SettingsProfile.h"

#include <array>

namespace corvantia {

namespace {

constexpr const char* kValuesKey = "Accelerators";
constexpr const char* kSizeKey = "Accelerators Size";
/// How many bytes of shortcuts are read when their size is not stored.
constexpr std::uint32_t kDefaultValueSize = 4096;
constexpr std::uint32_t kHeaderMark = 0xFFFF;
constexpr std::size_t kSizeBytes = 4;

// The id goes in the low 16 bits and the count in the high 16: id 100 with 2 shortcuts gives
// 0x00020064. Higher bits of either are cut off.
std::uint32_t Record(int id, std::size_t count)
{
    return (static_cast<std::uint32_t>(id) & 0xFFFF) | (static_cast<std::uint32_t>(count) & 0xFFFF) << 16;
}

/// The stored size of the shortcut values; the default when it is missing or not 4 bytes.
std::uint32_t StoredSize(const SettingsProfile& profile, const std::string& section)
{
    const auto text = profile.Find(section, kSizeKey);
    const auto bytes = text ? BinaryValueBytes(*text) : std::nullopt;
    if (!bytes || bytes->size() != kSizeBytes)
        return kDefaultValueSize;
    // The lowest byte comes first: 00 10 00 00 gives 0x1000, which is 4096.
    return static_cast<std::uint32_t>((*bytes)[0]) | static_cast<std::uint32_t>((*bytes)[1]) << 8
        | static_cast<std::uint32_t>((*bytes)[2]) << 16 | static_cast<std::uint32_t>((*bytes)[3]) << 24;
}

} // namespace

bool CAcceleratorManager::LoadFromRegistry(SettingsProfile* root, const std::string& section)
{
    // Kept even when loading fails, so that a first save has a place to go.
    m_registryRoot = root;
    m_registrySection = section;
    if (!root)
        return false;
    const std::uint32_t size = StoredSize(*root, section);
    if (size == 0)
        return false;
    const auto text = root->Find(section, kValuesKey);
    const auto bytes = text ? BinaryValueBytes(*text) : std::nullopt;
    if (!bytes || bytes->size() > size)
        return false;
    const auto values = DecodeValueArray(*bytes);
    if (!values)
        return false;

    const std::size_t end = values->size();
    if (end > 0 && ((*values)[0] & 0xFFFF) == kHeaderMark) {
        const std::uint32_t records = (*values)[0] >> 16;
        std::size_t at = 1;
        // Both loops also stop at the end of the array, whatever the counts claim.
        for (std::uint32_t record = 0; record < records && at < end; ++record) {
            const std::uint32_t head = (*values)[at++];
            const std::size_t count = head >> 16;
            CCmdAccelOb* command = Command(static_cast<int>(head & 0xFFFF));
            // The stored keys replace the user's current ones; locked keys stay.
            if (command)
                command->RemoveUserAccels();
            for (std::size_t k = 0; k < count && at < end; ++k, ++at) {
                // The shortcuts of an unknown command are still stepped over, so that the next
                // record is read from its start.
                if (!command)
                    continue;
                const CAccelsOb accel = UnpackShortcut((*values)[at]);
                command->AddAccel(accel.m_cVirt, accel.m_wKey, accel.m_bLocked);
            }
        }
    }
    CreateAcceleratorTable();
    return true;
}

bool CAcceleratorManager::SaveToRegistry()
{
    // The first value is completed after the loop, when the number of records is known; one record
    // gives 0x0001FFFF.
    std::vector<std::uint32_t> values = {kHeaderMark};
    std::size_t records = 0;
    for (const auto& [id, command] : m_commands) {
        std::vector<std::uint32_t> packed;
        for (const auto& accel : command->m_Accels)
            if (!accel->m_bLocked)
                packed.push_back(PackShortcut(*accel));
        if (packed.empty())
            continue;
        values.push_back(Record(id, packed.size()));
        values.insert(values.end(), packed.begin(), packed.end());
        ++records;
    }
    values[0] = Record(static_cast<int>(kHeaderMark), records);
    if (!m_registryRoot)
        return false;

    const std::vector<std::uint8_t> bytes = EncodeValueArray(values);
    const auto length = static_cast<std::uint32_t>(bytes.size());
    const std::array<std::uint8_t, kSizeBytes> size
        = {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
            static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
    return m_registryRoot->WriteString(m_registrySection, kSizeKey, BinaryValueText(size))
        && m_registryRoot->WriteString(m_registrySection, kValuesKey, BinaryValueText(bytes));
}

} // namespace corvantia
