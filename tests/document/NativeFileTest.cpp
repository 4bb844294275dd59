/*
 * Tests the native design file from its bytes up to whole documents saved and opened on disk.
 * Sample projects are written to memory and read back, taken apart by offset, cut, altered or
 * rebuilt in older layouts, and the results compared object by object. The document tests save
 * real files and then make saving fail, through a full disk, a read-only mark, a vanished folder
 * or a killed process. In those the old file must stay whole, the document must stay modified, and
 * the user must be told where the writer does so itself. Small helpers read values and tags at
 * byte offsets, and recorded prompts hold the messages to check.
 */
#include "DocumentFixtures.h"
#include "support/Environment.h"
#include "support/InterruptedWrites.h"

#include "objects/OlderColumnLayout.h"

#include "artwork/picture/Image.h"
#include "document/DesignCounters.h"
#include "document/DesignImage.h"
#include "document/NativeDesignFile.h"
#include "generator/params/LetterParams.h"
#include "nativefile/CompoundFile.h"
#include "nativefile/NativeTrailer.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/fills/Applique.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"
#include "platform/host/Prompts.h"
#include "platform/serial/RuntimeClass.h"
#include "platform/startup/PersistentClasses.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <typeinfo>
#include <unistd.h>

namespace corvantia::testing {
namespace {

NativeProject SampleProject()
{
    // Registration comes first here, so a test that starts from this project need not do it
    // itself.
    RegisterDocumentFixtures();
    NativeProject project;
    project.width = 9000;
    project.height = 7000;
    project.originX = 12.5;
    project.note = "Left chest, 9 cm";
    project.palette.SetColor(3, 0x123456, "Chart", "Moss", 1021);
    project.palette.SetNumColors(12);
    // The order matters to the tests: design 0 holds one of every kind, and design 1 a single
    // stitched object reaching from x -100 to 200. Tests that append a digitized design find it at
    // index 2.
    project.designs.push_back(DesignOfEveryKind());
    auto second = std::make_unique<CDesign>(0);
    second->AddChild(Stitched(kBlue, {{-100, -50}, {200, 80}}));
    project.designs.push_back(std::move(second));
    auto picture = std::make_unique<CImage>();
    picture->SetTitle("Logo");
    picture->SetPathName("/pictures/logo.png");
    picture->SetStoredInternally(true);
    // These are only the first four bytes of a PNG signature, not a picture that could be decoded.
    // That is enough, since the test compares the stored bytes as they are.
    picture->SetEncodedBytes({0x89, 'P', 'N', 'G'});
    picture->Move(40, 50);
    project.pictures.push_back(std::move(picture));
    return project;
}

void AppendCorners(DigitizePointList& list, std::initializer_list<CPoint2D> points)
{
    for (const CPoint2D& p : points)
        list.Append(p, PointKind::Corner);
}

template <class Kind> std::unique_ptr<COutlines> Column(const CPrjDefaults& defaults, double y)
{
    // The two rails run 40 apart with corners at the same x values, so each corner has its partner
    // across the column. The mode is set once all the points are in.
    auto column = std::make_unique<Kind>(&defaults);
    for (double x : {0.0, 100.0, 220.0}) {
        column->m_rail1Points.Append(CPoint2D(x, y), PointKind::Corner);
        column->m_rail2Points.Append(CPoint2D(x, y + 40), PointKind::Corner);
    }
    // Columns digitised here finish in curve form, the form in which files bring them back.
    constexpr int kCurveForm = 1;
    column->SetDigitizingMode(kCurveForm, 0.0, 0);
    return column;
}

/// A design of the objects that are digitized: runs, columns of both kinds, a single line, manual stitches, a fill
/// with a hole, an applique and vector shapes, every one with its stitches generated.
std::unique_ptr<CDesign> DigitizedDesign(const CPrjDefaults& defaults)
{
    auto design = std::make_unique<CDesign>(0);
    auto walk = std::make_unique<CWalk>(&defaults);
    AppendCorners(walk->m_mainPoints, {{0, 0}, {120, 10}, {240, -30}});
    design->AddChild(std::move(walk));
    design->AddChild(Column<CColumn1>(defaults, 100));
    design->AddChild(Column<CColumn2>(defaults, 200));
    auto line = std::make_unique<CSingleline>(SinglelinePosition::kCentre, &defaults);
    AppendCorners(line->m_mainPoints, {{0, 300}, {200, 300}});
    // The two width points lie 30 apart across the start of the line and give the single line its
    // width.
    const CPoint2D first(0, 300);
    const CPoint2D second(0, 330);
    line->SetWidthPoint(&first, WidthPointKind::kFirst);
    line->SetWidthPoint(&second, WidthPointKind::kSecond);
    // Single lines digitised here finish in curve form too.
    line->SetDigitizingMode(1, 0.0, 0);
    design->AddChild(std::move(line));
    auto manual = std::make_unique<CManual>(&defaults);
    // Manual stitches take their points one by one through CalcWireframeAt, where the walk gets
    // its corners appended.
    for (const CPoint2D& p : {CPoint2D(10, 400), CPoint2D(60, 420), CPoint2D(90, 380)})
        manual->CalcWireframeAt(p, 2);
    design->AddChild(std::move(manual));
    auto fill = std::make_unique<COutlineGroup>(&defaults);
    // The first outline is the 600 by 400 border; the second lies wholly inside it and makes the
    // hole.
    fill->AddFillOutline({{0, 500}, {600, 500}, {600, 900}, {0, 900}});
    fill->AddFillOutline({{200, 600}, {400, 600}, {400, 800}, {200, 800}});
    design->AddChild(std::move(fill));
    auto applique = std::make_unique<CApplique>(&defaults);
    applique->SetContours({{{{700, 0}}, {{900, 0}}, {{900, 200}}, {{700, 200}}}});
    design->AddChild(std::move(applique));
    auto vectorFill = std::make_unique<CVectorFill>(&defaults);
    AppendCorners(vectorFill->MainPoints(), {{700, 300}, {820, 300}, {820, 400}, {700, 400}});
    design->AddChild(std::move(vectorFill));
    auto vectorLine = std::make_unique<CVectorLine>(&defaults);
    AppendCorners(vectorLine->MainPoints(), {{700, 500}, {800, 550}});
    design->AddChild(std::move(vectorLine));
    // The wireframe is worked out before the stitches for each child. The reopening test generates
    // its copies with the same argument 1, so that the stitches can be compared.
    for (const auto& child : design->Children()) {
        child->CalcWireframeAt({}, 4);
        child->GenerateStitches(1);
    }
    return design;
}

::testing::AssertionResult SameStitches(const StitchArray& a, const StitchArray& b)
{
    // The sizes are compared first because the loop indexes both arrays by the length of the
    // first.
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " stitches against " << b.size();
    // Only the function code and the position are compared; a difference in another attribute of a
    // stitch would go unseen here.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].GetFunctionCode() != b[i].GetFunctionCode() || a[i].GetPoint2D() != b[i].GetPoint2D())
            return ::testing::AssertionFailure() << "stitch " << i << " differs";
    return ::testing::AssertionSuccess();
}

// Copies the bytes instead of casting the pointer, because the offsets in a file need not be
// aligned for T. The value comes out in the host's byte order, and the caller must make sure that
// offset plus size stays inside the buffer.
template <class T> T At(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Takes exactly four characters, so a tag such as "exp " keeps its trailing blank in comparisons.
std::string Tag(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    return std::string(reinterpret_cast<const char*>(bytes.data() + offset), 4);
}

TEST(NativeFile, OpensAgainEqualObjectByObject)
{
    const CPrjDefaults defaults;
    NativeProject project = SampleProject();
    project.designs.push_back(DigitizedDesign(defaults));
    NativeProject read;
    std::string error;
    // The error text is passed along so that a refused read shows its reason in the test output.
    ASSERT_TRUE(ReadNativeDesignFile(WriteNativeDesignFile(project), read, &error)) << error;
    EXPECT_EQ(read.width, 9000);
    EXPECT_EQ(read.height, 7000);
    EXPECT_EQ(read.originX, 12.5);
    EXPECT_EQ(read.note, project.note);
    EXPECT_TRUE(read.palette == project.palette);
    ASSERT_EQ(read.pictures.size(), 1u);
    EXPECT_TRUE(read.pictures[0]->Equals(*project.pictures[0])) << "the picture and its bytes come back";
    ASSERT_EQ(read.designs.size(), project.designs.size());
    for (std::size_t d = 0; d < read.designs.size(); ++d) {
        const CDesign& original = *project.designs[d];
        const CDesign& copy = *read.designs[d];
        ASSERT_EQ(copy.GetChildCount(), original.GetChildCount());
        for (int i = 0; i < original.GetChildCount(); ++i) {
            SCOPED_TRACE(original.GetChild(i)->GetKindName());
            // The class is compared as well as the content, so an object that came back as another
            // kind with equal values would still fail.
            EXPECT_EQ(copy.GetChild(i)->GetRuntimeClass(), original.GetChild(i)->GetRuntimeClass());
            EXPECT_TRUE(copy.GetChild(i)->Equals(*original.GetChild(i)));
        }
        EXPECT_TRUE(copy.Equals(original));
    }
    // Generated again, every digitized object sews the stitches it was saved with.
    for (int i = 0; i < project.designs[2]->GetChildCount(); ++i) {
        const COutlines& original = *project.designs[2]->GetChild(i);
        COutlines& copy = *read.designs[2]->GetChild(i);
        SCOPED_TRACE(original.GetKindName());
        // Making the stitches anew from the copy's own points and parameters shows that these came
        // through the file, not just the stitches stored beside them.
        copy.GenerateStitches(1);
        const bool artwork = typeid(original) == typeid(CVectorFill) || typeid(original) == typeid(CVectorLine);
        EXPECT_EQ(original.GetStitchCount() > 0, !artwork) << "vector shapes are drawn, not sewn";
        EXPECT_EQ(copy.GetStitchCount(), original.GetStitchCount());
        EXPECT_TRUE(SameStitches(copy.Stitches(), original.Stitches()));
    }
    // Child 6 of the first design must be the expanded stitches, forty of them spaced 7.25 apart,
    // which puts the last at 39 × 7.25 = 282.75.
    const auto* expanded = dynamic_cast<const CExpStitch*>(read.designs[0]->GetChild(6));
    ASSERT_NE(expanded, nullptr);
    ASSERT_EQ(expanded->m_stitches.size(), 40u) << "expanded stitches are the object's content";
    EXPECT_EQ(expanded->m_stitches[39].GetX2D(), 39 * 7.25);
}

/// Gives an object shadow settings of its own; the second argument marks it as a shadow itself.
void GiveShadow(COutlines& object, int seed, int link)
{
    // The seed makes each shadow different, so one restored to the wrong object would be noticed.
    // Seed 1, for example, gives an offset of 21, an angle of -31 and the id 0x4001.
    auto shadow = std::make_unique<CShadowParams>(2.0 + seed, seed % 2, 1, 3, 1);
    shadow->m_dShadowOffset = 20.0 + seed;
    shadow->m_dShadowAngle = -30.0 - seed;
    shadow->m_nUniqueId = 0x4000u + static_cast<std::uint32_t>(seed);
    object.MatchLetterParams(std::move(shadow), link);
}

TEST(NativeFile, HoldsTheOlderCompoundFileThenTheFormThenTheTrailer)
{
    const NativeProject project = SampleProject();
    const auto bytes = WriteNativeDesignFile(project);
    // The trailer takes up the last 20 bytes; with fewer, the unsigned offsets below would wrap
    // round.
    ASSERT_GT(bytes.size(), 20u);

    // The trailer's last twelve bytes point at the form.
    const std::size_t end = bytes.size();
    EXPECT_EQ(Tag(bytes, end - 20), "trlr");
    // The trailer is itself a chunk: a four-byte tag, a four-byte length and 12 bytes of content.
    // The last four bytes of that content are the form's offset from the start of the file.
    EXPECT_EQ(At<std::uint32_t>(bytes, end - 16), 12u);
    EXPECT_EQ(At<std::uint32_t>(bytes, end - 12), 0x6ad73c9eu);
    EXPECT_EQ(At<std::uint16_t>(bytes, end - 8), 9);
    EXPECT_EQ(At<std::uint16_t>(bytes, end - 6), 1);
    const auto formOffset = At<std::uint32_t>(bytes, end - 4);

    // A compound file stands in front of the form and still opens on its own.
    const std::vector<std::uint8_t> compoundMagic{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    EXPECT_TRUE(std::equal(compoundMagic.begin(), compoundMagic.end(), bytes.begin()));
    // The copy ends where the form begins, so the compound file must be readable with nothing
    // behind it.
    const auto streams = ReadCompoundFile(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + formOffset));
    ASSERT_TRUE(streams);
    EXPECT_TRUE(streams->count("OruIV Object"));
    ASSERT_TRUE(streams->count("Design Status"));
    // The stream is four bytes longer than the status record, while the "st32" chunk of the form
    // holds the record alone.
    EXPECT_EQ(streams->at("Design Status").size(), 4u + NativeFile::StatusRecordBytes);

    // The form's chunks follow one another without padding and end where the trailer begins.
    ASSERT_EQ(Tag(bytes, formOffset), "RIFF");
    // A RIFF length counts everything after the length field, including the form type "ZIV8".
    // Adding 8 for the tag and the length therefore gives the end of the form, which leaves the
    // trailer outside it.
    const auto formLength = At<std::uint32_t>(bytes, formOffset + 4);
    EXPECT_EQ(Tag(bytes, formOffset + 8), "ZIV8");
    EXPECT_EQ(formOffset + 8 + formLength, end - 20);
    std::vector<std::string> chunks;
    // The first chunk starts 12 bytes in, after the RIFF tag, the length and the form type.
    std::size_t at = formOffset + 12;
    while (at < end - 20) {
        chunks.push_back(Tag(bytes, at));
        const auto length = At<std::uint32_t>(bytes, at + 4);
        if (chunks.back() == "thmb") {
            // The chunk's content begins at 8, and its first byte is the non-letter that opens a
            // PNG signature, so the letters are found at 9.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + at + 9), 3), "PNG");
        }
        if (chunks.back() == "LIST") {
            EXPECT_EQ(Tag(bytes, at + 8), "imgs");
        }
        if (chunks.back() == "vrsn") {
            ASSERT_EQ(length, 8u);
            // The first character stands at 8 and the point at 10, since the text takes two bytes
            // a character.
            EXPECT_EQ(bytes[at + 8], '9');
            EXPECT_EQ(bytes[at + 10], '.');
        }
        if (chunks.back() == "st32") {
            ASSERT_EQ(length, static_cast<std::uint32_t>(NativeFile::StatusRecordBytes));
            // The record begins with the stitch count of all the designs together, not just of the
            // first.
            EXPECT_EQ(At<std::int32_t>(bytes, at + 8),
                project.designs[0]->GetStitchCount() + project.designs[1]->GetStitchCount())
                << "every stitch is counted";
            // The extent also spans both designs. Its left side, -100, is the start of the second
            // design; its right side, 283, fits the last expanded stitch at 282.75 as a whole
            // number.
            EXPECT_EQ(At<std::int32_t>(bytes, at + 8 + 16), -100) << "left of the stitch extent";
            EXPECT_EQ(At<std::int32_t>(bytes, at + 8 + 24), 283) << "right of the stitch extent";
        }
        // Ordinary RIFF pads a chunk of odd length to an even one. This form does not, so the next
        // header stands directly behind the content, and skipping a pad byte would lose the walk's
        // place.
        at += 8 + length;
    }
    // A wrong chunk length would carry the walk past the trailer or leave it short of it.
    EXPECT_EQ(at, end - 20);
    // The list pins both the set and the order of the chunks for a project written without
    // defaults, so a change to the writer shows up here.
    EXPECT_EQ(
        chunks, (std::vector<std::string>{"vrsn", "thmb", "proj", "note", "LIST", "exp ", "clri", "st32", "mach"}));
}

TEST(NativeFile, ReadsTheFormAloneAndTheOlderCompoundFileAlone)
{
    const NativeProject project = SampleProject();
    const auto bytes = WriteNativeDesignFile(project);
    const auto formOffset = At<std::uint32_t>(bytes, bytes.size() - 4);

    NativeProject formOnly;
    // The trailer is cut off as well, so the reader has to know the form by its own beginning
    // instead of by the offset.
    ASSERT_TRUE(
        ReadNativeDesignFile(std::vector<std::uint8_t>(bytes.begin() + formOffset, bytes.end() - 20), formOnly));
    ASSERT_EQ(formOnly.designs.size(), 2u);
    EXPECT_TRUE(formOnly.designs[0]->Equals(*project.designs[0]));

    // The compound file holds the design flattened to plain runs for the oldest programs.
    NativeProject older;
    ASSERT_TRUE(ReadNativeDesignFile(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + formOffset), older));
    ASSERT_EQ(older.designs.size(), 2u);
    // The sample is written with its groups dissolved in this part, which is why only the number
    // of designs and the lack of nested ones are checked, not equality.
    for (const auto& child : older.designs[0]->Children())
        EXPECT_EQ(dynamic_cast<const CDesign*>(child.get()), nullptr) << "no groups in the flat list";
}

TEST(NativeFile, ReadsTheObjectStreamsOfEarlierVersionsWithAndWithoutTheirVersionText)
{
    const auto bytes = WriteNativeDesignFile(SampleProject());
    const auto formOffset = At<std::uint32_t>(bytes, bytes.size() - 4);
    const auto streams = ReadCompoundFile(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + formOffset));
    ASSERT_TRUE(streams);
    // The stream starts with a 12-byte header whose first four bytes are the version, 25 at
    // present. One byte of text length and the text follow, and then the designs.
    const std::vector<std::uint8_t>& current = streams->at(NativeFile::ObjectStream);
    ASSERT_EQ(At<std::uint32_t>(current, 0), 25u);
    const std::size_t textLength = current.at(12);
    // The designs begin after the 12-byte header, the length byte and the text, so at 13 plus the
    // text's length. These bytes are reused unchanged behind every older header below.
    const std::vector<std::uint8_t> designs(current.begin() + 13 + static_cast<long>(textLength), current.end());
    // A narrow text is one length byte and then one byte a character, here "3.10".
    const std::vector<std::uint8_t> narrowText{4, '3', '.', '1', '0'};
    // A wide text is announced by FF FE FF. The count after it is in characters, not bytes: 2
    // stands for the four bytes of "7!".
    const std::vector<std::uint8_t> wideText{0xFF, 0xFE, 0xFF, 2, '7', 0, '!', 0};
    struct Case {
        std::uint32_t version;
        std::vector<std::uint8_t> text;
        bool read;
    };
    // Versions 2 and 12 carry no text although 4 and 9 do, so the reader cannot decide by a single
    // threshold. Versions 0 and 26 lie just outside the range that is read and must be refused.
    for (const Case& c :
        {Case{4, narrowText, true}, Case{9, wideText, true}, Case{16, narrowText, true}, Case{24, wideText, true},
            Case{2, {}, true}, Case{12, {}, true}, Case{0, {}, false}, Case{26, narrowText, false}}) {
        SCOPED_TRACE(c.version);
        // The header is all zeros apart from the version copied over its first four bytes.
        std::vector<std::uint8_t> stream(12, 0);
        std::memcpy(stream.data(), &c.version, sizeof c.version);
        stream.insert(stream.end(), c.text.begin(), c.text.end());
        stream.insert(stream.end(), designs.begin(), designs.end());
        // The other streams stay as the current writer made them; only the object stream is
        // exchanged.
        CompoundStreams older = *streams;
        older[NativeFile::ObjectStream] = stream;
        NativeProject read;
        EXPECT_EQ(ReadNativeDesignFile(WriteCompoundFile(older), read), c.read);
        // A refused stream must not leave a part of its designs in the project.
        EXPECT_EQ(read.designs.size(), c.read ? 2u : 0u);
    }
}

TEST(NativeFile, SavesForEachOlderVersion)
{
    const NativeProject project = SampleProject();
    // The index picks an older layout to write, where -1 elsewhere in these tests means the
    // current one. Only the number of designs and of the second one's children are checked, so
    // detail that an older layout changes does not fail the test.
    for (int version = 0; version <= 6; ++version) {
        SCOPED_TRACE(version);
        NativeProject read;
        std::string error;
        ASSERT_TRUE(ReadNativeDesignFile(WriteNativeDesignFile(project, version), read, &error)) << error;
        ASSERT_EQ(read.designs.size(), 2u);
        EXPECT_EQ(read.designs[1]->GetChildCount(), 1);
    }
}

TEST(NativeFile, DamagedOrForeignBytesAreRefusedAndLeaveTheProject)
{
    // The project defaults, with a parameter group of their style, travel in the damaged files too.
    CPrjDefaults written;
    written.DefaultStyle.CreateGroupStyle("Fill.Tackle")->Params.MainFill.Density = 16.0;
    const auto bytes = WriteNativeDesignFile(SampleProject(), -1, &written);
    const auto formOffset = At<std::uint32_t>(bytes, bytes.size() - 4);
    std::vector<std::vector<std::uint8_t>> damaged{
        {},
        {'R', 'I', 'F', 'F'},
        std::vector<std::uint8_t>(4096, 0xFF),
        {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0},
    };
    // Each cut is an offset into the whole file and must lie behind the start of the form. The
    // first leaves only the tag "RIFF", the second stops soon after the form's header, and the
    // third keeps everything up to the middle of the file.
    for (std::size_t cut : {formOffset + 4u, formOffset + 30u, static_cast<unsigned>(bytes.size() / 2)})
        damaged.emplace_back(bytes.begin() + formOffset, bytes.begin() + cut);
    // Every 29th byte is altered in a copy of its own, starting with the form type, so the damage
    // falls on headers, lengths and content alike. The exclusive or with a value other than zero
    // changes the byte for certain.
    for (std::size_t flip = formOffset + 8; flip < bytes.size(); flip += 29) {
        auto copy = std::vector<std::uint8_t>(bytes.begin() + formOffset, bytes.end() - 20);
        // The copies have no trailer, so the last positions of the loop can lie beyond their end.
        if (flip - formOffset < copy.size())
            copy[flip - formOffset] ^= 0x5A;
        damaged.push_back(std::move(copy));
    }
    for (const auto& input : damaged) {
        NativeProject project;
        project.note = "kept";
        std::string error;
        CPrjDefaults defaults;
        defaults.AutoTrimLength = 77;
        // A changed byte may still leave a file that reads, so success is not an error here. What
        // is tested is that a refusal is complete: the note, the designs and the defaults are
        // untouched and a reason is given.
        if (!ReadNativeDesignFile(input, project, &error, &defaults)) {
            EXPECT_EQ(defaults.AutoTrimLength, 77) << "the defaults stay as they were";
            EXPECT_EQ(project.note, "kept");
            EXPECT_TRUE(project.designs.empty());
            EXPECT_FALSE(error.empty());
        }
    }
}

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A design whose walk, column and fill carry shadows, and a picture kept inside the file, in a document.
void AddShadowsAndAPicture(COru4Doc& document, const CPrjDefaults& defaults)
{
    auto design = DigitizedDesign(defaults);
    int seed = 0;
    // The exact type is compared, so a class derived from one of these gets no shadow. The seed
    // advances only on a match: the walk gets 0, the column 1 and the fill 2, and only the column
    // is marked as a shadow itself.
    for (const auto& child : design->Children())
        if (typeid(*child) == typeid(CWalk) || typeid(*child) == typeid(CColumn1)
            || typeid(*child) == typeid(COutlineGroup)) {
            GiveShadow(*child, seed, seed == 1);
            ++seed;
        }
    document.InsertDesign(false, std::move(design));
    auto picture = std::make_unique<CImage>();
    Picture pixels(4, 3, 0xff204060);
    // One pixel differs from the rest, so the picture is not a plain area of one colour.
    pixels.SetPixel(1, 2, 0x80ff0000);
    picture->SetBitmap(std::move(pixels), 127, 127);
    picture->SetTitle("Swatch");
    picture->SetStoredInternally(true);
    document.AddPicture(std::move(picture));
    // As after any edit, the document brings its trims, connections and colour table up to date.
    document.UpdateDesign();
}

TEST(DocumentFile, ShadowsAndAPictureInsideReopenAndSaveAgainToTheSameBytes)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("same-bytes");
    RecordingPrompts prompts;
    const CPrjDefaults defaults;
    COru4Doc document(&prompts);
    AddShadowsAndAPicture(document, defaults);
    const auto path = folder.Path() / "Shadows.ziv";
    ASSERT_TRUE(document.SaveDesignFile(path));

