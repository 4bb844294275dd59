/*
 * Proposes a grid of copies of a design that fits a hoop's sew field and lays such grids out in
 * the document. Prepare measures the designs into a bounding box that FitToHoop and BuildLayout
 * work from, so it has to run before them. BuildLayout turns the spaces from display units into
 * pitches in internal points, and Apply hands the layout to PlaceCopies for each repeated design.
 * ApplyLayout skips the proposal and gives Apply a grid made from its arguments.
 */
#include "document/StepAndRepeat.h"

#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "hoops/HoopDatabase.h"
#include "hoops/model/Hoop.h"
#include "hoops/tables/HoopTables.h"
#include "lettering/object/Lettering.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/serial/TextCodec.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace corvantia {

namespace {

// Both sizes are stored as whole internal points, whatever unit the user sees, so Prepare converts
// after reading and Apply before writing.
constexpr const char* kSpaceXKey = "StepRepeatSizeX";
constexpr const char* kSpaceYKey = "StepRepeatSizeY";
constexpr const char* kAbsoluteKey = "IsStepRepeatAbsolute";
/// Counts tried past what the field could hold at most.
constexpr int kExtraTries = 5;

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int Round(double value)
{
    return static_cast<int>(std::lround(value));
}

double ToPoints(double shown)
{
    return CurrentHost().Units().ToPoints(PV_DESIGN_SIZE, shown);
}

double ToShown(double points)
{
    return CurrentHost().Units().FromPoints(PV_DESIGN_SIZE, points, nullptr, false);
}

/// The designs that are repeated: the current one, else every one.
std::vector<CDesign*> RepeatedDesigns(const COru4Doc& document, CDesign* only)
{
    if (only)
        return {only};
    std::vector<CDesign*> designs;
    for (const auto& design : document.Designs())
        designs.push_back(design.get());
    return designs;
}

/// The positions of the children that lead from a design, through its groups, to one of its objects.
using ChildPath = std::vector<int>;

// Searches depth first, and each level puts its own index in front of what the level below found:
// child 0 of a group that is child 2 gives {2, 0}. Positions are kept instead of pointers so that
// the same path can be followed in a clone.
std::optional<ChildPath> PathTo(const CDesign& design, const COutlines* object)
{
    for (int i = 0; i < design.GetChildCount(); ++i) {
        const COutlines* child = design.GetChild(i);
        if (child == object)
            return ChildPath{i};
        // The cast also accepts classes derived from CDesign, so the type code decides whether to
        // descend.
        const auto* group = dynamic_cast<const CDesign*>(child);
        if (!group || group->ObjectType() != ObjectTypeCode::kDesign)
            continue;
        if (std::optional<ChildPath> inner = PathTo(*group, object)) {
            inner->insert(inner->begin(), i);
            return inner;
        }
    }
    return std::nullopt;
}

/// The lettering that the path leads to in the design, or in a copy of it; null when it leads to none.
CLettering* LetteringAt(const CDesign& design, const ChildPath& path)
{
    const CDesign* holder = &design;
    // Steps before the last must land on a design and the last one on a lettering. A failed cast
    // leaves holder null, which ends the loop; an empty path gives null as well.
    for (std::size_t step = 0; holder && step < path.size(); ++step) {
        if (path[step] >= holder->GetChildCount())
            return nullptr;
        COutlines* child = holder->GetChild(path[step]);
        if (step + 1 == path.size())
            return dynamic_cast<CLettering*>(child);
        holder = dynamic_cast<const CDesign*>(child);
    }
    return nullptr;
}

/// Where the design holds the lettering whose names its copies take, among its objects or in one of its groups:
/// the document's active lettering when it has names chosen. Nothing when the design does not hold it.
std::optional<ChildPath> NamesLetteringPath(const COru4Doc& document, const CDesign& design)
{
    const CLettering* active = document.FindActiveLettering();
    // A lettering without chosen names yields no path. PlaceCopies relies on this, because it
    // takes the cell's name modulo the number of names.
    if (!active || active->GetGroupNames().SelectedNames.empty())
        return std::nullopt;
    return PathTo(design, active);
}

std::unique_ptr<CDesign> CopyOf(const CDesign& source)
{
    std::unique_ptr<COutlines> made = source.Clone();
    // Ownership is released after the cast is known to succeed; otherwise the clone is still owned
    // here and is destroyed on return.
    if (!dynamic_cast<CDesign*>(made.get()))
        return nullptr;
    return std::unique_ptr<CDesign>(static_cast<CDesign*>(made.release()));
}

/// The copy's lettering sews the name and is no longer the one whose names the copies go through.
void GiveName(CDesign& copy, const ChildPath& letteringPath, const std::string& name)
{
    CLettering* lettering = LetteringAt(copy, letteringPath);
    if (!lettering)
        return;
    CGroupNamesParams names = lettering->GetGroupNames();
    names.Enable = 0;
    lettering->SetGroupNames(names);
    // The text goes in first, then the letters are rebuilt from it, and the stitches come last
    // because they follow the letters.
    lettering->SetText(Utf8ToUtf16Replacing(name));
    lettering->RebuildLetters();
    lettering->GenerateStitches(1);
}

} // namespace

