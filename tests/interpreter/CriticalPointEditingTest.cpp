#include "ColumnFixtures.h"
#include "DragScript.h"
#include "geometry/points/Point2D.h"
#include "interpreter/columns/ColumnInterpreter.h"
#include "interpreter/interface/DragInput.h"
#include "interpreter/interface/OIParams.h"
#include "interpreter/processor/OutlineProcessor.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/input/InputSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace corvantia::interpreter {
namespace {

using testing::Event;
using testing::ScriptedDrag;

/// A T of a 20-wide stem under a 20-high bar, with points every 5.
void FillT(COutlineProcessor& processor)
{
    const std::vector<std::pair<double, double>> corners{
        {-10, 0}, {10, 0}, {10, 100}, {100, 100}, {100, 120}, {-100, 120}, {-100, 100}, {-10, 100}};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto [ax, ay] = corners[i];
        const auto [bx, by] = corners[(i + 1) % corners.size()];
        const int n = std::max(1, static_cast<int>(std::ceil(std::hypot(bx - ax, by - ay) / 5)));
        for (int k = 0; k < n; ++k)
            processor.AddOutlinePoint(0, CDPoint(ax + (bx - ax) * k / n, ay + (by - ay) * k / n), 0);
    }
}

/// Draws on a picture: lines for codes 0 and 2, small squares for markers; hits within three units.
struct Canvas {
    PictureSurface surface{300, 200};
    std::vector<int> codes;
    SurfacePoint at;

    static SurfacePoint Pixel(const CPoint2D& p)
    {
        return {static_cast<int>(std::lround(p.x)) + 150, 180 - static_cast<int>(std::lround(p.y))};
    }
    static int Draw(int code, void* point, void* user)
    {
        auto& canvas = *static_cast<Canvas*>(user);
        canvas.codes.push_back(code);
        const auto* p = static_cast<const CPoint2D*>(point);
        if (code == -1)
            return 0;
        if (code == -100)
            return std::hypot(p[0].x - p[1].x, p[0].y - p[1].y) <= 3.0 ? 1 : 0;
        const SurfacePoint s = Pixel(*p);
        if (code == 0) {
            canvas.at = s;
        } else if (code == 2) {
            canvas.surface.MoveTo(canvas.at);
            canvas.surface.LineTo(s);
        } else {
            canvas.surface.Rectangle({s.x - 2, s.y - 2, s.x + 3, s.y + 3});
        }
        return 0;
    }
};

struct Junction : ::testing::Test {
    void SetUp() override
    {
        FillT(processor);
        ASSERT_EQ(processor.FindJunctions(COutlineProcessor::kChooseTypes, 0, nullptr), 1);
        ASSERT_EQ(processor.m_Junctions.size(), 1u);
        params.dScale = 1.0;
        params.draw = &Canvas::Draw;
        params.userData = &canvas;
        params.input = &drag;
    }

    CCriticalPoint& J() { return processor.m_Junctions[0]; }
    int Hit(const CDPoint& at, int testOnly)
    {
        return J().HitTestCuts(&canvas.surface, params, static_cast<int>(std::lround(at.x)),
            static_cast<int>(std::lround(at.y)), testOnly, processor, 0, nullptr);
    }

    COutlineProcessor processor;
    Canvas canvas;
    ScriptedDrag drag;
    OIDrawParams params;
};

TEST_F(Junction, CutLinesDrawInNotXorAndTwiceLeaveNoTrace)
{
    const std::vector<std::uint32_t> blank = canvas.surface.GetPicture().Pixels();
    J().DrawCuts(&canvas.surface, params);
    EXPECT_NE(canvas.surface.GetPicture().Pixels(), blank);
    EXPECT_NE(std::find(canvas.codes.begin(), canvas.codes.end(), 101), canvas.codes.end());
    EXPECT_EQ(canvas.surface.CurrentRasterMode(), RasterMode::Copy);
    J().DrawCuts(&canvas.surface, params);
    EXPECT_EQ(canvas.surface.GetPicture().Pixels(), blank);

    CCriticalPoint pair;
    CDPoint a(0, 0), b(10, 0);
    pair.m_Points = {&a, &b};
    canvas.codes.clear();
    pair.DrawCuts(&canvas.surface, params);
    EXPECT_TRUE(canvas.codes.empty());
}

