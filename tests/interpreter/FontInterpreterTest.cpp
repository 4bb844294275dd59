/*
 * Runs the font interpreter through COIInterface with DejaVu Sans and checks the node lists,
 * archive round trip and placement results that come back. Letter builds an interface and calls
 * InitFont in one step, and Nodes and Count turn the linked output lists into something an
 * assertion can index or total. A list from GetControlPoints or GetBorders belongs to the test,
 * which ends its use with FreeOutputList, so reads of the nodes have to come before that call.
 * Expected hole counts, kerning and ligatures depend on that one face.
 */
#include "OutlineFixtures.h"
#include "RenderOutlines.h"
#include "interpreter/font/Velbrim.h"
#include "interpreter/interface/ArchiveVersion.h"
#include "interpreter/interface/InterpreterClasses.h"
#include "interpreter/interface/OIInterface.h"
#include "interpreter/interface/OIOutput.h"
#include "interpreter/interface/OIParams.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvantia::interpreter {
namespace {

constexpr double kLetterHeight = 400.0; // 40 mm
// Design units are tenths of a millimetre, 254 to the inch, and a point is 1/72 inch, so the
// factor is 72/254. A height of 400 comes to about 113.4 points.
constexpr double kToPoints = 0.28346456692913385;

// The vector borrows the nodes and is invalid once the list is freed. A null head gives an empty
// vector.
std::vector<const OIOutputStruct*> Nodes(const OIOutputStruct* head)
{
    std::vector<const OIOutputStruct*> nodes;
    for (const OIOutputStruct* n = head; n; n = n->next)
        nodes.push_back(n);
    return nodes;
}

// The head node is counted too if it has the wanted kind.
int Count(const OIOutputStruct* head, int kind)
{
    int count = 0;
    for (const OIOutputStruct* n : Nodes(head))
        count += n->kind == kind ? 1 : 0;
    return count;
}

// Keeps the InitFont result for the test to assert, because gtest's fatal assertions cannot be
// used in a constructor.
struct Letter {
    COIInterface oi;
    int result = 0;
    explicit Letter(char16_t c)
    {
        double height = kLetterHeight;
        result = oi.InitFont("DejaVu Sans", c, 0, height, 0, 1, 0, nullptr, nullptr, nullptr, nullptr, 0, nullptr, -1);
    }
    // Needs a successful InitFont: the cast to a reference throws std::bad_cast if the interpreter
    // is of another class.
    CVelbrim& Font() { return dynamic_cast<CVelbrim&>(*oi.FontInterpreter()); }
};

TEST(FontInterpreter, LettersBecomeControlPointsInsideTheirGlyphs)
{
    for (const char16_t c : {u'O', u'A', u'8'}) {
        SCOPED_TRACE(static_cast<char>(c));
        Letter letter(c);
        ASSERT_EQ(letter.result, 1);
        ASSERT_TRUE(letter.oi.IsFontType());
        CGlyphObject* glyph = letter.Font().FindGlyph(0);
        ASSERT_NE(glyph, nullptr);
        const COutlinePoints& outline = glyph->m_Processor.m_Outline;
        OIOutputStruct* list = letter.oi.GetControlPoints(nullptr, 0);
        EXPECT_EQ(list->kind, OIKind::kFontHead);
        EXPECT_EQ(Count(list, OIKind::kCharacter), 1);
        int points = 0;
        int outside = 0;
        for (const OIOutputStruct* n : Nodes(list->next)) {
            if (n->kind != OIKind::kPoint && n->kind != OIKind::kSmoothPoint)
                continue;
            ++points;
            // The list is in design units and the outline in points, so a node at (100, 200) is
            // probed near (28.35, 56.69).
            const double x = n->x * kToPoints;
            const double y = n->y * kToPoints;
            bool inside = outline.PointInShape(x, y) != 0;
            // On the border within a unit counts as inside.
            for (const double dx : {-1.0, 1.0})
                for (const double dy : {-1.0, 1.0})
                    inside = inside || outline.PointInShape(x + dx, y + dy) != 0;
            outside += inside ? 0 : 1;
        }
        // Without a lower bound an empty list would pass, since outside would stay 0.
        EXPECT_GT(points, 20);
        EXPECT_EQ(outside, 0);
        // Takes the list, so it has to run before the list is freed.
        testing::RenderControlPoints(outline, list, std::string("letter-") + static_cast<char>(c));
        FreeOutputList(list);
    }
}

TEST(FontInterpreter, LettersLowerThanAPointAreStillMade)
{
    // Heights under 254/72 design units round to a size of no points.
    for (const double low : {3.0, 1.0, 0.2}) {
        // These heights come to about 0.85, 0.28 and 0.06 points, all below one whole point.
        SCOPED_TRACE(low);
        COIInterface oi;
        double height = low;
        ASSERT_EQ(
            oi.InitFont("DejaVu Sans", u'A', 0, height, 0, 1, 0, nullptr, nullptr, nullptr, nullptr, 0, nullptr, -1),
            1);
        OIOutputStruct* list = oi.GetControlPoints(nullptr, 0);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(Count(list, OIKind::kCharacter), 1);
        FreeOutputList(list);
    }
}

TEST(FontInterpreter, BordersListEachHoleAfterItsOutline)
{
    struct Case {
        char16_t c;
        int outlines;
        int holes;
        // True where at least one curve handle is expected; A and l consist of straight edges.
        bool curved;
    };
    for (const Case& k :
        {Case{u'O', 1, 1, true}, Case{u'A', 1, 1, false}, Case{u'8', 1, 2, true}, Case{u'l', 1, 0, false}}) {
        SCOPED_TRACE(static_cast<char>(k.c));
        Letter letter(k.c);
        ASSERT_EQ(letter.result, 1);
        OIOutputStruct* borders = letter.oi.GetBorders(0);
        ASSERT_NE(borders, nullptr);
        EXPECT_EQ(Count(borders, OIKind::kOutlineStart), k.outlines);
        EXPECT_EQ(Count(borders, OIKind::kHoleStart), k.holes);
        // The outer outline comes first; holes follow it.
        const std::vector<const OIOutputStruct*> nodes = Nodes(borders);
        // Fatal, because nodes[1] and nodes[2] are read next.
        ASSERT_GT(nodes.size(), 2u);
        EXPECT_EQ(nodes[1]->kind, OIKind::kCharacter);
        EXPECT_EQ(nodes[2]->kind, OIKind::kOutlineStart);
        EXPECT_EQ(Count(borders, OIKind::kCurveHandle) > 0, k.curved);
        FreeOutputList(borders);
    }
}

TEST(FontInterpreter, ASpaceMovesThePenAndWritesNoCharacter)
{
    Letter space(u' ');
    ASSERT_EQ(space.result, 1);
    OIOutputStruct* list = space.oi.GetControlPoints(nullptr, 0);
    EXPECT_EQ(Count(list, OIKind::kCharacter), 0);
    FreeOutputList(list);
    double advance = 0.0;
    double height = kLetterHeight;
    COIInterface oi;
    // Letter passes null for the advance, so a second interface is set up with a pointer to
    // receive it.
    oi.InitFont("DejaVu Sans", u' ', 0, height, 0, 1, 0, nullptr, nullptr, &advance, nullptr, 0, nullptr, -1);
    EXPECT_GT(advance, 0.0);
}

TEST(FontInterpreter, AnEmptyLetterHasOneEntryAndExit)
{
    CVelbrim font;
    FontRequest request;
    request.nPointSize = 30;
    double size = 100;
    EXPECT_EQ(font.CreateFromFont(request, size, 0, 0, CVelbrim::kEmptyLetter, nullptr), 1);
    EXPECT_TRUE(font.m_Glyphs.empty());
    // The line advance follows the point size of 30, not the size argument of 100.
    EXPECT_EQ(font.m_nLineAdvance, 30);
    ASSERT_EQ(font.m_aEntry.size(), 1u);
    EXPECT_EQ(font.m_aEntry[0].x, 0.0);
    ASSERT_EQ(font.m_aExit.size(), 1u);
}

TEST(FontInterpreter, ALetterStoredAtVersionFourReloadsToEqualBordersAndControlPoints)
{
    Letter letter(u'A');
    ASSERT_EQ(letter.result, 1);
    RegisterInterpreterClasses();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        letter.oi.Serialize(ar, 4);
        // Moves buffered bytes into the file before Bytes() is read below.
        ar.Flush();
    }
    // Starts with no interpreter; loading has to create one of the stored class.
    COIInterface loaded;
    CMemFile in(file.Bytes());
    CArchive ar(&in, CArchive::load);
    loaded.Serialize(ar, 4);
    ASSERT_TRUE(loaded.IsFontType());
    // Takes over both lists and frees them, so callers pass fresh results. Coordinates are
    // compared exactly, without a tolerance.
    const auto expectEqual = [](OIOutputStruct* a, OIOutputStruct* b, bool positions) {
        const std::vector<const OIOutputStruct*> before = Nodes(a);
        const std::vector<const OIOutputStruct*> after = Nodes(b);
        ASSERT_EQ(before.size(), after.size());
        for (std::size_t k = 0; k < before.size(); ++k) {
            EXPECT_EQ(before[k]->kind, after[k]->kind) << k;
            if (positions) {
                EXPECT_EQ(before[k]->x, after[k]->x) << k;
                EXPECT_EQ(before[k]->y, after[k]->y) << k;
            }
        }
        FreeOutputList(a);
        FreeOutputList(b);
    };
    expectEqual(letter.oi.GetBorders(0), loaded.GetBorders(0), true);
    expectEqual(letter.oi.GetControlPoints(nullptr, 0), loaded.GetControlPoints(nullptr, 0), true);
    CGlyphObject* a = letter.Font().FindGlyph(0);
    CGlyphObject* b = dynamic_cast<CVelbrim&>(*loaded.FontInterpreter()).FindGlyph(0);
    ASSERT_TRUE(a && b);
    // Columns and junctions are compared by number, not by content.
    EXPECT_EQ(a->m_Processor.m_Columns.size(), b->m_Processor.m_Columns.size());
    EXPECT_EQ(a->m_Processor.m_Junctions.size(), b->m_Processor.m_Junctions.size());
}

