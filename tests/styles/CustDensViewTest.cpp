/*
 * Turns density curves into path text and back, and compares views. The text lists x, y and a
 * letter for every node: m for the first, L for a corner, a for a smooth point. Reading and
 * writing must keep the decimal point whatever the locale.
 */
#include "styles/CustDensView.h"
#include "fillengine/params/CustDensParams.h"
#include "support/Environment.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

TEST(CustDensView, CurvesAsPathText)
{
    CCustDensView view;
    EXPECT_EQ(view.PathText(), "");
    // Points are added between the Begin and End calls, and the text is taken after End.
    view.Curve->BeginAddSplinePoints();
    view.Curve->AddPoint(0, 0, CustDensPoint::kCorner);
    view.Curve->AddPoint(50, 30.5, CustDensPoint::kSmooth);
    view.Curve->AddPoint(1.23456, -0.0004, CustDensPoint::kCorner);
    view.Curve->EndAddSplinePoints();
    // Numbers are rounded to three decimals without trailing zeros, and -0.0004 becomes 0 with no
    // minus sign.
    EXPECT_EQ(view.PathText(), "0 0 m 50 30.5 a 1.235 0 L ");

    // Kind 2 comes from m and L, kind 3 from a. A letter with fewer than two numbers before it
    // gives no node, nor does a capital M.
    const std::pair<const char*, std::vector<int>> texts[]
        = {{"10 20 m 30 40 L 50 60 a", {2, 2, 3}}, {"10 m 20 30 L", {2}}, {"1 2 3 L", {2}}, {"10 20 M", {}}};
    for (auto [text, kinds] : texts) {
        CCustDensView read;
        read.ReadPathText(text);
        const auto& nodes = read.Curve->Data().nodes;
        ASSERT_EQ(nodes.size(), kinds.size()) << text;
        for (std::size_t i = 0; i < kinds.size(); ++i)
            EXPECT_EQ(nodes[i].kind, kinds[i]) << text;
    }
    CCustDensView single;
    // With three numbers before the letter the last two count, so the 1 is dropped.
    single.ReadPathText("1 2 3 L");
    EXPECT_EQ(single.Curve->Data().nodes[0].x, 2.0);
    EXPECT_EQ(single.Curve->Data().nodes[0].y, 3.0);
}

TEST(CustDensView, ThePathTextIsTheSameUnderACommaDecimalLocale)
{
    const testing::ScopedLocale locale(testing::kCommaDecimalLocale);
    // Without the locale the test would run with a decimal point anyway and prove nothing.
    if (!locale.Active())
        GTEST_SKIP() << testing::kCommaDecimalLocale << " is not installed";
    CCustDensView view;
    view.ReadPathText("0 0 m 50 30.5 a 1.235 -2.5 L ");
    const auto& nodes = view.Curve->Data().nodes;
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[1].y, 30.5);
    EXPECT_EQ(nodes[2].x, 1.235);
    EXPECT_EQ(nodes[2].y, -2.5);
    EXPECT_EQ(view.PathText(), "0 0 m 50 30.5 a 1.235 -2.5 L ");
}

TEST(CustDensView, ComparingMarksDifferentCurvesMixed)
{
    CCustDensView a, b;
    b.ReadPathText("0 0 m 100 100 L");
    // The curves differ, so Merge returns false and marks the view it was called on.
    EXPECT_FALSE(a.Merge(b));
    EXPECT_TRUE(a.IsMixed());
    CCustDensView c;
    c.CopyFromView(b);
    EXPECT_TRUE(c.IsEqual(b));
    c.SetMixed();
    // The curves still match; the mixed mark alone makes the views unequal.
    EXPECT_FALSE(c.IsEqual(b));
}

} // namespace
} // namespace corvantia
