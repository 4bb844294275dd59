#include "artwork/metafile/EmfFormat.h"
#include "artwork/metafile/EmfWriter.h"
#include "artwork/picture/Image.h"
#include "artwork/picture/ImageDesktop.h"
#include "artwork/vector/VectorConversion.h"
#include "objects/core/design/Design.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/host/Prompts.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

/// A picture with a different colour in each quarter, so that a mirrored or shifted copy shows.
Picture Quarters()
{
    // The quarters are 16 by 12 pixels, and the unequal sides let swapped width and height show as
    // well.
    Picture picture(32, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            picture.SetPixel(x, y, x < 16 ? (y < 12 ? 0xffcc2020 : 0xff20cc20) : (y < 12 ? 0xff2020cc : 0xfff0f0f0));
    return picture;
}

// Empties the folder first, so that a file left by an earlier run cannot make a check pass. Tests
// need different names, or one would delete the files of another.
fs::path Folder(const std::string& name)
{
    const fs::path folder = fs::path(::testing::TempDir()) / ("image-files-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Returns the largest difference in one channel, not the sum, and ignores alpha. For 0xffcc2020
// and 0xff20cc20 the channels differ by 172, 172 and 0, which gives 172.
int ChannelDistance(std::uint32_t a, std::uint32_t b)
{
    int worst = 0;
    for (int shift : {0, 8, 16})
        worst
            = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return worst;
}

/// Answers every question with one answer and remembers the texts.
class AnsweringPrompts final : public Prompts {
public:
    explicit AnsweringPrompts(PromptAnswer answer) : m_answer(answer) { }
    PromptAnswer Ask(const PromptMessage& message) override
    {
        texts.push_back(message.text);
        // A message with just an Ok button cannot be answered with Retry or Cancel, so it gets Ok
        // whatever the prepared answer is.
        return message.buttons == PromptButtons::Ok ? PromptAnswer::Ok : m_answer;
    }
    // Choices are not added to the texts, so the counts in the tests cover messages from Ask
    // alone.
    int Choose(const std::string&, const std::vector<std::string>&, int defaultIndex) override { return defaultIndex; }
    void BeginProgress(const std::string&) override { }
    bool Progress(long long, long long) override { return true; }
    void EndProgress() override { }
    void BeginWait() override { }
    void EndWait() override { }
    void Beep() override { }
    std::vector<std::string> texts;

private:
    PromptAnswer m_answer;
};

// Installs the prompts for the length of a block. The prompts must be declared before the scope so
// that they outlive it. The end of the scope sets null rather than the previous prompts, so scopes
// must follow one another and not nest.
class PromptsScope {
public:
    explicit PromptsScope(Prompts& prompts) { SetCurrentPrompts(&prompts); }
    ~PromptsScope() { SetCurrentPrompts(nullptr); }
};

/// A desktop whose editor and clipboard the test sees.
class FakeDesktop final : public ImageDesktop {
public:
    FakeDesktop() { SetCurrentImageDesktop(this); }
    ~FakeDesktop() override { SetCurrentImageDesktop(nullptr); }
    // The same field answers both the open and the save question, so a test sets it before each
    // call that asks; left empty, it means no file was chosen.
    std::optional<fs::path> ChoosePictureToOpen(const fs::path&) override { return choice; }
    std::optional<fs::path> ChoosePictureToSave(const std::string&, const std::string&, const std::string&) override
    {
        return choice;
    }
    bool OpenInEditor(const fs::path& file) override
    {
        edited.push_back(file);
        return true;
    }
    std::optional<Picture> ClipboardBitmap() override { return clipboard; }
    std::optional<fs::path> choice;
    std::vector<fs::path> edited;
    std::optional<Picture> clipboard;
};

TEST(ImageFiles, PicturesSaveAndLoadByTheirExtensionInAnyCase)
{
    const fs::path folder = Folder("formats");
    // JPEG is lossy, so its two names may be off by up to 40 in a channel, while the other formats
    // must give back the exact colours.
    const struct {
        const char* name;
        int tolerance;
    } cases[] = {{"A.PNG", 0}, {"b.bmp", 0}, {"c.tif", 0}, {"d.TIFF", 0}, {"e.pcx", 0}, {"F.JPG", 40}, {"g.jpeg", 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CImage source;
        source.SetBitmap(Quarters(), 150, 150);
        const fs::path path = folder / c.name;
        ASSERT_EQ(source.SaveToFile(path, true, -1), CImage::kSaved);
        CImage read;
        ASSERT_TRUE(read.LoadImageFile(&path, nullptr, true));
        ASSERT_NE(read.GetBitmap(), nullptr);
        EXPECT_TRUE(read.IsShown());
        EXPECT_EQ(read.GetTitle(), c.name);
        const Picture& back = *read.GetBitmap();
        ASSERT_EQ(back.Width(), 32);
        ASSERT_EQ(back.Height(), 24);
        // One point well inside each quarter, away from the borders at x = 16 and y = 12 where
        // JPEG mixes neighbouring colours.
        for (const auto [x, y] : {std::pair{4, 4}, std::pair{28, 4}, std::pair{4, 20}, std::pair{28, 20}})
            EXPECT_LE(ChannelDistance(back.Pixel(x, y), Quarters().Pixel(x, y)), c.tolerance) << x << "," << y;
    }
}

TEST(ImageFiles, WhatCannotBeWrittenSaysSo)
{
    const fs::path folder = Folder("unwritten");
    CImage image;
    // The image is still empty here, so there is nothing to write even though the format is a
    // known one.
    EXPECT_EQ(image.SaveToFile(folder / "none.png", false, -1), CImage::kSaveFailed);
    image.SetBitmap(Quarters());
    // A bitmap has no metafile to write, which gets a result of its own, apart from the general
    // failure for the extension below.
    EXPECT_EQ(image.SaveToFile(folder / "a.emf", false, -1), CImage::kNotAMetafile);
    EXPECT_EQ(image.SaveToFile(folder / "a.gif", false, -1), CImage::kSaveFailed);
    // A refused save must not leave an empty or partial file behind.
    EXPECT_TRUE(fs::is_empty(folder));

    EXPECT_TRUE(image.SaveToStream("png"));
    EXPECT_FALSE(image.GetEncodedBytes().empty());
    // The repeated call is expected to return false although the first one has left bytes there,
    // so false does not mean that the picture has no encoded form.
    EXPECT_FALSE(image.SaveToStream("png"));
}

// A file that cannot be opened gives an empty vector, so a missing file shows as a failed
// comparison.
std::vector<std::uint8_t> FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Save As of a vector picture writes its metafile, which the picture then lives in, or its shapes as an EPS or SVG
// drawing beside it; a file that cannot be written is told.
TEST(ImageFiles, AVectorPictureSavesAsItsMetafileOrItsArtwork)
{
    const fs::path folder = Folder("vector");
    EmfWriter writer;
    writer.CreateBrush(1, EmfStyle::BrushSolid, MakeColorRef(200, 30, 30));
    // The brush has to be created under its number before it is selected, and selected before the
    // polygon that is filled with it.
    writer.Select(1);
    writer.Poly(EmfRecordType::Polygon, std::vector<CPoint2D>{{0, 0}, {300, 0}, {300, 200}, {0, 200}});
    const std::vector<std::uint8_t> metafile = writer.Finish();
    CImage picture;
    picture.SetMetafile(metafile);
    ASSERT_TRUE(picture.IsVectorImage());
    FakeDesktop desktop;
    AnsweringPrompts prompts(PromptAnswer::Ok);
    PromptsScope scope(prompts);

    // The extension of the chosen file decides what is written: the metafile itself for emf,
    // converted shapes for eps and svg.
    desktop.choice = folder / "Copy.emf";
    ASSERT_TRUE(picture.SaveImageAs(nullptr));
    EXPECT_EQ(FileBytes(*desktop.choice), metafile);
    EXPECT_EQ(picture.GetPathName(), desktop.choice->string());

    desktop.choice = folder / "Shapes.eps";
    EXPECT_FALSE(picture.SaveImageAs(nullptr)) << "the picture stays in its metafile";
    EXPECT_EQ(picture.GetPathName(), (folder / "Copy.emf").string());
    const std::vector<std::uint8_t> eps = FileBytes(*desktop.choice);
    // PostScript files begin with these four characters. The minimum keeps the read inside a file
    // shorter than that, which then fails the comparison.
    EXPECT_EQ(std::string(eps.begin(), eps.begin() + std::min<std::size_t>(eps.size(), 4)), "%!PS");

    desktop.choice = folder / "Shapes.svg";
    EXPECT_FALSE(picture.SaveImageAs(nullptr));
    CPrjDefaults defaults;
    CVectorDesign drawing;
    ASSERT_TRUE(ImportSvgFile(*desktop.choice, drawing, defaults));
    EXPECT_EQ(drawing.GetChildCount(), 1) << "the square";
    // No message has come up to this point, so the single one counted at the end belongs to the
    // failed save.
    EXPECT_TRUE(prompts.texts.empty());

    // An ordinary file stands where the next path needs a folder, so the save fails whatever the
    // user's permissions are.
    std::ofstream(folder / "file") << "x";
    desktop.choice = folder / "file" / "Copy.emf";
    EXPECT_FALSE(picture.SaveImageAs(nullptr));
    EXPECT_FALSE(fs::exists(*desktop.choice));
    EXPECT_EQ(prompts.texts.size(), 1u) << "the failure is told";
}

// A picture read from a design file takes its image from the file it names, and only from an ordinary file: a
// pipe named there leaves it empty at once instead of waiting for a writer.
TEST(ImageFiles, AReadPictureLoadsFromAnOrdinaryFileOnly)
{
    const fs::path folder = Folder("read");
    CImage source;
    source.SetBitmap(Quarters());
    ASSERT_EQ(source.SaveToFile(folder / "Swatch.png", false, -1), CImage::kSaved);
    CImage read;
    read.SetPathName((folder / "Swatch.png").string());
    EXPECT_TRUE(read.LoadReadPicture());
    ASSERT_NE(read.GetBitmap(), nullptr);
    EXPECT_EQ(read.GetBitmap()->Width(), 32);

    // The pipe has a picture's extension, so its name gives no reason to refuse it; the kind of
    // file has to be checked.
    const fs::path pipe = folder / "pipe.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    CImage piped;
    piped.SetPathName(pipe.string());
    EXPECT_FALSE(piped.LoadReadPicture());
    EXPECT_FALSE(piped.HasImage());
}

TEST(ImageFiles, AFailedLoadOffersARetry)
{
    const fs::path missing = Folder("failed") / "missing.png";
    {
        AnsweringPrompts cancel(PromptAnswer::Cancel);
        PromptsScope scope(cancel);
        CImage image;
        // True does not mean that a picture was loaded: after Cancel the image is still empty, and
        // HasImage tells the difference.
        EXPECT_TRUE(image.LoadImageFile(&missing));
        EXPECT_FALSE(image.HasImage());
        EXPECT_FALSE(image.IsShown());
        ASSERT_EQ(cancel.texts.size(), 1u);
        EXPECT_EQ(cancel.texts[0], "Unable to load image--" + missing.string());
        // With the third argument true the same missing file returns false and asks nothing. The
        // drawing below is refused without a question too, so the count of texts stays at one.
        EXPECT_FALSE(image.LoadImageFile(&missing, nullptr, true));
        const fs::path drawing = missing.parent_path() / "drawing.cdr";
        EXPECT_FALSE(image.LoadImageFile(&drawing));
        EXPECT_EQ(cancel.texts.size(), 1u);
    }
    // Retry asks for another file and loads it.
    CImage source;
    source.SetBitmap(Quarters());
    const fs::path good = missing.parent_path() / "good.png";
    ASSERT_EQ(source.SaveToFile(good, false, -1), CImage::kSaved);
    AnsweringPrompts retry(PromptAnswer::Retry);
    PromptsScope scope(retry);
    FakeDesktop desktop;
    // Must be set before the load: the Retry answer leads to the open question, which returns this
    // file, and the image then takes its path instead of the missing one.
    desktop.choice = good;
    CImage image;
    EXPECT_TRUE(image.LoadImageFile(&missing));
    EXPECT_TRUE(image.HasImage());
    EXPECT_EQ(image.GetPathName(), good.string());
}

TEST(ImageFiles, EncodedBytesLoadWhateverTheExtension)
{
    CImage source;
    source.SetBitmap(Quarters());
    ASSERT_TRUE(source.SaveToStream("png"));
    // No file of this name is written; the picture comes from the bytes passed along, and the
    // unknown extension must not stop it.
    const fs::path path = "picture.xyz";
    CImage image;
    EXPECT_TRUE(image.LoadImageFile(&path, nullptr, true, &source.GetEncodedBytes()));
    ASSERT_NE(image.GetBitmap(), nullptr);
    EXPECT_EQ(image.GetBitmap()->Pixel(28, 20), Quarters().Pixel(28, 20));
}

TEST(ImageFiles, AClipboardBitmapPastes)
{
    FakeDesktop desktop;
    CImage image;
    EXPECT_FALSE(CanPasteImage());
    // The result is a code, not a truth value: -1 when the clipboard holds no bitmap and 0 after a
    // successful paste.
    EXPECT_EQ(image.PasteFromClipboard(), -1);
    desktop.clipboard = Quarters();
    EXPECT_TRUE(CanPasteImage());
    EXPECT_EQ(image.PasteFromClipboard(), 0);
    EXPECT_TRUE(image.UsesHeaderResolution());
    EXPECT_EQ(image.GetBitmap()->Width(), 32);
}

TEST(ImageFiles, EditingGoesThroughABitmapInEditedImages)
{
    const fs::path data = Folder("edited-data");
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied before the variable is changed, because setting it may invalidate the pointer that
    // getenv returned.
    const std::string savedValue = saved ? saved : "";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    RecordingPrompts prompts;
    PromptsScope scope(prompts);
    FakeDesktop desktop;
    CImage image;
    image.SetBitmap(Quarters());
    // The title tries to lead out of the folder and has two dots. The folders are dropped and the
    // name is cut at its first dot, which leaves photo and the new extension bmp.
    image.SetTitle("../../elsewhere/photo.final.png");
    EXPECT_TRUE(image.EditExternally());
    const fs::path copy = data / "corvantia" / "EditedImages" / "photo.bmp";
    ASSERT_EQ(desktop.edited, std::vector<fs::path>{copy});
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_EQ(image.GetPathName(), copy.string());
    EXPECT_TRUE(image.HasImage());

    // A picture already there is edited in place.
    desktop.edited.clear();
    // The picture now lives in the edited copy, so the second call opens that same file, and the
    // folder still holds one entry.
    EXPECT_TRUE(image.EditExternally());
    EXPECT_EQ(desktop.edited, std::vector<fs::path>{copy});
    EXPECT_EQ(std::distance(fs::directory_iterator(copy.parent_path()), fs::directory_iterator()), 1);
    // A variable that was not set before is removed rather than left empty, so that later tests
    // see the environment as it was.
    if (saved)
        ::setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace corvantia
