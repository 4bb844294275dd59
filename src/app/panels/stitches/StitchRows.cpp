/*
 * Turns a document into the numbered rows of a stitch list and answers questions about single
 * rows. Build walks the designs in sewing order, and AddObject appends blocks while running totals
 * of rows and stitches carry over from block to block. Later queries find a row's block with
 * BlockOf, take off its header rows and ask the block's object for the stitch that is left. The
 * blocks hold plain pointers to the document's objects, so Build has to run again after objects
 * change and before rows are read.
 */
#include "app/panels/stitches/StitchRows.h"

#include "colors/ColorInfo.h"
#include "document/Oru4Doc.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/SewingSequence.h"
#include "objects/core/design/Design.h"
#include "objects/functions/Borer.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace corvantia {

namespace {

/// The document's working mode while objects are edited.
constexpr int kEditMode = 1;
/// The machine function that stands in the stitch data as one bore point.
constexpr int kBoreFunctionObject = static_cast<int>(0x80000040u);
/// Function codes of stitches that the list names.
constexpr int kJumpFunction = 4;

struct ColumnKind {
    const char* title;
    bool rightAligned;
    int width;
};

// Indexed by the numeric value of StitchColumn, so the entries must keep the order of that enum.
constexpr ColumnKind kColumns[kStitchColumnKinds] = {
    {"#. X,Y", false, 120},
    {"\xE2\x88\x86X", true, 45},
    {"\xE2\x88\x86Y", true, 45},
    {"L", true, 50},
    {"S", true, 50},
};

bool KnownKind(int kind)
{
    return kind >= 0 && kind < kStitchColumnKinds;
}

// The buffer holds 127 characters and a terminator; snprintf cuts longer text instead of writing
// past the end. Arguments must match the format as in printf, which is why strings go in as
// c_str().
std::string Format(const char* format, auto... values)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

/// "+3", "+0", "-3".
std::string SignedText(int value)
{
    return value >= 0 ? "+" + std::to_string(value) : std::to_string(value);
}

// A pattern of length zero counts as no pattern.
bool HasNeedlePattern(const CColorInfo& colour)
{
    const CNeedlePattern* pattern = colour.GetNeedlePattern();
    return pattern && pattern->GetLength() != 0;
}

/// The pictures of object rows, by type code.
int ObjectImage(int type)
{
    namespace Type = ObjectTypeCode;
    static const std::map<int, int> images = {{Type::kWalk, 1}, {Type::kDecorativeWalk, 1}, {Type::kManual, 6},
        {Type::kBorerObject, 30}, {kBoreFunctionObject, 30}, {Type::kColorChange, 7}, {Type::kTrim, 8},
        {Type::kReturnOrigin, 9}, {Type::kSpeed, 32}, {Type::kSequin, 40}, {Type::kComment, 35}, {Type::kStop, 31},
        {Type::kPragma, 34}, {Type::kThreadFeed, 33}, {Type::kAutoBlattStitch, 36}, {Type::kCord, 37},
        {Type::kFestoon, 38}, {Type::kStupfel, 39}, {Type::kScale, 42}, {Type::kVectorUnit, 42}, {Type::kBoreWidth, 42},
        {Type::kMirror, 42}, {Type::kRotation, 42}, {Type::kNeedlePosition, 42}, {Type::kBlockEnd, 42},
        {Type::kRepeatBegin, 42}, {Type::kDesignCall, 42}, {Type::kDesignBlock, 42}, {Type::kArrangeBlock, 42}};
    // A type without an entry gets picture 0, whereas RowImage gives -1 for a plain stitch.
    const auto found = images.find(type);
    return found == images.end() ? 0 : found->second;
}

// Gives nothing for an object without stitches; the block that follows then shows no deltas on its
// first stitch.
std::optional<IntPoint> LastStitchOf(COutlines& object)
{
    const int count = object.GetStitchCount();
    const CExpandedPoint* last = count > 0 ? object.GetStitchAndPart(count - 1, nullptr) : nullptr;
    if (!last)
        return std::nullopt;
    return last->GetPoint();
}

const CBorer* AsBorer(const COutlines* object)
{
    return dynamic_cast<const CBorer*>(object);
}

/// Calls the visitor for every object of a design in sewing order, nested designs giving their children.
template <typename Visit> void ForEachSewn(const CDesign& design, Visit&& visit)
{
    for (const auto& child : design.Children()) {
        if (child->ObjectType() == ObjectTypeCode::kDesign) {
            // A child that reports the design type but is no CDesign falls through and is visited
            // as an ordinary object.
            if (auto* nested = dynamic_cast<const CDesign*>(child.get())) {
                ForEachSewn(*nested, visit);
                continue;
            }
        }
        visit(*child);
    }
}

} // namespace