    COru4Doc reopened(&prompts);
    ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
    const CDesign& original = *document.Project().designs.back();
    const CDesign& copy = *reopened.Project().designs.back();
    ASSERT_EQ(copy.GetChildCount(), original.GetChildCount());
    int shadows = 0;
    for (int i = 0; i < original.GetChildCount(); ++i) {
        SCOPED_TRACE(original.GetChild(i)->GetKindName());
        EXPECT_TRUE(copy.GetChild(i)->Equals(*original.GetChild(i)));
        shadows += copy.GetChild(i)->GetShadowParams() != nullptr;
    }
    // Three objects were given shadows, and each must have come back with its own.
    EXPECT_EQ(shadows, 3);
    ASSERT_EQ(reopened.Project().pictures.size(), 1u);
    EXPECT_FALSE(reopened.Project().pictures[0]->GetEncodedBytes().empty()) << "the picture's bytes are in the file";

    const auto again = folder.Path() / "Again.ziv";
    ASSERT_TRUE(reopened.SaveDesignFile(again));
    // The comparison is made inside EXPECT_TRUE so that a failure does not print every byte of
    // both files.
    EXPECT_TRUE(FileBytes(again) == FileBytes(path)) << "saved again, the file is the same";
}

TEST(DocumentFile, SavesOpensAndReportsAFailedOpen)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("open");
    RecordingPrompts prompts;
    COru4Doc document(&prompts);
    document.InsertDesign(false, DesignOfEveryKind());
    const auto path = folder.Path() / "Chest.ziv";
    ASSERT_TRUE(document.SaveDesignFile(path));
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(document.GetPathName(), path);

    COru4Doc reopened(&prompts);
    ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
    // The snapshots stand for the whole content of the documents, so no object is compared by hand
    // here.
    EXPECT_EQ(Snapshot(reopened), Snapshot(document));

    // The form breaks off inside the project chunk; the trailer still points at it.
    const auto whole = FileBytes(path);
    const auto formOffset = At<std::uint32_t>(whole, whole.size() - 4);
    // The bytes in front of the form are kept, so the offset in the appended trailer still leads
    // to the form. Only 120 bytes of the form itself are left.
    std::vector<std::uint8_t> damaged(whole.begin(), whole.begin() + formOffset + 120);
    damaged.insert(damaged.end(), whole.end() - 20, whole.end());
    const auto damagedPath = folder.Path() / "Damaged.ziv";
    std::ofstream(damagedPath, std::ios::binary).write(reinterpret_cast<const char*>(damaged.data()), damaged.size());
    EXPECT_EQ(reopened.OnOpenDocument(damagedPath), OpenResult::Failed);
    EXPECT_TRUE(reopened.ReadFailed());
    // The document had a good design open. A failed open must empty it and forget its path, so
    // that a later save cannot go to the file opened before.
    EXPECT_EQ(reopened.GetDesignCount(), 0);
    EXPECT_TRUE(reopened.GetPathName().empty());
    EXPECT_FALSE(reopened.IsModified());
    ASSERT_FALSE(prompts.Messages().empty());
    EXPECT_NE(prompts.Messages().back().text.find("Damaged.ziv"), std::string::npos);
}

