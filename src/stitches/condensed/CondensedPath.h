#pragma once

#include <memory>
#include <vector>

namespace corvantia {

class CEmbData;
class DigitizePointList;

/// Turns digitised paths into the stitch records of condensed designs.
struct DavOutputStruct {
    /// Function codes of path points: a straight point, a curve point that starts a curve, and a point that
    /// continues or ends one.
    static constexpr int kStraightPoint = 129;
    static constexpr int kCurveContinues = 131;
    static constexpr int kCurveStart = 132;

    /// Appends one record per path point, in order: straight points as 129 (131 when a curve ends on them),
    /// curve points as 132 where a curve starts and 131 where it goes on. Bezier handles are not path points.
    static void AddPointList(const DigitizePointList& points, std::vector<std::unique_ptr<CEmbData>>& out);
    /// The value of the record that carries a maximum stitch length: ten times the length plus one, held in
    /// the int range.
    static int MaxStitchValue(int maxStitchLength);
};

} // namespace corvantia
