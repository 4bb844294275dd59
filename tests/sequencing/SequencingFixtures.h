#pragma once

#include "objects/columns/Column.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Walk.h"

#include <memory>
#include <vector>

namespace corvantia::testing {

/// A square fill with its lower left corner at (x, y).
inline std::unique_ptr<COutlineGroup> SquareFill(double x, double y, double side)
{
    RegisterFillClasses();
    auto group = std::make_unique<COutlineGroup>(nullptr);
    group->AddFillOutline({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
    group->CalcWireframeAt({}, 4);
    return group;
}

inline std::unique_ptr<CWalk> StraightWalk(const CPoint2D& from, const CPoint2D& to)
{
    auto walk = std::make_unique<CWalk>(nullptr);
    walk->MainPoints().Append(from, PointKind::Corner);
    walk->MainPoints().Append(to, PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    return walk;
}

/// A straight column from (x0, y) to (x1, y), 40 wide above y.
inline std::unique_ptr<CColumn1> StraightColumn(double x0, double x1, double y)
{
    auto column = std::make_unique<CColumn1>(nullptr);
    for (double x : {x0, (x0 + x1) / 2, x1}) {
        column->m_rail1Points.Append(CPoint2D(x, y), PointKind::Corner);
        column->m_rail2Points.Append(CPoint2D(x, y + 40.0), PointKind::Corner);
    }
    column->SetDigitizingMode(1, 0.0, 0);
    column->CalcWireframeAt({}, 4);
    return column;
}

} // namespace corvantia::testing
