#pragma once

#include "interpreter/picture/ReducedImage.h"

#include <vector>

namespace corvantia::interpreter {

/// A closed polygon over the pixels of a picture, filled by the winding rule: a pixel lies inside when the
/// polygon winds round its centre.
class PixelPolygon {
public:
    explicit PixelPolygon(std::vector<PixelPoint> corners);

    bool Contains(int x, int y) const;
    bool IsEmpty() const { return m_corners.size() < 3; }

private:
    std::vector<PixelPoint> m_corners;
};

} // namespace corvantia::interpreter