std::optional<CPoint2D> StepRepeatLayout::CopyOffset(int row, int column) const
{
    // Columns count in laying order, so an even last row fills from the right: with 4 columns and
    // a lastRowCount of 2, the two left cells stay empty.
    if (row == rows && lastRowCount > 0 && column > lastRowCount)
        return std::nullopt;
    // With 3 columns, row 1 gives 0, 1, 2 and row 2 gives 2, 1, 0, so a row starts in the column
    // where the one before ended. Vertically, 3 rows at a pitch of 100 give -200, -100 and 0
    // before the offset.
    const int across = row % 2 == 1 ? column - 1 : columns - column;
    return CPoint2D(across * columnPitch + offsetX, -(rows - row) * rowPitch + offsetY);
}

CStepAndRepeat::CStepAndRepeat(COru4Doc& document) : m_document(document)
{
    // Any stored value but 0 counts as centre spacing, so the mode is one of the two constants
    // whatever the profile holds.
    spacingMode = CurrentHost().Profile().GetInt(ProfileSection::kSettings, kAbsoluteKey, kGapSpacing) != 0
        ? kCentreSpacing
        : kGapSpacing;
}

void CStepAndRepeat::Prepare(const std::optional<StepRepeatField>& field)
{
    // The counts stay 0 when there is nothing to measure or no field to fit.
    columns = rows = lastRowCount = 0;
    columnSpace = rowSpace = 0.0;
    bool any = false;
    for (CDesign* design : RepeatedDesigns(m_document, m_document.GetCurrentDesign()))
        for (const auto& child : design->Children()) {
            CRect2D box;
            if (!child->GetBoundingRect(box, 0))
                continue;
            // The edges are put in order first, so a box with swapped sides still measures
            // correctly. The casts drop fractions towards zero.
            const int left = static_cast<int>(std::min(box.left, box.right));
            const int right = static_cast<int>(std::max(box.left, box.right));
            const int bottom = static_cast<int>(std::min(box.top, box.bottom));
            const int top = static_cast<int>(std::max(box.top, box.bottom));
            // The first box found replaces the members outright, so values left from an earlier
            // call do not widen the result.
            m_minX = any ? std::min(m_minX, left) : left;
            m_maxX = any ? std::max(m_maxX, right) : right;
            m_minY = any ? std::min(m_minY, bottom) : bottom;
            m_maxY = any ? std::max(m_maxY, top) : top;
            any = true;
        }
    if (!any || !HasBox())
        return;
    const SettingsProfile& profile = CurrentHost().Profile();
    columnSpace = profile.GetInt(ProfileSection::kSettings, kSpaceXKey, kDefaultSpace);
    rowSpace = profile.GetInt(ProfileSection::kSettings, kSpaceYKey, kDefaultSpace);
    if (field)
        FitToHoop(*field);
    // Converted last, because FitToHoop adds the spaces to a width and height in points.
    columnSpace = ToShown(columnSpace);
    rowSpace = ToShown(rowSpace);
}

