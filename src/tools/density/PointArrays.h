#pragma once

#include "tools/geometry/PlaneGeometry.h"

#include "platform/numbers/Rounding.h"
#include "platform/serial/Object.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

namespace corvantia::tools::density {

/// A growable array that grows by 50 elements at a time and owns its block. `Add` skips an element that equals
/// the last one when `SkipsRepeats` holds for the element type.
template <typename Element> class GrowingArray {
public:
    static constexpr std::int32_t kGrowth = 50;

    GrowingArray() = default;
    explicit GrowingArray(std::int32_t capacity) { Reset(capacity); }
    GrowingArray(const GrowingArray&) = delete;
    GrowingArray& operator=(const GrowingArray&) = delete;

    void Add(const Element& element)
    {
        if (m_count == m_capacity)
            Grow();
        if (m_count > 0 && IsRepeat(m_items[m_count - 1], element))
            return;
        m_items[m_count++] = element;
    }
    /// Drops the elements and allocates room for n.
    void Reset(std::int32_t capacity)
    {
        RemoveAll();
        if (capacity <= 0)
            return;
        m_items = std::make_unique<Element[]>(std::size_t(capacity));
        m_capacity = capacity;
    }
    void RemoveAll()
    {
        m_items.reset();
        m_count = 0;
        m_capacity = 0;
    }
    /// Element i, the last one past the end, or null when the array is empty.
    Element* GetAt(std::int32_t i)
    {
        return m_count == 0 ? nullptr : &m_items[i >= 0 && i < m_count ? i : m_count - 1];
    }
    const Element* GetAt(std::int32_t i) const { return const_cast<GrowingArray*>(this)->GetAt(i); }
    const Element& operator[](std::int32_t i) const { return m_items[i]; }
    Element& operator[](std::int32_t i) { return m_items[i]; }
    void SetCount(std::int32_t n) { m_count = std::max<std::int32_t>(0, std::min(m_capacity, n)); }
    std::int32_t GetCount() const { return m_count; }
    std::int32_t GetCapacity() const { return m_capacity; }

private:
    /// Two points within this much in both coordinates are one double point.
    static constexpr double kSamePoint = 1e-6;

    static bool IsRepeat(const Element& last, const Element& next)
    {
        if constexpr (std::is_same_v<Element, IntPoint>)
            return last == next;
        else if constexpr (std::is_same_v<Element, PlanePoint>)
            return std::fabs(last.x - next.x) <= kSamePoint && std::fabs(last.y - next.y) <= kSamePoint;
        else
            return false;
    }

    void Grow()
    {
        auto block = std::make_unique<Element[]>(std::size_t(m_capacity) + kGrowth);
        std::copy(m_items.get(), m_items.get() + m_count, block.get());
        m_items = std::move(block);
        m_capacity += kGrowth;
    }

    std::int32_t m_count = 0;
    std::int32_t m_capacity = 0;
    std::unique_ptr<Element[]> m_items;
};

/// An opaque 24-byte record, copied as a block.
struct CoupleRecord {
    std::array<std::uint8_t, 24> bytes{};
};

/// What the two point arrays add to the growing array: moving, mirroring, rotating and scaling all points.
template <typename Point> class PointArray : public GrowingArray<Point> {
public:
    using GrowingArray<Point>::GrowingArray;

    void MovePoints(Point to, Point from)
    {
        for (std::int32_t i = 0; i < this->GetCount(); ++i) {
            (*this)[i].x += to.x - from.x;
            (*this)[i].y += to.y - from.y;
        }
    }
    /// Mirrors every point after the first about the vertical line through the first.
    void MirrorPoints()
    {
        for (std::int32_t i = 1; i < this->GetCount(); ++i)
            (*this)[i].x = 2 * (*this)[0].x - (*this)[i].x;
    }
    /// Turns the points counter-clockwise about the centre, or about the first point when there is none.
    void RotatePoints(double angle, const IntPoint* centre)
    {
        if (this->GetCount() == 0)
            return;
        const PlanePoint about = centre ? ToPlane(*centre) : PlanePoint{double((*this)[0].x), double((*this)[0].y)};
        for (std::int32_t i = centre ? 0 : 1; i < this->GetCount(); ++i) {
            double x = (*this)[i].x, y = (*this)[i].y;
            RotateAbout(x, y, about, angle);
            (*this)[i] = Stored(x, y);
        }
    }
    /// Scales about the first point.
    void ScalePoints(double sx, double sy)
    {
        if (this->GetCount() == 0)
            return;
        const Point first = (*this)[0];
        for (std::int32_t i = 0; i < this->GetCount(); ++i)
            (*this)[i] = Stored((*this)[i].x * sx, (*this)[i].y * sy);
        MovePoints(first, (*this)[0]);
    }

private:
    static Point Stored(double x, double y)
    {
        if constexpr (std::is_integral_v<decltype(Point::x)>)
            return {TruncateToInt(x), TruncateToInt(y)};
        else
            return {x, y};
    }
};

/// Integer points; `Add` skips an exact repeat.
class CPntArray final : public CObject, public PointArray<IntPoint> {
public:
    using PointArray::PointArray;
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;
};

/// Bytes.
class CBtArray final : public CObject, public GrowingArray<std::uint8_t> {
public:
    using GrowingArray::GrowingArray;
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;
};

/// Double points; `Add` skips a point within 1e-6 of the last in both coordinates.
class CDblPntArray final : public CObject, public PointArray<PlanePoint> {
public:
    using PointArray::PointArray;
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;

    /// The first segment from `start` on that the carrier line of `line` crosses inside the segment's box: its
    /// index with the crossing in `out`, or -1 with `out` unchanged.
    std::int32_t FindCrossing(const PlanePoint line[2], PlanePoint& out, std::int32_t start) const;
};

/// 24-byte records.
class CCplArray final : public CObject, public GrowingArray<CoupleRecord> {
public:
    using GrowingArray::GrowingArray;
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;
};

/// Makes the four arrays known by name to the class archive.
void RegisterPointArrayClasses();

} // namespace corvantia::tools::density
