#ifndef CORVANTIA_TOOLS_BLOCKCONVERTER_CURVES_CURVEHANDLES_H
#define CORVANTIA_TOOLS_BLOCKCONVERTER_CURVES_CURVEHANDLES_H

/* Control handles of a smooth curve through a block's points: two at each inner point and one at each end. A
   corner keeps its handles on its own two legs; every other inner point gets both handles on one line through
   it, and a second pass evens the handles of neighbouring smooth points. */

#include "tools/blockconverter/records/AnalysedBlock.h"

#include <vector>

namespace corvantia::kestrol {

/// The share of a leg at which a handle sits (5/13).
inline constexpr double kHandleFraction = 0.3846153846153846;

/// Empties `handles` and fills it: 2n - 2 handles for n >= 3 points, 2 for two points, none for fewer.
void CurveHandles(const PointList& points, std::vector<FloatPoint>& handles, int mode);
void EvenCurveHandles(const PointList& points, std::vector<FloatPoint>& handles);
/// The two handles of the smooth point b between a and c, on one line through b.
void VertexHandles(tools::PlanePoint a, tools::PlanePoint b, tools::PlanePoint c, int mode, tools::PlanePoint& h1,
    tools::PlanePoint& h2);
void Interpolate(tools::PlanePoint a, tools::PlanePoint c, double t, double& x, double& y);
tools::PlanePoint InterpolatePoint(tools::PlanePoint a, tools::PlanePoint c, double t);
FloatPoint InterpolateFloat(FloatPoint a, FloatPoint c, double t);

} // namespace corvantia::kestrol

#endif
