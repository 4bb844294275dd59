/*
 * Checks that a lettering survives the layouts of older versions: its text, box, bend, stitch
 * functions and alphabet are compared before and after. Letterings come from the fixture's
 * MakeLettering or from FontLettering and ArchedLettering, and then take one of two paths.
 * MakeOlderLettering turns one into the older object in memory, whose letters, records and
 * envelope are looked at directly. SavedForOlderVersion instead writes a design holding it to an
 * archive, reads it back, and LetteringOf fetches the result. That second path takes the lettering
 * over, so whatever a test compares with has to be measured before the call.
 */
#include "lettering/LetteringFixture.h"

#include "geometry/transform/DistortionTransformation.h"
#include "lettering/object/Letter.h"
#include "lettering/object/OldLetter.h"
#include "lettering/object/OldLettering.h"
#include "objects/columns/TransGuide.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PngFile.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace corvantia::testing {
namespace {

/// The oldest older version, whose letterings are of layout 4, and the newest that reads layout 6.
constexpr int kOldestVersion = 0;
// Both constants are indexes for SetDownRevIndex, a different scale from the layout numbers 4 and
// 6 that the tests hand to MakeOlderLettering.
constexpr int kLastOlderLayoutVersion = 3;

// Ownership runs in one direction here: the builders hand out owned letterings,
// SavedForOlderVersion consumes one and returns an owned design, and LetteringOf only lends a
// pointer into that design. A test therefore keeps the design in a local for as long as it uses
// the lettering.
class DownLevelLettering : public LetteringFixture {
protected:
    /// A lettering in an installed TrueType font: its letters hold the columns and fills the font interpreter
    /// makes of the glyphs.
    std::unique_ptr<CLettering> FontLettering(const std::u16string& text, double rotation = 0)
    {
        auto lettering = std::make_unique<CLettering>(&defaults);
        CAlphabetIdentifier font;
        font.AlphabetName = "DejaVu Sans";
        font.AlphabetType = CAlphabetMap::trueTypeType;
        // Font, height and text are set between the two LockLayout calls. Rotation and stitch
        // generation follow the release, so they work on a lettering that has all three.
        lettering->LockLayout(true);
        lettering->SetAlphabet(font, false);
        lettering->SetHeight(200.0);
        lettering->SetText(text);
        lettering->LockLayout(false);
        if (rotation != 0)
            lettering->Rotate(rotation, nullptr);
        // Stitches are made last, after any rotation, so that stitch counts and drawings belong to
        // the turned letters.
        lettering->GenerateStitches(0);
        return lettering;
    }

    /// A lettering on the distortion baseline whose envelope arches its upper rail, turned by the rotation.
    std::unique_ptr<CLettering> ArchedLettering(const std::u16string& text, double rotation)
    {
        // Built without the rotation on purpose: the rails below are derived from an axis-parallel
        // box, and the finished arch is turned as a whole at the end. Passing the rotation here
        // would fit the rails to the box of a turned text.
        auto lettering = FontLettering(text);
        lettering->SetBaselineType(BaselineKind::Distortion);
        CRect2D box;
        lettering->GetBoundingRect(box, 0);
        // The sides of the box may come in either order, so min and max sort them before a margin
        // of 20 is added. A box from 0 to 400 across and 0 to 200 high gives left -20, right 420,
        // bottom -20 and top 220.
        const double left = std::min(box.left, box.right) - 20.0;
        const double right = std::max(box.left, box.right) + 20.0;
        const double bottom = std::min(box.top, box.bottom) - 20.0;
        const double top = std::max(box.top, box.bottom) + 20.0;
        DistortionEnvelope arch;
        // The middle point of the upper rail lies 150 above its ends, while the lower rail is a
        // straight line of two points. With the box of 0 to 400 by 0 to 200, the upper rail runs
        // (-20, 220), (200, 370), (420, 220).
        arch.firstRail = {{left, top}, {(left + right) / 2.0, top + 150.0}, {right, top}};
        arch.secondRail = {{left, bottom}, {right, bottom}};
        // The arguments go left, right, top, bottom. The top is that of the rail's ends, so the
        // rise of 150 is not part of the bounds.
        arch.bounds = CRect2D(left, right, top, bottom);
        lettering->ApplyDistortion(arch);
        if (rotation != 0)
            lettering->Rotate(rotation, nullptr);
        lettering->GenerateStitches(0);
        return lettering;
    }

