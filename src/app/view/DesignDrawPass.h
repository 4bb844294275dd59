#pragma once

#include "app/view/ColorBlockWalk.h"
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
    static constexpr int kEveryColor = -1;

    /// A pass over every colour, or with `passColor` one that draws only the blocks sewn in that palette entry.
    CDesignDrawPass(
        COru4Doc& document, Surface& surface, int zoom, COru4ViewInterface* view, int passColor = kEveryColor);
    ~CDesignDrawPass();
    CDesignDrawPass(const CDesignDrawPass&) = delete;
    CDesignDrawPass& operator=(const CDesignDrawPass&) = delete;

    /// Draws the next chunk: at most `budget` stitches of the object under way, and of each later object what
    /// remains of the budget (0: no limit). True while more remains.
    bool Step(int budget);
    bool Finished() const { return m_finished; }
    /// The palette entry the pass draws alone, or `kEveryColor`.
    int PassColor() const { return m_passColor; }
    /// Stitches drawn so far by objects that the pass has finished.
    long long FinishedStitches() const { return m_finishedStitches; }
    /// Stitches drawn so far, with those of the object under way.
    long long DrawnStitches() const;
    /// Ends the pass once this many stitches are drawn; -1 draws them all.
    void SetStitchLimit(long long limit) { m_limit = limit; }
    /// Makes the stitch limit count the stitches of these objects alone: the others are drawn whole as the pass
    /// meets them, until it has drawn the limit. None counts every object.
    void SetCountedObjects(std::vector<const COutlines*> objects) { m_counted = std::move(objects); }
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
    /// In a pass of one colour: whether the object is drawn, with the parameters' colour block set to its first
    /// block; false for an object that sews no block of the colour. `blocks` gets the walk past the object.
    bool SewsPassColor(COutlines& object, CColorBlockWalk& blocks);
    /// In a pass of one colour: whether no later object can sew the colour any more.
    bool PassColorIsBehind() const;
    /// Whether the next object's stitches start with a move or a line from the drawn object's last stitch.
    void JoinNextObject(const COutlines& drawn);
    static constexpr long long kUnbounded = std::numeric_limits<long long>::max();
    /// How many more stitches the object may draw before the limit or the stop stitch.
    long long StitchesLeftFor(const COutlines* object, int resumeAt) const;
    /// Whether the stitch limit counts the object's stitches.
    bool Counts(const COutlines* object) const;

    COru4Doc& m_document;
    std::unique_ptr<COutlineDrawParams> m_params;
    int m_design = 0;
    int m_object = 0;
    /// The colour-block counter at the start of the object under way; -1 before the first object.
    int m_objectBlock = -1;
    bool m_finished = false;
    long long m_finishedStitches = 0;
    long long m_limit = -1;
    std::vector<const COutlines*> m_counted;
    /// Stitches of the finished objects that the limit counts.
    long long m_countedStitches = 0;
    const COutlines* m_stopObject = nullptr;
    int m_stopIndex = 0;
    int m_passColor = kEveryColor;
    /// The colour blocks of the objects before the resume object, for a pass of one colour.
    CColorBlockWalk m_walk;
    /// The colour blocks the document's designs use, for a pass of one colour.
    int m_blocksInDesigns = 0;
};

/// Whether the object draws all of itself in one call: a group walks its own children from the first, so it
/// cannot resume inside one; an outline group that sews its own stitches draws them like any object.
bool DrawsWholeObject(COutlines* object);

/// The display colours of a document's palette, in palette order.
std::vector<ColorRef> PaletteColors(COru4Doc& document);

} // namespace corvantia
