#pragma once

namespace corvantia {

class CPolygonObject;
class CSplices;
class CPolygonIterator;
class CStitchFill;
class CSGFillEffects;
class CSGFillInformation;

/// The door into the fill engine.
class CPolygonProcessor {
public:
    /// Turns outlines and splice lines into fill regions, in design units. splices and status may be null; status
    /// receives the engine's status after the evaluation. The polygon and splices may be destroyed as soon as this
    /// returns; the caller deletes the iterator. A non-zero distance has every outline rebuilt at that distance in
    /// the builder frame, grown for a positive distance and shrunk for a negative one, and merged again.
    /// An object or splice line with a point that has no position or lies beyond kLargestFillCoordinate is left
    /// out, so that the others evaluate as they would alone, and the iterator's refusals say which and why.
    static CPolygonIterator* EvaluateOutlines(
        CPolygonObject* polygon, CSplices* splices, int mode, double distance, int unused, int* status);
    /// Proposes splice lines that cut branched and spiky outlines of the polygon into simpler pieces: a new
    /// splice iterator in the caller's units that the caller deletes, one object per proposal, or null when there
    /// is nothing to propose. maxLength receives the longest link across the outlines (0 when there is none).
    static CPolygonIterator* GenAutoSplices(CPolygonObject* polygon, double& maxLength);
    /// Builds one region a fill object of the iterator, in object order, and answers a new result that the caller
    /// deletes. The iterator, the effect chain and the request are not taken over and must outlive the result's
    /// stitch generation. Each region's stitch object takes the counter's value, which then advances; a null
    /// counter counts from 1. With automatic direction and several objects the regions are built on one worker
    /// per available processor. An object of the iterator with a point that has no position or lies beyond
    /// kLargestFillCoordinate gets no region, and no object does when a direction line of the chain has a point
    /// without a finite position; the result's refusals say which and why, after the iterator's own.
    static CStitchFill* EvaluateFill(
        CPolygonIterator* regions, CSGFillEffects* effects, CSGFillInformation* request, int* counter);
    /// Moves every region, splice connection and refusal of other to the end of fill's; other keeps none.
    static void AppendFill(CStitchFill* fill, CStitchFill* other);
};

} // namespace corvantia
