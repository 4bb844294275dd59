/*
 * Checks the values a property page shows for product areas and what storing them does to those
 * areas. Load fills the values from the first selected area, and Store writes them back to the
 * areas passed in. Sizes are held as text in the current unit, so an area is resized only when its
 * text asks for a size other than the one remembered. The tests edit individual values between the
 * two calls and read the areas' geometry afterwards.
 */
#include "document/pages/DropZoneValues.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/OutlineDrawParams.h"
#include "platform/graphics/RecordingSurface.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"
#include "products/areas/ApplicationArea.h"
#include "products/areas/ApplicationArea3D.h"
#include "products/garment/ColorComboData.h"

#include "support/Environment.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

namespace corvantia {
namespace {

// Makes an area from two opposite corners and then calculates its wireframe, so that its geometry
// matches the points just set.
std::unique_ptr<CApplicationArea> Area(CPoint2D a, CPoint2D b)
{
    auto area = std::make_unique<CApplicationArea>();
    area->Point1 = a;
    area->Point2 = b;
    area->CalcWireframeAt({}, 0);
    return area;
}

/// A size in design units as the page shows it.
std::string SizeText(double points)
{
    std::string text;
    // The conversion uses the current host's units, so the expected texts follow whichever unit is
    // in force and no unit is fixed in the tests.
    CurrentHost().Units().FromPoints(PV_DESIGN_SIZE, points, &text, false);
    return text;
}

class DropZoneValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDesignCoreClasses();
        RegisterProductClasses();
    }
};

TEST_F(DropZoneValuesTest, TheFirstAreaGivesTheValuesAndASizeScalesAboutTheCentre)
{
    auto area = Area({-100, 0}, {100, 50});
    area->SetAreaName("Chest");
    area->SetOutputs(1, 0);
    CDropZoneValues values;
    ASSERT_TRUE(values.Load({area.get()}));
    EXPECT_EQ(values.areaType, CDropZoneValues::kDropZone);
    EXPECT_EQ(values.areaId, "Chest");
    EXPECT_EQ(values.embroidery, 1);
    EXPECT_EQ(values.print, 0);
    EXPECT_EQ(values.enable3D, 0);
    EXPECT_EQ(values.width, SizeText(200));
    EXPECT_EQ(values.units, CurrentHost().Units().GetUnitsText(PV_DESIGN_SIZE));

    // Nothing changed: the area keeps its size.
    values.Store({area.get()});
    EXPECT_EQ(area->Point1, CPoint2D(-100, 0));
    EXPECT_EQ(area->Point2, CPoint2D(100, 50));

    // The area is centred on x 0, so doubling its width from 200 to 400 moves the edges from -100
    // and 100 to -200 and 200. The height text is unchanged, which leaves the y values alone.
    values.width = SizeText(400);
    values.areaId = "Left chest";
    values.print = 1;
    values.Store({area.get()});
    EXPECT_EQ(area->Point1, CPoint2D(-200, 0));
    EXPECT_EQ(area->Point2, CPoint2D(200, 50));
    EXPECT_EQ(area->GetAreaName(), "Left chest");
    // Embroidery is still 1 from loading and print has just become 1, so the line colour is the
    // one for both outputs.
    EXPECT_EQ(area->GetLineColor(), CApplicationArea::kBothOutputsPen);

    // A text that is no size leaves the area as it is.
    values.width = "wide";
    values.Store({area.get()});
    EXPECT_DOUBLE_EQ(area->GetWidth(), 400);
}

TEST_F(DropZoneValuesTest, AFractionalSizeReadsTheSameUnderACommaDecimalLocale)
{
    const testing::ScopedLocale locale(testing::kCommaDecimalLocale);
    if (!locale.Active())
        GTEST_SKIP() << testing::kCommaDecimalLocale << " is not installed";
    auto area = Area({-62.5, 0}, {62.5, 50});
    CDropZoneValues values;
    ASSERT_TRUE(values.Load({area.get()}));
    // The width text is stored back unedited. If its decimal sign were misread in this locale, the
    // area would be resized from 125.
    values.Store({area.get()});
    EXPECT_DOUBLE_EQ(area->GetWidth(), 125) << values.width;

    // A size typed with the locale's decimal comma is taken too.
    values.width = SizeText(250);
    std::replace(values.width.begin(), values.width.end(), '.', ',');
    values.Store({area.get()});
    // The text was rounded to the unit's decimals before it was read back, so the width can only
    // be close to 250.
    EXPECT_NEAR(area->GetWidth(), 250, 3) << values.width << " rounds to the unit's decimals";
}

