#pragma once

#include "geometry/points/Point2D.h"
#include "interpreter/interface/DragInput.h"
#include "platform/input/InputSource.h"

namespace corvantia {

class CEditView;
class COutlineDrawParams;
class COutlines;

/// What the interpreter's drawing callback receives from an object that shows an interpreted outline: the object
/// whose point marks stand for the outline's symbols, where it is drawn, and the pen's last position.
struct InterpreterDrawContext {
    COutlines* owner = nullptr;
    COutlineDrawParams* draw = nullptr;
    int zoom = 100;
    int markerSize = 12;
    CPoint2D last;
};

/// One step of the interpreter's drawing: -1 flushes, 0 moves, 1 to 4 draw a line in blue, green, red or black,
/// 100 and above draw a symbol (from 200 on highlighted), -100 and below ask whether the second of two points
/// lies in the symbol's square at the first. Points come at the view's zoom. Without a context the answer is 0.
int DrawInterpreterStep(int code, void* point, InterpreterDrawContext* context);

/// The events of the view's drag in design units, for drags that the interpreter starts itself: it measures them
/// as it measures its own points.
class ViewDragInput : public interpreter::OIDragInput, public InputSource {
public:
    explicit ViewDragInput(CEditView& view) : m_view(view) { }

    InputSource* BeginCapture() override;
    void EndCapture() override;
    InputEvent NextEvent() override;
    unsigned Modifiers() const override { return m_source ? m_source->Modifiers() : 0; }
    unsigned TickCount() const override { return m_source ? m_source->TickCount() : 0; }

private:
    CEditView& m_view;
    InputSource* m_source = nullptr;
};

} // namespace corvantia
