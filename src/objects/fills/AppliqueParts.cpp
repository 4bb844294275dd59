/*
 * Turns the outlines of an applique into sewn parts and answers questions about stitches from
 * those parts. GenerateStitches builds the placement, tackdown and cover passes in that order:
 * BuildParts cuts the outlines into contours, StartPart sets up a walk or column for each, and
 * FinishPart shapes and sews it and adds its tack stitches. UpdateTies then works on the finished
 * list, setting ties and putting trims between parts, so it has to run again after each rebuild.
 * The part list is in sewing order, and the stitch queries treat it as one long run of stitches. A
 * rebuild destroys the old parts, so pointers to parts or their stitches do not outlast it, while
 * part identities are carried over by position.
 */
#include "geometry/transform/AffineTransformation.h"
#include "objects/columns/PolylineOffset.h"
#include "objects/columns/Singleline.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/SewingSequence.h"
#include "objects/core/StatusInfo.h"
#include "objects/fills/Applique.h"
#include "objects/fills/FillOutline.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/Walk.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include <cmath>
#include <limits>

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;
/// Tack stitches lie this far to either side of their point on both axes.
constexpr double kTackOffset = 1.2;
/// Parts closer than this need no connection of their own.
constexpr double kDefaultJumpLimit = 25.0;
/// Tie bits that a part ending in tack stitches gives up.
constexpr int kTieBitsBeforeTacks = 0x27;
// When this lock flag is set, the applique's trim length replaces the default jump limit in
// UpdateTies.
constexpr int kConnectionLengthFlag = 0x08;
/// More tack stitches than this at one point come only from mixed or damaged settings, which make none.
constexpr int kMostTackStitches = 1000;
/// Width points of a single-line column: its start and its end across the line.
constexpr int kWidthStart = 41;
constexpr int kWidthEnd = 42;

bool IsColorChange(const COutlines& part)
{
    return part.ObjectType() == ObjectTypeCode::kColorChange;
}

bool IsTrim(const COutlines& part)
{
    return part.ObjectType() == ObjectTypeCode::kTrim;
}

/// Tack stitches and trims: parts that sew along with a pass part rather than being one.
bool IsAuxiliary(const COutlines& part)
{
    return IsTrim(part) || part.ObjectType() == ObjectTypeCode::kExpandedStitches;
}

bool HasStitches(const COutlines& part)
{
    return !IsColorChange(part) && !IsTrim(part) && part.GetStitchCount() > 0;
}

/// The identities of the parts of one kind, trims or the rest, in order.
std::vector<int> IdsOf(const std::vector<std::unique_ptr<COutlines>>& parts, bool trims)
{
    // Passing false gathers everything that is not a trim, colour changes and tack stitches
    // included.
    std::vector<int> ids;
    for (const auto& part : parts)
        if (IsTrim(*part) == trims)
            ids.push_back(part->GetObjectId());
    return ids;
}

/// Parts sewn again are the same parts: each keeps the identity of the one it replaces, so that a design saved
/// again after sewing writes the same bytes.
void KeepIds(const std::vector<int>& ids, std::vector<std::unique_ptr<COutlines>>& parts, bool trims)
{
    // Identities are handed out by order alone. With three saved identities and four parts, the
    // fourth keeps the one it was made with; identities left over are dropped.
    std::size_t next = 0;
    for (const auto& part : parts)
        if (IsTrim(*part) == trims && next < ids.size())
            part->m_nObjectId = ids[next++];
}

bool IsColumnPart(int kind, int tackdownType)
{
    return kind == CApplique::kCoverPass || (kind == CApplique::kTackdownPass && tackdownType == 1);
}

} // namespace

// Tells whether the pass part at a position belongs to the stage being shown. Positions run pass
// by pass with one part for each of the n outlines: for n = 2 the placement stage takes 0 and 1,
// and the attaching stages take 2 to 5. Negative positions belong to neither.
bool CApplique::StageAccepts(int position) const
{
    const int n = OutlineCount();
    switch (m_nStageFilter) {
    case kPlacementStage:
        return position >= 0 && position < n;
    case kAttachStages:
        return position >= n && position < 3 * n;
    default:
        return true;
    }
}

