#include "document/pages/PageContext.h"

#include "document/Oru4Doc.h"
#include "objects/core/design/Design.h"

#include <utility>

namespace corvantia {

namespace {

struct ContextStore {
    CPageContext current;
    std::vector<CPageContext> saved;
    std::function<void()> saveApplicationDefaults;
};

ContextStore& Store()
{
    static ContextStore store;
    return store;
}

} // namespace

CDesign* PageRootDesign(COru4Doc& document)
{
    if (CDesign* current = document.GetCurrentDesign())
        return current;
    return document.Designs().empty() ? nullptr : document.Designs().front().get();
}

CPageContext& PageContext()
{
    return Store().current;
}

void SetPageContext(int mode, COru4Doc* document, CPrjDefaults* defaults, COutlines* givenObject,
    const std::vector<COutlines*>* givenList)
{
    ResetPageContext();
    CPageContext& context = Store().current;
    context.mode = mode;
    context.document = document;
    context.defaults = defaults || !document ? defaults : &document->GetPrjDefaults();
    context.givenObject = givenObject;
    context.givenList = givenList;
    context.activePageId = 0;
    if (document) {
        if (mode == PageMode::kAllDesigns) {
            for (const auto& design : document->Designs())
                if (design->GetChildCount() > 0) {
                    context.hasObjects = true;
                    break;
                }
        } else if (mode == PageMode::kWholeDesign) {
            if (CDesign* root = PageRootDesign(*document))
                for (const auto& child : root->Children())
                    context.objects.push_back(child.get());
            context.hasObjects = !context.objects.empty();
        } else if (mode == PageMode::kSelection || mode == PageMode::kSelectionByPage) {
            context.objects = document->Selection();
            context.hasObjects = !context.objects.empty();
        }
    }
    context.active = true;
}

void ResetPageContext()
{
    ContextStore& store = Store();
    if (store.current.saveApplicationDefaults) {
        store.current.saveApplicationDefaults = false;
        if (store.saveApplicationDefaults)
            store.saveApplicationDefaults();
    }
    const std::uint64_t activePage = store.current.activePageId;
    store.current = CPageContext{};
    // The caller of the page set reads the page it ended on after the last page has gone.
    store.current.activePageId = activePage;
}

void PushPageContext()
{
    ContextStore& store = Store();
    store.saved.push_back(store.current);
    store.current.active = false;
}

void PopPageContext()
{
    ContextStore& store = Store();
    if (store.saved.empty())
        return;
    store.current = std::move(store.saved.back());
    store.saved.pop_back();
    store.current.active = true;
}

void SetApplicationDefaultsSaver(std::function<void()> saver)
{
    Store().saveApplicationDefaults = std::move(saver);
}

} // namespace corvantia
