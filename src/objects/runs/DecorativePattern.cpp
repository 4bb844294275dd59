#include "objects/runs/DecorativePattern.h"

#include "geometry/points/Rect2D.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/Outlines.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace corvantia {

namespace {

constexpr int kPlainStitch = 0;
constexpr int kLetteringType = 0x10000100;
constexpr int kSequinFunctionType = static_cast<int>(0x80000080u);
constexpr int kRecalculate = 4;
/// The extent of a pattern is measured from its stitches' bounds less this margin.
constexpr double kBoundsMargin = 2.0;

struct Extent {
    double left = 0, right = 0, low = 0, high = 0;
    bool any = false;

    void Add(const CRect2D& r)
    {
        const double l = std::min(r.left, r.right), rt = std::max(r.left, r.right);
        const double lo = std::min(r.top, r.bottom), hi = std::max(r.top, r.bottom);
        if (!any) {
            *this = {l, rt, lo, hi, true};
            return;
        }
        left = std::min(left, l);
        right = std::max(right, rt);
        low = std::min(low, lo);
        high = std::max(high, hi);
    }
    double Width() const { return any ? right - left : 0.0; }
    double Height() const { return any ? high - low : 0.0; }
};

bool IsEmpty(const CRect2D& r)
{
    return r.left == r.right || r.top == r.bottom;
}

/// Letterings give their letters' objects in their place.
void ReplaceLetterings(PatternObjectList& objects)
{
    PatternObjectList replaced;
    for (auto& object : objects) {
        if (object->ObjectType() != kLetteringType) {
            replaced.push_back(std::move(object));
            continue;
        }
        OutlineList parts;
        object->CollectObjects(parts);
        for (COutlines* part : parts)
            if (part != object.get())
                replaced.push_back(part->Clone());
    }
    objects = std::move(replaced);
}

} // namespace

double CDecorativePattern::CalcDecorativeSpacing(const PatternObjectList& source)
{
    objects.clear();
    if (source.empty())
        return 0.0;
    for (const auto& object : source)
        objects.push_back(object->Clone());
    ReplaceLetterings(objects);
    if (objects.empty())
        return 0.0;

    std::optional<CPoint2D> origin;
    Extent pattern;
    for (auto& object : objects) {
        object->CalcWireframeAt(CPoint2D(), kRecalculate);
        object->GenerateStitches(1);
        for (const CExpandedPoint& stitch : object->Stitches()) {
            if (origin)
                break;
            if (stitch.GetFunctionCode() == kPlainStitch)
                origin = stitch.GetPoint2D();
        }
        CRect2D rect;
        if (object->GetBoundingRect(rect, 0) && (object->GetEditFlags() & 1) && !IsEmpty(rect))
            pattern.Add(rect);
    }
    Extent shape;
    for (const auto& object : sequinShape) {
        CRect2D rect;
        if (object->ObjectType() != kSequinFunctionType && object->GetBoundingRect(rect, 0) && !IsEmpty(rect))
            shape.Add(rect);
    }
    if (origin) {
        CAffineTransformation move;
        move.Translate(-origin->x, -origin->y);
        for (auto& object : objects) {
            object->Transform(move, 0);
            object->CalcWireframeAt(CPoint2D(), kRecalculate);
            object->GenerateStitches(1);
        }
    }
    patternHeight = std::max(pattern.Height() - kBoundsMargin, shape.Height());
    layout.patternWidth = std::max(pattern.Width() - kBoundsMargin, shape.Width());
    if (!sequinShape.empty())
        layout.patternWidth *= shape.Height() / kReferenceSequinSize;
    originalWidth = layout.patternWidth;
    patternCurrent = 0;
    return patternHeight;
}

void CDecorativePattern::MeasureAgain()
{
    PatternObjectList installed = std::move(objects);
    const int current = patternCurrent;
    CalcDecorativeSpacing(installed);
    patternCurrent = current;
}

void CDecorativePattern::ScaleTo(double widthFactor, double heightFactor)
{
    const bool changed = std::fabs(widthFactor - appliedScaleX) > kScaleTolerance || heightFactor != appliedScaleY;
    if (!changed || widthFactor <= kScaleTolerance || heightFactor <= kScaleTolerance)
        return;
    CAffineTransformation scaling;
    scaling.Scale(widthFactor / appliedScaleX, heightFactor / appliedScaleY);
    for (auto& object : objects) {
        object->Transform(scaling, 0);
        object->CalcWireframeAt(CPoint2D(), kRecalculate);
        object->GenerateStitches(1);
    }
    appliedScaleX = widthFactor;
    appliedScaleY = heightFactor;
}

} // namespace corvantia
