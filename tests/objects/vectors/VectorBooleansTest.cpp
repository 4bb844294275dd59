#include "objects/vectors/VectorBooleans.h"
#include "objects/core/ObjectTypes.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorContours.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

std::unique_ptr<CVectorFill> Fill(double x0, double y0, double x1, double y1, int colour)
{
    auto fill = std::make_unique<CVectorFill>(nullptr);
    fill->SetFillColor(colour);
    Contour contour;
    // The four corners are listed once; the first is not repeated at the end.
    for (const CPoint2D p : {CPoint2D(x0, y0), CPoint2D(x1, y0), CPoint2D(x1, y1), CPoint2D(x0, y1)})
        contour.push_back({p, 2, {}, {}});
    fill->SetContours({contour});
    return fill;
}

/// Keeps what it was asked and answers with one fill.
class RecordingEvaluator final : public IOutlineShapeEvaluator {
public:
    // The member is initialised before the body runs, so it holds the earlier evaluator before
    // this one replaces it.
    RecordingEvaluator() : m_previous(GetOutlineShapeEvaluator()) { SetOutlineShapeEvaluator(this); }
    // Restoring in the destructor also covers a test that a failed ASSERT leaves early.
    ~RecordingEvaluator() override { SetOutlineShapeEvaluator(m_previous); }
    bool CombineOutlines(const std::vector<COutlines*>& operands, std::vector<std::unique_ptr<COutlines>>& results,
        double, double, int mode, bool, const std::vector<COutlines*>&, double) override
    {
        ++calls;
        lastMode = mode;
        heights.clear();
        for (COutlines* operand : operands) {
            // An operand that is no fill, or has no points, keeps these limits and records -2e9,
            // which no expected height can match.
            double low = 1e9;
            double high = -1e9;
            if (auto* fill = dynamic_cast<CVectorFill*>(operand))
                for (const Contour& contour : ObjectContours(*fill))
                    for (const ContourPoint& point : contour) {
                        low = std::min(low, point.position.y);
                        high = std::max(high, point.position.y);
                    }
            heights.push_back(high - low);
        }
        // This colour belongs to no operand, so a result that still shows it did not take over an
        // operand's look.
        results.push_back(Fill(0, 0, 10, 10, 0x123456));
        return true;
    }
    int calls = 0;
    int lastMode = 0;
    std::vector<double> heights;

private:
    IOutlineShapeEvaluator* m_previous;
};

TEST(VectorBooleans, WithoutAnEvaluatorNothingChanges)
{
    // The checks below are EXPECTs, so the test goes on to the last line and puts the evaluator
    // back even when one fails.
    IOutlineShapeEvaluator* installed = GetOutlineShapeEvaluator();
    SetOutlineShapeEvaluator(nullptr);
    std::vector<std::unique_ptr<COutlines>> design;
    design.push_back(Fill(0, 0, 100, 100, 0xFF));
    design.push_back(Fill(50, 50, 150, 150, 0xFF00));
    std::vector<COutlines*> operands{design[0].get(), design[1].get()};
    EXPECT_EQ(CombineVectorElements(design, operands), 0);
    EXPECT_EQ(design.size(), 2u);
    SetOutlineShapeEvaluator(installed);
}

TEST(VectorBooleans, ACombineTakesThePlaceOfTheFirstOperandInItsLook)
{
    RecordingEvaluator evaluator;
    std::vector<std::unique_ptr<COutlines>> design;
    auto line = std::make_unique<CVectorLine>();
    COutlines* before = line.get();
    design.push_back(std::move(line));
    design.push_back(Fill(0, 0, 100, 100, 0xFF));
    design.push_back(Fill(50, 50, 150, 150, 0xFF00));
    std::vector<COutlines*> operands{design[1].get(), design[2].get()};
    ASSERT_EQ(CombineVectorElements(design, operands), 1);
    EXPECT_EQ(evaluator.lastMode, IOutlineShapeEvaluator::kCombine);
    // Three elements less two operands plus one result leaves two, and the line in front keeps its
    // place.
    ASSERT_EQ(design.size(), 2u);
    EXPECT_EQ(design[0].get(), before);
    // The operand list is rewritten to name the result, since the elements it pointed at have left
    // the design.
    ASSERT_EQ(operands.size(), 1u);
    EXPECT_EQ(operands[0], design[1].get());
    EXPECT_EQ(static_cast<CVectorFill*>(design[1].get())->GetFillColor(), 0xFF);
}

TEST(VectorBooleans, RunsAndLinesCutStripsOfTheirWidth)
{
    // A strip is as wide as its line but at least 1.0 here: 6.0 stays 6.0, while 0.1 and a run
    // both give 1.0.
    const struct {
        const char* name;
        double width; // 0 for a run
        double strip;
    } cases[] = {{"run", 0.0, 1.0}, {"line 6.0", 6.0, 6.0}, {"line 0.1", 0.1, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingEvaluator evaluator;
        std::vector<std::unique_ptr<COutlines>> design;
        design.push_back(Fill(0, 0, 100, 100, 0xFF));
        std::unique_ptr<COutlines> cutter;
        if (c.width == 0.0) {
            cutter = std::make_unique<CWalk>();
        } else {
            auto line = std::make_unique<CVectorLine>();
            line->SetLineWidth(c.width);
            cutter = std::move(line);
        }
        // The cutter is level and overshoots the square by 20 on both sides, so the height of its
        // strip is the strip's width.
        cutter->MainPoints().Append({-20, 50}, 2);
        cutter->MainPoints().Append({120, 50}, 2);
        cutter->CalcWireframeAt({}, 4);
        design.push_back(std::move(cutter));
        std::vector<COutlines*> operands{design[0].get(), design[1].get()};
        ASSERT_EQ(SubtractVectorElements(design, operands, 0.0), 1);
        ASSERT_EQ(evaluator.heights.size(), 2u);
        EXPECT_NEAR(evaluator.heights[1], c.strip, 1e-6);
    }
}

TEST(VectorBooleans, RunsAndLinesAloneGiveNothingToDo)
{
    RecordingEvaluator evaluator;
    std::vector<std::unique_ptr<COutlines>> design;
    design.push_back(std::make_unique<CVectorLine>());
    design.push_back(std::make_unique<CWalk>());
    std::vector<COutlines*> operands{design[0].get(), design[1].get()};
    EXPECT_EQ(SubtractVectorElements(design, operands, 0.0), 0);
    EXPECT_EQ(CombineVectorElements(design, operands), 0);
    // Neither call reaches the evaluator, because no operand brings an area of its own.
    EXPECT_EQ(evaluator.calls, 0);
}

TEST(VectorFillClosing, APartEndingBesideItsStartIsClosedByItAndAFartherOneByAStraightEdge)
{
    // A last point 0.005 from the start is dropped, leaving three; one 0.5 away stays as a fourth,
    // and the closing edge runs from it.
    for (const auto& [gap, points] : {std::pair{0.005, 3u}, std::pair{0.5, 4u}}) {
        SCOPED_TRACE(gap);
        CVectorFill fill(nullptr);
        for (const CPoint2D p : {CPoint2D(0, 0), CPoint2D(100, 0), CPoint2D(100, 100), CPoint2D(gap, 0)})
            fill.AddManualPoint(DigitizePoint(p, 2));
        fill.DrawFillOutline(0, nullptr, 0);
        const std::vector<Contour> contours = ObjectContours(fill);
        ASSERT_EQ(contours.size(), 1u);
        EXPECT_EQ(contours[0].size(), points);
        EXPECT_TRUE(fill.IsClosed());
    }
}

} // namespace
} // namespace corvantia
