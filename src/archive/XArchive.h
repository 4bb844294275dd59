#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace corvantia {

class CXObject;
class CPrjDefaults;

using CStringArray = std::vector<std::string>;
using CStringList = std::list<std::string>;

/// A keyed archive: a tree of named elements, each holding a typed value or attributes and child elements.
/// A persistent class writes one keyed `Serialize` that names its values by key; the same code stores and loads, the
/// archive's direction deciding which. Absent keys are normal: an exchange of an absent key answers false and leaves
/// the caller's value as it was, so a loading object keeps its defaults for what an older file lacks.
/// Objects written through pointers are numbered per archive in the order they are met, never by address, so the
/// same tree always gives the same bytes.
class CXArchive {
public:
    explicit CXArchive(bool storing) : m_bStoring(storing) { }
    virtual ~CXArchive();
    CXArchive(const CXArchive&) = delete;
    CXArchive& operator=(const CXArchive&) = delete;

    bool IsStoring() const { return m_bStoring; }
    bool IsLoading() const { return !IsStoring(); }
    virtual bool IsXML() const { return false; }

    /// Option bits that the caller gives the objects it stores or loads (bit 0: each object writes its kind name
    /// with its style; 0x800: a design writes its object list first).
    int GetOptions() const { return m_nOptions; }
    void SetOptions(int options) { m_nOptions = options; }
    bool HasOption(int bit) const { return (m_nOptions & bit) != 0; }
    /// The project defaults from which loaded objects start, or null; not owned.
    const CPrjDefaults* GetProjectDefaults() const { return m_pDefaults; }
    void SetProjectDefaults(const CPrjDefaults* defaults) { m_pDefaults = defaults; }

    /// Loading: enters the first child of the current element and answers its name ("*NULL*" for an empty name),
    /// or an empty string when there is none.
    virtual std::string BeginFirstChild() { return {}; }
    /// Loading: after the caller left a child with ObjectEnd, enters its next sibling and answers its name, or answers
    /// an empty string at the end and leaves the parent current.
    virtual std::string NextElement() { return {}; }
    /// Storing: opens a child element (the first call the root). Loading: enters the next child of that name, or
    /// answers false and stays where it is.
    virtual bool ObjectBegin(std::string_view name) { return false; }
    virtual bool AttributeBegin(std::string_view name) { return false; }
    virtual void AttributeEnd() { }
    virtual void ObjectEnd() { }
    /// Completes the output; the concrete archives call it from their destructors too.
    virtual void Finalize() { }
    virtual int GetCurrentChildrenCount() { return 0; }

    /// Long values travel as 32 bits, as the file layouts hold them.
    virtual void Write(unsigned long value) { Write(static_cast<unsigned int>(value)); }
    virtual void Write(long value) { Write(static_cast<int>(value)); }
    virtual void Write(unsigned char) { }
    virtual void Write(char) { }
    virtual void Write(short) { }
    virtual void Write(unsigned short) { }
    virtual void Write(unsigned int) { }
    virtual void Write(int) { }
    virtual void Write(float) { }
    virtual void Write(double) { }
    virtual void Write(const std::string&) { }
    virtual void Write(CXObject&) { }
    /// A shared object: its number as the attribute "ref", its content only the first time it is met.
    virtual void Write(CXObject* object);
    virtual void WriteBin(const void* bytes, std::size_t count) { }

    /// Reads into the object that the pointer already points to.
    virtual bool Read(CXObject*& object);
    virtual bool Read(unsigned long& value);
    virtual bool Read(long& value);
    virtual bool Read(unsigned char&) { return false; }
    virtual bool Read(char&) { return false; }
    virtual bool Read(short&) { return false; }
    virtual bool Read(unsigned short&) { return false; }
    virtual bool Read(unsigned int&) { return false; }
    virtual bool Read(int&) { return false; }
    virtual bool Read(float&) { return false; }
    virtual bool Read(double&) { return false; }
    virtual bool Read(std::string&) { return false; }
    virtual bool Read(CXObject&) { return false; }
    /// Reads a binary block of exactly count bytes (or, where the layout allows it with a null buffer, its size).
    virtual bool ReadBin(void* bytes, std::size_t& count) { return false; }
    /// Loading: makes every child of the current element visitable again.
    virtual void ResetCurrIter() { }
    /// A binary block with its "Size"; loading takes two calls: a null buffer asks for the size, then the buffer
    /// is filled. A size larger than the archive can deliver is refused.
    virtual bool ValueBin(std::string_view key, void* bytes, std::size_t& count);

