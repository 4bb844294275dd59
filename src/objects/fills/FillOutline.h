#pragma once

#include "generator/params/FillOutlineParams.h"
#include "objects/vectors/VectorObject.h"

#include <memory>
#include <optional>
#include <vector>

namespace corvantia {

class CAffineTransformation;
class CStitchParam;
class ILibraryPattern;
class CStyleDefaults;

/// Split kinds of a fill outline (`CFillOutlineParams::m_bTiled`).
namespace SplitKind {
inline constexpr int kNone = 0;
inline constexpr int kTiled = 1;
/// Tile frames of decorative pattern fills, whose centre is a draggable handle.
inline constexpr int kPatternFrame = 20;
inline constexpr int kPatternFrameB = 30;
} // namespace SplitKind

/// Set while an outline group transforms its parts: tile frames then move with their outlines and are not turned
/// to the group's direction.
extern int g_bGroupTransformActive;

/// One closed outline of a filled area. Outlines form a tree: below the base outline lie holes, islands,
/// split outlines and groups of split outlines, each of which may hold further outlines. An outline has its
/// kind and the stitch-line settings of its area, and a split has a tile frame: a centre and the ends of two
/// vectors on which its pattern repeats.
class CCmplxFillOutline : public CVectorObject {
public:
    static constexpr int CurrentSchema = 3;
    static constexpr double kOutlineStitchLength = 40.0;
    static constexpr double kOutlineSatinValue = 20.0;
    /// Point kinds of the tile frame's handles.
    static constexpr short kTileXEnd = 47;
    static constexpr short kTileYEnd = 49;
    static constexpr short kTileCentreHandle = 59;
    /// The document's edit mode in which the objects embedded in an outline are edited and marked.
    static constexpr int kEmbeddedEditMode = 4;
    /// Type code of hand-made stitches, which embedded editing leaves alone.
    static constexpr int kManualStitchType = 0x10000020;
    /// The colour of the lines that join a tile frame's ends to its centre.
    static constexpr ColorRef kTileFrameColor = 0xFF0000;

    CCmplxFillOutline();
    /// A new outline of the kind, without parent; `AddChildOutline` puts it into a tree.
    explicit CCmplxFillOutline(int kind);
    ~CCmplxFillOutline() override;

    using CVectorObject::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;

    int ObjectType() const override;
    std::string GetKindName() const override { return "Outline"; }
    std::string GetTreeTitle(const CXObject* previous) const override;
    DigitizePoint* GetEntryPointPtr() override { return nullptr; }
    DigitizePoint* GetExitPointPtr() override { return nullptr; }
    /// Appends a point for the outline point kinds, then recomputes this outline's wireframe and its children's.
    void CalcWireframeAt(const CPoint2D& position, int kind) override;
    /// The outline's rectangle with its holes; a group of splits unites its children.
    int GetBoundingRect(CRect2D& rect, int flags) override;
    /// Whether the point lies in the area: inside this outline and in none of its holes.
    int HitTestPoint(const CPoint2D& position) override;
    /// As HitTestPoint, with the distance along the ray to the nearest edge crossing.
    int HitTestWithDistance(const CPoint2D& position, double& distance);
    /// The innermost outline of the tree that holds the point, with its distance; null when none does.
    CCmplxFillOutline* FindOutlineAt(const CPoint2D& position, double& distance);
    /// Appends to the selection the points of this outline and of the outlines below it whose rounded positions,
    /// where the outline's placement shows them, lie in the rectangle, leaving out the points that close contours;
    /// 45400 when any did, else 0. The selection is not emptied first: the fill that owns the tree does that.
    int HitTestVector(
        COru4DocInterface* document, std::vector<DigitizePoint*>& selection, const CRect2D& rect) override;
    /// Selects the points that lie in the lasso where the outline's placement shows them.
    int SelectInRegion(EditContext& context, const CRegion2D& region) override;
    /// Appends the outlines of the tree lying wholly in the rectangle; 45313 when any did.
    int CollectOutlinesInRect(std::vector<CCmplxFillOutline*>& list, const CRect2D& rect);
    int IsSameOrOwner(const COutlines* object) const override;
    /// The handles of a point: this outline's when it knows the point's identifier, else those an outline below it
    /// keeps. A point without identifier has none.
    CObject* FindObjectForPoint(const DigitizePoint* point) const override;
    int FindAttachedAtPoint(const DigitizePoint* point, DigitizePoint** in, DigitizePoint** out) override;
    /// Attaches handles to a point of this outline or of the outline below it whose list holds the point.
    int AttachAtPoint(DigitizePoint* node, const DigitizePoint* in, const DigitizePoint* out) override;
    void GetAllPointLists(std::vector<DigitizePoint*>& list) const override;
    /// A point that starts a further contour of an outline that has points begins a hole inside it, which takes
    /// this and the points that follow; other points join the outline's own list.
    void AddManualPoint(const DigitizePoint& point) override;
    void Transform(const CGeneralTransformation& transformation, int pointsOnly) override;
    /// The signed area of the first contour of this outline (index 0) or of the index-th outline of the tree.
    double GetColumnWidthAt(double index) override;

