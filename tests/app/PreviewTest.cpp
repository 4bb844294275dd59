/*
 * Builds small stitch files and native design files, many of them byte by byte, and feeds them to
 * the preview renderers, the background worker, the native-file reader and the open dialog. Valid
 * files must give ink, a thumbnail or facts, while damaged or foreign ones must fail quietly and
 * leave the pane clear. Tests that watch for messages install a local recorder as the current
 * prompts and take it out again before it is destroyed. The byte helpers at the top are shared by
 * the later tests, so a change to their layout reaches all of those.
 */
#include "AppTesting.h"
#include "DesignProgram.h"

#include "app/dialogs/FileDialogs.h"
#include "app/dialogs/preview/Display.h"
#include "app/dialogs/preview/FilePreviews.h"
#include "app/dialogs/preview/PreviewWorker.h"
#include "app/shell/ShellTexts.h"
#include "document/Oru4Doc.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/host/Prompts.h"
#include "styles/PrjDefaults.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <set>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

/// Expanded stitch records: a square of side 100 units in steps of 10, with a colour change half way.
std::vector<signed char> SquareRecords()
{
    std::vector<signed char> records;
    // A record is a signed pair dx, dy relative to the last point; ten steps of 10 make one side
    // of 100 units.
    auto steps = [&](int dx, int dy) {
        for (int i = 0; i < 10; ++i) {
            records.push_back(static_cast<signed char>(dx));
            records.push_back(static_cast<signed char>(dy));
        }
    };
    steps(10, 0);
    steps(0, 10);
    // The byte 0x80 introduces a control record of four bytes instead of a stitch. Standing after
    // two of the four sides, it gives both colours lines of their own to draw.
    records.insert(records.end(), {static_cast<signed char>(0x80), 0x01, 0, 0});
    steps(-10, 0);
    steps(0, -10);
    return records;
}

