#include "geometry/points/SegmentIntersection.h"
#include "hoops/HoopDatabase.h"
#include "hoops/model/Hoop.h"
#include "hoops/model/HoopOutline.h"
#include "hoops/model/PixelRegion.h"
#include "hoops/tables/HoopTables.h"
#include "hoops/tables/MachineTables.h"
#include "platform/db/SqlDatabase.h"
#include "platform/host/Prompts.h"
#include "platform/host/WindowlessHost.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/units/Measurements.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace corvantia {
namespace {

std::vector<CPoint2D> Closed(std::initializer_list<CPoint2D> points)
{
    std::vector<CPoint2D> polygon(points);
    polygon.push_back(polygon.front());
    return polygon;
}

void ExpectPolygon(const std::vector<CPoint2D>& actual, const std::vector<CPoint2D>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9) << i;
    }
}

TEST(HoopOutlineTest, SignedAreaAndIntersection)
{
    EXPECT_DOUBLE_EQ(PolygonSignedArea(Closed({{0, 0}, {1, 0}, {1, 1}, {0, 1}})), 1.0);
    EXPECT_DOUBLE_EQ(PolygonSignedArea(Closed({{0, 0}, {0, 1}, {1, 1}, {1, 0}})), -1.0);

    CPoint2D meet{-1, -1};
    double t = 0;
    double u = 0;
    EXPECT_TRUE(IntersectSegments({0, 0}, {10, 0}, {5, -5}, {5, 5}, meet, t, u));
    EXPECT_EQ(meet, (CPoint2D{5, 0}));
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_DOUBLE_EQ(u, 0.5);
    meet = {-1, -1};
    EXPECT_FALSE(IntersectSegments({0, 0}, {10, 0}, {0, 5}, {10, 5}, meet, t, u));
    EXPECT_EQ(meet, (CPoint2D{-1, -1}));
}