std::vector<bool> CApplique::StageKeeps() const
{
    const std::size_t count = m_parts.size();
    if (m_nStageFilter == kAllStages)
        return std::vector<bool>(count, true);
    // Only the walks and columns of the passes take positions. Tack stitches and trims are sewn with the pass
    // part after them (the one before at the end), so that neither moves a pass part into another stage.
    constexpr int kNone = -1;
    // For a walk, a colour change, tack stitches and a second walk, the counts before each are 0,
    // 1, 1, 1. The walks take positions 0 and 1, and the tack stitches get position 1 in the next
    // loop.
    std::vector<int> position(count, kNone);
    std::vector<int> passPartsBefore(count, 0);
    int passParts = 0;
    for (std::size_t i = 0; i < count; ++i) {
        passPartsBefore[i] = passParts;
        if (!IsColorChange(*m_parts[i]) && !IsAuxiliary(*m_parts[i]))
            position[i] = passParts++;
    }
    // This needs the final number of pass parts and so cannot be joined with the loop above. With
    // no pass part at all the position becomes -1, which both named stages refuse.
    for (std::size_t i = 0; i < count; ++i)
        if (IsAuxiliary(*m_parts[i]))
            position[i] = passPartsBefore[i] < passParts ? passPartsBefore[i] : passParts - 1;
    std::vector<bool> keeps(count);
    for (std::size_t i = 0; i < count; ++i) {
        // A colour change belongs to a stage when the pass parts on both sides of it do.
        const int before = passPartsBefore[i];
        // With one outline, a change after placement stands between positions 0 and 1, which lie
        // in different stages, so neither stage shows it. A change between tackdown and cover
        // stands between 1 and 2 and stays in the attaching stages.
        keeps[i]
            = IsColorChange(*m_parts[i]) ? StageAccepts(before - 1) && StageAccepts(before) : StageAccepts(position[i]);
    }
    return keeps;
}

// Throws the parts away and builds them again from the outlines and the settings of each pass. The
// integer argument is not used.
void CApplique::GenerateStitches(int)
{
    // The identities must be read before the list is cleared.
    const std::vector<int> partIds = IdsOf(m_parts, false);
    // The new list has no trims until UpdateTies adds them, so their identities wait in a member.
    // An empty result does not overwrite it, which lets the identities survive several rebuilds in
    // a row.
    if (const std::vector<int> trimIds = IdsOf(m_parts, true); !trimIds.empty())
        m_trimIds = trimIds;
    m_parts.clear();
    // The parts are built from scratch defaults that carry the pass being built.
    CPrjDefaults scratch;
    scratch.StitchParams.CopyParams(m_PlacementParams);
    scratch.SetWalkType(m_PlacementParams.m_nStitchKind, nullptr, nullptr);
    scratch.BeanThickness = static_cast<std::int32_t>(std::trunc(m_PlacementParams.m_dDensity));
    if (!m_ColorChanges.empty())
        scratch.LogicalPalette.SetCurrentColorInfo(m_ColorChanges.front()->GetColorInfoCopy());

    // The order of these blocks is the sewing order, and StageAccepts counts on it when it derives
    // a stage from a position.
    BuildParts(kPlacementPass, scratch, m_parts);
    if (m_ColorChangeAfterOutline)
        m_parts.push_back(std::make_unique<CColorChange>());
    if (m_EnableTackdown) {
        TakePassIntoScratch(m_TackdownParams, scratch);
        BuildParts(kTackdownPass, scratch, m_parts);
        if (m_ColorChangeAfterTackdown)
            m_parts.push_back(std::make_unique<CColorChange>());
    }
    if (m_EnableCoverStitch) {
        TakePassIntoScratch(m_CoverParams, scratch);
        BuildParts(kCoverPass, scratch, m_parts);
    }
    // Matching goes by position over the whole list, so it has to wait until all passes and colour
    // changes are in.
    KeepIds(partIds, m_parts, false);
    RecountColors();
    ColorParts();
    // FinishPart has sewn the pass parts once already, to find where tack stitches go; here the
    // whole list is sewn after the colours are given out.
    for (const auto& part : m_parts)
        part->GenerateStitches(1);
    m_bBoundsValid = 0;
}