    /// A design holding the lettering, written for the older version and read back.
    static std::unique_ptr<CDesign> SavedForOlderVersion(std::unique_ptr<CLettering> lettering, int version)
    {
        CDesign design;
        design.AddChild(std::move(lettering));
        CMemFile file;
        {
            // The inner scope ends the storing archive before Detach takes the bytes out of the
            // file, so the archive can no longer touch them.
            CArchive store(&file, CArchive::store);
            // The version has to be set before WriteObject, since it decides the layout in which
            // the design is written.
            store.SetDownRevIndex(version);
            store.WriteObject(&design);
            store.Flush();
        }
        // The detached bytes go into a second file object, so loading depends on nothing but what
        // was written.
        CMemFile readBack(file.Detach());
        CArchive load(&readBack, CArchive::load);
        return std::unique_ptr<CDesign>(load.ReadOwnedObjectOf<CDesign>());
    }

    /// The design written in the current layout and read back.
    static std::unique_ptr<CDesign> Reopened(const CDesign& design)
    {
        CMemFile file;
        {
            // No SetDownRevIndex call here, which is the one difference from the writing in
            // SavedForOlderVersion.
            CArchive store(&file, CArchive::store);
            store.WriteObject(&design);
            store.Flush();
        }
        CMemFile readBack(file.Detach());
        CArchive load(&readBack, CArchive::load);
        return std::unique_ptr<CDesign>(load.ReadOwnedObjectOf<CDesign>());
    }

    // Returns null for a null design, for one with no child or several, and for a single child of
    // another type. Callers assert on the pointer before using it, so a lettering that was split
    // up or read as something else fails there.
    static CLettering* LetteringOf(const CDesign* design)
    {
        if (!design || design->Children().size() != 1)
            return nullptr;
        return dynamic_cast<CLettering*>(design->Children().front().get());
    }

    // The codes keep the order of the letter's objects, which lets a test tell a trim before the
    // stitching from one after it.
    static std::vector<int> ObjectTypes(const COldLetter& letter)
    {
        std::vector<int> types;
        for (const auto& object : letter.Objects())
            types.push_back(object->ObjectType());
        return types;
    }