TEST(HoopOutlineTest, OffsetsMoveEveryEdge)
{
    auto square = Closed({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    OffsetPolygon(square, 10);
    ExpectPolygon(square, Closed({{-10, -10}, {110, -10}, {110, 110}, {-10, 110}}));

    for (bool clockwise : {false, true}) {
        auto rectangle = clockwise ? Closed({{0, 0}, {0, 100}, {200, 100}, {200, 0}})
                                   : Closed({{0, 0}, {200, 0}, {200, 100}, {0, 100}});
        OffsetPolygon(rectangle, -30);
        ExpectPolygon(rectangle,
            clockwise ? Closed({{30, 30}, {30, 70}, {170, 70}, {170, 30}})
                      : Closed({{30, 30}, {170, 30}, {170, 70}, {30, 70}}));
    }
}

double DistanceToLine(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b)
{
    const CPoint2D d = b - a;
    return std::fabs(d.x * (p.y - a.y) - d.y * (p.x - a.x)) / std::hypot(d.x, d.y);
}

TEST(HoopOutlineTest, InsetPastACollapseDropsTheShortEdge)
{
    // The short top edge of this trapezoid vanishes at an inset of about 31, leaving a triangle whose sides
    // all stand 40 inside the three remaining edges.
    const CPoint2D a{0, 0}, b{300, 0}, c{160, 100}, d{140, 100};
    auto trapezoid = Closed({a, b, c, d});
    OffsetPolygon(trapezoid, -40);
    ASSERT_EQ(trapezoid.size(), 4u);
    EXPECT_EQ(trapezoid.front(), trapezoid.back());
    for (const CPoint2D& p : trapezoid) {
        const double distances[] = {DistanceToLine(p, a, b), DistanceToLine(p, b, c), DistanceToLine(p, d, a)};
        EXPECT_NEAR(*std::min_element(std::begin(distances), std::end(distances)), 40.0, 1e-6);
        for (double distance : distances)
            EXPECT_GT(distance, 40.0 - 1e-6);
    }
}

TEST(HoopOutlineTest, InsetAndClipOfIntegerOutlines)
{
    const std::vector<IntPoint> square{{-500, -500}, {500, -500}, {500, 500}, {-500, 500}};
    EXPECT_EQ(InsetOutline(square, 65), (std::vector<IntPoint>{{-435, -435}, {435, -435}, {435, 435}, {-435, 435}}));

    const std::vector<IntPoint> wide{{-3000, -1000}, {0, -1000}, {0, 1000}, {-3000, 1000}};
    EXPECT_EQ(
        ClipOutlineToLimitSide(wide, 2), (std::vector<IntPoint>{{-2050, -1000}, {0, -1000}, {0, 1000}, {-2050, 1000}}));
    EXPECT_TRUE(PolygonContains(square, 0, 0));
    EXPECT_FALSE(PolygonContains(square, 600, 0));
}

class HoopModelTest : public ::testing::Test {
protected:
    HoopModelTest() : m_host(m_folder / "config", CORVANTIA_DATA, m_folder / "data"), m_database(m_host) { }

    std::int32_t AddRing(float width, float height, float x, float y, int type)
    {
        CRingTable ring(*m_database.Database());
        EXPECT_TRUE(ring.Open());
        ring.AddNew();
        ring.m_xDimension = width;
        ring.m_yDimension = height;
        ring.m_xOffset = x;
        ring.m_yOffset = y;
        ring.m_ringType = type;
        EXPECT_TRUE(ring.Update());
        EXPECT_TRUE(ring.MoveToLastModified());
        return ring.m_uniqueId;
    }

    CHoop Rectangular(float width, float height, float ringWidth)
    {
        CHoop hoop(&m_database);
        hoop.m_nHoopType = HOOP_TYPE_RECTANGULAR;
        hoop.m_fXDimension = width;
        hoop.m_fYDimension = height;
        hoop.m_fHoopWidth = ringWidth;
        hoop.m_bNoSewField = false;
        return hoop;
    }

    testing::TempFolder m_folder;
    WindowlessHost m_host;
    CHoopDatabase m_database;
};

TEST_F(HoopModelTest, FrameOutlines)
{
    CHoop hoop = Rectangular(1500, 1000, 65);
    hoop.CalcHoopRects();
    EXPECT_EQ(hoop.m_rcOuter, (HoopRect{-750, 500, 750, -500}));
    EXPECT_EQ(hoop.m_rcInner, (HoopRect{-685, 435, 685, -435}));

    CHoop thin = Rectangular(1500, 1000, 0);
    thin.CalcHoopRects();
    EXPECT_FLOAT_EQ(thin.m_fHoopWidth, CHoop::kDefaultHoopWidth);
    CHoop cap = Rectangular(1500, 1000, 0);
    cap.m_nHoopType = HOOP_TYPE_CAP;
    cap.CalcHoopRects();
    EXPECT_FLOAT_EQ(cap.m_fHoopWidth, 0.0f);
    EXPECT_EQ(cap.m_rcOuter, HoopRect{});
}

TEST_F(HoopModelTest, SewFieldFromItsRing)
{
    CHoop hoop = Rectangular(1500, 1000, 65);
    hoop.m_nSewFieldDef = AddRing(1000, 800, 0, 100, HOOP_TYPE_RECTANGULAR);
    hoop.CalcHoopRects();
    EXPECT_EQ(hoop.m_rcSewField, (HoopRect{-500, 500, 500, -300}));
    EXPECT_EQ(hoop.m_rcLimits, (HoopRect{-2050, 1500, 2050, -2500}));

    hoop.m_nSewFieldDef = AddRing(0, 0, 0, 0, HOOP_TYPE_RECTANGULAR);
    hoop.CalcSewField();
    EXPECT_EQ(hoop.m_rcSewField, (HoopRect{-685, 435, 685, -435}));

    CHoop custom = Rectangular(1500, 1000, 65);
    custom.m_nHoopType = HOOP_TYPE_CUSTOM_SHAPE;
    custom.m_bNoSewField = true;
    custom.m_nSewFieldDef = hoop.m_nSewFieldDef;
    custom.CalcHoopRects();
    EXPECT_EQ(custom.m_rcSewField, HoopRect{});
}

TEST_F(HoopModelTest, PointTestsByRingType)
{
    CHoop hoop = Rectangular(1200, 1200, 65);
    hoop.m_nSewFieldDef = AddRing(1000, 1000, 0, 0, HOOP_TYPE_CIRCULAR);
    hoop.CalcHoopRects();
    EXPECT_TRUE(hoop.IsPointInSewField(500, 0, HOOP_TYPE_CIRCULAR, {}, true));
    EXPECT_FALSE(hoop.IsPointInSewField(501, 0, HOOP_TYPE_CIRCULAR, {}, true));
    EXPECT_TRUE(hoop.IsPointInSewField(400, 0, HOOP_TYPE_OVAL, {}, true));
    EXPECT_FALSE(hoop.IsPointInSewField(400, 400, HOOP_TYPE_OVAL, {}, true));
    // Rectangles keep their left and top edges and lose the right and bottom ones.
    EXPECT_TRUE(hoop.IsPointInSewField(-500, -500, HOOP_TYPE_RECTANGULAR, {}, true));
    EXPECT_FALSE(hoop.IsPointInSewField(500, 0, HOOP_TYPE_RECTANGULAR, {}, true));
    // A rounded rectangle cuts its corners unless the plain test asks for the rectangle.
    EXPECT_TRUE(hoop.IsPointInSewField(-490, -490, HOOP_TYPE_ROUND_RECTANGULAR, {}, true));
    EXPECT_FALSE(hoop.IsPointInSewField(-490, -490, HOOP_TYPE_ROUND_RECTANGULAR, {}, false));
    EXPECT_TRUE(hoop.IsPointInSewField(0, -490, HOOP_TYPE_ROUND_RECTANGULAR, {}, false));

    // A tall, narrow rounded field: its corner ellipse is no wider than the field, so its sides still bulge in.
    CHoop narrow = Rectangular(1200, 1200, 65);
    narrow.m_nSewFieldDef = AddRing(300, 1000, 0, 0, HOOP_TYPE_ROUND_RECTANGULAR);
    narrow.CalcHoopRects();
    EXPECT_TRUE(narrow.IsPointInSewField(0, 0, HOOP_TYPE_ROUND_RECTANGULAR, {}, false));
    EXPECT_TRUE(narrow.IsPointInSewField(-140, 0, HOOP_TYPE_ROUND_RECTANGULAR, {}, false));
    EXPECT_TRUE(narrow.IsPointInSewField(0, -480, HOOP_TYPE_ROUND_RECTANGULAR, {}, false));
    EXPECT_FALSE(narrow.IsPointInSewField(-140, -480, HOOP_TYPE_ROUND_RECTANGULAR, {}, false));

    CHoop custom = Rectangular(1200, 1200, 65);
    custom.m_nSewFieldDef = hoop.m_nSewFieldDef;
    custom.CalcHoopRects();
    const std::vector<IntPoint> triangle{{-400, -400}, {400, -400}, {0, 400}};
    EXPECT_TRUE(custom.IsPointInSewField(0, 0, HOOP_TYPE_CUSTOM_SHAPE, triangle, true));
    EXPECT_FALSE(custom.IsPointInSewField(-300, 300, HOOP_TYPE_CUSTOM_SHAPE, triangle, true));
}

TEST_F(HoopModelTest, NewHoopsAreNumberedFromOneThousandAndSavedWithTheirLinks)
{
    CHoop first = Rectangular(1000, 1000, 40);
    first.m_nHoopId = 57;
    first.m_strHoopName = "Small";
    EXPECT_TRUE(first.AddToDatabase());
    EXPECT_EQ(first.m_nHoopId, 1000);
    EXPECT_GT(first.m_nUniqueId, 0);

    auto row = m_database.OpenHoop(1000);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->m_editable);
    EXPECT_GT(row->m_sewFieldDef, 0);
    EXPECT_EQ(first.m_nSewFieldDef, 0) << "the object keeps its own value";

    CHoop second(*row, &m_database);
    second.m_nHoopId = 1204;
    second.SaveToDatabase();
    CHoop third = Rectangular(500, 500, 40);
    third.AddToDatabase();
    EXPECT_EQ(third.m_nHoopId, 1205);

    EXPECT_TRUE(third.LinkMachine(3));
    EXPECT_TRUE(third.LinkMachine(3));
    EXPECT_TRUE(third.LinkMachine(4));
    auto links = m_database.OpenMachineHoopLinks(1205);
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->GetRecordCount(), 2u);
    EXPECT_TRUE(third.DeleteFromDatabase());
    EXPECT_EQ(m_database.OpenHoop(1205), nullptr);
    EXPECT_EQ(m_database.OpenMachineHoopLinks(1205), nullptr);
    EXPECT_NE(m_database.OpenHoop(1204), nullptr);
}