// The same scratch defaults serve one pass after another. The density goes to the field of the
// pass's stitch kind, and the fields of other kinds keep what an earlier pass left there.
void CApplique::TakePassIntoScratch(const CStitchParam& pass, CPrjDefaults& scratch)
{
    scratch.StitchParams.CopyParams(pass);
    switch (pass.m_nStitchKind) {
    case 2:
        scratch.ColumnType2Density = pass.m_dDensity;
        break;
    case 3:
        scratch.ColumnType3Density = pass.m_dDensity;
        break;
    case 5:
        scratch.ColumnType5Density = pass.m_dDensity;
        break;
    default:
        break;
    }
}

// Cuts each sub-outline at its outline starts and makes one part of each piece. Without a
// companion there are no outlines to sew and nothing is added.
void CApplique::BuildParts(int kind, const CPrjDefaults& scratch, std::vector<std::unique_ptr<COutlines>>& out)
{
    if (!Companion())
        return;
    if (kind == kTackdownPass && m_TackdownType != kWalkTackdown && m_TackdownType != kColumnTackdown)
        return;
    // Counts contours over all sub-outlines, not for each one; FinishPart takes index 0 as the
    // outer outline.
    int finished = 0;
    for (CCmplxFillOutline* outline : SubOutlines()) {
        // The outline is visited closed, so that each part runs back to where it began.
        int marks = 0;
        // Must be paired with the call after the loop, which gets the same marks and opens the
        // outline again. An early exit in between would leave the shape closed.
        outline->ClosePointList(true, &marks, true);
        const DigitizePointList& points = outline->MainPoints();
        std::unique_ptr<COutlines> current;
        for (std::size_t j = 0; j < points.size(); ++j) {
            DigitizePoint* point = points[j];
            DigitizePoint* in = nullptr;
            DigitizePoint* out2 = nullptr;
            // The attached points are looked up by the original point, as the copy is not part of
            // the outline. The lambda below then attaches them to the copy.
            FindAttachedAtPoint(point, &in, &out2);
            auto copy = std::make_unique<DigitizePoint>(*point);
            copy->SetId(0);
            const bool last = j + 1 == points.size();
            // A piece begins at the first point and at each outline start, and the last point ends
            // the last piece. With starts at 0 and 4 among seven points, points 0 to 3 make part 0
            // and points 4 to 6 make part 1.
            const bool boundary = point->GetType() == PointKind::OutlineStart || last || j == 0;
            auto append = [&](COutlines& part, std::unique_ptr<DigitizePoint> added) {
                DigitizePoint* kept = part.MainPoints().Append(std::move(added));
                part.AttachAtPoint(kept, in, out2);
            };
            if (!boundary) {
                if (current)
                    append(*current, std::move(copy));
                continue;
            }
            if (current) {
                // The last point of the list still belongs to the running piece, while an outline
                // start belongs to the piece that follows it and is not added here.
                if (last)
                    append(*current, std::make_unique<DigitizePoint>(*copy));
                FinishPart(kind, finished++, std::move(current), out);
            }
            // The last point does not open a piece, so an outline of a single point gives no part.
            if (!last) {
                // Inside its own part the point is an ordinary corner and no longer marks the
                // start of an outline.
                copy->SetType(PointKind::Corner);
                current = StartPart(kind, scratch, *copy);
                append(*current, std::move(copy));
            }
        }
        outline->ClosePointList(false, &marks, true);
    }
}