TEST(DocumentFile, KeepsTheProjectDefaultsAndTheirStyleGroups)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("defaults");
    COru4Doc document;
    document.InsertDesign(false, DesignOfEveryKind());
    CPrjDefaults& defaults = document.GetPrjDefaults();
    defaults.ShowIn3D = 1;
    defaults.Grid.m_bSnapToGrid = 1;
    // The values differ from one another, so a value read into the wrong field would be noticed.
    // The style group repeats a field of the main style with 16.0 instead of 5.25, to show that
    // the two are kept apart.
    defaults.AutoTrimLength = 91;
    defaults.DefaultStyle.Params.MainFill.Density = 5.25;
    defaults.DefaultStyle.CreateGroupStyle("Fill.Tackle")->Params.MainFill.Density = 16.0;
    const auto path = folder.Path() / "Styled.ziv";
    ASSERT_TRUE(document.SaveDesignFile(path));

    // -1 writes the current layout, while 0 and 6 are the two ends of the range of older ones. The
    // density and the trim length must survive in all three; the 3D and grid settings are checked
    // for the current layout only.
    for (int version : {-1, 0, 6}) {
        SCOPED_TRACE(version);
        const auto saved = folder.Path() / ("Styled" + std::to_string(version) + ".ziv");
        document.SetDownRevIndex(version);
        ASSERT_TRUE(document.SaveToPath(saved));
        COru4Doc reopened;
        ASSERT_EQ(reopened.OnOpenDocument(saved), OpenResult::Opened);
        const CPrjDefaults& read = reopened.GetPrjDefaults();
        EXPECT_EQ(read.AutoTrimLength, 91);
        EXPECT_EQ(read.DefaultStyle.Params.MainFill.Density, 5.25);
        ASSERT_EQ(read.DefaultStyle.SubStyles.count("Fill.Tackle"), 1u);
        EXPECT_EQ(read.DefaultStyle.SubStyles.at("Fill.Tackle")->Params.MainFill.Density, 16.0);
        if (version == -1) {
            EXPECT_EQ(read.ShowIn3D, 1) << "Show in 3D comes back with the project";
            EXPECT_EQ(read.Grid.m_bSnapToGrid, 1);
        }
    }

    // A file that keeps no defaults leaves the document's own.
    NativeProject bare;
    bare.designs.push_back(DesignOfEveryKind());
    const auto barePath = folder.Path() / "Bare.ziv";
    // No defaults are handed to the writer, so this file has none for the reader to find.
    const auto bytes = WriteNativeDesignFile(bare);
    std::ofstream(barePath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    COru4Doc plain;
    plain.GetPrjDefaults().AutoTrimLength = 33;
    ASSERT_EQ(plain.OnOpenDocument(barePath), OpenResult::Opened);
    EXPECT_EQ(plain.GetPrjDefaults().AutoTrimLength, 33);
}

