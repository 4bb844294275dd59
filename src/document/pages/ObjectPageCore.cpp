#include "document/pages/ObjectPageCore.h"
#include "document/pages/PictureValues.h"

#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "document/pages/PageContext.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "platform/host/Prompts.h"

#include <algorithm>
#include <memory>

namespace corvantia {

namespace {

/// Bit 0x10000000 marks the stitch family; matching ignores it.
constexpr std::uint32_t kFamilyBlind = 0xEFFFFFFFu;
/// The empty rectangle that `GetContextRect` grows from.
constexpr double kEmptyEdge = 32000.0;

std::vector<COutlines*> ChildrenOf(const CDesign& design)
{
    std::vector<COutlines*> children;
    children.reserve(design.Children().size());
    for (const auto& child : design.Children())
        children.push_back(child.get());
    return children;
}

bool Contains(const std::vector<COutlines*>& list, const COutlines* object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

} // namespace

bool CObjectPageCore::IsPageSkipped() const
{
    return PageContext().mode == PageMode::kNone;
}

int CObjectPageCore::CodeOf(const COutlines& object) const
{
    int code = object.ObjectType();
    if (m_nTypeMask & kEveryStitchObject)
        code |= static_cast<int>(kEveryStitchObject);
    return code;
}

bool CObjectPageCore::Matches(int code) const
{
    return (static_cast<std::uint32_t>(code) & m_nTypeMask & kFamilyBlind) != 0;
}

void CObjectPageCore::LoadFromList(const std::vector<COutlines*>& list, int& pass)
{
    for (COutlines* object : list) {
        if (!object)
            continue;
        const int code = CodeOf(*object);
        if (code == ObjectTypeCode::kColorChange && m_nTypeMask != kColorChangeMask)
            continue; // a colour change here holds no objects of its own to descend into
        if (code == ObjectTypeCode::kDesign) {
            if (const auto* design = dynamic_cast<const CDesign*>(object))
                LoadFromList(ChildrenOf(*design), pass);
            continue;
        }
        const bool load
            = code == ObjectTypeCode::kColorChange || ((code & ObjectTypeCode::kStitchFamily) != 0 && Matches(code));
        if (!load)
            continue;
        LoadFromObject(object, pass);
        if (pass == 0) {
            pass = 1;
            m_bFound = true;
        }
    }
}

void CObjectPageCore::StoreToList(const std::vector<COutlines*>& list)
{
    const std::vector<COutlines*>& contextObjects = PageContext().objects;
    for (COutlines* object : list) {
        if (!object)
            continue;
        const int code = CodeOf(*object);
        if (code == ObjectTypeCode::kColorChange) {
            if (m_nTypeMask == kColorChangeMask)
                StoreToObject(*object);
            continue;
        }
        if (code == ObjectTypeCode::kDesign) {
            if (Matches(code) && Contains(contextObjects, object))
                StoreToObject(*object);
            else if (auto* design = dynamic_cast<CDesign*>(object))
                StoreToList(ChildrenOf(*design));
            continue;
        }
        if (Matches(code))
            StoreToObject(*object);
    }
}

bool CObjectPageCore::LoadValues()
{
    if (m_bActivated)
        return false;
    const CPageContext& context = PageContext();
    switch (context.mode) {
    case PageMode::kDefaults:
    case PageMode::kGivenList:
        LoadFromDefaults();
        break;
    case PageMode::kAllDesigns:
        LoadFromAllDesigns();
        break;
    case PageMode::kWholeDesign:
    case PageMode::kSelection:
        LoadFromSelectionContext();
        break;
    case PageMode::kGivenObject:
        LoadFromObject(context.givenObject, 0);
        LoadFromObject(nullptr, 2);
        break;
    default:
        break;
    }
    m_bActivated = true;
    if (m_nModified != kModifiedOnLoad)
        m_nModified = kUnmodified;
    return true;
}

void CObjectPageCore::LoadFromAllDesigns()
{
    const CPageContext& context = PageContext();
    int pass = 0;
    if (context.hasObjects && context.document) {
        for (const auto& design : context.document->Designs())
            if (pass > 0 || design->GetChildCount() > 0)
                LoadFromList(ChildrenOf(*design), pass);
        if (m_bFound)
            LoadFromObject(nullptr, 2);
    }
    if (!m_bFound)
        LoadFromDefaults();
}

void CObjectPageCore::LoadFromSelectionContext()
{
    const CPageContext& context = PageContext();
    int pass = 0;
    if (context.hasObjects && context.document && !context.fabricStyles) {
        LoadFromList(context.objects, pass);
        if (m_bFound)
            LoadFromObject(nullptr, 2);
    }
    if (!m_bFound)
        LoadFromDefaults();
}

bool CObjectPageCore::ApplyValues()
{
    CPageContext& context = PageContext();
    if (m_nModified == kUnmodified || !context.document) {
        m_nModified = kUnmodified;
        return true;
    }
    COru4Doc& document = *context.document;
    WaitCursor wait;
    switch (context.mode) {
    case PageMode::kDefaults: {
        auto action = std::make_unique<CActionPrjDefaults>(document);
        StoreToDefaults(*context.defaults);
        action->Commit(m_nUndoCommandId);
        document.AddUndoAction(std::move(action));
        document.SetModifiedFlag(true);
        document.UpdateViews(nullptr, HintSelectionChanged);
        break;
    }
    case PageMode::kAllDesigns: {
        auto action = std::make_unique<CActionOutlines>(document, ActionMode::Project);
        StoreToDefaults(*context.defaults);
        for (const auto& design : document.Designs()) {
            StoreToList(ChildrenOf(*design));
            if (m_nApplyHint == kHintRunEquivalents)
                ReplaceConvertedObjects(*design, context.objects);
        }
        document.Commit(std::move(action), m_nApplyHint == 0 ? HintObjectsChanged : m_nApplyHint, m_nUndoCommandId);
        break;
    }
    case PageMode::kWholeDesign:
    case PageMode::kSelection:
        if (!ApplyToObjectList())
            return false;
        break;
    case PageMode::kGivenObject:
        if (context.givenObject) {
            StoreToObject(*context.givenObject);
            document.SetModifiedFlag(true);
            document.UpdateViews(nullptr, HintObjectEdited, context.givenObject);
        }
        context.mode = PageMode::kSelection;
        context.objects = document.Selection();
        context.hasObjects = !context.objects.empty();
        break;
    default:
        break;
    }
    m_nModified = kUnmodified;
    return true;
}

bool CObjectPageCore::ApplyToObjectList()
{
    CPageContext& context = PageContext();
    COru4Doc& document = *context.document;
    if (m_nPageId != kUnlockedPageId && !document.UnlockSelectionWithConsent())
        return false;
    CDesign* root = PageRootDesign(document);
    const std::vector<COutlines*> rootChildren = root ? ChildrenOf(*root) : std::vector<COutlines*>{};
    std::unique_ptr<CActionOutlines> wholeDesign;
    if (context.objects != rootChildren)
        wholeDesign = std::make_unique<CActionOutlines>(document, ActionMode::Group, root, &rootChildren);
    auto action = std::make_unique<CActionOutlines>(document, context.mode, root, &context.objects);
    StoreToList(context.objects);
    if (m_nApplyHint == kHintRunEquivalents && wholeDesign && root) {
        action.reset();
        ReplaceConvertedObjects(*root, context.objects);
        document.ClearSelection();
        context.objects.clear();
        context.hasObjects = false;
        document.Commit(std::move(wholeDesign), kHintRunEquivalents, m_nUndoCommandId);
    } else if (m_nApplyHint == kNoUndoStep) {
        document.SetModifiedFlag(true);
        document.UpdateViews(nullptr, HintColorChanged);
    } else {
        document.Commit(std::move(action), m_nApplyHint == 0 ? HintObjectsChanged : m_nApplyHint, m_nUndoCommandId);
    }
    return true;
}

void CObjectPageCore::StoreAsDefaults(CPrjDefaults* applicationDefaults)
{
    CPageContext& context = PageContext();
    if (!context.document)
        return;
    COru4Doc& document = *context.document;
    auto action = std::make_unique<CActionPrjDefaults>(document);
    if (applicationDefaults)
        StoreToDefaults(*applicationDefaults);
    if (context.defaults)
        StoreToDefaults(*context.defaults);
    action->Commit(0);
    document.AddUndoAction(std::move(action));
    document.SetModifiedFlag(true);
    context.saveApplicationDefaults = true;
}

bool GetPageContextRect(CRect2D& rect)
{
    const CPageContext& context = PageContext();
    if (context.mode == PageMode::kGivenList && !context.pictures.empty())
        return PicturesRect(context.pictures, rect);
    rect = CRect2D(kEmptyEdge, -kEmptyEdge, -kEmptyEdge, kEmptyEdge);
    const auto add = [&rect](COutlines* object) {
        CRect2D bounds;
        if (!object || !object->GetBoundingRect(bounds, 0))
            return;
        rect.left = std::min({rect.left, bounds.left, bounds.right});
        rect.right = std::max({rect.right, bounds.left, bounds.right});
        rect.top = std::max({rect.top, bounds.top, bounds.bottom});
        rect.bottom = std::min({rect.bottom, bounds.top, bounds.bottom});
    };
    if (!context.objects.empty() || context.mode == PageMode::kWholeDesign || context.mode == PageMode::kSelection) {
        for (COutlines* object : context.objects)
            add(object);
    } else if (context.document) {
        for (const auto& design : context.document->Designs())
            for (const auto& child : design->Children())
                add(child.get());
    }
    return rect.left != kEmptyEdge;
}

bool CObjectPageCore::GetContextRect(CRect2D& rect) const
{
    return GetPageContextRect(rect);
}

void CObjectPageCore::ReplaceConvertedObjects(CDesign& parent, const std::vector<COutlines*>& converted)
{
    for (int index = 0; index < parent.GetChildCount(); ++index) {
        COutlines* object = parent.GetChild(index);
        if (!Contains(converted, object))
            continue;
        std::unique_ptr<COutlines> run = object->CreateRunEquivalent();
        if (!run)
            continue;
        parent.TakeChild(object); // the old object is deleted here
        parent.InsertChild(index, std::move(run));
    }
}

namespace {

bool AnyHolds(const std::vector<COutlines*>& objects, const std::function<bool(const COutlines&)>& test)
{
    return std::any_of(objects.begin(), objects.end(), [&test](COutlines* object) {
        if (!object)
            return false;
        // A fill holds its outlines as a group does, yet it is one object that a page may edit.
        if (test(*object))
            return true;
        if (const auto* design = dynamic_cast<const CDesign*>(object))
            return AnyHolds(ChildrenOf(*design), test);
        return false;
    });
}

} // namespace

bool CObjectPageCore::ContextHolds(const std::function<bool(const COutlines&)>& test)
{
    const CPageContext& context = PageContext();
    if (context.mode != PageMode::kWholeDesign && context.mode != PageMode::kSelection)
        return true;
    return context.hasObjects && AnyHolds(context.objects, test);
}

void CObjectPageCore::MergeCheckState(int& state, int value)
{
    if (state != 2 && state != value)
        state = 2;
}

} // namespace corvantia
