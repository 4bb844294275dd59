#include "document/ShadowCommand.h"

#include "colors/Oru4Palette.h"
#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "fillengine/params/StitchParams.h"
#include "generator/params/LetterParams.h"
#include "generator/params/ObjectTypeCodes.h"
#include "geometry/transform/AffineTransformation.h"
#include "lettering/object/Letter.h"
#include "lettering/object/Lettering.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/editing/SelGroups.h"
#include "objects/fills/ShadowFill.h"
#include "objects/functions/MachineFunctions.h"
#include "platform/host/Prompts.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <set>

namespace corvantia {

namespace {

constexpr int kShadowCommand = 45992;
constexpr int kWireframeFinished = 4;
constexpr const char* kNoShadowArea = "The shadow could not be made: the objects leave no area to fill.";

using ObjectList = std::vector<std::unique_ptr<COutlines>>;

/// A shadow is cut from the outlines of what casts it. A cross stitch has cells rather than an outline, so it
/// casts none: taken in, its own stitches and colour changes would be sewn again as the shadow.
bool CastsShadow(const COutlines& object)
{
    return object.ObjectType() != ObjectTypeCode::kCrossStitchWalk;
}

std::uint32_t ShadowIdOf(const COutlines& object)
{
    return object.m_pShadowParams ? object.m_pShadowParams->m_nUniqueId : 0;
}

/// Every object of the document, designs and their members alike, in sewing order.
void ForEachObject(const CDesign& design, const std::function<void(COutlines&)>& visit)
{
    for (const auto& child : design.Children()) {
        visit(*child);
        if (child->ObjectType() == ObjectTypeCode::kDesign)
            ForEachObject(static_cast<const CDesign&>(*child), visit);
    }
}

void ForEachObject(const COru4Doc& document, const std::function<void(COutlines&)>& visit)
{
    for (const auto& design : document.Designs())
        ForEachObject(*design, visit);
}

/// The design that holds the object among its own children.
CDesign* DirectParent(CDesign& design, const COutlines* object)
{
    if (design.IndexOfChild(object) >= 0)
        return &design;
    for (const auto& child : design.Children())
        if (child->ObjectType() == ObjectTypeCode::kDesign)
            if (CDesign* found = DirectParent(static_cast<CDesign&>(*child), object))
                return found;
    return nullptr;
}

CDesign* DirectParent(const COru4Doc& document, const COutlines* object)
{
    for (const auto& design : document.Designs())
        if (CDesign* found = DirectParent(*design, object))
            return found;
    return nullptr;
}

/// Links the object to the shadow record, as the shadow itself or as one of the objects that cast it.
void Link(COutlines& object, const CShadowParams& record, bool isShadow)
{
    object.MatchLetterParams(record.CopySettings(), isShadow ? 1 : 0);
}

/// A record whose identifier no other shadow of the document has: identifiers made in one moment are alike.
std::unique_ptr<CShadowParams> NewRecord(const COru4Doc& document, const ShadowChoices& choices)
{
    auto record = std::make_unique<CShadowParams>(choices.overlap, choices.stitchTop ? choices.alternate : 0,
        choices.addColorChange, choices.stitchType, choices.alternate ? 1 : choices.stitchTop);
    // The record keeps where the shadow lies, so that a shadow fill follows its casters when they change.
    record->m_dShadowOffset = choices.offset;
    record->m_dShadowAngle = choices.angle;
    bool taken = true;
    while (taken) {
        taken = false;
        ForEachObject(document, [&](COutlines& object) { taken = taken || ShadowIdOf(object) == record->m_nUniqueId; });
        if (taken)
            record->m_nUniqueId += 2;
    }
    return record;
}

/// The thread of a new shadow: the palette colour after that of the last object casting it, so that the shadow
/// stands apart from it; the palette's first colour when that thread is not in the palette.
CColorInfo ShadowColour(COru4Doc& document, const COutlines& last)
{
    const COru4Palette& palette = *document.GetProjectPalette();
    const int count = palette.GetNumColors();
    const std::int32_t thread = last.GetColorInfoCopy().m_nColor;
    int next = 0;
    for (int i = 0; i < count; ++i)
        if (palette.GetColor(i) == thread) {
            next = (i + 1) % count;
            break;
        }
    CColorInfo colour;
    if (count == 0 || !palette.GetColorInfo(next, colour))
        return palette.GetCurrentColorInfo();
    return colour;
}

/// What the shadow is made of: the objects that cast it, in sewing order, and the shadow they already have.
struct Gathered {
    CDesign* container = nullptr;
    std::vector<COutlines*> objects;
};

Gathered GatherObjects(COru4Doc& document, const ShadowChoices& choices)
{
    Gathered gathered;
    const std::vector<COutlines*>& selection = document.Selection();
    COutlines* existing = choices.existingShadow;
    gathered.container = selection.empty() ? document.GetCurrentDesign() : DirectParent(document, selection.front());
    if (!gathered.container)
        return gathered;
    const std::uint32_t link = existing ? ShadowIdOf(*existing) : 0;
    for (const auto& child : gathered.container->Children()) {
        COutlines* object = child.get();
        if (object == existing || !CastsShadow(*object))
            continue;
        const bool selected
            = selection.empty() || std::find(selection.begin(), selection.end(), object) != selection.end();
        const bool castsExisting = link != 0 && ShadowIdOf(*object) == link && !object->m_bIsShadow;
        if (selected || castsExisting)
            gathered.objects.push_back(object);
    }
    return gathered;
}

/// Keeps the shadow where it is and gives it the new overlap and stitching; false when no object carries a record.
bool UpdateInPlace(COru4Doc& document, const ShadowChoices& choices)
{
    auto step = std::make_unique<CActionOutlines>(document, ActionMode::Project);
    bool changed = false;
    for (COutlines* object : document.Selection()) {
        CShadowParams* record = object->m_pShadowParams.get();
        if (!record)
            continue;
        record->m_dShadowOverlap = choices.overlap;
        record->m_nAlternate = choices.alternate;
        record->m_nStitchTop = choices.stitchTop;
        if (choices.letteringMode && choices.editingExisting)
            record->m_nColorChange = choices.addColorChange;
        record->m_bPending = 0;
        object->CalcWireframeAt({}, kWireframeFinished);
        if (auto* fill = dynamic_cast<CShadowFill2*>(object))
            fill->RebuildShadow();
        else
            object->GenerateStitches(1);
        changed = true;
    }
    if (changed)
        document.Commit(std::move(step), HintObjectsChanged, kShadowCommand);
    return changed;
}

CPoint2D ShadowOffset(double angleDegrees, double distance)
{
    const double radians = angleDegrees * std::numbers::pi / 180.0;
    return {std::cos(radians) * distance, std::sin(radians) * distance};
}

std::unique_ptr<COutlines> ShiftedCopy(const COutlines& object, const CColorInfo& colour, const CPoint2D& offset)
{
    std::unique_ptr<COutlines> copy = object.Clone();
    copy->SetColorInfo(&colour, -1);
    CAffineTransformation shift;
    shift.Translate(offset.x, offset.y);
    copy->Transform(shift, 0);
    copy->CalcWireframeAt({}, kWireframeFinished);
    return copy;
}

/// A lone lettering's shifted copy is sewn so that it ends where the lettering begins: with alternate stitching
/// each letter ends where it starts, otherwise the copy runs the other way along the line with its letters
/// joined by runs.
void PrepareLetteringCopy(CLettering& copy, bool alternate)
{
    constexpr int kLeftToRight = 1;
    constexpr int kRightToLeft = 2;
    constexpr int kRunConnections = 2;
    if (alternate) {
        std::vector<CLetter*> letters;
        copy.GetLetters(letters);
        for (CLetter* letter : letters) {
            const DigitizePoint* entry = letter->GetEntryPointPtr();
            if (DigitizePoint* exit = letter->GetExitPointPtr(); entry && exit)
                exit->SetPoint(entry->GetPoint());
        }
    } else {
        const int order = copy.Params().HorizontalStitchOrder;
        copy.SetHorizontalStitchOrder(order == kLeftToRight ? kRightToLeft
                : order == kRightToLeft                     ? kLeftToRight
                                                            : order);
        copy.SetConnections(kRunConnections);
    }
    copy.KernAndConnectLetters();
}

std::unique_ptr<CShadowFill2> MakeShadowFill(int stitchType, const CColorInfo& colour)
{
    const CPrjDefaults defaults;
    auto fill = std::make_unique<CShadowFill2>(&defaults);
    fill->Style().Params.MainFill.StitchType
        = stitchType == ShadowChoices::kFill ? CSGFillParams::kFill : CSGFillParams::kSatin;
    fill->GetParamsRecord(fill->Style(), fill->ObjectType(), 0, 0);
    fill->ValidateStitchType();
    fill->SetColorInfo(&colour, 0);
    return fill;
}

/// The objects casting the shadow fill, in sewing order: those of its container linked to it.
std::vector<COutlines*> CastersOf(COru4Doc& document, const COutlines& shadow)
{
    std::vector<COutlines*> casters;
    CDesign* container = DirectParent(document, &shadow);
    const std::uint32_t link = ShadowIdOf(shadow);
    if (!container || link == 0)
        return casters;
    for (const auto& child : container->Children())
        if (ShadowIdOf(*child) == link && !child->m_bIsShadow && CastsShadow(*child)
            && child->ObjectType() != ObjectTypeCode::kColorChange)
            casters.push_back(child.get());
    return casters;
}

std::vector<CShadowFill2*> ShadowFillsOf(COru4Doc& document)
{
    std::vector<CShadowFill2*> fills;
    ForEachObject(document, [&](COutlines& object) {
        if (auto* fill = dynamic_cast<CShadowFill2*>(&object); fill && object.m_bIsShadow && ShadowIdOf(object))
            fills.push_back(fill);
    });
    return fills;
}

/// FNV-1a over the bytes, continuing from the hash given.
std::uint64_t HashBytes(const std::vector<std::uint8_t>& bytes, std::uint64_t hash)
{
    constexpr std::uint64_t kPrime = 1099511628211ULL;
    for (std::uint8_t byte : bytes)
        hash = (hash ^ byte) * kPrime;
    return hash;
}

/// The casters as stored, each without its shadow record: a new overlap or stitching of the shadow is no change
/// of what casts it.
std::uint64_t PrintOf(const std::vector<COutlines*>& casters)
{
    constexpr std::uint64_t kOffsetBasis = 14695981039346656037ULL;
    std::uint64_t hash = kOffsetBasis;
    for (COutlines* caster : casters) {
        std::unique_ptr<CShadowParams> record = std::move(caster->m_pShadowParams);
        CMemFile file;
        {
            CArchive store(&file, CArchive::store);
            store.WriteObject(caster);
            store.Close();
        }
        caster->m_pShadowParams = std::move(record);
        hash = HashBytes(file.Bytes(), hash);
    }
    return hash;
}

void FollowCasters(CShadowFill2& fill, const std::vector<COutlines*>& casters)
{
    const CShadowParams& record = *fill.GetShadowParams();
    const CPoint2D offset = ShadowOffset(record.m_dShadowAngle, record.m_dShadowOffset);
    const CColorInfo colour = fill.GetColorInfoCopy();
    ObjectList copies;
    std::vector<COutlines*> shadowObjects;
    for (COutlines* caster : casters) {
        copies.push_back(ShiftedCopy(*caster, colour, offset));
        shadowObjects.push_back(copies.back().get());
    }
    fill.RecastShadow(casters, shadowObjects, true, record.m_nStitchType != ShadowChoices::kSatin);
}

} // namespace

void RelinkPastedShadows(COru4Doc& document, const std::vector<std::unique_ptr<COutlines>>& pasted)
{
    std::set<std::uint32_t> inDocument;
    ForEachObject(document, [&](COutlines& object) { inDocument.insert(ShadowIdOf(object)); });
    std::set<std::uint32_t> taken = inDocument;
    for (const auto& object : pasted)
        taken.insert(ShadowIdOf(*object));
    std::map<std::uint32_t, std::uint32_t> renamed;
    for (const auto& object : pasted) {
        const std::uint32_t link = ShadowIdOf(*object);
        if (link == 0 || !inDocument.contains(link))
            continue;
        auto [entry, fresh] = renamed.try_emplace(link, link);
        if (fresh)
            for (bool inUse = true; inUse;) {
                entry->second += 2;
                inUse = taken.contains(entry->second);
            }
        taken.insert(entry->second);
        object->m_pShadowParams->m_nUniqueId = entry->second;
    }
}

ShadowCasterPrints TakeShadowCasterPrints(COru4Doc& document)
{
    ShadowCasterPrints prints;
    for (CShadowFill2* fill : ShadowFillsOf(document))
        prints[fill] = {ShadowIdOf(*fill), PrintOf(CastersOf(document, *fill))};
    return prints;
}

void FollowShadowCasters(COru4Doc& document, const ShadowCasterPrints& before)
{
    if (before.empty())
        return;
    std::multimap<std::uint32_t, std::uint64_t> printsByLink;
    for (const auto& entry : before)
        printsByLink.emplace(entry.second.link, entry.second.print);
    for (CShadowFill2* fill : ShadowFillsOf(document)) {
        const std::uint32_t link = ShadowIdOf(*fill);
        const std::vector<COutlines*> casters = CastersOf(document, *fill);
        if (casters.empty())
            continue;
        const std::uint64_t now = PrintOf(casters);
        // A shadow fill that was there follows its own casters; one the change made, such as a copy of a design,
        // follows where its casters match none that cast its link before.
        bool changed = false;
        if (const auto known = before.find(fill); known != before.end() && known->second.link == link)
            changed = now != known->second.print;
        else {
            const auto [first, last] = printsByLink.equal_range(link);
            changed
                = first != last && std::none_of(first, last, [now](const auto& entry) { return entry.second == now; });
        }
        if (changed)
            FollowCasters(*fill, casters);
    }
}

bool CanCreateShadow(COru4Doc& document)
{
    return std::any_of(document.Selection().begin(), document.Selection().end(), [](const COutlines* object) {
        return object && CastsShadow(*object)
            && ((object->GetEditFlags() & 1) != 0 || object->ObjectType() == ObjectTypeCode::kLettering
                || object->m_bIsShadow);
    });
}

ShadowChoices LoadShadowChoices(COru4Doc& document)
{
    ShadowChoices choices;
    const std::vector<COutlines*>& selection = document.Selection();
    if (selection.empty())
        return choices;
    if (selection.size() == 1 && selection.front()->ObjectType() == ObjectTypeCode::kLettering)
        choices.letteringMode = choices.stitchTypeChoosable = 1;
    COutlines& first = *selection.front();
    if (const std::uint32_t link = ShadowIdOf(first)) {
        if (first.m_bIsShadow)
            choices.existingShadow = &first;
        ForEachObject(document, [&](COutlines& object) {
            if (ShadowIdOf(object) != link)
                return;
            if (object.m_bIsShadow) {
                if (!choices.existingShadow)
                    choices.existingShadow = &object;
            } else if (object.IsColumnObject()) {
                choices.stitchTypeChoosable = 1;
            } else if (object.ObjectType() == ObjectTypeCode::kLettering) {
                choices.letteringMode = 1;
            }
        });
        if (!choices.existingShadow) {
            // The shadow has gone: the object casts none any more.
            first.m_pShadowParams.reset();
            first.m_bIsShadow = 0;
        }
    }
    if (const CShadowParams* record = first.GetShadowParams()) {
        choices.overlap = record->m_dShadowOverlap;
        choices.stitchTop = record->m_nStitchTop;
        choices.alternate = record->m_nAlternate;
        choices.addColorChange = record->m_nColorChange;
        choices.stitchType = record->m_nStitchType;
        choices.offset = record->m_dShadowOffset;
        choices.angle = record->m_dShadowAngle;
        choices.editingExisting = 1;
    }
    if (first.IsColumnObject())
        choices.stitchTypeChoosable = 1;
    if (!choices.letteringMode)
        choices.alternate = 0;
    return choices;
}

bool CreateShadow(COru4Doc& document, const ShadowChoices& choices)
{
    const Gathered gathered = GatherObjects(document, choices);
    if (gathered.objects.empty())
        return false;
    const std::vector<COutlines*>& selection = document.Selection();
    if (!selection.empty() && (choices.editingExisting || !choices.existingShadow)
        && selection.front()->GetShadowParams())
        return UpdateInPlace(document, choices);

    CDesign& container = *gathered.container;
    auto step = std::make_unique<CActionOutlines>(document, ActionMode::Project);
    const CColorInfo colour = ShadowColour(document, *gathered.objects.back());
    const std::unique_ptr<CShadowParams> record = NewRecord(document, choices);
    const bool asFill = choices.stitchType == ShadowChoices::kFill || record->m_nStitchTop == 0;
    const CPoint2D offset = ShadowOffset(choices.angle, choices.offset);

    // The copies are made, and the fill built, before the design changes: a fill that cannot be made leaves it
    // as it was.
    // Where the objects change colour, their copies are parted by a trim.
    ObjectList copies;
    const bool loneLettering = selection.size() == 1 && selection.front()->ObjectType() == ObjectTypeCode::kLettering;
    for (COutlines* object : gathered.objects) {
        if (object->ObjectType() == ObjectTypeCode::kColorChange) {
            copies.push_back(std::make_unique<CTrim>(false, nullptr));
            continue;
        }
        copies.push_back(ShiftedCopy(*object, colour, offset));
        if (auto* lettering = dynamic_cast<CLettering*>(copies.back().get()); lettering && loneLettering && !asFill)
            PrepareLetteringCopy(*lettering, record->m_nAlternate != 0);
    }
    std::unique_ptr<CShadowFill2> fill;
    if (asFill) {
        fill = MakeShadowFill(choices.stitchType, colour);
        Link(*fill, *record, true);
        std::vector<COutlines*> shadowObjects;
        for (const auto& copy : copies)
            if (copy->ObjectType() != ObjectTypeCode::kTrim)
                shadowObjects.push_back(copy.get());
        std::vector<COutlines*> tops;
        for (COutlines* object : gathered.objects)
            if (object->ObjectType() != ObjectTypeCode::kColorChange)
                tops.push_back(object);
        if (!fill->BuildShadow(tops, shadowObjects, true, choices.stitchType != ShadowChoices::kSatin)) {
            PromptMessage message;
            message.text = kNoShadowArea;
            message.icon = PromptIcon::Warning;
            CurrentPrompts().Ask(message);
            return false;
        }
    }

    if (choices.existingShadow && !choices.editingExisting)
        if (CDesign* holder = DirectParent(document, choices.existingShadow)) {
            document.SelGroups().RemoveObjects({choices.existingShadow});
            holder->TakeChild(choices.existingShadow);
        }
    int at = container.IndexOfChild(gathered.objects.front());
    if (choices.existingShadow && at + 1 < container.GetChildCount()
        && container.GetChild(at + 1)->ObjectType() == ObjectTypeCode::kColorChange)
        ++at;
    for (COutlines* object : gathered.objects)
        Link(*object, *record, false);

    std::vector<COutlines*> results;
    if (fill) {
        results.push_back(fill.get());
        container.InsertChild(at, std::move(fill));
    } else {
        for (auto& copy : copies) {
            if (copy->ObjectType() == ObjectTypeCode::kTrim) {
                container.InsertChild(at++, std::move(copy));
                continue;
            }
            Link(*copy, *record, true);
            // A copy sews as its object does, from where it now lies.
            copy->GenerateStitches(1);
            results.push_back(copy.get());
            container.InsertChild(at++, std::move(copy));
        }
    }
    document.Selection() = results;
    document.Commit(std::move(step), HintReplacedElements, kShadowCommand);
    return true;
}

} // namespace corvantia
