#include "formats/save/BaseSave.h"

#include "colors/ColorInfo.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/Connector.h"
#include "platform/numbers/Rounding.h"
#include "styles/LetteringParams.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>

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

namespace {

using ObjectList = std::vector<COutlines*>;

/// The children of the design in order, without the object left out. A group that holds that object gives its
/// own children in its place, as it would sew them, so that the object is left out wherever it lies.
void AppendChildren(ObjectList& objects, const CDesign& design, const COutlines* leftOut)
{
    for (const auto& child : design.Children()) {
        COutlines* object = child.get();
        if (leftOut && object == leftOut)
            continue;
        const auto* group = dynamic_cast<const CDesign*>(object);
        if (leftOut && group && group->ObjectType() == ObjectTypeCode::kDesign && group->IsSameOrOwner(leftOut))
            AppendChildren(objects, *group, leftOut);
        else
            objects.push_back(object);
    }
}

/// Each design's children in order, the names lettering left out when asked.
std::vector<ObjectList> DesignLists(const std::vector<CDesign*>& designs, const COutlines* leftOut)
{
    std::vector<ObjectList> lists;
    for (CDesign* design : designs) {
        ObjectList objects;
        AppendChildren(objects, *design, leftOut);
        lists.push_back(std::move(objects));
    }
    return lists;
}

bool WriteLists(CBaseSave& saver, const std::vector<ObjectList>& lists)
{
    bool result = true;
    for (const ObjectList& objects : lists) {
        if (objects.empty())
            continue;
        result = saver.WriteObjects(objects);
        if (!result)
            break;
    }
    return result;
}

std::optional<CPoint2D> LastStitchPoint(COutlines& object)
{
    for (const StitchArray* stitches : {&object.TieOffStitches(), &object.Stitches()})
        if (!stitches->empty())
            return stitches->back().GetPoint2D();
    return std::nullopt;
}

/// A file name of a name: its number in two digits at least, then the name.
std::string NumberedName(std::size_t number, const std::string& name)
{
    char digits[24];
    std::snprintf(digits, sizeof digits, "%02zu", number);
    return digits + name;
}

/// The names are written one after another: each name is made the lettering's text, and the designs, the
/// lettering or both go out as the output kind says, a colour change (and a marker) between names, each name in a
/// file of its own when asked. The temporary objects go when the writer is done.
class NamesWriter {
public:
    NamesWriter(CBaseSave& saver, const std::vector<CDesign*>& designs, const CSaveParams& params)
        : m_saver(saver), m_designs(designs), m_params(params), m_names(params.namesList)
    {
        m_type = m_names.outputType;
        if (m_type == CGroupNamesParams::kSeparateFiles && params.singleOutput)
            m_type = CGroupNamesParams::kDesignNameRepeat;
    }

    bool Write()
    {
        bool result = true;
        for (std::size_t i = 0; i < m_names.names.size() && result; ++i)
            result = WriteName(i);
        return result;
    }

private:
    bool WriteName(std::size_t index)
    {
        std::string name = m_names.names[index];
        std::replace(name.begin(), name.end(), '_', ' ');
        if (m_names.showName)
            m_names.showName(name);
        const COutlines* leftOut = m_type == CGroupNamesParams::kDesignOnly ? m_names.lettering : nullptr;
        std::vector<ObjectList> lists = DesignLists(m_designs, leftOut);
        if (m_type == CGroupNamesParams::kSeparateFiles || m_params.perNameFiles) {
            if (!m_saver.OpenNextFile(NumberedName(index + 1, name)))
                return false;
            return WriteLists(m_saver, lists);
        }
        const bool first = index == 0;
        switch (m_type) {
        case CGroupNamesParams::kDesignNameRepeat: {
            const bool result = WriteLists(m_saver, lists);
            if (result && index + 1 < m_names.names.size())
                return m_saver.WriteObjects(Separator());
            return result;
        }
        case CGroupNamesParams::kDesignOnce:
            if (first) {
                ObjectList* last = LastList(lists);
                if (last) {
                    last->insert(last->begin(), ColourChange());
                    if (COutlines* connector = ConnectorAfter(last->back()))
                        last->push_back(connector);
                }
                return WriteLists(m_saver, lists);
            }
            return m_saver.WriteObjects(NameWithSeparator(true));
        case CGroupNamesParams::kNamesOnly:
            return m_saver.WriteObjects(NameWithSeparator(!first));
        case CGroupNamesParams::kDesignOnly:
            if (!first)
                return true;
            if (ObjectList* last = LastList(lists)) {
                const auto sewn = std::find_if(last->rbegin(), last->rend(),
                    [](const COutlines* object) { return object->ObjectType() != ObjectTypeCode::kReturnOrigin; });
                if (sewn != last->rend())
                    if (COutlines* connector = ConnectorAfter(*sewn))
                        last->insert(sewn.base(), connector);
            }
            return WriteLists(m_saver, lists);
        default:
            return WriteLists(m_saver, lists);
        }
    }

