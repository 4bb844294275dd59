/*
 * Holds the helpers that carry names, byte blocks and machine listings across the C interface, and
 * the selected machine's link name. A listing is a 4-byte count followed by records of length,
 * number and terminated name; ReadListingRecords checks them and HandOutListing passes on the part
 * that was read whole. The selected name is shared state, read and written under its own mutex.
 */
#include "sewing/link/exports/ExportSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace corvantia::sewing {

namespace {

/// A listing record holds its length, its number and at least the terminator of its name.
constexpr std::size_t kRecordHeader = 8;
constexpr std::size_t kSmallestRecord = kRecordHeader + 1;

std::mutex g_selectedLock;
std::string g_selectedLinkName;

// Reads the lowest byte first, whatever the host's byte order: 10 01 00 00 in hex gives 0x110,
// which is 272.
std::uint32_t U32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8)
        | (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

} // namespace

void CopyName(const std::string& name, char* buffer)
{
    // One byte is kept back for the terminator, so a longer name loses its end and the buffer is
    // still terminated.
    const std::size_t length = std::min(name.size(), kNameBufferSize - 1);
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
}

std::string NameOf(const char* field, std::size_t size)
{
    return std::string(field, strnlen(field, size));
}

std::uint8_t* HandOut(const std::uint8_t* bytes, std::size_t size)
{
    // malloc may answer a size of 0 with a non-null pointer, so empty input is settled before it.
    if (size == 0)
        return nullptr;
    auto* block = static_cast<std::uint8_t*>(std::malloc(size));
    if (block)
        std::memcpy(block, bytes, size);
    return block;
}

std::vector<ListingRecord> ReadListingRecords(std::span<const std::uint8_t> listing, std::uint32_t* announced)
{
    std::vector<ListingRecord> records;
    if (listing.size() < 4)
        return records;
    const std::uint32_t count = U32(listing.data());
    if (announced)
        *announced = count;
    std::size_t at = 4;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The position never passes the end of the listing, so this unsigned subtraction cannot
        // wrap.
        if (listing.size() - at < kSmallestRecord)
            break;
        const std::size_t length = U32(listing.data() + at);
        // The lower bound also keeps length - kRecordHeader from wrapping and makes the walk
        // advance; the upper bound is compared with the bytes left, so no sum can overflow.
        if (length < kSmallestRecord || length > listing.size() - at)
            break;
        const char* name = reinterpret_cast<const char*>(listing.data() + at + kRecordHeader);
        const std::size_t nameLength = strnlen(name, length - kRecordHeader);
        if (nameLength == length - kRecordHeader)
            break;
        records.push_back(
            {static_cast<std::int32_t>(U32(listing.data() + at + 4)), std::string(name, nameLength), at, length});
        at += length;
    }
    return records;
}

int HandOutListing(const std::vector<std::uint8_t>& listing, std::uint8_t** out)
{
    // A count of 1 and one record of length 12 with the name "ABC" make 16 bytes: the record
    // starts at 4 and ends at 16, so 12 bytes go out and the answer is 1. Without a whole record
    // the answer is 0 and out is left as it was.
    const std::vector<ListingRecord> records = ReadListingRecords(listing);
    if (records.empty())
        return 0;
    // Only the records that were read whole go out, so the count always matches the bytes.
    const std::size_t end = records.back().at + records.back().length;
    *out = HandOut(listing.data() + 4, end - 4);
    return *out ? static_cast<int>(records.size()) : 0;
}

std::string SelectedMachineLinkName()
{
    // The copy is made under the lock, so the caller holds no reference into the shared string.
    const std::lock_guard lock(g_selectedLock);
    return g_selectedLinkName;
}

void SetSelectedMachineLinkName(const std::string& name)
{
    const std::lock_guard lock(g_selectedLock);
    g_selectedLinkName = name;
}

} // namespace corvantia::sewing
