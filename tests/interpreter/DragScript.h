#pragma once

#include "interpreter/interface/DragInput.h"
#include "platform/input/InputSource.h"

namespace corvantia::interpreter::testing {

/// A drag input that plays back scripted events and counts how often the capture was released.
class ScriptedDrag : public OIDragInput {
public:
    InputSource* BeginCapture() override { return &script; }
    void EndCapture() override { ++released; }
    ScriptedInputSource script;
    int released = 0;
};

inline InputEvent Event(InputEventKind kind, double x, double y, int key = 0)
{
    InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.key = key;
    return e;
}

} // namespace corvantia::interpreter::testing
