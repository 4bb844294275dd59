/*
 * Checks that objects decorated with library patterns keep their stitches and settings when stored
 * and read again, both in the design file and in the keyed XML form. The fixture fills a pattern
 * library and makes it the current one, since the objects refer to their patterns by name. The
 * tests read or build a design, write it, compare the bytes through Difference, and sew the
 * objects again to compare them with the saved stitches. Those are held by a separate document or
 * design, because sewing replaces the stitches of the object under test.
 */
#include "PatternFixtures.h"

#include "objects/columns/Column.h"

#include "archive/xml/XmlReadArchive.h"
#include "archive/xml/XmlStoreArchive.h"
#include "objects/core/OutlineDrawParams.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace corvantia::testing {
namespace {

/// A decorative run, a decorative fill, a sequin fill, a sequin run and a column edge-filled with a decorative
/// pattern, all taking the fixture library's patterns, saved by an earlier process; the keyed form holds the
/// first four.
const std::filesystem::path kFixtures = std::filesystem::path(CORVANTIA_TEST_DATA) / "document";
const std::filesystem::path kNativeFixture = kFixtures / "decorated-objects.ziv";
const std::filesystem::path kKeyedFixture = kFixtures / "decorated-objects.xml";
// The column is the last of the five, so the first four objects of both files pair up by index.
constexpr int kNativeObjects = 5;
constexpr int kKeyedObjects = 4;

// Binary mode leaves line ends untouched, which the byte comparisons need. A file that cannot be
// opened gives an empty vector.
std::vector<char> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The design in the keyed archive's XML form, under the element "Design".
std::vector<char> KeyedDesignXml(CDesign& design)
{
    CMemFile file;
    {
        // The block makes sure that everything has reached the memory file before Detach takes its
        // bytes: Finalize ends the XML, Flush empties the archive's buffer, and both archives are
        // destroyed, the XML one first.
        CArchive target(&file, CArchive::store);
        CXmlStoreArchive xml(&target, true);
        xml.WriteHeader();
        xml.ObjectBegin("Design");
        design.Serialize(static_cast<CXArchive&>(xml));
        xml.ObjectEnd();
        xml.Finalize();
        target.Flush();
    }
    const std::vector<std::uint8_t> bytes = file.Detach();
    return {bytes.begin(), bytes.end()};
}

/// The schema word of the project chunk, which the first chunk named "proj" carries after its header.
std::uint32_t ProjectSchemaOf(const std::vector<char>& bytes)
{
    static constexpr char kProject[] = "proj";
    constexpr std::ptrdiff_t kChunkHeader = 8;
    // The + 4 leaves out the terminating zero of the literal. When the name is not found, the
    // search returns the end, the distance is 0, and the schema stays 0.
    const auto at = std::search(bytes.begin(), bytes.end(), kProject, kProject + 4);
    std::uint32_t schema = 0;
    // Header and schema need 8 + 4 = 12 bytes from the start of the name. The copy by memcpy is
    // right for any alignment and reads the word in the machine's own byte order.
    if (bytes.end() - at >= kChunkHeader + static_cast<std::ptrdiff_t>(sizeof schema))
        std::memcpy(&schema, &*(at + kChunkHeader), sizeof schema);
    return schema;
}

/// Where two stored forms part, for a failure message; empty when they are the same.
std::string Difference(const std::vector<char>& written, const std::vector<char>& expected)
{
    // With both ends given, the comparison stops at the end of the shorter form. A form that is
    // only the beginning of the other is still reported, since both ends must be reached to count
    // as the same.
    const auto parting = std::mismatch(written.begin(), written.end(), expected.begin(), expected.end());
    if (parting.first == written.end() && parting.second == expected.end())
        return {};
    const auto at = static_cast<std::size_t>(parting.first - written.begin());
    // The excerpt starts 40 bytes before the parting and is at most 120 long: a parting at byte
    // 100 shows bytes 60 to 179. The test for less than 40 keeps the unsigned subtraction from
    // wrapping, and the end is cut to the size of each form.
    const std::size_t from = at < 40 ? 0 : at - 40;
    const auto excerpt = [from](const std::vector<char>& bytes) {
        return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(std::min(from, bytes.size())),
            bytes.begin() + static_cast<std::ptrdiff_t>(std::min(from + 120, bytes.size())));
    };
    return "sizes " + std::to_string(written.size()) + " and " + std::to_string(expected.size()) + ", first byte apart "
        + std::to_string(at) + "\nwritten:  " + excerpt(written) + "\nexpected: " + excerpt(expected);
}

