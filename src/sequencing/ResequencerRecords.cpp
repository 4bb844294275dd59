/*
 * Holds the small operations on the graph's records: relations, heap keys, nodes, edges and the
 * ownership of outline objects. Nodes belong to m_nodeStore and edges to Edges, while everything
 * else refers to them by plain pointers that ClearGraph drops together. Changes made through
 * NewNode, NewEdge and ClearGraph are reported with GraphChanged, because ShortestPaths works on a
 * cached copy of the edges.
 */
#include "sequencing/Resequencer.h"

#include "geometry/paths/MeasuredPath.h"
#include "objects/core/Outlines.h"

#include <algorithm>

namespace corvantia {

namespace {

/// The shortest length and the lowest cost an edge can have, so that no path is free.
constexpr double kMinimumEdgeLength = 0.01;

} // namespace

// The comparisons are strict, so rectangles that only touch do not intersect: a right side of 10
// against a left side of 10 gives 10 < 10, which is false. A rectangle without width or height
// intersects nothing.
bool CWFResequencer::IntRect::Intersects(const IntRect& other) const
{
    return std::max(left, other.left) < std::min(right, other.right)
        && std::max(top, other.top) < std::min(bottom, other.bottom);
}

bool CWFResequencer::CRelation::Contains(const CWFObject* object) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [object](const auto& e) { return e.first == object; });
}

// An object that is already present keeps its first value. The false result also ends the
// recursion that closes the relations.
bool CWFResequencer::CRelation::Add(CWFObject* object, int value)
{
    if (Contains(object))
        return false;
    m_entries.emplace_back(object, value);
    return true;
}

int CWFResequencer::CRelation::ValueOf(const CWFObject* object) const
{
    for (const auto& [member, value] : m_entries)
        if (member == object)
            return value;
    // An absent object gives the same 0 as one stored with the value 0; Contains tells them apart.
    return 0;
}

void CWFResequencer::CHeapNode::Assign(const CFibHeapNode& other)
{
    // The cast is unchecked, so a heap that uses these nodes must hold nothing but CHeapNode.
    const auto& node = static_cast<const CHeapNode&>(other);
    Owner = node.Owner;
    Key = node.Key;
}

bool CWFResequencer::CHeapNode::IsEqual(const CFibHeapNode& other) const
{
    return Key == static_cast<const CHeapNode&>(other).Key;
}

bool CWFResequencer::CHeapNode::IsLess(const CFibHeapNode& other) const
{
    return Key < static_cast<const CHeapNode&>(other).Key;
}

CWFResequencer::CWFOutlines::CWFOutlines() = default;
CWFResequencer::CWFOutlines::~CWFOutlines() = default;

void CWFResequencer::CNodes::RemoveEdge(const CEdges* edge)
{
    std::erase(Edges, edge);
}

CWFResequencer::CEdges::CEdges(CNodes* a, CNodes* b, int penalised, CPoint2D pointA, CPoint2D pointB)
{
    Set(a, b, penalised, pointA, pointB);
}

CWFResequencer::CEdges::CEdges(const CEdges& other)
{
    // Set enters the copy in the edge lists of both nodes, so copying an edge adds a parallel one
    // to the graph. Cost and Length are then taken over, as they may differ from what Set
    // computes.
    Set(other.NodeA, other.NodeB, other.Penalised, other.PointA, other.PointB);
    Cost = other.Cost;
    Length = other.Length;
}

// Registers this edge's address with both nodes, so the edge must not move afterwards; NewEdge
// therefore allocates each one separately. Coincident points give a length and cost of 0.01, the
// cost then multiplied by kJumpFactor if penalised. A length of 0.004 stays as it is, but costs
// 0.01.
void CWFResequencer::CEdges::Set(CNodes* a, CNodes* b, int penalised, CPoint2D pointA, CPoint2D pointB)
{
    Length = pointA.Distance(pointB);
    if (Length == 0.0)
        Length = kMinimumEdgeLength;
    Cost = std::max(Length, kMinimumEdgeLength);
    if (penalised)
        Cost *= kJumpFactor;
    NodeA = a;
    NodeB = b;
    Penalised = penalised;
    if (a)
        a->Edges.push_back(this);
    if (b)
        b->Edges.push_back(this);
    PointA = pointA;
    PointB = pointB;
}