TEST(FontInterpreter, APlacementQueryShapesTheTextAndBuildsNoGlyph)
{
    // "AV" kerns in DejaVu Sans, and "fi" joins into one ligature glyph.
    const std::u16string text = u"AVfi";
    OIPlacementResult placement;
    OITrueTypeParams params;
    params.pPlacementText = &text;
    params.pPlacementResult = &placement;
    COIInterface oi;
    double height = kLetterHeight;
    // With placement parameters the result is read as flag bits, not as the 1 expected of a built
    // letter.
    const int info
        = oi.InitFont("DejaVu Sans", u'A', 0, height, 0, 1, 0, nullptr, nullptr, nullptr, nullptr, 0, &params, -1);
    EXPECT_NE(info & OIPlacementInfo::kKerning, 0);
    EXPECT_EQ(placement.outString, text);
    ASSERT_EQ(placement.order.size(), text.size() + 1);
    EXPECT_EQ(placement.nMaxFit, 4);
    // Three glyphs if f and i join, four if the face keeps them apart; both are accepted.
    ASSERT_GE(placement.nGlyphs, 3);
    EXPECT_LE(placement.nGlyphs, 4);
    // Carets run left to right; a character joined into a ligature shares the glyph before it.
    for (std::size_t c = 1; c < text.size(); ++c)
        EXPECT_GE(placement.caretPos[c], placement.caretPos[c - 1]);
    // With the ligature, i refers to the same glyph as f, so the entries for characters 2 and 3
    // are equal.
    if (placement.nGlyphs == 3)
        EXPECT_EQ(placement.order[3], placement.order[2]);
    // Kerning draws V closer to A than a second A stands.
    const std::u16string twice = u"AA";
    OIPlacementResult plain;
    params.pPlacementText = &twice;
    params.pPlacementResult = &plain;
    COIInterface other;
    other.InitFont("DejaVu Sans", u'A', 0, height, 0, 1, 0, nullptr, nullptr, nullptr, nullptr, 0, &params, -1);
    EXPECT_LT(placement.caretPos[1], plain.caretPos[1]);
    OIOutputStruct* list = oi.GetControlPoints(nullptr, 0);
    EXPECT_EQ(Count(list, OIKind::kCharacter), 0) << "no glyph was built";
    FreeOutputList(list);
}

} // namespace
} // namespace corvantia::interpreter
