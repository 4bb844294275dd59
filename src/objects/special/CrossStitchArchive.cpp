/*
 * Stores and loads the cross stitch grid in two forms: a binary archive whose layout depends on a
 * schema number, and a keyed archive that holds the cells as a text of short tokens. In the binary
 * form values are known by their order alone, so the storing and loading halves must stay in step
 * field by field. Both loaders read the grid transformation before the stitches, because
 * KeepReadStitchesAsGenerated undoes it on them. Once the cells are in, they refresh origin and
 * colour usage, and they generate stitches where none usable were read, unless the keyed caller
 * has asked to do that itself.
 */
#include "archive/XArchive.h"
#include "objects/core/KeyedColors.h"
#include "objects/special/CrossStitchWalk.h"
#include "platform/numbers/NumberText.h"
#include "platform/serial/Archive.h"

#include <algorithm>
#include <sstream>

namespace corvantia {

namespace {

// The first schema that holds each field. A field is written and read under the same comparison,
// so changing one of these numbers shifts everything behind it in archives of the schemas
// concerned.
constexpr std::uint32_t kTransformationSince = 5;
constexpr std::uint32_t kValidFlagSince = 4;
constexpr std::uint32_t kStitchesSince = 3;
constexpr int kCellTextVersion = 1;
/// Bytes of one stored leg: start, end and colour.
constexpr std::size_t kLegBytes = 12;
/// Keyed archive option: the caller computes the outline and the stitches of the objects it loads.
constexpr int kLeaveOutlineToCaller = 0x02;

// One call serves both directions, which keeps the stored order and the loaded order the same.
template <class T> void Exchange(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

/// A part of the object that has a class of its own: its schema, then its fields; a stored schema of 0 means the
/// part was left out.
void ExchangePart(CArchive& ar, CObject& part, const CRuntimeClass& record, std::uint32_t schema)
{
    // When loading, the 0 is only a start value that the exchange below replaces.
    std::uint32_t partSchema = ar.IsStoring() ? ar.StoreSchemaOf(record) & ~VersionableSchema : 0;
    if (ar.IsStoring() && partSchema == NoSchema)
        return;
    Exchange(ar, partSchema);
    if (partSchema != 0) {
        ar.SetObjectSchema(partSchema);
        part.Serialize(ar);
    }
    // The archive holds one current schema, and the part has just put its own in place; the
    // owner's must be back before its next field.
    ar.SetObjectSchema(schema);
}

/// The number after a token's letter.
int TokenNumber(const std::string& token)
{
    // Tokens come from a stream extraction and so have at least one character, which makes
    // substr(1) valid even for a lone letter. "R12" gives 12.
    return LeadingInteger(std::string_view(token).substr(1));
}

/// No stored grid holds more cells than this; a larger one is damage, and is not given the memory it asks for.
constexpr std::uint64_t kMostStoredCells = std::uint64_t{1} << 22;

/// How many cells a cell text describes, counting no further than `most`: one for each written cell, n for a run
/// of n.
std::uint64_t DescribedCells(const std::string& text, std::uint64_t most)
{
    std::uint64_t described = 0;
    std::string token;
    std::istringstream words(text);
    // Stopping once `most` is reached keeps the sum small, however many long runs the text goes on
    // to name.
    while (described < most && words >> token) {
        if (token.front() == 'E')
            ++described;
        else if (token.front() == 'R')
            described += static_cast<std::uint64_t>(std::max(TokenNumber(token), 0));
    }
    return std::min(described, most);
}

} // namespace

// Point codes run from 0 to kCellPointCodes - 1, while the colour range includes kMostColours
// itself. Both loaders drop legs that fail this, so that later code does not meet a code outside
// the cell's points.
bool CCrossStitchWalk::IsStorableLeg(const Leg& leg)
{
    const auto isCode = [](int code) { return code >= 0 && code < kCellPointCodes; };
    return isCode(leg.Start) && isCode(leg.End) && leg.Color >= 0 && leg.Color <= kMostColours;
}

// The order is outline, parameters, entry point, exit point, then the grid. Schema 0 and schemas
// above CurrentSchema are refused before a byte is exchanged.
void CCrossStitchWalk::Serialize(CArchive& ar)
{
    const std::uint32_t schema
        = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) & ~VersionableSchema : ar.GetObjectSchema();
    if (schema == 0 || schema > static_cast<std::uint32_t>(CurrentSchema)) {
        if (ar.IsStoring())
            throw CArchiveException(CArchiveException::badIndex, "cross stitch: layout cannot be written");
        throw CArchiveException(CArchiveException::badSchema, "cross stitch: unknown layout");
    }
    std::uint32_t baseSchema = ar.IsStoring() ? ar.StoreSchemaOf(COutlines::classRecord) : 0;
    Exchange(ar, baseSchema);
    ar.SetObjectSchema(baseSchema);
    COutlines::Serialize(ar);
    // The outline was handled under its own schema, so the object's is put back for the parts that
    // follow.
    ar.SetObjectSchema(schema);