    // Gives one character per placed letter, in the order of m_letters, which is the sewing order.
    // Characters without a letter of their own, such as a space, do not show up, and a letter
    // lacking its record shows as a question mark.
    static std::u16string OlderOrder(const COldLettering& older)
    {
        std::u16string codes;
        for (const auto& letter : older.m_letters)
            codes.push_back(letter->GetRecord() ? letter->GetRecord()->m_character : u'?');
        return codes;
    }
};

/// Draws the stitches of two letterings side by side in CORVANTIA_RENDER_DIR, the first blue, the second red.
void RenderPair(const CLettering& before, const CLettering& after, const std::string& name)
{
    // Without the environment variable nothing is drawn, and the result of the test is the same
    // either way.
    const char* target = std::getenv("CORVANTIA_RENDER_DIR");
    if (!target)
        return;
    Picture picture(1200, 500, 0xffffffff);
    const auto draw = [&picture](const CLettering& lettering, double dx, std::uint32_t colour) {
        const CExpandedPoint* last = nullptr;
        for (const CExpandedPoint& stitch : lettering.Stitches()) {
            // A line is drawn from the previous stitch to this one as 41 evenly spaced dots, k /
            // 40 running from 0 to 1. The first stitch has no predecessor and draws nothing. Lines
            // longer than 40 pixels come out dotted.
            if (last)
                for (int k = 0; k <= 40; ++k) {
                    const CPoint2D p = last->GetPoint2D() + (stitch.GetPoint2D() - last->GetPoint2D()) * (k / 40.0);
                    // The lettering's y grows upwards and the picture's rows grow downwards, so y
                    // is subtracted. The origin lies at pixel (250, 350): the point (10, 100)
                    // lands on (260, 250), or on (810, 250) for the second lettering with its dx
                    // of 550.
                    const int px = static_cast<int>(250 + dx + p.x);
                    const int py = static_cast<int>(350 - p.y);
                    // Dots beyond the picture are dropped, so a large lettering is cropped.
                    if (picture.Contains(px, py))
                        picture.SetPixel(px, py, colour);
                }
            last = &stitch;
        }
    };
    draw(before, 0, 0xff2040c0u);
    draw(after, 550, 0xffc03020u);
    WritePng(picture, std::string(target) + "/" + name);
}

TEST_F(DownLevelLettering, AFontLetteringSavedForOlderVersionsComesBackWithTheSameStitchedLetters)
{
    for (const int version : {kOldestVersion, kLastOlderLayoutVersion}) {
        SCOPED_TRACE(version);
        auto lettering = FontLettering(u"Ab");
        const std::size_t stitches = lettering->Stitches().size();
        CRect2D before;
        ASSERT_TRUE(lettering->GetBoundingRect(before, 0));
        // A second lettering of the same text stands in for the first one in the picture, because
        // the first is moved into the design.
        const auto reference = FontLettering(u"Ab");

        const auto design = SavedForOlderVersion(std::move(lettering), version);
        CLettering* read = LetteringOf(design.get());
        ASSERT_NE(read, nullptr) << "the lettering comes back as a lettering";
        EXPECT_EQ(read->GetText(), u"Ab");
        const auto letters = Letters(*read);
        ASSERT_EQ(letters.size(), 2u);
        for (const CLetter* letter : letters) {
            EXPECT_TRUE(letter->HasOutlines()) << "letter " << static_cast<char>(letter->GetChar());
            EXPECT_NE(letter->GetOldLetter(), nullptr) << "it keeps its unbent older letter";
        }
        CRect2D after;
        ASSERT_TRUE(read->GetBoundingRect(after, 0));
        EXPECT_NEAR(after.left, before.left, 1.0);
        EXPECT_NEAR(after.right, before.right, 1.0);
        EXPECT_NEAR(after.top, before.top, 1.0);
        EXPECT_NEAR(after.bottom, before.bottom, 1.0);
        // The oldest versions sew a column entered inside it as pieces, with runs beneath the satin.
        EXPECT_NEAR(static_cast<double>(read->Stitches().size()), static_cast<double>(stitches), stitches * 0.1);
        // The version is part of the name, so the two passes write two pictures.
        RenderPair(*reference, *read, "older-lettering-" + std::to_string(version) + ".png");
    }
}

TEST_F(DownLevelLettering, ColourChangesAndTrimsGoToTheLetterTheySewBefore)
{
    constexpr int kChange = ObjectTypeCode::kColorChange;
    constexpr int kTrim = ObjectTypeCode::kTrim;
    constexpr int kWalk = ObjectTypeCode::kWalk;
    // The letter is an index into m_letters, thus a place in the sewing order and not in the text.
    // The types are the objects expected in that letter, in order.
    struct Case {
        std::u16string text;
        int order;
        std::size_t letter;
        std::vector<int> types;
    };
    // The caret becomes a colour change and U+00A4 a trim; neither makes a letter, so each text
    // has two. The fixture's A has two walks and its B one. From right to left "^AB" sews B, then
    // A, then the caret, so the change closes A at index 1. In "AB^" no letter follows, and the
    // change closes B.
    const Case cases[] = {
        {u"^AB", LetterOrder::LeftToRight, 0, {kChange, kWalk, kWalk}},
        {u"^AB", LetterOrder::RightToLeft, 1, {kWalk, kWalk, kChange}},
        {u"\u00A4AB", LetterOrder::LeftToRight, 0, {kTrim, kWalk, kWalk}},
        {u"A\u00A4B", LetterOrder::LeftToRight, 1, {kTrim, kWalk}},
        {u"A\u00A4B", LetterOrder::RightToLeft, 0, {kWalk, kTrim}},
        {u"AB^", LetterOrder::LeftToRight, 1, {kWalk, kChange}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()) + " order " + std::to_string(c.order));
        auto lettering = MakeLettering(c.text);
        lettering->SetHorizontalStitchOrder(c.order);
        const auto older = lettering->MakeOlderLettering(6);
        // Asserted and not merely expected, because the next line indexes the letters.
        ASSERT_EQ(older->m_letters.size(), 2u);
        EXPECT_EQ(ObjectTypes(*older->m_letters[c.letter]), c.types);
    }
}

