/*
 * Reads whatever a keyed archive holds, in two passes over the same root. The first reads the root
 * into a Probe, which asks for fixed keys, may create further objects from the data and walks the
 * remaining elements; the second walks the root's children again without an object. Created
 * objects collect in one shared set, which WalkArchive empties before it returns.
 */
#include "archive/ArchiveWalk.h"

#include "archive/XArchive.h"
#include "archive/XObject.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace corvantia {

namespace {

constexpr int MaxWalkDepth = 64;

/// Objects that reads created; a damaged file may link them in any graph, so they are freed together at the end.
std::set<CXObject*> created;

// Asks for the current element as each type in turn, whatever type was stored, so that mismatched
// reads are tried as well.
void ReadEveryKind(CXArchive& ar)
{
    int i = 0;
    unsigned int u = 0;
    short s = 0;
    unsigned short us = 0;
    char c = 0;
    unsigned char uc = 0;
    float f = 0;
    double d = 0;
    long l = 0;
    std::string text;
    ar.Read(i);
    ar.Read(u);
    ar.Read(s);
    ar.Read(us);
    ar.Read(c);
    ar.Read(uc);
    ar.Read(f);
    ar.Read(d);
    ar.Read(l);
    ar.Read(text);
}

void Walk(CXArchive& ar, int depth);

/// An object that reads a few fixed keys and walks the rest.
class Probe : public CXObject {
public:
    int depth = 0;
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    bool Serialize(CXArchive& ar) override
    {
        std::vector<std::uint8_t> block;
        ar.ValueBin("Blob", block);
        CStringArray strings;
        if (ar.ObjectBegin("Strings")) {
            ar.Exchange(strings);
            ar.ObjectEnd();
        }
        if (depth < MaxWalkDepth) {
            CXObject* child = nullptr;
            // Several links may lead to the same object; the set holds it once, so it is deleted
            // once.
            if (ar.Value("Child", child) && child)
                created.insert(child);
        }
        Walk(ar, depth + 1);
        return true;
    }
    static const CRuntimeClass classRecord;
};

const CRuntimeClass Probe::classRecord{"Probe", VersionableSchema | 1, &CreateInstance<Probe>, &CObject::classRecord};

void Walk(CXArchive& ar, int depth)
{
    // Nesting comes from the input, so the recursion needs a bound to protect the stack.
    if (depth > MaxWalkDepth)
        return;
    ar.GetCurrentChildrenCount();
    for (std::string name = ar.BeginFirstChild(); !name.empty(); name = ar.NextElement()) {
        ReadEveryKind(ar);
        std::size_t size = 0;
        ar.ReadBin(nullptr, size);
        Walk(ar, depth + 1);
        // Closes the child before NextElement moves on to its sibling.
        ar.ObjectEnd();
    }
}

} // namespace

void WalkArchive(CXArchive& ar)
{
    // Must come before the reading, because objects are created by looking up their class name.
    RegisterRuntimeClass(Probe::classRecord);
    if (!ar.ObjectBegin("Root"))
        return;
    Probe probe;
    ar.Read(probe);
    ar.ResetCurrIter();
    Walk(ar, 0);
    ar.ObjectEnd();
    // A link in the data may lead back to this probe, which is on the stack and must not be
    // deleted.
    created.erase(&probe);
    for (CXObject* object : created)
        delete object;
    // The set outlives the call; pointers left in it would be deleted again on the next input.
    created.clear();
}

} // namespace corvantia