TEST_F(HoopModelTest, DefaultSewFieldAndOutlines)
{
    CHoop hoop = Rectangular(1500, 1000, 65);
    hoop.m_nSewFieldDef = AddRing(10, 10, 30, 40, HOOP_TYPE_OVAL);
    hoop.CreateDefaultSewField();
    auto ring = m_database.OpenRing(hoop.m_nSewFieldDef);
    EXPECT_EQ(ring->m_ringType, HOOP_TYPE_RECTANGULAR);
    EXPECT_FLOAT_EQ(ring->m_xDimension, 1500 - 130 - 292);
    EXPECT_FLOAT_EQ(ring->m_yDimension, 1000 - 130 - 292);
    EXPECT_FLOAT_EQ(ring->m_xOffset, 0);

    CPointTable points(*m_database.Database());
    ASSERT_TRUE(points.Open());
    points.AddNew();
    points.m_numberOfPoints = 40;
    for (int i = 0; i < CPointTable::kMaxPoints; ++i)
        points.m_x[i] = i;
    ASSERT_TRUE(points.Update());
    ASSERT_TRUE(points.MoveToLastModified());
    const auto read = hoop.ReadPoints(points.m_uniqueId);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), 32u);
    EXPECT_FALSE(hoop.ReadPoints(999).has_value());
    EXPECT_EQ(hoop.GetRingShape(999), 0);
}