// Returns null when the element "Design" is absent or its content cannot be read, so callers check
// the pointer first.
std::unique_ptr<CDesign> ReadKeyedDesign(const std::vector<char>& xml)
{
    CXmlReadArchive reader(xml.data(), xml.size());
    auto design = std::make_unique<CDesign>();
    if (!reader.ObjectBegin("Design") || !design->Serialize(static_cast<CXArchive&>(reader)))
        return nullptr;
    return design;
}

/// The object sews again, from its pattern, the stitches that a design file holds.
void ExpectSewnAs(COutlines& object, const StitchArray& saved)
{
    SCOPED_TRACE(object.GetKindName());
    // Asking for more than 20 stitches keeps two empty or nearly empty objects from passing as
    // equal.
    ASSERT_GT(saved.size(), 20u);
    // This replaces the stitches of the object, so saved must belong to another one; otherwise the
    // new stitches would be compared with themselves.
    object.GenerateStitches(1);
    ASSERT_EQ(object.Stitches().size(), saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i) {
        ASSERT_EQ(object.Stitches()[i].GetFunctionCode(), saved[i].GetFunctionCode()) << i;
        ASSERT_EQ(object.Stitches()[i].GetPoint2D(), saved[i].GetPoint2D()) << i;
    }
}

/// Every object sews again, from its pattern, the stitches that the design file holds.
void ExpectSewnAsSaved(const CDesign& design, const CDesign& saving, int objects)
{
    ASSERT_EQ(design.GetChildCount(), objects);
    // The saving design may hold more objects than are compared: the four keyed ones are set
    // against the first four of the five in the design file.
    ASSERT_GE(saving.GetChildCount(), objects);
    // A failed assertion in ExpectSewnAs ends only that call, so the remaining objects are still
    // compared.
    for (int k = 0; k < objects; ++k)
        ExpectSewnAs(*design.GetChild(k), saving.GetChild(k)->Stitches());
}

class DecoratedFixtures : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDocumentFixtures();
        RegisterRunTexts();
        {
            // The guard lives for this block only, while the patterns are added.
            const FixedPatternTime madeAtOneTime;
            AddFixturePatterns(library);
        }
        SetPatternLibrary(&library);
    }
    // The library is a member and dies with the fixture, so the shared pointer is cleared first.
    // The test framework runs this even after a failed assertion.
    void TearDown() override { SetPatternLibrary(nullptr); }

    // The folder must stand before the library, which takes its path on construction; members are
    // built in this order and destroyed in the reverse.
    TempFolder folder;
    CCustomFactory library{folder.Path()};
};

TEST_F(DecoratedFixtures, ADesignFileOfAnotherProcessSewsAsSavedAndItsNewLayoutSavesAgainToTheSameBytes)
{
    ScratchFolder files("decorated-fixtures");
    RecordingPrompts prompts;
    // This document is only opened, never sewn or saved, so its stitches stay as the file gave
    // them and serve every comparison below.
    COru4Doc stored(&prompts);
    ASSERT_EQ(stored.OnOpenDocument(kNativeFixture), OpenResult::Opened);

    // The fixture keeps the patterns with the decorations; saved again, its records hold them.
    COru4Doc opened(&prompts);
    ASSERT_EQ(opened.OnOpenDocument(kNativeFixture), OpenResult::Opened);
    const auto once = files.Path() / "Once.ziv";
    ASSERT_TRUE(opened.SaveDesignFile(once));
    ExpectSewnAsSaved(*opened.GetDesign(0), *stored.GetDesign(0), kNativeObjects);
    // The two schemas differ, so the first saved file cannot be compared byte for byte with the
    // fixture. Only files of the new layout are compared with each other.
    EXPECT_LT(ProjectSchemaOf(FileBytes(kNativeFixture)), ProjectSchemaOf(FileBytes(once)));

    COru4Doc reopened(&prompts);
    ASSERT_EQ(reopened.OnOpenDocument(once), OpenResult::Opened);
    // Saved before the reopened design is sewn, this file tests reading and writing alone. The
    // third is saved after the sewing and tests that as well.
    const auto twice = files.Path() / "Twice.ziv";
    ASSERT_TRUE(reopened.SaveDesignFile(twice));
    EXPECT_EQ(Difference(FileBytes(twice), FileBytes(once)), "");
    ExpectSewnAsSaved(*reopened.GetDesign(0), *stored.GetDesign(0), kNativeObjects);
    const auto thrice = files.Path() / "Thrice.ziv";
    ASSERT_TRUE(reopened.SaveDesignFile(thrice));
    EXPECT_EQ(Difference(FileBytes(thrice), FileBytes(once)), "") << "sewing again changes nothing stored";

    // Pictures are drawn only when the variable is set, for a person to look at; they decide
    // nothing about the result.
    if (const char* pictures = std::getenv("CORVANTIA_RENDER_DIR")) {
        PictureSurface surface(1000, 700);
        // The -1 turns the y axis over, as design y runs upwards: the design point (0, 100) lands
        // at (40, 140).
        surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 40, 240});
        COutlineDrawParams params(surface, 100, {0x804000});
        params.SetColor(0x804000);
        for (const auto& object : reopened.GetDesign(0)->Children())
            object->DrawDesign(params);
        WritePng(surface.GetPicture(), std::filesystem::path(pictures) / "decorated-fixtures.png");
    }
}

