#include "archive/xml/XmlReadArchive.h"
#include "archive/xml/XmlStoreArchive.h"
#include "objects/columns/Column.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

TEST(ColumnKeyedTest, RailsAndEndsSurviveTheXmlArchive)
{
    CColumn1 column(nullptr);
    for (double x : {0.0, 80.0, 160.0}) {
        column.m_rail1Points.Append(CPoint2D(x, 0.0), PointKind::Corner);
        column.m_rail2Points.Append(CPoint2D(x, 30.0), PointKind::Corner);
    }
    column.SetEntryPoint(CPoint2D(5.0, 2.0));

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

    CColumn1 copy;
    CXmlReadArchive xml(bytes.data(), bytes.size());
    ASSERT_TRUE(xml.ParseError().empty()) << xml.ParseError();
    ASSERT_TRUE(xml.ObjectBegin("Object"));
    copy.Serialize(static_cast<CXArchive&>(xml));
    ASSERT_EQ(copy.m_rail2Points.size(), 3u);
    EXPECT_EQ(copy.m_rail2Points.back()->GetPoint(), CPoint2D(160.0, 30.0));
    EXPECT_EQ(copy.m_EntryPoint.GetPoint(), CPoint2D(5.0, 2.0));
    EXPECT_EQ(copy.m_EntryPoint.GetType(), CColumn::kEntryPointType);
    EXPECT_FALSE(CColumn::IsSet(copy.m_ExitPoint));
    // The rail arrays are rebuilt on loading, so the copy generates at once.
    EXPECT_FALSE(copy.m_outlinePts1.empty());
}

} // namespace
} // namespace corvantia
