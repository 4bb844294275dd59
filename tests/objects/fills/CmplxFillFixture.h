#pragma once

#include "objects/fills/CmplxFill.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace corvantia::testing {

using Points = std::vector<CPoint2D>;

/// The left button of a click as the view hands it over.
inline constexpr int kLeftClick = 2;

inline Points Square(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

/// Clicks the points as the view hands them over: the first press starts the input, every release fixes the point
/// under the mouse and adds the one that follows it.
inline void ClickOutline(CCmplxFill& fill, const Points& points, bool first)
{
    if (first) {
        fill.DigitizeAddPoint(points.front(), nullptr);
        fill.DigitizeClick(points.front(), kLeftClick, 0, 100, nullptr, nullptr);
    } else {
        fill.DigitizeMovePoint(points.front(), 0, nullptr);
        fill.DigitizeClick(points.front(), kLeftClick, 0, 100, nullptr, nullptr);
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        fill.DigitizeMovePoint(points[i], 0, nullptr);
        fill.DigitizeClick(points[i], kLeftClick, 0, 100, nullptr, nullptr);
    }
}

inline int Click(CCmplxFill& fill, const CPoint2D& p)
{
    fill.DigitizeMovePoint(p, 0, nullptr);
    return fill.DigitizeClick(p, kLeftClick, 0, 100, nullptr, nullptr);
}

/// A 100 x 60 mm fill with a square hole, its exit and entry, and a direction line at 45 degrees.
inline std::unique_ptr<CCmplxFill> DigitizedFill()
{
    auto fill = std::make_unique<CCmplxFill>(nullptr);
    ClickOutline(*fill, Square(0, 0, 1000, 600), true);
    EXPECT_EQ(fill->DigitizeComplete(nullptr, 100, nullptr, 0, 0), 0);
    ClickOutline(*fill, Square(300, 200, 600, 400), false);
    EXPECT_EQ(fill->DigitizeComplete(nullptr, 100, nullptr, 0, 0), 0);
    EXPECT_EQ(fill->GetFillOutlineKind(), CCmplxFill::kStageOutline);
    EXPECT_EQ(fill->DigitizeComplete(nullptr, 100, nullptr, 0, 0), 0);
    EXPECT_EQ(fill->GetFillOutlineKind(), CCmplxFill::kStageExit);
    EXPECT_EQ(Click(*fill, {950, 550}), 1);
    EXPECT_EQ(Click(*fill, {50, 50}), 1);
    EXPECT_EQ(Click(*fill, {100, 100}), 1);
    EXPECT_EQ(Click(*fill, {300, 300}), CCmplxFill::kDigitizeDone);
    fill->CalcWireframeAt({}, 4);
    return fill;
}

} // namespace corvantia::testing
