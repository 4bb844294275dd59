#include "fillengine/regions/islands/IslandOutline.h"

#include <algorithm>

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

namespace {

/// Outline boxes are grown by this much on every side.
constexpr int kOutlineRectMargin = 2;

} // namespace

void CIslandOutline::Rect::Unite(const Rect& other)
{
    if (other.IsEmpty())
        return;
    if (IsEmpty()) {
        *this = other;
        return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

CIslandOutline::Rect CIslandOutline::GetBoundingRect() const
{
    Rect bounds;
    if (type == kRootType) {
        for (const auto& child : children)
            if (!child->tiled)
                bounds.Unite(child->GetBoundingRect());
        return bounds;
    }
    for (const CSGCurve& outline : outlines) {
        if (outline.points.empty())
            continue;
        double minX = outline.points.front().x, maxX = minX;
        double minY = outline.points.front().y, maxY = minY;
        for (const CPoint2D& p : outline.points) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        bounds.Unite({static_cast<int>(minX) - kOutlineRectMargin, static_cast<int>(minY) - kOutlineRectMargin,
            static_cast<int>(maxX) + kOutlineRectMargin, static_cast<int>(maxY) + kOutlineRectMargin});
    }
    return bounds;
}

void CIslandOutline::Offset(double dx, double dy)
{
    for (CSGCurve& outline : outlines)
        for (CPoint2D& p : outline.points) {
            p.x += dx;
            p.y += dy;
        }
    for (const auto& child : children)
        child->Offset(dx, dy);
}

} // namespace corvantia
