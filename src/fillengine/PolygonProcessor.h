#pragma once

namespace corvantia {

class CPolygonObject;
class CSplices;
class CPolygonIterator;
class CSGFillEffects;
class CSGFillInformation;
class CStitchFill;

/// The door into the fill engine.
class CPolygonProcessor {
public:
    /// Turns outlines and splice lines into fill regions, in design units. splices and status may be null.
    /// distance 0 keeps the engine's outlines; any other value rebuilds every outline at that distance.
    /// The polygon and splices may be destroyed as soon as this returns; the caller deletes the iterator.
    static CPolygonIterator* EvaluateOutlines(
        CPolygonObject* polygon, CSplices* splices, int mode, double distance, int unused, int* status);
    /// Proposed splice lines for an outline set, or null when it has no critical points; maxLength receives the
    /// longest link between a critical point and its partners.
    static CPolygonIterator* GenAutoSplices(CPolygonObject* polygon, double& maxLength);
    /// Builds one region per iterator object. The iterator, chain and request must outlive the result's stitch
    /// generation. counter may be null.
    static CStitchFill* EvaluateFill(
        CPolygonIterator* regions, CSGFillEffects* effects, CSGFillInformation* request, int* counter);
    /// Moves every region and splice connection of other to the end of fill's.
    static void AppendFill(CStitchFill* fill, CStitchFill* other);
};

} // namespace corvantia
