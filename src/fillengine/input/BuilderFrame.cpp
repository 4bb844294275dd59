/*
 * Scales first and turns second on the way in, then undoes both in reverse order on the way out.
 */
#include "fillengine/input/BuilderFrame.h"

namespace corvantia {

CPoint2D BuilderFrame::ToFrame(CPoint2D p) const
{
    if (scale != 1.0)
        p = p.Scale(scale);
    return p.Rotate(rotation);
}

CPoint2D BuilderFrame::FromFrame(CPoint2D p) const
{
    p = p.Rotate(-rotation);
    if (scale != 1.0)
        p = CPoint2D(p.x / scale, p.y / scale);
    return p;
}

} // namespace corvantia