    /// The key's element holding the bytes as its value, without a size.
    bool ValueRawBin(std::string_view key, void* bytes, std::size_t count);
    /// A binary block into a vector, both directions, sized from the archive when loading.
    bool ValueBin(std::string_view key, std::vector<std::uint8_t>& bytes);

    /// Strings as the attribute "Count" and one child "V" each; false for an empty collection.
    bool Write(const CStringArray& strings);
    bool Write(const CStringList& strings);
    bool Read(CStringArray& strings);
    bool Read(CStringList& strings);

    /// The key's element, written or read by the archive's direction; false (and the value untouched) when absent.
    template <class T> bool Value(std::string_view key, T& value)
    {
        if constexpr (IsPlainNumber<T>) {
            if (!IsStoring())
                return LoadNumber(key, value);
        }
        if (!ObjectBegin(key))
            return false;
        Exchange(value);
        ObjectEnd();
        return true;
    }
    /// The same for an attribute of the open element.
    template <class T> bool Attribute(std::string_view key, T& value)
    {
        if (!AttributeBegin(key))
            return false;
        Exchange(value);
        AttributeEnd();
        return true;
    }
    /// Writes or reads the value of the open element or attribute; true when a value was read or written.
    template <class T> bool Exchange(T& value)
    {
        if constexpr (std::is_pointer_v<T>) {
            using Pointee = std::remove_pointer_t<T>;
            static_assert(std::is_base_of_v<CXObject, Pointee>, "only object pointers are exchanged");
            if (IsStoring()) {
                Write(static_cast<CXObject*>(value));
                return true;
            }
            CXObject* read = value;
            const bool found = Read(read);
            if (found)
                value = dynamic_cast<T>(read);
            return found;
        } else if constexpr (std::is_base_of_v<CXObject, T>) {
            if (IsStoring()) {
                Write(static_cast<CXObject&>(value));
                return true;
            }
            return Read(static_cast<CXObject&>(value));
        } else {
            if (IsStoring()) {
                Write(value);
                return true;
            }
            return Read(value);
        }
    }

protected:
    template <class T, class... Types> static constexpr bool IsOneOf = (std::is_same_v<T, Types> || ...);
    /// The numbers that an element holds as a value of its own type.
    template <class T>
    static constexpr bool IsPlainNumber
        = IsOneOf<T, unsigned char, char, short, unsigned short, unsigned int, int, float, double>;

    /// Loading: the key's element read as a number, as ObjectBegin, Read and ObjectEnd read it; false (and the value
    /// untouched) when the element is absent, true when it is there even if it holds another type. An archive may
    /// answer it in one step, without entering the element: the keys of a record are read one value at a time.
    virtual bool LoadNumber(std::string_view key, unsigned char& value) { return LoadEntered(key, value); }
    virtual bool LoadNumber(std::string_view key, char& value) { return LoadEntered(key, value); }
    virtual bool LoadNumber(std::string_view key, short& value) { return LoadEntered(key, value); }
    virtual bool LoadNumber(std::string_view key, unsigned short& value) { return LoadEntered(key, value); }
    virtual bool LoadNumber(std::string_view key, unsigned int& value) { return LoadEntered(key, value); }
    virtual bool LoadNumber(std::string_view key, int& value) { return LoadEntered(key, value); }
    virtual bool LoadNumber(std::string_view key, float& value) { return LoadEntered(key, value); }
    virtual bool LoadNumber(std::string_view key, double& value) { return LoadEntered(key, value); }

    /// The number of an object in this archive, given in the order objects are first met (1, 2, ...); `isNew` tells
    /// whether this is the first time.
    std::uint32_t NumberObject(const CXObject* object, bool& isNew);
    /// Loading a block: how many bytes the value of the current element can deliver at most.
    virtual std::size_t AvailableBinBytes() { return SIZE_MAX; }

private:
    template <class T> bool LoadEntered(std::string_view key, T& value)
    {
        if (!ObjectBegin(key))
            return false;
        Read(value);
        ObjectEnd();
        return true;
    }

    bool m_bStoring;
    int m_nOptions = 0;
    const CPrjDefaults* m_pDefaults = nullptr;
    std::unordered_map<const CXObject*, std::uint32_t> m_writtenObjects;
};

} // namespace corvantia
