#include "archive/xml/XmlReadArchive.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/DecorativeOutput.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"
#include "objects/core/StitchFunctions.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/DecorativeObjects.h"
#include "objects/runs/SequinObject.h"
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

/// An object that keeps decorations: one collection whose copies are given as stitch boxes.
class DecoratedObject : public COutlines, public IDecorationStore {
public:
    std::vector<std::unique_ptr<CDecorativeObjects>>& Decorations() override { return m_decorations; }
    /// Adds a copy whose plain stitches span the box, with a jump outside it that must not count.
    CDecorativeObj& AddCopy(const CRect2D& box)
    {
        if (m_decorations.empty())
            m_decorations.push_back(std::make_unique<CDecorativeObjects>());
        auto copy = std::make_unique<CDecorativeObj>();
        copy->m_stitches = {CExpandedPoint(ExpandedFunction::Stitch, CPoint2D(box.left, box.bottom)),
            CExpandedPoint(ExpandedFunction::Stitch, CPoint2D(box.right, box.top)),
            CExpandedPoint(StitchFunction::Jump, CPoint2D(5000, 5000))};
        copy->m_handle = DigitizePoint(box.Centre(), CDecorativeObj::kHandleType);
        m_decorations.front()->m_copies.push_back(std::move(copy));
        return *m_decorations.front()->m_copies.back();
    }
    std::vector<std::unique_ptr<CDecorativeObjects>> m_decorations;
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

TEST(InvalidationRect, TheDrawRectangleCoversTheDecorationsWhoseHandlesAreGiven)
{
    RecordingSurface surface;
    DecoratedObject object;
    CDecorativeObj& first = object.AddCopy(CRect2D(100, 200, 300, 200));
    CDecorativeObj& second = object.AddCopy(CRect2D(400, 460, 500, 420));
    object.AddCopy(CRect2D(1000, 1100, 1200, 1100));

    EXPECT_EQ(object.GetDrawRect(surface, 100, {}, 0), 0) << "no handle given";
    DigitizePoint stranger(CPoint2D(150, 250), CDecorativeObj::kHandleType);
    EXPECT_EQ(object.GetDrawRect(surface, 100, {&stranger}, 0), 0) << "a handle of no decoration";

    // At zoom 50 the two chosen copies span x 100..460 and y 200..500: halved, with no least span.
    ASSERT_EQ(object.GetDrawRect(surface, 50, {&second.m_handle, &first.m_handle}, 0), 1);
    EXPECT_EQ(object.GetDeviceRect(), (SurfaceRect{50, 250, 230, 100}));
    EXPECT_EQ(object.GetPenMargin(), 0.0);
    EXPECT_EQ(object.GetLastDrawSource(), &second.m_handle) << "the last found in the object's order";

    // The margin switch widens as the invalidation rectangle does, and a flat result is opened by one unit.
    ASSERT_EQ(object.GetDrawRect(surface, 100, {&first.m_handle}, 1), 1);
    EXPECT_EQ(object.GetDeviceRect(), (SurfaceRect{100 - 20, 300 + 20, 200 + 20, 200 - 20}));
    EXPECT_EQ(object.GetPenMargin(), 20.0);
    first.m_stitches = {CExpandedPoint(ExpandedFunction::Stitch, CPoint2D(70, 80))};
    ASSERT_EQ(object.GetDrawRect(surface, 100, {&first.m_handle}, 0), 1);
    EXPECT_EQ(object.GetDeviceRect(), (SurfaceRect{69, 79, 71, 81}));
}

TEST(InvalidationRect, ASequinDecorationCoversItsFaceAboutItsHandle)
{
    RecordingSurface surface;
    DecoratedObject object;
    CDecorativeObj& copy = object.AddCopy(CRect2D(100, 110, 110, 100));
    CSequinObject sequin;
    sequin.m_shapeRect = SequinRect{-30, -30, 30, 30};
    object.m_decorations.front()->m_pSequin = &sequin;
    copy.m_handle.SetPoint(CPoint2D(500, 500));
    ASSERT_EQ(object.GetDrawRect(surface, 100, {&copy.m_handle}, 0), 1);
    EXPECT_EQ(object.GetDeviceRect(), (SurfaceRect{100, 530, 530, 100}));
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

TEST(InvalidationRect, ThePointsRectCoversTheSelectedPointsTheirNeighboursAndShownHandles)
{
    COutlines run;
    DigitizePointList& points = run.MainPoints();
    for (int x : {0, 100, 200, 300, 400})
        points.Append(CPoint2D(x, 0), x == 0 ? 30 : 2);
    // The far neighbour shows one of its handles; the other, not shown, stays out.
    auto shown = std::make_unique<DigitizePoint>(CPoint2D(250, 60), 7);
    DigitizePoint* shownHandle = shown.get();
    run.AttachHandles(points[2], std::make_unique<DigitizePoint>(CPoint2D(150, -90), 7), std::move(shown));
    run.m_pointIds = {shownHandle};
    std::vector<DigitizePoint*> selection{points[1]};
    COutlineDrawParams params;
    params.m_pSelection = &selection;
    params.m_nZoom = 50;
    params.m_nPointSize = 6;

    SurfaceRect rect;
    ASSERT_EQ(run.GetPointsRect(rect, params), 1);
    // Points 0 to 200 and the handle at (250, 60), one unit round each, at half size, then six pixels wider.
    EXPECT_EQ(rect, (SurfaceRect{-6, -6, 125 + 6, 30 + 6}));

    // Under a placement the points move first; the surface's mapping turns the rectangle upright.
    CAffineTransformation shift;
    shift.Translate(1000, 0);
    run.SetTransformation(&shift);
    RecordingSurface surface;
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 0, 0});
    params.m_pSurface = &surface;
    ASSERT_EQ(run.GetPointsRect(rect, params), 1);
    EXPECT_EQ(rect, (SurfaceRect{499 - 6, -30 - 6, 625 + 6, 0 + 6}));
    run.SetTransformation(nullptr);

    DigitizePoint stranger(CPoint2D(5, 5), 2);
    selection = {&stranger};
    EXPECT_EQ(run.GetPointsRect(rect, params), 0);
}

} // namespace
} // namespace corvantia::testing