TEST(DocumentFile, AFailedSaveLeavesTheOldFileWhole)
{
    // A file-size limit refuses the bytes to every user, the superuser too.
    RegisterDocumentFixtures();
    ScratchFolder folder("failed");
    RecordingPrompts prompts;
    COru4Doc document(&prompts);
    document.InsertDesign(false, DesignOfEveryKind());
    const auto path = folder.Path() / "Kept.ziv";
    ASSERT_TRUE(document.SaveDesignFile(path));
    const auto before = FileBytes(path);

    // The twenty added designs make the new file far larger than the old one, so it cannot fit
    // within the limit set below.
    for (int i = 0; i < 20; ++i)
        document.InsertDesign(false, DesignOfEveryKind());
    document.SetModifiedFlag(true);
    {
        // The limit holds only inside this block, so the checks after it read and list files under
        // normal conditions.
        FullDiskScope full(before.size() / 2);
        EXPECT_FALSE(document.SaveDesignFile(path));
    }
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_TRUE(document.IsModified());
    ASSERT_FALSE(prompts.Messages().empty());
    EXPECT_EQ(prompts.Messages().back().text,
        "The file " + path.string() + " can not be accessed, it may be used by this or other application.");
    // The folder must hold just the one file: whatever was written during the failed save has to
    // be cleared away.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "no temporary is left";
}

