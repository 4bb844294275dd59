/*
 * Checks how an archive writes classes, objects and references to a byte stream and reads them
 * back. Small test classes supply the object graphs; Store writes two objects into memory, and
 * LoadFails reads one back and reports why it was refused. Classes and objects share one numbering
 * in a stream, so a later mention of either is a short reference to an earlier entry. Much of the
 * checking concerns ownership: what a reference may still name once its object was skipped, freed
 * or given an owner. Tests register the classes they expect to load before reading them.
 */
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "platform/serial/Object.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>

namespace corvantia {
namespace {

/// A small persistent class with a shared child, as design objects hold them. A child that the stream holds first
/// here has no other owner, so the node keeps it.
class Node : public CObject {
public:
    int value = 0;
    std::string name;
    Node* child = nullptr;
    // Stays empty when the child came as a reference to an object read earlier; child then merely
    // points at it. Otherwise destroying the node frees the child and whatever that child keeps in
    // turn.
    std::unique_ptr<CObject> kept;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << value << name;
            ar.WriteObject(child);
        } else {
            ar >> value >> name;
            child = static_cast<Node*>(ar.ReadReferencedObject(&classRecord, kept));
        }
    }
    static const CRuntimeClass classRecord;
};

// The versionable flag belongs to the record alone: the stream carries the bare schema 3.
const CRuntimeClass Node::classRecord{"Node", VersionableSchema | 3, &CreateInstance<Node>, &CObject::classRecord};

class Fixed : public CObject {
public:
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;
};

// Without the versionable flag a stream that says schema 2 is refused with badSchema.
const CRuntimeClass Fixed::classRecord{"Fixed", 1, &CreateInstance<Fixed>, &CObject::classRecord};

/// Reads past one object and then reads another, which may refer back into the one it dropped.
class Dropper : public CObject {
public:
    const CObject* dropped = nullptr;
    const CObject* second = nullptr;
    CObject* kept = nullptr;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.WriteObject(dropped);
            ar.WriteObject(second);
        } else {
            // The order mirrors the writing branch: dropped is skipped, second is read. If second
            // refers into the skipped object, ReadObject throws and kept stays null.
            ar.SkipObject(&Node::classRecord);
            kept = ar.ReadObject(&Node::classRecord);
        }
    }
    static const CRuntimeClass classRecord;
};

const CRuntimeClass Dropper::classRecord{"Dropper", 1, &CreateInstance<Dropper>, &CObject::classRecord};

std::vector<std::uint8_t> Store(const CObject* a, const CObject* b)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.WriteObject(a);
    ar.WriteObject(b);
    return file.Detach();
}

