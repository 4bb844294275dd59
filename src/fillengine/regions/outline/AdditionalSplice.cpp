#include "fillengine/regions/outline/AdditionalSplice.h"

namespace corvantia {

void AdditionalSplice::AddPoint(double x, double y, int index, int valueB, int valueD)
{
    auto p = std::make_unique<CRegionPoint>();
    p->position = {x, y};
    p->attributeA = index;
    p->attributeB = valueB;
    p->attributeD = valueD;
    if (points.empty())
        firstPoint = p->position;
    lastPoint = p->position;
    points.push_back(std::move(p));
}

} // namespace corvantia
