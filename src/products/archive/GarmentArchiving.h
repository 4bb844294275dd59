#pragma once

#include "archive/XArchive.h"
#include "archive/XObject.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvantia {

class CArchive;
class COutlines;

namespace garment_archive {

inline constexpr std::string_view kCountKey = "Count";
inline constexpr std::string_view kMemberKey = "V";

// Class-archive forms of the garment's plain collections.
void WriteStrings(CArchive& ar, const std::vector<std::string>& strings);
std::vector<std::string> ReadStrings(CArchive& ar);
void WriteColors(CArchive& ar, const std::vector<std::uint32_t>& colors);
std::vector<std::uint32_t> ReadColors(CArchive& ar);
void WriteBlock(CArchive& ar, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadBlock(CArchive& ar);

/// While a garment tree loads from a keyed archive, the objects it has read so far, so that references to colour
/// sets resolve to the sets their layers own and no object ever gets two owners. The outermost garment object
/// that loads opens the scope; nested ones join it.
class LoadScope {
public:
    explicit LoadScope(CXArchive& ar);
    ~LoadScope();
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

    /// Reads the object of the current element into a new object of its class: the class is the container's, so
    /// a damaged file can never make one object appear twice.
    template <class T> std::unique_ptr<T> ReadOwned()
    {
        auto object = std::make_unique<T>();
        if (ReadInto(*object))
            return object;
        Park(std::move(object));
        return nullptr;
    }
    /// Reads the current element as a reference to an object read before; null when it names none.
    CXObject* ReadReference();

    /// Keeps an object that failed to read until the load ends, since the archive may still refer to it.
    void Park(std::unique_ptr<CXObject> object) { m_parked.push_back(std::move(object)); }

private:
    bool ReadInto(CXObject& object);

    struct Table;
    CXArchive& m_archive;
    LoadScope* m_outer = nullptr;
    std::unique_ptr<Table> m_table;
    std::vector<std::unique_ptr<CXObject>> m_parked;
};

/// The scope of the current load, opening one when none is open.
class LoadScopeGuard {
public:
    explicit LoadScopeGuard(CXArchive& ar);
    LoadScope& operator*() { return *m_scope; }
    LoadScope* operator->() { return m_scope; }

private:
    std::unique_ptr<LoadScope> m_own;
    LoadScope* m_scope;
};

/// Opens the key's collection element; loading, answers its "Count" (0 when absent) and false when the element
/// is missing.
bool BeginCollection(CXArchive& ar, std::string_view key, std::size_t storedCount, int& count);

/// An owned list or array of objects as a collection of references. Loading a list appends one member per "V";
/// loading an array sizes it from "Count" (zero or missing: unchanged) and drops members that fail to read.
template <class T>
void ExchangeOwned(CXArchive& ar, std::string_view key, std::vector<std::unique_ptr<T>>& members, bool isArray)
{
    int count = 0;
    if (!BeginCollection(ar, key, members.size(), count))
        return;
    if (ar.IsStoring()) {
        for (auto& member : members) {
            T* pointer = member.get();
            ar.Value(kMemberKey, pointer);
        }
    } else if (!isArray || count > 0) {
        LoadScopeGuard scope(ar);
        std::vector<std::unique_ptr<T>> read;
        const std::size_t limit = isArray ? static_cast<std::size_t>(count) : SIZE_MAX;
        while (read.size() < limit && ar.ObjectBegin(kMemberKey)) {
            if (auto member = scope->ReadOwned<T>())
                read.push_back(std::move(member));
            ar.ObjectEnd();
        }
        if (isArray)
            members.clear();
        for (auto& member : read)
            members.push_back(std::move(member));
    }
    ar.ObjectEnd();
}

/// A list of objects that others own, as a collection of references; loading keeps only references that resolve
/// to objects of the class read before.
template <class T> void ExchangeReferences(CXArchive& ar, std::string_view key, std::vector<T*>& members, bool isArray)
{
    int count = 0;
    if (!BeginCollection(ar, key, members.size(), count))
        return;
    if (ar.IsStoring()) {
        for (T* member : members)
            ar.Value(kMemberKey, member);
    } else if (!isArray || count > 0) {
        LoadScopeGuard scope(ar);
        std::vector<T*> read;
        const std::size_t limit = isArray ? static_cast<std::size_t>(count) : SIZE_MAX;
        std::size_t visited = 0;
        while (visited < limit && ar.ObjectBegin(kMemberKey)) {
            ++visited;
            if (auto* member = dynamic_cast<T*>(scope->ReadReference()))
                read.push_back(member);
            ar.ObjectEnd();
        }
        members = std::move(read);
    }
    ar.ObjectEnd();
}

/// An owned object as a reference element; loading reads it into a new object of its class.
template <class T> void ExchangeOwnedObject(CXArchive& ar, std::string_view key, std::unique_ptr<T>& object)
{
    if (ar.IsStoring()) {
        T* pointer = object.get();
        ar.Value(key, pointer);
        return;
    }
    if (!ar.ObjectBegin(key))
        return;
    LoadScopeGuard scope(ar);
    if (auto read = scope->ReadOwned<T>())
        object = std::move(read);
    ar.ObjectEnd();
}

/// An array of unsigned 32-bit values as "Count" and one "V" each.
void ExchangeNumbers(CXArchive& ar, std::string_view key, std::vector<std::uint32_t>& values);
/// Strings as "Count" and one "V" each; loading an array sizes it from "Count", loading a list appends every "V".
void ExchangeStrings(CXArchive& ar, std::string_view key, std::vector<std::string>& strings, bool isArray);

/// The number of entries to make for a stored "Count": the count itself, unless it is larger than both a small
/// array and the children present, so that a damaged count cannot make a large allocation.
std::size_t BoundedCount(CXArchive& ar, int count);

/// An array of objects held by value; loading sizes it from "Count", reads each entry from the next "V", drops
/// entries that are present but fail to read and leaves the rest at their defaults.
template <class T> void ExchangeValues(CXArchive& ar, std::string_view key, std::vector<T>& entries)
{
    int count = 0;
    if (!BeginCollection(ar, key, entries.size(), count))
        return;
    if (ar.IsStoring()) {
        for (T& entry : entries)
            ar.Value(kMemberKey, entry);
    } else if (count > 0) {
        std::vector<T> read(BoundedCount(ar, count));
        std::size_t kept = 0;
        std::size_t dropped = 0;
        for (std::size_t i = 0; i < read.size() && ar.ObjectBegin(kMemberKey); ++i) {
            if (ar.Exchange(read[kept])) {
                ++kept;
            } else {
                read[kept] = T();
                ++dropped;
            }
            ar.ObjectEnd();
        }
        read.resize(read.size() - dropped);
        entries = std::move(read);
    }
    ar.ObjectEnd();
}

/// Design objects held by a reference element: each is stored inside the element under its kind name, so any
/// keyed archive makes it again of its own kind.
void ExchangeDesignObject(CXArchive& ar, std::string_view key, std::unique_ptr<COutlines>& object);
void ExchangeDesignObjects(CXArchive& ar, std::string_view key, std::vector<std::unique_ptr<COutlines>>& objects);

} // namespace garment_archive
} // namespace corvantia
