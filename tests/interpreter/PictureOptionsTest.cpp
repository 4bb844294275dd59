/*
 * Checks what the user can change before a picture is traced: the options dialog, the grid that
 * orders colours, and editing the reduced picture in an outside program. ScriptedDesktop stands in
 * for the screen, so InitImage calls back into functions the test supplies and then carries on
 * with whatever they changed. The order in the grid becomes the order of colour starts in the
 * control points, and a cancelled dialog leaves only the head node. Tests that use the folder for
 * edited copies first redirect the user's data folder with TemporaryDataHome.
 */
#include "geometry/points/Point2D.h"
#include "interpreter/interface/OIInterface.h"
#include "interpreter/interface/OIOutput.h"
#include "interpreter/picture/ColourOrderGrid.h"
#include "interpreter/picture/ImageInterpreter.h"
#include "interpreter/picture/ImageOptions.h"
#include "interpreter/picture/PictureDesktop.h"
#include "platform/files/UserFolders.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/graphics/PngFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace corvantia::interpreter {
namespace {

constexpr ColorRef kRed = MakeColorRef(220, 20, 20);
constexpr ColorRef kBlue = MakeColorRef(20, 40, 210);

// Two squares of 60 by 60 pixels on the same rows, red from x = 20 to 79 and blue from 120 to 179.
// The picture's middle, x = 100, separates them, which lets the editing test wipe out one half.
Picture TwoSquaresOnWhite()
{
    Picture picture(200, 100, ArgbOf(kWhite));
    for (int y = 20; y < 80; ++y)
        for (int x = 20; x < 80; ++x) {
            picture.SetPixel(x, y, ArgbOf(kRed));
            picture.SetPixel(x + 100, y, ArgbOf(kBlue));
        }
    return picture;
}

// Colours in the order they are sewn, with repeats kept.
std::vector<ColorRef> HeaderColours(const OIOutputStruct* list)
{
    std::vector<ColorRef> colours;
    for (const OIOutputStruct* n = list; n; n = n->next)
        if (n->kind == OIKind::kColorStart)
            colours.push_back(static_cast<ColorRef>(n->x));
    return colours;
}

bool IsNear(ColorRef a, ColorRef b)
{
    return CReducedImage::ColorDistance(RedOf(a), GreenOf(a), BlueOf(a), RedOf(b), GreenOf(b), BlueOf(b)) < 0.01;
}

/// A desktop whose dialog and editor do what the test says, installed for its lifetime.
class ScriptedDesktop final : public PictureDesktop {
public:
    ScriptedDesktop() { SetCurrentPictureDesktop(this); }
    // Clears the current desktop instead of bringing back an earlier one, so only one of these
    // should be alive at a time.
    ~ScriptedDesktop() override { SetCurrentPictureDesktop(nullptr); }
    // Counts each showing. Without a script the dialog is accepted unchanged; a script returning
    // false acts as Cancel.
    bool ShowImageOptions(CImageOptions& options) override
    {
        ++shown;
        return dialog ? dialog(options) : true;
    }
    // The file is recorded before the script runs, so the path can be checked even if editing
    // fails. Without a script the answer is false, which stands for having no editor.
    bool OpenInEditor(const std::filesystem::path& file) override
    {
        opened = file;
        return editor ? editor(file) : false;
    }