void WriteFile(const fs::path& path, const std::vector<signed char>& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // caller can read the file at once.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

int InkedPixels(const Picture& picture)
{
    int count = 0;
    // The mask drops the top byte, so white counts as empty whatever its alpha value is.
    for (const std::uint32_t pixel : picture.Pixels())
        count += (pixel & 0xFFFFFF) != 0xFFFFFF;
    return count;
}

TEST(PreviewRenderer, DrawsExpandedRecordsIntoThePaneAndStopsOnDamage)
{
    testing::TempFolder folder;
    // Zero lets the work go on; the value one, used at the end of the test, is a stop request that
    // is already raised.
    const AbortFlag running{0};
    struct Case {
        const char* name;
        std::vector<signed char> records;
        bool drawn;
    };
    const std::vector<Case> cases = {
        {"square.exp", SquareRecords(), true},
        {"one.EXP", {5, 5}, true},
        {"cut.exp", {10, 0, 10, 0, static_cast<signed char>(0x80), 0x02}, false},
        {"empty.exp", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(folder / c.name, c.records);
        CDisplayExp display;
        // Opening succeeds for the cut and the empty file too; their damage comes out in Render.
        ASSERT_TRUE(display.SetFile(folder / c.name, running));
        PictureSurface surface(100, 100);
        EXPECT_EQ(display.Render(surface, {0, 0, 100, 100}, running), c.drawn);
        // The single-stitch file holds two bytes and is left out of the pixel count, since one
        // short line cannot promise 150 pixels.
        if (c.drawn && c.records.size() > 2) {
            EXPECT_GT(InkedPixels(surface.GetPicture()), 150) << "the square's outline fills the pane";
        }
    }
    CDisplayExp display;
    EXPECT_FALSE(display.SetFile(folder / "square.dst", running));
    const AbortFlag aborted{1};
    // The same display accepts a good file after refusing one by its extension. With the flag
    // raised, SetFile still succeeds and Render is the call that gives up.
    ASSERT_TRUE(display.SetFile(folder / "square.exp", aborted));
    PictureSurface surface(100, 100);
    EXPECT_FALSE(display.Render(surface, {0, 0, 100, 100}, aborted));
}

TEST(PreviewRenderer, DrawsACondensedFileObjectByObjectInTheTableColours)
{
    testing::TestApplication();
    testing::TempFolder folder;
    // Messages from preparing the file go to this recorder, so the second one, installed before
    // the preview starts, hears nothing but the preview.
    RecordingPrompts writing;
    SetCurrentPrompts(&writing);
    WriteFile(folder / "square.exp", SquareRecords());
    {
        // Importing the stitch file and writing it out again yields a real condensed file without
        // keeping one as test data. The block ends the document's life before the preview reads
        // the result.
        CZIVDesignDocument document;
        ASSERT_TRUE(document.ImportFile(folder / "square.exp"));
        ASSERT_TRUE(document.WriteDavFile(folder / "square.dav"));
    }
    WriteFile(folder / "noise.dav", {1, 2, 3});
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);

    constexpr ColorRef kPaneColour = 0x00E0F0FF;
    const AbortFlag running{0};
    CDisplayDav display(kPaneColour);
    EXPECT_EQ(display.GetBackgroundColor(), kPaneColour);
    ASSERT_TRUE(display.SetFile(folder / "square.dav", running));
    PictureSurface surface(100, 100, kPaneColour);
    ASSERT_TRUE(display.Render(surface, {0, 0, 100, 100}, running));
    // Both halves of the square show, in the first two colours of the table: the colour change steps on.
    std::set<ColorRef> inks;
    // Picture pixels hold red in bits 16 to 23, a ColorRef holds it in the lowest byte. The pane
    // colour 0x00E0F0FF therefore appears as pixel 0xFFF0E0 and has to be turned round before it
    // can be compared.
    for (const std::uint32_t pixel : surface.GetPicture().Pixels())
        inks.insert(MakeColorRef(static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
            static_cast<std::uint8_t>(pixel)));
    EXPECT_TRUE(inks.contains(kPaneColour)) << "the pane keeps its colour around the design";
    EXPECT_TRUE(inks.contains(DefaultPreviewColors()[0])) << "the first object's thread";
    EXPECT_TRUE(inks.contains(DefaultPreviewColors()[1])) << "the thread after the colour change";

    EXPECT_TRUE(display.SetFile(folder / "square.dav", running)) << "the same file again is not read anew";
    EXPECT_FALSE(display.SetFile(folder / "noise.dav", running));
    EXPECT_FALSE(display.SetFile(folder / "missing.dav", running));
    const AbortFlag aborted{1};
    // For this format the raised flag already makes SetFile fail, whereas CDisplayExp opens the
    // file and stops in Render.
    EXPECT_FALSE(display.SetFile(folder / "square.dav", aborted));
    EXPECT_TRUE(prompts.Messages().empty()) << "a preview never tells the user anything";
    // The recorder is a local variable, so the global pointer to it is cleared before it goes out
    // of scope.
    SetCurrentPrompts(nullptr);
}

TEST(PreviewWorker, TheLastRequestWinsAndStopWaitsForTheThread)
{
    testing::TempFolder folder;
    WriteFile(folder / "a.exp", SquareRecords());
    WriteFile(folder / "b.exp", {20, 0, 0, 20});
    // Guards the list of pictures, which the callback fills while the worker is running.
    std::mutex mutex;
    std::vector<std::pair<int, bool>> pictures;
    CPreviewWorker worker(64, 64, [&](const Picture& picture, bool finished) {
        std::lock_guard lock(mutex);
        pictures.emplace_back(InkedPixels(picture), finished);
    });
    worker.Request(folder / "a.exp");
    // Follows at once, so the first file may be drawn completely, partly or not at all. That is
    // why the checks look at the last entry and not at the number of entries.
    worker.Request(folder / "b.exp");
    // Polls for at most 200 times 5 ms, about a second, and leaves early once the worker is idle.
    for (int wait = 0; wait < 200 && worker.Busy(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    worker.Stop();
    EXPECT_FALSE(worker.Busy());
    // Taken after Stop: if the test held this mutex while waiting for the thread, a callback
    // blocked on it would keep the thread from ending.
    std::lock_guard lock(mutex);
    ASSERT_FALSE(pictures.empty());
    EXPECT_TRUE(pictures.back().second) << "the last request is drawn to the end";
    EXPECT_GT(pictures.back().first, 0);
    worker.Request(folder / "a.exp");
    EXPECT_FALSE(worker.Busy()) << "a stopped worker draws nothing more";
}

/// A native file in its chunked form: the given chunks inside a RIFF form.
std::vector<signed char> NativeFile(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& chunks)
{
    std::vector<signed char> body;
    // Writes the low byte first on any host: 4321 is 0x10E1 and becomes E1 10 00 00.
    auto put32 = [&](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            body.push_back(static_cast<signed char>((value >> shift) & 0xFF));
    };
    // Identifier, length and data follow one another directly; no filler byte is added after data
    // of odd length.
    for (const auto& [id, data] : chunks) {
        body.insert(body.end(), id.begin(), id.end());
        put32(static_cast<std::uint32_t>(data.size()));
        body.insert(body.end(), data.begin(), data.end());
    }
    std::vector<signed char> file = {'R', 'I', 'F', 'F'};
    std::vector<signed char> form = {'Z', 'I', 'V', ' '};
    // Counts the four bytes of the form type and the chunks, but neither "RIFF" nor the length
    // field itself. One 126-byte status chunk gives a body of 134, a size of 138 and a file of 146
    // bytes.
    const std::uint32_t size = static_cast<std::uint32_t>(body.size() + 4);
    for (int shift = 0; shift < 32; shift += 8)
        file.push_back(static_cast<signed char>((size >> shift) & 0xFF));
    file.insert(file.end(), form.begin(), form.end());
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::vector<std::uint8_t> StatusRecord(std::int32_t stitches, std::int32_t width, std::int32_t height)
{
    // The bytes not written below stay zero; the reader gets the stitch count and the four edges
    // of the design.
    std::vector<std::uint8_t> status(126, 0);
    auto put = [&](std::size_t at, std::int32_t value) {
        // The cast to unsigned keeps the shift well defined for negative edges: -400 is stored as
        // 70 FE FF FF.
        for (int i = 0; i < 4; ++i)
            status[at + i] = static_cast<std::uint8_t>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
    };
    put(0, stitches);
    // The edges lie around zero and their difference is the exact size, for odd values too. A
    // width of 800 gives -400 and 400; a width of 5 gives -2 and 3.
    put(16, -width / 2);
    put(20, -height / 2);
    put(24, width - width / 2);
    put(28, height - height / 2);
    return status;
}

std::vector<std::uint8_t> PngBytes()
{
    QImage image(16, 16, QImage::Format_RGB32);
    // One solid colour, so that a test can recognise the thumbnail in the dialog's pane from a
    // single pixel.
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

TEST(NativePreview, ReadsVersionThumbnailAndFactsInChunkOrder)
{
    testing::TestApplication();
    testing::TempFolder folder;
    WriteFile(folder / "cap.ziv",
        NativeFile({{"vrsn", {'9', '.', '0', '0'}}, {"thmb", PngBytes()}, {"st32", StatusRecord(4321, 800, 600)}}));
    const auto full = ReadNativePreview(folder / "cap.ziv");
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->version, "9.00");
    EXPECT_FALSE(full->thumbnail.empty());
    EXPECT_EQ(full->stitchCount, 4321);
    EXPECT_EQ(full->width, 800);
    EXPECT_EQ(full->height, 600);

    // The same kinds of chunk with the status first. Reading ends there, so a thumbnail has to
    // stand before the status chunk to be found.
    WriteFile(folder / "late.ziv", NativeFile({{"st32", StatusRecord(1, 2, 2)}, {"thmb", PngBytes()}}));
    const auto facts = ReadNativePreview(folder / "late.ziv");
    ASSERT_TRUE(facts.has_value());
    EXPECT_TRUE(facts->hasStatus);
    EXPECT_TRUE(facts->thumbnail.empty()) << "nothing is read after the facts";

    // The form header is complete, but the thumbnail chunk breaks off after two of its four length
    // bytes. Such a file still counts as native and gives a result with nothing to show, while the
    // plain text below gives no result.
    WriteFile(
        folder / "damaged.ziv", {'R', 'I', 'F', 'F', 1, 0, 0, 0, 'Z', 'I', 'V', ' ', 't', 'h', 'm', 'b', 127, 127});
    const auto damaged = ReadNativePreview(folder / "damaged.ziv");
    ASSERT_TRUE(damaged.has_value());
    EXPECT_FALSE(damaged->shown);
    WriteFile(folder / "text.ziv", {'h', 'e', 'l', 'l', 'o'});
    EXPECT_FALSE(ReadNativePreview(folder / "text.ziv").has_value());
}

TEST(NativePreview, CompanionPicturesAndCreatorTexts)
{
    // The first letter of the extension stays, in its own case, and "pf" follows: exp gives epf
    // and DAV gives Dpf. A dst name gets an "s" added instead.
    EXPECT_EQ(CompanionPictureName("/d/cap.exp"), fs::path("/d/cap.epf"));
    EXPECT_EQ(CompanionPictureName("/d/cap.DAV"), fs::path("/d/cap.Dpf"));
    EXPECT_EQ(CompanionPictureName("/d/cap.dst"), fs::path("/d/cap.dsts"));

    testing::TempFolder folder;
    // The text comes back without the maker's name, the (R) mark and the blank and carriage return
    // at the end of the line.
    std::ofstream(folder / "logo.eps") << "%!PS-Adobe-3.0\r\n%%Creator: Adobe Illustrator(R) 8.0 \r\n%%EndComments\n";
    EXPECT_EQ(ReadCreatorText(folder / "logo.eps"), "Illustrator 8.0");
    std::ofstream(folder / "plain.eps") << "%!PS\n";
    EXPECT_FALSE(ReadCreatorText(folder / "plain.eps").has_value());
    // The version is the character after "CDR", here the letter C for 12.
    std::ofstream(folder / "art.cdr") << "RIFF____CDRC";
    EXPECT_EQ(ReadCorelVersion(folder / "art.cdr"), "Corel Draw 12");
}

TEST(OpenDialog, PreviewsANativeFileAndClearsForADamagedOne)
{
    testing::TestApplication();
    testing::TestHome home;
    RegisterShellTexts();
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    const fs::path folder = home.Path();
    WriteFile(folder / "cap.ziv", NativeFile({{"thmb", PngBytes()}, {"st32", StatusRecord(4321, 800, 600)}}));
    WriteFile(folder / "broken.ziv", {'n', 'o', 'n', 'e'});
    WriteFile(folder / "square.exp", SquareRecords());
    {
        // The dialog lives in a block of its own, so it is gone before the recorder is checked and
        // taken out.
        CFileOpenDlg dialog("All|*.ziv;*.exp|", true, nullptr, OFN_ALLOWMULTISELECT);
        dialog.ShowPreview(QString::fromStdString((folder / "cap.ziv").string()));
        EXPECT_EQ(dialog.FactText(2), "4321");
        // The thumbnail of a native file is in the pane when ShowPreview returns, so no waiting is
        // needed here.
        EXPECT_EQ(dialog.Pane()->pixmap().toImage().pixelColor(3, 3), QColor(Qt::red));
        EXPECT_FALSE(dialog.FactText(3).isEmpty());

        // Follows a good preview on purpose of order: the count and the red picture of the
        // previous file must disappear, not linger beside the new name.
        dialog.ShowPreview(QString::fromStdString((folder / "broken.ziv").string()));
        EXPECT_EQ(dialog.FactText(2), "");
        EXPECT_EQ(dialog.Pane()->pixmap().toImage().pixelColor(3, 3), QColor(Qt::white));

        dialog.ShowPreview(QString::fromStdString((folder / "square.exp").string()));
        // Stitch files go through the worker, so the picture arrives later. qWaitFor keeps events
        // running while it polls, which a plain sleep would not do. The middle row is enough,
        // because it crosses the upright sides of the square.
        const bool drawn = QTest::qWaitFor([&] {
            const QImage pane = dialog.Pane()->pixmap().toImage();
            for (int x = 0; x < pane.width(); ++x)
                if (pane.pixelColor(x, pane.height() / 2) != QColor(Qt::white))
                    return true;
            return false;
        });
        EXPECT_TRUE(drawn) << "the worker draws the stitches into the pane";
    }
    EXPECT_TRUE(prompts.Messages().empty()) << "previews never ask or tell anything";
    SetCurrentPrompts(nullptr);
}

} // namespace
} // namespace corvantia

#include "nativefile/CompoundFile.h"
#include "nativefile/NativeTrailer.h"
#include "platform/serial/File.h"

namespace corvantia {
namespace {

TEST(NativePreview, OlderCompoundDesignsAndFormsBehindATrailer)
{
    testing::TempFolder folder;
    // In the compound form two bytes precede the status record and four precede the PNG data. The
    // thumbnail size checked below equals that of the bare PNG, so the reader has to skip the
    // prefix.
    std::vector<std::uint8_t> status = {4, 0};
    const std::vector<std::uint8_t> record = StatusRecord(77, 100, 50);
    status.insert(status.end(), record.begin(), record.end());
    std::vector<std::uint8_t> icon = {4, 0, 0, 0};
    const std::vector<std::uint8_t> png = PngBytes();
    icon.insert(icon.end(), png.begin(), png.end());
    std::vector<std::uint8_t> object(12, 0);
    object[0] = 2;
    const std::vector<std::uint8_t> compound
        = WriteCompoundFile({{"Design Icon", icon}, {"Design Status", status}, {"OruIV Object", object}});
    std::ofstream(folder / "old.ziv", std::ios::binary)
        .write(reinterpret_cast<const char*>(compound.data()), compound.size());
    const auto old = ReadNativePreview(folder / "old.ziv");
    ASSERT_TRUE(old.has_value());
    EXPECT_EQ(old->stitchCount, 77);
    EXPECT_EQ(old->width, 100);
    EXPECT_EQ(old->version, "X.XX") << "object stream version 2";
    EXPECT_TRUE(old->scaleThumbnail);
    EXPECT_EQ(old->thumbnail.size(), png.size());

    // A form that follows other bytes is found through the trailer at the end of the file.
    const std::vector<signed char> form = NativeFile({{"st32", StatusRecord(5, 2, 2)}});
    CMemFile file;
    const std::vector<std::uint8_t> leading(100, 0xAB);
    file.Write(leading.data(), leading.size());
    file.Write(form.data(), form.size());
    // Receives the offset at which the form starts, 100 here, and must be written last because it
    // is looked up from the end of the file.
    WriteDesignTrailer(file, static_cast<std::uint32_t>(leading.size()));
    std::ofstream(folder / "trailer.ziv", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.Bytes().data()), file.Bytes().size());
    const auto behind = ReadNativePreview(folder / "trailer.ziv");
    ASSERT_TRUE(behind.has_value());
    EXPECT_EQ(behind->stitchCount, 5);
}

} // namespace
} // namespace corvantia

#include "document/Oru4Doc.h"
#include "styles/PrjDefaults.h"

namespace corvantia {
namespace {

// Compares with plain white, so it is meaningful just for a pane whose background is white; with
// another palette colour an empty pane would count as inked.
bool PaneHasInk(const QLabel& pane)
{
    const QImage image = pane.pixmap().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                return true;
    return false;
}

TEST(OpenDialog, AStitchFileThatTheDocumentReadsIsPreviewedByImport)
{
    testing::TestApplication();
    testing::TestHome home;
    RegisterShellTexts();
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    const fs::path folder = home.Path();
    WriteFile(folder / "square.exp", SquareRecords());
    {
        CZIVDesignDocument document;
        ASSERT_TRUE(document.ImportFile(folder / "square.exp"));
        ASSERT_TRUE(document.WriteDstFile(folder / "square.dst"));
    }
    WriteFile(folder / "noise.dst", {1, 2, 3});
    {
        CFileOpenDlg dialog("All|*.dst|", true, nullptr, 0);
        dialog.ShowPreview(QString::fromStdString((folder / "square.dst").string()));
        // Checked without waiting: unlike the exp file above, this one is imported and drawn
        // before ShowPreview returns.
        EXPECT_TRUE(PaneHasInk(*dialog.Pane()));
        dialog.ShowPreview(QString::fromStdString((folder / "noise.dst").string()));
        EXPECT_FALSE(PaneHasInk(*dialog.Pane())) << "a file the reader does not understand leaves the pane clear";
    }
    EXPECT_TRUE(prompts.Messages().empty());
    SetCurrentPrompts(nullptr);
}

using PreviewProgram = testing::DesignProgram;

TEST_F(PreviewProgram, ThePaneTakesTheBackgroundOfTheProgramsPalette)
{
    ASSERT_TRUE(started);
    // As a ColorRef this is red FF, green F0 and blue D0, with red in the lowest byte. QImage
    // keeps red at the top, hence the expected 0xFFF0D0.
    constexpr std::int32_t kCream = 0x00D0F0FF;
    // Set before the dialog is built and cleared, so the new colour is in place however early the
    // dialog reads it.
    app.m_defaults.m_pPrjDefaults->LogicalPalette.SetBackgroundColor(kCream);
    CFileOpenDlg dialog("All|*.*|", true, nullptr, 0);
    dialog.ClearPreview();
    const QImage pane = dialog.Pane()->pixmap().toImage();
    ASSERT_FALSE(pane.isNull());
    EXPECT_EQ(pane.pixel(pane.width() / 2, pane.height() / 2) & 0xFFFFFF, 0xFFF0D0u);
}

} // namespace
} // namespace corvantia