StitchRows::Selection StitchRows::Build(COru4Doc* document)
{
    m_document = document;
    // All running state is reset before the walk; a previous object left from the last build would
    // be compared with the first object's colour.
    m_blocks.clear();
    m_nRows = 0;
    m_nStitches = 0;
    m_previous.reset();
    m_pPreviousObject = nullptr;
    Selection selection;
    if (!document)
        return selection;
    std::vector<COutlines*> selected = document->Selection();
    for (const auto& design : document->Designs()) {
        if (design.get() == document->GetCurrentDesign())
            selection.focusRow = m_nRows;
        // Vector objects get no rows and do not become the previous object, so the colour
        // comparison passes over them.
        ForEachSewn(*design, [&](COutlines& object) {
            if (!object.IsVectorObject())
                AddObject(object, selected, selection);
        });
    }
    return selection;
}

// Appends the blocks of one object. A simple object gives one block; a composite gives a header
// block for itself and then one block per part. Each block copies the running totals before its
// own rows are added, so objects must arrive in sewing order.
void StitchRows::AddObject(COutlines& object, const std::vector<COutlines*>& selected, Selection& selection)
{
    // The colour changes between this part and the one sewn before it.
    const auto decideColourChange = [this](Oru4StitchesViewData& block, COutlines& part) {
        const CColorInfo colour = part.GetColorInfoCopy();
        // The part is compared with the last colour of its predecessor, which may differ from the
        // colour that one began with. With no predecessor, a needle pattern alone decides, so a
        // list that opens in a plain colour has no colour change row at its top.
        const bool changes
            = m_pPreviousObject ? !colour.IsEqual(m_pPreviousObject->GetLastColorInfo()) : HasNeedlePattern(colour);
        if (!changes)
            return;
        block.colourChangeRow = true;
        block.needlePattern = HasNeedlePattern(colour);
        // The block copied the needle position before this call, so it is cleared here as well as
        // in the running state.
        block.previous.reset();
        ++m_nRows;
        ++m_nStitches;
        m_previous.reset();
    };

    Oru4StitchesViewData block;
    // The totals are taken before the colour change is decided, so firstRow is the colour change
    // row where there is one. With 10 rows so far, the change is row 10, the object row 11 and the
    // first stitch row 12.
    block.firstRow = m_nRows;
    block.stitchesBefore = m_nStitches;
    block.previous = m_previous;
    block.object = &object;
    decideColourChange(block, object);
    ++m_nRows; // the object row

    if (std::find(selected.begin(), selected.end(), &object) != selected.end()) {
        selection.focusRow = m_nRows;
        const auto& stitches = m_document->SelectedStitches();
        // The object row is selected only when the document has no stitches selected.
        if (stitches.empty())
            selection.rows.push_back(m_nRows - 1);
        bool first = true;
        for (const CExpandedPoint* stitch : stitches) {
            // The selected stitches form one list for the whole document; a negative index means
            // that this object cannot place the stitch.
            const int index = object.ClampStitchIndex(stitch);
            if (index < 0)
                continue;
            block.selectedStitches.push_back(index);
            selection.rows.push_back(index + m_nRows);
            if (first)
                selection.focusRow = index + m_nRows;
            first = false;
        }
    }

    OutlineList parts;
    object.CollectObjects(parts);
    // An object that collects nothing, or just itself, is simple. Two parts, or a single part that
    // is another object, make it composite.
    const bool composite = !parts.empty() && (parts.size() != 1 || parts.front() != &object);
    if (composite) {
        block.parent = &object;
        m_blocks.push_back(block);
        // The header block has already settled the colour change against the object in front.
        // Forgetting that object keeps the first part from counting the same change again.
        m_pPreviousObject = nullptr;
    } else {
        parts = {&object};
    }

    for (COutlines* part : parts) {
        Oru4StitchesViewData own;
        // Parts start without an object row, since the header block carries the one for the whole
        // composite.
        if (composite) {
            own.parent = &object;
            own.noObjectRow = true;
            own.firstRow = m_nRows;
            own.stitchesBefore = m_nStitches;
            own.previous = m_previous;
            own.object = part;
            decideColourChange(own, *part);
        }
        Oru4StitchesViewData& current = composite ? own : block;
        const int type = part->ObjectType();
        if (type == ObjectTypeCode::kTrim || type == ObjectTypeCode::kSequin) {
            // These objects show as a single row and add no stitches to the count. A simple object
            // has its row already; a part needs its own here.
            m_previous.reset();
            if (composite) {
                current.noObjectRow = false;
                ++m_nRows;
            }
        } else if (type >= 0 || type == kBoreFunctionObject) {
            const int count = part->GetStitchCount();
            m_nRows += count;
            current.stitchRows += count;
            m_nStitches += count;
            m_previous = LastStitchOf(*part);
            // Consecutive borers of one size share one object row.
            const CBorer* borer = AsBorer(part);
            const CBorer* previous = AsBorer(m_pPreviousObject);
            // The second borer gives back the object row counted above: with one stitch each, two
            // equal borers from row 20 take rows 20, 21 and 22. Parts are excluded because they
            // have no object row to give back.
            if (borer && previous && borer->GetWidth() == previous->GetWidth() && !current.noObjectRow) {
                current.noObjectRow = true;
                --m_nRows;
            }
        } else {
            // The remaining negative types count their stitches too, but the next block starts
            // without a needle position.
            const int count = part->GetStitchCount();
            m_nRows += count;
            current.stitchRows += count;
            m_nStitches += count;
            m_previous.reset();
        }
        m_blocks.push_back(current);
        m_pPreviousObject = part;
    }
}

