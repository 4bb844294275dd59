/*
 * Writes an archive of nested elements: first the data, then the tree that describes it. While a
 * caller begins elements, writes values and ends elements, the value bytes go out through a
 * buffer, and a tree in memory keeps the type, name and data offset of the elements. Finalize then
 * appends the name and class tables and the tree, where a repeated shape becomes a reference to an
 * earlier record, and puts the offset of the tables into the header. The order is therefore open,
 * WriteHeader, elements, Finalize, which the destructor runs if the caller has not.
 */
#include "archive/binary/XBinStoreArchive.h"

#include "archive/XObject.h"
#include "archive/binary/BinaryTree.h"
#include "platform/files/ReplacementFile.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "platform/serial/TextCodec.h"

#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <limits>
#include <map>

namespace corvantia {

namespace {

constexpr std::size_t FlushThreshold = 1 << 16;

/// Whether a node has exactly the shape of a pattern, so that a reference to the pattern reproduces it: the same
/// class, and children with the same types, names, counts and value layout. The signature only makes a match likely.
bool SameShape(const CHTreeNode& node, const CHTreeNode& pattern)
{
    // Relies on the signature and firstValueOffset that Complete fills in before any record is
    // written.
    if (node.type != pattern.type || node.childCount != pattern.childCount || node.signature != pattern.signature)
        return false;
    CHTreeMember a = FirstMember(node);
    CHTreeMember b = FirstMember(pattern);
    for (; a && b; a = a.Next(), b = b.Next()) {
        const CHTreeNode& x = *a.node;
        const CHTreeNode& y = *b.node;
        if (x.type != y.type || x.nameId != y.nameId || x.childCount != y.childCount)
            return false;
        if (BinType::HasDataOffset(x.type)) {
            // Offsets are compared from the first value of each node: data at 100 and 104 matches
            // data at 40 and 44, as both lie at 0 and 4.
            if (x.value - node.firstValueOffset != y.value - pattern.firstValueOffset)
                return false;
        } else if (BinType::IsPlain(x.type) && x.value != y.value) {
            // A reference has no place for such a value, so it must equal the pattern's or it
            // would be lost.
            return false;
        }
    }
    return !a && !b;
}

/// Whether two groups of values alone have the same children, their data lying alike from the first: then they
/// have the same shape and signature.
bool SameLayout(const CHTreeNode& node, const CHTreeNode& other)
{
    if (node.childCount != other.childCount || node.nameId != other.nameId)
        return false;
    // Both groups must have a child here; FoldIntoRun asks HoldsValuesAlone about each of them
    // first.
    const std::uint32_t first = node.firstChild->value;
    const std::uint32_t otherFirst = other.firstChild->value;
    const CHTreeNode* a = node.firstChild;
    const CHTreeNode* b = other.firstChild;
    for (; a && b; a = a->nextSibling, b = b->nextSibling) {
        if (a->type != b->type || a->nameId != b->nameId)
            return false;
        if (a->value - first != b->value - otherFirst)
            return false;
    }
    return !a && !b;
}

/// A group of values alone, each with data of its own, which may stand for a run of like siblings (see
/// CHTreeNode::members).
bool HoldsValuesAlone(const CHTreeNode& node)
{
    if (node.type != BinType::Group || node.childCount == 0)
        return false;
    for (const CHTreeNode* child = node.firstChild; child; child = child->nextSibling) {
        // One shift added to the data offsets must be enough to turn the values of one member into
        // those of another, so nested children and values that are not offsets rule a group out.
        if (!BinType::HasDataOffset(child->type) || child->childCount != 0)
            return false;
    }
    return true;
}

} // namespace

struct CXBinStoreArchive::State {
    // Belongs to the caller after OpenStream; after OpenFile it points to ownFile and must be
    // cleared with it. While it is null, values are dropped.
    CFile* stream = nullptr;
    /// A file of our own replaces its target only once complete.
    std::unique_ptr<CReplacementFile> ownFile;
    // Exceptions in flight when OpenFile ran, so that the destructor can tell a new failure from
    // one already under way.
    int uncaughtAtOpen = 0;
    /// Bytes not yet handed to the stream: `buffered` of the FlushThreshold that the buffer holds.
    std::unique_ptr<std::uint8_t[]> buffer = std::make_unique_for_overwrite<std::uint8_t[]>(FlushThreshold);
    std::size_t buffered = 0;
    std::uint64_t flushed = 0;
    bool finalized = false;

