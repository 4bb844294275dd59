#pragma once

namespace corvantia {

class CPolygonObject;
class CSplices;
class CPolygonIterator;
class CStitchFill;

/// The door into the fill engine.
class CPolygonProcessor {
public:
    /// Turns outlines and splice lines into fill regions, in design units. splices and status may be null; status
    /// receives the engine's status after the evaluation. The polygon and splices may be destroyed as soon as this
    /// returns; the caller deletes the iterator. A non-zero distance asks for the outlines rebuilt at that distance,
    /// which this engine cannot do yet: it throws std::logic_error.
    static CPolygonIterator* EvaluateOutlines(
        CPolygonObject* polygon, CSplices* splices, int mode, double distance, int unused, int* status);
    /// Moves every region and splice connection of other to the end of fill's; other keeps none.
    static void AppendFill(CStitchFill* fill, CStitchFill* other);
};

} // namespace corvantia