// Makes an empty part of the right kind for the pass and gives it its settings; BuildParts adds
// the points afterwards. The first point is needed only to measure the column width.
std::unique_ptr<COutlines> CApplique::StartPart(int kind, const CPrjDefaults& scratch, const DigitizePoint& first)
{
    // The passes sew with the live parameters of the applique's style record.
    const CStyleAppliqueParams& section = *Style().GetAppliqueParams();
    std::unique_ptr<COutlines> part;
    if (kind == kPlacementPass || kind == kExportPass) {
        part = std::make_unique<CWalk>(&scratch);
        // The whole style is copied first and its stitch line replaced after that; the other way
        // round the copy would wipe out the pass's values. The record is filled from the finished
        // style.
        part->Style() = Style();
        part->Style().Params.StitchLine = section.OutlineWalk;
        part->GetParamsRecord(part->Style(), part->ObjectType(), 0, 0);
    } else if (kind == kTackdownPass && m_TackdownType == kWalkTackdown) {
        part = std::make_unique<CWalk>(&scratch);
        // The pass's values have to reach the part's stitch record before the next line replaces
        // the style that they came from.
        TakePassStyle(*part, section.TackdownParams, nullptr);
        part->Style() = Style();
    } else {
        // Cover parts and column tackdowns share this branch and differ in parameters, corners,
        // offset percentage and width.
        const bool cover = kind == kCoverPass;
        auto column = std::make_unique<CSingleline>(SinglelinePosition::kCustom, &scratch);
        TakePassStyle(*column, cover ? section.CoverParams : section.TackdownParams,
            cover ? &section.CoverCorners : &section.TackdownCorners);
        column->m_nCustomPercent = cover ? m_CoverOffsetPercent : m_ColumnPercentage;
        column->m_nPosition = SinglelinePosition::kCustom;
        column->m_fWidth = MeasuredWidth(cover ? m_CoverColumnWidth : m_ColumnWidth, first);
        // A tackdown column ends up with the applique's whole style, while a cover column keeps
        // the one that TakePassStyle made.
        if (!cover)
            column->Style() = Style();
        part = std::move(column);
    }
    part->m_nDigitizingState = m_nDigitizingState;
    const CColorInfo color = GetColorInfoCopy();
    part->SetColorInfo(&color, 0);
    part->SetTransformation(GetTransformation());
    part->SetLinkedObject(GetLinkedObject());
    return part;
}

// Gives a part the parameters of its pass together with the applique's tie settings, then fills
// the part's stitch record from that style. The record must come last, as it reads what the lines
// before it set. Walks pass no corners and keep their own.
void CApplique::TakePassStyle(COutlines& part, const CSGStitchParams& pass, const CCapMiterParams* corners)
{
    CStyleDefaults& style = part.Style();
    style.Params = pass;
    if (corners)
        style.GetCapMiterParams()->CapMiter = *corners;
    style.SetTieParams(Style().GetTieParams());
    part.GetParamsRecord(style, part.ObjectType(), 0, 0);
}