// Returns none when the object loads, so a test can expect success as well. A loaded object is
// freed at the end of the try block.
CArchiveException::Cause LoadFails(std::vector<std::uint8_t> bytes, const CRuntimeClass* expected = nullptr)
{
    CMemFile file(std::move(bytes));
    CArchive ar(&file, CArchive::load);
    try {
        std::unique_ptr<CObject> object(ar.ReadObject(expected));
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

TEST(ClassArchive, WritesClassOnceAndSharedObjectsByReference)
{
    ASSERT_TRUE(RegisterRuntimeClass(Node::classRecord));
    Node shared;
    shared.value = 7;
    shared.name = "é";
    Node first;
    first.child = &shared;
    // Entries are numbered as they are met: the class Node is 1, first is 2, shared is 3. Writing
    // shared again takes the two bytes 03 00, whose low byte is the last but one.
    const auto bytes = Store(&first, &shared);
    // New class tag, schema, name length, name; then the fields, then the child with a class reference.
    const std::vector<std::uint8_t> head{0xFF, 0xFF, 3, 0, 4, 0, 'N', 'o', 'd', 'e'};
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    EXPECT_EQ(bytes[bytes.size() - 2], 3) << "the last write is a back reference to the third entry";

    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<Node> a(ar.ReadObjectOf<Node>());
    ASSERT_TRUE(a && a->child);
    const Node* b = a->child;
    EXPECT_EQ(b->value, 7);
    EXPECT_EQ(b->name, "é");
    EXPECT_EQ(ar.GetObjectSchema(), 3u);
    // The object already belongs to a->kept, so the pointer is compared and not wrapped in a
    // second unique_ptr, which would delete it twice.
    EXPECT_EQ(ar.ReadObjectOf<Node>(), b);
}

TEST(ClassArchive, RefusesUnknownClassesWrongSchemasAndBrokenReferences)
{
    RegisterRuntimeClass(Node::classRecord);
    RegisterRuntimeClass(Fixed::classRecord);
    EXPECT_EQ(LoadFails({0xFF, 0xFF, 1, 0, 3, 0, 'X', 'y', 'z'}), CArchiveException::badClass);
    EXPECT_EQ(LoadFails({0xFF, 0xFF, 2, 0, 5, 0, 'F', 'i', 'x', 'e', 'd'}), CArchiveException::badSchema);
    // The same stream loads at the end of this test; the expected class Node is what makes it fail
    // here.
    EXPECT_EQ(
        LoadFails({0xFF, 0xFF, 1, 0, 5, 0, 'F', 'i', 'x', 'e', 'd'}, &Node::classRecord), CArchiveException::badClass);
    // Read low byte first, this is 0x0005, a reference to entry 5 while nothing has been read yet.
    EXPECT_EQ(LoadFails({0x05, 0x00}), CArchiveException::badIndex);
    // This is 0x8001: the high bit marks a class reference, and the rest names entry 1, which does
    // not exist yet.
    EXPECT_EQ(LoadFails({0x01, 0x80}), CArchiveException::badIndex);
    // The stream stops halfway through the two-byte schema.
    EXPECT_EQ(LoadFails({0xFF, 0xFF, 1}), CArchiveException::endOfFile);
    EXPECT_EQ(LoadFails({0xFF, 0xFF, 1, 0, 5, 0, 'F', 'i', 'x', 'e', 'd'}), CArchiveException::none);
}

TEST(ClassArchive, ASkippedObjectCannotBeReferredToLater)
{
    RegisterRuntimeClass(Node::classRecord);
    RegisterRuntimeClass(Dropper::classRecord);
    Node grandchild;
    Node child;
    child.child = &grandchild;
    // The child is the skipped object itself; the grandchild is nested in it and is freed along
    // with it through kept.
    for (const Node* second : {&child, &grandchild}) {
        Dropper dropper;
        dropper.dropped = &child;
        dropper.second = second;
        EXPECT_EQ(LoadFails(Store(&dropper, nullptr)), CArchiveException::badIndex);
    }

    // A reference to an object that has an owner already is read past and left alone.
    Node shared;
    Dropper dropper;
    dropper.dropped = &shared;
    dropper.second = &shared;
    // shared is read first and gets its owner, so both mentions inside dropper are references to
    // it.
    CMemFile file(Store(&shared, &dropper));
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<Node> owner(ar.ReadObjectOf<Node>());
    std::unique_ptr<Dropper> loaded(ar.ReadObjectOf<Dropper>());
    ASSERT_TRUE(owner && loaded);
    EXPECT_EQ(loaded->kept, owner.get());
}

TEST(ClassArchive, AnOwnedReadRefusesABackReferenceWithoutTouchingItsObject)
{
    RegisterRuntimeClass(Node::classRecord);
    Node first;
    CMemFile file(Store(&first, &first));
    CArchive ar(&file, CArchive::load);
    // The first object keeps its owner; a second owner may not name it (a freed one is refused further below).
    std::unique_ptr<Node> owner(ar.ReadOwnedObjectOf<Node>());
    try {
        ar.ReadOwnedObjectOf<Node>();
        ADD_FAILURE() << "a back reference was accepted where an object has one owner";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
    }
}

TEST(ClassArchive, AReferenceToAnObjectFreedSinceItWasReadIsRefused)
{
    RegisterRuntimeClass(Node::classRecord);
    Node grandchild;
    Node child;
    child.child = &grandchild;
    Node parent;
    parent.child = &child;
    // The parent, its child and grandchild, then references to the child and to the grandchild.
    const auto bytes = Store(&parent, &child);
    const auto deeper = Store(&parent, &grandchild);

    // Whoever frees an object that the archive read, a later reference to it points nowhere.
    for (const auto* stream : {&bytes, &deeper}) {
        CMemFile file(*stream);
        CArchive ar(&file, CArchive::load);
        std::unique_ptr<Node> a(ar.ReadObjectOf<Node>());
        ASSERT_TRUE(a && a->child && a->child->child);
        // Freeing the child frees the grandchild too, since the child keeps it. One step thus
        // covers both streams, the first ending in a reference to the child, the second in one to
        // the grandchild.
        a->kept.reset();
        a->child = nullptr;
        try {
            ar.ReadObjectOf<Node>();
            ADD_FAILURE() << "a freed object was handed out";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
        }
    }

    // A copy is not the object read, and an object may outlive its archive.
    RegisterRuntimeClass(Fixed::classRecord);
    Fixed fixed;
    // Declared outside the block so that the object outlives the archive and is freed after it.
    std::unique_ptr<Fixed> kept;
    {
        CMemFile file(Store(&fixed, &fixed));
        CArchive ar(&file, CArchive::load);
        kept.reset(ar.ReadObjectOf<Fixed>());
        ASSERT_TRUE(kept);
        // The copy has an address of its own. Destroying it must leave the entry for the original
        // in place, or the next read would fail.
        std::make_unique<Fixed>(*kept).reset();
        EXPECT_EQ(ar.ReadObjectOf<Fixed>(), kept.get());
    }
    kept.reset();
}

TEST(ClassArchive, AnObjectMadeWhereAWrittenOneWasFreedIsWrittenAsItself)
{
    RegisterRuntimeClass(Node::classRecord);
    // Both objects take the same storage, as a freed object's memory is often handed to the next one made.
    alignas(Node) unsigned char storage[sizeof(Node)];
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        Node* first = new (storage) Node;
        first->value = 1;
        ar.WriteObject(first);
        first->~Node();
        // The new node has the address of the one just destroyed. Going by address alone, the
        // archive would write a reference to the first node and the value 2 would be lost.
        Node* second = new (storage) Node;
        second->value = 2;
        ar.WriteObject(second);
        // Still the same object: a back reference.
        ar.WriteObject(second);
        second->~Node();
    }
    CMemFile input(file.Detach());
    CArchive ar(&input, CArchive::load);
    std::unique_ptr<Node> first(ar.ReadObjectOf<Node>());
    std::unique_ptr<Node> second(ar.ReadObjectOf<Node>());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->value, 1);
    EXPECT_EQ(second->value, 2);
    EXPECT_EQ(ar.ReadObjectOf<Node>(), second.get());
}

