#pragma once

#include "platform/graphics/ColorRef.h"

#include <limits>
#include <memory>
#include <vector>

namespace corvantia {

class COru4Doc;
class COru4ViewInterface;
class COutlines;
class COutlineDrawParams;
class Surface;

/// One drawing pass over the designs of a document, run in steps: each step draws a budget of stitches and
/// keeps the design and object at which the next one goes on. An object stopped by the budget starts the next step
/// again from its first colour block, at the stitch where it stopped.
class CDesignDrawPass {
public:
    CDesignDrawPass(COru4Doc& document, Surface& surface, int zoom, COru4ViewInterface* view);
    ~CDesignDrawPass();
    CDesignDrawPass(const CDesignDrawPass&) = delete;
    CDesignDrawPass& operator=(const CDesignDrawPass&) = delete;

    /// Draws the next chunk: at most `budget` stitches of the object under way, and of each later object what
    /// remains of the budget (0: no limit). True while more remains.
    bool Step(int budget);
    bool Finished() const { return m_finished; }
    /// Stitches drawn so far by objects that the pass has finished.
    long long FinishedStitches() const { return m_finishedStitches; }
    /// Stitches drawn so far, with those of the object under way.
    long long DrawnStitches() const;
    /// Ends the pass once this many stitches are drawn; -1 draws them all.
    void SetStitchLimit(long long limit) { m_limit = limit; }
    /// Ends the pass at a stitch of an object: the object is drawn up to the stitch of that index, nothing after.
    void SetStopStitch(const COutlines* object, int index)
    {
        m_stopObject = object;
        m_stopIndex = index;
    }

    COutlineDrawParams& Params() { return *m_params; }

private:
    /// Draws objects of the current design from the resume object on; false when the budget stopped one.
    bool DrawObjectsOfDesign(int& budget);
    /// Whether the next object's stitches start with a move or a line from the drawn object's last stitch.
    void JoinNextObject(const COutlines& drawn);
    static constexpr long long kUnbounded = std::numeric_limits<long long>::max();
    /// How many more stitches the object may draw before the limit or the stop stitch.
    long long StitchesLeftFor(const COutlines* object, int resumeAt) const;

    COru4Doc& m_document;
    std::unique_ptr<COutlineDrawParams> m_params;
    int m_design = 0;
    int m_object = 0;
    /// The colour-block counter at the start of the object under way; -1 before the first object.
    int m_objectBlock = -1;
    bool m_finished = false;
    long long m_finishedStitches = 0;
    long long m_limit = -1;
    const COutlines* m_stopObject = nullptr;
    int m_stopIndex = 0;
};

/// The display colours of a document's palette, in palette order.
std::vector<ColorRef> PaletteColors(COru4Doc& document);

} // namespace corvantia
