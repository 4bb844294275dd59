#pragma once

#include "document/pages/FillValues.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvantia {

class SettingsProfile;

/// The standard fills the fill page offers: the sixteen built-in ones, then the user's own, ordered by number and
/// kept in the user's profile as 96-byte records.
class CStandardFillLibrary {
public:
    static constexpr int kBuiltInCount = 16;
    static constexpr int kLeastUserNumber = 19;
    static constexpr int kMostUserNumber = 99999;
    /// Characters of a name in all: the number, ")", a blank and the text.
    static constexpr std::size_t kNameRoom = 20;
    static constexpr std::size_t kRecordSize = 96;
    using Record = std::array<std::uint8_t, kRecordSize>;

    /// The record of an entry, byte for byte as the profile keeps it; and the entry of a record.
    static Record Encode(const CStandardFill& fill);
    static CStandardFill Decode(const Record& record);
    /// A record as the profile keeps it, as text; and the entry of such a text, nothing when it is no record.
    static std::string RecordText(const CStandardFill& fill);
    static std::optional<CStandardFill> FromRecordText(const std::string& text);

    /// The built-in entries, then the user's from the profile; a record that cannot be read drops it and every
    /// one after it.
    void Load(const SettingsProfile& profile, int maxStitchLength);
    /// Writes the user's entries when they changed; false when the profile could not be written.
    bool Save(SettingsProfile& profile);

    const std::vector<CStandardFill>& Entries() const { return m_entries; }
    bool IsLoaded() const { return !m_entries.empty(); }
    bool IsModified() const { return m_modified; }
    /// One more than the highest user number, at least the least user number.
    int ProposedNumber() const;
    /// Index of the user entry with the number, or -1.
    int FindUserEntry(int number) const;
    /// Stores values under a user number: replaces the entry of that number or inserts one in number order.
    /// Answers its index. The values and text are taken as copies, so they may be those of an entry.
    int SaveFill(int number, std::string text, CStandardFill values);
    /// Removes a user entry; false for a built-in one.
    bool Remove(int index);

private:
    std::vector<CStandardFill> m_entries;
    bool m_modified = false;
};

} // namespace corvantia