void CStepAndRepeat::FitToHoop(const StepRepeatField& field)
{
    const int cx = Round((field.left + field.right) / 2.0);
    const int cy = Round((field.top + field.bottom) / 2.0);
    // Set before the sizes are checked, so BuildLayout centres the grid even when no fit can be
    // worked out.
    hoopCentre = IntPoint{cx, cy};
    const int w = Width();
    const int h = Height();
    const int fieldWidth = std::abs(field.right - field.left);
    const int fieldHeight = std::abs(field.top - field.bottom);
    if (w <= 0 || h <= 0 || fieldWidth <= 0 || fieldHeight <= 0)
        return;
    // The spaces are in internal points while fitting.
    const double sx = columnSpace;
    const double sy = rowSpace;
    // A row of n copies spans n * pw - sx, as no space follows the last one: three copies 100 wide
    // with spaces of 30 take 3 * 130 - 30 = 360.
    const double pw = w + sx;
    const double ph = h + sy;
    // Tests the point at the left edge of a centred row of count copies, at height y. For the row
    // of 360 above and cx = 500, x is 500 - 180 = 320.
    const auto fits = [&](int count, double y) { return field.contains(Round(cx - (count * pw - sx) / 2), Round(y)); };

    const int mostColumns = fieldWidth / w + kExtraTries;
    // If no count fails the test, the limit itself stands; if even one copy fails, single becomes
    // 0 and the result is 0 columns by 1 row.
    int single = mostColumns;
    for (int i = 1; i <= mostColumns; ++i)
        if (!fits(i, cy + h / 2)) {
            single = i - 1;
            break;
        }
    int bestColumns = single;
    int bestRows = 1;
    if (single >= 1) {
        const int mostRows = fieldHeight / h + kExtraTries;
        // Tries the widest count and one column fewer, since a field that narrows away from its
        // middle can hold more rows of a shorter width: 3 by 2 makes 6 copies where 4 by 1 makes
        // 4.
        const int firstCount = std::max(1, single - 1);
        for (int c = firstCount; c <= single; ++c)
            for (int u = c == firstCount ? 2 : bestRows; u < mostRows; ++u) {
                if (!fits(c, cy + (u * ph - sy) / 2))
                    break;
                // A tie keeps the grid found earlier, so 1 by 2 does not replace 2 by 1.
                if (c * u > bestColumns * bestRows) {
                    bestColumns = c;
                    bestRows = u;
                }
            }
    }
    columns = bestColumns;
    rows = bestRows;
}

std::optional<StepRepeatField> CStepAndRepeat::HoopField(const COru4Doc& document, CHoopDatabase* database)
{
    if (!database)
        return std::nullopt;
    const auto row = database->OpenHoop(document.GetPrjDefaults().HoopID);
    if (!row)
        return std::nullopt;
    // Shared, because the returned test captures the hoop and std::function must be copyable; the
    // hoop lives as long as any copy of that test.
    auto hoop = std::make_shared<CHoop>(*row, database);
    // The sew field is where the hoop's ring says, in the ring's own shape.
    hoop->CalcHoopRects();
    const auto ring = database->OpenRing(hoop->m_nSewFieldDef);
    if (!ring)
        return std::nullopt;
    HoopRect field;
    HoopRect limits;
    hoop->GetSewFieldRect(field, limits, 1.0f);
    if (field.left == field.right || field.top == field.bottom)
        return std::nullopt;
    const int type = ring->m_ringType;
    // Stays empty for the other ring types, and for a custom shape whose points cannot be read.
    std::vector<IntPoint> outline;
    if (type == HOOP_TYPE_CUSTOM_SHAPE)
        outline = hoop->ReadPoints(ring->m_ringShape).value_or(std::vector<IntPoint>{});
    return StepRepeatField{field.left, field.top, field.right, field.bottom,
        [hoop, type, outline](int x, int y) { return hoop->IsPointInSewField(x, y, type, outline, false); }};
}

StepRepeatLayout CStepAndRepeat::BuildLayout() const
{
    StepRepeatLayout layout;
    layout.columns = columns;
    layout.rows = rows;
    layout.lastRowCount = lastRowCount;
    layout.disableColorWrap = disableColorWrap;
    layout.design = m_document.GetCurrentDesign();
    const double sx = ToPoints(columnSpace);
    const double sy = ToPoints(rowSpace);
    // A gap leaves out the design's own size, so a width of 200 with a gap of 30 gives a pitch of
    // 230. In centre mode the space is the pitch already.
    layout.columnPitch = spacingMode == kGapSpacing ? sx + Width() : sx;
    layout.rowPitch = spacingMode == kGapSpacing ? sy + Height() : sy;
    if (hoopCentre) {
        // The right edge of the whole grid. With 3 columns, a pitch of 230, a width of 200 and
        // m_minX at 0 it is 690 - 30 = 660, so the grid's middle at 330 is moved onto the hoop
        // centre.
        const auto right = static_cast<int>(columns * layout.columnPitch - (layout.columnPitch - Width()) + m_minX);
        layout.offsetX = hoopCentre->x - (m_minX + right) / 2;
        // Rows extend from the source towards smaller y, so the grid's far edge is measured back
        // from m_maxY.
        const auto bottom = static_cast<int>(m_maxY - (rows * layout.rowPitch - (layout.rowPitch - Height())));
        layout.offsetY = hoopCentre->y - (bottom + m_maxY) / 2;
    }
    return layout;
}