const Oru4StitchesViewData* StitchRows::BlockOf(int row) const
{
    // Needs the blocks sorted by firstRow, which the build order gives. A block without rows
    // shares firstRow with its successor, and the search takes the last of them: for first rows 0,
    // 5, 5 and row 5 it is the third block.
    const auto after = std::upper_bound(m_blocks.begin(), m_blocks.end(), row,
        [](int r, const Oru4StitchesViewData& block) { return r < block.firstRow; });
    return after == m_blocks.begin() ? nullptr : &*std::prev(after);
}

// Fills the place for header rows too, though it returns false for them. Rows of a composite are
// reported against the composite, not the part.
bool StitchRows::RowToStitch(int row, Place& place) const
{
    place = Place{};
    const Oru4StitchesViewData* block = BlockOf(row);
    if (!block || !block->object)
        return false;
    // Negative on the colour change and object rows, otherwise the stitch's index within the
    // block.
    const int k = row - block->firstRow - block->HeaderRows();
    place.object = block->object;
    if (k < 0) {
        if (block->parent)
            place.object = block->parent;
    } else if (block->parent) {
        // The index counts within the part, so the stitch itself is looked up and then located in
        // the composite.
        if (const CExpandedPoint* stitch = block->object->GetStitchAndPart(k, nullptr)) {
            place.object = block->parent;
            place.stitch = block->parent->ClampStitchIndex(stitch);
        }
    } else if (k < block->stitchRows) {
        place.stitch = k;
    }
    place.design = m_document ? m_document->FindContainingDesign(place.object) : nullptr;
    return place.stitch >= 0;
}

bool StitchRows::IsStitchRow(int row) const
{
    const Oru4StitchesViewData* block = BlockOf(row);
    if (!block)
        return false;
    const int k = row - block->firstRow - block->HeaderRows();
    return k >= 0 && k < block->stitchRows;
}

int StitchRows::RowImage(int row) const
{
    const Oru4StitchesViewData* block = BlockOf(row);
    if (!block || !block->object)
        return -1;
    // Each test uses up one header row if the block has it, so k ends as the stitch index. With
    // both headers, row firstRow + 2 leaves k at 0.
    int k = row - block->firstRow;
    if (block->colourChangeRow && k-- == 0)
        return 7;
    if (!block->noObjectRow && k-- == 0)
        return ObjectImage(block->object->ObjectType());
    const CExpandedPoint* stitch = block->object->GetStitchAndPart(k, nullptr);
    if (!stitch)
        return -1;
    switch (static_cast<unsigned char>(stitch->GetFunction())) {
    case ExpandedFunction::Sequin:
        return 40;
    case ExpandedFunction::Trim:
        return 8;
    case ExpandedFunction::ColorChange:
        return 7;
    default:
        return -1;
    }
}

