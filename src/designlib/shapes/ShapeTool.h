#pragma once

#include "designlib/shapes/ShapeTarget.h"
#include "geometry/points/Point2D.h"

#include <memory>

namespace corvantia {

class CEditView;
class COutlineDrawParams;
class COutlines;
class InputSource;

/// The design view's input modes that draw a shape.
namespace ShapeInputMode {
inline constexpr int kEdit = 0x20000001;
inline constexpr int kCircle = 0x20000002;
inline constexpr int kEllipse = 0x20000004;
inline constexpr int kSquare = 0x20000008;
inline constexpr int kRectangle = 0x20000010;
inline constexpr int kStar = 0x20000020;
} // namespace ShapeInputMode

/// One drag of a shape: the user presses, a rubber band follows the mouse, a second click fixes the shape, and its
/// points go into the target object as if they had been digitised one by one. The tool draws only the band; what
/// becomes of the object afterwards is the view's affair. While the mouse is tracked the anchor and the current
/// point are in tracking units (design units times the zoom over 100), before and after in design units.
class CShapeTool {
public:
    /// Shapes below these sizes in design units are not made.
    static constexpr int kMinimumRadius = 25;
    static constexpr int kMinimumSide = 25;
    static constexpr int kMinimumEllipseSide = 50;

    /// A tool that is not used for tracking: both points at the origin and no target.
    CShapeTool() = default;
    CShapeTool(COutlines* target, COutlineDrawParams* params, CEditView* view);
    CShapeTool(std::unique_ptr<IShapeTarget> target, COutlineDrawParams* params, CEditView* view);
    virtual ~CShapeTool();
    CShapeTool(const CShapeTool&) = delete;
    CShapeTool& operator=(const CShapeTool&) = delete;

    /// Follows a drag from the press at (x, y) in design units; `appendToEdited` adds the shape to the object being
    /// edited rather than a new one. Non-zero when the shape was made; 0, with the target unchanged, when the user
    /// cancelled, the tracking could not start or the shape was too small.
    virtual int Track(int x, int y, bool appendToEdited);
    virtual bool BeginTracking();
    virtual void EndTracking();
    /// Draws the band once in not-xor, so that drawing it again at the same points removes it.
    virtual void DrawPreview() = 0;
    /// Adds the shape's points to the target; false, adding none, when the shape is too small.
    virtual bool CreateShape() = 0;
    /// The extent of the shape in the units the points are in now.
    virtual int GetHeight();
    virtual int GetWidth();
    /// Closes a new complex fill round the shape and gives it its entry, exit and direction.
    virtual void FinishComplexFill();
    bool TrackLoop();

    const IntPoint& Anchor() const { return m_anchor; }
    const IntPoint& Current() const { return m_current; }
    /// Places the two points, as a drag that has ended leaves them.
    void SetPoints(const IntPoint& anchor, const IntPoint& current);

protected:
    /// The box spanned by the two points, its first corner the smaller x and y.
    struct Box {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        int Width() const { return right - left; }
        int Height() const { return bottom - top; }
    };
    Box GetBox() const;
    /// The anchor-current distance.
    double Distance() const;
    void AddPoint(double x, double y, int kind);
    /// The steps of closing a new complex fill, with its entry and exit as given.
    void CloseNewComplexFill(const IntPoint& entry, const IntPoint& exit);
    void RemoveFirstPoint();

    IntPoint m_anchor;
    IntPoint m_current;
    IShapeTarget* m_target = nullptr;
    COutlineDrawParams* m_params = nullptr;
    CEditView* m_view = nullptr;

private:
    enum class LoopStep { Continue, Done, Cancelled };
    LoopStep HandleEvent(InputSource& input, bool& captureHeld);
    void FinishTarget(int tail, bool appendToEdited);
    void ShowStatus(const IntPoint& position);
    void PrepareSurface();
    int Zoom() const;

    std::unique_ptr<IShapeTarget> m_ownedTarget;
    InputSource* m_input = nullptr;
};

/// The tool of a shape input mode for the target, or null for another mode; an application area always gets the
/// rectangle.
std::unique_ptr<CShapeTool> MakeShapeTool(
    int inputMode, COutlines* target, COutlineDrawParams* params, CEditView* view);

} // namespace corvantia
