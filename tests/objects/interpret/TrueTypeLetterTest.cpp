/*
 * Checks CreateObjectsFromOutline through a fake letter that records what the call hands back. The
 * tests follow a plain run that delivers objects, borders and the interpreter, a query that fills
 * a placement result, a border fill that packs the outlines into one object, and an edited outline
 * that is fed in by the letter itself. Each test makes its own FakeLetter, so nothing recorded in
 * one reaches another. Where positions matter, the bounds of the made objects are compared with
 * the glyph or the given outline, not with exact coordinates.
 */
#include "objects/interpret/TrueTypeLetter.h"
#include "../fills/FillChecks.h"
#include "generator/params/StitchParam.h"
#include "interpreter/interface/OIInterface.h"
#include "interpreter/interface/OIParams.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectTypes.h"
#include "objects/vectors/VectorContours.h"
#include "objects/vectors/VectorFill.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

/// A letter of a font, keeping what the interpreter gives it.
class FakeLetter final : public ITrueTypeLetter {
public:
    explicit FakeLetter(char16_t character) : m_character(character) { }

    std::uint32_t KindWord() const override { return 0; }
    std::string FontName() const override { return "DejaVu Sans"; }
    char16_t Character() const override { return m_character; }
    // Answering false leaves both out-arguments as they came in, so a caller may not count on them
    // after this.
    bool OwnGlyph(unsigned short&, int&) const override { return false; }
    void SetOwnGlyph(unsigned short, int) override { }
    // 100 lies below the 254 that the first test expects in heightValue, so raising the height to
    // the lower limit is really exercised.
    double PlacementHeight() const override { return 100.0; }
    TrueTypeLetterParams TrueTypeParams() const override { return {}; }
    const CStitchParam& LetterStitchParams() const override { return m_params; }
    void SetHeightValue(double height) override { heightValue = height; }
    int BezierMode() const override { return bezierMode; }
    void SetBezierMode(int mode) override { bezierMode = mode; }
    void SetGlyphMetrics(double, double b, double c) override
    {
        metricB = b;
        metricC = c;
    }
    std::vector<COutlines*> EditedObjects() const override
    {
        // The pointers are borrowed: edited keeps the ownership, so the list is good only while
        // that vector holds its objects.
        std::vector<COutlines*> list;
        for (const auto& object : edited)
            list.push_back(object.get());
        return list;
    }
    // Adds to what is already there, whereas SetBorderObjects replaces its list, so a second
    // delivery would lengthen objects but not borders.
    void AppendObjects(std::vector<std::unique_ptr<COutlines>> made) override
    {
        for (auto& object : made)
            objects.push_back(std::move(object));
    }
    void SetBorderObjects(std::vector<std::unique_ptr<COutlines>> made) override { borders = std::move(made); }
    void KeepInterpreter(std::unique_ptr<interpreter::COIInterface> kept) override { interpreter = std::move(kept); }

    double heightValue = 0.0;
    int bezierMode = 0;
    double metricB = 0.0;
    double metricC = 0.0;
    std::vector<std::unique_ptr<COutlines>> edited;
    std::vector<std::unique_ptr<COutlines>> objects;
    std::vector<std::unique_ptr<COutlines>> borders;
    std::unique_ptr<interpreter::COIInterface> interpreter;

private:
    char16_t m_character;
    CStitchParam m_params;
};

CRect2D BoundsOf(const std::vector<std::unique_ptr<COutlines>>& objects)
{
    // Starts from an inverted rectangle so that the first object sets all four sides. Both sides
    // of r enter each min and max because a rectangle may come with its sides swapped. An empty
    // list gives the inverted start values back.
    CRect2D all(1e300, -1e300, 1e300, -1e300);
    for (const auto& object : objects) {
        CRect2D r;
        object->GetBoundingRect(r, 0);
        all = CRect2D(std::min({all.left, r.left, r.right}), std::max({all.right, r.left, r.right}),
            std::min({all.top, r.top, r.bottom}), std::max({all.bottom, r.top, r.bottom}));
    }
    return all;
}

