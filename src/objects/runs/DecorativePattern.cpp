/*
 * Prepares the pattern objects a decorative record holds and takes the measures that the layout of
 * their copies needs. Measuring clones the source objects into the record, opens up letterings,
 * stitches the clones, reads their extent and shifts them so that sewing starts at the origin.
 * Scaling later works on those installed objects and relates each request to the factors the
 * record says are already applied. The record owns the objects, while the views used here only
 * borrow them and are good as long as its lists stay unchanged.
 */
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

    // Corners may come in either order, so they are sorted first: a top of 80 and a bottom of 20
    // give low 20 and high 80. The first rectangle replaces the zeros, which would otherwise pull
    // the extent to the origin.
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
        // The list may name the lettering itself, which must not go back in. The parts are cloned
        // because the lettering is destroyed when the new list replaces the old one.
        for (COutlines* part : parts)
            if (part != object.get())
                replaced.push_back(part->Clone());
    }
    objects = std::move(replaced);
}

// The line is computed from the moved points and the stitches from that line, so the three steps
// keep this order for each object.
void Restitch(const PatternView& objects, const CAffineTransformation& transformation)
{
    for (COutlines* object : objects) {
        object->Transform(transformation, 0);
        object->CalcWireframeAt(CPoint2D(), kRecalculate);
        object->GenerateStitches(1);
    }
}

} // namespace

PatternView OutlinesOf(const CDecorativeParams::PatternObjects& objects)
{
    PatternView view;
    view.reserve(objects.size());
    for (const auto& object : objects)
        if (auto* outline = dynamic_cast<COutlines*>(object.get()))
            view.push_back(outline);
    return view;
}

PatternObjectList CopiesOf(const CDecorativeParams::PatternObjects& objects)
{
    PatternObjectList copies;
    for (const COutlines* object : OutlinesOf(objects))
        copies.push_back(object->Clone());
    return copies;
}

void InstallObjects(CDecorativeParams::PatternObjects& list, PatternObjectList objects)
{
    list.clear();
    // With the room reserved, no reallocation can fail between the release of an object and its
    // arrival in the list.
    list.reserve(objects.size());
    for (auto& object : objects)
        list.emplace_back(object.release());
}

double CDecorativePattern::CalcDecorativeSpacing(CDecorativeParams& record, const PatternObjectList& source)
{
    record.m_pattern.clear();
    if (source.empty())
        return 0.0;
    PatternObjectList copies;
    for (const auto& object : source)
        copies.push_back(object->Clone());
    ReplaceLetterings(copies);
    InstallObjects(record.m_pattern, std::move(copies));
    const PatternView objects = OutlinesOf(record.m_pattern);
    if (objects.empty())
        return 0.0;

    std::optional<CPoint2D> origin;
    Extent pattern;
    for (COutlines* object : objects) {
        object->CalcWireframeAt(CPoint2D(), kRecalculate);
        object->GenerateStitches(1);
        // The origin is the first plain stitch over all objects in list order. Once it is found
        // the scan stops, but the remaining objects are still stitched and measured.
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
    const PatternView sequinShape = OutlinesOf(record.m_sequinPattern);
    for (COutlines* object : sequinShape) {
        CRect2D rect;
        if (object->ObjectType() != kSequinFunctionType && object->GetBoundingRect(rect, 0) && !IsEmpty(rect))
            shape.Add(rect);
    }
    // The shift comes after measuring and changes no width or height. A first stitch at (120, -40)
    // moves everything by (-120, 40).
    if (origin) {
        CAffineTransformation move;
        move.Translate(-origin->x, -origin->y);
        Restitch(objects, move);
    }
    // With no measurable object the pattern side is -2, and the shape's 0 lifts the result to 0.
    patternHeight = std::max(pattern.Height() - kBoundsMargin, shape.Height());
    layout.patternWidth = std::max(pattern.Width() - kBoundsMargin, shape.Width());
    // A pattern 102 wide beside a shape 60 by 60 gives max(100, 60) = 100, then 100 * 60 / 50 =
    // 120.
    if (!sequinShape.empty())
        layout.patternWidth *= shape.Height() / kReferenceSequinSize;
    originalWidth = layout.patternWidth;
    record.SetPatternCurrent(false);
    return patternHeight;
}

void CDecorativePattern::MeasureAgain(CDecorativeParams& record)
{
    // Measuring empties the record's list before it installs anything, so it has to work from
    // separate copies. It also clears the current flag, which is put back afterwards.
    const PatternObjectList installed = CopiesOf(record.m_pattern);
    const bool current = record.IsPatternCurrent();
    CalcDecorativeSpacing(record, installed);
    record.SetPatternCurrent(current);
}

bool CDecorativePattern::AsksForScaling(const CDecorativeParams& record, double widthFactor, double heightFactor)
{
    // Only the width has a tolerance. From 1.0 and 1.0, a request for 1.004 and 1.0 changes
    // nothing, while 1.004 and 1.1 applies both factors.
    const bool changed
        = std::fabs(widthFactor - record.m_dSpacingX) > kScaleTolerance || heightFactor != record.m_dSpacingY;
    // Factors near zero are refused, as they would flatten the pattern and become the divisors of
    // the next scaling.
    return changed && widthFactor > kScaleTolerance && heightFactor > kScaleTolerance;
}

void CDecorativePattern::ScaleTo(CDecorativeParams& record, double widthFactor, double heightFactor)
{
    if (!AsksForScaling(record, widthFactor, heightFactor))
        return;
    CAffineTransformation scaling;
    // The objects already carry the old factors, so only the ratio is applied: going from 2.0 to
    // 3.0 scales by 1.5.
    scaling.Scale(widthFactor / record.m_dSpacingX, heightFactor / record.m_dSpacingY);
    // The rows sewn the other way are the same pattern, scaled with it.
    record.TransformPattern(scaling);
    record.m_dSpacingX = widthFactor;
    record.m_dSpacingY = heightFactor;
}

} // namespace corvantia