TEST(DocumentFile, ASaveKilledAtAnyPointLeavesTheOldFileOrTheNewOneWhole)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("killed");
    COru4Doc document;
    document.InsertDesign(false, DesignOfEveryKind());
    const auto path = folder.Path() / "Design.ziv";
    ASSERT_TRUE(document.SaveDesignFile(path));
    // The new state must differ from the saved one, so that an interrupted save has an old file
    // and a new one to choose between.
    for (int i = 0; i < 4; ++i)
        document.InsertDesign(false, DesignOfEveryKind());

    // A file counts as whole when a new document can open it; either version will do.
    const auto opens = [](const std::filesystem::path& file) {
        COru4Doc reopened;
        return reopened.OnOpenDocument(file) == OpenResult::Opened;
    };
    ExpectKilledWritesLeaveAWholeFile(
        path, [&] { return document.SaveDesignFile(path); }, opens);

    // Auto-save writes a file of its own the same way.
    document.AutoSave(folder.Path());
    const auto autosaved = document.GetAutosaveFileName();
    ASSERT_TRUE(std::filesystem::exists(autosaved));
    // AutoSave writes only when something has changed since the last time, so the document is
    // altered and marked before the second round.
    document.InsertDesign(false, DesignOfEveryKind());
    document.SetModifiedFlag(true);
    // AutoSave gives no result to pass on, so the lambda answers true for it.
    ExpectKilledWritesLeaveAWholeFile(
        autosaved,
        [&] {
            document.AutoSave(folder.Path());
            return true;
        },
        opens);
}

