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

/// A list of design objects as the pattern of a decoration: the objects one copy is made of.
using PatternObjectList = std::vector<std::unique_ptr<COutlines>>;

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

/// The copies of a pattern, or the sequins, that a run lays along its path. The run hands in the pattern
/// object lists before each use; the lists belong to their holder, except those read from a file, which the
/// set keeps itself.
class CDecorativeObjects {
public:
    /// `m_type` value with which the path itself becomes the stitches.
    static constexpr int kNoDecorations = 0;

    CDecorativeObjects() = default;
    CDecorativeObjects(const CDecorativeObjects&) = delete;
    CDecorativeObjects& operator=(const CDecorativeObjects&) = delete;
    virtual ~CDecorativeObjects();

    virtual void Serialize(CArchive& ar);
    /// The keyed form; `owner` gives the path text conversion of its point lists.
    virtual bool Serialize(CXArchive& ar, COutlines& owner);

    /// Deletes every copy.
    void ClearCopies();
    /// Replaces the path that the copies follow.
    void SetPathPoints(const DigitizePtArray& path) { m_path = path; }
    /// The pattern lists: those of the holder, in use until the next call.
    void SetOutlineLists(std::vector<PatternObjectList*> lists);
    const std::vector<PatternObjectList*>& GetOutlineLists() const { return m_outlineLists; }

    std::vector<std::unique_ptr<CDecorativeObj>> m_copies;
    COutlines* m_pSequin = nullptr;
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
    std::vector<PatternObjectList*> m_outlineLists;
    /// Pattern lists and sequin shape objects read from a file.
    std::vector<std::unique_ptr<PatternObjectList>> m_loadedLists;
    PatternObjectList m_loadedShape;
};

} // namespace corvantia
