/*
 * Checks what the drawing parameters take over from a document, a view or neither when they are
 * constructed. A small document with a three colour palette and a view that refers to it stand in
 * for the program, and their public switches are set before the parameters are built. The tests
 * then read the colour cursor, the filter, the needle repeat flags and the pen shader, and step
 * the cursor to see that dependent state follows. Nothing is drawn; the recording surface is there
 * because the constructors need one.
 */
#include "colors/Oru4Palette.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"
#include "platform/graphics/RecordingSurface.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

/// A document with a palette of three colours, a number of colour changes and the needle palette switch.
class PaletteDocument final : public COru4DocInterface {
public:
    PaletteDocument()
    {
        m_palette.SetNumColors(3);
        m_palette.SetColor(0, 0x0000FF);
        m_palette.SetColor(1, 0x00FF00);
        m_palette.SetColor(2, 0xFF0000);
    }
    int GetEditingMode() const override { return 1; }
    std::vector<CExpandedPoint*>& CurrentStitches() override { return m_stitches; }
    std::vector<CExpandedPoint*>& SelectedStitches() override { return m_stitches; }
    bool HasSeparateTies() const override { return false; }
    int GetPointDisplayLevel() const override { return 1; }
    const CPrjDefaults* GetProjectDefaults() const override { return &m_defaults; }
    COru4Palette* GetProjectPalette() override { return &m_palette; }
    int CountColorChanges() const override { return m_nChanges; }
    bool UsesSecondPalette() const override { return m_bNeedlePalette; }

    CPrjDefaults m_defaults;
    COru4Palette m_palette;
    int m_nChanges = 4;
    bool m_bNeedlePalette = false;

private:
    std::vector<CExpandedPoint*> m_stitches;
};

class RepeatView final : public COru4ViewInterface {
public:
    // Keeps a reference, so the document must outlive the view.
    RepeatView(COru4DocInterface& document, bool repeats) : m_document(document), m_bRepeats(repeats) { }
    void ShowSizeStatus(const std::string&, int) override { }
    int GetInputMode() const override { return 0; }
    COru4DocInterface* GetDocument() const override { return &m_document; }
    bool ShowsNeedleRepeats() const override { return m_bRepeats; }

private:
    COru4DocInterface& m_document;
    bool m_bRepeats;
};

TEST(DrawParamsFromDocument, TheCursorStartsAtThePalettesFirstColourOverTheDesignsColours)
{
    PaletteDocument document;
    RecordingSurface surface;
    COutlineDrawParams params(&document, surface, 250);
    EXPECT_EQ(params.GetColor(), 0x0000FFu);
    // Four colour changes separate five colour blocks.
    EXPECT_EQ(params.m_nColorCount, 5);
    EXPECT_EQ(params.GetColorFilter(), -1);
    EXPECT_EQ(params.m_pSecondPalette, &document.m_defaults.NeedlePalette);
    // Four steps from index 0 over three colours end at 4 mod 3 = 1.
    params.StepColor(4);
    EXPECT_EQ(params.GetColorIndex(), 1) << "the cursor wraps round the palette's three colours";
    EXPECT_EQ(params.GetColor(), 0x00FF00u);

    document.m_nChanges = -5;
    // One more than -5 would be -4, but the count still comes out as 1.
    EXPECT_EQ(COutlineDrawParams(&document, surface, 100).m_nColorCount, 1);
    EXPECT_EQ(COutlineDrawParams(nullptr, surface, 100).GetColor(), 0u) << "no document leaves the colour at 0";
}

TEST(DrawParamsFromDocument, ColourFiltersBelowMinusOne)
{
    PaletteDocument document;
    RecordingSurface surface;
    const struct {
        int filter;
        ColorRef colour;
    } cases[] = {{-4, 0x808080}, {-3, 0x0000FF}, {-2, 0x0000FF}, {-1, 0x0000FF}, {2, 0x0000FF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        // The view is null and the document is passed as an argument of its own, so the palette
        // has to come from there. Of these filters just -4 replaces the palette's first colour, by
        // grey; a filter of 2 does not move the cursor to the third colour.
        COutlineDrawParams params(nullptr, surface, &document, c.filter, 100, 0, nullptr, 1, 1);
        EXPECT_EQ(params.GetColor(), c.colour);
        EXPECT_EQ(params.GetColorFilter(), c.filter);
    }
}

TEST(DrawParamsFromDocument, NeedleRepeatSwitchesFollowTheNeedlePaletteOrTheView)
{
    const struct {
        bool needlePalette;
        bool viewShowsRepeats;
        // `repeat` is 1 if either switch is on, `grey` is the opposite of the needle palette
        // switch and `paletteMode` is equal to it. The third row is the one in which the repeat
        // comes from the view alone.
        int repeat, grey, paletteMode;
    } cases[] = {{true, false, 1, 0, 1}, {true, true, 1, 0, 1}, {false, true, 1, 1, 0}, {false, false, 0, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.needlePalette << c.viewShowsRepeats);
        PaletteDocument document;
        document.m_bNeedlePalette = c.needlePalette;
        RepeatView view(document, c.viewShowsRepeats);
        RecordingSurface surface;
        const int entryExit = 0;
        COutlineDrawParams params(&view, surface, nullptr, -1, 100, 1, &entryExit, 0, 1);
        EXPECT_EQ(params.m_pDocument, &document) << "the document comes from the view";
        EXPECT_EQ(params.m_bNeedleRepeat, c.repeat);
        EXPECT_EQ(params.m_bGreyRepeat, c.grey);
        EXPECT_EQ(params.m_bPaletteMode, c.paletteMode);
        // The address is compared, not the value: the parameters keep the caller's pointer, so
        // what it points to must stay alive as long as they are used.
        EXPECT_EQ(params.m_pEntryExit, &entryExit);
        EXPECT_EQ(params.m_nSecond, 0);
        EXPECT_EQ(params.m_nHighlight, 1);
    }
    // The simple constructor has no view to ask.
    PaletteDocument document;
    RecordingSurface surface;
    EXPECT_EQ(COutlineDrawParams(&document, surface, 100).m_bNeedleRepeat, 0);
}

TEST(DrawParamsFromDocument, ShadedPensFollowTheDefaultsAndTheCursor)
{
    PaletteDocument document;
    // Set before the parameters are built, because the pen shader is expected to exist as soon as
    // the constructor returns.
    document.m_defaults.ShowIn3D = 1;
    RecordingSurface surface;
    COutlineDrawParams params(&document, surface, 100);
    ASSERT_NE(params.m_pPenShader, nullptr);
    EXPECT_EQ(params.m_pPenShader->GetColor(), 0x0000FFu);
    params.StepColor(1);
    EXPECT_EQ(params.m_pPenShader->GetColor(), 0x00FF00u) << "a colour step reaches the pen shader";
    RecordingSurface other;
    params.SetDC(other);
    // The shader has a surface pointer of its own, so a change of surface has to reach it as well;
    // otherwise it would go on pointing to the first one.
    EXPECT_EQ(params.m_pPenShader->m_pSurface, &other);
}

} // namespace
} // namespace corvantia