TEST(DocumentFile, ASaveOntoAReadOnlyFileFailsAndTheFileStaysWhole)
{
    // The folder is writable, so only the file's own mark protects it (the superuser too).
    RegisterDocumentFixtures();
    ScratchFolder folder("readonlyfile");
    RecordingPrompts prompts;
    COru4Doc document(&prompts);
    document.InsertDesign(false, DesignOfEveryKind());
    namespace fs = std::filesystem;
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    for (const std::string name :
        {"Locked.ziv", "Locked.exp", "Locked.dst", "Locked.fdr", "Locked.fmc", "Locked.zsk"}) {
        SCOPED_TRACE(name);
        const auto path = folder.Path() / name;
        ASSERT_TRUE(document.ExportDesignFile(path));
        const auto before = FileBytes(path);
        // On POSIX systems, replacing a file by renaming needs write permission for the folder,
        // not for the file. A save that only relied on the system to refuse would therefore get
        // past this mark.
        fs::permissions(path, readOnly);
        // The child is added directly to the design, so the document is told of the change by
        // hand. The file to be written now also differs from the one on disk.
        document.GetDesign(0)->AddChild(std::make_unique<CColorChange>());
        document.SetModifiedFlag(true);
        // Counted before the attempt, so that exactly one new message can be asked for below.
        const std::size_t told = prompts.Messages().size();
        EXPECT_FALSE(name == "Locked.ziv" ? document.SaveDesignFile(path) : document.ExportDesignFile(path));
        EXPECT_EQ(FileBytes(path), before);
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::none) << "it stays read-only";
        EXPECT_TRUE(document.IsModified());
        // The expanded and Tajima writers leave telling the user to their caller.
        if (name == "Locked.exp" || name == "Locked.dst")
            continue;
        ASSERT_EQ(prompts.Messages().size(), told + 1);
        EXPECT_NE(prompts.Messages().back().text.find(path.string()), std::string::npos);
    }
    EXPECT_EQ(prompts.Messages()[0].text,
        "The file " + (folder.Path() / "Locked.ziv").string()
            + " can not be accessed, it may be used by this or other application.");
}

/// The texts told since the first `from` messages, one a line, for a failure to show.
std::string MessagesSince(const RecordingPrompts& prompts, std::size_t from)
{
    std::string texts;
    for (std::size_t i = from; i < prompts.Messages().size(); ++i)
        texts += prompts.Messages()[i].text + "\n";
    return texts;
}

/// Whether the text names the file, or one of its companions of the same name beside it.
bool NamesTheFile(const std::string& text, const std::filesystem::path& path)
{
    // The extension is replaced by a bare dot. For Kept.fdr the search is for the folder and
    // "Kept.", which finds a companion with another extension but not a file called Kept2.
    return text.find((path.parent_path() / path.stem()).string() + ".") != std::string::npos;
}

/// Every file of the folder, by name, with its bytes.
std::map<std::filesystem::path, std::vector<std::uint8_t>> FolderContents(const std::filesystem::path& folder)
{
    // The order in which a directory is listed is not fixed; the map sorts by name, so two
    // listings compare equal whenever the files do.
    std::map<std::filesystem::path, std::vector<std::uint8_t>> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        contents[entry.path().filename()] = FileBytes(entry.path());
    return contents;
}

TEST(DocumentFile, ASaveOntoAFullDiskFailsAndTheOldFileStaysWhole)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("fulldisk");
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    // The pointer owns nothing: its deleter resets the current prompts on every way out, including
    // a failed ASSERT. It is declared after the prompts and so runs before they are destroyed.
    const std::unique_ptr<RecordingPrompts, void (*)(RecordingPrompts*)> restore(
        &prompts, [](RecordingPrompts*) { SetCurrentPrompts(nullptr); });
    COru4Doc document(&prompts);
    document.InsertDesign(false, DesignOfEveryKind());
    const std::vector<std::string> names
        = {"Kept.ziv", "Kept.exp", "Kept.dst", "Kept.fdr", "Kept.fmc", "Kept.zsk", "Kept.dav", "Kept.pat"};
    for (const std::string& name : names)
        ASSERT_TRUE(document.ExportDesignFile(folder.Path() / name)) << name;
    // The files, their shadow files and the schiffli file's companions, as the first saves wrote them.
    const auto before = FolderContents(folder.Path());
    // The first saves may already have raised messages, so the later check of the first failure
    // counts from here.
    const std::size_t toldBefore = prompts.Messages().size();
    // The design grows well beyond what the full disk takes.
    for (int i = 0; i < 20; ++i)
        document.InsertDesign(false, DesignOfEveryKind());
    document.SetModifiedFlag(true);
    constexpr rlim_t kRoomLeft = 256;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto path = folder.Path() / name;
        // The condensed writer first asks whether to leave out the expanded elements it cannot hold.
        const std::size_t told = prompts.Messages().size() + (name == "Kept.dav");
        bool written = true;
        {
            FullDiskScope full(kRoomLeft);
            written = name == "Kept.ziv" ? document.SaveDesignFile(path) : document.ExportDesignFile(path);
        }
        EXPECT_FALSE(written);
        // The expanded and Tajima writers leave telling the user to their caller.
        if (name != "Kept.exp" && name != "Kept.dst") {
            ASSERT_EQ(prompts.Messages().size(), told + 1) << MessagesSince(prompts, told);
            EXPECT_TRUE(NamesTheFile(prompts.Messages().back().text, path));
        }
    }
    EXPECT_TRUE(document.IsModified());
    ASSERT_GT(prompts.Messages().size(), toldBefore);
    // "Kept.ziv" stands first in the list of names, so the first message since the count was taken
    // belongs to it.
    EXPECT_EQ(prompts.Messages()[toldBefore].text,
        "The file " + (folder.Path() / "Kept.ziv").string()
            + " can not be accessed, it may be used by this or other application.");
    // The whole folder is compared, so a changed companion file or a leftover temporary would fail
    // here as well.
    EXPECT_EQ(FolderContents(folder.Path()), before) << "every file stays as it was and no temporary is left";
}

/// The folder that `RemovingFolderGate` removes as soon as a save has begun writing into it.
std::filesystem::path folderToRemove;

std::size_t RemovingFolderGate(std::uint64_t, std::size_t wanted)
{
    // Other files (the settings profile) may be written first; the folder goes once the save's own temporary
    // file stands in it.
    std::error_code ignored;
    // The folder starts out empty, so the first file in it shows that the save has begun. Clearing
    // the path makes this happen only once, and later writes pass through untouched.
    if (!folderToRemove.empty() && !std::filesystem::is_empty(folderToRemove, ignored)) {
        std::filesystem::remove_all(folderToRemove);
        folderToRemove.clear();
    }
    // The write is allowed in full; the failure must come from the missing folder and not from a
    // refused write.
    return wanted;
}