TEST_F(Junction, ClicksSelectAndEscapeRestoresTheEndExactly)
{
    CDPoint *a1 = nullptr, *a2 = nullptr, *b1 = nullptr, *b2 = nullptr;
    J().GetCutEnds(a1, a2, b1, b2);
    ASSERT_TRUE(a1 && a2);
    const CDPoint before(*a1);
    EXPECT_EQ(Hit(*a1, 1), 1);
    EXPECT_TRUE(drag.script.Empty());

    drag.script.Add(Event(InputEventKind::LeftUp, a1->x, a1->y));
    EXPECT_EQ(Hit(*a1, 0), 4);
    EXPECT_EQ(J().m_Selected, std::vector<CDPoint*>{a1});

    drag.script.Add(Event(InputEventKind::MouseMove, a1->x + 20, a1->y));
    drag.script.Add(Event(InputEventKind::MouseMove, a1->x + 30, a1->y + 2));
    drag.script.Add(Event(InputEventKind::KeyDown, 0, 0, InputKey::kEscape));
    EXPECT_EQ(Hit(*a1, 0), 0);
    EXPECT_EQ(a1->x, before.x);
    EXPECT_EQ(a1->y, before.y);
    EXPECT_EQ(J().m_bFrozen, 0);
    EXPECT_EQ(drag.released, 2);
    EXPECT_NE(std::find(canvas.codes.begin(), canvas.codes.end(), -1), canvas.codes.end());

    // Without a window for the capture nothing starts.
    params.input = nullptr;
    EXPECT_EQ(Hit(*a1, 0), 0);
}

TEST_F(Junction, AReleasedEndLandsOnTheOutline)
{
    CDPoint *a1 = nullptr, *a2 = nullptr, *b1 = nullptr, *b2 = nullptr;
    J().GetCutEnds(a1, a2, b1, b2);
    ASSERT_TRUE(a1 && a2);
    const CDPoint start(*a1);
    // Along the outline edge the end lies on, a little way.
    CDPoint* next = a1->m_pNext;
    ASSERT_NE(next, nullptr);
    const double tx = start.x + (next->x - start.x) * 0.4, ty = start.y + (next->y - start.y) * 0.4;
    drag.script.Add(Event(InputEventKind::MouseMove, tx, ty));
    drag.script.Add(Event(InputEventKind::LeftUp, tx, ty));
    const int result = Hit(start, 0);
    EXPECT_EQ(result, 3);
    // Every defining point is a point of the outline's ring.
    std::vector<const CDPoint*> ring;
    processor.m_Outline.ForEachPoint([&](const CDPoint* p) { ring.push_back(p); });
    for (const CDPoint* p : J().m_Points)
        EXPECT_NE(std::find(ring.begin(), ring.end(), p), ring.end());
    ASSERT_EQ(J().m_Selected.size(), 1u);
    EXPECT_NE(std::find(J().m_Points.begin(), J().m_Points.end(), J().m_Selected[0]), J().m_Points.end());
}

class NoColumns : public ColumnProcessor {
public:
    void JoinColumns(const OITrueTypeParams*, int) override { }
    const COutlinePoints* Outlines() const override { return nullptr; }
    std::vector<CColumnInterpreter>& Columns() override { return columns; }
    std::vector<CColumnInterpreter> columns;
};

TEST_F(Junction, ACutSharedByFewerThanTwoColumnsIsLeftAlone)
{
    CDPoint *a1 = nullptr, *a2 = nullptr, *b1 = nullptr, *b2 = nullptr;
    J().GetCutEnds(a1, a2, b1, b2);
    NoColumns none;
    EXPECT_EQ(J().CutColumnsAtEnd(a1, a2, &none), 0);
    none.columns.resize(1);
    EXPECT_EQ(J().CutColumnsAtEnd(a1, a2, &none), 0);
    EXPECT_EQ(J().CutColumnsAtEnd(a1, a2, nullptr), 0);
}

TEST(ColumnCut, AStraightThroughEndRecutsBothColumnsAcrossTheCut)
{
    // The long outline runs straight through N, so the cut N-O gets the perpendicular re-cut in both columns.
    CDPoint before(95, 0), n(100, 0), after(105, 0), o(100, 20);
    n.m_pPrev = &before;
    n.m_pNext = &after;
    testing::ColumnOfRing left(testing::Bar(100, 20));
    testing::ColumnOfRing right(testing::SteppedRing({{100, 0}, {200, 0}, {200, 20}, {100, 20}}, 5));
    NoColumns processor;
    for (testing::ColumnOfRing* piece : {&left, &right}) {
        piece->Interpreted();
        processor.columns.push_back(std::move(piece->column));
        for (CDPoint* shared : {&n, &o}) {
            auto* copy = new CDPoint(*shared);
            copy->m_Twins.push_back(shared);
            processor.columns.back().m_aJunctionCopies.push_back(copy);
        }
    }
    CCriticalPoint cut;
    EXPECT_EQ(cut.CutColumnsAtEnd(&n, &o, &processor), 1);
    for (const CColumnInterpreter& c : processor.columns) {
        EXPECT_EQ(c.m_aRailA.size(), c.m_aRailB.size());
        EXPECT_GE(c.m_aPosA.size(), 2u);
    }
    // The copies go before the points they stand for.
    processor.columns.clear();
}

} // namespace
} // namespace corvantia::interpreter
