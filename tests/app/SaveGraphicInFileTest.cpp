#include "DesignProgram.h"

#include "artwork/picture/Image.h"
#include "document/Oru4Doc.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PngFile.h"

#include <filesystem>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::DesignProgram;
using testing::FileDialogAnswer;

// With "Save graphic in file" ticked, Save As keeps the background picture inside the project file, so that the
// design opens with its picture where the picture's own file is gone; the box then shows ticked for that design.
// Left clear, the picture is kept in its own file again.
TEST_F(DesignProgram, SaveGraphicInFileKeepsThePictureInsideTheProjectFile)
{
    ASSERT_TRUE(started);
    const fs::path picture = home.Path() / "swatch.png";
    ASSERT_EQ(WritePng(Picture(6, 4, 0xff204060), picture), "");
    const fs::path native = home.Path() / "rose.ziv";
    {
        COru4Doc source;
        source.InsertDesign(false);
        ASSERT_TRUE(source.ImportPictureFile(picture));
        ASSERT_TRUE(source.SaveDesignFile(native));
    }
    auto* design = static_cast<CDesignDocument*>(app.OpenDocumentFile(native.string()));
    ASSERT_NE(design, nullptr);
    ASSERT_EQ(design->Document().Pictures().size(), 1u);

    const fs::path kept = home.Path() / "kept.ziv";
    {
        FileDialogAnswer answer(1, kept.string());
        answer.saveGraphic = true;
        Command(CommandId::FileSaveAs)->trigger();
        ASSERT_TRUE(answer.answered);
        EXPECT_EQ(answer.savedGraphicShown, false) << "the picture was kept in its own file";
    }
    {
        FileDialogAnswer answer(1, (home.Path() / "again.ziv").string());
        Command(CommandId::FileSaveAs)->trigger();
        ASSERT_TRUE(answer.answered);
        EXPECT_EQ(answer.savedGraphicShown, true);
    }
    const fs::path linked = home.Path() / "linked.ziv";
    {
        FileDialogAnswer answer(1, linked.string());
        answer.saveGraphic = false;
        Command(CommandId::FileSaveAs)->trigger();
        ASSERT_TRUE(answer.answered);
    }
    EXPECT_GT(fs::file_size(kept), fs::file_size(linked)) << "only the first file holds the picture's bytes";

    fs::remove(picture);
    COru4Doc reopened;
    ASSERT_TRUE(reopened.LoadDesignFile(kept));
    ASSERT_EQ(reopened.Pictures().size(), 1u);
    const Picture* shown = reopened.Pictures()[0]->GetDisplayPicture();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Width(), 6);
    EXPECT_TRUE(prompts.messages.empty());
}

// A design that keeps some pictures inside and some in their own files keeps each as it was when the box is left
// as shown.
TEST_F(DesignProgram, SaveAsLeavesEachPictureAsItIsKeptWhenTheBoxIsLeftAlone)
{
    ASSERT_TRUE(started);
    const fs::path inside = home.Path() / "inside.png";
    const fs::path own = home.Path() / "own.png";
    ASSERT_EQ(WritePng(Picture(6, 4, 0xff204060), inside), "");
    ASSERT_EQ(WritePng(Picture(5, 3, 0xff602040), own), "");
    const fs::path native = home.Path() / "mixed.ziv";
    {
        COru4Doc source;
        source.InsertDesign(false);
        ASSERT_TRUE(source.ImportPictureFile(inside));
        ASSERT_TRUE(source.ImportPictureFile(own));
        source.Pictures()[0]->SetStoredInternally(true);
        ASSERT_TRUE(source.SaveDesignFile(native));
    }
    ASSERT_NE(app.OpenDocumentFile(native.string()), nullptr);
    const fs::path copy = home.Path() / "copy.ziv";
    FileDialogAnswer answer(1, copy.string());
    Command(CommandId::FileSaveAs)->trigger();
    ASSERT_TRUE(answer.answered);
    EXPECT_EQ(answer.savedGraphicShown, false);

    COru4Doc reopened;
    ASSERT_TRUE(reopened.LoadDesignFile(copy));
    ASSERT_EQ(reopened.Pictures().size(), 2u);
    EXPECT_TRUE(reopened.Pictures()[0]->IsStoredInternally());
    EXPECT_FALSE(reopened.Pictures()[1]->IsStoredInternally());
}

} // namespace
} // namespace corvantia