TEST(DocumentFile, ASaveThatCannotReachItsFolderFailsAndSaysSo)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("blocked");
    const auto plain = folder.Path() / "plain";
    // The text is 12 bytes long, the size checked after each blocked save.
    std::ofstream(plain) << "not a folder";
    // The disk writers tell the program's prompts, the native file the document's own.
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    const std::unique_ptr<RecordingPrompts, void (*)(RecordingPrompts*)> restore(
        &prompts, [](RecordingPrompts*) { SetCurrentPrompts(nullptr); });
    COru4Doc document(&prompts);
    document.InsertDesign(false, DesignOfEveryKind());
    document.SetModifiedFlag(true);
    const auto save = [&](const std::filesystem::path& path) {
        return path.extension() == ".ziv" ? document.SaveDesignFile(path) : document.ExportDesignFile(path);
    };
    for (const std::string extension : {".ziv", ".exp", ".dst", ".fdr", ".fmc", ".zsk", ".dav", ".pat"}) {
        SCOPED_TRACE(extension);
        // The expanded and Tajima writers leave telling the user to their caller.
        const bool tells = extension != ".exp" && extension != ".dst";
        // The condensed writer first asks whether to leave out the expanded elements it cannot hold.
        const bool asks = extension == ".dav";
        // The question about expanded elements is counted in advance, so the failure message is
        // the next one after it.
        std::size_t told = prompts.Messages().size() + asks;
        const auto blocked = plain / ("Design" + extension);
        EXPECT_FALSE(save(blocked)) << "a file stands where the folder should be";
        EXPECT_EQ(FileBytes(plain).size(), 12u) << "the file in the folder's place stays as it was";
        if (tells) {
            ASSERT_EQ(prompts.Messages().size(), told + 1) << MessagesSince(prompts, told);
            EXPECT_TRUE(NamesTheFile(prompts.Messages().back().text, blocked));
        }

        told = prompts.Messages().size() + asks;
        const auto gone = folder.Path() / "gone";
        // The folder is made anew and empty for every format, as the gate waits for the first file
        // to appear in it.
        std::filesystem::create_directories(gone);
        folderToRemove = gone;
        const FileWriteGate before = SetFileWriteGate(&RemovingFolderGate);
        const bool saved = save(gone / ("Design" + extension));
        // The previous gate is put back directly after the save, before any check can leave the
        // test.
        SetFileWriteGate(before);
        EXPECT_FALSE(saved) << "the folder went during the save";
        EXPECT_FALSE(std::filesystem::exists(gone)) << "the save does not make the folder again";
        if (tells) {
            ASSERT_EQ(prompts.Messages().size(), told + 1) << MessagesSince(prompts, told);
            EXPECT_TRUE(NamesTheFile(prompts.Messages().back().text, gone / ("Design" + extension)));
        }

        // A folder that went after the design was saved there, as a medium that was taken out.
        const auto taken = folder.Path() / "taken";
        std::filesystem::create_directories(taken);
        // Every format is exported here, the native one too, and not saved as the document's own
        // file. The document thus never gets a path, which the end of the test relies on.
        ASSERT_TRUE(document.ExportDesignFile(taken / ("Design" + extension)));
        std::filesystem::remove_all(taken);
        told = prompts.Messages().size() + asks;
        EXPECT_FALSE(save(taken / ("Design" + extension))) << "the folder went before the save";
        EXPECT_FALSE(std::filesystem::exists(taken)) << "the save does not make the folder again";
        if (tells) {
            ASSERT_EQ(prompts.Messages().size(), told + 1) << MessagesSince(prompts, told);
            EXPECT_TRUE(NamesTheFile(prompts.Messages().back().text, taken / ("Design" + extension)));
        }
    }
    // The native format comes first in the list and the blocked folder is its first attempt, so
    // that failure wrote the first message.
    EXPECT_EQ(prompts.Messages().front().text,
        "The file " + (plain / "Design.ziv").string()
            + " can not be accessed, it may be used by this or other application.");
    EXPECT_TRUE(document.GetPathName().empty());
    EXPECT_TRUE(document.IsModified());
}

TEST(DocumentFile, AnAutoSaveThatFailsIsWrittenAtTheNextOne)
{
    // An auto-save file that could not take the latest changes is written again once the disk has room, even
    // when nothing changed in between: a recovery would otherwise find the older design.
    RegisterDocumentFixtures();
    ScratchFolder folder("autosavefull");
    COru4Doc document;
    document.InsertDesign(false, DesignOfEveryKind());
    document.AutoSave(folder.Path());
    const auto path = document.GetAutosaveFileName();
    const auto older = FileBytes(path);
    for (int i = 0; i < 20; ++i)
        document.InsertDesign(false, DesignOfEveryKind());
    document.SetModifiedFlag(true);
    {
        // The limit is the size of the older file, which the design with twenty more designs in it
        // exceeds.
        FullDiskScope full(older.size());
        document.AutoSave(folder.Path());
    }
    EXPECT_EQ(FileBytes(path), older) << "the full disk kept the older auto-save file whole";
    // The modified flag is not set again before this call: the failed attempt must have left the
    // auto-save still due.
    document.AutoSave(folder.Path());
    COru4Doc recovered;
    ASSERT_TRUE(recovered.LoadDesignFile(path));
    EXPECT_TRUE(Snapshot(recovered) == Snapshot(document)) << "the auto-save file holds the latest changes";
}

TEST(DocumentFile, AutoSaveWritesOnlyAfterChangesAndKeepsTheModifiedFlag)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("autosave");
    COru4Doc document;
    document.InsertDesign(false, DesignOfEveryKind());
    document.AutoSave(folder.Path());
    const auto path = document.GetAutosaveFileName();
    EXPECT_EQ(path.parent_path(), folder.Path());
    // A find that may only match at position 0 tests whether the name begins with "~AS".
    EXPECT_EQ(path.filename().string().rfind("~AS", 0), 0u);
    EXPECT_EQ(path.extension(), ".ziv");
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(document.IsModified()) << "auto-save is no save";

    std::filesystem::remove(path);
    // A nine-byte text takes the place of the auto-save file, so any write would change the size.
    std::ofstream(path) << "unchanged";
    document.AutoSave(folder.Path());
    EXPECT_EQ(std::filesystem::file_size(path), 9u) << "nothing changed, nothing written";

    document.SetModifiedFlag(true);
    document.AutoSave(folder.Path());
    COru4Doc recovered;
    ASSERT_TRUE(recovered.LoadDesignFile(path));
    EXPECT_EQ(Snapshot(recovered), Snapshot(document));

    // A new name must not be the one already in use, or two documents would overwrite each other's
    // file.
    EXPECT_NE(COru4Doc::MakeAutosaveName(folder.Path()), path);
    const char* previous = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer from getenv. The pointer
    // itself is only asked whether the variable was set, so that an unset one is removed again and
    // not left empty.
    const std::string kept = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
    const auto privateFolder = COru4Doc::AutosaveFolder();
    if (previous)
        ::setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    // The auto-save folder lies two levels below the data folder and is created by the call.
    EXPECT_EQ(privateFolder.parent_path().parent_path(), folder.Path());
    EXPECT_TRUE(std::filesystem::is_directory(privateFolder));
    // Only the owner may enter, since the files in it hold the user's designs; the mask leaves out
    // special bits such as setgid.
    EXPECT_EQ(std::filesystem::status(privateFolder).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_all);
    // Emptying the document also removes its auto-save file, as there is nothing left to recover.
    document.DeleteContents();
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST(NativeFile, SavesAndOpensTheSameUnderACommaDecimalLocale)
{
    const CPrjDefaults defaults;
    NativeProject project = SampleProject();
    project.designs.push_back(DigitizedDesign(defaults));
    // Written before the locale changes, so these bytes are the measure for what is written under
    // it.
    const std::vector<std::uint8_t> written = WriteNativeDesignFile(project);

    // In such a locale 12.5 is printed and parsed as 12,5 by functions that heed it. Any number
    // that passes through text would then change the bytes or be read back wrong.
    const ScopedLocale locale(kCommaDecimalLocale);
    if (!locale.Active())
        GTEST_SKIP() << kCommaDecimalLocale << " is not installed";
    EXPECT_EQ(WriteNativeDesignFile(project), written);
    NativeProject read;
    std::string error;
    ASSERT_TRUE(ReadNativeDesignFile(written, read, &error)) << error;
    EXPECT_EQ(read.originX, 12.5);
    ASSERT_EQ(read.designs.size(), project.designs.size());
    for (std::size_t d = 0; d < read.designs.size(); ++d)
        EXPECT_TRUE(read.designs[d]->Equals(*project.designs[d])) << d;
}

