#pragma once

namespace corvantia {
class InputSource;
}

namespace corvantia::interpreter {

/// What a drag of the analysis needs of the caller's window: the events of the drag, with the mouse captured.
class OIDragInput {
public:
    virtual ~OIDragInput() = default;
    /// Captures the mouse for the drag and answers its events; null when another window holds the capture.
    virtual InputSource* BeginCapture() = 0;
    /// Releases the capture that BeginCapture took.
    virtual void EndCapture() = 0;
};

} // namespace corvantia::interpreter
