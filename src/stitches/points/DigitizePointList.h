#pragma once

#include "stitches/points/DigitizePoint.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace corvantia {

class CArchive;

/// An owned list of digitised points in outline order. Points are known by address while they are
/// in the list (handles and selections refer to them), so insertion and removal never copy a point.
class DigitizePointList {
public:
    DigitizePointList() = default;
    DigitizePointList(DigitizePointList&&) noexcept = default;
    DigitizePointList& operator=(DigitizePointList&&) noexcept = default;
    /// A deep copy: every point is copied, identifiers and data included.
    DigitizePointList Clone() const;

    std::size_t size() const { return m_points.size(); }
    bool empty() const { return m_points.empty(); }
    DigitizePoint* operator[](std::size_t index) const { return m_points[index].get(); }
    DigitizePoint* front() const { return m_points.empty() ? nullptr : m_points.front().get(); }
    DigitizePoint* back() const { return m_points.empty() ? nullptr : m_points.back().get(); }

    /// Index of the point in this list, or -1.
    int IndexOf(const DigitizePoint* point) const;
    bool Contains(const DigitizePoint* point) const { return IndexOf(point) >= 0; }
    /// The point before or after the given one, or null at either end or when it is not in the list.
    DigitizePoint* Previous(const DigitizePoint* point) const;
    DigitizePoint* Next(const DigitizePoint* point) const;

    DigitizePoint* Append(std::unique_ptr<DigitizePoint> point);
    DigitizePoint* Append(const CPoint2D& position, short kind);
    DigitizePoint* InsertAt(std::size_t index, std::unique_ptr<DigitizePoint> point);
    DigitizePoint* InsertBefore(const DigitizePoint* before, std::unique_ptr<DigitizePoint> point);
    /// Takes the point out of the list and hands it to the caller; null when it is not in the list.
    std::unique_ptr<DigitizePoint> Remove(const DigitizePoint* point);
    std::unique_ptr<DigitizePoint> RemoveBack();
    void clear() { m_points.clear(); }
    void Reverse();

    /// Stores or loads the list as an object list: a count, then each point through the object mechanism.
    void Serialize(CArchive& ar);

    /// Walks the points in order as plain pointers; the list keeps owning them.
    class iterator {
    public:
        using Base = std::vector<std::unique_ptr<DigitizePoint>>::const_iterator;
        using value_type = DigitizePoint*;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        explicit iterator(Base base) : m_base(base) { }
        DigitizePoint* operator*() const { return m_base->get(); }
        iterator& operator++()
        {
            ++m_base;
            return *this;
        }
        iterator operator++(int)
        {
            iterator old = *this;
            ++m_base;
            return old;
        }
        bool operator==(const iterator& other) const { return m_base == other.m_base; }

    private:
        Base m_base;
    };
    iterator begin() const { return iterator(m_points.begin()); }
    iterator end() const { return iterator(m_points.end()); }

private:
    std::vector<std::unique_ptr<DigitizePoint>> m_points;
};

/// Every node of a special kind that older objects carry becomes a plain corner.
void ResetNodeKinds(DigitizePointList& list);

} // namespace corvantia
