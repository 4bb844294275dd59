/*
 * Passes a point's coordinates through one keyed archive element; the point itself changes only on
 * loading, and only when that element was opened.
 */
#include "objects/fills/KeyedPositions.h"

#include "archive/XArchive.h"
#include "stitches/points/DigitizePoint.h"

namespace corvantia {

void ExchangePosition(CXArchive& ar, std::string_view key, DigitizePoint& point)
{
    if (!ar.ObjectBegin(key))
        return;
    double x = point.GetX();
    double y = point.GetY();
    ar.Value("X", x);
    ar.Value("Y", y);
    ar.ObjectEnd();
    if (ar.IsLoading())
        point.SetPoint(CPoint2D(x, y));
}

} // namespace corvantia
