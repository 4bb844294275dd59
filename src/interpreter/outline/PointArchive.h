#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

namespace corvantia {
class CArchive;
}

namespace corvantia::interpreter {

class CDPoint;

/// The points that one load creates. The archive makes a point where it first meets it, inside whatever refers
/// to it; the pool holds them until the outline set that loads checks them and takes them over, and deletes those
/// it still holds when it goes, so a load that fails leaks nothing.
class PointPool {
public:
    PointPool();
    ~PointPool();
    PointPool(const PointPool&) = delete;
    PointPool& operator=(const PointPool&) = delete;

    void Adopt(CDPoint* point);
    bool Holds(const CDPoint* point) const { return m_points.contains(point); }
    std::size_t Size() const { return m_points.size(); }
    /// Gives up ownership of every point: the caller has placed each one with its owner.
    void ReleaseAll() { m_points.clear(); }

private:
    std::unordered_set<const CDPoint*> m_points;
    std::vector<CDPoint*> m_order;
};

/// Makes the pool the one that new points go to while it is in scope on this thread.
class PointPoolScope {
public:
    explicit PointPoolScope(PointPool& pool);
    ~PointPoolScope();
    PointPoolScope(const PointPoolScope&) = delete;
    PointPoolScope& operator=(const PointPoolScope&) = delete;

private:
    PointPool* m_previous;
};

/// The pool that new points go to on this thread, or null.
PointPool* PointPoolInScope();

/// Writes a point as an object reference: the whole point the first time, with every point it reaches that is
/// new too, without recursion however long its rings and link chains are.
void WritePointReference(CArchive& ar, const CDPoint* point);
/// Reads a point reference; a new point goes to the pool in scope. Raises an archive exception when a new point
/// arrives with no pool in scope, so that nothing is left without an owner.
CDPoint* ReadPointReference(CArchive& ar);

/// A point list in the class library's object-array form: a count, then each point as a reference.
void WritePointArray(CArchive& ar, const std::vector<CDPoint*>& points);
void ReadPointArray(CArchive& ar, std::vector<CDPoint*>& points);

/// Writes or reads the fields of a point whose object tag is already written or read.
void WritePointFields(CArchive& ar, const CDPoint& point);
void ReadPointFields(CArchive& ar, CDPoint& point);

} // namespace corvantia::interpreter
