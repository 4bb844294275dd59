/*
 * Answers colour requests for a design by passing them to its children in list order. Colour
 * numbers run on through the whole list, and ChildOfColorStep turns such a number into a child and
 * a number within that child. AssignColorsFromCursor is the one method here that also rebuilds the
 * child list, replacing or removing objects while the cursor moves along.
 */
#include "objects/core/design/Design.h"

#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/fills/CmplxFill.h"
#include "objects/functions/MarkerFunctions.h"

namespace corvantia {

// With children of 2, 1 and 3 colours, number 4 finds the third child and becomes 1. A number
// outside the total, negative ones included, gives null and stays unchanged.
COutlines* CDesign::ChildOfColorStep(int& number) const
{
    int base = 0;
    for (const auto& child : m_children) {
        const int count = child->GetColorCount();
        if (number >= base && number < base + count) {
            number -= base;
            return child.get();
        }
        base += count;
    }
    return nullptr;
}

int CDesign::SetColorInfo(const CColorInfo* info, int number)
{
    // The design's own colour is set whatever the number, so a number that no child covers still
    // changes that one.
    int changed = COutlines::SetColorInfo(info, 0);
    if (number == -1) {
        for (auto& child : m_children)
            changed |= child->SetColorInfo(info, -1);
        return changed;
    }
    if (COutlines* child = ChildOfColorStep(number))
        changed |= child->SetColorInfo(info, number);
    return changed;
}

int CDesign::ApplyColorInfo(CColorInfo* out, int number)
{
    COutlines* child = ChildOfColorStep(number);
    return child ? child->ApplyColorInfo(out, number) : 0;
}

CColorInfo CDesign::GetColorInfoCopy() const
{
    return m_children.empty() ? COutlines::GetColorInfoCopy() : m_children.front()->GetColorInfoCopy();
}

CColorInfo CDesign::GetLastColorInfo() const
{
    return m_children.empty() ? COutlines::GetLastColorInfo() : m_children.back()->GetLastColorInfo();
}

int CDesign::ReplaceColor(const CColorInfo& oldColor, const CColorInfo& newColor, int matchIndex)
{
    int replaced = 0;
    for (auto& child : m_children)
        replaced |= child->ReplaceColor(oldColor, newColor, matchIndex);
    return replaced;
}

// The same running colour goes through all children by reference, so the comparison carries on
// from one child to the next instead of starting afresh in each.
int CDesign::CountColorChanges(CColorInfo& running) const
{
    int changes = 0;
    for (const auto& child : m_children)
        changes += child->CountColorChanges(running);
    return changes;
}

int CDesign::GetColorCount() const
{
    CColorInfo running;
    running.m_nColor = CColorInfo::NoColor;
    return 1 + CountColorChanges(running);
}

void CDesign::CollectColorSequence(ColorSequenceArray& sequence, int mode, int ignored, int flags)
{
    // Bit 0 of the flags stays set until a child adds an entry to the sequence. In mode 0 a child
    // of several colours sets it again for the child after it.
    bool fresh = !(IsSingleFunction() && !sequence.empty());
    for (auto& child : m_children) {
        const std::size_t before = sequence.size();
        child->CollectColorSequence(sequence, mode, ignored, flags | (fresh ? 1 : 0));
        fresh = fresh && sequence.size() == before;
        if (mode == 0 && child->GetColorCount() > 1)
            fresh = true;
    }
}

int CDesign::SelectByColor(const CColorInfo& color, int action, OutlineList& list)
{
    int any = 0;
    for (auto& child : m_children)
        any |= child->SelectByColor(color, action, list);
    return any;
}

int CDesign::AssignColorsFromCursor(CColorDrawParams& cursor)
{
    // Older designs take their colours from the palette in order; their colour changes give way to
    // stops where the colour does not really change.
    int result = 0;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        // Read before the child moves the cursor, as the comparison below needs the colour from
        // both sides of the step.
        CColorInfo before;
        cursor.GetCurrentColorInfo(before);
        COutlines& child = *m_children[i];
        result |= child.AssignColorsFromCursor(cursor);
        if (child.ObjectType() == ObjectTypeCode::kColorChange) {
            CColorInfo after;
            cursor.GetCurrentColorInfo(after);
            const bool nextIsChange
                = i + 1 < m_children.size() && m_children[i + 1]->ObjectType() == ObjectTypeCode::kColorChange;
            // A change stays as a stop if another change follows directly or the colour is the
            // same after it; otherwise it is removed. Either way the old object is destroyed, so
            // child must not be used past this point.
            if (nextIsChange || after.IsEqual(before)) {
                auto stop = std::make_unique<CStop>();
                stop->SetColorInfo(&after, 0);
                m_children[i] = std::move(stop);
            } else {
                m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(i));
                // The next object has moved into this place. At index 0 the unsigned value wraps
                // round, and the loop's increment brings it back to 0.
                --i;
            }
            continue;
        }
        // A fill sewn through its satin companion stands in the design as the companion's objects, in its colour.
        if (auto* fill = dynamic_cast<CCmplxFill*>(&child); fill && fill->IsColumnOrFill()) {
            std::vector<std::unique_ptr<COutlines>> pieces = fill->TakeComplexSatinObjects();
            if (!pieces.empty()) {
                const auto at = m_children.begin() + static_cast<std::ptrdiff_t>(i);
                m_children.insert(m_children.erase(at), std::make_move_iterator(pieces.begin()),
                    std::make_move_iterator(pieces.end()));
                // Moves to the last piece so that the pieces take no colours from the cursor: a
                // fill at 2 that gives 3 pieces leaves i at 4, and the loop goes on at 5.
                i += pieces.size() - 1;
                continue;
            }
        }
        if (std::unique_ptr<COutlines> converted = child.ConvertLegacy(nullptr, 0))
            m_children[i] = std::move(converted);
    }
    m_bBoundsValid = 0;
    return result;
}

} // namespace corvantia
