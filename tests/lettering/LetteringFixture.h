/*
 * Sets up what a lettering needs before it can find its letters: a temporary folder with a freshly
 * written alphabet, a map over that folder, and a letter source over the map that is installed as
 * the current one. SetUp builds these in that order, and MakeLettering counts on the result when
 * it lays out text and sews it. A separate drawing helper turns finished stitches into a PNG for
 * viewing.
 */
#pragma once

#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/container/OfaFile.h"
#include "lettering/letters/LetterPayload.h"
#include "lettering/letters/LetterSave.h"
#include "lettering/object/Letter.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectBaseClasses.h"
#include "objects/runs/RunClasses.h"
#include "objects/runs/Walk.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PngFile.h"
#include "styles/PrjDefaults.h"
#include "support/FixtureAlphabet.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace corvantia::testing {

/// Draws the lettering's stitches into CORVANTIA_RENDER_DIR when that is set: each colour step in its own
/// colour, nothing drawn across a trim.
inline void Render(const CLettering& lettering, const std::string& name)
{
    // With the variable unset nothing is drawn and no file is written, so an ordinary run leaves
    // no pictures behind.
    const char* target = std::getenv("CORVANTIA_RENDER_DIR");
    if (!target)
        return;
    constexpr std::uint32_t kColours[] = {0xff2040c0u, 0xffc03020u, 0xff20a040u};
    Picture picture(900, 700, 0xffffffff);
    const auto plot = [&](const CPoint2D& a, const CPoint2D& b, std::uint32_t colour) {
        // Takes 101 samples from a (k = 0) to b (k = 100), so a stitch longer than about 100
        // pixels shows as dots rather than a line.
        for (int k = 0; k <= 100; ++k) {
            const CPoint2D p = a + (b - a) * (k / 100.0);
            // One design unit is one pixel, the origin is the middle of the picture and y is
            // flipped: the point (0, 100) lands on pixel (450, 250).
            const int px = static_cast<int>(450 + p.x);
            const int py = static_cast<int>(350 - p.y);
            if (picture.Contains(px, py))
                picture.SetPixel(px, py, colour);
        }
    };
    int colour = 0;
    bool penDown = false;
    CPoint2D last;
    for (const CExpandedPoint& stitch : lettering.Stitches()) {
        const int code = stitch.GetFunctionCode();
        if (code == ExpandedFunction::ColorChange)
            colour = (colour + 1) % 3;
        // Only trims and colour changes lift the thread; stitches of every other code are sewn.
        if (code == ExpandedFunction::Trim || code == ExpandedFunction::ColorChange) {
            // The position of the trim or colour change is not kept; the next sewn stitch sets
            // last without a line being drawn to it.
            penDown = false;
            continue;
        }
        if (penDown)
            plot(last, stitch.GetPoint2D(), kColours[colour]);
        last = stitch.GetPoint2D();
        penDown = true;
    }
    WritePng(picture, std::string(target) + "/" + name);
}

/// Letterings over the fixture alphabet, written afresh for each test as "Fixture".
class LetteringFixture : public ::testing::Test {
protected:
    static constexpr double kCapitalHeight = kFixtureCapitalHeight;

    static void SetUpTestSuite()
    {
        RegisterObjectBaseClasses();
        RegisterDesignCoreClasses();
        RegisterRunClasses();
        RegisterLetteringClasses();
    }

    void SetUp() override
    {
        // A failed assertion here keeps the test body from running, so the tests may use map and
        // source without checking them for null.
        ASSERT_TRUE(WriteFixtureAlphabet(folder / "Fixture.ofa", defaults));
        map = std::make_unique<CAlphabetMap>(folder.Path());
        source = std::make_unique<CAlphabetLetterSource>(*map);
        SetCurrentLetterSource(source.get());
    }
    // The current source is a raw pointer to an object this fixture owns, so it is withdrawn
    // before the members are destroyed.
    void TearDown() override { SetCurrentLetterSource(nullptr); }

    static CAlphabetIdentifier FixtureAlphabet()
    {
        CAlphabetIdentifier identifier;
        identifier.AlphabetName = "Fixture";
        identifier.AlphabetType = CAlphabetMap::ofaType;
        return identifier;
    }

    /// A lettering of the text in the fixture alphabet, at the origin, laid out and stitched.
    std::unique_ptr<CLettering> MakeLettering(const std::u16string& text, int baseline = BaselineKind::Straight)
    {
        auto lettering = std::make_unique<CLettering>(&defaults);
        lettering->LockLayout(true);
        lettering->SetAlphabet(FixtureAlphabet(), false);
        lettering->SetBaselineType(baseline);
        lettering->SetText(text);
        lettering->LockLayout(false);
        lettering->GenerateStitches(0);
        return lettering;
    }

    // The pointers stay owned by the lettering. Control characters and line breaks have entries
    // too, so without stitchOrder an index is a position in the text.
    static std::vector<CLetter*> Letters(const CLettering& lettering, bool stitchOrder = false)
    {
        std::vector<CLetter*> letters;
        lettering.GetLetters(letters, false, stitchOrder);
        return letters;
    }

    static std::u16string Codes(const std::vector<CLetter*>& letters)
    {
        std::u16string codes;
        for (const CLetter* letter : letters)
            codes.push_back(letter->GetChar());
        return codes;
    }

    // Members are destroyed from the bottom up: the source goes before the map it refers to, and
    // the map before its folder. The static defaults are shared by the tests and are not renewed
    // in SetUp.
    TempFolder folder;
    std::unique_ptr<CAlphabetMap> map;
    std::unique_ptr<CAlphabetLetterSource> source;
    static inline CPrjDefaults defaults;
};

} // namespace corvantia::testing
