#pragma once

#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CDesign;
class CExpandedPoint;
class COutlines;
class CPrjDefaults;
class COru4Palette;

/// The document as design objects see it. The document implements it; objects never own it.
class COru4DocInterface {
public:
    virtual ~COru4DocInterface() = default;

    /// The editing mode of the document; 3 while stitches are edited one by one.
    virtual int GetEditingMode() const = 0;
    /// The current stitch and the selected stitches of stitch editing: pointers into the objects' stitch arrays.
    virtual std::vector<CExpandedPoint*>& CurrentStitches() = 0;
    virtual std::vector<CExpandedPoint*>& SelectedStitches() = 0;

    /// Whether the project defaults ask for tie-in and tie-off stitches to be shown apart from the object.
    virtual bool HasSeparateTies() const = 0;
    /// How many kinds of points the view shows: 2 and more also shows needle points of stitch lists.
    virtual int GetPointDisplayLevel() const = 0;
    /// The project defaults from which new parts of objects are made; null where the document has none.
    virtual const CPrjDefaults* GetProjectDefaults() const { return nullptr; }
    /// Changes the editing mode; objects do so only for the span of one drawing call and put it back. A document
    /// without modes keeps its own.
    virtual void SetEditingMode(int /*mode*/) { }
    /// Whether the object is the one and only object selected.
    virtual bool IsOnlySelected(const COutlines* /*object*/) const { return false; }
    /// The object sewn before the given one, or null.
    virtual COutlines* GetPreviousObject(const COutlines* /*object*/) const { return nullptr; }
    /// The step of the running vector digitizing wizard, or `kNoVectorWizard` when none runs.
    static constexpr int kNoVectorWizard = 0;
    virtual int GetVectorWizardState() const { return kNoVectorWizard; }
    /// The palette the designs are drawn in; null where the document has none.
    virtual COru4Palette* GetProjectPalette() { return nullptr; }
    /// The colour changes of the designs; one more is the number of colours they are drawn in.
    virtual int CountColorChanges() const { return 0; }
    /// Whether the document works with the second palette record of its project defaults (the needle palette of
    /// a schiffli design), in which drawing shows the needle repeats.
    virtual bool UsesSecondPalette() const { return false; }
    /// The insertion point of new objects, or null.
    virtual COutlines* GetCurrentObject() const { return nullptr; }
    /// The last object of the design that new objects go into, or null.
    virtual COutlines* GetLastObject() const { return nullptr; }
    /// The selected objects, in the order they were selected.
    virtual const std::vector<COutlines*>& GetSelectedObjects() const
    {
        static const std::vector<COutlines*> none;
        return none;
    }
    /// The document's input mode: `kInterpreterShapeInput` while the alphabet editor has the shapes of an
    /// interpreted letter edited in the view.
    static constexpr int kInterpreterShapeInput = 7;
    virtual int GetInputMode() const { return 0; }
    /// The designs, in order; none where the document has no designs of its own.
    virtual int GetDesignCount() const { return 0; }
    virtual CDesign* GetDesign(int /*index*/) const { return nullptr; }
    /// Puts the objects in place of every object of one of the designs; the selection and the insertion point
    /// forget what goes. A document without designs keeps nothing.
    virtual void ReplaceDesignObjects(CDesign& /*design*/, std::vector<std::unique_ptr<COutlines>> /*objects*/) { }
    /// Brackets a change as one undo step: begun with the kind of step (1 the whole set of designs), ended with
    /// the command and the hint to send, or dropped with `discard`. A document without undo records nothing.
    virtual void BeginUndoAction(int /*kind*/) { }
    virtual void EndUndoAction(bool /*discard*/, int /*commandId*/, int /*hint*/ = 0) { }
    /// The update hint that an object sends after it deleted selected stitches of its own.
    static constexpr int kStitchesDeletedHint = 45016;
    /// Tells the views, the object tree and the stitch list what an object changed (an update hint, and the
    /// object or null). A document without views has nobody to tell.
    virtual void UpdateViews(int /*hint*/, COutlines* /*object*/) { }
};

/// The design view as design objects see it. Objects receive it through their draw parameters;
/// a null pointer means there is no view (printing, tests, conversions), and objects carry on without it.
class COru4ViewInterface {
public:
    virtual ~COru4ViewInterface() = default;

    /// Shows a short message in the status area of the view; mode 1 is a transient warning.
    virtual void ShowSizeStatus(const std::string& text, int mode) = 0;
    /// The input mode of the view: 44 shows the order numbers of the vector digitizing wizard.
    virtual int GetInputMode() const = 0;
    /// The document the view shows, or null.
    virtual COru4DocInterface* GetDocument() const = 0;
    /// What the user digitises into the selected object with the view's outline tools: 1 a stitch direction,
    /// 2 a point pair, 3 a dragged splice line, 7 a direction line, 8 a splice line; any other value (0 where no
    /// such tool runs) a new outline.
    virtual int GetElementKind() const { return 0; }
    /// Takes the highlight of the current stitch of stitch editing off this stitch. A view without such a
    /// highlight has nothing to take off.
    virtual void EraseStitchHighlight(const CExpandedPoint& /*stitch*/) { }
    /// Marks where the object's stitches end, or, with `previous` set, those of the object sewn before it. A view
    /// without an end marker draws none.
    virtual void EndDraw(COutlines* /*object*/, int /*previous*/) { }
    /// Draws the object again as unselected, before the selection moves on from it. A view that redraws the
    /// whole selection itself has nothing to do here.
    virtual void DrawUnselected(COutlines& /*object*/) { }
    /// Whether the view shows the repeats of schiffli objects under every needle their pattern uses.
    virtual bool ShowsNeedleRepeats() const { return false; }
};

} // namespace corvantia
