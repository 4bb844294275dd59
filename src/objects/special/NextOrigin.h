#pragma once

#include "geometry/transform/AffineTransformation.h"
#include "objects/vectors/VectorObject.h"

#include <memory>
#include <vector>

namespace corvantia {

namespace interpreter {
class COIInterface;
}

/// The frame of the letter being edited in the alphabet editor. It marks where the next letter starts (a point
/// that moves only sideways), carries a height handle (moved only up and down) whose height over the reference
/// height scales the letter, and keeps the letter's placement. For a letter interpreted from a font it holds the
/// interpreter as well: with nothing selected and the document in `kInterpreterShapeInput`, the user edits the
/// interpreter's outline through handles in the view, and the letter's objects in the first design are made
/// again from it after each edit.
///
/// The editor makes one with the letter's next-origin x, placement and height and hands it to the document
/// (`COru4Doc::SetNextOriginFrame`), which draws it and passes it the view's mouse while nothing is selected.
class CNextOrigin : public CVectorObject {
public:
    static constexpr int CurrentSchema = 3;
    /// Schemas written for each older program version, oldest first: the five oldest do not know the class.
    static constexpr std::uint16_t DownLevelSchemas[7] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 1, 3};
    static constexpr short kNextOriginPoint = 51;
    static constexpr short kHeightHandle = 58;
    static constexpr double kDefaultHeight = 254.0;
    /// Half the side of the square that stands for the frame in its bounds.
    static constexpr double kBoundsHalfSide = 50.0;

    CNextOrigin();
    /// A frame for a letter: where the next letter starts, the letter's placement and its height.
    CNextOrigin(double nextOriginX, const CAffineTransformation& placement, double height);
    ~CNextOrigin() override;

    using CVectorObject::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;

    int ObjectType() const override;
    std::string GetKindName() const override { return "NextOrigin"; }

    /// The height handle keeps its x and the next-origin point its y; other points move as anywhere else.
    int AddPointAt(DigitizePoint* point, double dx, double dy) override;
    /// The square of ±50 around the first main point, with the interpreter's placed bounds when it holds one.
    int GetBoundingRect(CRect2D& rect, int flags) override;
    /// The interpreter deletes its selected points, with nothing selected in the document and the document in
    /// the interpreter's input mode; a change rebuilds the letter and answers `kReplacedElements`.
    using CVectorObject::DeleteSelectedPoints;
    int DeleteSelectedPoints(COru4DocInterface* document, std::vector<DigitizePoint*>& selection) override;
    /// The two handles, the interpreter's outline when it is being edited, and the frame's objects.
    void DrawEntryExitMarks(
        COutlineDrawParams& params, int force, const CGeneralTransformation* transformation) override;
    std::vector<DigitizePoint*> EditFrameHandles() override { return {&m_nextOrigin, &m_heightHandle}; }

    int EditBeginAt(const CPoint2D& position, EditContext& context) override;
    /// The press: the handles first (a dragged height handle scales the letter), then the interpreter.
    int HitTestHandles(EditContext& context, const CPoint2D& position, int mode, int a, int b) override;
    /// The cursor query.
    int EditEndAt(EditContext& context, const CPoint2D& position, int mode, int a) override;
    /// The drag that follows a press that moved nothing.
    int EditQueryAt(EditContext& context, const CPoint2D& position) override;

    /// Makes the letter's objects again from the interpreter: they replace the objects of the document's first
    /// design, placed, as one undo step.
    void Regenerate(COru4DocInterface& document);
    /// Scales every object of the document's designs about the origin by the height handle's y over the
    /// reference height; the placement, the next-origin x and the reference height follow. A factor of 0 (or
    /// one that is not finite) changes nothing and puts the handle back at the reference height.
    void ApplyHeightScale(COru4DocInterface& document);
    /// Gives the object list up without deleting its objects (their new owner has taken them) and deletes the
    /// interpreter.
    void ReleaseObjects();

    const DigitizePoint& NextOriginPoint() const { return m_nextOrigin; }
    DigitizePoint& NextOriginPoint() { return m_nextOrigin; }
    DigitizePoint& HeightHandle() { return m_heightHandle; }
    const CAffineTransformation& Placement() const { return m_placement; }
    void SetPlacement(const CAffineTransformation& placement) { m_placement = placement; }
    double ReferenceHeight() const { return m_dReferenceHeight; }
    /// The objects drawn with the frame, which it owns.
    std::vector<std::unique_ptr<COutlines>>& Objects() { return m_objects; }
    interpreter::COIInterface* Interpreter() const { return m_pInterpreter.get(); }
    void SetInterpreter(std::unique_ptr<interpreter::COIInterface> interpreter);

    /// The interpreter's drawing and hit callback, and its point mapping through the placement; `context` is the
    /// frame's drawing context.
    static int DrawStep(int step, void* point, void* context);
    static void MapPoint(double& x, double& y, void* context);

private:
    /// Whether the interpreter's outline is being edited: it is held, nothing is selected and the document is
    /// in the interpreter's input mode.
    bool EditsInterpreter(const COru4DocInterface* document) const;
    /// The interpreter's hit test at the position with the given operation.
    int InterpreterHitTest(EditContext* context, const CPoint2D& position, int operation);
    void DrawHandles(COutlineDrawParams& params, const CGeneralTransformation* transformation);
    void DrawInterpreter(COutlineDrawParams& params);

    DigitizePoint m_nextOrigin{CPoint2D(), kNextOriginPoint};
    DigitizePoint m_heightHandle{CPoint2D(0.0, kDefaultHeight), kHeightHandle};
    CAffineTransformation m_placement;
    std::vector<std::unique_ptr<COutlines>> m_objects;
    std::unique_ptr<interpreter::COIInterface> m_pInterpreter;
    double m_dReferenceHeight = kDefaultHeight;
};

} // namespace corvantia
