/*
 * Converts a digitised path into condensed point records, remembering from one point to the next
 * only whether the last one was a curve point, and works out the value for a maximum stitch
 * length.
 */
#include "stitches/condensed/CondensedPath.h"

#include "platform/numbers/Rounding.h"
#include "stitches/condensed/EmbData.h"
#include "stitches/points/DigitizePointList.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace corvantia {

namespace {

bool IsCurvePoint(int kind)
{
    return kind == PointKind::Curve || kind == PointKind::SmoothBezier || kind == PointKind::CuspBezier;
}

} // namespace

void DavOutputStruct::AddPointList(const DigitizePointList& points, std::vector<std::unique_ptr<CEmbData>>& out)
{
    bool afterCurve = false;
    for (const DigitizePoint* point : points) {
        const int kind = point->GetType();
        // Skipping leaves afterCurve untouched, so handles between two curve points do not break
        // the curve.
        if (IsHandleKind(kind))
            continue;
        const bool curve = IsCurvePoint(kind);
        int function = kStraightPoint;
        // Straight, curve, curve, straight, straight gives 129, 132, 131, 131, 129.
        if (curve)
            function = afterCurve ? kCurveContinues : kCurveStart;
        else if (afterCurve)
            function = kCurveContinues;
        const IntPoint position{RoundToInt(point->GetX()), RoundToInt(point->GetY())};
        out.push_back(std::make_unique<CCondensedPoint>(function, position));
        afterCurve = curve;
    }
}

int DavOutputStruct::MaxStitchValue(int maxStitchLength)
{
    constexpr std::int64_t kFactor = 10;
    // The 64-bit product cannot overflow before the clamp: 120 gives 1201.
    const std::int64_t value = kFactor * maxStitchLength + 1;
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace corvantia
