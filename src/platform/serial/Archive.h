#pragma once

#include "platform/serial/RuntimeClass.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace corvantia {

class CFile;
class CObject;

/// A fault of a class archive: a damaged or truncated stream, an unknown class, or a schema that cannot be read
/// or written. The cause numbers are part of the archive's contract with its callers.
class CArchiveException : public std::runtime_error {
public:
    enum Cause {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };

    CArchiveException(Cause cause, const std::string& what) : std::runtime_error(what), m_cause(cause) { }
    Cause m_cause;
};

/// What a loading archive knows of one tag it has read: a class with its stored schema, or an object. An object
/// clears its entry when it is destroyed, whoever destroys it, so a back reference can only reach a live object.
struct CArchiveLoadEntry {
    const CRuntimeClass* cls = nullptr;
    CObject* object = nullptr;
    std::uint32_t schema = 0;
};

template <class T>
concept ArchiveNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

/// Stores values to or loads them from a byte stream, little-endian, field by field. Objects go through the
/// class-tag mechanism: a new class is written with its schema and name once, later objects of it by a class
/// reference, and an object met again by a back reference, so a shared object is stored once. An object is known
/// by its identity, not only its address: one made during the save where a written one was freed is new. A back
/// reference on load to an object that has been destroyed since it was read raises `badIndex`. Every read is checked
/// against the bytes left: a short stream raises `endOfFile`, never reads past the end. The schema in force for the
/// object being read, and the older program version a save is made for, are fields of the archive.
class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    CArchive(CFile* file, Mode mode);
    virtual ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }
    CFile* GetFile() const { return m_file; }
    void Flush();
    /// Detaches the archive from its file; later operations raise an archive exception.
    void Close();

    void Write(const void* bytes, std::size_t count);
    /// Reads up to count bytes and returns how many there were.
    std::size_t Read(void* bytes, std::size_t count);
    /// Reads exactly count bytes or raises `endOfFile`.
    void ReadExact(void* bytes, std::size_t count);
    std::uint64_t BytesLeft() const;
    /// Raises `endOfFile` unless the stream still holds that many bytes; call it before allocating for a count.
    void EnsureAvailable(std::uint64_t count) const;

    template <ArchiveNumber T> CArchive& operator<<(T value)
    {
        static_assert(std::endian::native == std::endian::little);
        Write(&value, sizeof value);
        return *this;
    }
    template <ArchiveNumber T> CArchive& operator>>(T& value)
    {
        ReadExact(&value, sizeof value);
        return *this;
    }
    template <ArchiveNumber T> T ReadValue()
    {
        T value{};
        *this >> value;
        return value;
    }

    /// Text in the archive's string form: a length prefix, then UTF-16 units. Reading also takes the 8-bit form.
    CArchive& operator<<(const std::string& text);
    CArchive& operator>>(std::string& text);

    /// An element count: 16 bits, or 0xFFFF followed by 32 bits for large counts.
    void WriteCount(std::size_t count);
    /// Reads a count and checks that the bytes left can hold that many items of at least minItemBytes each.
    std::size_t ReadCount(std::size_t minItemBytes = 1);

    /// Writes an object with its class tag (or a back reference, or the null tag).
    void WriteObject(const CObject* object);
    /// Writes an object's tag as WriteObject does, without its fields: true when the object is new in this archive
    /// and the caller writes its fields next. For graphs whose objects nest too deeply to be stored by recursion.
    bool WriteObjectHeader(const CObject* object);
    /// Reads the tag of an object written by WriteObject or WriteObjectHeader. A null tag or a back reference gives
    /// that object and leaves `fieldsFollow` false; a new object of the stored class is entered in the table and
    /// returned with `fieldsFollow` true: the caller reads its fields next and owns it. Nothing limits the nesting
    /// depth here, so the caller reads nested objects without recursion.
    CObject* ReadObjectHeader(const CRuntimeClass* expected, bool& fieldsFollow);
    /// Reads an object written by WriteObject: a new object of the stored class, the object already read for a back
    /// reference, or null. The caller owns a new object. Raises `badClass` when the class is unknown or not derived
    /// from the expected one, and `badSchema` when a class with a fixed schema meets another stored schema.
    CObject* ReadObject(const CRuntimeClass* expected);
    template <class T> T* ReadObjectOf() { return static_cast<T*>(ReadObject(&T::classRecord)); }
    /// Reads an object that the caller will own alone: as ReadObject, but a reference to an object read before
    /// raises `badClass`, so that a damaged stream cannot hand one object to two owners.
    CObject* ReadOwnedObject(const CRuntimeClass* expected);
    template <class T> T* ReadOwnedObjectOf() { return static_cast<T*>(ReadOwnedObject(&T::classRecord)); }
    /// Reads an object that the caller only refers to. Its owner normally stored it earlier, so this is a back
    /// reference; when the object appears here for the first time no later owner can claim it, and `keeper` takes it.
    CObject* ReadReferencedObject(const CRuntimeClass* expected, std::unique_ptr<CObject>& keeper);
    /// Reads an object that the caller keeps no copy of. A new one is destroyed with everything read inside it, and
    /// later references to any of those raise `badIndex`; a reference to an object read before is left alone.
    void SkipObject(const CRuntimeClass* expected);

    /// The schema of the object being read (the one stored with its class) or set by a caller that reads records
    /// one by one.
    std::uint32_t GetObjectSchema() const { return m_objectSchema; }
    void SetObjectSchema(std::uint32_t schema) { m_objectSchema = schema; }

    /// The index of the older program version being saved for (0 the oldest), or -1 for the current version.
    int GetDownRevIndex() const { return m_downRevIndex; }
    void SetDownRevIndex(int index) { m_downRevIndex = index; }
    /// The schema a class stores in this archive: its current one, or its down-level entry for the version index.
    std::uint32_t StoreSchemaOf(const CRuntimeClass& cls) const { return cls.StoreSchema(m_downRevIndex); }

    /// Revisions of this program's own containers, for records whose stored layout changed under an unchanged
    /// schema: a container that was written before such a change sets its revision before its records read
    /// themselves. Streams whose container keeps no revision hold the current layouts.
    static constexpr int kFirstLayoutRevision = 0;
    /// Decorative parameter records follow their class schema's layout from this revision on.
    static constexpr int kDecorativeRecordRevision = 1;
    /// Lettering records hold their group names after their letters from this revision on.
    static constexpr int kLetteringGroupNamesRevision = 2;
    /// Lettering records hold the envelope of their distortion baseline after their group names from this
    /// revision on.
    static constexpr int kLetteringEnvelopeRevision = 3;
    /// Decorative records hold the copies of their patterns from this revision on, and the decorations laid from
    /// them refer to those copies; before, the decorations alone held them.
    static constexpr int kDecorativePatternListsRevision = 4;
    /// Decorative and sequin runs keep their pattern's measures in their decorative record from this revision on.
    static constexpr int kRunPatternMeasuresRevision = 5;
    /// Lettering records hold their hand-edited stitches after their envelope from this revision on.
    static constexpr int kLetteringEditedStitchesRevision = 6;
    static constexpr int kCurrentLayoutRevision = kLetteringEditedStitchesRevision;
    int GetLayoutRevision() const { return m_layoutRevision; }
    void SetLayoutRevision(int revision) { m_layoutRevision = revision; }

    /// Object nesting beyond this depth is refused on load, so a crafted stream cannot exhaust the stack.
    static constexpr int MaxObjectDepth = 1000;

private:
    void RequireFile() const;
    void WriteClass(const CRuntimeClass& cls);
    const CRuntimeClass* ReadClass(std::uint32_t tag, std::uint32_t& schema);
    std::uint32_t ReadTag();
    void WriteTag(std::uint32_t index, bool isClass);
    /// Objects read from this slot on are gone: later references to them point nowhere.
    void ForgetObjectsFrom(std::size_t slot);

    CFile* m_file;
    Mode m_mode;
    std::uint32_t m_objectSchema = 0xFFFFFFFFu;
    int m_downRevIndex = -1;
    int m_layoutRevision = kCurrentLayoutRevision;
    int m_depth = 0;
    std::uint32_t m_nextIndex = 1;
    std::unordered_map<const CRuntimeClass*, std::uint32_t> m_storedClasses;
    /// An object written: its tag and which object it was, as the address may be taken by a new object once the
    /// first is freed during the save.
    struct StoredObject {
        std::uint32_t index = 0;
        std::uint64_t identity = 0;
    };
    std::unordered_map<const CObject*, StoredObject> m_storedObjects;
    /// Entries keep their addresses as the table grows: the objects read hold them.
    std::deque<CArchiveLoadEntry> m_loaded;
};

} // namespace corvantia
