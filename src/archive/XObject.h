#pragma once

#include "platform/serial/Object.h"

#include <climits>
#include <cstdint>
#include <string>

namespace corvantia {

class CXArchive;
class CXObject;

/// The position of a walk through an object tree, as the object tree of the window shows it. A plain value: it owns
/// nothing, and the meaning of its walk-state words belongs to the class that owns the node.
class COutlineIterator {
public:
    constexpr COutlineIterator() = default;
    COutlineIterator(const COutlineIterator&) = default;
    constexpr virtual ~COutlineIterator() = default;
    virtual COutlineIterator& operator=(const COutlineIterator& other);

    void SetNull() { *this = NullIterator; }
    /// True when the iterator denotes a node: an object, a list position, an index or a step is set.
    bool IsValid() const;
    /// The next sibling node, or a null iterator at the end (a null receiver becomes null itself).
    virtual COutlineIterator GetNext();
    virtual COutlineIterator GetFirstChildIterator() const;
    /// The node's text in the object tree; empty for a null iterator.
    virtual std::string GetTreeTitle(CXObject* context) const;

    bool operator==(const COutlineIterator& other) const;

    static const COutlineIterator NullIterator;

    CXObject* m_pObject = nullptr;
    std::int32_t m_nAux1 = 0;
    void* m_pos = nullptr;
    std::int32_t m_nIndex = INT_MAX;
    /// -1 in a start iterator denotes the object itself; owners number their child steps otherwise.
    std::int32_t m_nStep = INT_MAX;
    std::int32_t m_nMode = 0;
    std::int32_t m_nAux2 = 0;
    std::int32_t m_nAux3 = 0;
    std::int32_t m_nAux4 = 0;
    void* m_pColorInfo = nullptr;
};

/// The root of every persistent design object: keyed serialisation through a `CXArchive`, a bit-coded object type,
/// equality, and a generic tree walk. The base exchanges nothing, has no type (-1) and no children.
class CXObject : public CObject {
public:
    CXObject() = default;
    CXObject(const CXObject&) = default;
    CXObject& operator=(const CXObject&) = default;
    ~CXObject() override = default;

    using CObject::Serialize;
    /// Declares, stores or loads the object's values by key; the archive's direction decides which. True when the
    /// object exchanged its values.
    virtual bool Serialize(CXArchive& ar);
    virtual bool Equals(const CXObject& other) const;
    virtual int ObjectType() const;
    virtual COutlineIterator GetOutlineStartIterator();
    virtual COutlineIterator GetNextChild(COutlineIterator& it);
    virtual COutlineIterator GetFirstChildIterator(const COutlineIterator& it);
    virtual std::string GetTreeTitle(CXObject* context);
};

} // namespace corvantia
