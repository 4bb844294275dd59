/*
 * Keeps points in order in a vector of unique_ptr, so a point's address survives insertion,
 * reversal and the removal of its neighbours. Calls that name a point find it through IndexOf, a
 * linear search that compares addresses, not contents. Inserting moves ownership into the list,
 * and the removing calls move it back out to the caller. The raw pointers handed out do not own
 * anything and end with the point.
 */
#include "stitches/points/DigitizePointList.h"

#include "platform/serial/Archive.h"

#include <algorithm>

namespace corvantia {

// The copies have new addresses, so a point of this list is not found by IndexOf in the clone.
DigitizePointList DigitizePointList::Clone() const
{
    DigitizePointList copy;
    copy.m_points.reserve(m_points.size());
    for (const auto& point : m_points)
        copy.m_points.push_back(std::make_unique<DigitizePoint>(*point));
    return copy;
}

int DigitizePointList::IndexOf(const DigitizePoint* point) const
{
    for (std::size_t i = 0; i < m_points.size(); ++i)
        if (m_points[i].get() == point)
            return static_cast<int>(i);
    return -1;
}

DigitizePoint* DigitizePointList::Previous(const DigitizePoint* point) const
{
    const int index = IndexOf(point);
    // Index 0 has no predecessor and -1 means not found; one test covers both.
    return index > 0 ? m_points[index - 1].get() : nullptr;
}

DigitizePoint* DigitizePointList::Next(const DigitizePoint* point) const
{
    const int index = IndexOf(point);
    // The -1 must be ruled out first: -1 + 1 is 0, which would answer the first point for a point
    // that is not in the list.
    return index >= 0 && index + 1 < static_cast<int>(m_points.size()) ? m_points[index + 1].get() : nullptr;
}

DigitizePoint* DigitizePointList::Append(std::unique_ptr<DigitizePoint> point)
{
    m_points.push_back(std::move(point));
    return m_points.back().get();
}

DigitizePoint* DigitizePointList::Append(const CPoint2D& position, short kind)
{
    return Append(std::make_unique<DigitizePoint>(position, kind));
}

DigitizePoint* DigitizePointList::InsertAt(std::size_t index, std::unique_ptr<DigitizePoint> point)
{
    // An index past the end appends: 9 in a list of 3 becomes 3.
    index = std::min(index, m_points.size());
    return m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(index), std::move(point))->get();
}

DigitizePoint* DigitizePointList::InsertBefore(const DigitizePoint* before, std::unique_ptr<DigitizePoint> point)
{
    const int index = IndexOf(before);
    // A point that is not found as the marker puts the new one at the end.
    return InsertAt(index < 0 ? m_points.size() : static_cast<std::size_t>(index), std::move(point));
}

std::unique_ptr<DigitizePoint> DigitizePointList::Remove(const DigitizePoint* point)
{
    const int index = IndexOf(point);
    if (index < 0)
        return nullptr;
    // Ownership is taken before the erase, which would otherwise destroy the point.
    auto taken = std::move(m_points[index]);
    m_points.erase(m_points.begin() + index);
    return taken;
}

std::unique_ptr<DigitizePoint> DigitizePointList::RemoveBack()
{
    if (m_points.empty())
        return nullptr;
    auto taken = std::move(m_points.back());
    m_points.pop_back();
    return taken;
}

void DigitizePointList::Reverse()
{
    std::reverse(m_points.begin(), m_points.end());
}

void DigitizePointList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(m_points.size());
        for (const auto& point : m_points)
            ar.WriteObject(point.get());
        return;
    }
    // A class tag or reference takes at least two bytes.
    const std::size_t count = ar.ReadCount(2);
    // Reading goes into a separate vector, so an exception midway frees the points read so far and
    // leaves m_points as it was.
    std::vector<std::unique_ptr<DigitizePoint>> loaded;
    loaded.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<DigitizePoint> point(ar.ReadOwnedObjectOf<DigitizePoint>());
        if (!point)
            throw CArchiveException(CArchiveException::badClass, "point list holds an empty entry");
        loaded.push_back(std::move(point));
    }
    // The previous points are destroyed here; pointers to them must not be used after a load.
    m_points = std::move(loaded);
}

void ResetNodeKinds(DigitizePointList& list)
{
    for (DigitizePoint* point : list)
        if (IsResettableNodeKind(point->GetType()))
            point->SetType(PointKind::Corner);
}

} // namespace corvantia
