#include "OutlineFixtures.h"
#include "RenderOutlines.h"
#include "interpreter/interface/InterpreterClasses.h"
#include "interpreter/interface/OIInterface.h"
#include "interpreter/interface/OIOutput.h"
#include "interpreter/satin/AutoComplexSatin.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace corvantia::interpreter {
namespace {

constexpr double kToPoints = 0.28346456692913385;

/// A Y of three 60-wide arms, in design units, counter-clockwise.
std::vector<std::pair<double, double>> YShape()
{
    return {{-30, 0}, {30, 0}, {30, 300}, {250, 520}, {208, 562}, {0, 354}, {-208, 562}, {-250, 520}, {-30, 300}};
}

void Digitise(COIInterface& oi, const std::vector<std::pair<double, double>>& corners)
{
    for (std::size_t i = 0; i < corners.size(); ++i)
        oi.AddComplexSatinPoint(
            corners[i].first, corners[i].second, 0, i == 0 ? 1 : 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr);
    // Back to the first corner, so that the closing side is filled too.
    oi.AddComplexSatinPoint(corners[0].first, corners[0].second, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr);
}

std::vector<const OIOutputStruct*> Nodes(const OIOutputStruct* head)
{
    std::vector<const OIOutputStruct*> nodes;
    for (const OIOutputStruct* n = head; n; n = n->next)
        nodes.push_back(n);
    return nodes;
}

CAutoComplexSatin& Satin(COIInterface& oi)
{
    return dynamic_cast<CAutoComplexSatin&>(*oi.SatinInterpreter());
}

TEST(ComplexSatin, ABranchedSatinWritesColumnsInsideItsOutline)
{
    COIInterface oi;
    Digitise(oi, YShape());
    ASSERT_EQ(oi.InitComplexSatin(-1, 0, 0, 0, 560, {-250, 0, 250, 562}, -1, 0), 1);
    const COutlineProcessor& processor = Satin(oi).m_Processor;
    EXPECT_GE(processor.m_Columns.size(), 2u);
    OIOutputStruct* list = oi.GetControlPoints(nullptr, 0);
    EXPECT_EQ(list->kind, OIKind::kSatinHead);
    int points = 0;
    int outside = 0;
    for (const OIOutputStruct* n : Nodes(list->next)) {
        if (n->kind != OIKind::kPoint && n->kind != OIKind::kSmoothPoint)
            continue;
        ++points;
        bool inside = false;
        for (const double dx : {-1.0, 0.0, 1.0})
            for (const double dy : {-1.0, 0.0, 1.0})
                inside = inside || processor.m_Outline.PointInShape(n->x * kToPoints + dx, n->y * kToPoints + dy) != 0;
        outside += inside ? 0 : 1;
    }
    EXPECT_GT(points, 20);
    EXPECT_EQ(outside, 0);
    testing::RenderControlPoints(processor.m_Outline, list, "complex-satin-y");
    FreeOutputList(list);
}

TEST(ComplexSatin, DigitisedPointsKeepTheirKindsAndFillGaps)
{
    CAutoComplexSatin satin;
    // 10 points apart after a scale of 2: filled at fifths.
    const double apart = 10.0 / 2.0 / kToPoints;
    satin.AddPoint(0, 0, 0, 1, 0, 2.0, 0, 0, 0, 0, 0, nullptr, nullptr);
    satin.AddPoint(apart, 0, 8, 0, 0, 2.0, 0, 0, 0, 0, 0, nullptr, nullptr);
    satin.AddPoint(apart, apart / 100, 7, 0, 0, 2.0, 1, 0, 0, 0, 0, nullptr, nullptr);
    std::vector<CDPoint*> points;
    satin.m_Processor.m_Outline.ForEachPoint(0, [&](CDPoint* p) { points.push_back(p); });
    ASSERT_EQ(points.size(), 7u);
    EXPECT_EQ(points[0]->m_nCorner, CDPoint::kCorner);
    EXPECT_NEAR(points[1]->x, 2.0, 1e-9);
    EXPECT_EQ(points[1]->m_nCorner, 8);
    EXPECT_EQ(points[5]->m_nCorner, 8);
    EXPECT_EQ(points[6]->m_nCorner, CDPoint::kSmooth);
    // Entry and exit wait for the initialisation.
    satin.ChangeEntryExit(1, 2, 3, 4);
    EXPECT_TRUE(satin.m_Processor.m_GroupEnds.empty());
}

TEST(ComplexSatin, LetterColumnsMakeRingsFromTheirRails)
{
    CAutoComplexSatin satin;
    const double twelve = 12.0 / kToPoints;
    satin.AddLetterColumnPoint(0, 0, 0, 0, 1);
    satin.AddLetterColumnPoint(0, 0, twelve, 0, 1);
    satin.AddLetterColumnPoint(0, 1, 0, 2.0 / kToPoints, 1);
    satin.AddLetterColumnPoint(0, 1, twelve, 2.0 / kToPoints, 1);
    ASSERT_EQ(satin.Init(-1, 0, 0, 0, 0, 0, 1.0, 0), 1);
    const CColumnInterpreter& column = satin.m_Processor.m_Columns.at(0);
    EXPECT_EQ(column.m_bGivenRails, 1);
    // B's first to A's first, three steps along A, across to B's last, three back: the ring closes on B's first.
    ASSERT_EQ(column.m_aPoints.size(), 1u + 3u + 1u + 3u);
    EXPECT_NEAR(column.m_aPoints[1]->x, 4.0, 1e-9);
    EXPECT_NEAR(column.m_aPoints.back()->x, 0.0, 1e-9);
    EXPECT_NEAR(column.m_aPoints.back()->y, 2.0, 1e-9);
    OIOutputStruct head;
    satin.WriteControlPoints(&head, 1.0, 0);
    FreeOutputList(head.next);
    EXPECT_TRUE(satin.m_Processor.m_Columns.empty());
}

TEST(ComplexSatin, ASatinStoredAtVersionFourReloadsToEqualControlPoints)
{
    COIInterface oi;
    Digitise(oi, YShape());
    ASSERT_EQ(oi.InitComplexSatin(-1, 0, 0, 0, 560, {-250, 0, 250, 562}, -1, 0), 1);
    RegisterInterpreterClasses();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        oi.Serialize(ar, 4);
        ar.Flush();
    }
    COIInterface loaded;
    CMemFile in(file.Bytes());
    CArchive ar(&in, CArchive::load);
    loaded.Serialize(ar, 4);
    ASSERT_TRUE(loaded.IsSatinType());
    EXPECT_EQ(Satin(loaded).m_Processor.m_Outline.m_bEvenOdd, 0);
    EXPECT_EQ(Satin(loaded).m_Processor.m_Columns.size(), Satin(oi).m_Processor.m_Columns.size());
    OIOutputStruct* a = oi.GetControlPoints(nullptr, 0);
    OIOutputStruct* b = loaded.GetControlPoints(nullptr, 0);
    const std::vector<const OIOutputStruct*> before = Nodes(a);
    const std::vector<const OIOutputStruct*> after = Nodes(b);
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t k = 0; k < before.size(); ++k) {
        EXPECT_EQ(before[k]->kind, after[k]->kind) << k;
        EXPECT_NEAR(before[k]->x, after[k]->x, 1e-6) << k;
        EXPECT_NEAR(before[k]->y, after[k]->y, 1e-6) << k;
    }
    FreeOutputList(a);
    FreeOutputList(b);
}

} // namespace
} // namespace corvantia::interpreter

