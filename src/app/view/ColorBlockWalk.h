#pragma once

#include "colors/ColorInfo.h"

namespace corvantia {

class COutlines;

/// Follows the colour blocks of a document's objects in sewing order, as the drawing meets them: every colour
/// change moves the drawing to the next palette entry, wrapping after the last one.
class CColorBlockWalk {
public:
    /// The blocks an object sews in, counted from the design's first block; `first` is the block its first colour
    /// is sewn in, which is the running one when that colour goes on from the object before.
    struct Blocks {
        int first = 0;
        int last = 0;
    };

    explicit CColorBlockWalk(int paletteSize);

    /// Counts the object's colours and answers the blocks it sews in.
    Blocks Next(COutlines& object);
    /// The block the walk has reached.
    int Block() const { return m_block; }
    /// The palette entry a block is drawn in.
    int EntryOf(int block) const { return block % m_paletteSize; }
    /// Whether one of the blocks is drawn in the palette entry.
    bool Sews(const Blocks& blocks, int entry) const;
    /// Whether every one of the blocks is drawn in the palette entry.
    bool SewsOnly(const Blocks& blocks, int entry) const;

private:
    CColorInfo m_running;
    int m_block = 0;
    int m_paletteSize = 1;
};

} // namespace corvantia
