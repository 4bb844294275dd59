/*
 * Keeps one list in which the built-in fills take the first sixteen places and the user's entries
 * follow, so the position alone tells the two apart. A user entry travels to the profile as a
 * fixed binary record spelled in hexadecimal, with its list position as the key. SaveFill and
 * Remove change only the list in memory and mark it modified; Save writes nothing unless that mark
 * is set, and Load replaces the whole list and clears it.
 */
#include "document/pages/StandardFillLibrary.h"

#include "platform/settings/SettingsProfile.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace corvantia {

namespace {

constexpr const char* kSection = "User Fills";
constexpr const char* kCountKey = "Count";
/// Field offsets of a record.
constexpr std::size_t kNumberAt = 0;
// The name fills 42 bytes, 4 to 45; two zero bytes then bring the density to 48, a multiple of
// eight. The sequence, 20 bytes from 76, ends exactly at the record size of 96. Moving an offset
// makes stored records unreadable.
constexpr std::size_t kNameAt = 4;
constexpr std::size_t kNameUnits = 21;
constexpr std::size_t kDensityAt = 48;
constexpr std::size_t kLengthAt = 56;
constexpr std::size_t kAngleAt = 64;
constexpr std::size_t kPartitionsAt = 72;
constexpr std::size_t kSequenceAt = 76;
constexpr std::size_t kSequenceUnits = 10;

// Copies raw bytes in the machine's own byte order, which avoids any alignment demand on the
// record. The caller keeps the offset plus the value's size within the record.
template <typename Value> void Put(CStandardFillLibrary::Record& record, std::size_t at, Value value)
{
    std::memcpy(record.data() + at, &value, sizeof value);
}

template <typename Value> Value Get(const CStandardFillLibrary::Record& record, std::size_t at)
{
    Value value{};
    std::memcpy(&value, record.data() + at, sizeof value);
    return value;
}

/// Latin text as zero-terminated UTF-16 units, cut to leave room for the terminator.
void PutText(CStandardFillLibrary::Record& record, std::size_t at, std::size_t units, const std::string& text)
{
    // The terminator is not written here: it is the zero already in the record that Encode clears
    // first. A name therefore keeps at most 20 characters, a sequence 9.
    const std::size_t count = std::min(text.size(), units - 1);
    for (std::size_t index = 0; index < count; ++index)
        Put(record, at + 2 * index, static_cast<std::uint16_t>(static_cast<unsigned char>(text[index])));
}

std::string GetText(const CStandardFillLibrary::Record& record, std::size_t at, std::size_t units)
{
    std::string text;
    for (std::size_t index = 0; index < units; ++index) {
        const auto unit = Get<std::uint16_t>(record, at + 2 * index);
        if (unit == 0)
            break;
        // Units from 0x100 up do not fit the one-byte text and come back as a question mark.
        text += unit < 0x100 ? static_cast<char>(unit) : '?';
    }
    return text;
}

std::string ToHex(const CStandardFillLibrary::Record& record)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : record) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

