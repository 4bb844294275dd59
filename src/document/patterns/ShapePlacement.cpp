#include "document/patterns/ShapePlacement.h"

#include "document/patterns/Custom.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/editing/EditTexts.h"
#include "objects/editing/EditView.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/ObjectConversion.h"
#include "objects/vectors/VectorFill.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/input/InputSource.h"
#include "platform/text/StringTable.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace corvantia {

namespace {

/// A release this far from the first click, in logical units, ends the drag as a click does.
constexpr double kReleaseClickDistance = 100;
/// Sizes in the status text are shown as design lengths.
constexpr int kSizeMeasurementKind = 6;
/// The nominal size the generators draw the shapes at; the ellipse is drawn larger, so that its curve is fine.
constexpr int kNominalSize = 100;
constexpr int kNominalEllipseSize = 763;
/// A placement that changes lengths or angles by less than this share keeps a circle round.
constexpr double kRoundnessTolerance = 1e-3;
/// Fills made from a shape enter and leave this far inside the ends of their box.
constexpr double kEntryExitInset = 80;
constexpr int kConvertCloseMode = 2;
constexpr int kConvertSplit = 1;
constexpr int kGenerateAll = 1;
constexpr int kRecalculate = 4;

double LowY(const CRect2D& r)
{
    return std::min(r.top, r.bottom);
}

double HighY(const CRect2D& r)
{
    return std::max(r.top, r.bottom);
}

CRect2D Ordered(const CRect2D& r)
{
    return {std::min(r.left, r.right), std::max(r.left, r.right), LowY(r), HighY(r)};
}

CPoint2D BoxCentre(const CRect2D& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

/// The direction of the segment, turned so that a segment pointing straight up keeps the shape upright.
double UprightAngle(const CPoint2D& d)
{
    return std::atan2(d.y, d.x) - std::numbers::pi / 2;
}

double DistanceFromLine(const CPoint2D& point, const CPoint2D& a, const CPoint2D& b)
{
    const double length = a.Distance(b);
    if (length <= 0)
        return point.Distance(a);
    return std::abs((b.x - a.x) * (a.y - point.y) - (a.x - point.x) * (b.y - a.y)) / length;
}

PlacementModifier ModifierOf(unsigned modifiers)
{
    if (modifiers & kModifierShift)
        return PlacementModifier::Shift;
    return (modifiers & kModifierAlt) ? PlacementModifier::Alt : PlacementModifier::None;
}

std::string SizeText(double size)
{
    if (size <= 0)
        return {};
    std::string text;
    CurrentHost().Units().FromPoints(kSizeMeasurementKind, size, &text, true);
    return text;
}

/// "Size CX: ... CY: ..." with the width and height that the pointer gives the shape.
void ShowSizeStatus(CEditView& view, const PlacementPoints& points, PlacementModifier modifier)
{
    double width = points.second.x - points.first.x;
    double height = points.first.y - points.second.y;
    if (modifier != PlacementModifier::None) {
        width = 2 * std::abs(width);
        height = 2 * std::abs(height);
    }
    const std::string format = LookupText(EditText::kPlacementSizeStatus);
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format.c_str(), SizeText(width).c_str(), SizeText(height).c_str());
    view.ShowStatusText(buffer);
}

class ShapeTracking {
public:
    ShapeTracking(CEditView& view, const std::vector<CPoint2D>& outline, const PlacementBox& box, PlacementMode mode)
        : m_view(view), m_outline(outline), m_box(box), m_mode(mode)
    {
    }

    bool Run(InputSource& input, const CPoint2D& click, CAffineTransformation& out);

private:
    CPoint2D PointerAt(const InputEvent& event) const
    {
        CPoint2D point = m_view.DesignFromDevice(event.x, event.y);
        m_view.GetGrid().SnapPoint(point);
        return point;
    }
    void Store(const CPoint2D& point) { (m_points.clicks == 1 ? m_points.second : m_points.third) = point; }
    void Compute() { m_current = PlacementTransformation(m_box, m_mode, m_modifier, m_points); }
    void Draw(bool shapeShown);
    void Erase();
    bool InsideWindow(const InputEvent& event) const;
    /// A click at the pointer; true when it ends the placement.
    bool Click(const CPoint2D& point);

