/*
 * Tests a cross-stitch object whose grid cells hold coloured legs, and the stitches sewn from
 * them. Painting or reading text fills the cells, GenerateCrossStitches turns them into stitches,
 * and later steps transform, distort, archive, split, draw or write the result. Cells are indexed
 * from the grid's own first column and row, while the range gives absolute numbers, and much of
 * the checking depends on keeping the two apart. Colour numbers start at 1, and number n takes
 * entry n - 1 of the colour list. Small helpers build grids and reduce cells or stitches to values
 * that can be compared.
 */
#include "objects/special/CrossStitchWalk.h"
#include "geometry/transform/DistortionTransformation.h"
#include "objects/ArchiveHelpers.h"
#include "objects/ScriptedEditView.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/OutputSinks.h"
#include "objects/core/StatusInfo.h"
#include "objects/core/ties/TieBuilder.h"
#include "objects/editing/OutlineEdit.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "platform/host/Prompts.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <numbers>
#include <optional>
#include <set>
#include <tuple>

namespace corvantia {
namespace {

using Legs = std::set<std::tuple<int, int, int>>;
// The side of a cell in design units. Tests multiply cell counts by it, so it has to agree with
// the pitch of the object's grid.
constexpr double kCell = 20.0;

/// A cross stitch over columns and rows from 0, of the given size.
std::unique_ptr<CCrossStitchWalk> Grid(int columns, int rows)
{
    auto object = std::make_unique<CCrossStitchWalk>();
    // The range includes its last column and row, hence the minus one: Grid(5, 4) spans columns 0
    // to 4 and rows 0 to 3.
    object->SetRange({0, 0, columns - 1, rows - 1});
    return object;
}

// Gathers a cell's legs into a set, so comparisons ignore their order and duplicates disappear.
// Column and row are unchecked indexes into the grid, not absolute numbers.
Legs LegsOf(const CCrossStitchWalk& object, int column, int row)
{
    Legs legs;
    for (const auto& leg : object.Cells()[column][row])
        legs.emplace(leg.Start, leg.End, leg.Color);
    return legs;
}

// Counts cells with at least one leg. Compared with the expected number, it shows that nothing was
// painted outside the cells a test looks at.
int PaintedCells(const CCrossStitchWalk& object)
{
    int painted = 0;
    for (const auto& column : object.Cells())
        for (const auto& cell : column)
            painted += cell.empty() ? 0 : 1;
    return painted;
}

TEST(CrossStitchObject, EachShapePaintsItsLegsAndTwoCellShapesNeedTheirPartner)
{
    struct Case {
        int shape;
        int column;
        int row;
        std::vector<std::tuple<int, int, Legs>> cells;
    };
    // Each case gives the shape, the column and row painted, then the cells expected to hold legs,
    // written as start point, end point and colour. Shapes 7, 8 and 9 spread over neighbours:
    // painting (1, 1) also fills (1, 0) for shape 7 and (0, 1) for shape 8, while shape 9 at (3,
    // 3) fills columns 2 and 3 of rows 2 and 3.
    const Case cases[] = {
        {0, 1, 1, {{1, 1, {{0, 8, 3}, {1, 8, 3}, {2, 8, 3}, {3, 8, 3}}}}},
        {1, 1, 1, {{1, 1, {{0, 8, 3}, {1, 8, 3}, {2, 8, 3}, {3, 8, 3}, {6, 8, 3}, {5, 8, 3}, {4, 8, 3}, {7, 8, 3}}}}},
        {2, 1, 1, {{1, 1, {{2, 6, 3}, {3, 6, 3}, {3, 4, 3}, {1, 4, 3}, {1, 7, 3}, {0, 7, 3}, {0, 5, 3}, {2, 5, 3}}}}},
        {3, 1, 1, {{1, 1, {{6, 8, 3}, {5, 8, 3}, {4, 8, 3}, {7, 8, 3}}}}},
        {4, 1, 1,
            {{1, 1,
                {{0, 9, 3}, {4, 9, 3}, {6, 9, 3}, {8, 9, 3}, {2, 11, 3}, {4, 11, 3}, {7, 11, 3}, {8, 11, 3}, {1, 10, 3},
                    {5, 10, 3}, {6, 10, 3}, {8, 10, 3}, {3, 12, 3}, {5, 12, 3}, {7, 12, 3}, {8, 12, 3}}}}},
        {5, 1, 1,
            {{1, 1, {{0, 13, 3}, {6, 13, 3}, {2, 13, 3}, {7, 13, 3}, {1, 14, 3}, {6, 14, 3}, {3, 14, 3}, {7, 14, 3}}}}},
        {6, 1, 1,
            {{1, 1, {{0, 15, 3}, {4, 15, 3}, {1, 15, 3}, {5, 15, 3}, {2, 16, 3}, {4, 16, 3}, {3, 16, 3}, {5, 16, 3}}}}},
        {7, 1, 1, {{1, 0, {{3, 6, 3}, {2, 6, 3}}}, {1, 1, {{1, 7, 3}, {0, 7, 3}}}}},
        {8, 1, 1, {{0, 1, {{2, 5, 3}, {0, 5, 3}}}, {1, 1, {{3, 4, 3}, {1, 4, 3}}}}},
        {9, 3, 3, {{2, 2, {{1, 2, 3}}}, {3, 2, {{0, 3, 3}}}, {3, 3, {{1, 2, 3}}}, {2, 3, {{0, 3, 3}}}}},
        // A 2x2 cross at column 5 of five columns has no partner column: nothing is painted.
        {9, 4, 3, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message() << "shape " << test.shape << " at " << test.column);
        auto object = Grid(5, 4);
        object->Params().ShapeType = test.shape;
        object->PaintCell(test.column, test.row, 3);
        EXPECT_EQ(PaintedCells(*object), static_cast<int>(test.cells.size()));
        for (const auto& [column, row, legs] : test.cells)
            EXPECT_EQ(LegsOf(*object, column, row), legs) << "cell " << column << ", " << row;
        // A leg is stored with its lower point number first, so the same leg has a single
        // spelling: {3, 4} and never {4, 3}.
        for (const auto& column : object->Cells())
            for (const auto& cell : column)
                for (const auto& leg : cell)
                    EXPECT_LE(leg.Start, leg.End);
        // Erasing uses the same shape, so for a shape of several cells the partners have to be
        // emptied too.
        object->PaintCell(test.column, test.row, 0);
        EXPECT_EQ(PaintedCells(*object), 0) << "colour 0 erases";
    }
}

TEST(CrossStitchObject, CellTextRunsRepeatsAndStopsAtTheGridsEnd)
{
    auto empty = Grid(3, 2);
    // Six equal cells are written as one empty cell, B E, and a run of five more, R5. Once the
    // first cell has a leg, it is written out and the remaining five become B E R4.
    EXPECT_EQ(empty->CellText(), "B E R5 ");
    empty->Cells()[0][0].push_back({0, 8, 1});
    EXPECT_EQ(empty->CellText(), "B c1 s0 e8 a E B E R4 ");

    auto read = Grid(1, 3);
    // R2 repeats the cell just read twice more, which fills all three rows.
    read->ReadCellText("B c2 s2 e3 a E R2 ");
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(LegsOf(*read, 0, row), (Legs{{2, 3, 2}})) << row;

    // A run longer than the grid, legs beyond the last column and unknown tokens touch nothing outside it.
    auto small = Grid(2, 2);
    // The run fills all four cells and is cut off there, so the colour 1 cell that follows has no
    // place left.
    small->ReadCellText("B c4 s0 e3 a E R999999 B c1 s1 e2 a a E x17 E");
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < 2; ++row)
            EXPECT_EQ(LegsOf(*small, column, row), (Legs{{0, 3, 4}}));

