/*
 * Checks how a design is flattened into rows for the stitch list: a row for the object, its
 * stitches below it, and a colour change row where the next object has another colour. Build reads
 * the document and also returns which rows to select and focus. RowToStitch maps a row back to
 * design, object and stitch, and CellText gives the text of a cell.
 */
#include "app/panels/stitches/StitchRows.h"

#include "document/Oru4Doc.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

/// Expanded stitches at the given positions, in a colour.
std::unique_ptr<CExpStitch> Stitches(std::initializer_list<CPoint2D> points, std::int32_t colour)
{
    auto object = std::make_unique<CExpStitch>();
    for (const CPoint2D& p : points)
        object->m_stitches.emplace_back(ExpandedFunction::Stitch, p);
    CColorInfo info;
    info.m_nColor = colour;
    object->SetColorInfo(&info, 0);
    return object;
}

class StitchRowsTest : public ::testing::Test {
protected:
    // The design is filled before it moves into the document, and the rows are built last because
    // Build reads the finished document. Objects two and three share a colour, so just one colour
    // change occurs.
    StitchRowsTest()
    {
        auto design = std::make_unique<CDesign>(0);
        design->AddChild(Stitches({{0, 0}, {3, 5}, {3, 9}, {0, 9}}, 0x0000FF));
        design->AddChild(Stitches({{10, 10}, {20, 10}}, 0x00FF00));
        design->AddChild(Stitches({{25, 10}}, 0x00FF00));
        document.InsertDesign(false, std::move(design));
        rows.Build(&document);
    }
    COutlines* Child(int index) { return document.GetDesign(0)->GetChild(index); }

    COru4Doc document;
    StitchRows rows;
};

TEST_F(StitchRowsTest, RowsFollowTheSewingOrderWithObjectAndColourChangeRows)
{
    // Object 1: rows 0-4; colour change row 5; object 2: rows 6-8; object 3, same colour: rows 9-10.
    ASSERT_EQ(rows.RowCount(), 11);
    // Numbering runs on across objects, and the colour change takes a number too: object 1 has
    // stitches 1 to 4, the change uses 5, and object 2 starts at 6. The colour change row belongs
    // to the object that follows it.
    const struct {
        int row;
        const char* position;
        bool stitch;
        int object;
        int index;
    } cases[] = {
        {0, "", false, 0, -1},
        {1, "1. (0,0)", true, 0, 0},
        {4, "4. (0,9)", true, 0, 3},
        {5, "Color Change", false, 1, -1},
        {6, "", false, 1, -1},
        {7, "6. (10,10)", true, 1, 0},
        {10, "8. (25,10)", true, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        StitchRows::Place place;
        // The place is filled in for rows that are not stitches as well; there the result is false
        // and the stitch index is -1.
        EXPECT_EQ(rows.RowToStitch(c.row, place), c.stitch);
        EXPECT_EQ(place.object, Child(c.object));
        EXPECT_EQ(place.stitch, c.index);
        EXPECT_EQ(place.design, document.GetDesign(0));
        // An empty position means that the text is not compared in this loop; the object's row is
        // checked against its name below.
        if (*c.position) {
            EXPECT_EQ(rows.CellText(c.row, 0), c.position);
        }
    }
    EXPECT_EQ(rows.CellText(0, 0), Child(0)->GetName());
    EXPECT_EQ(rows.RowImage(5), 7);
}

TEST_F(StitchRowsTest, DifferencesAndLengthsToThePreviousStitch)
{
    // Differences are taken from the previous stitch, across objects as well, until a colour
    // change starts afresh. Row 2 goes from (0,0) to (3,5): the root of 9 + 25 is 5.83, shown as
    // 5.8.
    const struct {
        int row;
        const char* dx;
        const char* dy;
        const char* length;
    } cases[] = {
        {1, "", "", ""}, // the first stitch of the design
        {2, "+3", "+5", "5.8"}, {3, "+0", "+4", "4.0"}, {4, "-3", "+0", "3.0"},
        {7, "", "", ""}, // after a colour change
        {10, "+5", "+0", "5.0"}, // from the last stitch of the object before
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(rows.CellText(c.row, 1), c.dx);
        EXPECT_EQ(rows.CellText(c.row, 2), c.dy);
        EXPECT_EQ(rows.CellText(c.row, 3), c.length);
    }
}

TEST_F(StitchRowsTest, TheSelectionSelectsObjectRowsOrTheSelectedStitches)
{
    document.Selection() = {Child(1)};
    StitchRows::Selection selection = rows.Build(&document);
    EXPECT_EQ(selection.rows, std::vector<int>{6});
    // A selected object marks its own row, 6, while the focus goes to its first stitch on row 7.
    EXPECT_EQ(selection.focusRow, 7);

    // Once stitches are selected they replace the object row in the result. Index 1 is the
    // object's second stitch, so 6 + 1 + 1 gives row 8.
    document.SelectedStitches() = {Child(1)->GetStitchAndPart(1, nullptr)};
    selection = rows.Build(&document);
    EXPECT_EQ(selection.rows, std::vector<int>{8});
    EXPECT_EQ(selection.focusRow, 8);
    EXPECT_EQ(rows.Blocks()[1].selectedStitches, std::vector<int>{1});
}

TEST(StitchRows, NoDocumentGivesNoRowsAndUnknownKindsNoTitle)
{
    StitchRows rows;
    rows.Build(nullptr);
    EXPECT_EQ(rows.RowCount(), 0);
    // Asking for a row that does not exist gives an empty text.
    EXPECT_EQ(rows.CellText(0, 0), "");
    EXPECT_EQ(StitchRows::ColumnTitle(0), "#. X,Y");
    EXPECT_EQ(StitchRows::ColumnTitle(1), "\xE2\x88\x86X");
    EXPECT_EQ(StitchRows::ColumnTitle(5), "");
}

} // namespace
} // namespace corvantia