    NodeArena nodes;
    CHTreeNode* root = nullptr;
    // Null before the first element begins and again once the root has ended.
    CHTreeNode* current = nullptr;
    int openElements = 0;
    /// For each open element, the sibling written before it (null for a first child).
    std::vector<CHTreeNode*> previousSiblings;
    /// A member of a run that is written in full becomes a pattern of its own, kept here.
    NodeArena patternCopies;

    // One below the first id, as InternName increments before it hands an id out.
    std::uint16_t lastNameId = BinFirstNameId - 1;
    std::uint16_t nextClassId = BinType::FirstClassId;
    std::unordered_map<std::string, std::uint16_t> nameIds;
    /// Interned names by id; a deque keeps each name where it is as more are added.
    std::deque<std::string> names;
    NameIdCache nameCache;
    // A map keeps its entries in place as it grows, which the pointers in classById rely on.
    std::map<std::string, CClassDefinition, std::less<>> classes;
    std::unordered_map<std::uint16_t, CClassDefinition*> classById;
    std::unordered_map<const CRuntimeClass*, std::uint16_t> classCache;

    // The offset the next byte will get, counted from the first byte put into this archive.
    std::uint64_t Position() const { return flushed + buffered; }

    /// Leaves the target untouched and drops the temporary file.
    void Abandon()
    {
        // With a caller's stream there is nothing to drop: what was flushed stays in it.
        if (!ownFile)
            return;
        ownFile.reset();
        stream = nullptr;
    }

    void Complete()
    {
        if (root) {
            // The whole tree needs its signatures before WriteTreeNode runs, which looks patterns
            // up by them.
            nodes.ForEach([](CHTreeNode& node) {
                const NodeShape shape = ComputeShape(node);
                node.signature = shape.signature;
                node.firstValueOffset = shape.firstValueOffset;
            });
            const std::uint32_t tables = Offset();
            WriteTables();
            WriteTreeNode(CHTreeMember{root, 0});
            // Must come before the seek: bytes still buffered would otherwise be written over the
            // start of the file and not at its end.
            Flush();
            stream->Seek(BinTableOffsetField);
            stream->Write(&tables, sizeof tables);
        } else {
            Flush();
        }
        stream->Flush();
        if (!ownFile)
            return;
        // Finalize catches this and abandons the temporary file before passing the error on.
        if (!ownFile->Commit())
            throw CArchiveException(CArchiveException::genericException, "the archive file could not be completed");
        ownFile.reset();
    }

    std::uint32_t Offset() const
    {
        const std::uint64_t position = Position();
        // Nodes and records hold offsets in 32 bits; a larger one would wrap and point at other
        // data.
        if (position > std::numeric_limits<std::uint32_t>::max())
            throw CArchiveException(CArchiveException::genericException, "the archive grew past 4 GB");
        return static_cast<std::uint32_t>(position);
    }

    void Put(const void* bytes, std::size_t count)
    {
        // Comparing with the free room cannot overflow, as buffered stays within FlushThreshold.
        // With 65000 bytes waiting, 536 are free: 600 more cause a flush and are then copied,
        // while 70000 cause a flush and go straight to the stream. Flushing first keeps the bytes
        // in order.
        if (count > FlushThreshold - buffered) {
            Flush();
            if (count >= FlushThreshold) {
                stream->Write(bytes, count);
                flushed += count;
                return;
            }
        }
        std::memcpy(buffer.get() + buffered, bytes, count);
        buffered += count;
    }

    // The type of the argument sets the width of the field in the file, hence the casts at the
    // calls.
    template <class T> void Put(T value) { Put(&value, sizeof value); }

    void PutName(std::string_view name)
    {
        const std::u16string units = Utf8ToUtf16Replacing(name);
        Put(units.data(), units.size() * sizeof(char16_t));
        Put(std::uint16_t{0});
    }

    void Flush()
    {
        if (buffered > 0)
            stream->Write(buffer.get(), buffered);
        flushed += buffered;
        buffered = 0;
    }

