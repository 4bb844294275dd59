#include "lettering/object/LetterProfile.h"

#include "geometry/transform/AffineTransformation.h"
#include "lettering/object/Letter.h"
#include "objects/core/Outlines.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvantia {

namespace {

/// The point lists of an object's wireframe that hold its outlines.
constexpr int kOutlineLists = 3;

bool IsFinite(const CPoint2D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

LetterProfile::LetterProfile(const CLetter& letter, double scaleX, double scaleY, double slant, double bandHeight)
    : m_bandHeight(bandHeight)
{
    if (!(bandHeight > 0.0))
        return;
    // Out of the design into the letter's own space, then sized and slanted as the layout will place it.
    CAffineTransformation toOwn = letter.GetPlacement();
    toOwn.Invert();
    CAffineTransformation sized;
    sized.Translate(-letter.GetLetterBox().left, 0.0);
    sized.Scale(scaleX, scaleY);
    sized.Shear(std::tan(slant), 0.0);
    const auto laidOut = [&](CPoint2D p) {
        toOwn.TransformPoint(p);
        sized.TransformPoint(p);
        return p;
    };
    for (const auto& object : letter.GetStraightObjects()) {
        bool any = false;
        for (int list = 0; list < kOutlineLists; ++list) {
            const DigitizePtArray& points = object->OutlinePoints(list);
            for (std::size_t i = 0; i < points.size(); ++i) {
                const CPoint2D b = laidOut(points[i].GetPoint());
                const CPoint2D a = i > 0 ? laidOut(points[i - 1].GetPoint()) : b;
                if (!IsFinite(a) || !IsFinite(b))
                    continue;
                AddSegment(a.x, a.y, b.x, b.y);
                any = true;
            }
        }
        // Objects without a wireframe of their own, such as fills of several outlines, count as their box.
        CRect2D rect;
        if (any || !object->GetBoundingRect(rect, 0))
            continue;
        const CPoint2D corners[] = {laidOut({rect.left, rect.top}), laidOut({rect.right, rect.top}),
            laidOut({rect.right, rect.bottom}), laidOut({rect.left, rect.bottom})};
        for (int i = 0; i < 4; ++i) {
            const CPoint2D& a = corners[i];
            const CPoint2D& b = corners[(i + 1) % 4];
            if (IsFinite(a) && IsFinite(b))
                AddSegment(a.x, a.y, b.x, b.y);
        }
    }
}

void LetterProfile::AddInk(int band, double left, double right)
{
    const auto [at, added] = m_bands.try_emplace(band, Extent{left, right});
    if (added)
        return;
    at->second.left = std::min(at->second.left, left);
    at->second.right = std::max(at->second.right, right);
}

void LetterProfile::AddSegment(double ax, double ay, double bx, double by)
{
    const int first = static_cast<int>(std::floor(std::min(ay, by) / m_bandHeight));
    const int last = static_cast<int>(std::floor(std::max(ay, by) / m_bandHeight));
    if (first == last) {
        AddInk(first, std::min(ax, bx), std::max(ax, bx));
        return;
    }
    // The part of the segment inside each band it crosses.
    const auto xAt = [&](double y) { return ax + (bx - ax) * (y - ay) / (by - ay); };
    for (int band = first; band <= last; ++band) {
        const double low = std::max(std::min(ay, by), band * m_bandHeight);
        const double high = std::min(std::max(ay, by), (band + 1) * m_bandHeight);
        const double x1 = xAt(low);
        const double x2 = xAt(high);
        AddInk(band, std::min(x1, x2), std::max(x1, x2));
    }
}

bool LetterProfile::AdvanceTo(const LetterProfile& next, double white, double& advance) const
{
    bool shared = false;
    for (const auto& [band, ink] : m_bands) {
        // The bands next to a shared one count too, so that a stroke that just ends there keeps its distance.
        for (int near = band - 1; near <= band + 1; ++near) {
            const auto other = next.m_bands.find(near);
            if (other == next.m_bands.end())
                continue;
            const double needed = ink.right - other->second.left + white;
            advance = shared ? std::max(advance, needed) : needed;
            shared = true;
        }
    }
    return shared;
}

} // namespace corvantia
