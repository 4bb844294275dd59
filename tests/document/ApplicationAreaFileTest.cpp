/*
 * Writes a project with a three-dimensional and a flat zone to bytes, reads them into a second
 * project and checks that kinds, order, names, rails and the calculated edge came through. The
 * zones are filled in and calculated first and then handed to the design, so the checks reach them
 * only through the design that was read.
 */
#include "document/DocumentClasses.h"
#include "document/NativeDesignFile.h"
#include "objects/core/design/Design.h"
#include "products/areas/ApplicationArea.h"
#include "products/areas/ApplicationArea3D.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

// A design file keeps a garment's drop zones, flat and three-dimensional, with the zone's rails, window and preview.
TEST(ApplicationAreaFile, DropZonesComeBackFromADesignFile)
{
    RegisterDocumentClasses();
    NativeProject project;
    auto design = std::make_unique<CDesign>();
    auto zone = std::make_unique<CApplicationArea3D>();
    for (const CPoint2D& p : {CPoint2D(-200, 100), CPoint2D(0, 140), CPoint2D(200, 100)})
        zone->LowerRail().Append(p, PointKind::Corner);
    for (const CPoint2D& p : {CPoint2D(-100, -100), CPoint2D(0, -80), CPoint2D(100, -100)})
        zone->UpperRail().Append(p, PointKind::Corner);
    zone->XFromPct = 20;
    zone->Preview = 1;
    zone->PreviewFile = "cap.ziv";
    // The rails have to be complete by now, since the wireframe is worked out from the zone as it
    // stands.
    zone->CalcWireframeAt({}, 4);
    zone->FlatArea().SetAreaName("Sleeve");
    design->AddChild(std::move(zone));
    auto area = std::make_unique<CApplicationArea>();
    area->Point2 = {120, 80};
    area->SetAreaName("Chest");
    area->CalcWireframeAt({}, 0);
    design->AddChild(std::move(area));
    project.designs.push_back(std::move(design));

    const std::vector<std::uint8_t> bytes = WriteNativeDesignFile(project);
    NativeProject read;
    std::string error;
    ASSERT_TRUE(ReadNativeDesignFile(bytes, read, &error)) << error;
    ASSERT_EQ(read.designs.size(), 1u);
    ASSERT_EQ(read.designs[0]->GetChildCount(), 2);
    // Children come back in the order added, the zone first. The cast also proves the kind, as a
    // flat area read in its place would give null.
    auto* zoneRead = dynamic_cast<CApplicationArea3D*>(read.designs[0]->GetChild(0));
    ASSERT_NE(zoneRead, nullptr);
    EXPECT_EQ(zoneRead->XFromPct, 20);
    EXPECT_EQ(zoneRead->PreviewFile, "cap.ziv");
    EXPECT_EQ(zoneRead->FlatArea().GetAreaName(), "Sleeve");
    EXPECT_EQ(zoneRead->UpperRail().size(), 3u);
    // The edge is a calculated line of 401 points, not a copy of the three rail points.
    EXPECT_EQ(zoneRead->UpperSurfaceEdge().size(), 401u);
    auto* areaRead = dynamic_cast<CApplicationArea*>(read.designs[0]->GetChild(1));
    ASSERT_NE(areaRead, nullptr);
    EXPECT_EQ(areaRead->GetAreaName(), "Chest");
    EXPECT_EQ(areaRead->Point2, CPoint2D(120, 80));
}

} // namespace
} // namespace corvantia
