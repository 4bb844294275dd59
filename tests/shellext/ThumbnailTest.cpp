/*
 * Tests thumbnails, icons, embroidery designs and lettering resources on files that the tests
 * build themselves. Machine files are exported from a real document by WideMachineFile, native
 * ones are wrapped around a PNG from PngBytes, and damaged ones are plain bytes. A CShlExtn is
 * first given its bytes and file name, from which the later thumbnail and icon calls work. The
 * live handle count and the lettering lists belong to the whole process, so tests compare with a
 * starting value or clear up after themselves.
 */
#include "support/TempFolder.h"

#include "designlib/DesignHandle.h"
#include "designlib/layout/XmlLayoutFile.h"
#include "designlib/lettering/LibraryAlphabets.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "nativefile/CompoundFile.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "objects/functions/MachineFunctions.h"
#include "shellext/design/EmbroideryDesign.h"
#include "shellext/design/LetteringResources.h"
#include "shellext/thumbnail/DesignFileTypes.h"
#include "shellext/thumbnail/DesignThumbnailer.h"
#include "shellext/thumbnail/ShlExtn.h"

#include <QBuffer>
#include <QSet>

#include <gtest/gtest.h>

#include <fstream>

namespace corvantia::testing {
namespace {

using shellext::CShlExtn;
using shellext::ShellResult;
using shellext::ThumbnailAlpha;

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Encodes the picture as PNG in memory. The buffer writes straight into the byte array, which
// therefore has to outlive it.
std::vector<std::uint8_t> PngBytes(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}

// Appends the value lowest byte first, the order in which RIFF files store their sizes.
void PutU32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

/// A native file of the chunked layout without trailer: a form holding one chunk before the picture chunk.
std::vector<std::uint8_t> FormWithPicture(const std::vector<std::uint8_t>& picture)
{
    std::vector<std::uint8_t> body = {'Z', 'I', 'V', '8', 'v', 'r', 's', 'n'};
    // The length 4 covers the text 9.00 alone; the thmb appended in the same step is already the
    // id of the next chunk.
    PutU32(body, 4);
    body.insert(body.end(), {'9', '.', '0', '0', 't', 'h', 'm', 'b'});
    PutU32(body, static_cast<std::uint32_t>(picture.size()));
    body.insert(body.end(), picture.begin(), picture.end());
    std::vector<std::uint8_t> file = {'R', 'I', 'F', 'F'};
    // The size counts everything behind the size field. With a picture of 8 bytes it is 4 for the
    // type, 12 for the first chunk and 16 for the picture chunk, 32 in all.
    PutU32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// The fill has an alpha of 180, which only a format with an alpha channel can keep, so the format
// chosen decides between an Argb and an Rgb picture.
QImage Swatch(QImage::Format format)
{
    QImage picture(40, 20, format);
    picture.fill(QColor(200, 30, 30, 180));
    return picture;
}

std::unique_ptr<CExpStitch> Stitches(std::int32_t bgr, std::initializer_list<CPoint2D> points)
{
    auto object = std::make_unique<CExpStitch>();
    CColorInfo colour;
    // Red sits in the lowest byte: 0x0000FF is red and 0xFF0000 is blue.
    colour.m_nColor = bgr;
    object->SetColorInfo(&colour, 0);
    for (const CPoint2D& p : points)
        object->m_stitches.emplace_back(ExpandedFunction::Stitch, p);
    return object;
}

/// A red zigzag and a blue walk, 200 by 100 design units, written as a machine file.
std::filesystem::path WideMachineFile(const TempFolder& folder)
{
    // Runs again for each test that wants the file, so registering must bear repetition.
    RegisterDocumentClasses();
    CZIVDesignDocument document;
    auto design = std::make_unique<CDesign>(0);
    // The second object starts at (80, 0), where the first one ends. Together they span x from 0
    // to 200 and y from 0 to 100, the size that other tests expect after opening the file.
    design->AddChild(Stitches(0x0000FF, {{0, 0}, {20, 100}, {40, 0}, {60, 100}, {80, 0}}));
    design->AddChild(Stitches(0xFF0000, {{80, 0}, {140, 50}, {200, 50}}));
    document.InsertDesign(false, std::move(design));
    const auto path = folder / "wide.dst";
    EXPECT_TRUE(document.ExportDesignFile(path));
    return path;
}

TEST(DesignFileTypes, ExtensionsNameTypesIconsAndSideFiles)
{
    struct Case {
        const char* extension;
        int type;
        int icon;
    };
    // Type and icon are looked up separately: pat and ztr have a type but no icon, and txt has
    // neither, which -1 stands for. Upper case finds the same entry as lower case.
    for (const Case& c :
        {Case{"dst", 2, 3}, Case{"DST", 2, 3}, Case{"exp", 0, 0}, Case{"dav", 1, 1}, Case{"ziv", 50, 2},
            Case{"pat", 6, -1}, Case{"ztr", 20, -1}, Case{"jef", 13, 16}, Case{"gnc", 16, 19}, Case{"txt", -1, -1}}) {
        SCOPED_TRACE(c.extension);
        EXPECT_EQ(shellext::TypeCodeOf(c.extension), c.type);
        EXPECT_EQ(shellext::IconIndexOf(c.extension), c.icon);
    }
    // The side file's extension depends on the type: exp and ziv have one of their own, while jef
    // just gains an s.
    EXPECT_EQ(shellext::SideFilePath("/d/design.exp"), "/d/design.epf");
    EXPECT_EQ(shellext::SideFilePath("/d/design.ziv"), "/d/design.zpf");
    EXPECT_EQ(shellext::SideFilePath("/d/design.jef"), "/d/design.jefs");
}

TEST(ShellExtension, MachineFileIsRenderedSquareOnWhite)
{
    TempFolder folder;
    const auto path = WideMachineFile(folder);
    // Fitted to the width of 128, the 200 by 100 design is about 64 rows high, which leaves some
    // 32 white rows above and below. Row 0 thus lies outside the design and row 64 runs through
    // its middle.
    const QImage thumbnail = shellext::DesignThumbnail(path, 128);
    thumbnail.save(
        QString::fromStdString((std::filesystem::temp_directory_path() / "corvantia-oruextn-dst.png").string()));
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_EQ(thumbnail.size(), QSize(128, 128));
    EXPECT_FALSE(thumbnail.hasAlphaChannel());
    // The design is wider than high: the top row stays white, the middle row is sewn.
    int sewn = 0;
    for (int x = 0; x < 128; ++x) {
        EXPECT_EQ(thumbnail.pixel(x, 0), qRgb(255, 255, 255));
        // The comparison counts as 1 or 0, so this sums up the pixels that are not white.
        sewn += thumbnail.pixel(x, 64) != qRgb(255, 255, 255);
    }
    EXPECT_GT(sewn, 20);

    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    CShlExtn extension;
    // False is no failure here: the type is known from the extension, whatever its case, and
    // GetThumbnail still delivers a picture.
    EXPECT_EQ(extension.InitializeWithStream(bytes, "a.DST"), ShellResult::False);
    EXPECT_EQ(extension.TypeCode(), 2);
    QImage picture;
    // Starts with the value not expected, so the check below proves that the call sets it.
    ThumbnailAlpha alpha = ThumbnailAlpha::Argb;
    EXPECT_EQ(extension.GetThumbnail(64, picture, alpha), ShellResult::Ok);
    EXPECT_EQ(alpha, ThumbnailAlpha::Rgb);
    EXPECT_EQ(picture.size(), QSize(64, 64));
}

TEST(ShellExtension, NativeFileHandsOutItsStoredPictureOnce)
{
    struct Case {
        QImage::Format format;
        ThumbnailAlpha alpha;
    };
    for (const Case& c :
        {Case{QImage::Format_ARGB32, ThumbnailAlpha::Argb}, Case{QImage::Format_RGB888, ThumbnailAlpha::Rgb}}) {
        CShlExtn extension;
        ASSERT_EQ(
            extension.InitializeWithStream(FormWithPicture(PngBytes(Swatch(c.format))), "x.ziv"), ShellResult::Ok);
        QImage picture;
        ThumbnailAlpha alpha{};
        ASSERT_EQ(extension.GetThumbnail(256, picture, alpha), ShellResult::Ok);
        EXPECT_EQ(alpha, c.alpha);
        // The stored picture keeps its own 40 by 20 and is not scaled up to the 256 asked for.
        EXPECT_EQ(picture.size(), QSize(40, 20));
        // The first call has handed the picture out, so a caller must keep it: the second call has
        // nothing left and answers False.
        EXPECT_EQ(extension.GetThumbnail(256, picture, alpha), ShellResult::False);
    }
}

TEST(ShellExtension, OlderNativeFileGivesItsDesignIconStream)
{
    // Four bytes stand before the PNG in this stream, and the reader has to get past them to find
    // the picture.
    std::vector<std::uint8_t> icon = {4, 0, 0, 0};
    const std::vector<std::uint8_t> png = PngBytes(Swatch(QImage::Format_RGB32));
    icon.insert(icon.end(), png.begin(), png.end());
    const std::vector<std::uint8_t> file = WriteCompoundFile({{"Design Icon", icon}});
    CShlExtn extension;
    // Unlike the chunked layout, this one answers False when it is set up, and yet GetThumbnail
    // finds the picture.
    EXPECT_EQ(extension.InitializeWithStream(file, "old.ZIV"), ShellResult::False);
    QImage picture;
    ThumbnailAlpha alpha{};
    ASSERT_EQ(extension.GetThumbnail(96, picture, alpha), ShellResult::Ok);
    EXPECT_EQ(picture.size(), QSize(40, 20));
}

TEST(ShellExtension, DamagedFilesGiveNoThumbnail)
{
    TempFolder folder;
    std::vector<std::uint8_t> hugeChunk = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'Z', 'I', 'V', '8', 't', 'h', 'm', 'b'};
    // The chunk claims far more bytes than the file has. Its data would start at offset 20, and 20
    // + 0xFFFFFFF0 wraps round to 4 in 32 bits, so a bounds check done in that width would let it
    // pass.
    PutU32(hugeChunk, 0xFFFFFFF0u);
    // The chunks are well formed here; only the eight bytes inside are no image.
    std::vector<std::uint8_t> notAPicture = FormWithPicture({1, 2, 3, 4, 5, 6, 7, 8});
    const std::vector<std::uint8_t> twelve(12, 0x9E);
    std::vector<std::uint8_t> garbledDst(600, 0xFF);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    for (const Case& c : {Case{"empty.ziv", {}}, Case{"twelve.ziv", twelve}, Case{"huge.ziv", hugeChunk},
             Case{"picture.ziv", notAPicture}, Case{"garbled.dst", garbledDst}, Case{"empty.dst", {}},
             Case{"unknown.abc", twelve}}) {
        SCOPED_TRACE(c.name);
        const auto path = folder / c.name;
        WriteBytes(path, c.bytes);
        // No side file lies in this folder, so there is no icon to stand in for the thumbnail.
        EXPECT_TRUE(shellext::DesignThumbnail(path, 128).isNull());
    }
    CShlExtn extension;
    // A name without an extension is refused at once, while an unknown extension such as abc in
    // the cases above just gives no thumbnail.
    EXPECT_EQ(extension.InitializeWithStream({1, 2}, "no-extension"), ShellResult::InvalidArgument);
}

TEST(ShellExtension, SideFileGivesASixteenColourIcon)
{
    TempFolder folder;
    QImage picture(90, 60, QImage::Format_RGB32);
    // The gradient has far more than 16 colours, so the limit checked further down can be met only
    // if the icon's colours are really reduced.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 90; ++x)
            picture.setPixel(x, y, qRgb(x * 2, y * 4, 255 - x));
    std::vector<std::uint8_t> side = {1, 1, 0, 0};
    // The marks stay in front while header and record are filled up with zeros; the PNG has to
    // begin right behind them.
    side.resize(CShlExtn::SideFileHeaderBytes + CShlExtn::SideFileRecordBytes, 0);
    const std::vector<std::uint8_t> png = PngBytes(picture);
    side.insert(side.end(), png.begin(), png.end());
    WriteBytes(folder / "shape.jefs", side);
    WriteBytes(folder / "shape.jef", {0, 0, 0});

    CShlExtn extension("/usr/bin/OruExtn");
    // The name is a full path here because the side file is looked for beside the design:
    // shape.jefs next to shape.jef.
    extension.InitializeWithStream({0, 0, 0}, (folder / "shape.jef").string());
    shellext::IconLocation where;
    ASSERT_EQ(extension.GetIconLocation(where), ShellResult::Ok);
    EXPECT_TRUE(where.builtIcon);
    // The icon was built in memory, so the flag says that there is no file to load it from.
    EXPECT_EQ(where.flags, CShlExtn::NotFileName);
    EXPECT_EQ(extension.Icon().size(), QSize(32, 32));
    QSet<QRgb> colours;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            colours.insert(extension.Icon().pixel(x, y));
    EXPECT_LE(colours.size(), 16);
    // The design file itself is no design, so the thumbnailer falls back on the icon.
    EXPECT_EQ(shellext::DesignThumbnail(folder / "shape.jef", 128).size(), QSize(32, 32));

    // Only the second mark changes, and with it the side file no longer gives an icon. The answer
    // becomes the program's path with index 16, the icon listed for jef. The extension is not set
    // up again, so each request has to read the side file afresh.
    side[1] = 2;
    WriteBytes(folder / "shape.jefs", side);
    ASSERT_EQ(extension.GetIconLocation(where), ShellResult::Ok);
    EXPECT_FALSE(where.builtIcon);
    EXPECT_EQ(where.location, "/usr/bin/OruExtn");
    EXPECT_EQ(where.index, 16);
    EXPECT_EQ(where.flags, CShlExtn::PerInstance | CShlExtn::DontCache);

    // The type pat has no icon and no side file exists for it, so no location can be given.
    extension.InitializeWithStream({0}, "a.pat");
    EXPECT_EQ(extension.GetIconLocation(where), ShellResult::Failed);
}

TEST(EmbroideryDesign, OpensMovesAndAppends)
{
    TempFolder folder;
    const auto path = WideMachineFile(folder);
    shellext::CEmbroideryDesign first;
    ASSERT_TRUE(first.OpenDesignFile(path.u16string()));
    EXPECT_EQ(first.LastError(), 0);
    EXPECT_EQ(first.Width(), 200);
    EXPECT_EQ(first.Height(), 100);
    EXPECT_EQ(first.ColorCount(), 2);
    const int stitches = first.StitchCount();
    first.Move(10, -5);
    float left = 0, right = 0, top = 0, bottom = 0;
    first.GetRect(left, right, top, bottom);
    // Moving shifts both edges alike, so the distance between them is still the width of 200.
    EXPECT_FLOAT_EQ(right - left, 200.0f);

    shellext::CEmbroideryDesign empty;
    // Append takes the design over from its argument, whose handle is null afterwards, whether the
    // target was empty, as here, or already held a design.
    empty.Append(first);
    EXPECT_EQ(first.Handle(), nullptr);
    EXPECT_EQ(empty.StitchCount(), stitches);
    shellext::CEmbroideryDesign second;
    ASSERT_TRUE(second.OpenDesignFile(path.u16string()));
    empty.Append(second);
    EXPECT_EQ(second.Handle(), nullptr);
    EXPECT_GT(empty.StitchCount(), stitches);

    shellext::CEmbroideryDesign missing;
    EXPECT_FALSE(missing.OpenDesignFile((folder / "missing.dst").u16string()));
    // Errors are negative and 0 means success. After a failed opening the colour data can still be
    // asked for and is empty.
    EXPECT_LT(missing.LastError(), 0);
    EXPECT_TRUE(missing.GetColorData().empty());
}

TEST(EmbroideryDesign, OpeningAgainLetsTheDesignHeldBeforeGo)
{
    TempFolder folder;
    const auto path = WideMachineFile(folder);
    // Counts from the present number of handles, since other tests in the process may still hold
    // some.
    const int before = LiveHandleCount();
    {
        shellext::CEmbroideryDesign design;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(design.OpenDesignFile(path.u16string()));
            EXPECT_EQ(LiveHandleCount(), before + 1);
        }
        // A failed opening replaces what was held as well: the figures are those of the file asked for.
        EXPECT_FALSE(design.OpenDesignFile((folder / "missing.dst").u16string()));
        // The failed opening keeps a handle as well, to a design without stitches, and the one
        // held before is released: one handle in all, not two or none.
        EXPECT_EQ(LiveHandleCount(), before + 1);
        EXPECT_EQ(design.StitchCount(), 0);
        EXPECT_EQ(design.Width(), 0);
    }
    // The block has ended, so the destructor must have released the last handle.
    EXPECT_EQ(LiveHandleCount(), before);
}

TEST(EmbroideryDesign, LetteringLayoutEscapesItsTexts)
{
    const ThreadColor red{0, 200, 10, 20};
    shellext::LetteringParameters parameters;
    parameters.alphabetName = u"Block";
    parameters.text = u"A&B<1>\nC";
    parameters.height = 100;
    // Only the address is kept, so red has to live until the layout has been made.
    parameters.color = &red;
    parameters.bold = 0x100; // only the low byte counts
    parameters.xScale = 1.5f;
    const std::u16string layout = shellext::LetteringLayout(parameters);
    // The reader decodes the text back to what was asked for.
    CLayoutLettering lettering;
    // Cuts out what lies between the tags: <TEXT> is 6 characters long, so the text begins 6 past
    // the tag, and its length is the distance between the two tags less those 6.
    lettering.text = layout.substr(layout.find(u"<TEXT>") + 6, layout.find(u"</TEXT>") - layout.find(u"<TEXT>") - 6);
    EXPECT_EQ(CXmlLayoutFile::DecodedText(lettering), parameters.text);
    // The low byte of 0x100 is 0, so the text is not bold although the value is not zero.
    EXPECT_NE(layout.find(u"<BOLD>0</BOLD>"), std::u16string::npos);
    EXPECT_NE(layout.find(u"<XSCALE>1.50</XSCALE>"), std::u16string::npos);
    EXPECT_NE(layout.find(u"<COLORR>200</COLORR>\n<COLORG>10</COLORG>\n<COLORB>20</COLORB>"), std::u16string::npos);
}

TEST(LetteringResources, FilesAreNamedAsTheLibraryFindsThem)
{
    EXPECT_TRUE(shellext::IsAlphabetFileName("Script.alp"));
    EXPECT_TRUE(shellext::IsAlphabetFileName("Block.OFA"));
    EXPECT_FALSE(shellext::IsAlphabetFileName("notes.txt"));
    EXPECT_EQ(shellext::StyleNodeName("Styles/Block.ST2"), u"Block");

    TempFolder folder;
    std::filesystem::create_directories(folder / "Styles");
    WriteBytes(folder / "Script.alp", {1, 2, 3});
    WriteBytes(folder / "readme.txt", {1});
    WriteBytes(folder / "Styles" / "Block.ST2", {9});
    shellext::LoadLetteringResources(folder.Path());
    ASSERT_NE(shellext::Alphabets(), nullptr);
    // The size is that of Script.alp, which was written with three bytes. The null next shows that
    // readme.txt was passed over.
    EXPECT_EQ(shellext::Alphabets()->size, 3);
    EXPECT_EQ(shellext::Alphabets()->next, nullptr);
    ASSERT_NE(shellext::Styles(), nullptr);
    EXPECT_EQ(std::u16string(shellext::Styles()->name), u"Block");
    // Frees the lists and clears the pointer to them, so Alphabets gives null afterwards instead
    // of a list already freed.
    shellext::FreeLetteringResources();
    EXPECT_EQ(shellext::Alphabets(), nullptr);
    // The library took the lists for the process; later tests start afresh.
    ResetAlphabetMaps();
}

} // namespace
} // namespace corvantia::testing