TEST_F(DecoratedFixtures, AKeyedDesignOfAnotherProcessSewsAsSavedAndWritesAgainToTheSameText)
{
    const std::vector<char> xml = FileBytes(kKeyedFixture);
    const std::unique_ptr<CDesign> design = ReadKeyedDesign(xml);
    ASSERT_NE(design, nullptr);
    // Compared once before the sewing and once after it, so a failure tells whether the reading
    // and writing or the sewing changed the text.
    EXPECT_EQ(Difference(KeyedDesignXml(*design), xml), "");
    RecordingPrompts prompts;
    // The stitches to compare with come from the design file, not from the keyed one.
    COru4Doc stored(&prompts);
    ASSERT_EQ(stored.OnOpenDocument(kNativeFixture), OpenResult::Opened);
    ExpectSewnAsSaved(*design, *stored.GetDesign(0), kKeyedObjects);
    EXPECT_EQ(Difference(KeyedDesignXml(*design), xml), "") << "sewing again changes nothing stored";
}

TEST_F(DecoratedFixtures, AColumnEdgeFilledWithAPatternKeepsItsKindAndStitchesThroughTheKeyedForm)
{
    for (const int kind : {6, 7}) {
        SCOPED_TRACE(kind == 7 ? "along the edges" : "along the rows");
        CDesign design;
        auto made = std::make_unique<CColumn1>(nullptr);
        // Two rails of five corners each, at x = 0 to 400 in steps of 100 and 120 apart, make a
        // straight column.
        for (double x = 0.0; x <= 400.0; x += 100.0) {
            made->m_rail1Points.Append(CPoint2D(x, 0.0), PointKind::Corner);
            made->m_rail2Points.Append(CPoint2D(x, 120.0), PointKind::Corner);
        }
        made->SetDigitizingMode(1, 0.0, 0);
        made->m_stitchParam.m_nStitchKind = kind;
        made->m_pDecorativeParams = std::make_unique<CDecorativeParams>();
        // The pattern is named both in the column's own parameters and in its style. The last test
        // names it in the own parameters alone.
        made->m_pDecorativeParams->m_strDecorativePattern = "Zigzag";
        made->Style().GetFillDecorativeParams()->m_strDecorativePattern = "Zigzag";
        made->CalcWireframeAt({}, 4);
        made->GenerateStitches(1);
        // Taken before the move; the design then owns the same object, so the reference stays good
        // while the design lives.
        COutlines& column = *made;
        design.AddChild(std::move(made));
        // Noted before the writing, because KeyedDesignXml takes the design by a reference through
        // which it could be changed.
        const int subType = column.Style().GetFillDecorativeParams()->m_nSubType;

        const std::vector<char> xml = KeyedDesignXml(design);
        EXPECT_EQ(column.Style().GetFillDecorativeParams()->m_nSubType, subType) << "writing changes nothing held";
        const std::unique_ptr<CDesign> read = ReadKeyedDesign(xml);
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->GetChildCount(), 1);
        EXPECT_EQ(read->GetChild(0)->m_stitchParam.m_nStitchKind, kind);
        // Here the design built above serves as the saving one, with the stitches generated before
        // it was written.
        ExpectSewnAsSaved(*read, design, 1);
        EXPECT_EQ(Difference(KeyedDesignXml(*read), xml), "");
        if (const char* pictures = std::getenv("CORVANTIA_RENDER_DIR")) {
            PictureSurface surface(480, 200);
            surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 40, 160});
            COutlineDrawParams params(surface, 100, {0x804000});
            params.SetColor(0x804000);
            read->GetChild(0)->DrawDesign(params);
            WritePng(surface.GetPicture(),
                std::filesystem::path(pictures) / ("keyed-column-" + std::to_string(kind) + ".png"));
        }
    }
}

