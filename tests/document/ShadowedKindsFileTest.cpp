/*
 * Builds one design holding many kinds of object, each with its own thread and shadow settings,
 * and sends it through the ways of storing it. One test saves native files, compares them byte for
 * byte after saving twice, undoing and redoing, and reopening, then writes the older versions. The
 * other stores the design in the XML and binary keyed forms, reads it back, generates stitches and
 * stores it again. A running seed gives each object different values, so that settings lost or
 * swapped between objects change the result.
 */
#include "DigitizedDocumentFixture.h"
#include "KeyedDesignBytes.h"

#include "archive/binary/XBinReadArchive.h"
#include "archive/xml/XmlReadArchive.h"
#include "generator/params/LetterParams.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/fills/Applique.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace corvantia::testing {
namespace {

/// The first older version whose objects keep shadow settings.
constexpr int kFirstVersionWithShadows = 5;

/// Gives an object shadow settings of its own; every second object is a shadow itself.
void GiveShadow(COutlines& object, int seed)
{
    // The seed goes into several values at once: seed 3 gives an offset of 23, an angle of -33,
    // the id 0x4003 and a second argument of 1 to MatchLetterParams, while an even seed gives 0
    // there.
    auto shadow = std::make_unique<CShadowParams>(2.0 + seed, seed % 2, 1, 3, 1);
    shadow->m_dShadowOffset = 20.0 + seed;
    shadow->m_dShadowAngle = -30.0 - seed;
    shadow->m_nUniqueId = 0x4000u + static_cast<std::uint32_t>(seed);
    object.MatchLetterParams(std::move(shadow), seed % 2);
}

// Works for a kind that has two rails and a digitizing mode. The rails run 40 apart with unevenly
// spaced points, and the mode is set once both are complete. Returning the base type lets both
// column kinds be added the same way.
template <class Kind> std::unique_ptr<COutlines> Column(const CPrjDefaults* defaults, double y)
{
    auto column = std::make_unique<Kind>(defaults);
    for (double x : {0.0, 100.0, 220.0}) {
        column->m_rail1Points.Append(CPoint2D(x, y), PointKind::Corner);
        column->m_rail2Points.Append(CPoint2D(x, y + 40), PointKind::Corner);
    }
    column->SetDigitizingMode(kCurveForm, 0.0, 0);
    return column;
}

/// Where two files part, for a failure message; empty when they are the same.
std::string Difference(const std::vector<char>& written, const std::vector<char>& expected)
{
    // The form with four iterators stops at the end of the shorter file, so both ends must be
    // reached for the files to be equal. If 10 bytes are followed by two more in the other file,
    // the message gives sizes 10 and 12 and first byte apart 10.
    const auto parting = std::mismatch(written.begin(), written.end(), expected.begin(), expected.end());
    if (parting.first == written.end() && parting.second == expected.end())
        return {};
    return "sizes " + std::to_string(written.size()) + " and " + std::to_string(expected.size()) + ", first byte apart "
        + std::to_string(parting.first - written.begin());
}

/// A design of every kind, each object with shadow settings of its own.
class ShadowedKinds : public DigitizedDocument {
protected:
    ShadowedKinds() : DigitizedDocument("shadowed-kinds") { }

    /// Each object sews a thread of its own, as the palette gives it, and has a shadow of its own.
    void Dress(COutlines& object) override
    {
        CColorInfo thread;
        // Seed 0 gives 0x102030 and seed 1 gives 0x204060. The product stays within 24 bits up to
        // seed 14, which matters when more objects are added.
        thread.m_nColor = 0x102030 * (seed + 1);
        thread.m_nCode = seed + 1;
        thread.m_nColorIndex = seed;
        object.SetColorInfo(&thread, 0);
        // The seed moves on only after thread and shadow have both used it, so the two belong
        // together and the next object gets new values.
        GiveShadow(object, seed++);
    }