double CApplique::MeasuredWidth(double width, const DigitizePoint& first) const
{
    // Under a transformation the width is given where the design is shown and measured on the points.
    const CAffineTransformation* transformation = GetTransformation();
    if (!transformation)
        return width;
    // The first point is taken to where it is shown, a second one is set beside it at the full
    // width, and both are brought back. Under a doubling in size, a width of 40 becomes 20. The
    // measure is taken horizontally, so uneven scaling counts by its horizontal share.
    const CPoint2D shown = transformation->TransformCopy(first.GetPoint());
    const CPoint2D a = transformation->InverseTransformCopy(shown);
    const CPoint2D b = transformation->InverseTransformCopy(CPoint2D(shown.x + width, shown.y));
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Completes a part whose points are all in: it sets the column width, moves or offsets a tackdown,
// sews the part and appends it with its tack stitches.
void CApplique::FinishPart(
    int kind, int index, std::unique_ptr<COutlines> part, std::vector<std::unique_ptr<COutlines>>& out)
{
    // Only the sign of this value matters here: together with the index it tells which contours
    // run the other way.
    const double area = GetColumnWidthAt(index);
    // The outer outline and the holes run opposite ways: the side facing the fabric's edge stays the same.
    const bool mirrored = (area >= 0.0 && index == 0) || (area < 0.0 && index > 0);
    const CStyleAppliqueParams& section = *Style().GetAppliqueParams();
    if (auto* column = dynamic_cast<CSingleline*>(part.get()); column && IsColumnPart(kind, m_TackdownType)) {
        // Changes the side on which the column lies: 30 percent becomes 70, and 50 stays.
        if (mirrored)
            column->m_nCustomPercent = 100 - column->m_nCustomPercent;
        const CPoint2D first = column->MainPoints().front()->GetPoint();
        const double width = column->m_fWidth;
        // Both points lie on the height of the first outline point, on whole coordinates and a
        // truncated width apart. A first x of 100.4 with a width of 40 gives a start at 120 and an
        // end at 160.
        const CPoint2D start(
            std::trunc(std::floor(first.x + 0.5) + width / 2.0), std::trunc(std::floor(first.y + 0.5)));
        const CPoint2D end(std::floor(start.x + std::trunc(width) + 0.5), start.y);
        column->SetWidthPoint(&start, kWidthStart);
        column->SetWidthPoint(&end, kWidthEnd);
    }
    part->CalcWireframeAt({}, kRecalculate);
    const double maxDouble = std::numeric_limits<double>::max();
    // A zero offset on both axes, or the largest double on either, leaves the tackdown where it
    // is.
    if (kind == kTackdownPass && !(section.TackDownOffsetX == 0.0 && section.TackDownOffsetY == 0.0)
        && section.TackDownOffsetX != maxDouble && section.TackDownOffsetY != maxDouble)
        part->Move(section.TackDownOffsetX, section.TackDownOffsetY);
    part->CalcWireframeAt({}, kRecalculate);
    // The walk's offset is applied to the calculated outline, so it has to follow the last
    // wireframe calculation and come before the sewing. A mirrored contour takes the opposite
    // sign, which shifts it to the same side of the edge.
    if (kind == kTackdownPass && m_TackdownType == kWalkTackdown)
        OffsetPolyline(part->OutlinePoints(0), mirrored ? -m_WalkStitchOffset : m_WalkStitchOffset, false, false);
    // The part must be sewn here, since the tack stitches below are placed at its first and last
    // stitch.
    part->GenerateStitches(1);

    CPrjDefaults scratch;
    const auto tacks = [](int count) { return count > 0 && count <= kMostTackStitches; };
    // Tack stitches for the start go into the list ahead of the part and those for the end behind
    // it, which makes them sew in that order. A count of zero, below zero or above the limit gives
    // none.
    if (kind == kTackdownPass && tacks(section.TackDownZeroStitches))
        out.push_back(TackStitches(section.TackDownZeroStitches, part->GetFirstStitchPoint(), scratch));
    // The reference stays good after the move, because only the owning pointer changes hands and
    // the part itself does not move.
    COutlines& kept = *part;
    out.push_back(std::move(part));
    if (kind == kTackdownPass && tacks(section.TackDownZeroStitchesEnd)) {
        kept.m_nLockFlags &= ~kTieBitsBeforeTacks;
        out.push_back(TackStitches(section.TackDownZeroStitchesEnd, kept.GetLastStitchPoint(), scratch));
    }
}

std::unique_ptr<COutlines> CApplique::TackStitches(int count, const IntPoint& at, const CPrjDefaults&) const
{
    auto tacks = std::make_unique<CExpStitch>();
    // The stitches swing from one side of the point to the other: three at (50, 20) fall on (51.2,
    // 21.2), (48.8, 18.8) and (51.2, 21.2).
    for (int k = 0; k < count; ++k) {
        const double d = k % 2 == 0 ? kTackOffset : -kTackOffset;
        tacks->Stitches().emplace_back(0, CPoint2D(at.x + d, at.y + d), 1);
    }
    const CColorInfo color = GetColorInfoCopy();
    tacks->SetColorInfo(&color, 0);
    return tacks;
}

// Hands the ownership of the parts to the caller and sews new ones in their place. Colour changes
// that are not wanted stay behind and are destroyed with the old list.
void CApplique::ReleaseParts(std::vector<std::unique_ptr<COutlines>>& out, bool withColorChanges)
{
    for (auto& part : m_parts) {
        if (IsColorChange(*part) && !withColorChanges)
            continue;
        if (auto* walk = dynamic_cast<CWalk*>(part.get()))
            walk->ValidateStitchType();
        else if (auto* column = dynamic_cast<CSingleline*>(part.get()))
            column->UpdateName();
        out.push_back(std::move(part));
    }
    // The entries handed over are now null, and GenerateStitches reads the identity of each part
    // it finds, so the list must be emptied first. That also leaves it no identities to carry
    // over; GetColumnOutline saves and restores them itself.
    m_parts.clear();
    GenerateStitches(1);
}

// Passes the tie settings to the parts, sets the trims anew and lets each part work out its ties
// against the one sewn before it. The previous object, which may be null, comes before the first
// part.
int CApplique::UpdateTies(COutlines* previous, int force)
{
    if (m_parts.empty())
        return 0;
    if (const std::vector<int> trimIds = IdsOf(m_parts, true); !trimIds.empty())
        m_trimIds = trimIds;
    // Trims from an earlier run go first, so that calling this again does not pile them up. Their
    // identities were saved just above.
    std::erase_if(m_parts, [](const auto& part) { return IsTrim(*part); });
    const double jumpLimit = (m_nLockFlags & kConnectionLengthFlag) ? m_nTrimLength : kDefaultJumpLimit;
    std::vector<std::unique_ptr<COutlines>> connected;
    COutlines* prev = previous;
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        COutlines& part = *m_parts[i];
        // The settings must be in the part before InsertTrim is asked, as the question is put to
        // the part itself.
        part.m_bShowTieInOff = m_bShowTieInOff;
        part.m_nLockFlags = m_nLockFlags;
        part.m_nTrimLength = m_nTrimLength;
        part.m_nLockLength = m_nLockLength;
        part.m_nWhenToTie = m_nWhenToTie;
        part.m_tieIn = m_tieIn;
        part.m_tieOff = m_tieOff;
        // The first part gets no trim here even when there is a previous object.
        if (i > 0 && prev && !IsTrim(part) && !IsTrim(*prev) && part.InsertTrim(prev)) {
            auto trim = std::make_unique<CTrim>(false, nullptr);
            trim->Style() = Style();
            trim->GetParamsRecord(trim->Style(), trim->ObjectType(), 0, 0);
            const CColorInfo color = part.GetColorInfoCopy();
            trim->SetColorInfo(&color, 0);
            trim->UpdateTies(prev, force);
            // The trim becomes the previous object, so the part after it is not measured for a
            // short jump and its ties are updated in any case.
            prev = trim.get();
            connected.push_back(std::move(trim));
        }
        bool skip = false;
        if (prev && !IsTrim(part) && !IsColorChange(part) && !IsTrim(*prev) && !IsColorChange(*prev)) {
            const IntPoint a = prev->GetLastStitchPoint();
            const IntPoint b = part.GetFirstStitchPoint();
            // A part that starts close to where the last one ended keeps the ties it has. From (0,
            // 0) to (15, 20) the distance is 25, which still counts as close under the default
            // limit.
            skip = std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y)) <= jumpLimit;
        }
        if (!skip)
            part.UpdateTies(prev, force);
        // The address stays valid when the owning pointer moves to the new list on the next line.
        prev = &part;
        connected.push_back(std::move(m_parts[i]));
    }
    m_parts = std::move(connected);
    KeepIds(m_trimIds, m_parts, true);
    return 0;
}

