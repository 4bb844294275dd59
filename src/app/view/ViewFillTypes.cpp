#include "app/view/Oru4View.h"

#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "fillengine/params/StitchParams.h"
#include "generator/params/ObjectTypeCodes.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr int kHintObjectsChanged = 45303;
constexpr int kGenerateAll = 1;
constexpr int kWireframeFinished = 4;
constexpr int kEditModeInput = 0;
/// Split properties of a fill's outlines: a value the outlines do not share, and a fill without such outlines.
constexpr int kMixed = -1;
constexpr int kNone = -2;
constexpr int kTiledMixed = 2;

/// The outlines of a fill below its base outline: its holes, islands and splits.
std::vector<CCmplxFillOutline*> SplitOutlines(COutlines* object)
{
    std::vector<CCmplxFillOutline*> outlines;
    auto* group = dynamic_cast<COutlineGroup*>(object);
    if (!group)
        return outlines;
    const auto& children = group->Children();
    for (std::size_t i = 1; i < children.size(); ++i)
        if (auto* outline = dynamic_cast<CCmplxFillOutline*>(children[i].get()))
            outlines.push_back(outline);
    return outlines;
}

/// The common kind, pattern and tiled flag of the outlines, each `kMixed` (the tiled flag `kTiledMixed`) where
/// they differ and `kNone` without outlines.
struct SplitProperties {
    int kind = kNone;
    int pattern = kNone;
    int tiled = kNone;
};

SplitProperties ReadSplitProperties(const std::vector<CCmplxFillOutline*>& outlines)
{
    SplitProperties found;
    const auto merge = [](int& into, int value, int mixed) { into = into == kNone || into == value ? value : mixed; };
    for (const CCmplxFillOutline* outline : outlines) {
        // A parent of splits counts as a split.
        const int kind = std::min(outline->GetOutlineKind(), OutlineType::kSplit);
        merge(found.kind, kind, kMixed);
        merge(found.pattern, outline->m_Params.m_nFillKind, kMixed);
        merge(found.tiled, outline->m_Params.m_bTiled, kTiledMixed);
    }
    return found;
}

/// The kind and pattern that a fill type gives an outline; false for the types that keep them.
bool OutlineKindOf(int fillType, int& kind, int& pattern)
{
    switch (fillType) {
    case FillType::kStandard:
        kind = OutlineType::kFill;
        pattern = FillPatternCode::kStandard;
        return true;
    case FillType::kSatin:
        kind = OutlineType::kFill;
        pattern = FillPatternCode::kStandardAlt;
        return true;
    case FillType::kHole:
        kind = OutlineType::kHole;
        return true;
    case FillType::kSplit:
        kind = OutlineType::kSplit;
        return true;
    default:
        return false;
    }
}

/// The stitch type that a fill sews in for a fill pattern type of the defaults: satin for satin fill, else fill.
int FillStitchTypeOf(int patternType)
{
    return patternType == FillPatternCode::kStandardAlt ? CSGFillParams::kSatin : CSGFillParams::kFill;
}

} // namespace

int COru4View::InsertedOutlineTypeState(int fillType, COutlines* object) const
{
    if (fillType != FillType::kStandard && fillType != FillType::kSatin && fillType != FillType::kHole
        && fillType != FillType::kSplit)
        return -1;
    // Inside a column or fill an outline is an island or a split; a hole is inserted as a split.
    const bool columnOrFill = object && object->IsColumnOrFill();
    if (fillType == FillType::kHole && columnOrFill)
        return -1;
    // Any other object (a vector fill) takes holes only.
    if (object && !columnOrFill && object->ObjectType() != ObjectTypeCode::kComplexFill)
        return fillType == FillType::kHole ? 1 : -1;
    const CFillOutlineParams& insert = m_document.GetPrjDefaults().FillOutlineParams;
    int kind = insert.m_nOutlineType;
    if (columnOrFill && kind == OutlineType::kHole)
        kind = OutlineType::kSplit;
    switch (fillType) {
    case FillType::kHole:
        return kind == OutlineType::kHole ? 1 : 0;
    case FillType::kSplit:
        return kind == OutlineType::kSplit ? 1 : 0;
    default:
        return kind == OutlineType::kFill
                && (insert.m_nFillKind == FillPatternCode::kStandardAlt) == (fillType == FillType::kSatin)
            ? 1
            : 0;
    }
}

COutlines* COru4View::SingleSelected() const
{
    const std::vector<COutlines*>& selection = const_cast<COru4Doc&>(m_document).Selection();
    return selection.size() == 1 ? selection.front() : nullptr;
}