    // Legs of a damaged text that name no cell point or an impossible colour are left out.
    auto damaged = Grid(1, 1);
    // Of the four legs only the last survives: the first has an impossible colour, the second ends
    // at point 40, and the third has a negative colour.
    damaged->ReadCellText("B c999999999 s0 e8 a c1 s0 e40 a c-3 s1 e8 a c2 s1 e8 a E");
    EXPECT_EQ(LegsOf(*damaged, 0, 0), (Legs{{1, 8, 2}}));

    // Run detection compares cells regardless of leg order, and the text then shows the order of
    // the first cell.
    auto same = Grid(2, 1);
    same->Cells()[0][0] = {{0, 8, 1}, {1, 8, 1}};
    same->Cells()[1][0] = {{1, 8, 1}, {0, 8, 1}};
    EXPECT_EQ(same->CellText(), "B c1 s0 e8 a c1 s1 e8 a E R1 ") << "legs in another order are the same cell";
}

// Uses colours 1, 2 and 4 and leaves 3 unused on purpose: tests rely on the gap to tell the
// highest colour number from the count of colours actually sewn.
std::unique_ptr<CCrossStitchWalk> PaintedSample()
{
    auto object = Grid(4, 3);
    object->PaintCell(0, 0, 1);
    object->PaintCell(1, 0, 2);
    object->Params().ShapeType = CrossShape::kStar2;
    object->PaintCell(3, 2, 4);
    object->UpdateColorUsage();
    return object;
}

TEST(CrossStitchObject, ColourUsageCoversTheHighestColourNumber)
{
    auto object = Grid(3, 3);
    object->PaintCell(0, 0, 1);
    object->PaintCell(1, 1, 4);
    // The count follows the highest number, not how many colours occur: colours 1 and 4 give 4.
    // The first colour is the object's own, so at least three extra entries are needed.
    EXPECT_EQ(object->UpdateColorUsage(), 4);
    EXPECT_GE(object->ExtraColors().size(), 3u);
    EXPECT_EQ(object->GetColorCount(), 4);
}

TEST(CrossStitchObject, KeepsItsCellsThroughEveryArchive)
{
    RegisterDesignCoreClasses();
    auto original = PaintedSample();
    // Sewn before storing, so that the copies have stitches and a valid flag to bring back.
    // Nothing below sews the copies again.
    original->GenerateCrossStitches();
    ASSERT_TRUE(original->StitchesValid());
    ASSERT_FALSE(original->Stitches().empty());
    // Captures the original by reference and holds every copy to the same conditions, whichever
    // archive it came from.
    const auto check = [&](CCrossStitchWalk& copy) {
        EXPECT_EQ(copy.Range(), original->Range());
        EXPECT_EQ(copy.CellText(), original->CellText());
        EXPECT_EQ(copy.GetColorCount(), 4);
        EXPECT_EQ(copy.Stitches().size(), original->Stitches().size());
        EXPECT_TRUE(copy.StitchesValid());
    };
    {
        SCOPED_TRACE("class archive");
        auto copy = testing::RoundTrip(*original);
        ASSERT_TRUE(copy);
        check(*copy);
    }
    for (const auto form : {testing::KeyedForm::Xml, testing::KeyedForm::Binary}) {
        SCOPED_TRACE(form == testing::KeyedForm::Xml ? "xml" : "binary");
        // The keyed forms read into an object that already exists, whereas the class archive
        // creates one itself.
        CCrossStitchWalk copy;
        testing::KeyedRoundTrip(*original, copy, form);
        check(copy);
    }
}

/// The stored fields of a cross stitch at its current layout, cut down to an older layout: from layout 5 on a grid
/// transformation stands before the highest colour number, from 4 on the stitches-valid flag after the cells, and
/// from 3 on the stitches follow.
std::vector<std::uint8_t> OlderLayout(
    const std::vector<std::uint8_t>& current, const CCrossStitchWalk& object, std::uint32_t schema)
{
    // Six doubles make 48 bytes, the block that is cut out for the older layouts.
    constexpr std::size_t kTransformationBytes = 6 * sizeof(double);
    constexpr std::size_t kCountBytes = 2;
    constexpr std::size_t kLegBytes = 12;
    const CellRange& range = object.Range();
    // The four range numbers, as 32-bit integers in memory order, are the anchor for every other
    // offset. The bytes must contain them, and they must be unusual enough not to match earlier by
    // chance.
    const std::int32_t fields[] = {range.firstColumn, range.firstRow, range.lastColumn, range.lastRow};
    const auto* pattern = reinterpret_cast<const std::uint8_t*>(fields);
    const auto found = std::search(current.begin(), current.end(), pattern, pattern + sizeof fields);
    const auto rangeAt = static_cast<std::size_t>(found - current.begin());
    // The cells have no fixed size: each takes a count of 2 bytes plus 12 for every leg. A 3 by 3
    // grid with a single four-legged cross takes 9 * 2 + 4 * 12 = 66 bytes.
    std::size_t cellBytes = 0;
    for (const auto& column : object.Cells())
        for (const auto& cell : column)
            cellBytes += kCountBytes + kLegBytes * cell.size();
    // The highest colour number is the integer directly before the range, and the transformation
    // ends where that number begins.
    const std::size_t highestAt = rangeAt - sizeof(std::int32_t);
    // After the 16 bytes of the range come two more integers and then the cells. With 66 bytes of
    // cells the flag starts 90 bytes after the range.
    const std::size_t validAt = rangeAt + sizeof fields + 2 * sizeof(std::int32_t) + cellBytes;
    std::vector<std::uint8_t> older(current.begin(), current.begin() + (highestAt - kTransformationBytes));
    // Takes up again at the highest colour number and copies through to the end of the cells,
    // where layout 2 stops.
    older.insert(older.end(), current.begin() + highestAt, current.begin() + validAt);
    // Layout 3 has the stitches but not the flag, so the copy resumes 4 bytes later, just past it.
    if (schema >= 3)
        older.insert(older.end(), current.begin() + validAt + sizeof(std::int32_t), current.end());
    return older;
}

TEST(CrossStitchObject, AnOlderFileOfLayout3KeepsItsStitchesAndOfLayout2SewsThemAgain)
{
    RegisterDesignCoreClasses();
    // A range whose numbers stand out among the stored bytes.
    auto original = std::make_unique<CCrossStitchWalk>();
    // Still a 3 by 3 grid: PaintCell(1, 1) below paints its middle cell, absolute column 1002 and
    // row 2004.
    original->SetRange({1001, 2003, 1003, 2005});
    original->PaintCell(1, 1, 1);
    original->GenerateCrossStitches();
    // Noted before the stitches are cut down, because this is the number a fresh sewing of the
    // cells must reach.
    const std::size_t sewn = original->Stitches().size();
    // Stitches that the cells would not give, so that the kept ones are told from the ones sewn again.
    original->Stitches().resize(3);
    // Serialize is called directly, so the bytes hold the object's fields without a class record.
    const auto current = testing::Store([&](CArchive& ar) { original->Serialize(ar); });
    struct Layout {
        std::uint32_t schema;
        std::size_t stitches;
    };
    // Three stitches can only have come from the stored ones, and the full number only from sewing
    // the cells again, so the size tells which path the loading took.
    for (const Layout& layout : {Layout{3, 3}, Layout{2, sewn}}) {
        SCOPED_TRACE(layout.schema);
        const auto bytes = OlderLayout(current, *original, layout.schema);
        CCrossStitchWalk copy;
        testing::Load(bytes, [&](CArchive& ar) {
            // With no class record to supply the layout, it must be set before Serialize reads the
            // first field.
            ar.SetObjectSchema(layout.schema);
            copy.Serialize(ar);
        });
        EXPECT_EQ(copy.CellText(), original->CellText());
        EXPECT_EQ(copy.Stitches().size(), layout.stitches);
        EXPECT_TRUE(copy.StitchesValid());
    }
}

TEST(CrossStitchObject, AWideGridWithFewPaintedCellsKeepsThemInTheKeyedForms)
{
    RegisterDesignCoreClasses();
    // Only 1 of 780 cells is painted, so the text is mostly long runs. The copy starts as a
    // default object, so its column and row counts must come from the archive.
    auto original = Grid(26, 30);
    original->PaintCell(3, 3, 1);
    for (const auto form : {testing::KeyedForm::Xml, testing::KeyedForm::Binary}) {
        SCOPED_TRACE(form == testing::KeyedForm::Xml ? "xml" : "binary");
        CCrossStitchWalk copy;
        testing::KeyedRoundTrip(*original, copy, form);
        EXPECT_EQ(copy.ColumnCount(), 26);
        EXPECT_EQ(copy.RowCount(), 30);
        EXPECT_EQ(copy.CellText(), original->CellText());
    }
}

TEST(CrossStitchObject, AKeyedCellTextThatCannotBeReadFailsTheLoading)
{
    RegisterDesignCoreClasses();
    auto original = PaintedSample();
    original->GenerateCrossStitches();
    const std::string stored = testing::KeyedXml(*original);
    struct Damage {
        const char* name;
        const char* from;
        const char* to;
    };
    // Each case changes one attribute of otherwise good XML. The second claims 40000 columns by 3
    // rows, while the text describes just 12 cells.
    for (const Damage& damage : {Damage{"unknown version", "Version=\"1\"", "Version=\"2\""},
             Damage{"more cells than the text describes", "Width=\"4\"", "Width=\"40000\""}}) {
        SCOPED_TRACE(damage.name);
        std::string text = stored;
        const std::size_t at = text.find(damage.from);
        // If the attribute were not found, the text would stay undamaged and the case would test
        // nothing, so the test stops here.
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, std::string(damage.from).size(), damage.to);
        CXmlReadArchive xml(text.data(), text.size());
        // The object's element has to be entered before its fields can be read.
        ASSERT_TRUE(xml.ObjectBegin("Object"));
        CCrossStitchWalk copy;
        // The cast selects the keyed overload of Serialize, which reports failure by its return
        // value.
        EXPECT_FALSE(copy.Serialize(static_cast<CXArchive&>(xml)));
    }
}

