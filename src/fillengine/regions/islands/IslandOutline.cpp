#include "fillengine/regions/islands/IslandOutline.h"

namespace corvantia {

CIslandOutline::CIslandOutline(int splitType) : type(splitType)
{
}

CIslandOutline::~CIslandOutline() = default;

CIslandOutline* CIslandOutline::AddChild(int splitType)
{
    children.push_back(std::make_unique<CIslandOutline>(splitType));
    children.back()->parent = this;
    return children.back().get();
}

void CIslandOutline::CloseOutline()
{
    constexpr std::size_t kFewestClosedPoints = 3;
    CSGCurve& outline = outlines.emplace_back();
    outline.SetPoints(pendingPoints);
    if (outlines.size() == 1 && pendingPoints.size() >= kFewestClosedPoints
        && pendingPoints.back() == pendingPoints.front())
        firstOutlineClosed = 1;
}

} // namespace corvantia
