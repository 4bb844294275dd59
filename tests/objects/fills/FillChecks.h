#pragma once

#include "objects/core/Oru4Interfaces.h"
#include "objects/fills/OutlineGroup.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PngFile.h"
#include "platform/host/Prompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace corvantia::testing {

/// Answers every question with the same button and counts the questions.
class AnsweringPrompts final : public Prompts {
public:
    explicit AnsweringPrompts(PromptAnswer answer) : m_answer(answer) { SetCurrentPrompts(this); }
    ~AnsweringPrompts() override { SetCurrentPrompts(nullptr); }
    PromptAnswer Ask(const PromptMessage& message) override
    {
        questions.push_back(message.text);
        return m_answer;
    }
    int Choose(const std::string&, const std::vector<std::string>&, int defaultIndex) override { return defaultIndex; }
    void BeginProgress(const std::string&) override { }
    bool Progress(long long, long long) override { return true; }
    void EndProgress() override { }
    void BeginWait() override { }
    void EndWait() override { }
    void Beep() override { ++beeps; }

    std::vector<std::string> questions;
    int beeps = 0;

private:
    PromptAnswer m_answer;
};

/// A document in which single stitches are edited.
class StitchEditingDocument final : public COru4DocInterface {
public:
    int GetEditingMode() const override { return 3; }
    std::vector<CExpandedPoint*>& CurrentStitches() override { return current; }
    std::vector<CExpandedPoint*>& SelectedStitches() override { return selected; }
    bool HasSeparateTies() const override { return false; }
    int GetPointDisplayLevel() const override { return 1; }
    void UpdateViews(int hint, COutlines*) override { hints.push_back(hint); }

    std::vector<CExpandedPoint*> current;
    std::vector<CExpandedPoint*> selected;
    /// The update hints the objects sent, in order.
    std::vector<int> hints;
};

/// The stitches a fill holds are those its outlines give as they stand: sewing it once more moves none of them.
inline void ExpectSewnAsItStands(COutlineGroup& group)
{
    const StitchArray held = group.Stitches();
    group.GenerateStitches(1);
    ASSERT_EQ(group.Stitches().size(), held.size());
    for (std::size_t i = 0; i < held.size(); ++i)
        ASSERT_EQ(group.Stitches()[i].GetPoint2D(), held[i].GetPoint2D()) << i;
}

/// How many stitches fall inside the rectangle.
inline int StitchesWithin(const COutlineGroup& group, double x0, double y0, double x1, double y1)
{
    int count = 0;
    for (const CExpandedPoint& stitch : group.Stitches()) {
        const CPoint2D p = stitch.GetPoint2D();
        count += p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1;
    }
    return count;
}

/// Draws stitches (blue, needle points red) into CORVANTIA_RENDER_DIR/NAME.png when that variable is set.
inline void RenderStitchArray(const std::string& name, const StitchArray& stitches)
{
    const char* folder = std::getenv("CORVANTIA_RENDER_DIR");
    if (!folder || stitches.empty())
        return;
    CPoint2D low(1e300, 1e300);
    CPoint2D high(-1e300, -1e300);
    for (const CExpandedPoint& stitch : stitches) {
        const CPoint2D p = stitch.GetPoint2D();
        low = CPoint2D(std::min(low.x, p.x), std::min(low.y, p.y));
        high = CPoint2D(std::max(high.x, p.x), std::max(high.y, p.y));
    }
    const double scale = 700.0 / std::max(1.0, std::max(high.x - low.x, high.y - low.y));
    Picture picture(760, 760, 0xffffffff);
    for (std::size_t i = 1; i < stitches.size(); ++i) {
        const CPoint2D a = stitches[i - 1].GetPoint2D();
        const CPoint2D b = stitches[i].GetPoint2D();
        const int n = static_cast<int>(a.Distance(b) * scale) + 1;
        for (int k = 0; k <= n; ++k) {
            const CPoint2D p = a + (b - a) * (static_cast<double>(k) / n);
            const int px = static_cast<int>(30 + (p.x - low.x) * scale);
            const int py = static_cast<int>(730 - (p.y - low.y) * scale);
            if (picture.Contains(px, py))
                picture.SetPixel(px, py, 0xff2040c0);
        }
    }
    // Needle points in red, where splits show as breaks in the rows' pattern.
    for (const CExpandedPoint& stitch : stitches) {
        const CPoint2D p = stitch.GetPoint2D();
        const int px = static_cast<int>(30 + (p.x - low.x) * scale);
        const int py = static_cast<int>(730 - (p.y - low.y) * scale);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (picture.Contains(px + dx, py + dy))
                    picture.SetPixel(px + dx, py + dy, 0xffd02020);
    }
    WritePng(picture, std::string(folder) + "/" + name + ".png");
}

/// Draws the fill's stitches into CORVANTIA_RENDER_DIR/NAME.png when that variable is set.
inline void RenderStitches(const std::string& name, const COutlineGroup& group)
{
    RenderStitchArray(name, group.Stitches());
}

} // namespace corvantia::testing