    /// Walk, both column kinds, single line, fill, applique, decorative and sequin runs and fills, lettering, and a
    /// picture kept in the file.
    void AddEveryKind()
    {
        document.InsertDesign(true);
        // Points at the defaults owned by the document, so the objects below are built while that
        // document is alive.
        const CPrjDefaults* defaults = &document.GetNewObjectDefaults();
        auto walk = std::make_unique<CWalk>(defaults);
        AppendCorners(walk->m_mainPoints, {{0, 0}, {120, 10}, {240, -30}});
        Add(std::move(walk));
        Add(Column<CColumn1>(defaults, 100));
        Add(Column<CColumn2>(defaults, 200));
        auto line = std::make_unique<CSingleline>(SinglelinePosition::kCentre, defaults);
        AppendCorners(line->m_mainPoints, {{0, 300}, {200, 300}});
        const CPoint2D first(0, 300);
        const CPoint2D second(0, 330);
        line->SetWidthPoint(&first, WidthPointKind::kFirst);
        line->SetWidthPoint(&second, WidthPointKind::kSecond);
        line->SetDigitizingMode(kCurveForm, 0.0, 0);
        Add(std::move(line));
        auto fill = std::make_unique<COutlineGroup>(defaults);
        fill->AddFillOutline({{0, 500}, {600, 500}, {600, 900}, {0, 900}});
        // Lies wholly inside the first outline, so the fill has a nested contour to carry through
        // each format as well.
        fill->AddFillOutline({{200, 600}, {400, 600}, {400, 800}, {200, 800}});
        Add(std::move(fill));
        auto applique = std::make_unique<CApplique>(defaults);
        applique->SetContours({{{{700, 0}}, {{900, 0}}, {{900, 200}}, {{700, 200}}}});
        Add(std::move(applique));
        auto run = RunThrough(WalkKind::kDecorative, {{0, 1000}, {400, 1000}, {400, 1200}});
        ASSERT_TRUE(run->SetPattern(library.FindPattern("Zigzag", kDecorativeStitch), true));
        Add(std::move(run));
        auto sequins = RunThrough(WalkKind::kSequin, {{0, 1300}, {400, 1300}, {400, 1500}});
        // Edits the run's own style in place. The stitch type is validated afterwards, when both
        // names are set.
        CDecorativeParams& sequin = *sequins->Style().GetWalkSequinParams();
        sequin.m_strSequinPattern = "Cup";
        sequin.m_strSequinShape = "Square";
        sequins->ValidateStitchType();
        Add(std::move(sequins));
        Add(PatternedFill(CSGFillParams::kSequin, {1100, 0}));
        Add(PatternedFill(CSGFillParams::kDecorative, {1100, 500}));
        Add(FixtureLettering(defaults));

        // A fatal assertion leaves only the function it stands in. Without this wrapper, a failure
        // in the picture helper would let the rest of this method run on.
        ASSERT_NO_FATAL_FAILURE(AddPictureKeptInside());
        document.UpdateDesign();
    }

    // GoogleTest makes a new fixture object for each test, so both tests number their objects from
    // 0 and dress them alike.
    int seed = 0;
};

TEST_F(ShadowedKinds, EveryKindWithItsShadowSavesReopensAndSavesAgainToTheSameBytes)
{
    AddEveryKind();
    const auto first = files.Path() / "First.ziv";
    ASSERT_TRUE(document.SaveDesignFile(first));
    const auto twice = files.Path() / "Twice.ziv";
    ASSERT_TRUE(document.SaveDesignFile(twice));
    // Two saves of an untouched document must agree before the later comparisons with the first
    // file can mean anything.
    EXPECT_EQ(Difference(FileBytes(twice), FileBytes(first)), "");

    // Taken once, before anything is undone, so that exactly as many steps are redone as were
    // undone.
    const int steps = document.GetUndoCount();
    for (int i = 0; i < steps; ++i)
        document.Undo();
    for (int i = 0; i < steps; ++i)
        document.Redo();
    const auto redone = files.Path() / "Redone.ziv";
    ASSERT_TRUE(document.SaveDesignFile(redone));
    EXPECT_EQ(Difference(FileBytes(redone), FileBytes(first)), "") << "undone and redone";

    COru4Doc reopened(&prompts);
    ASSERT_EQ(reopened.OnOpenDocument(first), OpenResult::Opened);
    const CDesign& original = *document.GetDesign(document.GetDesignCount() - 1);
    const CDesign& copy = *reopened.GetDesign(reopened.GetDesignCount() - 1);
    ASSERT_EQ(copy.GetChildCount(), original.GetChildCount());
    for (int i = 0; i < original.GetChildCount(); ++i) {
        SCOPED_TRACE(original.GetChild(i)->GetKindName());
        EXPECT_TRUE(copy.GetChild(i)->Equals(*original.GetChild(i)));
        EXPECT_NE(copy.GetChild(i)->GetShadowParams(), nullptr);
    }
    const auto again = files.Path() / "Again.ziv";
    ASSERT_TRUE(reopened.SaveDesignFile(again));
    // Equal bytes also cover whatever the comparison of objects above does not look at.
    EXPECT_EQ(Difference(FileBytes(again), FileBytes(first)), "") << "reopened";
    ASSERT_EQ(reopened.Project().pictures.size(), 1u);
    const Picture* bitmap = reopened.Project().pictures[0]->GetBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Pixel(1, 2), 0x80ff0000u);

