/*
 * Builds columns in memory, writes them through an XML store archive and checks what an XML read
 * archive makes of the bytes. XmlRoundTrip carries the first two tests: a column goes out inside
 * an "Object" element and is read into a second column, whose fields are compared with the values
 * set on the first. The last test does the same steps itself, because it also searches the written
 * text for the order of its elements. Writer and reader must open the same element name around
 * Serialize.
 */
#include "archive/xml/XmlReadArchive.h"
#include "archive/xml/XmlStoreArchive.h"
#include "objects/columns/Column.h"
#include "objects/core/KindRegistry.h"
#include "objects/fills/DirectionPoints.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/SequinObject.h"
#include "objects/vectors/VectorLine.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

/// The column written to an XML archive and read back into `copy`.
void XmlRoundTrip(CColumn& column, CColumn& copy)
{
    CMemFile file;
    {
        // The inner scope ends both archives before Detach takes the bytes. Inside it the order
        // matters: the element is closed, the document finalized, and the archive flushed into the
        // memory file last.
        CArchive target(&file, CArchive::store);
        CXmlStoreArchive xml(&target, true);
        xml.WriteHeader();
        xml.ObjectBegin("Object");
        column.Serialize(static_cast<CXArchive&>(xml));
        xml.ObjectEnd();
        xml.Finalize();
        target.Flush();
    }
    const auto bytes = file.Detach();
    CXmlReadArchive xml(bytes.data(), bytes.size());
    // A failed ASSERT returns from this helper only, not from the test that called it. The test
    // then goes on with an unread copy, so it asserts sizes and pointers itself before it uses
    // them.
    ASSERT_TRUE(xml.ParseError().empty()) << xml.ParseError();
    ASSERT_TRUE(xml.ObjectBegin("Object"));
    copy.Serialize(static_cast<CXArchive&>(xml));
}

TEST(ColumnKeyedTest, RailsAndEndsSurviveTheXmlArchive)
{
    CColumn1 column(nullptr);
    for (double x : {0.0, 80.0, 160.0}) {
        column.m_rail1Points.Append(CPoint2D(x, 0.0), PointKind::Corner);
        column.m_rail2Points.Append(CPoint2D(x, 30.0), PointKind::Corner);
    }
    // The entry point is set and the exit point left alone, so one column covers both the set and
    // the unset case.
    column.SetEntryPoint(CPoint2D(5.0, 2.0));

    CColumn1 copy;
    XmlRoundTrip(column, copy);
    // The size is asserted first because back() on an empty list is not valid.
    ASSERT_EQ(copy.m_rail2Points.size(), 3u);
    EXPECT_EQ(copy.m_rail2Points.back()->GetPoint(), CPoint2D(160.0, 30.0));
    EXPECT_EQ(copy.m_EntryPoint.GetPoint(), CPoint2D(5.0, 2.0));
    EXPECT_EQ(copy.m_EntryPoint.GetType(), CColumn::kEntryPointType);
    EXPECT_FALSE(CColumn::IsSet(copy.m_ExitPoint));
    // The rail arrays are rebuilt on loading, so the copy generates at once.
    EXPECT_FALSE(copy.m_outlinePts1.empty());
}