TEST(CrossStitchObject, TranslationMovesTheGridByWholeCellsAndScalingKeepsPaintedCells)
{
    struct Move {
        double cells;
        int first;
    };
    // The shift is rounded down to whole cells, not to the nearest: 2.4 and 2.6 both move column 3
    // to 5, while -0.4 and -1.0 both move it to 2. The width stays at three columns.
    for (const Move& move : {Move{2.4, 5}, Move{2.6, 5}, Move{-0.4, 2}, Move{-1.0, 2}}) {
        SCOPED_TRACE(move.cells);
        auto object = std::make_unique<CCrossStitchWalk>();
        object->SetRange({3, 3, 5, 5});
        CAffineTransformation shift;
        shift.Translate(move.cells * kCell, 0);
        object->Transform(shift, 0);
        EXPECT_EQ(object->Range().firstColumn, move.first);
        EXPECT_EQ(object->Range().lastColumn, move.first + 2);
    }

    auto object = std::make_unique<CCrossStitchWalk>();
    object->SetRange({3, 3, 5, 5});
    object->PaintCell(1, 1, 2);
    CAffineTransformation grow;
    // The fixed point (80, 80) is where column 4 and row 4 begin. Doubling distances from there
    // sends bound 3 to 2 and bound 5 to 6.
    grow.ScaleAbout(2, 2, CPoint2D(4 * kCell, 4 * kCell));
    object->Transform(grow, 0);
    EXPECT_EQ(object->Range(), (CellRange{2, 2, 6, 6}));
    EXPECT_EQ(PaintedCells(*object), 1);
    // The cell was painted at index 1 of a range starting at 3, which is absolute column 4. In a
    // range starting at 2 that is index 2.
    EXPECT_FALSE(object->Cells()[2][2].empty()) << "the painted cell keeps its absolute column and row";

    auto far = std::make_unique<CCrossStitchWalk>();
    far->SetRange({3, 3, 5, 5});
    far->PaintCell(1, 1, 2);
    CAffineTransformation fromOrigin;
    // Scaling about the origin sends the bounds to 6 and 10. The painted cell stays at absolute
    // column 4, now outside the grid, and is dropped.
    fromOrigin.Scale(2, 2);
    far->Transform(fromOrigin, 0);
    EXPECT_EQ(far->Range(), (CellRange{6, 6, 10, 10}));
    EXPECT_EQ(PaintedCells(*far), 0);
}