    std::uint16_t InternName(std::string_view name)
    {
        // Zero from the cache means that the name is not in it.
        if (const std::uint16_t cached = nameCache.Find(name))
            return cached;
        std::uint16_t id = 0;
        if (const auto known = nameIds.find(std::string(name)); known != nameIds.end()) {
            id = known->second;
        } else {
            if (name.size() > BinMaxNameLength)
                throw CArchiveException(CArchiveException::badIndex, "an element name is longer than 100 characters");
            // Refused before the increment, which would wrap from 65535 to 0 and then hand out ids
            // already in use.
            if (lastNameId == std::numeric_limits<std::uint16_t>::max())
                throw CArchiveException(CArchiveException::badIndex, "the archive holds too many element names");
            id = ++lastNameId;
            nameIds.emplace(std::string(name), id);
            // Ids index the deque directly, so places below BinFirstNameId stay empty and
            // WriteTables starts after them.
            if (names.size() <= id)
                names.resize(id + 1u);
            names[id] = std::string(name);
        }
        nameCache.Remember(name, id, &names[id]);
        return id;
    }

    // Null for a type without a definition; groups have one from the constructor on.
    CClassDefinition* ClassOf(std::uint16_t type)
    {
        const auto where = classById.find(type);
        return where == classById.end() ? nullptr : where->second;
    }

    void WriteTables()
    {
        // Equals the number of entries the loop writes, as ids run without gaps from
        // BinFirstNameId.
        Put(static_cast<std::uint32_t>(nameIds.size()));
        for (std::size_t id = BinFirstNameId; id < names.size(); ++id) {
            PutName(names[id]);
            Put(static_cast<std::uint16_t>(id));
        }
        // The classes are sorted by name; this puts their entries in id order.
        std::map<std::uint16_t, const CClassDefinition*> byId;
        for (const auto& [name, definition] : classes)
            byId.emplace(definition.id, &definition);
        Put(static_cast<std::uint32_t>(byId.size()));
        for (const auto& [id, definition] : byId) {
            PutName(definition->name);
            Put(id);
            Put(std::uint16_t{0});
            Put(std::uint32_t{0});
        }
    }

    void PutCount(int count)
    {
        // A count equal to BinCountEscape takes the long form too, since its short form would look
        // like the escape itself.
        if (count < BinCountEscape) {
            Put(static_cast<std::uint16_t>(count));
        } else {
            Put(BinCountEscape);
            Put(static_cast<std::uint32_t>(count));
        }
    }

    void PutChildRecords(const CHTreeNode& node)
    {
        // WriteTreeNode may cover several siblings with one record, so it decides where to go on.
        for (CHTreeMember child = FirstMember(node); child;)
            child = WriteTreeNode(child);
    }

    /// The records of the children of a node, or of one member of a run: the values it holds.
    void PutMemberChildRecords(CHTreeMember member)
    {
        const CHTreeNode& node = *member.node;
        if (node.members == 1) {
            PutChildRecords(node);
            return;
        }
        // With a run starting at 100 and a member at 124 the shift is 24, so a child at 104 is
        // written as 128.
        PutValueRecords(node, member.FirstValue() - node.firstValueOffset);
    }

    /// The records of the values of a run's node, moved to one of its members.
    void PutValueRecords(const CHTreeNode& run, std::uint32_t shift)
    {
        for (const CHTreeNode* child = run.firstChild; child; child = child->nextSibling) {
            Put(child->type);
            Put(child->nameId);
            Put(BinType::HasDataOffset(child->type) ? child->value + shift : child->value);
            PutCount(0);
        }
    }

    /// A lasting copy of one member of a run, to serve as a pattern.
    CHTreeNode* CopyOfMember(CHTreeMember member)
    {
        const CHTreeNode& run = *member.node;
        const std::uint32_t shift = member.FirstValue() - run.firstValueOffset;
        // The run's node stands for all its members and cannot hold the record offset of a single
        // one, so the member gets a node of its own.
        CHTreeNode* copy = patternCopies.New();
        *copy = CHTreeNode{};
        copy->type = run.type;
        copy->nameId = run.nameId;
        copy->value = run.value;
        copy->childCount = run.childCount;
        copy->signature = run.signature;
        // The member's own start, so that the shifted offsets of the children keep the same
        // distances in SameShape.
        copy->firstValueOffset = member.FirstValue();
        for (const CHTreeNode* child = run.firstChild; child; child = child->nextSibling) {
            CHTreeNode* value = patternCopies.New();
            value->type = child->type;
            value->nameId = child->nameId;
            value->value = BinType::HasDataOffset(child->type) ? child->value + shift : child->value;
            copy->Append(value);
        }
        return copy;
    }

