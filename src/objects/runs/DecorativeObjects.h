#pragma once

#include "geometry/points/Point2D.h"
#include "geometry/transform/AffineTransformation.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "stitches/points/DigitizePoint.h"

#include <memory>
#include <vector>

namespace corvantia {

class CArchive;
class CXArchive;
class COutlines;
class COutlineDrawParams;
class CSequinObject;

/// A list of design objects as the pattern of a decoration: the objects one copy is made of.
using PatternObjectList = std::vector<std::unique_ptr<COutlines>>;
/// The objects of one pattern as their holder lends them for a call.
using PatternView = std::vector<COutlines*>;
/// The patterns a holder lends its decorations for a call: a copy of outline index k is made of list k.
using PatternLists = std::vector<PatternView>;

PatternView ViewOf(const PatternObjectList& objects);

/// One copy of a pattern (or one sequin) placed along a path: its placement, its stitches and the handle by
/// which the user picks and drags it.
class CDecorativeObj {
public:
    static constexpr short kHandleType = 45;

    CDecorativeObj();
    virtual ~CDecorativeObj() = default;

    virtual void Serialize(CArchive& ar);

    /// Moves the stitches, the handle and the placement by the offset.
    void MoveBy(double dx, double dy);
    void MoveHandleTo(double x, double y);
    /// The first stitch after a sequin drop, else the centre of the stitch bounds.
    CPoint2D GetAnchorPoint() const;
    /// The rectangle of the plain stitches; false when there is none.
    bool GetStitchBounds(CRect2D& rect) const;

    CAffineTransformation m_transform;
    int m_outlineIndex = 0;
    std::vector<CExpandedPoint> m_stitches;
    DigitizePoint m_originalHandle;
    DigitizePoint m_handle;
    CPoint2D m_dragPosition;
    double m_yOffset = 0.0;
};

/// What the layout of the copies reads of a decorative or sequin parameter record.
struct DecorationLayout {
    /// How copies fill a stretch of the path: spread evenly, stretched to fit, or at their own length.
    enum AutoAdjust { kSpace = 0, kSize = 1, kNone = 2 };

    int autoAdjust = kSize;
    int spacingPercent = 100;
    double widthPercent = 100.0;
    /// The length of one copy along the path ("DecSpace").
    double patternWidth = 50.0;
    bool sequinMode = false;
};

/// The copies of a pattern, or the sequins, that a run lays along its path. The holder lends its pattern lists
/// to each call that needs them and the set keeps none; only lists read from a file stay with the set until its
/// holder takes them.
class CDecorativeObjects {
public:
    /// `m_type` value with which the path itself becomes the stitches.
    static constexpr int kNoDecorations = 0;

    CDecorativeObjects() = default;
    CDecorativeObjects(const CDecorativeObjects&) = delete;
    CDecorativeObjects& operator=(const CDecorativeObjects&) = delete;
    virtual ~CDecorativeObjects();

    /// Stores the holder's lists with the copies; loading keeps the lists read until the holder takes them.
    virtual void Serialize(CArchive& ar, const PatternLists& lists);
    /// The keyed form; `owner` gives the path text conversion of its point lists.
    virtual bool Serialize(CXArchive& ar, COutlines& owner, const PatternLists& lists);