    ExchangePart(ar, m_params, CCrossStitchParams::classRecord, schema);
    ExchangePart(ar, m_entryPoint, DigitizePoint::classRecord, schema);
    ExchangePart(ar, m_exitPoint, DigitizePoint::classRecord, schema);
    if (ar.IsStoring())
        StoreOldArchive(ar, schema);
    else
        LoadOldArchive(ar, schema);
}

void CCrossStitchWalk::StoreOldArchive(CArchive& ar, std::uint32_t schema)
{
    ar.WriteCount(m_pictureColours.size());
    for (std::uint32_t colour : m_pictureColours)
        ar << colour;
    if (schema >= kTransformationSince)
        m_gridTransformation.Serialize(ar);
    ar << static_cast<std::int32_t>(m_nHighestColor) << m_range.firstColumn << m_range.firstRow << m_range.lastColumn
       << m_range.lastRow;
    // The loader takes these two counts as the shape of the cells behind them, column by column,
    // so exactly columns times rows cells have to follow.
    ar << static_cast<std::int32_t>(ColumnCount()) << static_cast<std::int32_t>(RowCount());
    for (const auto& column : m_cells)
        for (int row = 0; row < RowCount(); ++row) {
            // A column shorter than the grid is filled up with empty cells, each stored as a leg
            // count of 0, to keep that promise.
            const Cell& cell = row < static_cast<int>(column.size()) ? column[row] : Cell{};
            ar.WriteCount(cell.size());
            for (const Leg& leg : cell)
                ar << leg.Start << leg.End << leg.Color;
        }
    if (schema >= kValidFlagSince)
        ar << static_cast<std::int32_t>(m_bStitchesValid);
    // The loader tests the same condition. If the two ever differ, the stitches are either skipped
    // or read from bytes that are not there.
    if (schema >= kStitchesSince || m_nEditingStitches)
        SerializeStitches(ar, schema);
}

void CCrossStitchWalk::LoadOldArchive(CArchive& ar, std::uint32_t schema)
{
    const std::size_t colours = ar.ReadCount(sizeof(std::uint32_t));
    m_pictureColours.assign(colours, 0);
    for (std::uint32_t& colour : m_pictureColours)
        ar >> colour;
    if (schema >= kTransformationSince)
        m_gridTransformation.Serialize(ar);
    std::int32_t highest = 0;
    ar >> highest;
    m_nHighestColor = highest;
    CellRange range;
    ar >> range.firstColumn >> range.firstRow >> range.lastColumn >> range.lastRow;
    // Negative counts are refused first, then the product is taken in 64 bits: 70000 by 70000 is
    // 4,900,000,000, which 32 bits cannot hold. At two bytes for each leg count, a grid of 100 by
    // 100 needs at least 20,000 bytes still to come.
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    ar >> columns >> rows;
    // Every cell stores at least its leg count: a grid larger than the bytes left is damage.
    if (columns < 0 || rows < 0
        || static_cast<std::uint64_t>(columns) * static_cast<std::uint64_t>(rows) > ar.BytesLeft() / 2)
        throw CArchiveException(CArchiveException::endOfFile, "cross stitch: grid larger than the file");
    // Range and cells are replaced only after the size has passed, so a refused grid leaves the
    // object's earlier ones in place.
    m_range = range;
    m_cells.assign(columns, std::vector<Cell>(rows));
    for (auto& column : m_cells)
        for (Cell& cell : column) {
            cell.resize(ar.ReadCount(kLegBytes));
            for (Leg& leg : cell)
                ar >> leg.Start >> leg.End >> leg.Color;
            // Bad legs are removed after all legs of the cell have been read. Leaving the loop
            // early would put the next cell's count in the wrong place.
            std::erase_if(cell, [](const Leg& leg) { return !IsStorableLeg(leg); });
        }
    if (schema >= kValidFlagSince) {
        std::int32_t valid = 0;
        ar >> valid;
        m_bStitchesValid = valid;
    }
    const bool keepStitches = schema >= kStitchesSince || m_nEditingStitches;
    if (keepStitches) {
        SerializeStitches(ar, schema);
        KeepReadStitchesAsGenerated();
    }
    SetOrigin();
    UpdateColorUsage();
    if (keepStitches) {
        // Schema 3 stores the stitches but not yet the valid flag, which begins with schema 4, so
        // stitches of that schema are taken as valid.
        if (schema == kStitchesSince)
            m_bStitchesValid = 1;
        CalcWireframeAt({}, 4);
    } else {
        CalcWireframeAt({}, 4);
        GenerateCrossStitches();
    }
}

// Fills m_generatedPositions with the read stitches as they lay before the grid transformation,
// one for each stitch and in the same order. With an identity transformation the list stays empty,
// since both positions would be the same.
void CCrossStitchWalk::KeepReadStitchesAsGenerated()
{
    m_generatedPositions.clear();
    if (m_gridTransformation.IsIdentity())
        return;
    for (const CExpandedPoint& stitch : m_stitches) {
        CPoint2D position = stitch.GetPoint2D();
        m_gridTransformation.InverseTransform(position);
        m_generatedPositions.push_back(position);
    }
}

// The result is false only when the cell text is refused; the remaining fields are still read
// then.
bool CCrossStitchWalk::Serialize(CXArchive& ar)
{
    SerializeStyleElement(ar, "CrossStitch");
    std::string matrix;
    if (ar.IsStoring()) {
        m_gridTransformation.SerializeAsText(true, matrix);
        ar.Value("AffineTransformation", matrix);
    } else if (ar.Value("AffineTransformation", matrix) && !matrix.empty()) {
        m_gridTransformation.SerializeAsText(false, matrix);
    }
    SerializeKeyedPoint(ar, "EntryPoint", m_entryPoint);
    SerializeKeyedPoint(ar, "ExitPoint", m_exitPoint);
    if (ar.ObjectBegin("CrossStitchRect")) {
        ar.Value("left", m_range.firstColumn);
        ar.Value("top", m_range.firstRow);
        ar.Value("right", m_range.lastColumn);
        ar.Value("bottom", m_range.lastRow);
        ar.ObjectEnd();
    }
    SerializeKeyedColours(ar);
    bool loaded = true;
    // When loading, the element is opened here and closed inside SerializeKeyedCells; when
    // storing, that method does both. An archive without the element leaves the cells as they are
    // and still counts as loaded.
    if (ar.IsStoring() || ar.ObjectBegin("CrossStitchBitmap"))
        loaded = SerializeKeyedCells(ar);
    // Both calls come after the cells and colours have been read and before any stitches are
    // generated from them.
    if (ar.IsLoading()) {
        SetOrigin();
        UpdateColorUsage();
    }
    SerializeShadow(ar);
    if (ar.IsStoring()) {
        if (m_nGroupNumber >= 0)
            ar.Value("GroupNum", m_nGroupNumber);
        if (m_nEditingStitches)
            ar.Value("EditingStitches", m_nEditingStitches);
        ar.Value("StitchesValid", m_bStitchesValid);
        std::string stitches;
        StitchListText(true, m_stitches, stitches);
        ar.Value("StitchList", stitches);
        return true;
    }
    ar.Value("GroupNum", m_nGroupNumber);
    ar.Value("EditingStitches", m_nEditingStitches);
    // Set ahead of the read, so that 1 is what stands unless the archive supplies another value.
    m_bStitchesValid = 1;
    ar.Value("StitchesValid", m_bStitchesValid);
    std::string stitches;
    if (ar.Value("StitchList", stitches) && !stitches.empty()) {
        StitchListText(false, m_stitches, stitches);
        KeepReadStitchesAsGenerated();
    }
    // Stitches that were read and marked valid are kept, edits included; generating would replace
    // them. A caller that passed the option gets no generated stitches here, even when the list is
    // empty.
    if (!ar.HasOption(kLeaveOutlineToCaller) && (!m_bStitchesValid || m_stitches.empty()))
        GenerateCrossStitches();
    return loaded;
}

// Index 0 is the object's own colour and index n is m_extraColors[n - 1]; both directions keep to
// this shift by one.
void CCrossStitchWalk::SerializeKeyedColours(CXArchive& ar)
{
    if (!ar.ObjectBegin("CrossStitchColors"))
        return;
    if (ar.IsStoring()) {
        const int listed = static_cast<int>(m_extraColors.size());
        for (int number = 1; number <= GetColorCount(); ++number) {
            ar.ObjectBegin("ColorValue");
            // Colours beyond the listed ones repeat the last entry: with two extra colours and a
            // count of 4 the indexes written are 0, 1, 2, 2. On loading, the repeat overwrites the
            // same slot.
            int index = std::min(number - 1, listed);
            ar.Value("Index", index);
            CColorInfo colour = index == 0 ? m_colorInfo : m_extraColors[index - 1];
            SerializeKeyedColor(ar, "Color", colour);
            ar.ObjectEnd();
        }
        ar.ObjectEnd();
        return;
    }
    const int count = ar.GetCurrentChildrenCount();
    for (int i = 0; i < count && ar.ObjectBegin("ColorValue"); ++i) {
        int index = -1;
        ar.Value("Index", index);
        if (index >= 0 && index < kMostColours) {
            m_usedColours.push_back(index);
            // Fills gaps, so that the slot exists before it is written: index 3 with no extra
            // colours yet adds three entries and then sets the third. The limit on the index above
            // bounds this growth.
            while (static_cast<int>(m_extraColors.size()) < index)
                m_extraColors.push_back(GetLastColorInfo());
            CColorInfo colour;
            if (SerializeKeyedColor(ar, "Color", colour)) {
                if (index == 0)
                    m_colorInfo = colour;
                else
                    m_extraColors[index - 1] = colour;
            }
        }
        ar.ObjectEnd();
    }
    ar.ObjectEnd();
}

bool CCrossStitchWalk::SerializeKeyedCells(CXArchive& ar)
{
    int version = kCellTextVersion;
    int width = ColumnCount();
    int height = RowCount();
    if (ar.IsStoring()) {
        if (!ar.ObjectBegin("CrossStitchBitmap"))
            return true;
        ar.Attribute("Version", version);
        ar.Attribute("Width", width);
        ar.Attribute("Height", height);
        std::string text = CellText();
        ar.Exchange(text);
        ar.ObjectEnd();
        return true;
    }
    ar.Attribute("Version", version);
    ar.Attribute("Width", width);
    ar.Attribute("Height", height);
    std::string text;
    ar.Exchange(text);
    ar.ObjectEnd();
    // Cleared before the checks, so a refused version or text leaves an empty grid and not the
    // cells from before the load.
    m_cells.clear();
    if (version != kCellTextVersion)
        return false;
    // A grid without cells is a valid, empty one, so this is no failure.
    if (width <= 0 || height <= 0)
        return true;
    // An honest text describes every cell of its grid, each written or in a run.
    const auto cells = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (cells > kMostStoredCells || DescribedCells(text, cells) < cells)
        return false;
    // ReadCellText takes its limits from the grid, which must therefore have its full size first.
    m_cells.assign(width, std::vector<Cell>(height));
    ReadCellText(text);
    return true;
}

// Walks the grid column by column and writes a cell in full only when it differs from the last one
// written; equal ones become a run. Three cells with one leg of colour 1 from 0 to 8 give "B c1 s0
// e8 a E R2 ", and a lone empty cell gives "B E ". Runs carry on from one column into the next, as
// the reader's do.
std::string CCrossStitchWalk::CellText() const
{
    std::string text;
    int run = 0;
    const Cell* last = nullptr;
    const auto flushRun = [&] {
        if (run > 0)
            text += "R" + std::to_string(run) + " ";
        run = 0;
    };
    for (const auto& column : m_cells)
        for (const Cell& cell : column) {
            // LegsEqual ignores the order of the legs, so a cell kept as part of a run comes back
            // with its legs in the order of the written one.
            if (last && LegsEqual(*last, cell)) {
                ++run;
                continue;
            }
            flushRun();
            text += "B ";
            for (const Leg& leg : cell)
                text += "c" + std::to_string(leg.Color) + " s" + std::to_string(leg.Start) + " e"
                    + std::to_string(leg.End) + " a ";
            text += "E ";
            last = &cell;
        }
    // The last run has no differing cell after it to trigger its output.
    flushRun();
    return text;
}

// Each token changes a small state: c, s and e set the pending leg, a adds it to the current cell,
// E moves on and R repeats the remembered cell. Case matters, since e is a leg's end and E the
// cell's. A leg that leaves out a value takes it over from the leg before.
void CCrossStitchWalk::ReadCellText(const std::string& text)
{
    const int columns = ColumnCount();
    const int rows = RowCount();
    int column = 0;
    int row = 0;
    Leg pending;
    const Cell* remembered = nullptr;
    const auto advance = [&] {
        if (++row >= rows) {
            row = 0;
            ++column;
        }
    };
    std::string token;
    std::istringstream words(text);
    while (words >> token) {
        // Worked out anew for each token, because E and R move the position; cells past the end of
        // the grid are read over without being stored.
        const bool inside = column < columns && row < rows;
        switch (token.front()) {
        case 'B':
            // The pointer stays good through the whole read, as cells are filled but the column
            // and row vectors are not resized.
            remembered = inside ? &m_cells[column][row] : nullptr;
            break;
        case 'c':
            pending.Color = TokenNumber(token);
            break;
        case 's':
            pending.Start = TokenNumber(token);
            break;
        case 'e':
            pending.End = TokenNumber(token);
            break;
        case 'a':
            if (inside && IsStorableLeg(pending))
                m_cells[column][row].push_back(pending);
            break;
        case 'E':
            advance();
            break;
        case 'R': {
            // A run ends at the end of the grid, whatever count it names.
            const Cell source = remembered ? *remembered : Cell{};
            for (int n = TokenNumber(token); n > 0 && column < columns; --n) {
                m_cells[column][row] = source;
                advance();
            }
            break;
        }
        default:
            break;
        }
    }
}

} // namespace corvantia
