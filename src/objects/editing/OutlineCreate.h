#pragma once

#include "geometry/points/Point2D.h"

namespace corvantia {

class CEditView;
class COru4ViewInterface;
class COutlineDrawParams;
class COutlines;

/// Enters the points of one new design object with the mouse in a loop of its own: presses add straight points
/// (curve points with Ctrl or the right button), moves drag the rubber band, Backspace takes a point back, Esc
/// cancels and Enter, a double click or the object itself finish. Points snap to the grid and, with Alt held, the
/// segment from the last fixed point turns to the constraint angle.
class COutlineCreate {
public:
    /// Digitizing modes of the document.
    static constexpr int kModePlain = 0;
    static constexpr int kModeFreeform = 10;
    /// Answers of the object's digitizing operations.
    static constexpr int kObjectComplete = 200;

    explicit COutlineCreate(COutlines& object);
    virtual ~COutlineCreate();
    COutlineCreate(const COutlineCreate&) = delete;
    COutlineCreate& operator=(const COutlineCreate&) = delete;

    /// Runs the input from the start point; true when the object is complete, false when it was cancelled or could
    /// not start. A complete object has its wireframe and stitches made.
    bool Track(CEditView& view, COru4ViewInterface* viewInterface, const CPoint2D& start, int mode);

    /// The text of the prompt for the object's input stage after a point of the kind (3 for a curve point, else
    /// -1); `beep` tells that the object takes no such point. `holeGiven` chooses the prompt of a fill that waits
    /// for a hole or its entry point.
    static int PromptId(const COutlines& object, int kind, bool holeGiven, bool* beep);
    /// The prompt of an outlined object (a fill, vector fill, applique or cross-stitch walk) in an input stage.
    static int OutlineStagePromptId(int stage, bool holeGiven);

    /// Draws the crosshair through a point (design units) across the whole frame of the renderer that the
    /// parameters carry, inverted, so that drawing it again at the same point takes it away. False without a
    /// renderer.
    static bool DrawCrossHair3d(const CPoint2D& point, COutlineDrawParams* params);

private:
    void ShowPrompt(CEditView& view, int kind);

    COutlines& m_object;
    int m_nMode = 0;
};

} // namespace corvantia