    /// The last list that holds anything.
    static ObjectList* LastList(std::vector<ObjectList>& lists)
    {
        for (auto list = lists.rbegin(); list != lists.rend(); ++list)
            if (!list->empty())
                return &*list;
        return nullptr;
    }

    COutlines* ColourChange()
    {
        if (!m_colourChange)
            m_colourChange = std::make_unique<CColorChange>();
        return m_colourChange.get();
    }

    ObjectList Separator()
    {
        ObjectList separator{ColourChange()};
        if (m_params.markerBetweenNames == 1) {
            if (!m_marker)
                m_marker = std::make_unique<CDesignMarker>();
            separator.push_back(m_marker.get());
        }
        return separator;
    }

    /// The lettering alone, after the separator when asked, joined onwards when names are connected.
    ObjectList NameWithSeparator(bool separated)
    {
        ObjectList objects = separated ? Separator() : ObjectList{};
        objects.push_back(m_names.lettering);
        if (COutlines* connector = ConnectorAfter(m_names.lettering))
            objects.push_back(connector);
        return objects;
    }

    /// With names connected, a move from the object's last stitch back to the design's origin, where the next
    /// name starts; none for an object without stitches.
    COutlines* ConnectorAfter(COutlines* object)
    {
        if (!m_params.connectNames || !object)
            return nullptr;
        const std::optional<CPoint2D> from = LastStitchPoint(*object);
        if (!from)
            return nullptr;
        m_connectors.push_back(std::make_unique<CConnector>(
            RoundToInt(from->x), RoundToInt(from->y), 0, 0, m_params.connectorStitchLength, 0));
        return m_connectors.back().get();
    }

    CBaseSave& m_saver;
    const std::vector<CDesign*>& m_designs;
    const CSaveParams& m_params;
    const CSaveParams::NamesList& m_names;
    int m_type = CGroupNamesParams::kDesignNameRepeat;
    std::unique_ptr<CColorChange> m_colourChange;
    std::unique_ptr<CDesignMarker> m_marker;
    std::vector<std::unique_ptr<CConnector>> m_connectors;
};

} // namespace

namespace {

/// The designs that a machine sews: artwork layers are left out, whatever stitches their shapes show.
std::vector<CDesign*> SewnDesigns(const std::vector<CDesign*>& designs)
{
    std::vector<CDesign*> sewn;
    std::copy_if(designs.begin(), designs.end(), std::back_inserter(sewn),
        [](const CDesign* design) { return design->IsStitchDesign(); });
    return sewn;
}

} // namespace

bool WriteDesignObjects(CBaseSave& saver, const std::vector<CDesign*>& allDesigns, const CSaveParams* params)
{
    const std::vector<CDesign*> designs = SewnDesigns(allDesigns);
    const CSaveParams defaults;
    const CSaveParams& settings = params ? *params : defaults;
    const TemporaryReturn origin(designs, settings);
    const CSaveParams::NamesList& names = settings.namesList;
    if (!names.lettering || names.names.empty())
        return WriteDesignChildren(saver, designs);
    return NamesWriter(saver, designs, settings).Write();
}

} // namespace corvantia