TEST_F(DecoratedFixtures, TheCustomEdgeFillColumnOfADesignFileSewsItsPatternAsSavedThroughTheKeyedForm)
{
    RecordingPrompts prompts;
    COru4Doc stored(&prompts);
    ASSERT_EQ(stored.OnOpenDocument(kNativeFixture), OpenResult::Opened);
    CDesign& native = *stored.GetDesign(0);
    ASSERT_EQ(native.GetChildCount(), kNativeObjects);
    // The column's own record names its pattern; the style it was saved with names none.
    COutlines& column = *native.GetChild(kNativeObjects - 1);
    ASSERT_EQ(column.m_stitchParam.m_nStitchKind, 7);
    ASSERT_EQ(column.m_pDecorativeParams->m_strDecorativePattern, "Zigzag");

    CDesign design;
    // The opened document keeps its column, so a clone goes into the new design. The stitches of
    // the first stay as the file gave them, for the comparison at the end.
    design.AddChild(column.Clone());
    const std::vector<char> xml = KeyedDesignXml(design);
    const std::unique_ptr<CDesign> read = ReadKeyedDesign(xml);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetChildCount(), 1);
    COutlines& reread = *read->GetChild(0);
    EXPECT_EQ(reread.m_stitchParam.m_nStitchKind, 7);
    // The name can only have come from the column's own record, so the keyed form carries it over
    // into the style.
    EXPECT_EQ(reread.Style().GetFillDecorativeParams()->m_strDecorativePattern, "Zigzag");
    ExpectSewnAs(reread, column.Stitches());
    EXPECT_EQ(Difference(KeyedDesignXml(*read), xml), "");
}

TEST_F(DecoratedFixtures, AColumnsOwnPatternRecordComesBackThroughItsKeyedStyle)
{
    // The two cases cover both stitch kinds and both sorts of decoration in two runs, each kind
    // paired with one sort.
    struct Case {
        const char* name;
        int kind;
        bool sequin;
    };
    for (const Case& c : {Case{"pattern along the rows", 6, false}, Case{"sequins along the edges", 7, true}}) {
        SCOPED_TRACE(c.name);
        CDesign design;
        auto made = std::make_unique<CColumn1>(nullptr);
        for (double x = 0.0; x <= 400.0; x += 100.0) {
            made->m_rail1Points.Append(CPoint2D(x, 0.0), PointKind::Corner);
            made->m_rail2Points.Append(CPoint2D(x, 120.0), PointKind::Corner);
        }
        made->SetDigitizingMode(1, 0.0, 0);
        made->m_stitchParam.m_nStitchKind = c.kind;
        auto& own = *(made->m_pDecorativeParams = std::make_unique<CDecorativeParams>());
        // Both sorts of pattern are named in either case. MarkSequin decides which one counts, and
        // only the names of that sort are looked for after reading.
        own.m_strDecorativePattern = "Zigzag";
        own.m_strSequinPattern = "Cup";
        own.m_strSequinShape = "Square";
        if (c.sequin)
            own.MarkSequin();
        // The numbers all differ from one another, so two fields exchanged on the way would show.
        own.m_dTargetX = 80.0;
        own.m_dTargetY = 120.0;
        own.m_nScalePercent = 90;
        own.m_dHeightPercent = 110.0;
        own.m_nSequinColor = 3;
        own.m_nFeedDirection = 2;
        made->CalcWireframeAt({}, 4);
        made->GenerateStitches(1);
        design.AddChild(std::move(made));

        const std::unique_ptr<CDesign> read = ReadKeyedDesign(KeyedDesignXml(design));
        ASSERT_NE(read, nullptr);
        COutlines& column = *read->GetChild(0);
        EXPECT_EQ(column.m_stitchParam.m_nStitchKind, c.kind);
        ASSERT_NE(column.m_pDecorativeParams, nullptr);
        const CDecorativeParams& back = *column.m_pDecorativeParams;
        // The handles speak for the width once the column is sewn; every value is as the column held it.
        const CDecorativeParams& held = *design.GetChild(0)->m_pDecorativeParams;
        EXPECT_EQ(back.IsSequin(), c.sequin);
        // The test never sets the subtype itself: it has to follow from the stitch kind, 7 giving
        // the edge fill and 6 the plain fill.
        EXPECT_EQ(back.m_nSubType, c.kind == 7 ? CDecorativeParams::kEdgeFillSubType : CDecorativeParams::kFillSubType);
        EXPECT_EQ(back.m_dTargetX, held.m_dTargetX);
        EXPECT_EQ(back.m_dTargetY, 120.0);
        EXPECT_EQ(back.m_nScalePercent, 90);
        EXPECT_EQ(back.m_dHeightPercent, 110.0);
        // Colour and feed direction are checked for sequins only, although both cases set them.
        if (c.sequin) {
            EXPECT_EQ(back.m_strSequinPattern, "Cup");
            EXPECT_EQ(back.m_strSequinShape, "Square");
            EXPECT_EQ(back.m_nSequinColor, 3);
            EXPECT_EQ(back.m_nFeedDirection, 2);
        } else {
            EXPECT_EQ(back.m_strDecorativePattern, "Zigzag");
        }
        ExpectSewnAs(column, design.GetChild(0)->Stitches());
    }
}

} // namespace
} // namespace corvantia::testing
