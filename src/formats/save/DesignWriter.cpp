#include "formats/save/BaseSave.h"

#include "colors/ColorInfo.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/functions/MachineFunctions.h"

#include <memory>

namespace corvantia {

namespace {

/// Type codes with this bit carry stitches of their own.
constexpr int kStitchBearingBit = 1 << 28;
/// The borer of the older object family, which also ends a sewn design.
constexpr int kOlderBorerType = static_cast<int>(0x80000040u);

bool EndsTheSewing(const COutlines& object)
{
    const int type = object.ObjectType();
    if ((type & kStitchBearingBit) && object.GetStitchCount() >= 1)
        return true;
    return type == kOlderBorerType || type == ObjectTypeCode::kReturnOrigin;
}

struct LastSewn {
    CDesign* design = nullptr;
    COutlines* object = nullptr;
};

LastSewn FindLastSewn(const std::vector<CDesign*>& designs)
{
    for (auto d = designs.rbegin(); d != designs.rend(); ++d) {
        const ChildList& children = (*d)->Children();
        for (auto c = children.rbegin(); c != children.rend(); ++c)
            if (EndsTheSewing(**c))
                return {*d, c->get()};
    }
    return {};
}

/// A return to origin after the last sewn object, in no colour of its own, taken out again when the writer is
/// done.
class TemporaryReturn {
public:
    TemporaryReturn(const std::vector<CDesign*>& designs, const CSaveParams& params)
    {
        if (!params.returnToOrigin || !params.connectNames)
            return;
        const LastSewn last = FindLastSewn(designs);
        if (!last.object || last.object->ObjectType() == ObjectTypeCode::kReturnOrigin)
            return;
        auto origin = std::make_unique<CReturnOrigin>();
        if (CColorInfo* colour = origin->GetColorInfo(0)) {
            colour->m_nColorIndex = CColorInfo::CurrentColor;
            colour->SetNeedlePattern(last.design->Children().back()->GetNeedlePattern(0));
        }
        m_object = origin.get();
        m_design = last.design;
        m_design->AddChild(std::move(origin));
        m_object->LinkToObject(params.connectorStitchLength, last.object);
    }
    ~TemporaryReturn()
    {
        if (m_design)
            m_design->TakeChild(m_object);
    }
    TemporaryReturn(const TemporaryReturn&) = delete;
    TemporaryReturn& operator=(const TemporaryReturn&) = delete;

private:
    CDesign* m_design = nullptr;
    COutlines* m_object = nullptr;
};

} // namespace

bool WriteDesignChildren(CBaseSave& saver, const std::vector<CDesign*>& designs)
{
    bool result = true;
    for (CDesign* design : designs) {
        if (design->Children().empty())
            continue;
        std::vector<COutlines*> objects;
        objects.reserve(design->Children().size());
        for (const auto& child : design->Children())
            objects.push_back(child.get());
        result = saver.WriteObjects(objects);
        if (!result)
            break;
    }
    return result;
}

bool WriteDesignObjects(CBaseSave& saver, const std::vector<CDesign*>& designs, const CSaveParams* params)
{
    const CSaveParams defaults;
    const TemporaryReturn origin(designs, params ? *params : defaults);
    // Names lists belong to lettering objects, which this library does not write; every design goes out once.
    return WriteDesignChildren(saver, designs);
}

} // namespace corvantia
