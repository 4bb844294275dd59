/*
 * Fills a caller's vector fill with a ready-made outline. Each maker asks ShapeOutlines for typed
 * points spanning the two given corners and passes the result to TakeOutline, which loads them
 * into the target. A false result means that no outline came back and the target was left
 * untouched.
 */
#include "document/patterns/Custom.h"
#include "document/patterns/ShapeOutlines.h"
#include "objects/vectors/VectorFill.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/startup/FileSettings.h"

namespace corvantia {

namespace {

/// The kind that makes a vector fill rebuild its curve points from its main points.
constexpr int kRecalculate = 4;

bool TakeOutline(CVectorFill& target, const std::optional<std::vector<TypedPoint>>& outline)
{
    if (!outline)
        return false;
    // Points are added behind those the target already holds; nothing is cleared here.
    for (const TypedPoint& point : *outline)
        target.m_mainPoints.Append(point.point, static_cast<short>(point.type));
    // The contours and the curve are derived from the main points, so both steps wait until the
    // last point is in.
    target.BuildContours();
    target.CalcWireframeAt({}, kRecalculate);
    return true;
}

bool CurveSmoothingChosen()
{
    const FileSetting& setting = FileSettings::kCurveSmooth;
    // A stored value equal to the default counts as not chosen, just like an absent one.
    return ReadFileSetting(CurrentHost().Profile(), setting) != setting.defaultValue;
}

} // namespace

bool CCustom::MakeCircle(CVectorFill& target, int x0, int y0, int x1, int y1)
{
    return TakeOutline(target, ShapeOutlines::Circle(x0, y0, x1, y1));
}

bool CCustom::MakeBezierCircle(CVectorFill& target, int x0, int y0, int x1, int y1)
{
    return TakeOutline(target, ShapeOutlines::BezierCircle(x0, y0, x1, y1));
}

bool CCustom::MakeEllipse(CVectorFill& target, int x0, int y0, int x1, int y1)
{
    return TakeOutline(target, ShapeOutlines::Ellipse(x0, y0, x1, y1, CurveSmoothingChosen()));
}

bool CCustom::MakeRectangle(CVectorFill& target, int x0, int y0, int x1, int y1)
{
    return TakeOutline(target, ShapeOutlines::Rectangle(x0, y0, x1, y1));
}

bool CCustom::MakeStar(CVectorFill& target, int x0, int y0, int x1, int y1, bool midStart)
{
    return TakeOutline(target, ShapeOutlines::Star(x0, y0, x1, y1, midStart));
}

} // namespace corvantia