TEST_F(DownLevelLettering, AColourChangeOrTrimOfTheTextIsSewnOnceWhenReadBack)
{
    for (const auto& [text, function] :
        {std::pair{u"A^B", ExpandedFunction::ColorChange}, std::pair{u"A\u00A4B", ExpandedFunction::Trim}}) {
        SCOPED_TRACE(function);
        auto lettering = MakeLettering(text);
        const auto count = [function](const CLettering& sewn) {
            return std::count_if(sewn.Stitches().begin(), sewn.Stitches().end(),
                [function](const CExpandedPoint& stitch) { return stitch.GetFunctionCode() == function; });
        };
        // Counted before the lettering is moved away. At least one is demanded, as otherwise a
        // function lost on both sides would pass as zero equal to zero.
        const auto expected = count(*lettering);
        ASSERT_GE(expected, 1);
        const auto design = SavedForOlderVersion(std::move(lettering), kOldestVersion);
        const CLettering* read = LetteringOf(design.get());
        ASSERT_NE(read, nullptr);
        // Equality catches both failures: a function lost on the way, and one sewn twice because
        // it is present in the text as well as among a letter's objects.
        EXPECT_EQ(count(*read), expected);
    }
}

TEST_F(DownLevelLettering, LettersGoInTheOrderTheOrderFlagsAsk)
{
    struct Case {
        std::u16string text;
        int order;
        std::u16string sewn;
    };
    // Centre out starts at index length / 2, goes on to the right end, then returns from the
    // centre to the left. "ABCDE" starts at index 2 and gives C, D, E, B, A; "ABCD" also starts at
    // 2 and gives C, D, B, A. The space in "AB C" leaves no letter behind.
    const Case cases[] = {
        {u"AB", LetterOrder::RightToLeft, u"BA"},
        {u"ABCDE", LetterOrder::CentreOut, u"CDEBA"},
        {u"ABCD", LetterOrder::CentreOut, u"CDBA"},
        {u"AB C", LetterOrder::LeftToRight, u"ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        auto lettering = MakeLettering(c.text);
        lettering->SetHorizontalStitchOrder(c.order);
        const auto older = lettering->MakeOlderLettering(6);
        EXPECT_EQ(OlderOrder(*older), c.sewn);
        // Placed and unbent letters are parallel lists: the same index means the same character in
        // both.
        ASSERT_EQ(older->m_unbentLetters.size(), older->m_letters.size());
        for (std::size_t i = 0; i < older->m_letters.size(); ++i) {
            CLtr* record = older->m_letters[i]->GetRecord();
            ASSERT_NE(record, nullptr);
            // These compare addresses, not contents: a record has to point at the very objects
            // that the two lists hold.
            EXPECT_EQ(record->m_pPlaced, older->m_letters[i].get());
            EXPECT_EQ(record->m_pUnbent, older->m_unbentLetters[i].get());
        }
    }
}

TEST_F(DownLevelLettering, EveryCharacterHasItsRecordAndAMonogramKeepsThreeLetters)
{
    auto lettering = MakeLettering(u"AB\nC");
    const auto older = lettering->MakeOlderLettering(4);
    EXPECT_EQ(older->m_text, "AB\r\nC") << "line breaks are carriage return and line feed";
    // The line break counts as two characters, so the records are A, B, carriage return, line feed
    // and C. C is thus record 4 but placed letter 2, and record 2, the carriage return, has no
    // placed letter.
    ASSERT_EQ(older->m_records.size(), 5u);
    EXPECT_EQ(older->m_records[4]->m_character, u'C');
    EXPECT_EQ(older->m_records[4]->m_pPlaced, older->m_letters[2].get());
    EXPECT_EQ(older->m_records[2]->m_pPlaced, nullptr);
    const CLtr& a = *older->m_records[0];
    EXPECT_GT(a.m_width, 0.0);
    // This is a lower bound only: the advance may fall short of the width, but by less than 40.
    EXPECT_GT(a.m_advanceX, a.m_width - 2 * 20.0) << "the advance is the letter's width and spacing";
    EXPECT_NE(older->m_envelope, nullptr) << "every conversion makes an envelope";

    // Four letters go in and the fourth is left out, even in layout 6.
    auto monogram = MakeLettering(u"ABCD");
    monogram->SetMonogramMode(true);
    EXPECT_EQ(OlderOrder(*monogram->MakeOlderLettering(6)), u"ABC");

    // Spaces alone give no letters, and without letters there is no envelope either.
    auto blank = MakeLettering(u"  ");
    const auto empty = blank->MakeOlderLettering(6);
    EXPECT_TRUE(empty->m_letters.empty());
    EXPECT_EQ(empty->m_envelope, nullptr);
    EXPECT_EQ(empty->m_start, CPoint2D(0, 0)) << "nothing to stand for, nothing moved";
}

TEST_F(DownLevelLettering, ATurnedLetteringKeepsItsTurnInTheOlderLayout)
{
    auto lettering = FontLettering(u"H", 0.5);
    CRect2D before;
    ASSERT_TRUE(lettering->GetBoundingRect(before, 0));
    // The conversion runs on the lettering itself, not on a copy, which is why its box is measured
    // again at the end of the test.
    const auto older = lettering->MakeOlderLettering(6);
    EXPECT_DOUBLE_EQ(older->m_rotation, lettering->GetPlacement().GetRotation());
    ASSERT_EQ(older->m_letters.size(), 1u);
    CRect2D placed;
    ASSERT_TRUE(older->m_letters[0]->GetBoundingRect(placed));
    EXPECT_NEAR(placed.left, before.left, 3.0);
    EXPECT_NEAR(placed.right, before.right, 3.0);
    // The older letter's top is already its larger y, while the lettering's box may hold its two y
    // values in either order.
    EXPECT_NEAR(placed.top, std::max(before.top, before.bottom), 3.0);
    CRect2D unbent;
    ASSERT_TRUE(older->m_unbentLetters[0]->GetBoundingRect(unbent));
    // Turning an H widens its box, so the unbent letter has to be the narrower of the two.
    EXPECT_LT(unbent.right - unbent.left, placed.right - placed.left) << "the unbent letter stands upright";

    CRect2D after;
    ASSERT_TRUE(lettering->GetBoundingRect(after, 0));
    EXPECT_NEAR(after.left, before.left, 1e-6) << "the lettering itself is left as it was";
}

// A lettering bent by its envelope goes to the older layout as its straight letters and an envelope of its rails:
// the older envelope bends them as the lettering shows them, turned or not, and in a file of the older version.
TEST_F(DownLevelLettering, ABentLetteringGivesTheOlderLayoutItsStraightLettersAndItsEnvelope)
{
    for (const double rotation : {0.0, 0.4}) {
        SCOPED_TRACE(rotation);
        auto lettering = ArchedLettering(u"HIH", rotation);
        // These pointers belong to the lettering and dangle once it has been handed to
        // SavedForOlderVersion, whose design is destroyed on return.
        std::vector<CLetter*> letters;
        lettering->GetLetters(letters);

        const auto older = lettering->MakeOlderLettering(6);
        ASSERT_NE(older->m_envelope, nullptr);
        // List 2 of the envelope holds the upper rail. Two points would be a mere straight line
        // between its ends, so more than two are needed to carry the arch.
        EXPECT_GT(older->m_envelope->OutlinePoints(2).size(), 2u) << "the upper rail keeps its bend";
        ASSERT_EQ(older->m_letters.size(), 3u);
        for (std::size_t i = 0; i < letters.size(); ++i) {
            CRect2D shown;
            ASSERT_TRUE(letters[i]->GetBoundingRect(shown, 0));
            CRect2D placed;
            ASSERT_TRUE(older->m_letters[i]->GetBoundingRect(placed));
            EXPECT_NEAR(placed.left, std::min(shown.left, shown.right), 4.0) << i;
            EXPECT_NEAR(placed.top, std::max(shown.top, shown.bottom), 4.0) << i;
            EXPECT_NEAR(placed.bottom, std::min(shown.top, shown.bottom), 4.0) << i;
        }
        // Beneath the arch the middle letter reaches higher than the first. Before bending, both
        // tops have to be level.
        CRect2D middle;
        CRect2D first;
        ASSERT_TRUE(older->m_unbentLetters[1]->GetBoundingRect(middle));
        ASSERT_TRUE(older->m_unbentLetters[0]->GetBoundingRect(first));
        if (rotation == 0)
            EXPECT_NEAR(middle.top, first.top, 1.0) << "the unbent letters stand straight";

        // Taken now because the next statement gives the lettering away, and the letters with it.
        CRect2D shownMiddle;
        ASSERT_TRUE(letters[1]->GetBoundingRect(shownMiddle, 0));
        const std::unique_ptr<CDesign> read = SavedForOlderVersion(std::move(lettering), kLastOlderLayoutVersion);
        CLettering* back = LetteringOf(read.get());
        ASSERT_NE(back, nullptr);
        std::vector<CLetter*> readLetters;
        back->GetLetters(readLetters);
        ASSERT_EQ(readLetters.size(), 3u);
        CRect2D readMiddle;
        ASSERT_TRUE(readLetters[1]->GetBoundingRect(readMiddle, 0));
        EXPECT_NEAR(std::max(readMiddle.top, readMiddle.bottom), std::max(shownMiddle.top, shownMiddle.bottom), 4.0);
    }
}

TEST_F(DownLevelLettering, OnlyTheLayoutsOlderVersionsReadAreWritten)
{
    auto lettering = MakeLettering(u"AB");
    const auto older = lettering->MakeOlderLettering(6);
    // These are layout numbers, not version indexes: 1 and 3 lie below layout 4, and 7 lies above
    // layout 6. A new file and archive for each one keeps a failed write from affecting the next.
    for (const std::uint32_t schema : {1u, 3u, 7u}) {
        CMemFile file;
        CArchive store(&file, CArchive::store);
        EXPECT_THROW(older->WriteRecord(store, schema), CArchiveException) << schema;
    }
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST_F(DownLevelLettering, TheOldestLayoutsSewAColumnEnteredInsideItAsPieces)
{
    auto lettering = FontLettering(u"b");
    // Both conversions start from the same lettering, so a difference in the number of objects
    // comes from the layout alone. Layout 6 keeps one object for each of the letter's own, while
    // layout 4 splits some and ends up with more.
    const auto whole = lettering->MakeOlderLettering(6);
    const auto pieces = lettering->MakeOlderLettering(4);
    ASSERT_EQ(whole->m_letters.size(), 1u);
    ASSERT_EQ(pieces->m_letters.size(), 1u);
    EXPECT_EQ(whole->m_letters[0]->Objects().size(), Letters(*lettering)[0]->GetObjects().size());
    EXPECT_GT(pieces->m_letters[0]->Objects().size(), whole->m_letters[0]->Objects().size());
}

/// The box of the lettering, its larger y on top.
CRect2D UprightBox(CLettering& lettering)
{
    // Upright refers to the order of the y values only: a turned lettering still gives the box
    // around its turned shape. If there is no box, a default rectangle is returned.
    CRect2D box;
    if (!lettering.GetBoundingRect(box, 0))
        return {};
    return {std::min(box.left, box.right), std::max(box.left, box.right), std::max(box.top, box.bottom),
        std::min(box.top, box.bottom)};
}

void ExpectSameBox(const CRect2D& box, const CRect2D& expected, double tolerance, const char* after)
{
    // The trace names the step, since a failure inside this helper would otherwise report the same
    // lines for each caller.
    SCOPED_TRACE(after);
    EXPECT_NEAR(box.left, expected.left, tolerance);
    EXPECT_NEAR(box.right, expected.right, tolerance);
    EXPECT_NEAR(box.top, expected.top, tolerance);
    EXPECT_NEAR(box.bottom, expected.bottom, tolerance);
}

// A lettering read from a file of an older version holds letters that the older layout placed; its own layout
// must place them again at the same size and in the same place, whether it was turned or not.
TEST_F(DownLevelLettering, AnOlderLetteringKeepsItsSizeAndPlaceThroughItsLayoutsAndSaves)
{
    for (const double rotation : {0.0, 0.5}) {
        SCOPED_TRACE(rotation);
        // Moving the lettering off its starting place makes the position count: a layout that put
        // the letters back where they were first made would miss the expected box.
        CAffineTransformation move;
        move.Translate(300, -200);
        auto lettering = FontLettering(u"HIH", rotation);
        lettering->Transform(move, 0);
        const CRect2D before = UprightBox(*lettering);
        // A new lettering of the longer text, turned and moved alike, supplies the box expected
        // after retyping.
        auto retyped = FontLettering(u"HIHI", rotation);
        retyped->Transform(move, 0);

        const std::unique_ptr<CDesign> read = SavedForOlderVersion(std::move(lettering), kLastOlderLayoutVersion);
        CLettering* back = LetteringOf(read.get());
        ASSERT_NE(back, nullptr);
        ExpectSameBox(UprightBox(*back), before, 1.0, "read");
        // Reading alone could keep the stored letters as they are. Laying them out again shows
        // whether the height, rotation and position that were read lead to the same box.
        back->KernAndConnectLetters();
        ExpectSameBox(UprightBox(*back), before, 1.0, "laid out");
        // FontLettering had set this same height, so giving it again must change nothing. A
        // lettering read back with another idea of its size would grow or shrink here.
        back->SetHeight(200.0);
        back->SetSlantAngle(0.0);
        ExpectSameBox(UprightBox(*back), before, 1.0, "its own height given again");

        // What is saved is the design after these changes, this time in the current layout.
        const std::unique_ptr<CDesign> reopened = Reopened(*read);
        CLettering* again = LetteringOf(reopened.get());
        ASSERT_NE(again, nullptr);
        again->KernAndConnectLetters();
        ExpectSameBox(UprightBox(*again), before, 1.0, "saved and reopened");

        // New text stands where the old text stood, at the size of a new lettering.
        again->SetText(u"HIHI");
        ExpectSameBox(UprightBox(*again), UprightBox(*retyped), 2.0, "retyped");
    }
}

/// The tops of the lettering's letters in its own upright space, in text order.
std::vector<double> LetterTops(const CLettering& lettering)
{
    // The inverse of the placement takes points back to the space before turning and moving, so
    // tops can be compared between letters even when the text is turned.
    CAffineTransformation upright = lettering.GetPlacement();
    upright.Invert();
    std::vector<CLetter*> letters;
    lettering.GetLetters(letters);
    std::vector<double> tops;
    for (CLetter* letter : letters) {
        // A letter without outline points keeps this starting value, which would show up as a huge
        // difference in the comparisons.
        double top = -1e9;
        // The topmost point is sought over outline lists 0 to 2 of each of the letter's objects,
        // so it is the outline that counts and not the stitches.
        for (const auto& object : letter->GetObjects())
            for (int list = 0; list < 3; ++list)
                for (const DigitizePt& point : object->OutlinePoints(list)) {
                    CPoint2D p = point.GetPoint();
                    upright.TransformPoint(p);
                    top = std::max(top, p.y);
                }
        tops.push_back(top);
    }
    return tops;
}

void ExpectArched(const CLettering& lettering, const char* after)
{
    SCOPED_TRACE(after);
    EXPECT_EQ(lettering.Params().BaselineType, BaselineKind::Distortion);
    EXPECT_TRUE(lettering.KeepsEnvelope());
    // Straight, the letters of "HIH" all reach one height.
    const std::vector<double> tops = LetterTops(lettering);
    // An empty list has no smallest or largest element to dereference below. The assertion leaves
    // this helper only; the calling test goes on.
    ASSERT_FALSE(tops.empty());
    const auto [low, high] = std::minmax_element(tops.begin(), tops.end());
    // The limit of 10 lies well above the tolerance of 4 used for comparing tops, so small
    // deviations do not pass for a bend.
    EXPECT_GT(*high - *low, 10.0) << "the letters stand bent";
}

void ExpectSameTops(const std::vector<double>& tops, const std::vector<double>& expected, const char* after)
{
    SCOPED_TRACE(after);
    // Letters are compared by index, so the counts have to agree before the loop runs.
    ASSERT_EQ(tops.size(), expected.size());
    for (std::size_t i = 0; i < tops.size(); ++i)
        EXPECT_NEAR(tops[i], expected[i], 4.0) << "letter " << i;
}

// An older lettering whose envelope bends its letters becomes a lettering on the distortion baseline, so that the
// bend lasts through its layouts, new text and saves, turned or not.
TEST_F(DownLevelLettering, AnOlderLetteringBentByItsEnvelopeKeepsItsBendThroughItsLayouts)
{
    for (const double rotation : {0.0, 0.4}) {
        SCOPED_TRACE(rotation);
        auto lettering = ArchedLettering(u"HIH", rotation);
        // Box and tops are both taken before the save, which consumes the lettering.
        const CRect2D before = UprightBox(*lettering);
        const std::vector<double> tops = LetterTops(*lettering);

        const std::unique_ptr<CDesign> read = SavedForOlderVersion(std::move(lettering), kLastOlderLayoutVersion);
        CLettering* back = LetteringOf(read.get());
        ASSERT_NE(back, nullptr);
        ExpectArched(*back, "read");
        ExpectSameBox(UprightBox(*back), before, 4.0, "read");
        ExpectSameTops(LetterTops(*back), tops, "read");
        // A bend that existed only in the letters as read would be lost here, where they are
        // placed anew. It lasts only if the baseline and envelope came back too.
        back->KernAndConnectLetters();
        ExpectArched(*back, "laid out");
        ExpectSameTops(LetterTops(*back), tops, "laid out");

        const std::unique_ptr<CDesign> reopened = Reopened(*read);
        CLettering* again = LetteringOf(reopened.get());
        ASSERT_NE(again, nullptr);
        again->KernAndConnectLetters();
        ExpectSameTops(LetterTops(*again), tops, "saved and reopened");
        // Five letters now share the envelope that held three. The tops no longer match letter by
        // letter, so the arch is checked in general and the width against the old box.
        again->SetText(u"HIHIH");
        ExpectArched(*again, "retyped");
        const CRect2D retyped = UprightBox(*again);
        EXPECT_NEAR(retyped.left, before.left, 4.0) << "the new text fills the envelope";
        EXPECT_NEAR(retyped.right, before.right, 4.0);
    }
}

// An envelope that only turns, scales or shears its rectangle leaves the letters straight.
TEST_F(DownLevelLettering, AnOlderLetteringWhoseEnvelopeDoesNotBendStaysStraight)
{
    auto lettering = FontLettering(u"HIH", 0.4);
    // Even a lettering that is only turned gets an envelope, so its presence says nothing about a
    // bend; EnvelopeBends tells the two apart.
    const auto older = lettering->MakeOlderLettering(6);
    ASSERT_NE(older->m_envelope, nullptr);
    EXPECT_FALSE(older->EnvelopeBends());
    const std::unique_ptr<CDesign> read = SavedForOlderVersion(std::move(lettering), kLastOlderLayoutVersion);
    const CLettering* back = LetteringOf(read.get());
    ASSERT_NE(back, nullptr);
    // Were the turned rectangle taken for a bend, the lettering would come back on the distortion
    // baseline with an envelope to keep.
    EXPECT_EQ(back->Params().BaselineType, BaselineKind::Straight);
    EXPECT_FALSE(back->KeepsEnvelope());
}
} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

// Older versions knew fonts and alphabets of the oldest form only. A lettering of an OFA alphabet saved for them
// comes back with that alphabet, so that letters made again, as after new text, still come from it.
TEST_F(DownLevelLettering, ALetteringOfAnOfaAlphabetKeepsItsAlphabetThroughAnOlderVersion)
{
    for (int version : {kOldestVersion, kLastOlderLayoutVersion}) {
        SCOPED_TRACE(version);
        auto design = SavedForOlderVersion(MakeLettering(u"AB"), version);
        CLettering* read = LetteringOf(design.get());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetCommonAlphabet().AlphabetName, "Fixture");
        EXPECT_EQ(read->GetCommonAlphabet().Kind(), CAlphabetMap::ofaType);
        // E was not in the saved text, so no letter in the file can supply it: it has to come from
        // the alphabet named above. With the alphabet lost, it would be missing or the count would
        // fall below 3.
        read->SetText(u"ABE");
        read->GenerateStitches(0);
        EXPECT_EQ(read->GetMissingCharacters(), u"");
        EXPECT_EQ(read->CountLetters(true), 3);
        EXPECT_FALSE(read->Stitches().empty());
    }
}

} // namespace
} // namespace corvantia::testing