CPoint2D CWFResequencer::CEdges::GetEndPoint(const CWFObject* object) const
{
    // PointB is also the answer when the object owns neither end, and PointA when it owns both.
    return NodeA && NodeA->Owner == object ? PointA : PointB;
}

COutlines* CWFResequencer::CWFObject::FirstObject() const
{
    return OutlinesList.empty() ? nullptr : OutlinesList.front()->Object;
}

CWFResequencer::CWFResequencer() : m_random(kResequenceSeed)
{
}

CWFResequencer::~CWFResequencer()
{
    // The objects point into the records of Outlines, so they go first.
    ClearGraph();
    Outlines.clear();
}

void CWFResequencer::ClearGraph()
{
    Objects.clear();
    Edges.clear();
    Nodes.clear();
    m_nodeStore.clear();
    ObjectEdges.clear();
    ObjectNodes.clear();
    NodeCount = 0;
    GraphChanged();
}

CWFResequencer::CNodes* CWFResequencer::NewNode(CWFObject* owner, const CPoint2D& position)
{
    auto node = std::make_unique<CNodes>();
    node->Owner = owner;
    node->Position = position;
    node->HeapNode.Owner = node.get();
    // The node enters only the store here. ShortestPaths does not follow its edges until it stands
    // in Nodes at its Index and in a list of ObjectNodes.
    m_nodeStore.push_back(std::move(node));
    GraphChanged();
    return m_nodeStore.back().get();
}

CWFResequencer::CEdges* CWFResequencer::NewEdge(
    CNodes* a, CNodes* b, int penalised, const CPoint2D& pointA, const CPoint2D& pointB)
{
    Edges.push_back(std::make_unique<CEdges>(a, b, penalised, pointA, pointB));
    GraphChanged();
    return Edges.back().get();
}

bool CWFResequencer::IsRunLike(int typeCode)
{
    return typeCode == kWalkCode || typeCode == kLetteringCode;
}

// Copies the record's values but keeps a plain pointer to the record, which must outlive the
// wrapper.
std::unique_ptr<CWFResequencer::CWFObject> CWFResequencer::WrapRecord(CWFOutlines* record) const
{
    auto object = std::make_unique<CWFObject>();
    object->OutlinesList.push_back(record);
    object->Segments = record->Segments;
    object->TypeCode = record->TypeCode;
    object->Start = record->Start;
    object->End = record->End;
    object->ColourGroup = record->ColourGroup;
    object->Bounds = record->Bounds;
    return object;
}

COutlines* CWFResequencer::Keep(std::unique_ptr<COutlines> object)
{
    COutlines* kept = object.get();
    if (!kept)
        return nullptr;
    m_ownedIndex[kept] = m_owned.size();
    m_owned.push_back(std::move(object));
    return kept;
}

void CWFResequencer::Destroy(COutlines* object)
{
    const auto found = m_ownedIndex.find(object);
    if (found == m_ownedIndex.end())
        return;
    // The emptied slot stays in m_owned, since removing it would shift the positions that
    // m_ownedIndex holds for later objects. Take leaves its slot in the same way.
    m_owned[found->second].reset();
    m_ownedIndex.erase(found);
}

std::unique_ptr<COutlines> CWFResequencer::Take(COutlines* object)
{
    const auto found = m_ownedIndex.find(object);
    if (found == m_ownedIndex.end())
        return nullptr;
    std::unique_ptr<COutlines> taken = std::move(m_owned[found->second]);
    m_ownedIndex.erase(found);
    return taken;
}

} // namespace corvantia