/// How far the sewn stitches of one object lie from the nearest of another's, both ways.
double FarthestApart(const CCrossStitchWalk& a, const CCrossStitchWalk& b)
{
    double farthest = 0;
    // Measuring both ways matters: a stitch that just one of the objects has would go unnoticed if
    // the search ran only from the other.
    for (const auto& [from, to] : {std::pair{&a, &b}, std::pair{&b, &a}})
        for (const CExpandedPoint& stitch : from->Stitches()) {
            if (stitch.GetFunction() != ExpandedFunction::Stitch)
                continue;
            // If the other object has no sewn stitch, this maximum stays and makes the result
            // huge, so a comparison with an empty object cannot pass.
            double nearest = std::numeric_limits<double>::max();
            for (const CExpandedPoint& other : to->Stitches())
                if (other.GetFunction() == ExpandedFunction::Stitch)
                    nearest = std::min(nearest, stitch.GetPoint2D().Distance(other.GetPoint2D()));
            farthest = std::max(farthest, nearest);
        }
    return farthest;
}

CPoint2D BoundsCentre(CCrossStitchWalk& object)
{
    CRect2D rect;
    object.GetBoundingRect(rect, 0);
    // Averaging opposite sides gives the same centre whichever of top and bottom is larger.
    return CPoint2D((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

TEST(CrossStitchObject, AMirrorKeepsUnsetEndsUnsetStaysThroughReadingAndComesBackWhenDoneTwice)
{
    RegisterDesignCoreClasses();
    auto object = Grid(5, 4);
    // The cells are neither symmetric in place nor in colour, so a mirrored sewing differs from
    // the original.
    object->PaintCell(1, 1, 1);
    object->PaintCell(2, 1, 2);
    object->PaintCell(3, 2, 1);
    object->GenerateCrossStitches();
    const auto positions = [&object] {
        std::vector<CPoint2D> all;
        for (const CExpandedPoint& stitch : object->Stitches())
            all.push_back(stitch.GetPoint2D());
        return all;
    };
    const std::vector<CPoint2D> sewn = positions();
    // An unset entry or exit point holds a marker value in both coordinates. A transformation that
    // treated it as a real position would shift it, and the point would then pass for one that had
    // been set.
    const auto expectUnset = [&object](const char* after) {
        for (DigitizePoint* point : {object->GetEntryPointPtr(), object->GetExitPointPtr()})
            EXPECT_EQ(point->GetPoint(), CPoint2D(CCrossStitchWalk::kUnsetPosition, CCrossStitchWalk::kUnsetPosition))
                << after;
    };
    // Taken once, before the first mirror, so that both mirrors use the same axis and the second
    // cancels the first exactly.
    const CPoint2D centre = BoundsCentre(*object);
    // Calculates the wireframe before the stitches, so each check looks at stitches made after the
    // change.
    const auto stitchAgain = [&object] {
        object->CalcWireframeAt({}, 4);
        object->GenerateStitches(1);
    };

    object->MirrorAt(centre.x);
    stitchAgain();
    expectUnset("a mirror");
    const std::vector<CPoint2D> mirrored = positions();
    // Without a visible change, the checks on reading back and on mirroring twice would pass even
    // if mirroring did nothing.
    ASSERT_NE(mirrored, sewn);
    // Undo and reopening read the object back, and the document stitches it again.
    auto copy = testing::RoundTrip(*object);
    copy->GenerateStitches(1);
    std::vector<CPoint2D> read;
    for (const CExpandedPoint& stitch : copy->Stitches())
        read.push_back(stitch.GetPoint2D());
    EXPECT_EQ(read, mirrored) << "read back, the mirrored cross stitch stays mirrored";
    object->MirrorAt(centre.x);
    stitchAgain();
    EXPECT_EQ(positions(), sewn) << "mirrored twice, the cross stitch sews as before";
    // A quarter turn, with the angle in radians.
    object->Rotate(std::numbers::pi / 2, &centre);
    object->Move(3 * kCell, kCell);
    stitchAgain();
    expectUnset("a turn and a move");
}

TEST(CrossStitchObject, ATurnedGridKeepsItsStitchesOnItsCellsThroughTurnsMovesAndScalings)
{
    RegisterDesignCoreClasses();
    auto object = Grid(6, 6);
    object->PaintCell(1, 1, 1);
    object->PaintCell(4, 3, 1);
    object->GenerateCrossStitches();
    CAffineTransformation turn;
    turn.RotateAbout(30, CPoint2D(50, 50));
    CAffineTransformation shift;
    shift.Translate(45, 13);
    CAffineTransformation grow;
    grow.ScaleAbout(2, 2, CPoint2D());
    struct Step {
        const char* name;
        const CAffineTransformation* transformation;
    };
    // The steps build on one another: each acts on the object as the previous ones left it, so an
    // error that accumulates shows up as well.
    for (const Step& step : {Step{"turn", &turn}, Step{"turn again", &turn}, Step{"move", &shift}, Step{"scale", &grow},
             Step{"turn a third time", &turn}}) {
        SCOPED_TRACE(step.name);
        // The centre has to be taken before the transformation, since the move is judged by the
        // difference.
        const CPoint2D before = BoundsCentre(*object);
        object->Transform(*step.transformation, 0);
        object->GenerateStitches(1);
        ASSERT_TRUE(object->StitchesValid());
        // The clone is sewn anew from its cells, and its stitches must coincide with those the
        // object carried through the step. This keeps cells and stitches from drifting apart.
        std::unique_ptr<COutlines> copy = object->Clone();
        auto& sewnAfresh = dynamic_cast<CCrossStitchWalk&>(*copy);
        sewnAfresh.GenerateCrossStitches();
        EXPECT_LT(FarthestApart(*object, sewnAfresh), 1e-6);
        if (step.transformation == &shift) {
            const CPoint2D moved = BoundsCentre(*object) - before;
            EXPECT_GT(moved.x, 20.0) << "the grid follows the move by whole cells of its turned lattice";
            // The move is (45, 13), but the grid advances by whole cells along its turned axes, so
            // it may fall short by less than one cell side.
            EXPECT_LT(moved.Distance(CPoint2D(45, 13)), 20.0);
        }
    }
}

TEST(CrossStitchObject, AnEnvelopeBendsTheStitchesOfStraightAndTurnedGridsAlike)
{
    RegisterDesignCoreClasses();
    DistortionEnvelope envelope;
    // Six cells of 20 make 120, so the grid exactly fills the envelope. One rail bulges from 120
    // to 170 at its middle and the other stays straight.
    envelope.bounds = {0, 120, 0, 120};
    envelope.firstRail = {{0, 120}, {60, 170}, {120, 120}};
    envelope.secondRail = {{0, 0}, {60, 0}, {120, 0}};
    for (const double turn : {0.0, 30.0}) {
        SCOPED_TRACE(turn);
        auto object = Grid(6, 6);
        object->PaintCell(1, 1, 1);
        object->PaintCell(4, 3, 1);
        object->GenerateCrossStitches();
        if (turn != 0.0) {
            CAffineTransformation turning;
            // Turned about the grid's centre, so that its middle stays in the middle of the
            // envelope.
            turning.RotateAbout(turn, CPoint2D(60, 60));
            object->Transform(turning, 0);
            object->GenerateStitches(1);
        }
        CDistortionTransformation bend;
        bend.SetupGrid(envelope);
        // The expected positions come from bending the current stitches with a separate
        // transformation, and must be collected before ApplyDistortion changes the object.
        std::vector<CPoint2D> expected;
        for (const CExpandedPoint& stitch : object->Stitches()) {
            CPoint2D p = stitch.GetPoint2D();
            bend.TransformPoint(p);
            expected.push_back(p);
        }
        object->ApplyDistortion(envelope);
        // Generating again after the distortion is the point of the test: it must not bring back
        // the straight stitches of the cells.
        object->GenerateStitches(1);
        // The comparison goes index by index, so the numbers must agree before the loop reads
        // either list.
        ASSERT_EQ(object->Stitches().size(), expected.size());
        double farthest = 0;
        for (std::size_t i = 0; i < expected.size(); ++i)
            farthest = std::max(farthest, object->Stitches()[i].GetPoint2D().Distance(expected[i]));
        EXPECT_LT(farthest, 0.01) << "the bent stitches stay bent";
    }
}

/// Answers the progress of a long stitch generation with Cancel, or lets it run.
class ProgressAnswer : public Prompts {
public:
    explicit ProgressAnswer(bool cancel) : m_cancel(cancel) { }
    PromptAnswer Ask(const PromptMessage&) override { return PromptAnswer::Ok; }
    int Choose(const std::string&, const std::vector<std::string>&, int index) override { return index; }
    // Records that a progress window was opened, which shows that the answer was really asked for.
    void BeginProgress(const std::string&) override { shown = true; }
    // Returning false tells the generation to stop.
    bool Progress(long long, long long) override { return !m_cancel; }
    void EndProgress() override { }
    void BeginWait() override { }
    void EndWait() override { }
    void Beep() override { }
    bool shown = false;

private:
    bool m_cancel;
};

TEST(CrossStitchObject, ACancelledSewingLeavesTheGridUnsewnUntilItIsSewnWhole)
{
    RegisterDesignCoreClasses();
    // Enough crosses for the progress window.
    auto object = Grid(46, 46);
    // Paints 2116 crosses, with columns 0 to 22 in colour 1 and the rest in colour 2.
    for (int column = 0; column < 46; ++column)
        for (int row = 0; row < 46; ++row)
            object->PaintCell(column, row, 1 + column / 23);
    {
        // The inner block ends the cancelling scope before the second one is installed. The
        // prompts are declared ahead of the scope, so they outlive it.
        ProgressAnswer cancel(true);
        ThreadPromptsScope scope(cancel);
        object->GenerateCrossStitches();
        ASSERT_TRUE(cancel.shown);
    }
    EXPECT_FALSE(object->StitchesValid()) << "a machine file gets all the crosses, not the part sewn so far";
    ProgressAnswer run(false);
    ThreadPromptsScope scope(run);
    // The cancelled attempt must not block a later one: this run goes to the end and makes the
    // stitches valid.
    object->GenerateCrossStitches();
    EXPECT_TRUE(object->StitchesValid());
}

TEST(CrossStitchObject, FloodFillStaysInsideAndCanvasesAreWide)
{
    // A ring of painted cells with a diagonal gap at one corner: the fill does not leak through the corner.
    auto object = Grid(5, 5);
    for (int i = 1; i <= 3; ++i) {
        object->PaintCell(i, 1, 1);
        object->PaintCell(i, 3, 1);
        object->PaintCell(1, i, 1);
        object->PaintCell(3, i, 1);
    }
    // Opens the corner. Its four side neighbours are painted, counting the three cells added next,
    // so from the centre it can be reached only across a diagonal.
    object->Cells()[3][3].clear();
    object->PaintCell(4, 4, 1);
    object->PaintCell(4, 3, 1);
    object->PaintCell(3, 4, 1);
    EXPECT_TRUE(object->FloodFill(2, 2, 2));
    EXPECT_EQ(LegsOf(*object, 2, 2).size(), 4u);
    EXPECT_TRUE(object->Cells()[0][0].empty());
    EXPECT_TRUE(object->Cells()[3][3].empty()) << "reached only diagonally";
    EXPECT_FALSE(object->FloodFill(2, 2, 2)) << "already that colour";

    // A fill whose shape needs a partner row it lacks still ends.
    auto flat = Grid(3, 1);
    // This shape needs a second row, so painting leaves the cell empty. A fill that recognised
    // visited cells by their paint alone would come back to them forever.
    flat->Params().ShapeType = CrossShape::kTallCross;
    // The fill reports success although no cell could take the shape.
    EXPECT_TRUE(flat->FloodFill(0, 0, 1));
    EXPECT_EQ(PaintedCells(*flat), 0);

    // The rectangles are 10 and 400 units wide, at most 20 cells, yet both give about 26 columns.
    // Both are only 10 high, with their y bounds reversed, and still get at least 3 rows.
    for (const CRect2D& rect : {CRect2D(100, 110, 100, 90), CRect2D(0, 400, 30, 20)}) {
        CCrossStitchWalk canvas;
        canvas.CreateCanvas(rect);
        EXPECT_GE(canvas.ColumnCount(), 25);
        EXPECT_LE(canvas.ColumnCount(), 27);
        EXPECT_GE(canvas.RowCount(), 3);
    }
}

TEST(CrossStitchObject, SplitsItsStitchesIntoOneObjectPerColourRun)
{
    RegisterDesignCoreClasses();
    auto object = PaintedSample();
    CColorInfo blue;
    // Red is in the low byte, so this value is blue.
    blue.m_nColor = 0xFF0000;
    object->SetColorInfo(&blue, 3);
    object->GenerateCrossStitches();
    std::vector<std::unique_ptr<COutlines>> pieces;
    object->SplitIntoStitchObjects(pieces);
    std::size_t sewn = 0;
    std::vector<int> colours;
    for (const auto& piece : pieces)
        if (dynamic_cast<CExpStitch*>(piece.get())) {
            sewn += piece->Stitches().size();
            colours.push_back(piece->GetColorInfoCopy().m_nColor);
        }
    // The sum of the pieces must equal the stitches with function 0 or 4, so splitting neither
    // loses nor repeats any.
    std::size_t expected = 0;
    for (const CExpandedPoint& stitch : object->Stitches())
        expected += stitch.GetFunction() == 0 || stitch.GetFunction() == 4 ? 1 : 0;
    EXPECT_EQ(sewn, expected);
    // Guards the call to back() that follows.
    ASSERT_GE(colours.size(), 3u);
    EXPECT_EQ(colours.back(), 0xFF0000) << "colour number 4 sews in colour-list entry 3";
}

TEST(CrossStitchObject, ItsColourSequenceHoldsTheColoursItSews)
{
    RegisterDesignCoreClasses();
    auto object = PaintedSample();
    CColorInfo red;
    red.m_nColor = 0x0000FF;
    CColorInfo blue;
    blue.m_nColor = 0xFF0000;
    // Entries 1 and 3 belong to colour numbers 2 and 4, both used in the sample. Entry 2 belongs
    // to the unused number 3 and must not appear in the sequence.
    object->SetColorInfo(&red, 1);
    object->SetColorInfo(&blue, 3);
    object->GenerateCrossStitches();
    CStatusInfo statistics;
    object->AddToColorSequence(statistics);
    std::vector<int> colours;
    for (const CColorInfo& colour : statistics.m_colors)
        colours.push_back(colour.m_nColor);
    EXPECT_EQ(colours, (std::vector<int>{object->GetColorInfo(0)->m_nColor, 0x0000FF, 0xFF0000}))
        << "colour number 3 paints no cell";
    const auto sewn = std::count_if(object->Stitches().begin(), object->Stitches().end(),
        [](const CExpandedPoint& stitch) { return stitch.GetFunction() == ExpandedFunction::Stitch; });
    EXPECT_EQ(statistics.GetTotalStitches(), sewn - 1) << "the first stitch only places the needle";
}

/// Keeps every stitch record a saver is given, in order.
class RecordingSaver : public CExpandedSave {
public:
    void AddColor(const CColorInfo&, int) override { }
    void AddStitches(const std::vector<CExpandedPoint>& stitches) override
    {
        // Appends, so the records of successive calls stay together in order.
        sewn.insert(sewn.end(), stitches.begin(), stitches.end());
    }
    std::vector<CExpandedPoint> sewn;
};

TEST(CrossStitchObject, ItsPartsAreTiedAroundTheTrimsBetweenThem)
{
    RegisterDesignCoreClasses();
    // The painted cells are the two ends of the row, 29 cells or 580 units apart, far enough for a
    // trim between them.
    auto object = Grid(30, 1);
    object->PaintCell(0, 0, 1);
    object->PaintCell(29, 0, 1);
    // Set before sewing, since the trim counted below must already be among the generated
    // stitches.
    object->m_nLockFlags = LockFlag::TieInAfterTrim | LockFlag::TieOffBeforeTrim | LockFlag::AutoTrim;
    object->GenerateCrossStitches();
    const auto trims = std::count_if(object->Stitches().begin(), object->Stitches().end(),
        [](const CExpandedPoint& stitch) { return stitch.GetFunction() == ExpandedFunction::Trim; });
    ASSERT_EQ(trims, 1) << "two far crosses";
    // The same object is written both ways, so any difference in tie stitches comes from the
    // argument alone.
    for (const int withTies : {0, 1}) {
        SCOPED_TRACE(withTies);
        RecordingSaver saver;
        object->WriteExpanded(saver, withTies);
        const auto tied = std::count_if(saver.sewn.begin(), saver.sewn.end(),
            [](const CExpandedPoint& stitch) { return stitch.GetAttribute() == kTieStitchAttribute; });
        if (withTies)
            EXPECT_GT(tied, 0) << "the crosses lock their thread before and after the trim";
        else
            EXPECT_EQ(tied, 0);
    }
}

/// A cross-stitch tool as the bar sets it.
struct Tool : ICrossStitchTool {
    int Mode() const override { return mode; }
    int Shape() const override { return shape; }
    int ColourNumber() const override { return colour; }
    // Gives null until SetColor has been called.
    const CColorInfo* Colour() const override { return held ? &*held : nullptr; }
    void SetColor(const CColorInfo& colour) override { held = colour; }
    void ExchangeColor(CPropManagerBase&, COutlines&) override { }
    std::optional<CColorInfo> held;
    int mode = CrossTool::kPaint;
    int shape = CrossShape::kCross;
    int colour = 3;
};

TEST(CrossStitchObject, ThePaintingToolPaintsAlongADragAndFillsWithAlt)
{
    Tool tool;
    // The tool is set on the class, not on the object, and points to a local variable. It must be
    // reset before the test ends, or a dangling pointer would remain for later tests.
    CCrossStitchWalk::SetTool(&tool);
    auto object = Grid(10, 3);
    testing::ScriptedEditView view;
    std::vector<DigitizePoint*> selection;
    EditContext context{view, selection};
    // Press in cell (0, 1), drag right to cell (6, 1), release.
    view.script.Add({InputEventKind::MouseMove, 70, -30});
    view.script.Add({InputEventKind::MouseMove, 130, -30});
    view.script.Add({InputEventKind::LeftUp, 130, -30});
    EXPECT_EQ(object->HitTestHandles(context, {10, 30}, 1, 0, 0), EditResult::kWireframeChange);
    // The mouse is seen only in columns 0, 3 and 6, yet columns 1, 2, 4 and 5 must be painted too,
    // so the tool fills the way between positions.
    for (int column = 0; column < 10; ++column)
        EXPECT_EQ(object->Cells()[column][1].empty(), column > 6) << column;
    EXPECT_TRUE(object->Cells()[0][0].empty());
    EXPECT_EQ(object->GetColorCount(), 3);

    tool.colour = 5;
    context.modifiers = kModifierAlt;
    EXPECT_EQ(object->HitTestHandles(context, {10, 10}, 1, 0, 0), EditResult::kWireframeChange);
    // The fill starts in cell (0, 0) and reaches row 2 through columns 7 to 9, past the end of the
    // painted row. That row itself keeps colour 3.
    EXPECT_EQ(LegsOf(*object, 9, 2).size(), 4u) << "the empty cells around the painted row take colour 5";
    EXPECT_EQ(std::get<2>(*LegsOf(*object, 3, 1).begin()), 3);
    CCrossStitchWalk::SetTool(nullptr);
}

/// Draws a painted grid once as legs and once as its stitches, side by side, with the grid lines of a selection.
TEST(CrossStitchObject, DrawsItsLegsAndItsStitches)
{
    RegisterDesignCoreClasses();
    PictureSurface surface(560, 260);
    // Two pixels per unit with y turned upward: the design origin lands at pixel (10, 250), and
    // the first grid's top at pixel y 50.
    surface.SetTransform(SurfaceMatrix{2, 0, 0, -2, 10, 250});
    COutlineDrawParams params(surface, 100, {0x0000FF, 0xFF0000});
    auto legs = Grid(6, 5);
    // Each of the first six shapes gets its own column and is painted twice, two rows apart,
    // wrapping around after the fifth row.
    for (int shape = 0; shape < 6; ++shape) {
        legs->Params().ShapeType = shape;
        legs->PaintCell(shape, shape % 5, 1 + shape % 3);
        legs->PaintCell(shape, (shape + 2) % 5, 2);
    }
    CColorInfo green;
    green.m_nColor = 0x00A000;
    legs->SetColorInfo(&green, 1);
    legs->SetColorInfo(&green, 2);
    params.m_nSelected = 1;
    EXPECT_EQ(legs->Draw(params), 1);
    auto stitched = Grid(6, 5);
    // A shift of 140 is seven whole cells, which leaves a gap of one cell beside the first grid.
    // Painting afterwards still counts from index 0.
    stitched->Transform(
        [] {
            CAffineTransformation shift;
            shift.Translate(140, 0);
            return shift;
        }(),
        0);
    // Skipping every third diagonal leaves gaps, so the sewing has to travel between separate
    // groups of crosses.
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 5; ++r)
            if ((c + r) % 3 != 0)
                stitched->PaintCell(c, r, 1);
    stitched->GenerateCrossStitches();
    params.m_nSelected = 0;
    stitched->Draw(params);
    const auto path = std::filesystem::path(::testing::TempDir()) / "cross-stitch-object.png";
    // No pixel is compared: the picture is left in the temporary directory for looking at, and the
    // test checks that it could be written.
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
}

TEST(CrossStitchObject, IsMadeByItsKindName)
{
    RegisterDesignCoreClasses();
    // Creation by name depends on the registration above. The cast then confirms the actual type,
    // and the name must come back unchanged.
    auto made = CreateObjectOfKind("CrossStitch", nullptr);
    ASSERT_TRUE(made);
    EXPECT_NE(dynamic_cast<CCrossStitchWalk*>(made.get()), nullptr);
    EXPECT_EQ(made->GetKindName(), "CrossStitch");
}

} // namespace
} // namespace corvantia
