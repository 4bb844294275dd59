#pragma once

namespace corvantia {

class COutlines;
class CExpandedPoint;

/// One stitch of one object, edited by number on the stitch point page while the user edits single stitches.
struct StitchPointEdit {
    static constexpr int kNormal = 0;
    static constexpr int kJump = 1;
    /// The stitch is another machine function; its function stays.
    static constexpr int kOtherFunction = -1;
    /// The range of a stitch position, which is held in 16 bits.
    static constexpr int kLowest = -32767;
    static constexpr int kHighest = 32767;

    /// The document's current stitch of the one object of a stitch-point page context; no stitch otherwise.
    static StitchPointEdit FromPageContext();

    /// Moves the stitch and sets its kind as one undo step; the object then keeps its stitches as edited by
    /// hand. False without a stitch, or for a position outside the range.
    bool Apply() const;

    COutlines* object = nullptr;
    CExpandedPoint* stitch = nullptr;
    int x = 0;
    int y = 0;
    int kind = kOtherFunction;
};

} // namespace corvantia
