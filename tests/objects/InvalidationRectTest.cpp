#include "archive/xml/XmlReadArchive.h"
#include "objects/core/Outlines.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/Walk.h"
#include "platform/graphics/RecordingSurface.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

#include <string>

namespace corvantia::testing {
namespace {

/// An object with fixed bounds (y grows upwards) and, when given, linked objects.
class BoxObject : public COutlines {
public:
    explicit BoxObject(const CRect2D& box) : m_box(box) { }
    int GetBoundingRect(CRect2D& rect, int) override
    {
        rect = m_box;
        return 1;
    }
    int CollectLinkedObject(OutlineList& list) override
    {
        list.insert(list.end(), m_linked.begin(), m_linked.end());
        return static_cast<int>(m_linked.size());
    }
    CRect2D m_box;
    OutlineList m_linked;
};

int Width(const SurfaceRect& r)
{
    return r.right - r.left;
}

TEST(InvalidationRect, ASmallObjectGetsEightyLogicalUnitsAboutItsCentre)
{
    RecordingSurface surface;
    BoxObject box(CRect2D(100, 110, 110, 100));
    ASSERT_EQ(box.GetInvalidateRect(surface, 100, 0), 1);
    const SurfaceRect& r = box.GetDeviceRect();
    EXPECT_EQ(r, (SurfaceRect{65, 145, 145, 65}));
    EXPECT_EQ(box.GetPenMargin(), 0.0);
    ASSERT_EQ(box.GetInvalidateList().size(), 1u);
    EXPECT_EQ(box.GetInvalidateList()[0], &box);

    // The margin switch widens by ceil(1000 / zoom) and asks for a pen margin of ceil(2000 / zoom).
    BoxObject large(CRect2D(0, 900, 900, 0));
    ASSERT_EQ(large.GetInvalidateRect(surface, 300, 1), 1);
    EXPECT_EQ(large.GetPenMargin(), 7.0);
    EXPECT_EQ(Width(large.GetDeviceRect()), (900 + 2 * 2 * 4) * 3);
    // The surface's mapping places the rectangle.
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 10, 500});
    ASSERT_EQ(box.GetInvalidateRect(surface, 100, 0), 1);
    EXPECT_EQ(box.GetDeviceRect(), (SurfaceRect{75, 355, 155, 435}));
}

TEST(InvalidationRect, ASubSelectionInvalidatesOnlyItsOutlinesWithAFrame)
{
    RecordingSurface surface;
    BoxObject owner(CRect2D(0, 1000, 1000, 0));
    BoxObject first(CRect2D(100, 200, 200, 100));
    BoxObject second(CRect2D(400, 500, 600, 300));
    owner.m_SubSelection = {&first, &second};
    ASSERT_EQ(owner.GetInvalidateRect(surface, 200, 0), 1);
    EXPECT_EQ(first.GetDeviceRect(), (SurfaceRect{200, 200, 400, 400}));
    EXPECT_EQ(second.GetDeviceRect(), (SurfaceRect{800, 600, 1000, 1200}));
    EXPECT_EQ(owner.GetDeviceRect(), (SurfaceRect{197, 197, 1003, 1203}));
    EXPECT_EQ(owner.GetInvalidateList(), (OutlineList{&first, &second}));
}

TEST(InvalidationRect, AColourChangeKeepsItsInvalidationList)
{
    RecordingSurface surface;
    CColorChange change;
    change.GetInvalidateRect(surface, 100, 0);
    EXPECT_TRUE(change.GetInvalidateList().empty());
}

TEST(InvalidationRect, FullBoundsTakeInTheLinkedObjects)
{
    BoxObject owner(CRect2D(0, 100, 100, 0));
    BoxObject linked(CRect2D(300, 200, 50, 400)); // given the other way round
    owner.m_linked = {&linked};
    CRect2D rect;
    ASSERT_EQ(owner.GetFullBoundingRect(rect), 1);
    EXPECT_EQ(rect, CRect2D(0, 300, 400, 0));
}

TEST(StyleRecordKeys, AnObjectReadsTheGroupOfTheStyleItWasMadeFrom)
{
    // With style keys on, the style the object names comes first and its own values follow.
    CPrjDefaults defaults;
    defaults.DefaultStyle.CreateGroupStyle("Walk.Normal")->Params.StitchLine.StLength = 55.0;
    const std::string text = "<?xml version=\"1.0\"?><Object><Style InitFrom=\"Walk.Normal\"><walk><Retrace>1</Retrace>"
                             "</walk></Style></Object>";
    CXmlReadArchive xml(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    xml.SetOptions(0x01);
    xml.SetProjectDefaults(&defaults);
    ASSERT_TRUE(xml.ObjectBegin("Object"));
    CWalk walk;
    walk.Serialize(static_cast<CXArchive&>(xml));
    EXPECT_DOUBLE_EQ(walk.StitchParam().m_dStitchLength, 55.0);
    EXPECT_EQ(walk.StitchParam().m_nRetrace, 1);
}

} // namespace
} // namespace corvantia::testing