TEST_F(HoopModelTest, CustomOutlineIsClippedToTheMachineReach)
{
    CHoop hoop(&m_database);
    hoop.m_points = {{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}};
    EXPECT_FALSE(hoop.ClipPointsToLimits(HOOP_TYPE_CUSTOM_SHAPE));
    EXPECT_EQ(hoop.m_points.size(), 4u);
    hoop.m_points = {{-3000, -1000}, {0, -1000}, {0, 1000}, {-3000, 1000}};
    EXPECT_TRUE(hoop.ClipPointsToLimits(HOOP_TYPE_CUSTOM_SHAPE));
    for (const IntPoint& p : hoop.m_points)
        EXPECT_GE(p.x, -2050);
}

/// Answers every question with one answer and counts the questions.
class AnsweringPrompts final : public Prompts {
public:
    explicit AnsweringPrompts(PromptAnswer answer) : m_answer(answer) { }
    PromptAnswer Ask(const PromptMessage&) override
    {
        ++questions;
        return m_answer;
    }
    int Choose(const std::string&, const std::vector<std::string>&, int defaultIndex) override { return defaultIndex; }
    void BeginProgress(const std::string&) override { }
    bool Progress(long long, long long) override { return true; }
    void EndProgress() override { }
    void BeginWait() override { }
    void EndWait() override { }
    void Beep() override { }

    int questions = 0;

private:
    PromptAnswer m_answer;
};

TEST_F(HoopModelTest, SewFieldMustFitInsideTheHoop)
{
    m_host.Profile().WriteInt(ProfileSection::kMeasurements, "PV_HOOPS", PU_POINTS);
    CMeasurements units;
    units.Load(m_host.Profile(), MeasurementSystem::Metric);
    ASSERT_EQ(units.GetUnits(PV_HOOPS), PU_POINTS);

    for (auto [ringWidth, answer, fits, noSewField] : {std::tuple{40.0f, PromptAnswer::No, true, false},
             {41.0f, PromptAnswer::No, false, false}, {41.0f, PromptAnswer::Yes, true, true}}) {
        CHoop hoop = Rectangular(1000, 1000, ringWidth);
        hoop.m_nHoopType = HOOP_TYPE_SQUARE;
        AnsweringPrompts prompts(answer);
        SetCurrentPrompts(&prompts);
        EXPECT_EQ(hoop.ValidateShape(CHoop::CheckSewField, HOOP_TYPE_SQUARE, 900, 900, 0, 0, {}, units), fits)
            << ringWidth;
        SetCurrentPrompts(nullptr);
        EXPECT_EQ(prompts.questions, ringWidth > 40.0f ? 1 : 0);
        EXPECT_EQ(hoop.m_bNoSewField, noSewField);
    }

    // The hoop itself checked against its existing sew field, a circle of 600 around the centre.
    CHoop hoop = Rectangular(1000, 1000, 40);
    hoop.m_nSewFieldDef = AddRing(600, 600, 0, 0, HOOP_TYPE_CIRCULAR);
    AnsweringPrompts prompts(PromptAnswer::No);
    SetCurrentPrompts(&prompts);
    EXPECT_TRUE(hoop.ValidateShape(CHoop::CheckHoop, HOOP_TYPE_OVAL, 1000, 800, 0, 0, {}, units));
    EXPECT_FALSE(hoop.ValidateShape(CHoop::CheckHoop, HOOP_TYPE_OVAL, 1000, 650, 0, 0, {}, units));
    EXPECT_TRUE(hoop.ValidateShape(CHoop::CheckOuterHoop, HOOP_TYPE_OVAL, 10, 10, 0, 0, {}, units));
    SetCurrentPrompts(nullptr);
}

TEST(PixelRegionTest, ShapesAndTheirIntersection)
{
    const PixelRegion square = PixelRegion::Rectangle(0, 0, 10, 10);
    EXPECT_TRUE(square.Contains(0, 0));
    EXPECT_FALSE(square.Contains(10, 5));
    EXPECT_EQ(PixelRegion::Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), square);
    const PixelRegion circle = PixelRegion::Ellipse(0, 0, 10, 10);
    EXPECT_FALSE(circle.Contains(0, 0));
    EXPECT_EQ(square.Intersect(circle), circle);
    EXPECT_NE(circle.Intersect(square.Intersect(PixelRegion::Rectangle(0, 0, 5, 10))), circle);
    EXPECT_TRUE(square.Intersect(PixelRegion::Rectangle(20, 20, 30, 30)).IsEmpty());
}

} // namespace
} // namespace corvantia
