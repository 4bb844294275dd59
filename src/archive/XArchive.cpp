/*
 * Builds the format-independent exchanges of an archive on the virtual element, attribute and
 * binary calls that a concrete archive supplies. Objects, binary blocks and string collections
 * pass through here, and the archive's direction decides whether they are stored or loaded. Sizes
 * and counts read from a file are checked against what the archive can deliver before memory is
 * reserved for them.
 */
#include "archive/XArchive.h"

#include "archive/XObject.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr std::string_view CountKey = "Count";
constexpr std::string_view StringKey = "V";
constexpr std::string_view SizeKey = "Size";
constexpr std::string_view DataKey = "Data";
constexpr std::string_view ReferenceKey = "ref";

template <class Strings> bool WriteStrings(CXArchive& ar, const Strings& strings)
{
    int count = static_cast<int>(strings.size());
    ar.Attribute(CountKey, count);
    for (const std::string& text : strings) {
        // Value takes a changeable reference because it serves both directions, so a constant
        // string needs a copy.
        std::string copy = text;
        ar.Value(StringKey, copy);
    }
    return !strings.empty();
}

int ReadStringCount(CXArchive& ar)
{
    int count = 0;
    ar.Attribute(CountKey, count);
    return count;
}

} // namespace

CXArchive::~CXArchive() = default;

// An object already met keeps its first number: A, B, A gives 1, 2, 1. The address is the key, so
// objects must stay alive while the archive writes.
std::uint32_t CXArchive::NumberObject(const CXObject* object, bool& isNew)
{
    const auto [where, added]
        = m_writtenObjects.emplace(object, static_cast<std::uint32_t>(m_writtenObjects.size() + 1));
    isNew = added;
    return where->second;
}

void CXArchive::Write(CXObject* object)
{
    bool isNew = false;
    // Null is written as 0, which no object gets. The number is recorded before the content is
    // written, so objects that point back to each other do not recurse endlessly.
    int number = object ? static_cast<int>(NumberObject(object, isNew)) : 0;
    Attribute(ReferenceKey, number);
    if (object && isNew)
        Write(*object);
}

bool CXArchive::Read(CXObject*& object)
{
    return object ? Read(*object) : false;
}

bool CXArchive::Read(unsigned long& value)
{
    // Reads into a 32-bit variable first, so a failed read leaves the caller's value alone.
    unsigned int read = 0;
    if (!Read(read))
        return false;
    value = read;
    return true;
}

bool CXArchive::Read(long& value)
{
    int read = 0;
    if (!Read(read))
        return false;
    value = read;
    return true;
}

bool CXArchive::ValueBin(std::string_view key, void* bytes, std::size_t& count)
{
    if (IsStoring()) {
        if (!ObjectBegin(key))
            return false;
        int size = static_cast<int>(count);
        Value(SizeKey, size);
        if (bytes && ObjectBegin(DataKey)) {
            WriteBin(bytes, count);
            ObjectEnd();
        }
        ObjectEnd();
        return true;
    }
    // The size query. A stored size of 100 with only 40 bytes available gives count 0 and false; a
    // size of 0 succeeds.
    if (!bytes) {
        count = 0;
        if (!ObjectBegin(key))
            return false;
        int size = 0;
        Value(SizeKey, size);
        std::size_t available = 0;
        if (size > 0 && ObjectBegin(DataKey)) {
            available = AvailableBinBytes();
            ObjectEnd();
        }
        const bool fits = size >= 0 && static_cast<std::size_t>(size) <= available;
        count = fits ? static_cast<std::size_t>(size) : 0;
        // Both resets serve the second call: the first makes the data element visitable again, the
        // one after ObjectEnd the key's element itself.
        ResetCurrIter();
        ObjectEnd();
        ResetCurrIter();
        return size == 0 || fits;
    }
    if (!ObjectBegin(key))
        return false;
    int size = 0;
    Value(SizeKey, size);
    bool read = true;
    if (size != 0) {
        read = ObjectBegin(DataKey);
        if (read) {
            read = ReadBin(bytes, count);
            ObjectEnd();
        }
    }
    ObjectEnd();
    return read;
}

bool CXArchive::ValueBin(std::string_view key, std::vector<std::uint8_t>& bytes)
{
    if (IsStoring()) {
        std::size_t count = bytes.size();
        return ValueBin(key, bytes.empty() ? nullptr : bytes.data(), count);
    }
    std::size_t count = 0;
    if (!ValueBin(key, nullptr, count))
        return false;
    // Filled apart and moved over at the end, so a failure leaves the caller's bytes unchanged.
    std::vector<std::uint8_t> read(count);
    if (count > 0 && !ValueBin(key, read.data(), count))
        return false;
    bytes = std::move(read);
    return true;
}

// No size is stored, so the reader must already know the count.
bool CXArchive::ValueRawBin(std::string_view key, void* bytes, std::size_t count)
{
    if (!ObjectBegin(key))
        return false;
    if (IsStoring())
        WriteBin(bytes, count);
    else
        ReadBin(bytes, count);
    ObjectEnd();
    return true;
}

bool CXArchive::Write(const CStringArray& strings)
{
    return WriteStrings(*this, strings);
}

bool CXArchive::Write(const CStringList& strings)
{
    return WriteStrings(*this, strings);
}

bool CXArchive::Read(CStringArray& strings)
{
    const int count = ReadStringCount(*this);
    if (count <= 0)
        return true;
    // Every string has an element of its own, so the array never grows past the children present: a damaged count
    // cannot make it allocate more than the file holds.
    const std::size_t present = static_cast<std::size_t>(std::max(0, GetCurrentChildrenCount()));
    // A count of 1000 with 3 children present gives an empty array 3 elements.
    strings.resize(std::min(static_cast<std::size_t>(count), std::max(present, strings.size())));
    for (std::string& text : strings)
        Value(StringKey, text);
    return true;
}

bool CXArchive::Read(CStringList& strings)
{
    const int count = ReadStringCount(*this);
    for (int i = 0; i < count; ++i) {
        std::string text;
        // Stops at the first absent string, so an excessive count adds nothing. Strings are
        // appended to what the list already holds.
        if (!Value(StringKey, text))
            break;
        strings.push_back(std::move(text));
    }
    return true;
}

} // namespace corvantia
