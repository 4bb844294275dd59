/*
 * Checks how a font lettering reacts to its TrueType parameters and how those parameters survive
 * being stored. The first test builds a lettering with FontLettering, changes its parameters,
 * generates again and uses KindsOf to see which object kinds the letters now hold. The second
 * works on serialized records in memory, one in the current layout and one in an earlier layout
 * put together by hand, and then on a lettering built from its own defaults.
 */
#include "lettering/LetteringFixture.h"

#include "objects/core/ObjectTypes.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PngFile.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "styles/EmbeddedRecord.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace corvantia::testing {
namespace {

/// Draws the lettering's stitches into CORVANTIA_RENDER_DIR when that is set.
void RenderStitches(const CLettering& lettering, const std::string& name)
{
    const char* target = std::getenv("CORVANTIA_RENDER_DIR");
    if (!target)
        return;
    Picture picture(400, 400, 0xffffffff);
    const CExpandedPoint* last = nullptr;
    for (const CExpandedPoint& stitch : lettering.Stitches()) {
        // Each segment is sampled at 41 evenly spaced points, so k = 20 is its midpoint. The first
        // stitch has no predecessor and draws nothing.
        for (int k = 0; last && k <= 40; ++k) {
            const CPoint2D p = last->GetPoint2D() + (stitch.GetPoint2D() - last->GetPoint2D()) * (k / 40.0);
            // The design origin lands on pixel (100, 300) at one pixel per unit. Picture rows grow
            // downwards, so y is subtracted: a point at y = 50 goes to row 250.
            const int px = static_cast<int>(100 + p.x);
            const int py = static_cast<int>(300 - p.y);
            if (picture.Contains(px, py))
                picture.SetPixel(px, py, 0xff2040c0u);
        }
        last = &stitch;
    }
    WritePng(picture, std::string(target) + "/" + name);
}

class TrueTypeParams : public LetteringFixture {
protected:
    std::unique_ptr<CLettering> FontLettering(const std::u16string& text)
    {
        auto lettering = std::make_unique<CLettering>(&defaults);
        CAlphabetIdentifier font;
        font.AlphabetName = "DejaVu Sans";
        font.AlphabetType = CAlphabetMap::trueTypeType;
        // Font, height and text are set under one layout lock, and stitches are generated only
        // after it is released.
        lettering->LockLayout(true);
        lettering->SetAlphabet(font, false);
        lettering->SetHeight(200.0);
        lettering->SetText(text);
        lettering->LockLayout(false);
        lettering->GenerateStitches(0);
        return lettering;
    }

    static std::set<int> KindsOf(const CLettering& lettering)
    {
        std::set<int> kinds;
        for (const CLetter* letter : Letters(lettering))
            for (const auto& object : letter->GetObjects())
                kinds.insert(object->ObjectType());
        return kinds;
    }
};

TEST_F(TrueTypeParams, AFontLetteringSewsItsGlyphsAsTheStitchTypeAsks)
{
    auto lettering = FontLettering(u"H");
    EXPECT_TRUE(KindsOf(*lettering).contains(ObjectTypeCode::kColumnMatched)) << "satin columns at first";
    CTrueTypeParams fill;
    fill.StitchType = CTrueTypeParams::kFill;
    lettering->SetTrueTypeParams(fill);
    // The letters are generated again before their kinds are read, so the set describes the fill
    // and not the earlier columns.
    lettering->GenerateStitches(0);
    const std::set<int> kinds = KindsOf(*lettering);
    RenderStitches(*lettering, "truetype-fill.png");
    EXPECT_FALSE(kinds.contains(ObjectTypeCode::kColumnMatched));
    EXPECT_FALSE(kinds.empty());
    EXPECT_EQ(lettering->GetTrueTypeParams().StitchType, CTrueTypeParams::kFill);

    // Two of the three values are the mixed markers, so only Serif may get through. StitchType
    // stays at the fill set above, and Overlap stays at 10.0, which nothing here has changed.
    CTrueTypeParams mixed;
    mixed.Overlap = CTrueTypeParams::kMixedOverlap;
    mixed.StitchType = CTrueTypeParams::kMixedChoice;
    mixed.Serif = CTrueTypeParams::kSerif;
    lettering->SetTrueTypeParams(mixed);
    EXPECT_EQ(lettering->GetTrueTypeParams().StitchType, CTrueTypeParams::kFill) << "a mixed value is left as it was";
    EXPECT_EQ(lettering->GetTrueTypeParams().Overlap, 10.0);
    EXPECT_EQ(lettering->GetTrueTypeParams().Serif, CTrueTypeParams::kSerif);
}

TEST_F(TrueTypeParams, LetterParametersKeepTheTrueTypeValuesAndOlderRecordsTakeTheDefaults)
{
    CLetterParams2 written;
    written.TrueTypeParams.Overlap = 4.5;
    written.TrueTypeParams.Serif = CTrueTypeParams::kSerif;
    CMemFile file;
    {
        CArchive store(&file, CArchive::store);
        SerializeEmbedded(store, written, CLetterParams2::CurrentSchema);
        store.Flush();
    }
    std::vector<std::uint8_t> bytes = file.Detach();
    {
        CMemFile readFile(bytes);
        CArchive load(&readFile, CArchive::load);
        CLetterParams2 read;
        // The schema argument is 0 although the record was written with CurrentSchema; the version
        // comes from the record itself, which starts with it.
        SerializeEmbedded(load, read, 0);
        EXPECT_EQ(read.TrueTypeParams, written.TrueTypeParams);
    }

    // The layout before the TrueType values: the same record without its last embedded record.
    CMemFile olderFile;
    {
        CArchive store(&olderFile, CArchive::store);
        // A version one below kTrueTypeSince, followed by the alphabet and the automatic borders,
        // is the complete earlier record.
        store << std::int32_t{CLetterParams2::kTrueTypeSince - 1};
        written.Alphabet.Serialize(store);
        SerializeEmbedded(store, written.AutoBorders, CAutoBorderParams::CurrentSchema);
        store.Flush();
    }
    CMemFile readOlder(olderFile.Detach());
    CArchive load(&readOlder, CArchive::load);
    CLetterParams2 older;
    // The value is moved off its default first, so the comparison holds only if loading resets it,
    // not merely if loading leaves it alone.
    older.TrueTypeParams.Overlap = 1.0;
    SerializeEmbedded(load, older, 0);
    EXPECT_EQ(older.TrueTypeParams, CTrueTypeParams()) << "an earlier record takes the defaults";

    CPrjDefaults own;
    own.LetteringParams.LetterParams.TrueTypeParams.Overlap = 6.0;
    const CLettering fromDefaults(&own);
    EXPECT_EQ(fromDefaults.GetTrueTypeParams().Overlap, 6.0) << "a new lettering takes the defaults' values";
}

} // namespace
} // namespace corvantia::testing