    std::function<bool(CImageOptions&)> dialog;
    std::function<bool(const std::filesystem::path&)> editor;
    int shown = 0;
    std::filesystem::path opened;
};

// Cells are 25 units square: a 100 by 50 client area holds 4 columns and 2 rows. Ten colours need
// 3 rows, so the top row can move down by one at most. Cell (1, 2) starts at (50, 25), and its
// rectangle is drawn in by one unit on each side.
TEST(ColourOrderGrid, LaysOutRowsOfCellsAndScrollsByRows)
{
    CColourOrderGrid grid;
    grid.SetClientSize(100, 50);
    grid.SetColourCount(10);
    EXPECT_EQ(grid.Columns(), 4);
    EXPECT_EQ(grid.VisibleRows(), 2);
    EXPECT_EQ(grid.MaxTopRow(), 1);
    EXPECT_EQ(grid.GetCellRect(1, 2), (IntRect{51, 26, 74, 49}));
    // Scroll returns the number of rows actually moved, which is 0 at either end. After one row,
    // the first visible swatch is 4, and the point (30, 30) is in row 1, column 1: 4 + 4 + 1 = 9,
    // the last colour.
    EXPECT_EQ(grid.Scroll(CColourOrderGrid::ScrollStep::LineUp), 0);
    EXPECT_EQ(grid.Scroll(CColourOrderGrid::ScrollStep::PageDown), 1);
    EXPECT_EQ(grid.FirstVisible(), 4);
    EXPECT_EQ(grid.CellAt(30, 30), 9);
    EXPECT_EQ(grid.Scroll(CColourOrderGrid::ScrollStep::LineDown), 0);

    // Eight colours fill the two rows exactly and leave nothing to scroll.
    CColourOrderGrid fits;
    fits.SetClientSize(100, 50);
    fits.SetColourCount(8);
    EXPECT_EQ(fits.MaxTopRow(), 0);
}

// The dragged swatch is taken out and put back at the target index. Moving index 0 to 3 turns 1 2
// 3 4 5 into 2 3 4 1 5. A release far beyond the last swatch, as with 99, puts it at the end.
TEST(ColourOrderGrid, ADraggedSwatchTakesItsNewPlaceAndTheOthersMoveUp)
{
    struct Case {
        int from;
        int to;
        std::vector<unsigned long> expected;
    };
    for (const Case& c : {Case{0, 3, {2, 3, 4, 1, 5}}, Case{3, 0, {4, 1, 2, 3, 5}}, Case{1, 99, {1, 3, 4, 5, 2}}}) {
        SCOPED_TRACE(c.to);
        CColourOrderGrid grid;
        grid.SetClientSize(250, 25);
        grid.SetColourCount(5);
        for (int i = 0; i < 5; ++i)
            grid.SetColour(i, static_cast<unsigned long>(i + 1));
        grid.ButtonDown(c.from * 25 + 5, 5);
        EXPECT_TRUE(grid.ButtonUp(c.to * 25 + 5, 5));
        EXPECT_EQ(grid.Colours(), c.expected);
    }
    // A release with no press before it is not a drag and returns false.
    CColourOrderGrid grid;
    grid.SetColourCount(3);
    EXPECT_FALSE(grid.ButtonUp(5, 5));
}

// White text does not simply follow darkness: grey 50 and grey 128 get it, while grey 100 between
// them and dark blue do not. The cases fix this choice on both sides.
TEST(ColourOrderGrid, WritesWhiteNumbersOnDarkAndMidGreySwatches)
{
    struct Case {
        ColorRef colour;
        bool white;
    };
    for (const Case& c : {Case{MakeColorRef(255, 255, 0), false}, Case{MakeColorRef(0, 0, 128), false},
             Case{MakeColorRef(50, 50, 50), true}, Case{MakeColorRef(128, 128, 128), true},
             Case{MakeColorRef(100, 100, 100), false}}) {
        SCOPED_TRACE(c.colour);
        EXPECT_EQ(CColourOrderGrid::HasWhiteText(c.colour), c.white);
    }
}

// The options refer to the caller's records: a value changed in image after construction is seen
// by the next Load, and Store writes the thresholds into trace. A negative nColors is a
// sensitivity, so -50 loads as 50, and a positive one is a colour count.
TEST(ImageOptions, LoadsAndStoresTheRecordsWithThresholdsFromTheFilterLevel)
{
    CImageInterpreter interpreter;
    OIImageParams image;
    OITraceParams trace;
    image.nColors = -50;
    CImageOptions options(interpreter, image, trace, true);
    options.Load();
    EXPECT_FALSE(options.m_bSpecify);
    EXPECT_EQ(options.m_nSensitivity, 50);
    image.nColors = 12;
    options.Load();
    EXPECT_TRUE(options.m_bSpecify);
    EXPECT_EQ(options.m_nColourCount, 12);

    struct Case {
        int level;
        int minArea;
        int removalArea;
        int quotient;
    };
    for (const Case& c : {Case{0, 1, 1, 0}, Case{100, 3200, 200, 4}}) {
        options.m_nFilterLevel = c.level;
        std::string edited;
        options.Store(edited);
        EXPECT_EQ(trace.nMinArea, c.minArea);
        EXPECT_EQ(trace.nRemovalArea, c.removalArea);
        EXPECT_EQ(trace.nFilterQuotient, c.quotient);
    }

    // With the last argument false, vector output is not on offer: Load ignores the record's flag,
    // and Store writes 0 even though the option was set to vector.
    CImageOptions embroideryOnly(interpreter, image, trace, false);
    image.bVectorOutput = 1;
    embroideryOnly.Load();
    EXPECT_EQ(embroideryOnly.m_nOutput, CImageOptions::kEmbroideryOutput);
    embroideryOnly.m_nOutput = CImageOptions::kVectorOutput;
    std::string edited;
    embroideryOnly.Store(edited);
    EXPECT_EQ(image.bVectorOutput, 0);

    // Validate returns a message, or an empty string when all is well. The highest accepted values
    // are 100 colours and an overlap of 30.
    options.m_nColourCount = 101;
    EXPECT_FALSE(options.Validate().empty());
    options.m_nColourCount = 100;
    options.m_nOverlap = 31;
    EXPECT_FALSE(options.Validate().empty());
    options.m_nOverlap = 30;
    EXPECT_TRUE(options.Validate().empty());
}

TEST(ImageOptions, TheDialogsColourOrderIsTheSewingOrderAndCancelTracesNothing)
{
    const Picture picture = TwoSquaresOnWhite();
    ScriptedDesktop desktop;
    std::vector<ColorRef> shownOrder;
    // The order is noted before the drag. Pressing at x = 30 takes the second swatch and releasing
    // at x = 5 drops it on the first, so the two colours change places.
    desktop.dialog = [&](CImageOptions& options) {
        for (const unsigned long c : options.Grid().Colours())
            shownOrder.push_back(static_cast<ColorRef>(c));
        options.Grid().ButtonDown(30, 5);
        options.Grid().ButtonUp(5, 5);
        return true;
    };
    COIInterface oi;
    std::string edited;
    int vector = 0;
    ASSERT_EQ(oi.InitImage("", {0, 0, 2000, 1000}, edited, vector, 1, &picture, nullptr, nullptr, 0), 1);
    EXPECT_EQ(desktop.shown, 1);
    ASSERT_EQ(shownOrder.size(), 2u);
    OIOutputStruct* list = oi.GetControlPoints(nullptr, 0);
    const std::vector<ColorRef> sewn = HeaderColours(list);
    FreeOutputList(list);
    ASSERT_EQ(sewn.size(), 2u);
    // Exact comparison is possible because the dialog and the control points show the same reduced
    // colours.
    EXPECT_EQ(sewn[0], shownOrder[1]);
    EXPECT_EQ(sewn[1], shownOrder[0]);

    // Cancelling makes InitImage return 0, yet a list with its head node is still there to be
    // fetched and freed.
    desktop.dialog = [](CImageOptions&) { return false; };
    COIInterface cancelled;
    EXPECT_EQ(cancelled.InitImage("", {0, 0, 2000, 1000}, edited, vector, 1, &picture, nullptr, nullptr, 0), 0);
    list = cancelled.GetControlPoints(nullptr, 0);
    EXPECT_EQ(list->next, nullptr);
    FreeOutputList(list);
}

/// Points the user's data folder at a fresh folder for the test's lifetime.
class TemporaryDataHome {
public:
    TemporaryDataHome()
    {
        // The old value is copied at once, because the pointer from getenv may no longer hold once
        // setenv has changed the variable.
        const char* old = std::getenv("XDG_DATA_HOME");
        if (old)
            m_old = old;
        setenv("XDG_DATA_HOME", m_folder.Path().c_str(), 1);
    }
    ~TemporaryDataHome()
    {
        // An earlier value that was empty is removed instead of restored, which means the same for
        // this variable. This happens before m_folder is destroyed.
        if (m_old.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", m_old.c_str(), 1);
    }
    const std::filesystem::path& Folder() const { return m_folder.Path(); }

private:
    testing::TempFolder m_folder;
    std::string m_old;
};

// The path is changed in place. The name is cut at its first dot, so rose.small.jpg becomes
// rose.bmp, and a path already in the folder maps to itself. A path without a folder or without an
// extension is refused and left as it was.
TEST(ExternalEditing, CopiesGoToTheUsersEditedImagesFolder)
{
    const TemporaryDataHome home;
    // The data folder must already be redirected here, so home is declared first.
    const std::string edited = (UserDataFolder() / "EditedImages" / "rose.bmp").string();
    struct Case {
        std::string path;
        bool made;
        std::string result;
    };
    for (const Case& c : {Case{"/art/rose.small.jpg", true, edited}, Case{edited, true, edited},
             Case{"rose.jpg", false, "rose.jpg"}, Case{"/art/rose", false, "/art/rose"}}) {
        SCOPED_TRACE(c.path);
        std::string path = c.path;
        EXPECT_EQ(CImageInterpreter::MakeEditedPath(path), c.made);
        EXPECT_EQ(path, c.result);
    }
    EXPECT_TRUE(std::filesystem::is_directory(UserDataFolder() / "EditedImages"));
}

// The source lies in the temporary folder and is read from disk, as no bitmap is passed. The
// editor whitens the right half of the copy, so a single red header proves that the edited copy
// was traced and not the source. Its path is returned in edited and kept in the image parameters.
TEST(ExternalEditing, TheEditedCopyIsTracedAndNamedInTheRecord)
{
    const TemporaryDataHome home;
    const std::filesystem::path source = home.Folder() / "art" / "squares.png";
    std::filesystem::create_directories(source.parent_path());
    ASSERT_TRUE(WritePng(TwoSquaresOnWhite(), source).empty());
    ScriptedDesktop desktop;
    // The user paints the blue square white.
    desktop.editor = [](const std::filesystem::path& file) {
        std::unique_ptr<Picture> copy = ReadPictureFile(file);
        if (!copy)
            return false;
        for (int y = 0; y < copy->Height(); ++y)
            for (int x = copy->Width() / 2; x < copy->Width(); ++x)
                copy->SetPixel(x, y, ArgbOf(kWhite));
        // Saved in another format under the same name: the copy is read by its content.
        return WritePng(*copy, file).empty();
    };
    desktop.dialog = [](CImageOptions& options) {
        options.m_bLaunchEditor = true;
        return true;
    };
    COIInterface oi;
    std::string edited;
    int vector = 0;
    ASSERT_EQ(oi.InitImage(source.string(), {0, 0, 2000, 1000}, edited, vector, 1, nullptr, nullptr, nullptr, 0), 1);
    EXPECT_EQ(edited, (UserDataFolder() / "EditedImages" / "squares.bmp").string());
    EXPECT_EQ(desktop.opened, edited);
    EXPECT_EQ(oi.ImageParams().path, edited);
    OIOutputStruct* list = oi.GetControlPoints(nullptr, 0);
    const std::vector<ColorRef> sewn = HeaderColours(list);
    FreeOutputList(list);
    ASSERT_EQ(sewn.size(), 1u);
    EXPECT_TRUE(IsNear(sewn[0], kRed));
}

// The desktop has no editor script, so opening the copy fails. InitImage still succeeds, edited
// stays empty, and both squares are traced.
TEST(ExternalEditing, WithoutAnEditorThePictureIsTracedAsReduced)
{
    const TemporaryDataHome home;
    const Picture picture = TwoSquaresOnWhite();
    ScriptedDesktop desktop;
    desktop.dialog = [](CImageOptions& options) {
        options.m_bLaunchEditor = true;
        return true;
    };
    COIInterface oi;
    std::string edited;
    int vector = 0;
    ASSERT_EQ(
        oi.InitImage("/art/squares.png", {0, 0, 2000, 1000}, edited, vector, 1, &picture, nullptr, nullptr, 0), 1);
    EXPECT_TRUE(edited.empty());
    OIOutputStruct* list = oi.GetControlPoints(nullptr, 0);
    EXPECT_EQ(HeaderColours(list).size(), 2u);
    FreeOutputList(list);
}

} // namespace
} // namespace corvantia::interpreter
