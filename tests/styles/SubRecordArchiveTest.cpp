#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "styles/StyleSubRecords.h"

#include <gtest/gtest.h>

#include <cstring>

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

TEST(SubRecordArchive, LockSettingsKeepTheirTieBlocksSchemaTaggedAndReadTheFirstLayout)
{
    CStyleLockParams lock;
    lock.TieIn = 1;
    lock.TieInParams.Style = 2;
    lock.TieOffParams.Width = 5.5;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        lock.Serialize(ar);
        ar.Close();
    }
    // Version, four switches, two lengths with the trim switch between: then the first tie block, its class
    // schema word in front of the block's own.
    constexpr std::size_t kFirstTieBlock = 4 + 4 * 4 + 8 + 4 + 8;
    std::int32_t words[2] = {};
    std::memcpy(words, file.Bytes().data() + kFirstTieBlock, sizeof words);
    EXPECT_EQ(words[0], CTieParams::CurrentSchema);
    EXPECT_EQ(words[1], CTieParams::CurrentSchema);
    CStyleLockParams loaded;
    RoundTrip(lock, loaded);
    EXPECT_EQ(loaded.TieInParams.Style, 2);
    EXPECT_EQ(loaded.TieOffParams.Width, 5.5);

    // The first layout: the tie blocks without their class schema words, in the first tie layout.
    CMemFile old;
    {
        CArchive ar(&old, CArchive::store);
        ar << std::int32_t{1} << std::int32_t{1} << std::int32_t{0} << std::int32_t{0} << std::int32_t{1} << 70.0
           << std::int32_t{1} << 75.0;
        for (auto [style, width] : {std::pair{3, 4.5}, {4, 6.5}}) {
            ar << std::int32_t{1};
            ar.WriteCount(0);
            ar << std::int32_t{style} << width << std::int32_t{2} << std::int32_t{0};
            ar.WriteObject(nullptr);
        }
        ar.Close();
    }
    CMemFile readBack(old.Bytes());
    CArchive ar(&readBack, CArchive::load);
    CStyleLockParams first;
    first.Serialize(ar);
    EXPECT_EQ(ar.BytesLeft(), 0u);
    EXPECT_EQ(first.TieIn, 1);
    EXPECT_EQ(first.AutoTie, 1);
    EXPECT_EQ(first.AutoTrimLength, 75.0);
    EXPECT_EQ(first.TieInParams.Style, 3);
    EXPECT_EQ(first.TieOffParams.Style, 4);
    EXPECT_EQ(first.TieOffParams.Width, 6.5);
    EXPECT_EQ(first.TieOffParams.NumStitches, 2);
}

} // namespace
} // namespace corvantia
