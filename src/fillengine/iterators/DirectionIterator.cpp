/*
 * Serves two small data sources through the indexed calls of a polygon iterator, so that a caller
 * reads both as objects, outlines and points. The direction side looks through a pointer at lists
 * held elsewhere, so a change there shows at the next call; the splice side reads records it holds
 * itself. In both, the point call checks its indexes before it touches the data, and throws
 * std::invalid_argument when one misses.
 */
#include "fillengine/iterators/DirectionIterator.h"

#include <stdexcept>

namespace corvantia {

CDirectionIterator::CDirectionIterator(CDirectionLines::State* lines) : m_lines(lines)
{
}

CDirectionIterator::~CDirectionIterator() = default;

const std::vector<std::vector<CPoint2D>>* CDirectionIterator::List(int object) const
{
    if (object == 0)
        return &m_lines->lines;
    if (object == 1)
        return &m_lines->lines1;
    // Null marks an unknown object: the outline count turns it into 0, the point count into an
    // exception.
    return nullptr;
}

int CDirectionIterator::GetNumObjects() const
{
    return (m_lines->lines.empty() ? 0 : 1) + (m_lines->lines1.empty() ? 0 : 1);
}

int CDirectionIterator::GetNumOutlines(int object) const
{
    const auto* list = List(object);
    return list ? static_cast<int>(list->size()) : 0;
}

int CDirectionIterator::GetNumOutlinePoints(int object, int outline) const
{
    const auto* list = List(object);
    if (!list || outline < 0 || outline >= static_cast<int>(list->size()))
        throw std::invalid_argument("direction line out of range");
    return static_cast<int>((*list)[outline].size());
}

void CDirectionIterator::GetPoint(
    int object, int outline, int point, double& x, double& y, unsigned*, unsigned*, unsigned*, unsigned*) const
{
    // The count call vets object and outline and throws first, so List cannot be null in the read
    // below.
    if (point < 0 || point >= GetNumOutlinePoints(object, outline))
        throw std::invalid_argument("direction point out of range");
    const CPoint2D& p = (*List(object))[outline][point];
    x = p.x;
    y = p.y;
}

CSpliceIterator::~CSpliceIterator() = default;

const SpliceStruct& CSpliceIterator::Record(int object) const
{
    if (object < 0 || object >= static_cast<int>(m_splices.size()))
        throw std::invalid_argument("splice proposal out of range");
    return m_splices[object];
}

int CSpliceIterator::GetNumObjects() const
{
    return static_cast<int>(m_splices.size());
}

int CSpliceIterator::GetNumOutlines(int object) const
{
    return Record(object).pointCount / 2;
}

int CSpliceIterator::GetNumOutlinePoints(int, int) const
{
    return 2;
}

void CSpliceIterator::GetPoint(
    int object, int outline, int point, double& x, double& y, unsigned*, unsigned*, unsigned*, unsigned*) const
{
    const SpliceStruct& record = Record(object);
    // The lines lie end to end in one array: outline 1, point 0 is index 2. The limit of 1 on
    // point keeps outline 0, point 2 from reading that same entry.
    const int index = 2 * outline + point;
    if (outline < 0 || point < 0 || point > 1 || index >= record.pointCount)
        throw std::invalid_argument("splice point out of range");
    x = record.points[index].x;
    y = record.points[index].y;
}

} // namespace corvantia
