#include "TestObjects.h"

namespace corvantia::testing {

const CRuntimeClass Leaf::classRecord{"Leaf", VersionableSchema | 1, &CreateInstance<Leaf>, &CObject::classRecord};
const CRuntimeClass Branch::classRecord{
    "Branch", VersionableSchema | 1, &CreateInstance<Branch>, &CObject::classRecord};

bool Branch::Serialize(CXArchive& ar)
{
    ar.Attribute("Name", name);
    if (ar.IsStoring()) {
        for (const auto& child : children) {
            ar.ObjectBegin(child->GetRuntimeClass()->ClassName());
            ar.Write(*child);
            ar.ObjectEnd();
        }
    } else {
        children.clear();
        for (std::string element = ar.BeginFirstChild(); !element.empty(); element = ar.NextElement()) {
            std::unique_ptr<CObject> made(CreateObjectByName(element));
            if (auto* child = dynamic_cast<CXObject*>(made.get()); child && ar.Read(*child)) {
                made.release();
                children.emplace_back(child);
            }
            ar.ObjectEnd();
        }
    }
    if (ar.ObjectBegin("Notes")) {
        ar.Exchange(notes);
        ar.ObjectEnd();
    }
    CXObject* shared = owned.get();
    if (ar.Value("Owned", shared) && ar.IsLoading() && shared != owned.get())
        owned.reset(shared);
    ar.Value("Alias", alias);
    return true;
}

bool Branch::Equals(const CXObject& other) const
{
    const auto* o = dynamic_cast<const Branch*>(&other);
    if (!o || name != o->name || notes != o->notes || children.size() != o->children.size())
        return false;
    for (std::size_t k = 0; k < children.size(); ++k) {
        if (!children[k]->Equals(*o->children[k]))
            return false;
    }
    if (!owned || !o->owned)
        return !owned && !o->owned && !alias && !o->alias;
    return owned->Equals(*o->owned) && (alias == owned.get()) == (o->alias == o->owned.get());
}

void RegisterTestClasses()
{
    RegisterRuntimeClass(Leaf::classRecord);
    RegisterRuntimeClass(Branch::classRecord);
}

std::unique_ptr<Branch> SampleTree(bool withShared)
{
    auto root = std::make_unique<Branch>();
    root->name = "root & <co>";
    root->notes = {"one", "", "three \"q\""};
    for (int k = 0; k < 3; ++k) {
        auto leaf = std::make_unique<Leaf>();
        leaf->i = -7 + k;
        leaf->l = 123456 + k;
        leaf->ul = 4000000000ul;
        leaf->s = -300;
        leaf->us = 65000;
        leaf->c = 'x';
        leaf->uc = 200;
        leaf->ui = 4294967295u;
        leaf->f = 1.25f;
        leaf->d = 3.5 + k;
        leaf->text = "h\u00e9llo \u4e16\u754c";
        leaf->label = "leaf" + std::to_string(k);
        leaf->blob = {0, 1, 2, 0xFF, static_cast<std::uint8_t>(k)};
        root->children.push_back(std::move(leaf));
    }
    auto nested = std::make_unique<Branch>();
    nested->name = "nested";
    auto inner = std::make_unique<Leaf>();
    inner->text = "inner";
    nested->children.push_back(std::move(inner));
    root->children.push_back(std::move(nested));
    if (withShared) {
        auto shared = std::make_unique<Leaf>();
        shared->text = "shared";
        shared->blob.assign(300, 0x5A);
        root->owned = std::move(shared);
        root->alias = root->owned.get();
    }
    return root;
}

} // namespace corvantia::testing
