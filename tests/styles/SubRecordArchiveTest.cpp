#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "styles/StyleSubRecords.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

template <typename Record> void RoundTrip(Record& stored, Record& loaded)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        stored.Serialize(ar);
        ar.Close();
    }
    CMemFile readBack(file.Bytes());
    CArchive ar(&readBack, CArchive::load);
    loaded.Serialize(ar);
    EXPECT_EQ(ar.BytesLeft(), 0u);
}

TEST(SubRecordArchive, AppliqueKeepsEverythingButItsCorners)
{
    CStyleAppliqueParams stored;
    stored.WalkStitchOffset = -9.0;
    stored.ReservedInt = 77;
    stored.PenColor = 0x0000FF;
    stored.GraphicsPath = "felt.png";
    stored.TackDownZeroStitchesEnd = 4;
    stored.CoverParams.MainFill.Density = 3.3;
    stored.OutlineWalk.StLength = 22.0;
    stored.TackdownCorners.Miter = 1;

    CStyleAppliqueParams loaded;
    loaded.TackdownCorners.CapAngle = 12.0;
    RoundTrip(stored, loaded);
    EXPECT_EQ(loaded.WalkStitchOffset, -9.0);
    EXPECT_EQ(loaded.ReservedInt, 77);
    EXPECT_EQ(loaded.PenColor, 0x0000FF);
    EXPECT_EQ(loaded.GraphicsPath, "felt.png");
    EXPECT_EQ(loaded.TackDownZeroStitchesEnd, 4);
    EXPECT_EQ(loaded.CoverParams.MainFill.Density, 3.3);
    EXPECT_EQ(loaded.OutlineWalk.StLength, 22.0);
    EXPECT_EQ(loaded.TackdownCorners.Miter, 0);
    EXPECT_EQ(loaded.TackdownCorners.CapAngle, 12.0);
}

TEST(SubRecordArchive, SmallRecordsRoundTrip)
{
    CStyleTextValueParams functions;
    functions.Width = 30.0;
    functions.StupfelValue = 1;
    functions.Argument = 9;
    functions.CommentText = "change needle";
    functions.Count = 3;
    CStyleTextValueParams loadedFunctions;
    RoundTrip(functions, loadedFunctions);
    EXPECT_EQ(loadedFunctions.Width, 30.0);
    EXPECT_EQ(loadedFunctions.StupfelValue, 1);
    EXPECT_EQ(loadedFunctions.Argument, 9);
    EXPECT_EQ(loadedFunctions.CommentText, "change needle");
    EXPECT_EQ(loadedFunctions.Count, 3);

    CStyleViewParams view;
    view.ShowConnectors = 0;
    view.ShowWireframeLines = 1;
    CStyleViewParams loadedView;
    RoundTrip(view, loadedView);
    EXPECT_EQ(loadedView.ShowConnectors, 0);
    EXPECT_EQ(loadedView.ShowWireframeLines, 1);

    CStyleLockParams lock;
    lock.AutoTrimLength = 80.0;
    lock.TieOffParams.Style = 3;
    CStyleLockParams loadedLock;
    RoundTrip(lock, loadedLock);
    EXPECT_EQ(loadedLock.AutoTrimLength, 80.0);
    EXPECT_EQ(loadedLock.TieOffParams.Style, 3);

    CStyleVectorParams vector;
    vector.PenColor.m_nColor = 0x0000FF;
    vector.PenWidth = 1.5;
    vector.Winding = 0;
    CStyleVectorParams loadedVector;
    RoundTrip(vector, loadedVector);
    EXPECT_EQ(loadedVector.PenColor.m_nColor, 0x0000FF);
    EXPECT_EQ(loadedVector.BrushColor.m_nColor, 0xFF8000);
    EXPECT_EQ(loadedVector.PenWidth, 1.5);
    EXPECT_EQ(loadedVector.Winding, 0);

    CStyleCapMiterParams corners;
    corners.CustomWidth = 44.0;
    corners.CapMiter.MiterType = 1;
    CStyleCapMiterParams loadedCorners;
    RoundTrip(corners, loadedCorners);
    EXPECT_EQ(loadedCorners.CustomWidth, 44.0);
    EXPECT_EQ(loadedCorners.CapMiter.MiterType, 1);
}

} // namespace
} // namespace corvantia
