/*
 * Checks how the values of a vector page are gathered from objects, previewed and written back.
 * LoadFromObject is called once for each object and closed with a null one; StoreToObject then
 * writes to an object whatever is not mixed. Preview changes the loaded object itself, and
 * CancelPreview or KeepPreview settles whether that change stays.
 */
#include "document/pages/VectorValues.h"

#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace corvantia::testing {
namespace {

// Red sits in the lowest byte, then green, then blue, so 0xFF8000 is red 0, green 128, blue 255.
constexpr int kRed = 0x0000FF;
constexpr int kBlue = 0xFF8000;

/// A dense circle, as traced artwork arrives.
std::unique_ptr<CVectorLine> Circle(double cx)
{
    auto line = std::make_unique<CVectorLine>();
    constexpr int kSteps = 72;
    // Runs up to and including kSteps, giving 73 points 5 degrees apart; the last falls on the
    // first, up to rounding, and closes the circle.
    for (int i = 0; i <= kSteps; ++i) {
        const double a = 2.0 * std::numbers::pi * i / kSteps;
        line->MainPoints().Append(CPoint2D(cx + 300 * std::cos(a), 500 + 300 * std::sin(a)), PointKind::Corner);
    }
    line->CalcWireframeAt({}, 4);
    return line;
}

std::vector<CPoint2D> Positions(const COutlines& object)
{
    // Copies coordinates, not point pointers, so the list stays as it was when the points move
    // later.
    std::vector<CPoint2D> positions;
    for (const DigitizePoint* point : object.MainPoints())
        positions.push_back(point->GetPoint());
    return positions;
}

void Load(CVectorValues& values, std::initializer_list<COutlines*> objects)
{
    // Pass 0 starts a new set, 1 adds to it and 2 with a null object ends it: two objects give 0,
    // 1, 2.
    int pass = 0;
    for (COutlines* object : objects)
        values.LoadFromObject(object, pass++ == 0 ? 0 : 1);
    values.LoadFromObject(nullptr, 2);
}

TEST(VectorValues, DifferingValuesAreMixedAndKeptAsTheyWere)
{
    auto first = Circle(500);
    auto second = Circle(1500);
    for (CVectorLine* line : {first.get(), second.get()}) {
        line->SetFillColor(kBlue);
        line->SetLineWidth(0.25);
    }
    first->SetLineColor(kRed);
    second->SetLineColor(kBlue);
    CVectorValues values;
    values.LoadFromObject(first.get(), 0);
    EXPECT_DOUBLE_EQ(values.width, 0.3) << "a width of 0.25 shows as 0.3";
    values.LoadFromObject(second.get(), 1);
    values.LoadFromObject(nullptr, 2);
    EXPECT_EQ(values.brush, kBlue);
    EXPECT_EQ(values.pen, CVectorValues::kMixedColour);
    EXPECT_EQ(CVectorValues::EntryOf(values.pen), -1) << "a mixed colour selects no entry";
    EXPECT_EQ(values.width, CVectorValues::kMixedWidth) << "a second width of 0.25 differs from the shown 0.3";
    EXPECT_TRUE(values.linePage);

    // The brush alone gets a new value; the pen and the width are still mixed, so storing leaves
    // them as they are on both lines.
    values.brush = CVectorValues::NamedColour(3);
    values.StoreToObject(*first);
    values.StoreToObject(*second);
    EXPECT_EQ(first->GetFillColor(), CVectorValues::NamedColour(3));
    EXPECT_EQ(first->GetLineColor(), kRed);
    EXPECT_EQ(second->GetLineColor(), kBlue);
    EXPECT_DOUBLE_EQ(second->GetLineWidth(), 0.25);

    // A fill beside the line makes it a fill page.
    CVectorFill fill(nullptr);
    Load(values, {first.get(), &fill});
    EXPECT_FALSE(values.linePage);
}

TEST(VectorValues, NamedColoursAndTheirEntries)
{
    for (int entry = 0; entry < CVectorValues::kNamedColours; ++entry)
        EXPECT_EQ(CVectorValues::EntryOf(CVectorValues::NamedColour(entry)), entry);
    EXPECT_EQ(CVectorValues::EntryOf(CVectorValues::kClear), CVectorValues::kClearEntry);
    EXPECT_EQ(CVectorValues::EntryOf(0x123456), CVectorValues::kOtherEntry);
    EXPECT_EQ(CVectorValues::NamedColour(5), 0xFF8000) << "Blue is (0, 128, 255)";
}

TEST(VectorValues, CancelTakesThePreviewBackToTheLastApply)
{
    auto line = Circle(500);
    const std::vector<CPoint2D> original = Positions(*line);
    const int level = line->m_nCurveSmoothing;
    CVectorValues values;
    Load(values, {line.get()});

    values.smoothing = 80;
    values.Preview();
    // Shows that the preview moved points, without which the check after the cancel would prove
    // nothing.
    ASSERT_NE(Positions(*line), original);
    values.CancelPreview();
    EXPECT_EQ(Positions(*line), original);
    EXPECT_EQ(line->m_nCurveSmoothing, level);

    // Preview, Apply, preview again, Cancel: the points are those of the Apply.
    values.smoothing = 70;
    values.Preview();
    values.StoreToObject(*line);
    // Makes the points of smoothing 70 the ones to return to, so the cancel after 90 does not go
    // back to the untouched circle.
    values.KeepPreview();
    const std::vector<CPoint2D> applied = Positions(*line);
    values.smoothing = 90;
    values.Preview();
    ASSERT_NE(Positions(*line), applied);
    values.CancelPreview();
    EXPECT_EQ(Positions(*line), applied);
}

} // namespace
} // namespace corvantia::testing