// Stitch queries walk the parts in sewing order.

int CApplique::GetStitchCount() const
{
    int count = 0;
    for (const auto& part : m_parts) {
        // Whether tie stitches show is passed down before each count, here and in the index
        // queries, so that counts and indices go by the same setting. The method is const, yet it
        // changes the parts through their pointers.
        part->m_bShowTieInOff = m_bShowTieInOff;
        count += part->GetStitchCount();
    }
    return count;
}

CExpandedPoint* CApplique::GetStitch(int index)
{
    return GetStitch(index, nullptr, nullptr, nullptr);
}

// Finds the stitch at an index over all parts. The cached part and its start let a caller that
// steps through the stitches skip the search; the two belong together and must come from an
// earlier call on the same parts. An index below zero or past the end gives null.
CExpandedPoint* CApplique::GetStitch(int index, int* cachedPart, int* cachedStart, int* which)
{
    if (index < 0)
        return nullptr;
    auto lookIn = [&](std::size_t p, int start) -> CExpandedPoint* {
        COutlines& part = *m_parts[p];
        part.m_bShowTieInOff = m_bShowTieInOff;
        // With parts of 10 and 5 stitches, index 12 is stitch 2 of the second part, whose start is
        // 10.
        const int local = index - start;
        if (local < 0 || local >= part.GetStitchCount())
            return nullptr;
        int array = StitchPart::Stitches;
        CExpandedPoint* stitch = part.GetStitchAndPart(local, &array);
        if (which)
            *which = array;
        return stitch;
    };
    if (cachedPart && cachedStart && *cachedPart >= 0 && static_cast<std::size_t>(*cachedPart) < m_parts.size())
        if (CExpandedPoint* stitch = lookIn(static_cast<std::size_t>(*cachedPart), *cachedStart))
            return stitch;
    int start = 0;
    for (std::size_t p = 0; p < m_parts.size(); ++p) {
        // The cache follows the search, so on success it names the part that held the stitch, and
        // after a miss it is left at the last part.
        if (cachedPart && cachedStart) {
            *cachedPart = static_cast<int>(p);
            *cachedStart = start;
        }
        if (CExpandedPoint* stitch = lookIn(p, start))
            return stitch;
        start += m_parts[p]->GetStitchCount();
    }
    return nullptr;
}

