/*
 * Moves outlines between the owner-bound point lists of vector objects and free-standing contours
 * that can be reordered and measured. Reading copies each point's position, kind and handles out
 * of the owner and drops a repeated closing point, so the geometry helpers treat every contour as
 * a cycle. Appending goes the other way and hands the handles back to an owner. The contours hold
 * values, not pointers, and so outlive the points they were read from.
 */
#include "objects/vectors/VectorContours.h"

#include "objects/core/Outlines.h"
#include "objects/fills/FillOutline.h"
#include "objects/vectors/VectorObject.h"

#include <algorithm>

namespace corvantia {

ContourPoint CopyContourPoint(COutlines& owner, const DigitizePoint& point)
{
    ContourPoint copy{point.GetPoint(), point.GetType(), std::nullopt, std::nullopt};
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    if (owner.FindAttachedAtPoint(&point, &in, &out)) {
        if (in)
            copy.in = in->GetPoint();
        if (out)
            copy.out = out->GetPoint();
    }
    return copy;
}

DigitizePoint* AppendContourPoint(COutlines& owner, DigitizePointList& list, const ContourPoint& point)
{
    DigitizePoint* node = list.Append(point.position, point.kind);
    // Handles are attached only when at least one side has one; the missing side is passed as
    // null.
    if (point.in || point.out) {
        auto handle = [](const std::optional<CPoint2D>& at) {
            return at ? std::make_unique<DigitizePoint>(*at, PointKind::BezierHandle) : nullptr;
        };
        owner.AttachHandles(node, handle(point.in), handle(point.out));
    }
    return node;
}

std::vector<Contour> ReadContours(COutlines& owner, const DigitizePointList& list)
{
    std::vector<Contour> contours;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DigitizePoint& point = *list[i];
        if (contours.empty() || IsPartStartKind(point.GetType()))
            contours.emplace_back();
        contours.back().push_back(CopyContourPoint(owner, point));
    }
    // The comparison is exact, so a last point that merely lies near the first stays in the
    // contour. A contour of one point is left alone, as its front and back are the same point.
    for (Contour& contour : contours)
        if (contour.size() > 1 && contour.back().position == contour.front().position) {
            // The curve into the closing point is the curve into the start, so its incoming handle
            // must move there before the point goes. A handle the start already has takes
            // precedence.
            if (!contour.front().in)
                contour.front().in = contour.back().in;
            contour.pop_back();
        }
    return contours;
}

std::vector<Contour> ObjectContours(CVectorObject& object)
{
    if (!object.Companion())
        return ReadContours(object, object.MainPoints());
    std::vector<Contour> contours;
    for (CCmplxFillOutline* sub : object.SubOutlines())
        for (Contour& contour : ReadContours(*sub, sub->MainPoints()))
            contours.push_back(std::move(contour));
    return contours;
}

Contour Reversed(const Contour& contour)
{
    Contour reversed(contour.rbegin(), contour.rend());
    for (ContourPoint& point : reversed)
        std::swap(point.in, point.out);
    return reversed;
}

Contour StartingAt(const Contour& contour, std::size_t index)
{
    Contour turned;
    turned.reserve(contour.size());
    for (std::size_t i = 0; i < contour.size(); ++i)
        turned.push_back(contour[(index + i) % contour.size()]);
    return turned;
}

double SignedArea(const Contour& contour)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const CPoint2D& a = contour[i].position;
        const CPoint2D& b = contour[(i + 1) % contour.size()].position;
        // Each edge adds the sum of its x values times its rise. The square (0,0), (1,0), (1,1),
        // (0,1) adds 0, 2, 0 and 0, giving 2 for an area of 1.
        sum += (a.x + b.x) * (b.y - a.y);
    }
    return sum;
}

bool InsidePolygon(const Contour& contour, const CPoint2D& point)
{
    bool inside = false;
    for (std::size_t i = 0, j = contour.size() - 1; i < contour.size(); j = i++) {
        const CPoint2D& pi = contour[i].position;
        const CPoint2D& pj = contour[j].position;
        // The half-open range counts a vertex shared by two edges once and leaves out horizontal
        // edges, so the division below never has a zero divisor.
        const bool spans = (pi.y <= point.y && point.y < pj.y) || (pj.y <= point.y && point.y < pi.y);
        if (spans && pi.x + (point.y - pi.y) * (pj.x - pi.x) / (pj.y - pi.y) > point.x)
            inside = !inside;
    }
    return inside;
}

} // namespace corvantia