    /// Replaces the path and, unless the set has no decorations, lays the copies out along it.
    bool SetPath(const DigitizePtArray& path, const PatternLists& lists, DecorationLayout* params, double sequinSpace);
    /// Lays copies along the path in stretches between its sharp corners; false without parameters.
    bool Layout(const DigitizePtArray& path, const PatternLists& lists, DecorationLayout* params, double sequinSpace);
    /// Appends the copies' stitches to `stitches`, joined as the stitch lengths ask; with an entry and an exit
    /// the stitches start where the entry meets the path.
    /// With a sequin object each copy is one sequin placed by the copy and joined to the stitches before it.
    void Generate(std::vector<CExpandedPoint>& stitches, const PatternLists& lists, const DigitizePoint* entry,
        const DigitizePoint* exit, CSequinObject* sequin = nullptr);
    /// Generates one copy's stitches from the objects of its pattern list and sets its handle; false when the
    /// outline index names no list.
    bool BuildCopyStitches(CDecorativeObj& copy, const PatternLists& lists, int outlineIndex,
        CSequinObject* sequin = nullptr, const CDecorativeObj* next = nullptr,
        std::vector<CExpandedPoint>* stitchesSoFar = nullptr);
    /// The placement of a copy whose handle is dragged to `point`, `yOffset` away from the path.
    void PlaceAtPoint(const CPoint2D& point, CAffineTransformation& transform, double yOffset) const;
    /// Draws the copies' handles and, while a copy is dragged (`dragging`), the dragged copies where they would
    /// go. With `useDragPosition` a copy's handle is taken from its last drag position; with `acrossOnly` (the
    /// Ctrl key held) a copy keeps its size, angle and place along the path and moves only across it.
    void DrawHandles(
        COutlineDrawParams& params, const PatternLists& lists, bool dragging, bool useDragPosition, bool acrossOnly);
    /// Where a copy whose handle was moved would be placed.
    CAffineTransformation PreviewPlacement(const CDecorativeObj& copy, bool acrossOnly);

    /// Deletes every copy.
    void ClearCopies();
    /// Deletes the copies whose handles are in the selection, and takes their handles out of it. Answers whether
    /// any copy went.
    bool DeleteCopiesWithSelectedHandles(std::vector<DigitizePoint*>& selection);
    /// Replaces the path that the copies follow.
    void SetPathPoints(const DigitizePtArray& path) { m_path = path; }
    /// Hands out the pattern lists that were read from a file; the set keeps none afterwards.
    std::vector<std::unique_ptr<PatternObjectList>> TakeLoadedLists();
    /// The lists the copies are made of: none for a set without decorations, the lists read from a file while
    /// the set keeps them, else the holder's.
    PatternLists ListsInUse(const PatternLists& holder) const;

    std::vector<std::unique_ptr<CDecorativeObj>> m_copies;
    CSequinObject* m_pSequin = nullptr;
    std::vector<COutlines*> m_sequinShape;
    int m_snapped = 0;
    double m_minStitch = 0.0;
    double m_maxStitch = 0.0;
    CPoint2D m_origin;
    double m_space = 0.0;
    int m_reverseStitches = 0;
    DigitizePtArray m_path;
    int m_outlinesValid = 0;
    int m_type = 1;

private:
    /// The sequin placed by the copy, joined to the stitches so far: the copy's stitches and its handle.
    void BuildSequinCopy(CDecorativeObj& copy, CSequinObject& sequin, const CDecorativeObj* next,
        std::vector<CExpandedPoint>& stitchesSoFar);

    /// Draws a copy of the object where the placement puts it.
    static void DrawPlaced(const COutlines& object, const CAffineTransformation& placement, COutlineDrawParams& params);

    /// Pattern lists and sequin shape objects read from a file.
    std::vector<std::unique_ptr<PatternObjectList>> m_loadedLists;
    bool m_keepsLoadedLists = false;
    PatternObjectList m_loadedShape;
};

using DecorationList = std::vector<std::unique_ptr<CDecorativeObjects>>;

/// Moves runs placed by hand along a pure shift: the paths they follow and every copy on them.
void ShiftDecorationList(DecorationList& list, const CAffineTransformation& shift);

/// An object's laid-out runs in the binary form: their count, then each run with the lists it uses of the holder's.
/// Loading replaces the list; a negative count is a damaged stream. Each run reads its items one by one, so a
/// damaged count runs into the stream's end.
void SerializeDecorationList(CArchive& ar, DecorationList& list, const PatternLists& holderLists);

/// The same runs in a keyed archive: "DecObjectsList" with one "DecObjectLine" each, stored when there are any.
/// Loading replaces the list when the element is present.
void ExchangeKeyedDecorationList(
    CXArchive& ar, DecorationList& list, COutlines& owner, const PatternLists& holderLists);

} // namespace corvantia
