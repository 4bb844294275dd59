#include "app/dialogs/SelectByImageDlg.h"

#include "app/AppTesting.h"

#include <QComboBox>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvantia::testing {
namespace {

constexpr int kPicture = 60;
constexpr std::uint32_t kRed = 0xFF0000FFu;

SelectByImageRequest Request(int count, bool named)
{
    SelectByImageRequest request;
    request.pictureWidth = kPicture;
    request.pictureHeight = kPicture;
    request.background = 0xFFFFFF;
    for (int n = 0; n < count; ++n) {
        request.pictures.emplace_back(kPicture, kPicture, kRed);
        if (named)
            request.names.push_back("Entry\n" + std::to_string(n));
    }
    return request;
}

TEST(SelectByImageDialog, CellsMakeRoomForCaptionsOnlyWhenThereAreNames)
{
    TestApplication();
    for (const bool named : {false, true}) {
        CSelectByImageDlg dialog(Request(3, named));
        const CSelectImageWnd& grid = dialog.Grid();
        const int bar = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        EXPECT_EQ(grid.CellWidth(), kPicture + bar) << named;
        const int caption = named ? grid.CaptionHeight() + CSelectImageWnd::kCaptionMargin : 0;
        EXPECT_EQ(grid.CaptionHeight() > 0, named);
        EXPECT_EQ(grid.CellHeight(), bar + kPicture + caption) << named;
        EXPECT_EQ(dialog.GetSelection(), named ? 0 : -1);
        if (named)
            EXPECT_EQ(dialog.Names().itemText(1), "Entry 1");
    }
}

TEST(SelectByImageDialog, AFewRowsShortenTheGridAndManyScrollIt)
{
    TestApplication();
    CSelectByImageDlg few(Request(2, true));
    EXPECT_LT(few.Grid().height(), CSelectByImageDlg::kGridHeight);
    EXPECT_EQ(few.Grid().verticalScrollBar()->maximum(), 0);

    CSelectByImageDlg many(Request(200, true));
    EXPECT_EQ(many.Grid().height(), CSelectByImageDlg::kGridHeight);
    EXPECT_GT(many.Grid().verticalScrollBar()->maximum(), 0);
    many.show();
    QTest::qWaitForWindowExposed(&many);
    many.Names().setCurrentIndex(199);
    many.Select(199);
    const QRect frame = many.Grid().FrameOf(199);
    EXPECT_TRUE(many.Grid().viewport()->rect().contains(frame)) << frame.top() << " " << frame.bottom();
}

TEST(SelectByImageDialog, ClicksOnAPictureChooseItAndClicksBetweenPicturesDoNot)
{
    TestApplication();
    CSelectByImageDlg dialog(Request(6, true));
    dialog.show();
    QTest::qWaitForWindowExposed(&dialog);
    CSelectImageWnd& grid = dialog.Grid();
    ASSERT_GE(grid.Columns(), 2);
    const QPoint second = grid.FrameOf(1).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(dialog.GetSelection(), 1);
    EXPECT_EQ(dialog.Names().currentIndex(), 1);
    // The strip to the right of the first picture is the gap before the second.
    const QRect first = grid.FrameOf(0).adjusted(CSelectImageWnd::kFrameGrowth, CSelectImageWnd::kFrameGrowth,
        -CSelectImageWnd::kFrameGrowth, -CSelectImageWnd::kFrameGrowth);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(first.right() + 3, first.center().y()));
    EXPECT_EQ(dialog.GetSelection(), 1);
    EXPECT_EQ(grid.ItemAt(QPoint(first.right() + 3, first.center().y())), -1);
}

TEST(SelectByImageDialog, DeleteMarksARowOnceAndCrossesItsPictureOut)
{
    TestApplication();
    CSelectByImageDlg dialog(Request(4, true));
    EXPECT_TRUE(dialog.DeleteMarks().empty());
    dialog.Select(2);
    const QImage before = dialog.Grid().Offscreen();
    dialog.OnDelete();
    dialog.OnDelete();
    EXPECT_EQ(dialog.DeleteMarks(), (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(dialog.Names().itemText(2), "(DELETE)Entry 2");
    EXPECT_EQ(dialog.Names().currentIndex(), 2);
    EXPECT_NE(dialog.Grid().Offscreen(), before);
}

TEST(SelectByImageDialog, TheInstalledDialogIsWhatTheProgramCreates)
{
    TestApplication();
    SetSelectByImageCreator({});
    EXPECT_EQ(CreateSelectByImageDlg(Request(1, true)), nullptr);
    InstallSelectByImageDialog();
    const std::unique_ptr<CSelectByImageDlgInterface> dialog = CreateSelectByImageDlg(Request(1, true));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetSelection(), 0);
}

} // namespace
} // namespace corvantia::testing
