#include "lettering/object/LetterBounds.h"

#include "objects/core/Outlines.h"

namespace corvantia {

namespace {

/// The wireframe mode in which an object computes its wireframe from its points.
constexpr int kWireframeAtOrigin = 4;

} // namespace

LetterBounds MeasureOutlines(const std::vector<std::unique_ptr<COutlines>>& objects)
{
    LetterBounds bounds;
    for (const auto& object : objects) {
        object->CalcWireframeAt({}, kWireframeAtOrigin);
        bool any = false;
        for (int list = 0; list < 3; ++list)
            for (const DigitizePt& point : object->OutlinePoints(list)) {
                const CPoint2D p = point.GetPoint();
                bounds.Add(CRect2D(p.x, p.x, p.y, p.y));
                any = true;
            }
        // Objects without a wireframe of their own, such as fills of several outlines, answer for themselves.
        CRect2D rect;
        if (!any && object->GetBoundingRect(rect, 0))
            bounds.Add(rect);
    }
    return bounds;
}

} // namespace corvantia