std::string StitchRows::CellText(int row, int kind) const
{
    // Without a document there is no text, which lets StitchText use m_document unchecked.
    const Oru4StitchesViewData* block = m_document ? BlockOf(row) : nullptr;
    if (!block || !block->object)
        return {};
    int k = row - block->firstRow;
    const bool position = kind == static_cast<int>(StitchColumn::Position);
    if (block->colourChangeRow && k-- == 0) {
        if (!position)
            return {};
        // The index counts from zero and the text from one: index 2 gives "NP3" for a needle
        // pattern and "Color Change =>3" otherwise.
        if (block->needlePattern && block->machineColourIndex >= 0)
            return Format("NP%d", block->machineColourIndex + 1);
        if (block->machineColourIndex >= 0)
            return Format("%s =>%d", "Color Change", block->machineColourIndex + 1);
        return "Color Change";
    }
    if (!block->noObjectRow && k-- == 0) {
        if (!position)
            return {};
        // The width is rounded to whole units first, ten to the millimetre: 24.6 becomes 25 and
        // shows as "2.5 mm".
        if (const CBorer* borer = AsBorer(block->object))
            return Format("%s (%.1f mm)", borer->GetName().c_str(), std::round(borer->GetWidth()) / 10.0);
        return block->object->GetName();
    }
    return StitchText(*block, k, kind);
}

std::string StitchRows::StitchText(const Oru4StitchesViewData& block, int k, int kind) const
{
    int part = StitchPart::Stitches;
    const CExpandedPoint* stitch = block.object->GetStitchAndPart(k, &part);
    if (!stitch)
        return {};
    const bool position = kind == static_cast<int>(StitchColumn::Position);
    // The cast keeps function codes above 127 from turning negative before they are compared.
    const int function = static_cast<unsigned char>(stitch->GetFunction());
    switch (function) {
    case ExpandedFunction::Sequin:
        return position ? "Sequin Eject" : "";
    case ExpandedFunction::Trim:
        return position ? "Trim" : "";
    case ExpandedFunction::ColorChange:
        return position ? "Color Change" : "";
    default:
        break;
    }
    const IntPoint at = stitch->GetPoint();
    // The first stitch measures from the position stored in the block, later ones from the stitch
    // before them. Where there is neither, the delta and length cells stay empty.
    std::optional<IntPoint> previous = block.previous;
    if (k > 0)
        if (const CExpandedPoint* before = block.object->GetStitchAndPart(k - 1, nullptr))
            previous = before->GetPoint();
    switch (static_cast<StitchColumn>(kind)) {
    case StitchColumn::Position:
        // The block's own colour change counts before its first stitch, as it does for the blocks after it.
        return Format("%d. (%d,%d)", block.stitchesBefore + (block.colourChangeRow ? 1 : 0) + k + 1, at.x, at.y);
    case StitchColumn::DeltaX:
        return previous ? SignedText(at.x - previous->x) : "";
    case StitchColumn::DeltaY:
        return previous ? SignedText(at.y - previous->y) : "";
    case StitchColumn::Length:
        // Straight distance in the units of the coordinates: deltas 3 and 4 give "5.0".
        return previous ? Format("%.1f", std::hypot(at.x - previous->x, at.y - previous->y)) : "";
    case StitchColumn::State:
        // The first match wins, so a jump inside a tie-in shows as a jump.
        if (function == kJumpFunction)
            return " Jmp";
        if (part == StitchPart::TieIn)
            return "TI";
        if (part == StitchPart::TieOff)
            return "TO";
        if (function == CBorer::BoreFunction)
            return "Bor";
        return m_document->GetEditMode() == kEditMode ? "" : "(RO)";
    }
    return {};
}

std::string StitchRows::ColumnTitle(int kind)
{
    return KnownKind(kind) ? kColumns[kind].title : "";
}

int StitchRows::DefaultWidth(int kind)
{
    // An unknown kind gets the width of the position column.
    return KnownKind(kind) ? kColumns[kind].width : kColumns[0].width;
}

bool StitchRows::IsRightAligned(int kind)
{
    return KnownKind(kind) && kColumns[kind].rightAligned;
}

} // namespace corvantia