    int GetOutlineKind() const { return m_Params.m_nOutlineType; }
    void SetOutlineKind(int kind);
    int GetSplitKind() const { return m_Params.m_bTiled; }
    /// Whether this outline, as a child of a fill, is a split line: any kind but a hole.
    bool IsSplitLine() const { return m_Params.m_nOutlineType != OutlineType::kHole; }
    CCmplxFillOutline* GetParentOutline() const { return m_pParentOutline; }
    /// The object this outline belongs to: up through the parent outlines to the root, then the object that holds
    /// the root. Null while the root is held by nothing.
    COutlines* GetOwnerObject() const;
    const std::vector<std::unique_ptr<CCmplxFillOutline>>& ChildOutlines() const { return m_ChildOutlines; }
    /// Writes the outline and then each child as paths, painted and filled in the export colour with no width.
    /// Answers 0.
    using CVectorObject::ConvertToVectorObjects;
    int ConvertToVectorObjects(const OutlinePathTarget& target) override;
    /// Appends an outline to the children and makes this outline its parent.
    CCmplxFillOutline* AddChildOutline(std::unique_ptr<CCmplxFillOutline> child);
    /// Takes the outline as the last child; answers its place among the children, counted from 1.
    int PrepareFillOutline(std::unique_ptr<CCmplxFillOutline>& outline) override;
    /// Takes a child out of the tree and hands it to the caller; null when it is not a child of this outline.
    std::unique_ptr<CCmplxFillOutline> RemoveChildOutline(const CCmplxFillOutline* child);
    /// Deletes a child. Its own children move to the end of this outline's children first, unless it is a group
    /// of splits, which goes with its children.
    void DeleteChildOutline(const CCmplxFillOutline* child);
    /// Deletes the selected points of this outline and of the outlines below it. An outline keeps three points
    /// (two when open); where too few would remain the user is asked whether the outline goes whole, except for an
    /// outline without parent, which only beeps. The point after the deleted ones is selected when no outline
    /// below changed.
    using CVectorObject::DeleteSelectedPoints;
    int DeleteSelectedPoints(std::vector<DigitizePoint*>& selection) override;
    /// Takes the source object's stitch-line values that it holds (not mixed); a group of splits hands them to
    /// its children and keeps its own.
    void CopyParamsFrom(const COutlines& source) override;
    /// Hands the outline's stitch-line values to the owner's stitch parameter record (a hole as stitch type 211, a
    /// split as 212), or merges them into a record that holds those of other outlines: a value that differs there
    /// becomes mixed. The outline itself is left as it is. A group of splits lets its children answer.
    void ExchangeStitchParams(COutlines& owner, bool toRecord);
    /// This outline and every descendant, in pre-order.
    void CollectOutlines(std::vector<CCmplxFillOutline*>& list);
    /// The tree title from the kind: a root hole is the base outline.
    void UpdateTitle();
    /// Whether the tile frame shows: always for pattern frames; for a tiled split unless its group of splits
    /// shows one frame for all.
    bool IsTileFrameShown() const;
    /// Sets the split kind and lays the tile frame over the outline: the given vectors (or the outline's width
    /// and height) turned to the outline's direction, from the given centre or the outline's centre.
    void SetSplitType(int kind, CPoint2D xVector, CPoint2D yVector, const CPoint2D* centre);
    /// Turns the outline's tile frame to a new direction, unless a group is transforming its parts.
    void SetRelativeDirection(const CPoint2D& direction);
    /// Fills the split group of the style record from this outline, or this outline from it.
    void ExchangeSplitStyle(bool toRecord);
    /// Finishes a digitised outline. With defaults it takes their outline settings and split group first. A
    /// non-zero mode asks for an open split line, which the outline becomes unless its ends meet (or the defaults
    /// ask for holes or fills); otherwise the outline is closed (smoothly with a non-zero close mode).
    void DrawFillOutline(int mode, const CPrjDefaults* defaults, int closeMode) override;

    // Editing: the outline's own points and frame first, then the objects embedded in it, then the outlines
    // below it.
    int EditBeginAt(const CPoint2D& position, EditContext& context) override;
    /// A right-button drag of a pattern frame's end stretches the tile and leaves the stretch in the track ratios.
    int HitTestHandles(EditContext& context, const CPoint2D& position, int mode, int a, int b) override;
    int EditEndAt(EditContext& context, const CPoint2D& position, int mode, int a) override;
    int EditQueryAt(EditContext& context, const CPoint2D& position) override;
    /// Moves a dragged point: a pattern frame's ends keep their vectors' directions, its centre takes the frame
    /// along, and with SHIFT the ends of other frames keep to one axis.
    int AddPointAt(DigitizePoint* point, double dx, double dy) override;
    /// The frame's ends and its draggable centre, while the frame is shown.
    std::vector<DigitizePoint*> EditFrameHandles() override;
    /// The outline, the outlines below it and the frames shown.
    int GetFullBoundingRect(CRect2D& rect) override;
    /// The points a user can grab: the outline's own (less the one closing a contour), then its frame handles.
    void CollectHandlePoints(std::vector<DigitizePoint*>& list, bool recurse);
    /// The frame handles of every shown frame in the tree.
    void CollectTileHandles(std::vector<DigitizePoint*>& list);
    /// The point against which a dragged point is measured: a point's predecessor, a frame end's centre.
    DigitizePoint* GetReferencePoint(const DigitizePoint* point);