void COru4View::ApplyFillType(int fillType)
{
    COutlines* object = SingleSelected();
    const std::vector<CCmplxFillOutline*> outlines = SplitOutlines(object);
    if (m_nInputKind != InputKind::kOutlineTool && !outlines.empty()) {
        int kind = 0;
        int pattern = 0;
        if (!OutlineKindOf(fillType, kind, pattern))
            return;
        m_document.BeginUndoAction(ActionMode::Objects);
        for (CCmplxFillOutline* outline : outlines) {
            outline->SetOutlineKind(kind);
            if (kind == OutlineType::kFill)
                outline->m_Params.m_nFillKind = pattern;
        }
        object->CalcWireframeAt(CPoint2D(), kWireframeFinished);
        object->GenerateStitches(kGenerateAll);
        m_document.EndUndoAction(false, 0, kHintObjectsChanged);
        SelectionChanged();
        InvalidateDevice(nullptr);
        return;
    }
    // With an outline tool on, the type is that of the outlines it inserts.
    if (m_nInputKind == InputKind::kOutlineTool) {
        int kind = 0;
        int pattern = 0;
        if (!OutlineKindOf(fillType, kind, pattern))
            return;
        CFillOutlineParams& insert = m_document.GetPrjDefaults().FillOutlineParams;
        insert.m_nOutlineType = kind;
        if (kind == OutlineType::kFill)
            insert.m_nFillKind = pattern;
        InputStateChanged();
        return;
    }
    // Otherwise the type is the project's for fills input from now on, and the one selected fill or column takes
    // it.
    if (fillType == FillType::kStandard || fillType == FillType::kSatin) {
        FillPatternRequest request;
        request.type = fillType == FillType::kSatin ? FillPatternCode::kStandardAlt : FillPatternCode::kStandard;
        m_document.GetPrjDefaults().SetFillPatternType(request);
        if (object && (object->ObjectType() == ObjectTypeCode::kOutlineGroup || object->IsColumnObject()))
            ApplyPatternFromDefaults(*object);
        InputStateChanged();
    }
}

void COru4View::ApplyPatternFromDefaults(COutlines& object)
{
    const CPrjDefaults& defaults = m_document.GetPrjDefaults();
    m_document.BeginUndoAction(ActionMode::Objects);
    if (auto* fill = dynamic_cast<COutlineGroup*>(&object))
        fill->Style().SetFillStitchType(FillStitchTypeOf(defaults.GetFillPatternType()));
    else
        object.StitchParam().m_nStitchKind = defaults.StitchParams.m_nStitchKind;
    object.GenerateStitches(kGenerateAll);
    m_document.EndUndoAction(false, 0, kHintObjectsChanged);
    SelectionChanged();
    InvalidateDevice(nullptr);
}

void COru4View::ToggleTiled()
{
    COutlines* object = SingleSelected();
    const std::vector<CCmplxFillOutline*> outlines = SplitOutlines(object);
    if (m_nInputKind == InputKind::kOutlineTool || outlines.empty()) {
        // The outlines inserted from now on repeat on a tile frame, or stop doing so.
        CPrjDefaults& defaults = m_document.GetPrjDefaults();
        const int tiled = defaults.FillOutlineParams.m_bTiled ? 0 : 1;
        defaults.FillOutlineParams.m_bTiled = tiled;
        defaults.DefaultStyle.GetStitchLineParams()->Tiled = tiled;
        InputStateChanged();
        return;
    }
    m_document.BeginUndoAction(ActionMode::Objects);
    // Each outline lays its tile frame afresh, or drops it.
    for (CCmplxFillOutline* outline : outlines)
        outline->SetSplitType(
            outline->m_Params.m_bTiled ? SplitKind::kNone : SplitKind::kTiled, CPoint2D(), CPoint2D(), nullptr);
    object->CalcWireframeAt(CPoint2D(), kWireframeFinished);
    object->GenerateStitches(kGenerateAll);
    m_document.EndUndoAction(false, 0, kHintObjectsChanged);
    SelectionChanged();
    InvalidateDevice(nullptr);
}

int COru4View::TiledState() const
{
    COutlines* object = SingleSelected();
    const std::vector<CCmplxFillOutline*> outlines = SplitOutlines(object);
    if (m_nInputKind == InputKind::kOutlineTool) {
        const CFillOutlineParams& insert = m_document.GetPrjDefaults().FillOutlineParams;
        // Holes inserted into a complex fill have no tile frame.
        if (insert.m_nOutlineType == OutlineType::kHole && object
            && object->ObjectType() == ObjectTypeCode::kComplexFill)
            return -1;
        return insert.m_bTiled ? 1 : 0;
    }
    if (outlines.empty())
        return -1;
    return ReadSplitProperties(outlines).tiled == SplitKind::kTiled ? 1 : 0;
}

int COru4View::FillTypeState(int fillType) const
{
    COutlines* object = SingleSelected();
    const std::vector<CCmplxFillOutline*> outlines = SplitOutlines(object);
    if (m_nInputKind == InputKind::kOutlineTool)
        return InsertedOutlineTypeState(fillType, object);
    if (!outlines.empty()) {
        // A fill's hole stays what it is: its outlines become islands or splits.
        if (fillType != FillType::kStandard && fillType != FillType::kSatin && fillType != FillType::kSplit)
            return -1;
        const SplitProperties properties = ReadSplitProperties(outlines);
        const bool checked = (fillType == FillType::kSplit
                                 && (properties.kind == OutlineType::kSplit || properties.kind == OutlineType::kHole))
            || (properties.kind == OutlineType::kFill
                && (fillType == FillType::kSatin) == (properties.pattern == FillPatternCode::kStandardAlt));
        return checked ? 1 : 0;
    }
    // The project's fill type while fills are input: in input, or with one object selected in the edit modes.
    if (fillType != FillType::kStandard && fillType != FillType::kSatin)
        return -1;
    if (m_nInputKind != InputKind::kComplexFill || (m_document.GetEditMode() != kEditModeInput && !object))
        return -1;
    // The check is the selected fill's own type, else the defaults'.
    int type = const_cast<COru4Doc&>(m_document).GetPrjDefaults().GetFillPatternType();
    if (const auto* fill = dynamic_cast<const COutlineGroup*>(object))
        type = fill->Style().GetFillStitchType() == CSGFillParams::kSatin ? FillPatternCode::kStandardAlt
                                                                          : FillPatternCode::kStandard;
    return (type == FillPatternCode::kStandardAlt) == (fillType == FillType::kSatin) ? 1 : 0;
}

} // namespace corvantia