void CStepAndRepeat::Apply(const StepRepeatLayout& layout)
{
    // Comes before the check of the grid's size, so the spacing is kept even when a single cell
    // leaves nothing to lay out.
    if (m_rememberSpacing) {
        SettingsProfile& profile = CurrentHost().Profile();
        profile.WriteInt(ProfileSection::kSettings, kAbsoluteKey, spacingMode);
        profile.WriteInt(ProfileSection::kSettings, kSpaceXKey, static_cast<int>(ToPoints(columnSpace)));
        profile.WriteInt(ProfileSection::kSettings, kSpaceYKey, static_cast<int>(ToPoints(rowSpace)));
    }
    WaitCursor wait;
    if (layout.columns <= 1 && layout.rows <= 1)
        return;
    // The constructor records the document as it stands, so it has to run before anything is moved
    // or inserted.
    auto action = std::make_unique<CActionOutlines>(m_document, ActionMode::Project);
    m_document.ClearSelection();
    // The names run on from design to design.
    std::size_t nameCount = 0;
    // The list is a snapshot of pointers, so designs inserted by PlaceCopies are not repeated in
    // their turn.
    for (CDesign* design : RepeatedDesigns(m_document, layout.design))
        PlaceCopies(*design, layout, nameCount);
    m_document.Commit(std::move(action), HintReplacedElements, 0);
    m_document.UpdateViews(nullptr, HintObjectFocused);
}

void CStepAndRepeat::PlaceCopies(CDesign& source, const StepRepeatLayout& layout, std::size_t& nameCount)
{
    const std::optional<ChildPath> letteringPath = NamesLetteringPath(m_document, source);
    const bool withNames = letteringPath.has_value();
    // The names are worked out up front into strings of their own, since the source's lettering
    // goes with its children further down.
    std::vector<std::string> names;
    if (withNames) {
        const CGroupNamesParams& list = LetteringAt(source, *letteringPath)->GetGroupNames();
        for (const std::string& entry : list.SelectedNames)
            names.push_back(CGroupNamesParams::GetName(entry, list.NameOutputMode));
    }
    // Copies are made of the source as it stood, before it moves into its own cell. With names the first cell
    // is a copy too, whose objects then become the source's.
    std::unique_ptr<CDesign> firstCell;
    std::vector<std::unique_ptr<CDesign>> copies;
    for (int row = 1; row <= layout.rows; ++row)
        for (int column = 1; column <= layout.columns; ++column) {
            const std::optional<CPoint2D> offset = layout.CopyOffset(row, column);
            const bool first = row == 1 && column == 1;
            // Without names the source itself fills the first cell, so no copy is made for it.
            if (!offset || (first && !withNames))
                continue;
            std::unique_ptr<CDesign> copy = CopyOf(source);
            if (!copy)
                continue;
            // The count wraps round: 3 names over 5 cells give names 0, 1, 2, 0, 1. Empty cells
            // and failed copies use up no name.
            if (withNames)
                GiveName(*copy, *letteringPath, names[nameCount++ % names.size()]);
            copy->MoveChildren(std::round(offset->x), std::round(offset->y));
            if (first)
                firstCell = std::move(copy);
            else
                copies.push_back(std::move(copy));
        }
    // The source object stays in the document and just its children are exchanged, so its place
    // among the designs does not change. Taking the front child each time hands them over in
    // order.
    if (firstCell) {
        source.DeleteChildren();
        while (firstCell->GetChildCount() > 0)
            source.AddChild(firstCell->TakeChild(firstCell->GetChild(0)));
    } else if (const std::optional<CPoint2D> own = layout.CopyOffset(1, 1)) {
        // Also reached when the named copy for the first cell could not be made.
        source.MoveChildren(std::round(own->x), std::round(own->y));
    }
    // Each copy goes in after the one before, so the document's order snakes through the grid.
    m_document.SetCurrentDesign(&source);
    for (std::unique_ptr<CDesign>& copy : copies)
        m_document.InsertDesign(false, std::move(copy));
}

void CStepAndRepeat::ApplyLayout(int columnCount, int rowCount, int lastRow, float columnPitch, float rowPitch)
{
    // The design stays null, which means every design, and the offsets stay 0, so the last row
    // lies where the sources are. The pitches are taken as points from copy to copy.
    StepRepeatLayout layout;
    layout.columns = columnCount;
    layout.rows = rowCount;
    layout.lastRowCount = lastRow;
    layout.columnPitch = columnPitch;
    layout.rowPitch = rowPitch;
    // The members' spaces do not describe this layout, so Apply must not save them.
    m_rememberSpacing = false;
    Apply(layout);
    m_rememberSpacing = true;
}

} // namespace corvantia