TEST(TrueTypeLetter, ALetterGetsItsObjectsBordersAndInterpreterFromTheFont)
{
    RegisterDesignCoreClasses();
    FakeLetter letter(u'A');
    ASSERT_EQ(
        CreateObjectsFromOutline(letter, nullptr, nullptr, nullptr, 0, nullptr, nullptr, 0, nullptr, LetterFeed::kNone),
        1);
    EXPECT_DOUBLE_EQ(letter.heightValue, 254.0) << "a letter is interpreted at least 254 units high";
    // Both lists must hold something before BoundsOf measures them below.
    ASSERT_FALSE(letter.objects.empty());
    ASSERT_FALSE(letter.borders.empty());
    ASSERT_NE(letter.interpreter, nullptr);
    EXPECT_GT(letter.metricC, 0.0) << "the advance";
    // The objects lie within the glyph's borders, a unit aside.
    const CRect2D glyph = BoundsOf(letter.borders);
    const CRect2D made = BoundsOf(letter.objects);
    EXPECT_GE(made.left, glyph.left - 1.0);
    EXPECT_LE(made.right, glyph.right + 1.0);
    EXPECT_GE(made.top, glyph.top - 1.0);
    EXPECT_LE(made.bottom, glyph.bottom + 1.0);
    EXPECT_GT(glyph.bottom - glyph.top, 150.0);
    StitchArray stitches;
    for (const auto& object : letter.objects) {
        object->GenerateStitches(1);
        stitches.insert(stitches.end(), object->Stitches().begin(), object->Stitches().end());
    }
    EXPECT_GT(stitches.size(), 100u);
    testing::RenderStitchArray("truetype-letter-A", stitches);
}

TEST(TrueTypeLetter, AQueryPlacesTheCharacterAndChangesNothing)
{
    FakeLetter letter(u'A');
    // The 1 passed before the result's address makes the call a query, and its return value is
    // then read as a set of placement bits.
    interpreter::OIPlacementResult placement;
    const int info = CreateObjectsFromOutline(letter, nullptr, nullptr, nullptr, 0, nullptr, nullptr, 1, &placement, 0);
    EXPECT_NE(info & interpreter::OIPlacementInfo::kKerning, 0) << "the font kerns";
    EXPECT_EQ(placement.outString, u"A");
    ASSERT_EQ(placement.nGlyphs, 1);
    // Glyph 0 is the missing-character glyph of a TrueType font, so any other index shows that the
    // font has the character.
    EXPECT_NE(placement.glyphs.front(), 0);
    EXPECT_GT(placement.dx.front(), 0);
    EXPECT_TRUE(letter.objects.empty());
    EXPECT_EQ(letter.interpreter, nullptr);
}

TEST(TrueTypeLetter, TheBorderFillHoldsEveryOutlineOfTheGlyph)
{
    RegisterDesignCoreClasses();
    FakeLetter letter(u'O');
    CreateObjectsFromOutline(
        letter, nullptr, nullptr, nullptr, LetterType::kBorderFill, nullptr, nullptr, 0, nullptr, 0);
    ASSERT_EQ(letter.objects.size(), 1u);
    // A borrowed view; letter.objects goes on owning the fill.
    auto* fill = dynamic_cast<CVectorFill*>(letter.objects.front().get());
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(ObjectContours(*fill).size(), 2u) << "the O and its counter";
    EXPECT_TRUE(letter.borders.empty());
}

TEST(TrueTypeLetter, AnEditedOutlineIsFedBackAndAnswered)
{
    RegisterDesignCoreClasses();
    FakeLetter letter(u'I');
    auto square = std::make_unique<CVectorFill>(nullptr);
    Contour contour;
    for (const CPoint2D p : {CPoint2D(0, 0), CPoint2D(40, 0), CPoint2D(40, 250), CPoint2D(0, 250)})
        contour.push_back({p, PointKind::Corner, {}, {}});
    square->SetContours({contour});
    letter.edited.push_back(std::move(square));
    // Entry and exit stand halfway along the two short sides, x = 20 of 40, so the stitching has
    // to run the full height of the outline.
    const CPoint2D entry(20, 0);
    const CPoint2D exit(20, 250);
    CreateObjectsFromOutline(
        letter, nullptr, &entry, &exit, 0, nullptr, nullptr, 0, nullptr, LetterFeed::kEditedOutline);
    ASSERT_FALSE(letter.objects.empty());
    const CRect2D made = BoundsOf(letter.objects);
    // The limits are the given outline, 0 to 40 by 0 to 250, widened by one unit. The height above
    // 200 rules out a result that covers just one end of it.
    EXPECT_GE(made.left, -1.0);
    EXPECT_LE(made.right, 41.0);
    EXPECT_GE(made.top, -1.0);
    EXPECT_LE(made.bottom, 251.0);
    EXPECT_GT(made.bottom - made.top, 200.0);
}

} // namespace
} // namespace corvantia
