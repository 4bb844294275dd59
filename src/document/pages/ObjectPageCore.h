#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace corvantia {

class CDesign;
class COutlines;
class CPrjDefaults;
struct CRect2D;

/// What every classic page keeps: its id, whether it is modified, and whether it has loaded in this page set.
struct CClassicPageState {
    /// `m_nModified` states.
    static constexpr int kUnmodified = 0;
    static constexpr int kModified = 1;
    /// Modified while loading: Apply stays enabled after the first activation.
    static constexpr int kModifiedOnLoad = 2;

    std::uint64_t m_nPageId = 0;
    int m_nModified = kUnmodified;
    bool m_bActivated = false;

    /// Makes the next activation load the values again.
    void ClearActivated() { m_bActivated = false; }
    bool IsActivated() const { return m_bActivated; }
};

/// The rules of a classic page that edits design objects or project defaults, apart from its window: where the
/// page loads its values on first activation, where Apply stores them, and which undo step records the change.
/// The page's own values travel through the four exchange operations.
class CObjectPageCore : public virtual CClassicPageState {
public:
    /// `m_nTypeMask` values with a meaning of their own.
    static constexpr std::uint32_t kColorChangeMask = 0x80000001u;
    static constexpr std::uint32_t kEveryStitchObject = 0x8000u;
    /// `m_nApplyHint`: the store turned objects into their run equivalents.
    static constexpr int kHintRunEquivalents = 45305;
    /// `m_nApplyHint`: no undo step; the views are only told to draw again.
    static constexpr int kNoUndoStep = -1;
    /// The page that never asks about locked objects.
    static constexpr std::uint64_t kUnlockedPageId = 1;

    virtual ~CObjectPageCore() = default;

    /// True when the page has nothing to edit: the context has no mode.
    virtual bool IsPageSkipped() const;
    virtual void LoadFromDefaults() = 0;
    virtual void StoreToDefaults(CPrjDefaults& defaults) = 0;
    /// Pass 0 takes the first object's values, pass 1 merges a further one; a null object with pass 2 ends it.
    virtual void LoadFromObject(COutlines* object, int pass) = 0;
    virtual void StoreToObject(COutlines& object) = 0;
    virtual void LoadFromList(const std::vector<COutlines*>& list, int& pass);
    virtual void StoreToList(const std::vector<COutlines*>& list);

    /// Loads the values by the context's mode unless they were loaded already in this page set; false when they
    /// were.
    bool LoadValues();
    /// Stores the values by the context's mode with its undo step. False when the user would not unlock the
    /// locked selected objects: then nothing is stored.
    bool ApplyValues();
    /// Stores the values into the application's defaults and the context's, as one undo step, and marks the
    /// application's defaults for saving when the page set closes.
    void StoreAsDefaults(CPrjDefaults* applicationDefaults);
    /// The rectangle round the context's objects, or round every design's children without them.
    bool GetContextRect(CRect2D& rect) const;
    /// Every object of the list that also stands in `converted` gives way to its run equivalent, if it has one.
    static void ReplaceConvertedObjects(CDesign& parent, const std::vector<COutlines*>& converted);
    /// Whether the page context's objects, with the members of the groups among them, hold one that passes
    /// the test; always true outside the whole-design and selection modes.
    static bool ContextHolds(const std::function<bool(const COutlines&)>& test);
    /// Folds a further object's check value into a state: a difference makes it indeterminate (2).
    static void MergeCheckState(int& state, int value);

    std::uint32_t m_nTypeMask = 0;
    bool m_bFound = false;
    int m_nApplyHint = 0;
    /// The text id that names the object undo step; 0 names it by the hint.
    int m_nUndoCommandId = 0;

private:
    bool Matches(int code) const;
    int CodeOf(const COutlines& object) const;
    void LoadFromSelectionContext();
    void LoadFromAllDesigns();
    bool ApplyToObjectList();
};

} // namespace corvantia