TEST(ClassArchive, CountsAndStringsAreCheckedAgainstTheBytesLeft)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteCount(3);
        ar.WriteCount(70000);
        ar << std::string(300, 'a');
    }
    // The count 3 takes two bytes. 70000 does not fit in 16 bits and takes six, a two-byte marker
    // and a four-byte value. The string has a six-byte prefix and two bytes for each of its 300
    // characters.
    EXPECT_EQ(file.GetLength(), 2u + 6u + 6u + 600u);
    file.Seek(0);
    CArchive ar(&file, CArchive::load);
    EXPECT_EQ(ar.ReadCount(), 3u);
    // The argument is the least size of an item in bytes. The two counts use up 8 of the 614
    // bytes, which leaves 606.
    EXPECT_THROW(ar.ReadCount(1), CArchiveException) << "70000 items cannot fit in 606 bytes";

    const std::vector<std::uint8_t> hugeString{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    CMemFile damaged(hugeString);
    CArchive damagedAr(&damaged, CArchive::load);
    std::string text;
    EXPECT_THROW(damagedAr >> text, CArchiveException);

    // The first byte is the length, 3, with no marker for wide text before it. Byte 0x80 is the
    // euro sign in Windows-1252, hence U+20AC.
    CMemFile narrow(std::vector<std::uint8_t>{3, 'a', 0x80, 'b'});
    CArchive narrowAr(&narrow, CArchive::load);
    narrowAr >> text;
    EXPECT_EQ(text, "a\u20ACb") << "8-bit text is read as Windows-1252";
}

TEST(ClassArchive, DownLevelTablesChooseTheStoredSchema)
{
    // Version -1 asks for the record's own schema, 9 without the flag. Other versions index the
    // table, and 6 lies past its three entries, so it takes the last one.
    static constexpr std::uint16_t table[]{0xFFFF, 4, 5};
    const CRuntimeClass versioned{"Versioned", VersionableSchema | 9, nullptr, nullptr, table};
    EXPECT_EQ(versioned.StoreSchema(-1), 9u);
    EXPECT_EQ(versioned.StoreSchema(0), 0xFFFFu);
    EXPECT_EQ(versioned.StoreSchema(1), 4u);
    EXPECT_EQ(versioned.StoreSchema(6), 5u) << "a newer older version takes the last entry";
}

} // namespace
} // namespace corvantia