    // Draws the reopened design only if the variable names a folder. It is an aid for looking at
    // the result and checks nothing.
    if (const char* pictures = std::getenv("CORVANTIA_RENDER_DIR")) {
        PictureSurface surface(1700, 1700);
        // Turns the y axis over and shifts the drawing: the design's (0, 0) lands at (50, 1600)
        // and (400, 1500) at (450, 100), inside the 1700 by 1700 surface.
        surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 50, 1600});
        COutlineDrawParams params(surface, 100, {0x804000});
        for (const auto& object : copy.Children())
            object->DrawDesign(params);
        WritePng(surface.GetPicture(), std::filesystem::path(pictures) / "shadowed-kinds.png");
    }

    // Every older version takes the design, without the kinds of pattern it does not know, and opens it again.
    for (int version = 0; version <= 6; ++version) {
        SCOPED_TRACE(version);
        // Changes what the next save writes, which is why the byte comparison with the first file
        // is finished before this loop.
        reopened.SetDownRevIndex(version);
        const auto older = files.Path() / ("Older" + std::to_string(version) + ".ziv");
        ASSERT_TRUE(reopened.SaveDesignFile(older))
            << (prompts.Messages().empty() ? "" : prompts.Messages().back().text);
        COru4Doc olderDocument(&prompts);
        ASSERT_EQ(olderDocument.OnOpenDocument(older), OpenResult::Opened);
        // Versions 0 to 4 only have to save and open; the shadows are counted for 5 and 6.
        if (version < kFirstVersionWithShadows)
            continue;
        // Every object keeps its shadow, also the fills and pattern runs that these versions hold in an older form;
        // only the applique, which they sew as its passes, leaves its shadow behind.
        int shadowed = 0;
        for (const auto& object : olderDocument.GetDesign(olderDocument.GetDesignCount() - 1)->Children())
            shadowed += object->GetShadowParams() != nullptr;
        // Measured against the original's objects, less the applique, and not against the older
        // design's own count, which the applique's passes may change. A new kind that loses its
        // shadow in these versions would alter the number subtracted.
        EXPECT_EQ(shadowed, original.GetChildCount() - 1);
    }
}

TEST_F(ShadowedKinds, EveryKindWithItsShadowComesBackFromBothKeyedFormsAndIsStoredAgainTheSame)
{
    AddEveryKind();
    CDesign& design = *document.GetCurrentDesign();
    // Form 0 is XML and form 1 is binary. Both go through the same checks, and the traced number
    // tells which one failed.
    for (int form = 0; form < 2; ++form) {
        SCOPED_TRACE(form);
        const auto bytes = form == 0 ? StoreXml(design) : StoreBin(design);
        auto copy = std::make_unique<CDesign>();
        if (form == 0) {
            CXmlReadArchive reader(bytes.data(), bytes.size());
            // The object has to be entered before its contents are read, and && stops at the first
            // step that fails. The cast hands both readers to Serialize as the same archive type.
            ASSERT_TRUE(reader.ObjectBegin("Design") && copy->Serialize(static_cast<CXArchive&>(reader)));
        } else {
            CXBinReadArchive reader;
            ASSERT_TRUE(reader.OpenBuffer(bytes) && reader.ObjectBegin("Design")
                && copy->Serialize(static_cast<CXArchive&>(reader)));
        }
        ASSERT_EQ(copy->GetChildCount(), design.GetChildCount());
        for (int i = 0; i < design.GetChildCount(); ++i) {
            SCOPED_TRACE(design.GetChild(i)->GetKindName());
            EXPECT_NE(copy->GetChild(i)->GetShadowParams(), nullptr);
            // A keyed copy comes without stitches: generated again, it sews as many as the object it was made of.
            copy->GetChild(i)->GenerateStitches(1);
            EXPECT_EQ(copy->GetChild(i)->GetStitchCount(), design.GetChild(i)->GetStitchCount());
        }
        // Stored only after stitches were generated on the copy, so this also shows that
        // generating them changes nothing the keyed form holds.
        const auto again = form == 0 ? StoreXml(*copy) : StoreBin(*copy);
        // Compared inside EXPECT_TRUE, so a failure reports the note and not the contents of two
        // whole files.
        EXPECT_TRUE(again == bytes) << "stored again";
    }
}

} // namespace
} // namespace corvantia::testing