TEST_F(DropZoneValuesTest, OnlyTheFirstAreaIsResized)
{
    auto first = Area({0, 0}, {100, 100});
    auto second = Area({500, 0}, {700, 100});
    CDropZoneValues values;
    ASSERT_TRUE(values.Load({first.get(), second.get()}));
    values.width = SizeText(300);
    // Resizing the first area also makes 300 the remembered width. The second is then compared
    // with that, finds no change asked for and keeps its own 200.
    values.Store({first.get(), second.get()});
    EXPECT_DOUBLE_EQ(first->GetWidth(), 300);
    EXPECT_DOUBLE_EQ(second->GetWidth(), 200) << "compared with 300, 300 asks for no change";
}

TEST_F(DropZoneValuesTest, ADropZoneLosesItsGraphicsObject)
{
    auto area = Area({0, 0}, {100, 100});
    area->SetGraphicsObject(std::make_unique<CApplicationArea::CGraphicsObject>());
    CDropZoneValues values;
    ASSERT_TRUE(values.Load({area.get()}));
    EXPECT_EQ(values.areaType, CDropZoneValues::kGraphicsObject);
    EXPECT_TRUE(values.HasGraphics());
    // The type was loaded as a graphics object, so storing it unchanged must keep the object; only
    // switching the type to a drop zone takes it away.
    values.Store({area.get()});
    EXPECT_TRUE(area->GetGraphicsObject()) << "a graphics object stays one";
    values.areaType = CDropZoneValues::kDropZone;
    values.Store({area.get()});
    EXPECT_FALSE(area->GetGraphicsObject());
}

TEST_F(DropZoneValuesTest, AThreeDimensionalZoneTakesItsWindowBaselinesAndPreview)
{
    CApplicationArea3D zone;
    for (const CPoint2D& p : {CPoint2D(-200, 100), CPoint2D(200, 100)})
        zone.LowerRail().Append(p, PointKind::Corner);
    for (const CPoint2D& p : {CPoint2D(-100, -100), CPoint2D(100, -100)})
        zone.UpperRail().Append(p, PointKind::Corner);
    zone.XToPct = 80;
    zone.PreviewFile = "a.ziv";
    zone.CalcWireframeAt({}, 4);
    zone.FlatArea().SetAreaName("Sleeve");
    CDropZoneValues values;
    ASSERT_TRUE(values.Load({&zone}));
    EXPECT_EQ(values.enable3D, 1);
    EXPECT_EQ(values.visibleXTo, 80);
    EXPECT_EQ(values.picture3D, "a.ziv");
    EXPECT_EQ(values.areaId, "Sleeve");
    // The width shown is 400, the span of the lower rail from -200 to 200, and not the 200 of the
    // upper one.
    EXPECT_EQ(values.width, SizeText(400));

    RecordingSurface surface;
    COutlineDrawParams params(surface, 100, {});
    // Drawing is what loads the preview. It has to be loaded at this point, or its being unloaded
    // after the picture changes would show nothing.
    zone.Draw(params);
    ASSERT_TRUE(zone.IsPreviewLoaded());
    values.visibleYFrom = 25;
    values.baselines = CDropZoneValues::kLeftAndRight;
    values.picture3D = "b.ziv";
    values.preview = 1;
    // With a height of 400 the flat rectangle runs from y -200 to 200. A quarter of that is 100,
    // so a window starting at 25 % has its top at -100.
    values.height = SizeText(400);
    values.Store({&zone});
    EXPECT_EQ(zone.YFromPct, 25);
    EXPECT_EQ(zone.Left, 1);
    EXPECT_EQ(zone.Preview, 1);
    EXPECT_FALSE(zone.IsPreviewLoaded()) << "a new picture is read again";
    EXPECT_DOUBLE_EQ(zone.FlatArea().GetHeight(), 400);
    // The window follows the flat rectangle: from 25 % of its height.
    EXPECT_DOUBLE_EQ(zone.GetRect().top, -100);
    EXPECT_DOUBLE_EQ(zone.GetRect().bottom, 200);
}

TEST_F(DropZoneValuesTest, ASelectionWithoutAnAreaFirstLoadsNothing)
{
    CApplicationArea3D zone;
    CVectorFill fill;
    CDropZoneValues values;
    // The list does hold a zone, but in second place; the first object alone decides whether
    // anything is loaded.
    EXPECT_FALSE(values.Load({&fill, &zone}));
    EXPECT_FALSE(values.Load({}));
    EXPECT_FALSE(values.Area());
}

} // namespace
} // namespace corvantia
