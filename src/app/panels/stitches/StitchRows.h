#pragma once

#include "geometry/points/Point2D.h"

#include <optional>
#include <string>
#include <vector>

namespace corvantia {

class CDesign;
class COru4Doc;
class COutlines;

/// The rows of one object in the stitch list: a colour change row when the colour changes before it, the
/// object's own row, then one row per stitch.
struct Oru4StitchesViewData {
    /// The composite object (an applique) whose parts this block shows, or null.
    COutlines* parent = nullptr;
    bool noObjectRow = false;
    /// Where the needle stood before the block's first stitch; none after a colour change, trim or sequin.
    std::optional<IntPoint> previous;
    int firstRow = 0;
    /// The stitches of all earlier blocks, a colour change counting as one.
    int stitchesBefore = 0;
    COutlines* object = nullptr;
    int stitchRows = 0;
    bool colourChangeRow = false;
    /// The colour's place in the machine's colour setup, or -1.
    int machineColourIndex = -1;
    bool needlePattern = false;
    /// The object's stitches that the document has selected.
    std::vector<int> selectedStitches;

    /// The rows in front of the stitch rows.
    int HeaderRows() const { return (noObjectRow ? 0 : 1) + (colourChangeRow ? 1 : 0); }
};

/// The column kinds of the stitch list.
enum class StitchColumn : int { Position = 0, DeltaX = 1, DeltaY = 2, Length = 3, State = 4 };
inline constexpr int kStitchColumnKinds = 5;

/// The rows of the stitch list over a document: every stitch of every design in sewing order, with rows for
/// objects and colour changes. Rows are counted, not stored; texts are made when a row is drawn.
class StitchRows {
public:
    /// What the rows select after a rebuild: the document's selected objects (their object rows) or selected
    /// stitches, and the row that takes the focus.
    struct Selection {
        std::vector<int> rows;
        int focusRow = 0;
    };

    /// Where a row lies.
    struct Place {
        CDesign* design = nullptr;
        COutlines* object = nullptr;
        /// The stitch's index in the object, or -1 for a colour change or object row.
        int stitch = -1;
    };

    /// Counts the rows of the document (none without one) and finds the rows that show its selection.
    Selection Build(COru4Doc* document);
    int RowCount() const { return m_nRows; }
    const std::vector<Oru4StitchesViewData>& Blocks() const { return m_blocks; }

    /// The block that holds the row, or null for a row before every block.
    const Oru4StitchesViewData* BlockOf(int row) const;
    /// True when the row is a stitch row.
    bool RowToStitch(int row, Place& place) const;
    bool IsStitchRow(int row) const;

    /// The text of a cell of the given column kind.
    std::string CellText(int row, int kind) const;
    /// The picture number of a row, or -1 for none.
    int RowImage(int row) const;

    /// The title of a column kind; empty for a kind the list does not know.
    static std::string ColumnTitle(int kind);
    static int DefaultWidth(int kind);
    static bool IsRightAligned(int kind);

private:
    void AddObject(COutlines& object, const std::vector<COutlines*>& selected, Selection& selection);
    std::string StitchText(const Oru4StitchesViewData& block, int k, int kind) const;

    COru4Doc* m_document = nullptr;
    std::vector<Oru4StitchesViewData> m_blocks;
    int m_nRows = 0;
    int m_nStitches = 0;
    std::optional<IntPoint> m_previous;
    COutlines* m_pPreviousObject = nullptr;
};

} // namespace corvantia
