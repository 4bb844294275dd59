#pragma once

#include "objects/columns/Singleline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Manual.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"

#include <initializer_list>
#include <memory>

namespace corvantia::testing::samples {

/// The design's defaults, which new objects and the objects a keyed archive makes start from.
inline const CPrjDefaults& Defaults()
{
    static const CPrjDefaults defaults;
    return defaults;
}

/// The point mode of rails with curves.
inline constexpr int kCurveForm = 1;

inline void AppendCorners(DigitizePointList& list, std::initializer_list<CPoint2D> points)
{
    for (const CPoint2D& p : points)
        list.Append(p, PointKind::Corner);
}

/// A level single line 200 units long and 30 wide.
inline std::unique_ptr<COutlines> Singleline()
{
    auto line = std::make_unique<CSingleline>(SinglelinePosition::kCentre, &Defaults());
    // The XML form keeps coordinates to a thousandth: a level line has its computed column corners on that grid.
    AppendCorners(line->m_mainPoints, {{0, 300}, {200, 300}});
    const CPoint2D first(0, 300);
    const CPoint2D second(0, 330);
    line->SetWidthPoint(&first, WidthPointKind::kFirst);
    line->SetWidthPoint(&second, WidthPointKind::kSecond);
    // Single lines digitised here finish in curve form too.
    line->SetDigitizingMode(kCurveForm, 0.0, 0);
    return line;
}

/// Manual stitches through three points.
inline std::unique_ptr<COutlines> Manual()
{
    auto manual = std::make_unique<CManual>(&Defaults());
    for (const CPoint2D& p : {CPoint2D(10, 400), CPoint2D(60, 420), CPoint2D(90, 380)})
        manual->CalcWireframeAt(p, 2);
    return manual;
}

/// A plain fill of a 300 by 200 rectangle.
inline std::unique_ptr<COutlines> Fill()
{
    auto group = std::make_unique<COutlineGroup>(&Defaults());
    group->AddFillOutline({{0, 500}, {300, 500}, {300, 700}, {0, 700}});
    return group;
}

} // namespace corvantia::testing::samples
