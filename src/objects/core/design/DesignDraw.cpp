/*
 * Draws a design by handing one COutlineDrawParams down through its children and through the
 * linked copies of its repeat. A repeated design gives the work to its copies; a copy pushes its
 * placement and calls back into the same design, which then finds its guard at 0 and goes on to
 * the children. The params are shared by the whole pass: the chain of designs, the
 * transformations, the first-copy flag and the stitch budget live there. What the scoped helpers
 * push is popped when they end, on early returns too.
 */
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/design/Design.h"

#include <algorithm>

namespace corvantia {

namespace {

/// Joins the chain of designs being drawn for its lifetime, unless the design is already in it.
class OpenDesign {
public:
    OpenDesign(COutlineDrawParams& params, COutlines* design, bool join) : m_params(params)
    {
        auto& chain = params.m_drawing;
        // A repeated design is entered again through its own copies and may be in the chain
        // already. It joins only when absent, and m_joined tells the destructor whether there is
        // an entry to pop.
        m_joined = join && std::find(chain.begin(), chain.end(), design) == chain.end();
        if (m_joined)
            chain.push_back(design);
    }
    ~OpenDesign()
    {
        if (m_joined)
            m_params.m_drawing.pop_back();
    }
    OpenDesign(const OpenDesign&) = delete;
    OpenDesign& operator=(const OpenDesign&) = delete;

private:
    COutlineDrawParams& m_params;
    bool m_joined = false;
};

/// Pushes a transformation onto the pass's chain for its lifetime.
class PlacedBy {
public:
    PlacedBy(COutlineDrawParams& params, CGeneralTransformation& transformation) : m_params(params)
    {
        params.m_transformation.Add(&transformation, false);
    }
    // Takes off the last transformation, so these scopes must end in the reverse order of their
    // start, as local variables do.
    ~PlacedBy() { m_params.m_transformation.RemoveLast(); }
    PlacedBy(const PlacedBy&) = delete;
    PlacedBy& operator=(const PlacedBy&) = delete;

private:
    COutlineDrawParams& m_params;
};

bool IsFunctionBetweenBlocks(const COutlines& object)
{
    const int type = object.ObjectType();
    return type == ObjectTypeCode::kColorChange || type == ObjectTypeCode::kTrim;
}

/// Whether the object filter lets the child through: by itself or by a design being drawn.
bool PassesObjectFilter(const COutlineDrawParams& params, const COutlines* child)
{
    // An empty filter admits everything. Otherwise a design in the chain that passes the filter
    // brings its members with it, nested ones included.
    if (params.m_objectFilter.empty() || params.DrawsObject(child))
        return true;
    return std::any_of(params.m_drawing.begin(), params.m_drawing.end(),
        [&params](const COutlines* design) { return params.DrawsObject(design); });
}

} // namespace

int CDesign::Draw(COutlineDrawParams& params)
{
    if (ShowsRepeatCopies() && m_bDrawingGuard) {
        // With the guard at 0, a copy's call back into this method falls through to the children.
        // Left at 1, it would start on the copies again without end.
        m_bDrawingGuard = 0;
        for (auto& copy : m_repeatList) {
            copy->SetBaseDesign(this);
            copy->Draw(params);
        }
        m_bDrawingGuard = 1;
        return 1;
    }
    for (auto& child : m_children)
        if (!child->Draw(params))
            return 0;
    return 1;
}

int CDesign::DrawDesign(COutlineDrawParams& params)
{
    if (ShowsRepeatCopies() && m_bDrawingGuard) {
        OpenDesign open(params, this, params.GetDecorationFlag() != 0);
        m_bDrawingGuard = 0;
        // Later copies see 0 here and the first sees the caller's value, which is put back after
        // the loop because the params outlive this design.
        const int firstCopy = params.m_bFirstCopy;
        for (std::size_t i = 0; i < m_repeatList.size(); ++i) {
            if (i > 0)
                params.m_bFirstCopy = 0;
            m_repeatList[i]->SetBaseDesign(this);
            m_repeatList[i]->DrawDesign(params);
        }
        params.m_bFirstCopy = firstCopy;
        m_bDrawingGuard = 1;
        return 1;
    }

    if (params.GetDecorationFlag()) {
        params.SetDecorationFlag(1);
        OpenDesign open(params, this, true);
        for (auto& child : m_children) {
            COutlines& object = *child;
            if (object.ObjectType() == ObjectTypeCode::kTrim)
                continue;
            // A colour filter below zero is off; from zero up it admits a child only while the
            // pass's colour index equals it. A rejected colour change still gets its Draw call, so
            // what it changes in the shared params reaches the objects after it.
            const int filter = params.GetColorFilter();
            if (!PassesObjectFilter(params, &object) || (filter >= 0 && filter != params.GetColorIndex())) {
                if (IsFunctionBetweenBlocks(object))
                    object.Draw(params);
                continue;
            }
            if (!object.Draw(params)) {
                params.SetDecorationFlag(1);
                return 0;
            }
            // The budget stops at 1 because 0 or less means that there is none: 500 less an object
            // of 480 stitches leaves 20, and a further object of 30 leaves 1, not -10.
            if (params.m_nStitchBudget > 0)
                params.m_nStitchBudget = std::max(1, params.m_nStitchBudget - object.GetStitchCount());
            if (IsFunctionBetweenBlocks(object))
                params.SetDecorationFlag(1);
        }
        params.SetDecorationFlag(1);
        return 1;
    }

    if (params.GetSecondFlag()) {
        for (auto& child : m_children)
            child->DrawDesign(params);
    }
    return 1;
}

void CDesign::DrawEntryExitMarks(COutlineDrawParams& params, int value, int all)
{
    if (!m_repeatList.empty()) {
        for (auto& copy : m_repeatList) {
            copy->SetBaseDesign(this);
            copy->DrawEntryExitMarks(params, value, all);
            if (!all)
                break;
        }
        return;
    }
    for (auto& child : m_children)
        child->DrawEntryExitMarks(params, value, all);
}

int CLinkedDesign::Draw(COutlineDrawParams& params)
{
    if (!m_pBase)
        return 0;
    // Each copy draws at its own place in the repeat, as it does when the whole design is drawn.
    PlacedBy placed(params, m_placement);
    m_pBase->Draw(params);
    return 1;
}

int CLinkedDesign::DrawDesign(COutlineDrawParams& params)
{
    if (!m_pBase)
        return 0;
    // The copy joins the chain as well, so a filter that accepts the copy admits the base's
    // children drawn through it.
    OpenDesign open(params, this, params.GetDecorationFlag() != 0);
    PlacedBy placed(params, m_placement);
    m_pBase->DrawDesign(params);
    return 1;
}

void CLinkedDesign::DrawEntryExitMarks(COutlineDrawParams& params, int value, int all)
{
    if (!m_pBase)
        return;
    PlacedBy placed(params, m_placement);
    m_pBase->DrawEntryExitMarks(params, value, all);
}

} // namespace corvantia