std::optional<CStandardFillLibrary::Record> FromHex(const std::string& text)
{
    // Two digits per byte make exactly 192 characters; a shorter or longer text is refused before
    // any digit is read, and a single bad digit refuses the whole record.
    if (text.size() != 2 * CStandardFillLibrary::kRecordSize)
        return std::nullopt;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    CStandardFillLibrary::Record record{};
    for (std::size_t index = 0; index < record.size(); ++index) {
        const int high = digit(text[2 * index]);
        const int low = digit(text[2 * index + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        record[index] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return record;
}

} // namespace

CStandardFillLibrary::Record CStandardFillLibrary::Encode(const CStandardFill& fill)
{
    Record record{};
    Put(record, kNumberAt, static_cast<std::int32_t>(fill.number));
    PutText(record, kNameAt, kNameUnits, fill.name);
    Put(record, kDensityAt, fill.density);
    Put(record, kLengthAt, static_cast<std::int32_t>(fill.stitchLength));
    Put(record, kAngleAt, fill.lineAngle);
    Put(record, kPartitionsAt, static_cast<std::int32_t>(fill.partitions));
    PutText(record, kSequenceAt, kSequenceUnits, fill.sequence);
    return record;
}

CStandardFill CStandardFillLibrary::Decode(const Record& record)
{
    CStandardFill fill;
    fill.number = Get<std::int32_t>(record, kNumberAt);
    fill.name = GetText(record, kNameAt, kNameUnits);
    fill.density = Get<double>(record, kDensityAt);
    fill.stitchLength = Get<std::int32_t>(record, kLengthAt);
    fill.lineAngle = Get<double>(record, kAngleAt);
    fill.partitions = Get<std::int32_t>(record, kPartitionsAt);
    fill.sequence = GetText(record, kSequenceAt, kSequenceUnits);
    return fill;
}

std::string CStandardFillLibrary::RecordText(const CStandardFill& fill)
{
    return ToHex(Encode(fill));
}

std::optional<CStandardFill> CStandardFillLibrary::FromRecordText(const std::string& text)
{
    const std::optional<Record> record = FromHex(text);
    if (!record)
        return std::nullopt;
    return Decode(*record);
}

void CStandardFillLibrary::Load(const SettingsProfile& profile, int maxStitchLength)
{
    m_entries = BuiltInStandardFills(maxStitchLength);
    const int count = profile.GetInt(kSection, kCountKey, 0);
    for (int user = 0; user < count; ++user) {
        const std::optional<std::string> text = profile.Find(kSection, std::to_string(kBuiltInCount + user));
        const std::optional<Record> record = text ? FromHex(*text) : std::nullopt;
        // Stopping instead of skipping keeps the list positions equal to the profile keys, without
        // gaps.
        if (!record)
            break;
        m_entries.push_back(Decode(*record));
    }
    m_modified = false;
}

bool CStandardFillLibrary::Save(SettingsProfile& profile)
{
    if (!m_modified)
        return true;
    SettingsProfile::DeferredWrites together(profile);
    const int count = static_cast<int>(m_entries.size()) - kBuiltInCount;
    // The old count has to be read before the new one overwrites it; the cleanup below needs it to
    // find leftover keys.
    const int before = profile.GetInt(kSection, kCountKey, 0);
    if (!profile.WriteInt(kSection, kCountKey, count))
        return false;
    bool written = true;
    // The write stands left of the && so that it still runs for the remaining entries after one
    // has failed.
    for (int index = kBuiltInCount; index < static_cast<int>(m_entries.size()); ++index)
        written = profile.WriteString(kSection, std::to_string(index), ToHex(Encode(m_entries[index]))) && written;
    // With five entries before and three now, keys 16 to 18 were just written and 19 and 20 are
    // removed. When the list has grown, the loop does nothing.
    for (int index = kBuiltInCount + count; index < kBuiltInCount + before; ++index)
        profile.RemoveKey(kSection, std::to_string(index));
    m_modified = false;
    return written;
}

int CStandardFillLibrary::ProposedNumber() const
{
    // Starting one below the least number gives 19 for a list without user entries. Gaps are not
    // reused: 19 and 25 propose 26.
    int highest = kLeastUserNumber - 1;
    for (std::size_t index = kBuiltInCount; index < m_entries.size(); ++index)
        highest = std::max(highest, m_entries[index].number);
    return highest + 1;
}

int CStandardFillLibrary::FindUserEntry(int number) const
{
    for (std::size_t index = kBuiltInCount; index < m_entries.size(); ++index)
        if (m_entries[index].number == number)
            return static_cast<int>(index);
    return -1;
}

int CStandardFillLibrary::SaveFill(int number, std::string text, CStandardFill values)
{
    // The search skips the built-in entries, so their numbers never match; the minimum keeps its
    // start inside a shorter list.
    const auto place = std::find_if(m_entries.begin() + std::min<std::ptrdiff_t>(kBuiltInCount, m_entries.size()),
        m_entries.end(), [number](const CStandardFill& entry) { return entry.number >= number; });
    // Taken as an index because the insertion may move the storage and invalidate the iterator.
    // With users 19 and 25 at 16 and 17, saving 22 inserts at 17 and shifts 25 to 18.
    const auto index = static_cast<std::size_t>(place - m_entries.begin());
    if (place == m_entries.end() || place->number != number)
        m_entries.insert(place, CStandardFill{});
    CStandardFill& entry = m_entries[index];
    entry = std::move(values);
    entry.number = number;
    entry.name = std::to_string(number) + ") ";
    // The check keeps the unsigned subtraction from wrapping. The prefix "19) " takes four
    // characters and leaves 16 for the text; a five-digit number leaves 13.
    if (entry.name.size() < kNameRoom)
        entry.name += text.substr(0, kNameRoom - entry.name.size());
    m_modified = true;
    return static_cast<int>(index);
}

bool CStandardFillLibrary::Remove(int index)
{
    if (index < kBuiltInCount || index >= static_cast<int>(m_entries.size()))
        return false;
    // Later entries move down by one, so indexes obtained earlier from FindUserEntry or SaveFill
    // no longer fit them.
    m_entries.erase(m_entries.begin() + index);
    m_modified = true;
    return true;
}

} // namespace corvantia