    CEditView& m_view;
    const std::vector<CPoint2D>& m_outline;
    PlacementBox m_box;
    PlacementMode m_mode;
    PlacementPoints m_points;
    PlacementModifier m_modifier = PlacementModifier::None;
    CAffineTransformation m_current;
};

void ShapeTracking::Draw(bool shapeShown)
{
    std::vector<CPoint2D> moved;
    if (shapeShown) {
        moved.reserve(m_outline.size());
        for (CPoint2D point : m_outline) {
            m_current.TransformPoint(point);
            moved.push_back(point);
        }
    }
    m_view.ShowOutlineFeedback(moved);
    // In the two-click mode a line from the first click shows the size and angle the pointer gives.
    m_view.ShowLineFeedback(m_mode == PlacementMode::TwoClick, m_points.first, m_points.second);
    m_view.ShowFeedback();
}

void ShapeTracking::Erase()
{
    m_view.ShowOutlineFeedback({});
    m_view.ShowLineFeedback(false, {}, {});
    m_view.ShowFeedback();
}

bool ShapeTracking::InsideWindow(const InputEvent& event) const
{
    int width = 0;
    int height = 0;
    if (!m_view.GetClientSize(width, height))
        return true;
    return event.x >= 0 && event.y >= 0 && event.x < width && event.y < height;
}

bool ShapeTracking::Click(const CPoint2D& point)
{
    Store(point);
    Compute();
    if (m_mode == PlacementMode::OneClick || m_modifier != PlacementModifier::None || m_points.clicks == 2)
        return true;
    m_points.clicks = 2;
    m_points.third = point;
    return false;
}

bool ShapeTracking::Run(InputSource& input, const CPoint2D& click, CAffineTransformation& out)
{
    m_points = {click, click, click, 1};
    Compute();
    for (;;) {
        const InputEvent event = input.NextEvent();
        if (event.kind != InputEventKind::KeyDown && event.kind != InputEventKind::KeyUp)
            m_modifier = ModifierOf(event.modifiers);
        switch (event.kind) {
        case InputEventKind::CaptureLost:
            // Another window took the mouse: the shape stays as last drawn.
            Erase();
            out = m_current;
            return true;
        case InputEventKind::KeyDown:
            if (event.key == InputKey::kEscape || (event.key == InputKey::kBackspace && m_points.clicks == 1)) {
                Erase();
                m_view.ShowStatusText({});
                return false;
            }
            if (event.key == InputKey::kBackspace) {
                m_points.clicks = 1;
                Draw(m_mode == PlacementMode::OneClick || m_modifier != PlacementModifier::None);
            } else if (event.key == InputKey::kAdd || event.key == InputKey::kSubtract) {
                if (event.key == InputKey::kAdd)
                    m_view.ZoomIn();
                else
                    m_view.ZoomOut();
                Draw(true);
            }
            break;
        case InputEventKind::MouseMove: {
            const CPoint2D point = PointerAt(event);
            Store(point);
            Compute();
            Draw(m_mode == PlacementMode::OneClick || m_points.clicks == 2 || m_modifier != PlacementModifier::None);
            m_view.ShowCursorValues(point, nullptr);
            ShowSizeStatus(m_view, m_points, m_modifier);
            break;
        }
        case InputEventKind::LeftUp: {
            // Releasing the first press far enough away ends the drag as a click.
            const CPoint2D point = PointerAt(event);
            const double logical = point.Distance(m_points.first) * m_view.GetZoomPercent() / 100.0;
            if (m_points.clicks == 1 && logical > kReleaseClickDistance && Click(point)) {
                Erase();
                out = m_current;
                return true;
            }
            break;
        }
        case InputEventKind::LeftDown:
            if (!InsideWindow(event)) {
                CurrentPrompts().Beep();
                break;
            }
            if (Click(PointerAt(event))) {
                Erase();
                out = m_current;
                return true;
            }
            break;
        case InputEventKind::DoubleClick: {
            // The shape at its natural size, centred on the first click.
            const CPoint2D centre = BoxCentre(m_box.box);
            CAffineTransformation natural;
            natural.Translate(-centre.x, -centre.y);
            natural.Translate(m_points.first.x, m_points.first.y);
            Erase();
            out = natural;
            return true;
        }
        default:
            break;
        }
    }
}

/// Fills that a shape became enter at the lower left of their box and leave at its upper right.
void PlaceEntryAndExit(COutlines& object)
{
    auto* group = dynamic_cast<COutlineGroup*>(&object);
    CRect2D rect;
    if (!group || !object.GetBoundingRect(rect, 0))
        return;
    group->SetEntryPoint(std::min(rect.left, rect.right) + kEntryExitInset, LowY(rect));
    group->SetExitPoint(std::max(rect.left, rect.right) - kEntryExitInset, HighY(rect));
}

/// Whether the transformation maps circles onto circles: it scales every direction alike and keeps right angles.
bool KeepsCirclesRound(const CAffineTransformation& transformation)
{
    CPoint2D origin(0, 0);
    CPoint2D x(1, 0);
    CPoint2D y(0, 1);
    for (CPoint2D* point : {&origin, &x, &y})
        transformation.TransformPoint(*point);
    const CPoint2D u = x - origin;
    const CPoint2D v = y - origin;
    const double lu = std::hypot(u.x, u.y);
    const double lv = std::hypot(v.x, v.y);
    const double tolerance = kRoundnessTolerance * std::max(lu, lv);
    return std::abs(lu - lv) <= tolerance && std::abs(u.x * v.x + u.y * v.y) <= tolerance * std::min(lu, lv);
}

/// The kinds that a placement with a target type converts; the others are left out.
bool IsConvertibleKind(int type)
{
    switch (type) {
    case 0:
    case ConversionTarget::kWalk:
    case ConversionTarget::kSingleLine:
    case ConversionTarget::kOutlineGroup:
    case ConversionTarget::kFillOutline:
    case ConversionTarget::kApplique:
    case ConversionTarget::kVectorFill:
    case ConversionTarget::kVectorLine:
    case ObjectTypeCode::kOutlineGroup:
        return true;
    default:
        return false;
    }
}

/// The type a copy of a custom becomes: the target type, or without one the run or fill that a split outline
/// stands for; 0 keeps the copy as it is.
int PlacedTypeOf(const COutlines& copy, int targetType, bool originalShape)
{
    if (targetType != 0)
        return targetType;
    if (copy.ObjectType() != ConversionTarget::kFillOutline)
        return 0;
    return originalShape ? ConversionTarget::kWalk : ConversionTarget::kOutlineGroup;
}

/// The rubber band of a custom: the box round its objects, as the pointer sizes it.
std::vector<CPoint2D> BoxOutline(const CRect2D& box)
{
    return {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
}

/// Converts one placed copy into objects of `type` and appends them, regenerated, to `results`.
void ConvertPlacedCopy(
    COutlines& copy, int type, const CPrjDefaults* defaults, std::vector<std::unique_ptr<COutlines>>& results)
{
    auto* vector = dynamic_cast<CVectorObject*>(&copy);
    if (type == ConversionTarget::kSingleLine && defaults && vector)
        vector->SetLineWidth(static_cast<double>(static_cast<std::uint32_t>(defaults->SinglelineWidth)));
    std::vector<std::unique_ptr<COutlines>> made;
    if (IsConversionTargetAvailable(type))
        ConvertOutlineObject(copy, defaults, type, made, kConvertCloseMode, kConvertSplit);
    for (std::unique_ptr<COutlines>& object : made) {
        if (type == ConversionTarget::kOutlineGroup)
            PlaceEntryAndExit(*object);
        object->GenerateStitches(kGenerateAll);
        results.push_back(std::move(object));
    }
}

} // namespace

CAffineTransformation PlacementTransformation(
    const PlacementBox& placement, PlacementMode mode, PlacementModifier modifier, const PlacementPoints& points)
{
    const CRect2D& box = placement.box;
    const CPoint2D centre = BoxCentre(box);
    const CPoint2D d(points.second.x - points.first.x, points.second.y - points.first.y);
    const double length = std::hypot(d.x, d.y);
    const double t = placement.referenceLength > 0 ? placement.referenceLength : 1;
    CAffineTransformation result;
    if (mode == PlacementMode::TwoClick) {
        double widthScale = length / t;
        if (points.clicks == 2 && modifier == PlacementModifier::None)
            widthScale = 2 * DistanceFromLine(points.third, points.first, points.second) / t;
        result.Translate(-centre.x, -centre.y);
        result.Scale(widthScale, length / t);
        result.Rotate(UprightAngle(d));
        result.Translate((points.first.x + points.second.x) / 2, (points.first.y + points.second.y) / 2);
        return result;
    }
    switch (modifier) {
    case PlacementModifier::None: {
        const CRect2D target = Ordered({points.first.x, points.second.x, points.first.y, points.second.y});
        result.MapRectToRect(target, Ordered(box));
        break;
    }
    case PlacementModifier::Alt:
        result.Translate(-centre.x, -centre.y);
        result.Scale(2 * length / t, 2 * length / t);
        result.Translate(points.first.x, points.first.y);
        break;
    case PlacementModifier::Shift: {
        const double height = HighY(box) - LowY(box);
        const double scale = height > 0 ? length / height : 1;
        result.Translate(-placement.anchor.x, -placement.anchor.y);
        result.Rotate(UprightAngle(d));
        result.Scale(scale, scale);
        result.Translate(points.first.x, points.first.y);
        break;
    }
    }
    return result;
}

PlacementBox MeasurePlacementBox(const std::vector<COutlines*>& outlines, int shapeKind)
{
    PlacementBox result;
    bool first = true;
    for (COutlines* outline : outlines) {
        CRect2D rect;
        if (!outline->GetBoundingRect(rect, 0))
            continue;
        rect = Ordered(rect);
        if (first) {
            result.box = rect;
            first = false;
            continue;
        }
        result.box = {std::min(result.box.left, rect.left), std::max(result.box.right, rect.right),
            std::min(result.box.top, rect.top), std::max(result.box.bottom, rect.bottom)};
    }
    const double width = result.box.right - result.box.left;
    const double height = result.box.bottom - result.box.top;
    result.referenceLength = shapeKind == BuiltInShape::kCircle ? width : std::hypot(width, height);
    result.anchor = {result.box.left, result.box.top};
    return result;
}

bool TrackShapePlacement(CEditView& view, const std::vector<CPoint2D>& outline, const PlacementBox& box,
    PlacementMode mode, const CPoint2D& click, CAffineTransformation& out)
{
    InputSource* input = view.BeginTracking();
    if (!input)
        return false;
    ShapeTracking tracking(view, outline, box, mode);
    const bool placed = tracking.Run(*input, click, out);
    view.EndTracking();
    return placed;
}

namespace {

/// The kind a copy of a custom placed with its own kinds becomes when its vector art is to be sewn: vector fills
/// the fills (or for an original shape the walks) that fill outlines become, vector lines walks.
int StitchedTypeOf(const COutlines& copy, bool originalShape)
{
    switch (copy.ObjectType()) {
    case ConversionTarget::kVectorFill:
        return originalShape ? ConversionTarget::kWalk : ConversionTarget::kOutlineGroup;
    case ConversionTarget::kVectorLine:
        return ConversionTarget::kWalk;
    default:
        return PlacedTypeOf(copy, 0, originalShape);
    }
}

/// The custom's objects, copied and moved by the placement, made into objects of the target type.
bool MakePlacedCustom(CCustom& custom, CustomOutlineList& copies, const CAffineTransformation& placed, int targetType,
    bool stitchVectorArt, const CPrjDefaults* defaults, std::vector<std::unique_ptr<COutlines>>& results)
{
    std::vector<std::unique_ptr<COutlines>> made;
    for (std::unique_ptr<COutlines>& copy : copies) {
        if (targetType != 0 && !IsConvertibleKind(copy->ObjectType()))
            continue;
        copy->Transform(placed, 0);
        const int type = targetType == 0 && stitchVectorArt ? StitchedTypeOf(*copy, custom.IsOriginalShape())
                                                            : PlacedTypeOf(*copy, targetType, custom.IsOriginalShape());
        if (type == 0) {
            copy->GenerateStitches(kGenerateAll);
            made.push_back(std::move(copy));
        } else {
            ConvertPlacedCopy(*copy, type, defaults, made);
        }
    }
    if (made.empty())
        return false;
    for (std::unique_ptr<COutlines>& object : made)
        results.push_back(std::move(object));
    return true;
}

std::vector<COutlines*> PointersOf(const CustomOutlineList& copies)
{
    std::vector<COutlines*> pointers;
    for (const std::unique_ptr<COutlines>& copy : copies)
        pointers.push_back(copy.get());
    return pointers;
}

} // namespace

bool PlaceCustom(CEditView& view, CCustom& custom, const CPoint2D& click, int targetType, const CPrjDefaults* defaults,
    std::vector<std::unique_ptr<COutlines>>& results)
{
    CustomOutlineList copies;
    custom.GetOutlineCopies(copies);
    if (copies.empty())
        return false;
    PlacementBox box = MeasurePlacementBox(PointersOf(copies), 0);
    if (custom.HasAnchor())
        box.anchor = custom.Anchor();
    CAffineTransformation placed;
    if (!TrackShapePlacement(view, BoxOutline(box.box), box, PlacementMode::OneClick, click, placed))
        return false;
    return MakePlacedCustom(custom, copies, placed, targetType, false, defaults, results);
}

bool PlaceCustomAt(CCustom& custom, const CPoint2D& centre, int targetType, const CPrjDefaults* defaults,
    std::vector<std::unique_ptr<COutlines>>& results)
{
    CustomOutlineList copies;
    custom.GetOutlineCopies(copies);
    if (copies.empty())
        return false;
    const CRect2D box = MeasurePlacementBox(PointersOf(copies), 0).box;
    const CPoint2D middle = box.Centre();
    CAffineTransformation placed;
    placed.Translate(centre.x - middle.x, centre.y - middle.y);
    return MakePlacedCustom(custom, copies, placed, targetType, true, defaults, results);
}

bool MakeBuiltInShape(CVectorFill& fill, int shapeKind, bool midStart)
{
    switch (shapeKind) {
    case BuiltInShape::kCircle:
        return CCustom::MakeCircle(fill, 0, kNominalSize, kNominalSize, 0);
    case BuiltInShape::kEllipse:
        return CCustom::MakeEllipse(fill, 0, kNominalEllipseSize, kNominalEllipseSize, 0);
    case BuiltInShape::kSquare:
    case BuiltInShape::kRectangle:
        return CCustom::MakeRectangle(fill, 0, kNominalSize, kNominalSize, 0);
    case BuiltInShape::kStar:
        return CCustom::MakeStar(fill, 0, kNominalSize, kNominalSize, 0, midStart);
    default:
        return false;
    }
}

bool PlaceBuiltInShape(CEditView& view, int shapeKind, const CPoint2D& click, int targetType,
    const CPrjDefaults* defaults, std::vector<std::unique_ptr<COutlines>>& results)
{
    auto shape = std::make_unique<CVectorFill>(defaults);
    // A single-line column starts in the middle of an edge of the star, not on a point.
    if (!MakeBuiltInShape(*shape, shapeKind, targetType == ConversionTarget::kSingleLine))
        return false;
    std::vector<CPoint2D> outline;
    for (const DigitizePt& point : shape->CurvePoints())
        outline.push_back(point.GetPoint());
    PlacementBox box = MeasurePlacementBox({shape.get()}, shapeKind);
    // The clicks give the circle's diameter: that of its curve, not of its bounds, which leave room around it.
    if (shapeKind == BuiltInShape::kCircle && !outline.empty()) {
        const auto [left, right] = std::minmax_element(
            outline.begin(), outline.end(), [](const CPoint2D& a, const CPoint2D& b) { return a.x < b.x; });
        box.referenceLength = right->x - left->x;
    }
    const PlacementMode mode = shapeKind == BuiltInShape::kCircle ? PlacementMode::TwoClick : PlacementMode::OneClick;
    CAffineTransformation placed;
    if (!TrackShapePlacement(view, outline, box, mode, click, placed))
        return false;
    // Arcs through the placed points of a circle would stay circular; a circle that the third click stretches is
    // made of Bezier curves instead, which take the stretch, so that it becomes the ellipse the rubber band showed.
    if (shapeKind == BuiltInShape::kCircle && !KeepsCirclesRound(placed)) {
        auto stretched = std::make_unique<CVectorFill>(defaults);
        if (CCustom::MakeBezierCircle(*stretched, 0, kNominalSize, kNominalSize, 0))
            shape = std::move(stretched);
    }
    shape->Transform(placed, 0);
    shape->CalcWireframeAt({}, kRecalculate);

    std::vector<std::unique_ptr<COutlines>> made;
    if (targetType == 0 || targetType == ConversionTarget::kVectorFill) {
        made.push_back(std::move(shape));
    } else {
        if (targetType == ConversionTarget::kSingleLine && defaults)
            shape->SetLineWidth(static_cast<double>(static_cast<std::uint32_t>(defaults->SinglelineWidth)));
        if (!IsConversionTargetAvailable(targetType))
            return false;
        ConvertOutlineObject(*shape, defaults, targetType, made, kConvertCloseMode, kConvertSplit);
    }
    for (std::unique_ptr<COutlines>& object : made) {
        if (targetType == ConversionTarget::kOutlineGroup)
            PlaceEntryAndExit(*object);
        object->GenerateStitches(kGenerateAll);
        results.push_back(std::move(object));
    }
    return !results.empty();
}

} // namespace corvantia
