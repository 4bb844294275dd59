/*
 * Reports which parameter groups and custom tie patterns an object uses. CollectParamNames picks a
 * group from the object type, the first matching test deciding, and adds a finer name such as
 * Fill.Satin to the full set only, while the optional primary set receives just group names. For
 * fills the stitch kind is first converted by StyleFillType and then named by FillSuffix, so the
 * two switches must agree on their numbers. CollectSubParams gathers tie patterns separately,
 * without repeats.
 */
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"

#include <algorithm>

namespace corvantia {

namespace {

/// The tie type above which a tie is a custom pattern.
constexpr int kLastBuiltInTie = 4;

const char* WalkSuffix(int kind)
{
    switch (kind) {
    case WalkKind::kNormal:
        return ".Normal";
    case WalkKind::kBean:
        return ".Bean";
    case WalkKind::kDecorative:
        return ".Decorative";
    case WalkKind::kJump:
        return ".Jump";
    case WalkKind::kSequin:
        return ".Sequin";
    default:
        // An unknown kind adds no suffix, so the composed name equals the plain group name, which
        // the set already holds.
        return "";
    }
}

const char* FillSuffix(int styleType)
{
    switch (styleType) {
    case 0:
        return ".Satin";
    case 1:
        return ".Fill";
    case 2:
        return ".ZigZag";
    case 3:
        return ".EStitch";
    case 4:
        return ".EdgeFill";
    case 5:
        return ".Tackle";
    case 20:
        return ".NarrowSatin";
    case 21:
        return ".NarrowFill";
    case 106:
        return ".Decorative";
    case 108:
        return ".Sequin";
    default:
        return "";
    }
}

const char* FunctionGroup(int type)
{
    switch (type) {
    case ObjectTypeCode::kBorerObject:
        return "function.Borer";
    case ObjectTypeCode::kSpeed:
        return "function.Speed";
    case ObjectTypeCode::kComment:
        return "function.Comment";
    case ObjectTypeCode::kStop:
        return "function.Stop";
    case ObjectTypeCode::kPragma:
        return "function.Pragma";
    case ObjectTypeCode::kThreadFeed:
        return "function.ThreadFeed";
    case ObjectTypeCode::kAutoBlattStitch:
        return "function.AutoBlattStitch";
    case ObjectTypeCode::kCord:
        return "function.Cord";
    case ObjectTypeCode::kFestoon:
        return "function.Festoon";
    case ObjectTypeCode::kStupfel:
        return "function.Stupfel";
    default:
        // Null tells CollectParamNames that the type has no function group, and it then adds
        // nothing.
        return nullptr;
    }
}

void AddBoth(std::set<std::string>& all, std::set<std::string>* primary, const std::string& name)
{
    all.insert(name);
    if (primary)
        primary->insert(name);
}

void AddReference(std::vector<CustomPatternRef>& references, int kind, const std::string& name)
{
    const CustomPatternRef reference{kind, name};
    // Order of first appearance is kept, which a sorted set would not do.
    if (std::find(references.begin(), references.end(), reference) == references.end())
        references.push_back(reference);
}

} // namespace

int COutlines::StyleFillType() const
{
    // The fill kinds of the objects and the stitch types of the style records number satin and zigzag
    // the other way round; pattern kinds have no style type without decorative parameters.
    switch (m_stitchParam.m_nStitchKind) {
    case 0:
    case 210:
        return 0;
    // Kinds 2 and 3 swap numbers: kind 3 returns 2, which FillSuffix turns into .ZigZag, and kind
    // 2 returns 3, which becomes .EStitch.
    case 2:
        return 3;
    case 3:
        return 2;
    case 4:
        return 4;
    case 5:
        return 5;
    // Any other kind, 1 among them, counts as a plain fill.
    default:
        return 1;
    }
}

void COutlines::CollectParamNames(std::set<std::string>& all, std::set<std::string>* primary)
{
    const int type = ObjectType();
    if (type == ObjectTypeCode::kWalk) {
        AddBoth(all, primary, "Walk");
        all.insert(std::string("Walk") + WalkSuffix(m_stitchParam.m_nStitchKind));
        return;
    }
    if (type == ObjectTypeCode::kCrossStitchWalk) {
        AddBoth(all, primary, "CrossStitch");
        return;
    }
    if (type == ObjectTypeCode::kApplique) {
        AddBoth(all, primary, "Applique");
        return;
    }
    if (type == ObjectTypeCode::kExpandedStitches) {
        AddBoth(all, primary, "ExpandedObj");
        return;
    }
    if (type == ObjectTypeCode::kVectorLine || type == ObjectTypeCode::kVectorLettering) {
        AddBoth(all, primary, "Vector");
        return;
    }
    if (IsColumnObject() || type == ObjectTypeCode::kOutlineGroup) {
        // Letters replace the fill groups altogether: SplitOutline is the one name added.
        if (!m_letters.empty()) {
            AddBoth(all, primary, "SplitOutline");
            return;
        }
        const bool line = type == ObjectTypeCode::kSingleLineColumn;
        if (line)
            AddBoth(all, primary, "Singleline");
        // A single-line column has Singleline as its primary group, so Fill goes to the full set
        // alone.
        AddBoth(all, line ? nullptr : primary, "Fill");
        all.insert(std::string("Fill") + FillSuffix(StyleFillType()));
        return;
    }
    if (type == ObjectTypeCode::kLettering) {
        AddBoth(all, primary, "Lettering");
        all.insert("Lettering.Letters");
        OutlineList parts;
        CollectObjects(parts);
        // Parts add to the full set but not to the primary one, which keeps Lettering as the group
        // of the whole. Skipping this object prevents endless recursion should the list contain
        // it.
        for (COutlines* part : parts)
            if (part != this)
                part->CollectParamNames(all, nullptr);
        return;
    }
    if (const char* group = FunctionGroup(type))
        AddBoth(all, primary, group);
}

void COutlines::CollectSubParams(std::vector<CustomPatternRef>& references)
{
    // A style above 4 counts only with custom stitches present: style 5 without them adds nothing.
    if (m_tieIn.Style > kLastBuiltInTie && !m_tieIn.m_customStitches.empty())
        AddReference(references, CustomPatternRef::TieIn, m_tieIn.m_strCustomName);
    if (m_tieOff.Style > kLastBuiltInTie && !m_tieOff.m_customStitches.empty())
        AddReference(references, CustomPatternRef::TieOff, m_tieOff.m_strCustomName);
}

} // namespace corvantia