TEST(ColumnKeyedTest, ColoursLinesInlaidOutlinesAndTheSequinSurviveTheXmlArchive)
{
    // Registered before the column is written or read. The first test, whose column holds no child
    // objects, does without.
    RegisterDesignCoreClasses();
    RegisterFillClasses();
    CColumn2 column(nullptr);
    for (double x : {0.0, 200.0, 400.0}) {
        column.m_rail1Points.Append(CPoint2D(x, 0.0), PointKind::Corner);
        column.m_rail2Points.Append(CPoint2D(x, 120.0), PointKind::Corner);
    }
    CColorInfo red;
    // Red sits in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue.
    red.m_nColor = 0x0000FF;
    CColorInfo blue;
    blue.m_nColor = 0xFF0000;
    column.SetColorInfo(&red, -1);
    column.ExtraColors().push_back(blue);

    auto direction = std::make_unique<CVectorLine>();
    direction->MainPoints().Append(CPoint2D(100, -10), PointKind::DirectionStart);
    direction->MainPoints().Append(CPoint2D(120, 130), PointKind::DirectionEnd);
    // The order of m_auxList is part of what is checked: the line is at 0, the effect with radial
    // 0 at 1 and the one with radial 1 at 2. The reading side finds them again as 1 + radial.
    column.m_auxList.push_back(std::move(direction));
    for (const int radial : {0, 1}) {
        auto effect = std::make_unique<CDirectionPoints>(radial);
        for (const CPoint2D& p : {CPoint2D(0, 200), CPoint2D(200, 260), CPoint2D(400, 200)})
            effect->MainPoints().Append(p, PointKind::Corner);
        column.m_auxList.push_back(std::move(effect));
    }

    COutlineGroup group(nullptr);
    group.AddFillOutline({{170, 30}, {230, 30}, {230, 90}, {170, 90}});
    std::unique_ptr<COutlines> clone = group.Children().front()->Clone();
    // Clone returns the base type, so ownership is released and taken up again under the derived
    // type. The cast relies on the group's first child being a CCmplxFillOutline.
    std::unique_ptr<CCmplxFillOutline> inlaid(static_cast<CCmplxFillOutline*>(clone.release()));
    inlaid->SetOutlineKind(OutlineType::kSplit);
    column.m_pRootFillOutline = std::make_unique<CCmplxFillOutline>(OutlineType::kParent);
    column.m_pRootFillOutline->AddChildOutline(std::move(inlaid));
    column.m_pSequin = std::make_unique<CSequinObject>();
    column.CalcWireframeAt({}, 4);

    CColumn2 copy(nullptr);
    XmlRoundTrip(column, copy);
    EXPECT_EQ(copy.GetColorInfoCopy().m_nColor, 0x0000FF);
    ASSERT_EQ(copy.ExtraColors().size(), 1u);
    EXPECT_EQ(copy.ExtraColors().front().m_nColor, 0xFF0000);

    ASSERT_EQ(copy.m_auxList.size(), 3u);
    auto* line = dynamic_cast<CVectorLine*>(copy.m_auxList[0].get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->MainPoints().back()->GetPoint(), CPoint2D(120, 130));
    EXPECT_EQ(line->MainPoints().back()->GetType(), PointKind::DirectionEnd);
    for (const int radial : {0, 1}) {
        auto* effect = dynamic_cast<CDirectionPoints*>(copy.m_auxList[1 + radial].get());
        ASSERT_NE(effect, nullptr) << radial;
        EXPECT_EQ(effect->IsRadial(), radial);
        ASSERT_EQ(effect->MainPoints().size(), 3u);
        // The points were appended as corners. In the copy the first one has the kind that belongs
        // to its effect, a radial centre for 1 and a direction start for 0.
        EXPECT_EQ(
            effect->MainPoints().front()->GetType(), radial ? PointKind::RadialCentre : PointKind::DirectionStart);
    }

    ASSERT_NE(copy.m_pRootFillOutline, nullptr);
    EXPECT_EQ(copy.m_pRootFillOutline->GetOutlineKind(), OutlineType::kParent);
    ASSERT_EQ(copy.m_pRootFillOutline->ChildOutlines().size(), 1u);
    const CCmplxFillOutline& read = *copy.m_pRootFillOutline->ChildOutlines().front();
    EXPECT_EQ(read.GetOutlineKind(), OutlineType::kSplit);
    // The parent must be the copy's own root; a pointer to the source column's root would fail
    // here.
    EXPECT_EQ(read.GetParentOutline(), copy.m_pRootFillOutline.get());
    // The square has four corners; more points are accepted, fewer are not.
    EXPECT_GE(read.MainPoints().size(), 4u);
    EXPECT_NE(copy.m_pSequin, nullptr);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(ColumnKeyedTest, ElementsComeInTheOrderOfTheColumnLayoutAndTheGroupNumberNamesIt)
{
    CColumn1 column(nullptr);
    for (double x : {0.0, 80.0, 160.0}) {
        column.m_rail1Points.Append(CPoint2D(x, 0.0), PointKind::Corner);
        column.m_rail2Points.Append(CPoint2D(x, 30.0), PointKind::Corner);
    }
    column.m_bClosed = 1;
    column.m_bHasDirectionPoints = 1;
    column.m_nGroupNumber = 3;
    CMemFile file;
    {
        CArchive target(&file, CArchive::store);
        CXmlStoreArchive xml(&target, true);
        xml.WriteHeader();
        xml.ObjectBegin("Object");
        column.Serialize(static_cast<CXArchive&>(xml));
        xml.ObjectEnd();
        xml.Finalize();
        target.Flush();
    }
    const auto bytes = file.Detach();
    const std::string text(bytes.begin(), bytes.end());
    CColumn1 copy;
    CXmlReadArchive reader(bytes.data(), bytes.size());
    ASSERT_TRUE(reader.ObjectBegin("Object"));
    copy.Serialize(static_cast<CXArchive&>(reader));
    // rfind with position 0 can match at the very start only, so a result of 0 means the name
    // begins with "#3 ", from group number 3.
    EXPECT_EQ(copy.m_strName.rfind("#3 ", 0), 0u) << copy.m_strName;
    // Starting at 0 works because the header and the Object element come ahead of "<Style", which
    // therefore lies beyond 0.
    std::size_t last = 0;
    for (const char* element : {"<Style", "<EntryPoint", "<ExitPoint", "<FirstPointList", "<SecondPointList", "<Closed",
             "<DirectionPoints", "<GroupNum"}) {
        // Each search starts at the beginning of the text, so an element whose first occurrence
        // lies before the previous one fails. "<EntryPoint" and "<ExitPoint" are expected although
        // this column sets neither, so unset ends must be written too.
        const std::size_t at = text.find(element);
        ASSERT_NE(at, std::string::npos) << element;
        EXPECT_GT(at, last) << element;
        last = at;
    }
}

} // namespace
} // namespace corvantia