    /// Writes the record of a node or member (or of a run of like siblings from it) and answers the place to
    /// write after it.
    CHTreeMember WriteTreeNode(CHTreeMember member)
    {
        CHTreeNode& node = *member.node;
        // Taken before any byte of the record is put, as this is the place later references name.
        const std::uint32_t offset = Offset();
        if (node.members == 1)
            node.recordOffset = offset;
        CClassDefinition* definition = BinType::IsShaped(node.type) ? ClassOf(node.type) : nullptr;
        if (definition) {
            const auto pattern = definition->patterns.find(node.signature);
            // Different shapes may share a signature; such a node is written in full.
            if (pattern != definition->patterns.end() && SameShape(node, *pattern->second))
                return WriteReference(member, *pattern->second);
        }
        Put(node.type);
        Put(node.nameId);
        Put(node.value);
        PutCount(node.childCount);
        PutMemberChildRecords(member);
        // Registered after the children are written, so nothing nested refers to a record still in
        // progress. The lookup is repeated because the children may have registered the same
        // signature meanwhile; the first holder keeps it.
        if (definition && !definition->patterns.contains(node.signature)) {
            CHTreeNode* pattern = node.members == 1 ? &node : CopyOfMember(member);
            pattern->recordOffset = offset;
            definition->patterns.emplace(node.signature, pattern);
        }
        return member.Next();
    }

    CHTreeMember WriteReference(CHTreeMember start, const CHTreeNode& pattern)
    {
        std::uint32_t count = 1;
        std::uint32_t stride = 0;
        CHTreeMember last = start;
        // Gathers the following siblings of the same shape whose first values rise by one equal
        // step. First values of 100, 112, 124 and 140 give a count of 3 and a stride of 12; the
        // fourth sibling is left to the next call.
        for (CHTreeMember next = start.Next(); next; next = next.Next()) {
            // The members of one run share their shape.
            if (next.node != last.node && !SameShape(*next.node, pattern))
                break;
            // The stride is unsigned and cannot express a step back, and siblings with equal first
            // values are not joined either.
            if (next.FirstValue() <= last.FirstValue())
                break;
            const std::uint32_t step = next.FirstValue() - last.FirstValue();
            if (count == 1)
                stride = step;
            else if (step != stride)
                break;
            ++count;
            last = next;
        }
        const bool isRun = count > 1;
        Put(isRun ? BinType::ShapeReferenceRun : BinType::ShapeReference);
        Put(start.FirstValue());
        Put(pattern.recordOffset);
        if (isRun) {
            // The first element is implied, so three like elements store 2.
            Put(count - 1);
            Put(stride);
        }
        CHTreeMember member = start;
        // The pattern covers a node and its direct children. What it cannot supply follows for one
        // element after the other, in a fixed order: its own object number, the numbers of its
        // child objects, then the records below each child.
        for (std::uint32_t i = 0; i < count; ++i, member = member.Next()) {
            // A member of a run holds plain values alone: nothing of it follows the reference.
            if (member.node->members > 1)
                continue;
            if (member.node->type >= BinType::FirstClassId)
                Put(member.node->value);
            for (const CHTreeNode* child = member.node->firstChild; child; child = child->nextSibling) {
                if (child->type >= BinType::FirstClassId)
                    Put(child->value);
            }
            for (CHTreeMember child = FirstMember(*member.node); child; child = child.Next())
                PutMemberChildRecords(child);
        }
        return last.Next();
    }