    // Drawing
    /// The marks of the embedded objects while they are edited, the outline's own, its tile frame when handles
    /// are drawn and the frame is shown, then the marks of the outlines below it.
    void DrawEntryExitMarks(
        COutlineDrawParams& params, int force, const CGeneralTransformation* transformation) override;
    /// The marks; an outline drawn selected draws them highlighted, unless handles are drawn (the editor draws
    /// its points then).
    void DrawDecorations(COutlineDrawParams& params) override;
    /// The wireframe and its markers where the owner's placement puts them: a fill outline keeps its wireframe
    /// where it was digitised.
    void DrawWireframe(const DigitizePointList& list, const DigitizePtArray& wireframe, COutlineDrawParams& params,
        const void* caller, const CGeneralTransformation* transformation) override;
    /// The frame's handles and the two lines that join its ends to its centre, placed as the outline is.
    void DrawTileFrame(COutlineDrawParams& params);

    /// The objects that decorative output builds for the outline, stitched one after the other.
    using PieceList = std::vector<std::unique_ptr<COutlines>>;
    /// The piece list; null until the outline's owner makes one.
    PieceList* Pieces() const { return m_pPieces.get(); }
    PieceList& MakePieces();

    CFillOutlineParams m_Params;
    /// Objects embedded in the outline (the lettering of a fill, for one); owned.
    std::vector<std::unique_ptr<COutlines>> m_EmbeddedObjects;
    DigitizePoint m_CenterTilePoint{CPoint2D(), 0};
    DigitizePoint m_XTilePoint{CPoint2D(), kTileXEnd};
    DigitizePoint m_YTilePoint{CPoint2D(), kTileYEnd};
    CPoint2D m_RelativeDirection{1.0, 0.0};
    double m_dTrackRatioX = 1.0;
    double m_dTrackRatioY = 1.0;

private:
    void ReadChildrenElement(CXArchive& ar);
    /// The band test of `HitTestVector` for points shown through the placement, or where they are kept without
    /// one; an outline below that has no placement of its own is shown through its parent's.
    int SelectPointsInBand(
        std::vector<DigitizePoint*>& selection, const CRect2D& area, const CAffineTransformation* shownBy);
    /// The offset that moves a frame end along its vector to where the offset would take it, at least a little
    /// beyond the centre.
    CPoint2D OffsetAlongFrameVector(const DigitizePoint& end, const CPoint2D& offset) const;
    int DragFrameEnd(EditContext& context, const CPoint2D& position, const DigitizePoint& end);
    /// Asks the embedded objects while the document edits them.
    template <class Call> int AskEmbedded(const EditContext& context, Call call);

    void AfterClassLoad(std::uint32_t schema);
    bool DeleteOwnSelectedPoints(std::vector<DigitizePoint*>& selection, DigitizePoint*& next);
    std::vector<CCmplxFillOutline*> ChildPointers() const;
    bool HoldsPointId(const DigitizePoint* point) const;
    int KindStitchType() const;
    void WriteStitchParams(CStitchParam& record) const;
    void MergeStitchParams(CStitchParam& record) const;

    std::unique_ptr<PieceList> m_pPieces;
    CCmplxFillOutline* m_pParentOutline = nullptr;
    std::vector<std::unique_ptr<CCmplxFillOutline>> m_ChildOutlines;
    std::string m_strTitle;
    /// SHIFT as the running edit step found it.
    bool m_bShiftDrag = false;
    /// Set by a point deletion after which the user let the whole outline go.
    bool m_bRemovalAsked = false;
};

/// The objects of a library pattern fill as split outlines: fill outlines as they come, other objects converted.
std::vector<std::unique_ptr<CCmplxFillOutline>> LibraryPatternOutlines(ILibraryPattern& pattern);

/// The rectangle, sides in order, that holds every outline that has one; none when no outline has a rectangle.
std::optional<CRect2D> UnitedBounds(const std::vector<std::unique_ptr<CCmplxFillOutline>>& outlines);

/// Removes an outline from its tree and destroys it: a group of splits goes with its children, any other outline
/// first hands its children to its parent. An outline without parent stays. Answers whether it was removed.
bool DeleteFromFillTree(CCmplxFillOutline& outline);

} // namespace corvantia