TEST(NativeFile, TheThumbnailNeedsNoNameInTheSharedTemporaryFolder)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("thumbnail-names");
    // Whatever names another user has taken in the shared folder, the thumbnail is made all the same.
    for (int n = 0; n < 4096; ++n)
        std::filesystem::create_directory(
            folder.Path() / ("corvantia-thumbnail-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".png"));
    // The variable points the temporary folder at the prepared one, where all 4096 names are
    // already taken by directories, so a file could not be created under them.
    const ScopedVariable temporary("TMPDIR", folder.Path().string());
    NativeProject project;
    auto design = std::make_unique<CDesign>(0);
    auto walk = std::make_unique<CWalk>();
    walk->m_mainPoints.Append({0, 0}, PointKind::Corner);
    walk->m_mainPoints.Append({300, 100}, PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    design->AddChild(std::move(walk));
    project.designs.push_back(std::move(design));

    const std::vector<std::uint8_t> thumbnail = RenderDesignThumbnail(project.designs, project.palette);
    // The length is checked first, because the next line reads eight bytes from the beginning;
    // these are the signature that starts every PNG file.
    ASSERT_GT(thumbnail.size(), 8u);
    EXPECT_EQ(std::string(thumbnail.begin(), thumbnail.begin() + 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST(NativeFile, EveryRegisteredClassCarriesTheSchemaOfTheClassTable)
{
    RegisterDocumentFixtures();
    std::vector<std::string> wrong;
    // Classes that are not registered in this program are passed over, so only faults in classes
    // that are present count. The names looked up at the end must be registered, as their absence
    // would be passed over here too.
    for (const std::string& fault : CheckPersistentClasses())
        if (fault.find("is not registered") == std::string::npos)
            wrong.push_back(fault);
    // The list is compared with an empty one, so a failure prints the faults themselves.
    EXPECT_EQ(wrong, std::vector<std::string>{});
    for (const char* name : {"COru4Palette", "CPaletteColor", "CNeedlePattern", "CDesign", "CWalk", "CPrjDefaults"})
        EXPECT_NE(FindRuntimeClass(name), nullptr) << name;
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

/// The file with the bytes of its project chunk replaced, its own length and the form's following the change.
std::vector<std::uint8_t> WithProjectChunk(const std::vector<std::uint8_t>& file,
    const std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>&)>& change)
{
    const auto formOffset = At<std::uint32_t>(file, file.size() - 4);
    std::size_t at = formOffset + 12;
    // Goes from chunk to chunk by their lengths. The file must have a "proj" chunk, as nothing
    // else ends the search.
    while (Tag(file, at) != "proj")
        at += 8 + At<std::uint32_t>(file, at + 4);
    const auto length = At<std::uint32_t>(file, at + 4);
    const auto begin = file.begin() + static_cast<std::ptrdiff_t>(at + 8);
    const std::vector<std::uint8_t> changed = change(std::vector<std::uint8_t>(begin, begin + length));
    std::vector<std::uint8_t> result(file.begin(), begin);
    result.insert(result.end(), changed.begin(), changed.end());
    result.insert(result.end(), begin + length, file.end());
    // The difference is kept unsigned and wraps when the chunk shrinks. From 100 bytes to 90 it is
    // 2^32 - 10, and adding that to a length takes 10 away again.
    const auto grown = static_cast<std::uint32_t>(changed.size() - length);
    const auto setLength = [&](std::size_t offset) {
        const std::uint32_t value = At<std::uint32_t>(result, offset) + grown;
        std::memcpy(result.data() + offset, &value, sizeof value);
    };
    // Both lengths that enclose the change are corrected: the chunk's and the form's. The
    // trailer's offset needs no change, because everything in front of the form stays in place.
    setLength(at + 4);
    setLength(formOffset + 4);
    return result;
}

TEST(DocumentFile, AColumnOfTheLayoutWithAStyleBlockOpensWithItsStyleAndSavesAgainToTheSameBytes)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("schema6-column");
    RecordingPrompts prompts;
    COru4Doc document(&prompts);
    auto design = std::make_unique<CDesign>(0);
    auto column = std::make_unique<CColumn1>(&document.GetPrjDefaults());
    for (double x : {0.0, 100.0, 200.0, 300.0}) {
        column->m_rail1Points.Append({x, 0}, PointKind::Corner);
        column->m_rail2Points.Append({x, 40}, PointKind::Corner);
    }
    column->m_nCornerCutLength = kMarkedCutLength;
    column->CalcWireframeAt({}, 4);
    column->GenerateStitches(1);
    design->AddChild(std::move(column));
    document.InsertDesign(false, std::move(design));
    document.UpdateDesign();
    const auto current = folder.Path() / "Current.ziv";
    ASSERT_TRUE(document.SaveDesignFile(current));

    CStyleDefaults style;
    style.FabricStyleName = "Denim";
    // Only the form's project chunk is rewritten in the older column layout; the rest of the file
    // stays as it was saved.
    const auto olderBytes = WithProjectChunk(
        FileBytes(current), [&](const std::vector<std::uint8_t>& chunk) { return WithSchema6Column(chunk, style); });
    const auto older = folder.Path() / "Older.ziv";
    std::ofstream(older, std::ios::binary)
        .write(reinterpret_cast<const char*>(olderBytes.data()), static_cast<std::streamsize>(olderBytes.size()));

    COru4Doc opened(&prompts);
    ASSERT_EQ(opened.OnOpenDocument(older), OpenResult::Opened);
    // The column's design was inserted last, so it is looked for at the end and not at a fixed
    // index.
    COutlines& read = *opened.GetDesign(opened.GetDesignCount() - 1)->GetChild(0);
    EXPECT_EQ(read.Style().FabricStyleName, "Denim");
    EXPECT_GT(read.GetStitchCount(), 0);
    const auto once = folder.Path() / "Once.ziv";
    ASSERT_TRUE(opened.SaveDesignFile(once));

    COru4Doc reopened(&prompts);
    ASSERT_EQ(reopened.OnOpenDocument(once), OpenResult::Opened);
    const auto twice = folder.Path() / "Twice.ziv";
    ASSERT_TRUE(reopened.SaveDesignFile(twice));
    // The two files compared are both in today's layout. The older file cannot be the measure,
    // since its column was stored differently.
    EXPECT_TRUE(FileBytes(twice) == FileBytes(once)) << "saved in today's layout, it reopens to the same bytes";
}

} // namespace
} // namespace corvantia::testing