    /// Folds an element that has just been completed into the run of its previous sibling when it continues it,
    /// so that millions of like elements keep one node.
    void FoldIntoRun(CHTreeNode& node, CHTreeNode* previous)
    {
        if (!previous || !HoldsValuesAlone(node) || !HoldsValuesAlone(*previous) || !SameLayout(node, *previous))
            return;
        // The values of such a group start at its first child's; the writing computes its signature later.
        node.firstValueOffset = node.firstChild->value;
        if (previous->members == 1)
            previous->firstValueOffset = previous->firstChild->value;
        const std::uint32_t last = previous->MemberFirstValue(previous->members - 1);
        if (node.firstValueOffset <= last)
            return;
        // The second member sets the stride and later ones must keep it. With members at 40 and
        // 52, a new element at 64 joins the run; one at 70 stays a node of its own and may begin
        // another run.
        const std::uint32_t step = node.firstValueOffset - last;
        if (previous->members > 1 && step != previous->memberStride)
            return;
        // Read before the release, after which the node must not be used.
        CHTreeNode* parent = node.parent;
        // Release is given a count and not a node, so this depends on the ended element and its
        // children being the newest nodes. If it declines, the element simply stays unfolded.
        if (!nodes.Release(1 + static_cast<std::size_t>(node.childCount)))
            return;
        previous->memberStride = step;
        ++previous->members;
        // Takes the released node out of the sibling list. The parent's childCount is left alone,
        // so it still counts all members of the run.
        previous->nextSibling = nullptr;
        parent->lastChild = previous;
    }
};

CXBinStoreArchive::CXBinStoreArchive() : CXArchive(true), m_state(std::make_unique<State>())
{
    // Gives groups a definition as classes have, so that repeated groups can be written as
    // references too.
    CClassDefinition& groups = m_state->classes[""];
    groups.id = BinType::Group;
    m_state->classById.emplace(BinType::Group, &groups);
}

CXBinStoreArchive::~CXBinStoreArchive()
{
    State& s = *m_state;
    // Only a rise in the count since opening means failure: an archive opened during unwinding,
    // with one exception in flight, is still completed if the count here is 1. A caller's stream
    // is finalized in either case.
    if (s.ownFile && std::uncaught_exceptions() > s.uncaughtAtOpen) {
        // The writer failed part-way: the old file stays as it was.
        s.Abandon();
        return;
    }
    try {
        Finalize();
    } catch (...) {
        // A destructor cannot report; callers that care call Finalize themselves.
    }
}

bool CXBinStoreArchive::OpenFile(const std::filesystem::path& path)
{
    State& s = *m_state;
    auto file = std::make_unique<CReplacementFile>(path);
    if (!file->Open())
        return false;
    // Taken over only once open, so a failed attempt leaves the state as it was.
    s.ownFile = std::move(file);
    s.stream = s.ownFile.get();
    s.uncaughtAtOpen = std::uncaught_exceptions();
    return true;
}

// The stream stays the caller's and must live until Finalize has run, if need be from the
// destructor.
bool CXBinStoreArchive::OpenStream(CFile* stream)
{
    m_state->stream = stream;
    return stream != nullptr;
}

bool CXBinStoreArchive::WriteHeader()
{
    if (!m_state->stream)
        return false;
    // These four words take 16 bytes and count in all later offsets, so the first value lies at
    // 16. They must be put before any value.
    for (const std::uint32_t word : {BinHeaderWord, 0u, 0u, 0u})
        m_state->Put(word);
    return true;
}

bool CXBinStoreArchive::ObjectBegin(std::string_view name)
{
    State& s = *m_state;
    if (s.openElements > BinMaxDepth)
        throw CArchiveException(CArchiveException::badIndex, "elements are nested too deeply to be read back");
    ++s.openElements;
    CHTreeNode& node = *s.nodes.New();
    node.nameId = s.InternName(name);
    // Once the root has ended, a further element goes below it, so the tree keeps a single root.
    CHTreeNode* parent = s.current ? s.current : s.root;
    // Read before Append makes the new node the last child; ObjectEnd takes the entry off again.
    s.previousSiblings.push_back(parent ? parent->lastChild : nullptr);
    if (parent) {
        parent->Append(&node);
        ++parent->childCount;
    } else {
        s.root = &node;
    }
    s.current = &node;
    return true;
}

void CXBinStoreArchive::ObjectEnd()
{
    State& s = *m_state;
    if (!s.current)
        return;
    CHTreeNode* ended = s.current;
    // Moved to the parent before the fold, which may release the ended node.
    s.current = ended->parent;
    --s.openElements;
    CHTreeNode* previous = s.previousSiblings.empty() ? nullptr : s.previousSiblings.back();
    if (!s.previousSiblings.empty())
        s.previousSiblings.pop_back();
    if (s.current)
        s.FoldIntoRun(*ended, previous);
}

int CXBinStoreArchive::GetCurrentChildrenCount()
{
    return m_state->current ? m_state->current->childCount : 0;
}

void CXBinStoreArchive::WriteValue(std::uint16_t type, const void* bytes, std::size_t count)
{
    State& s = *m_state;
    if (!s.current || !s.stream)
        return;
    s.current->type = type;
    // The offset must be taken before the bytes are put. A second write to the same element
    // replaces its type and offset, and the earlier bytes stay in the file with no node naming
    // them.
    s.current->value = s.Offset();
    s.Put(bytes, count);
}

void CXBinStoreArchive::Write(unsigned char value)
{
    WriteValue(BinType::UnsignedChar, &value, sizeof value);
}
void CXBinStoreArchive::Write(char value)
{
    WriteValue(BinType::Char, &value, sizeof value);
}
void CXBinStoreArchive::Write(short value)
{
    WriteValue(BinType::Short, &value, sizeof value);
}
void CXBinStoreArchive::Write(unsigned short value)
{
    WriteValue(BinType::UnsignedShort, &value, sizeof value);
}
void CXBinStoreArchive::Write(unsigned int value)
{
    WriteValue(BinType::UnsignedInt, &value, sizeof value);
}
void CXBinStoreArchive::Write(int value)
{
    WriteValue(BinType::Int, &value, sizeof value);
}
void CXBinStoreArchive::Write(float value)
{
    WriteValue(BinType::Float, &value, sizeof value);
}
void CXBinStoreArchive::Write(double value)
{
    WriteValue(BinType::Double, &value, sizeof value);
}

void CXBinStoreArchive::Write(const std::string& text)
{
    std::u16string units = Utf8ToUtf16Replacing(text);
    // The node records where the text starts but not its length, so the zero has to mark the end.
    units.push_back(u'\0');
    WriteValue(BinType::String, units.data(), units.size() * sizeof(char16_t));
}

void CXBinStoreArchive::WriteBin(const void* bytes, std::size_t count)
{
    WriteValue(BinType::Binary, bytes, count);
}

std::uint16_t CXBinStoreArchive::GetClassDataType(const CXObject& object)
{
    State& s = *m_state;
    const CRuntimeClass* cls = object.GetRuntimeClass();
    // Looked up by the address of the runtime class first and by name after that, so two
    // descriptors with the same name share one id.
    if (const auto cached = s.classCache.find(cls); cached != s.classCache.end())
        return cached->second;
    const std::string_view name = cls->ClassName();
    auto known = s.classes.find(name);
    if (known == s.classes.end()) {
        // The increment after 65535 wraps to 0, which marks the ids as used up.
        if (s.nextClassId == 0)
            throw CArchiveException(CArchiveException::badIndex, "the archive holds too many classes");
        if (name.size() > BinMaxNameLength)
            throw CArchiveException(CArchiveException::badIndex, "a class name is longer than 100 characters");
        known = s.classes.emplace(std::string(name), CClassDefinition{}).first;
        known->second.id = s.nextClassId++;
        known->second.name = std::string(name);
        s.classById.emplace(known->second.id, &known->second);
    }
    s.classCache.emplace(cls, known->second.id);
    return known->second.id;
}

void CXBinStoreArchive::WriteObjectNode(CXObject& object)
{
    State& s = *m_state;
    if (!s.current)
        return;
    bool isNew = false;
    s.current->type = GetClassDataType(object);
    // The object gets its number before it serializes itself, so a pointer back to it from inside
    // finds that number and does not recurse. An object met again stores its type and number
    // alone.
    s.current->value = NumberObject(&object, isNew);
    if (isNew)
        object.Serialize(*this);
}

void CXBinStoreArchive::Write(CXObject& object)
{
    WriteObjectNode(object);
}

void CXBinStoreArchive::Write(CXObject* object)
{
    if (object) {
        WriteObjectNode(*object);
    } else if (m_state->current) {
        // A null pointer lives in the tree alone; no data bytes are written for it.
        m_state->current->type = BinType::NullObject;
        m_state->current->value = 0;
    }
}

void CXBinStoreArchive::Finalize()
{
    State& s = *m_state;
    if (!s.stream || s.finalized)
        return;
    // Set before the attempt, so that the destructor does not try again after a failure.
    s.finalized = true;
    try {
        s.Complete();
    } catch (...) {
        s.Abandon();
        throw;
    }
}

} // namespace corvantia
