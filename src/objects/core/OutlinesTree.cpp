/*
 * Gives the answers of a single outline object to questions about its colours, stitch style, name,
 * numbering and place in a tree. Colour work goes through numbered steps, reached with
 * GetColorInfo and SetColorInfo, while a running colour or a colour cursor passed in by the caller
 * carries state from one object to the next. Names and style keys are built from the object type,
 * stitch kind and sequence number. The container, conversion and editing methods near the end
 * mostly report "nothing here" through 0, null or an empty result, and leave their output
 * arguments untouched.
 */
#include "colors/Oru4Palette.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"
#include "platform/text/StringTable.h"
#include "styles/DecorativeParams.h"

#include <algorithm>
#include <map>

namespace corvantia {

namespace {

/// A running colour that no object has given yet.
CColorInfo UnsetColour()
{
    CColorInfo colour;
    colour.m_nColor = CColorInfo::NoColor;
    return colour;
}

// A kind missing from the table is no error: the key is then plain "Walk", while kBean gives
// "Walk.Bean".
std::string WalkStyleKey(int stitchKind)
{
    static const std::map<int, const char*> kSuffixes = {{WalkKind::kNormal, ".Normal"}, {WalkKind::kBean, ".Bean"},
        {WalkKind::kDecorative, ".Decorative"}, {WalkKind::kJump, ".Jump"}, {WalkKind::kSequin, ".Sequin"}};
    const auto found = kSuffixes.find(stitchKind);
    return std::string("Walk") + (found != kSuffixes.end() ? found->second : "");
}

std::string FillStyleKey(int stitchKind)
{
    static const std::map<int, const char*> kSuffixes = {{ColumnKind::kSatin, ".Satin"}, {ColumnKind::kFill, ".Fill"},
        {ColumnKind::kZigzag, ".ZigZag"}, {ColumnKind::kEStitch, ".EStitch"}, {ColumnKind::kEdgeFill, ".EdgeFill"},
        {ColumnKind::kTackle, ".Tackle"}, {20, ".NarrowSatin"}, {21, ".NarrowFill"},
        {WalkKind::kDecorative, ".Decorative"}, {WalkKind::kSequin, ".Sequin"}};
    const auto found = kSuffixes.find(stitchKind);
    return std::string("Fill") + (found != kSuffixes.end() ? found->second : "");
}

} // namespace

// The caller passes the same running colour from object to object. The first coloured object only
// seeds it, so red, red, blue counts 0, 0, 1. Vector objects leave it alone and therefore never
// cause a change between their neighbours.
int COutlines::CountColorChanges(CColorInfo& running) const
{
    if (IsVectorObject())
        return 0;
    if (running.m_nColor == CColorInfo::NoColor) {
        running = m_colorInfo;
        return 0;
    }
    if (CColorInfo::IsDifferent(m_colorInfo, running)) {
        running = m_colorInfo;
        return 1;
    }
    return 0;
}

int COutlines::CountOwnColorChanges() const
{
    CColorInfo running = UnsetColour();
    return CountColorChanges(running);
}

// With matchIndex zero the colour index plays no part in the match, and a replaced step keeps the
// index it had. Otherwise the index must match too and comes from newColor. The result tells
// whether anything was replaced, not how many steps.
int COutlines::ReplaceColor(const CColorInfo& oldColor, const CColorInfo& newColor, int matchIndex)
{
    bool replaced = false;
    for (int i = 0; i < GetColorCount(); ++i) {
        CColorInfo step;
        ApplyColorInfo(&step, i);
        CColorInfo wanted = oldColor;
        CColorInfo replacement = newColor;
        if (!matchIndex) {
            // The index has to be saved here, before the next lines set it to -1 on both sides to
            // take it out of the comparison.
            replacement.m_nColorIndex = step.m_nColorIndex;
            step.m_nColorIndex = -1;
            wanted.m_nColorIndex = -1;
        }
        if (step.IsEqual(wanted)) {
            SetColorInfo(&replacement, i);
            replaced = true;
        }
    }
    return replaced ? 1 : 0;
}

const CNeedlePattern* COutlines::GetNeedlePattern(int number) const
{
    const CColorInfo* step = const_cast<COutlines*>(this)->GetColorInfo(number);
    return step ? step->GetNeedlePattern() : nullptr;
}

int COutlines::GetNeedlePatternData(int number) const
{
    // The object's own colour decides first: without a pattern there, the length is 0 whichever
    // number is asked for.
    if (!m_colorInfo.GetNeedlePattern())
        return 0;
    const CColorInfo* step = const_cast<COutlines*>(this)->GetColorInfo(number);
    const CNeedlePattern* pattern = step ? step->GetNeedlePattern() : nullptr;
    return pattern ? pattern->GetLength() : 0;
}

int COutlines::SetNeedlePattern(const CNeedlePattern* pattern, int number)
{
    CColorInfo* step = GetColorInfo(number);
    if (!step)
        return 0;
    step->SetNeedlePattern(pattern);
    return 1;
}

// Length 0 removes the pattern. Any other length is set on the existing pattern, or on a new one
// if the step has none. A number without a step is ignored.
void COutlines::EnsureNeedlePattern(int length, int number)
{
    CColorInfo* step = GetColorInfo(number);
    if (!step)
        return;
    if (length == 0) {
        step->SetNeedlePattern(nullptr);
        return;
    }
    if (!step->GetNeedlePattern()) {
        const CNeedlePattern fresh;
        step->SetNeedlePattern(&fresh);
    }
    // The pattern is fetched from the step again because the local one no longer exists at this
    // point.
    step->GetNeedlePattern()->SetLength(length);
}

void COutlines::ClearColors()
{
    for (int& flags : m_colorFlags)
        flags &= ~ColorUsedFlag;
    // The outlines selected inside the object go with the colour flags, and so do the points selected in what
    // hangs on it.
    m_SubSelection.clear();
    for (const auto& attached : m_AttachedObjects)
        attached->ResetPoints();
}

// Vector objects take no colour and leave the cursor where it was. The result is 0 in either case.
int COutlines::AssignColorsFromCursor(CColorDrawParams& cursor)
{
    if (IsVectorObject())
        return 0;
    const int count = GetColorCount();
    for (int i = 0; i < count; ++i) {
        CColorInfo colour;
        cursor.GetCurrentColorInfo(colour);
        SetColorInfo(&colour, i);
        // Steps between colours but not after the last: three colours move the cursor twice, so it
        // ends on the last colour used and the caller must step it if the next object needs
        // another.
        if (i + 1 < count)
            cursor.StepColor(1);
    }
    return 0;
}

void CColorDrawParams::GetCurrentColorInfo(CColorInfo& colour) const
{
    // An empty palette leaves the caller's colour unchanged and would otherwise mean a division by
    // zero below.
    if (m_palette.empty())
        return;
    const int count = static_cast<int>(m_palette.size());
    // Wraps the index into the palette in both directions, since % keeps the sign: with 5 colours,
    // 7 becomes 2 and -1 becomes 4.
    const int index = ((m_nColorIndex % count) + count) % count;
    if (!m_pThreads || !m_pThreads->GetColorInfo(index, colour))
        colour.m_nColor = static_cast<std::int32_t>(m_palette[static_cast<std::size_t>(index)]);
    // The stored index is one-based and not wrapped: cursor index 7 gives 8, even when the colour
    // came from entry 2.
    colour.m_nColorIndex = m_nColorIndex + 1;
}

int COutlines::MarkForRegeneration()
{
    m_nRegenerationLevel = ObjectType() == ObjectTypeCode::kLettering ? 2 : 1;
    return m_nRegenerationLevel;
}

void COutlines::RegenerateNow()
{
    // Cleared before the work, so a mark set during the two calls below is not lost.
    m_nRegenerationLevel = 0;
    CalcWireframeAt(CPoint2D(0, 0), 4);
    GenerateStitches(1);
}

bool COutlines::IsColorShown(int number) const
{
    if (m_bHidden)
        return false;
    // Numbers below 1 skip this range check and depend on the exclusion list alone. With three
    // colours, 1 and 2 pass and 3 is refused.
    if (number >= 1 && number >= GetColorCount())
        return false;
    return std::find(m_excludedColors.begin(), m_excludedColors.end(), number) == m_excludedColors.end();
}

void COutlines::ClearNameIndexes(const OutlineList& objects)
{
    for (COutlines* object : objects)
        if (object->GetNameIndex() >= 0)
            object->SetNameIndex(-1);
}

std::string COutlines::GetNumberText() const
{
    // The sequence is zero-based with -1 for no number, so 0 is shown as "1".
    return m_nNumberSeq == -1 ? std::string() : std::to_string(m_nNumberSeq + 1);
}

std::string COutlines::GetTreeTitle(CXObject* context)
{
    // The cast selects the const overload; without it this method would call itself endlessly.
    return GetTreeTitle(static_cast<const CXObject*>(context));
}

std::string COutlines::GetTreeTitle(const CXObject* /*previous*/) const
{
    const std::string number = GetNumberText();
    return number.empty() ? GetName() : number + ". " + GetName();
}

std::string COutlines::GetStyleKey() const
{
    const int type = ObjectType();
    const int kind = m_stitchParam.m_nStitchKind;
    if (type == ObjectTypeCode::kWalk)
        return WalkStyleKey(kind);
    // Tested before lettering and manual objects, so an object that reports itself as a column
    // gets a fill key whatever its type.
    if (IsColumnObject() || type == ObjectTypeCode::kOutlineGroup || type == ObjectTypeCode::kLetter)
        return FillStyleKey(kind);
    if (type == ObjectTypeCode::kLettering)
        return "Lettering";
    if (type == ObjectTypeCode::kManual)
        return "Manual";
    return GetKindName();
}

void COutlines::SetNameFromResource(int textId)
{
    std::string text = LookupText(textId);
    // Drops everything up to and including the first line break, so "A\nB" names the object "B".
    // Text without a break is used whole.
    if (const std::size_t lineBreak = text.find('\n'); lineBreak != std::string::npos)
        text.erase(0, lineBreak + 1);
    SetName(text);
}

// Container services: a plain object holds nothing, so it answers for itself alone.

int COutlines::IsOwnPointList(const DigitizePointList* /*list*/) const
{
    return 0;
}

int COutlines::RegenerateDesign()
{
    return 0;
}
int COutlines::CollectLinkedObject(OutlineList& /*list*/)
{
    return 0;
}
int COutlines::ContainsDesign(const COutlines* /*design*/) const
{
    return 0;
}

int COutlines::IsSameOrOwner(const COutlines* object) const
{
    return object == this ? 1 : 0;
}

// Both numbers must match; null means this object is not the one, so callers have to test the
// result.
COutlines* COutlines::FindObjectByNumber(int number, int sequence)
{
    return m_nNumber == number && m_nNumberSeq == sequence ? this : nullptr;
}

// Finds only the object itself, and sets neither the list nor the counter even on a match.
int COutlines::FindInTree(
    const COutlines* object, std::vector<std::unique_ptr<COutlines>>** /*list*/, int& /*counter*/, bool /*byIndex*/)
{
    return object == this ? 1 : 0;
}

int COutlines::UngroupContaining(COutlines* /*object*/)
{
    return 0;
}

int COutlines::RemoveObjects(
    OutlineList& /*remove*/, int* /*firstPosition*/, std::vector<std::unique_ptr<COutlines>>* /*removed*/)
{
    return 0;
}

int COutlines::CollectFollowingSameColor(const COutlines* /*object*/, OutlineList& /*list*/)
{
    return 0;
}
void COutlines::LinkToObject(int /*value*/, COutlines* /*next*/)
{
}
int COutlines::DeleteSelectedPoints(int /*mode*/)
{
    return 0;
}
int COutlines::DeleteSelectedPoints(COru4DocInterface* /*document*/, std::vector<DigitizePoint*>& /*selection*/)
{
    return 0;
}
void COutlines::SetDefaultEntryExit(int /*flag*/)
{
}
std::unique_ptr<COutlines> COutlines::ConvertLegacy(const CPrjDefaults* /*defaults*/, int /*mode*/)
{
    return nullptr;
}

std::unique_ptr<COutlines> COutlines::ConvertToLegacyFill() const
{
    return nullptr;
}
std::unique_ptr<COutlines> COutlines::CreateRunEquivalent()
{
    return nullptr;
}
int COutlines::ConvertToVectorObjects(std::vector<std::unique_ptr<COutlines>>&)
{
    return 0;
}
int COutlines::ConvertToVectorObjects(const OutlinePathTarget&)
{
    return 0;
}
COutlines::SplitResult COutlines::SplitAtSelection(std::vector<DigitizePoint*>&)
{
    return {};
}
COutlines* COutlines::GetLastChild() const
{
    return nullptr;
}
int COutlines::GetEditFlags() const
{
    return 0;
}
// Passes on the raw flags, whereas IsEditable reduces them to 0 or 1.
int COutlines::HasEditFlags() const
{
    return GetEditFlags();
}
int COutlines::IsEditable() const
{
    return GetEditFlags() != 0 ? 1 : 0;
}
int COutlines::IsDecorativeMode1() const
{
    return m_pDecorativeParams && m_pDecorativeParams->m_nKind == CDecorativeParams::kSequinKind ? 1 : 0;
}
void COutlines::CalcVectorBounds()
{
}

int COutlines::DrawDesign(COutlineDrawParams& params)
{
    return Draw(params);
}
void COutlines::DrawEntryExitMarks(COutlineDrawParams& /*params*/, int /*value*/, int /*all*/)
{
}
int COutlines::ConvertToStitchList(COutlineDrawParams& /*context*/)
{
    return 0;
}

bool COutlineDrawParams::DrawsObject(const COutlines* object) const
{
    // An empty filter means no restriction, so every object is drawn.
    return m_objectFilter.empty()
        || std::find(m_objectFilter.begin(), m_objectFilter.end(), object) != m_objectFilter.end();
}

int COutlines::GetInvalidateRect(CRect2D& rect)
{
    return GetBoundingRect(rect, 1);
}

} // namespace corvantia
