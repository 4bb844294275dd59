/*
 * Checks that bores, trims, sequins and speed changes take their starting values from the project
 * defaults and keep them through storage. Each test registers the fixture classes before it makes
 * an object. The keyed tests write one object and read it into a second, so the checks look only
 * at what the stored form carried. The last test sends speed and bore width through the class
 * archive instead, where the helper hands back a newly made object.
 */
#include "ArchiveHelpers.h"
#include "DesignFixtures.h"

#include "objects/functions/Borer.h"
#include "objects/functions/MachineFunctions.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleSubRecords.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

constexpr int kUnsetBoreWidth = 50;

TEST(MachineFunctions, NewFunctionsTakeTheirValuesFromTheDefaults)
{
    RegisterFixtures();
    EXPECT_EQ(CBorer().GetWidth(), kUnsetBoreWidth) << "a bore made without defaults has the usual width";

    CPrjDefaults defaults;
    // The width sits on the defaults themselves, while speed and colour sit in their DefaultStyle.
    // It is set as a floating value and must come back from the bore as the whole number 80.
    defaults.FunctionWidth = 80.0;
    defaults.DefaultStyle.GetTextValueParams()->SpeedValue = 600;
    defaults.DefaultStyle.Color.m_nColor = 0x00FF00;
    defaults.DefaultStyle.Color.m_nColorIndex = 1;
    EXPECT_EQ(CBorer(&defaults).GetWidth(), 80);
    EXPECT_EQ(CSpeed(&defaults).GetSpeed(), 600);
    EXPECT_EQ(CTrim(false, &defaults).GetColorInfoCopy().m_nColor, 0x00FF00) << "a trim takes the defaults' style";
}

TEST(MachineFunctions, KeyedFormsKeepTheStyleBesideTheClassValues)
{
    RegisterFixtures();
    constexpr ColorRef kRed = 0x0000FF;
    const CColorInfo red = [] {
        CColorInfo info;
        info.m_nColor = kRed;
        info.m_nColorIndex = 2;
        return info;
    }();
    for (const KeyedForm form : {KeyedForm::Xml, KeyedForm::Binary}) {
        SCOPED_TRACE(form == KeyedForm::Xml ? "xml" : "binary");
        CTrim trim(true, nullptr);
        trim.SetColorInfo(&red, 0);
        CTrim trimCopy;
        KeyedRoundTrip(trim, trimCopy, form);
        EXPECT_TRUE(trimCopy.IsAutomatic());
        EXPECT_EQ(trimCopy.GetName(), "Auto Trim");
        EXPECT_EQ(trimCopy.GetColorInfoCopy().m_nColor, kRed);

        CBorer borer;
        borer.SetWidth(64);
        borer.SetCenter(120.5, -40.0);
        borer.SetColorInfo(&red, 0);
        CBorer borerCopy;
        KeyedRoundTrip(borer, borerCopy, form);
        EXPECT_EQ(borerCopy.GetWidth(), 64);
        EXPECT_EQ(borerCopy.GetCenter(), CPoint2D(120.5, -40.0));
        EXPECT_EQ(borerCopy.GetColorInfoCopy().m_nColor, kRed);
        // The test never calls GenerateStitches, so the copy's single stitch has to come from
        // loading. Its attribute carries the bore width.
        ASSERT_EQ(borerCopy.m_stitches.size(), 1u) << "a loaded bore stands as its bore point again";
        EXPECT_EQ(borerCopy.m_stitches[0].GetAttribute(), 64);

        CSequin sequin(70, 3);
        sequin.SetColorInfo(&red, 0);
        CSequin sequinCopy;
        KeyedRoundTrip(sequin, sequinCopy, form);
        EXPECT_EQ(sequinCopy.GetDiameter(), 70);
        EXPECT_EQ(sequinCopy.GetFunctionType(), 3);
        EXPECT_EQ(sequinCopy.GetColorInfoCopy().m_nColor, kRed);

        CSpeed speed;
        speed.SetSpeed(-12);
        CSpeed speedCopy;
        KeyedRoundTrip(speed, speedCopy, form);
        EXPECT_EQ(speedCopy.GetSpeed(), -12);
    }
}

TEST(MachineFunctions, TheKeyedFormOfAFunctionWithValuesOfItsOwnHoldsNoPointLists)
{
    RegisterFixtures();
    CBorer borer;
    borer.SetCenter(10, 10);
    // A real point is added so that the missing MainPointList below shows the form leaving points
    // out, not an empty list being skipped.
    borer.m_mainPoints.Append(CPoint2D(1, 2), PointKind::Corner);
    const std::string text = KeyedXml(borer);
    EXPECT_NE(text.find("Style"), std::string::npos);
    // If the width element were absent, find would give npos, the largest size value, and this
    // comparison would fail too.
    EXPECT_LT(text.find("<function.Borer>"), text.find("</Style>")) << "the width lives in the style";
    EXPECT_EQ(text.find("MainPointList"), std::string::npos);
}

TEST(MachineFunctions, SpeedAndBoreWidthTravelInTheClassArchive)
{
    RegisterFixtures();
    CSpeed speed;
    speed.SetSpeed(750);
    EXPECT_EQ(RoundTrip(speed)->GetSpeed(), 750);
    CBorer borer;
    borer.SetWidth(33);
    EXPECT_EQ(RoundTrip(borer)->GetWidth(), 33);
}

} // namespace
} // namespace corvantia::testing