// Turns a stitch pointer into its index over all parts. A part that does not hold the stitch is
// known by an answer no smaller than its own count. With 10 and 5 stitches, the third stitch of
// the second part gives 12, and a stitch found nowhere gives 15, the total.
int CApplique::ClampStitchIndex(const CExpandedPoint* stitch) const
{
    int base = 0;
    for (const auto& part : m_parts) {
        part->m_bShowTieInOff = m_bShowTieInOff;
        const int count = part->GetStitchCount();
        const int local = part->ClampStitchIndex(stitch);
        if (local < count)
            return base + local;
        base += count;
    }
    return base;
}

void CApplique::AppendStitches(StitchArray& out)
{
    for (const auto& part : m_parts)
        out.insert(out.end(), part->Stitches().begin(), part->Stitches().end());
}

void CApplique::AddStitchCounts(const StitchCounters& counters)
{
    for (const auto& part : m_parts)
        part->AddStitchCounts(counters);
}

IntPoint CApplique::GetFirstStitchPoint() const
{
    // Colour changes, trims and parts without stitches are passed over; if nothing is left the
    // result is a default point, which callers cannot tell from a real stitch there.
    for (const auto& part : m_parts)
        if (HasStitches(*part))
            return part->GetFirstStitchPoint();
    return {};
}

IntPoint CApplique::GetLastStitchPoint() const
{
    for (auto part = m_parts.rbegin(); part != m_parts.rend(); ++part)
        if (HasStitches(**part))
            return (*part)->GetLastStitchPoint();
    return {};
}

COutlines* CApplique::GetLastChild() const
{
    return m_parts.empty() ? nullptr : m_parts.back().get();
}

// Lists the parts that the current stage shows. The list borrows them: the applique still owns
// them, and the next rebuild destroys them.
void CApplique::CollectObjects(OutlineList& list)
{
    const std::vector<bool> keeps = StageKeeps();
    for (std::size_t i = 0; i < m_parts.size(); ++i)
        if (keeps[i])
            list.push_back(m_parts[i].get());
}

