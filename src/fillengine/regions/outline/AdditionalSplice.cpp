/*
 * Copies a splice line point by point and appends new points, keeping the first and last positions
 * in step with the list.
 */
#include "fillengine/regions/outline/AdditionalSplice.h"

namespace corvantia {

AdditionalSplice::AdditionalSplice(const AdditionalSplice& other)
    : firstPoint(other.firstPoint), lastPoint(other.lastPoint), reserved1(other.reserved1), reserved2(other.reserved2),
      spliceIndex(other.spliceIndex), values(other.values), kind(other.kind)
{
    // The list owns its points, so each is cloned and marks set on the copy leave the source
    // alone.
    for (const auto& p : other.points)
        points.push_back(std::make_unique<CRegionPoint>(*p));
}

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
