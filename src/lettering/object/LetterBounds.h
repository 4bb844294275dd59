#pragma once

#include "geometry/points/Rect2D.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace corvantia {

/// The union of rectangles given in either y order, kept with the smaller x and y first.
class LetterBounds {
public:
    void Add(const CRect2D& rect)
    {
        const double low = std::min(rect.top, rect.bottom);
        const double high = std::max(rect.top, rect.bottom);
        const double left = std::min(rect.left, rect.right);
        const double right = std::max(rect.left, rect.right);
        m_rect = m_any ? CRect2D(std::min(m_rect.left, left), std::max(m_rect.right, right), std::min(m_rect.top, low),
                     std::max(m_rect.bottom, high))
                       : CRect2D(left, right, low, high);
        m_any = true;
    }
    bool Any() const { return m_any; }
    /// Left, right, then the lowest and the highest y.
    const CRect2D& Rect() const { return m_rect; }
    /// The union as a design object answers for its bounds: the highest y on top.
    CRect2D DesignRect() const { return {m_rect.left, m_rect.right, m_rect.bottom, m_rect.top}; }

private:
    CRect2D m_rect;
    bool m_any = false;
};

class COutlines;

/// The extent of the objects' outlines as they lie, from their wireframes at full precision: the box a letter
/// is laid out by. Each object's wireframe is brought up to date on the way.
LetterBounds MeasureOutlines(const std::vector<std::unique_ptr<COutlines>>& objects);

} // namespace corvantia