int CApplique::IsSameOrOwner(const COutlines* object) const
{
    if (COutlines::IsSameOrOwner(object))
        return 1;
    // Only the applique's own parts and listed colour changes are compared, not objects nested
    // inside a part.
    for (const auto& part : m_parts)
        if (part.get() == object)
            return 1;
    for (const auto& change : m_ColorChanges)
        if (change.get() == object)
            return 1;
    return 0;
}

// Adds the number of colour changes among the parts to the base class's result.
int CApplique::MergeColorInfo(CColorInfo& running)
{
    int changes = COutlines::MergeColorInfo(running);
    for (const auto& part : m_parts)
        changes += IsColorChange(*part) ? 1 : 0;
    return changes;
}

void CApplique::AddToColorSequence(CStatusInfo& statistics)
{
    statistics.AddObject(this);
    const bool marked = statistics.m_nMode == CStatusInfo::MarkedStitchLists;
    if (marked)
        statistics.AddAppliqueBegin(m_BrushColor);
    // Each outline has one placement walk, and those come first, so the first n walks are the
    // placement pass. A tackdown sewn as walks adds more of them later, which the comparison with
    // n keeps from being counted as steps.
    const int n = OutlineCount();
    int walks = 0;
    for (const auto& part : m_parts) {
        const bool walk = part->ObjectType() == ObjectTypeCode::kWalk;
        if (marked && walk && walks < n)
            statistics.AddAppliqueStep();
        part->AddToColorSequence(statistics);
        walks += walk ? 1 : 0;
        if (marked && walks >= n)
            statistics.AddAppliqueEnd();
    }
    // With fewer walks than outlines the loop does not reach its own end mark, so it is written
    // here.
    if (marked && walks < n)
        statistics.AddAppliqueEnd();
    statistics.EndObject(this);
}

int CApplique::EmitCondensedOutput(CondensedList& list)
{
    int written = 0;
    // Colour changes and trims are written as machine functions, the other parts as stitches.
    for (const auto& part : m_parts)
        written += IsColorChange(*part) || IsTrim(*part) ? part->EmitCondensedFunction(list)
                                                         : part->EmitCondensedOutput(list);
    return written;
}

int CApplique::GetColumnOutline(CondensedList& list)
{
    // The parts are handed out and written as the objects they would be on their own; a part without an outline
    // form, such as the tack stitches, gives its stitches. The colour changes go along, so that they stay between
    // the passes. The applique sews new parts in their place, which keep the written parts' identities.
    const std::vector<int> partIds = IdsOf(m_parts, false);
    std::vector<std::unique_ptr<COutlines>> released;
    ReleaseParts(released, true);
    // ReleaseParts has already sewn the replacements, so they can take over the identities saved
    // at the top.
    KeepIds(partIds, m_parts, false);
    int written = 0;
    // The released parts live in this local list and are destroyed when the method returns, after
    // their records are written.
    for (const auto& part : released)
        written += IsColorChange(*part) || IsTrim(*part) ? part->EmitCondensedFunction(list)
                                                         : part->AppendCondensedRecords(list);
    return written;
}

void CApplique::WriteExpanded(CExpandedSave& saver, int withTies)
{
    for (const auto& part : m_parts)
        part->WriteExpanded(saver, withTies);
}

void CApplique::TransformParts(const CGeneralTransformation& transformation)
{
    for (const auto& part : m_parts)
        part->TransformParts(transformation);
}

void CApplique::SetLinkedObject(COutlines* linked)
{
    // Parts built later get the linked object in StartPart; this brings the existing ones into
    // line.
    for (const auto& part : m_parts)
        part->SetLinkedObject(linked);
    COutlines::SetLinkedObject(linked);
}

void CApplique::SetArchiveContext(int editingStitches)
{
    m_nEditingStitches = editingStitches;
    // The parts take the same editing state as the applique, so that the two do not disagree while
    // an archive is handled.
    for (const auto& part : m_parts)
        part->SetArchiveContext(editingStitches);
}

} // namespace corvantia