namespace corvantia::interpreter {
namespace {

TEST(ComplexSatin, DegenerateShapesFailForThemselves)
{
    std::vector<std::pair<double, double>> many;
    for (int i = 0; i < 10000; ++i) {
        const double a = 2.0 * 3.141592653589793 * i / 10000;
        many.emplace_back(500 * std::cos(a) * (1 + 0.3 * std::cos(7 * a)), 500 * std::sin(a));
    }
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> points;
    };
    const std::vector<Case> cases{{"a point", {{5, 5}}}, {"collinear", {{0, 0}, {100, 0}, {200, 0}}},
        {"zero area", {{0, 0}, {100, 0}, {0, 0}}}, {"self-crossing", {{0, 0}, {300, 300}, {300, 0}, {0, 300}}},
        {"ten thousand points", many}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COIInterface oi;
        Digitise(oi, c.points);
        oi.InitComplexSatin(-1, 0, 0, 0, 0, {-700, -700, 700, 700}, -1, 0);
        OIOutputStruct* list = oi.GetControlPoints(nullptr, 0);
        ASSERT_NE(list, nullptr);
        for (const OIOutputStruct* n = list; n; n = n->next)
            EXPECT_TRUE(std::isfinite(n->x) && std::isfinite(n->y));
        FreeOutputList(list);
        oi.DrawObject(nullptr, nullptr, nullptr, nullptr, 100, 1, 0);
    }
}

} // namespace
} // namespace corvantia::interpreter
