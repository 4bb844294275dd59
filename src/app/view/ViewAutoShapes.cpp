#include "app/view/InputKinds.h"
#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/patterns/CustomShapePlacement.h"
#include "document/patterns/ShapePlacement.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "styles/PrjDefaults.h"

#include <QPainter>

#include <utility>

namespace corvantia {

namespace {

constexpr int kInputEditMode = 0;
constexpr int kEditModeEdit = 1;
constexpr int kUndoWholeDesignSet = 1;
constexpr int kInsertObjectCommand = 0;
constexpr int kInsertHoleCommand = 32826;
constexpr int kHintObjectsChanged = 45303;
constexpr int kHintElementInserted = 45300;
constexpr int kHintSelectionChanged = 45313;
constexpr int kHintInputModeChanged = 45017;
constexpr int kWireframeFinished = 4;
constexpr int kGenerateAll = 1;

/// The built-in shape of an input mode, 0 for point-by-point input and the custom shape.
int BuiltInShapeOf(int inputMode)
{
    switch (inputMode) {
    case InputModeCode::kCircle:
        return BuiltInShape::kCircle;
    case InputModeCode::kEllipse:
        return BuiltInShape::kEllipse;
    case InputModeCode::kSquare:
        return BuiltInShape::kSquare;
    case InputModeCode::kRectangle:
        return BuiltInShape::kRectangle;
    case InputModeCode::kStar:
        return BuiltInShape::kStar;
    default:
        return 0;
    }
}

} // namespace

bool COru4View::IsAutoShapeUsable() const
{
    switch (m_nInputKind) {
    case InputKind::kWalk:
    case InputKind::kSinglelineCentre:
    case InputKind::kSinglelineLeft:
    case InputKind::kSinglelineRight:
    case InputKind::kComplexFill:
    case InputKind::kVectorFill:
    case InputKind::kVectorLine:
    case ObjectTypeCode::kApplique:
        return true;
    case InputKind::kOutlineTool:
        // The selected object takes the shape as outlines of its own through the pattern library's placement.
        return CustomShapePlacement().CanPlaceIntoObject();
    default:
        return false;
    }
}

void COru4View::SelectAutoShape(int shape)
{
    m_nInputMode = m_nInputMode == shape ? InputModeCode::kPointByPoint : shape;
    m_document.UpdateViews(this, kHintInputModeChanged);
    if (shape == InputModeCode::kSquare)
        m_document.UpdateViews(this, kHintInputModeChanged);
    InputStateChanged();
}

void COru4View::SelectCustomShapeInput()
{
    m_nInputMode = InputModeCode::kCustomShape;
    m_document.UpdateViews(this, kHintInputModeChanged);
    InputStateChanged();
}

void COru4View::UpdateAutoShapeState(int shape, bool& enabled, bool& checked)
{
    const int mode = m_document.GetEditMode();
    const bool usable = IsAutoShapeUsable();
    // Outside input an automatic shape does not survive.
    if (m_nInputMode != InputModeCode::kCustomShape && mode != kInputEditMode
        && m_nInputKind != InputKind::kOutlineTool)
        m_nInputMode = InputModeCode::kPointByPoint;
    const bool outlineTool = m_nInputKind == InputKind::kOutlineTool;
    enabled = mode == kInputEditMode ? usable || m_nInputKind == InputKind::kNone : usable && outlineTool;
    checked = m_nInputMode == shape && (mode == kInputEditMode || outlineTool) && usable;
}

bool COru4View::PlaceAutoShapeAt(const CPoint2D& point, std::unique_ptr<COutlines> templateObject)
{
    const int shape = BuiltInShapeOf(m_nInputMode);
    const bool custom = m_nInputMode == InputModeCode::kCustomShape;
    if (shape == 0 && !custom)
        return false;
    m_pCreate.reset();
    const int target = InputObjectType(m_nInputKind);
    const CPrjDefaults* defaults = &m_document.GetPrjDefaults();
    std::vector<std::unique_ptr<COutlines>> made;
    ICustomShapePlacement& placement = CustomShapePlacement();
    const bool placed = custom
        ? placement.Place(*this, nullptr, point, target, placement.CurrentShape().builtInShape, false, defaults, made)
        : PlaceBuiltInShape(*this, shape, point, target, defaults, made);
    if (!placed)
        return true;
    // The new objects sew in the colour the input would have given them.
    const CColorInfo colour = templateObject->GetColorInfoCopy();
    templateObject.reset();
    for (std::unique_ptr<COutlines>& object : made)
        object->SetColorInfo(&colour, 0);

    const std::vector<COutlines*> added = AddPlacedObjects(made);
    if (added.empty())
        return true;
    // Fills leave input for editing, so that their holes and directions can follow; one simple fill only lets the
    // fill tool go.
    int fills = 0;
    for (COutlines* object : added)
        if (object->ObjectType() == ObjectTypeCode::kOutlineGroup) {
            object->CalcWireframeAt({}, kWireframeFinished);
            object->GenerateStitches(kGenerateAll);
            ++fills;
        }
    if (fills > 0) {
        m_nInputKind = InputKind::kNone;
        if (fills > 1 || m_nFillInputVariant != kSimpleFill) {
            m_nToolStep = 0;
            m_document.SetEditMode(kEditModeEdit);
        }
        m_document.Selection().clear();
        m_document.UpdateViews(this, kHintSelectionChanged);
        m_bGuidedInput = false;
        SelectionChanged();
    }
    InputStateChanged();
    viewport()->update();
    return true;
}

std::vector<COutlines*> COru4View::AddPlacedObjects(std::vector<std::unique_ptr<COutlines>>& made)
{
    // The shapes go into the current design, before its current object; a garment's mask chosen last is the
    // current design even while the object current before lies in another mask.
    COutlines* current = m_document.GetCurrentObject();
    CDesign* design = m_document.GetCurrentDesign();
    if (!design)
        design = current ? m_document.FindContainingDesign(current) : nullptr;
    if (!design)
        design = m_document.GetDesign(0);
    if (!design)
        return {};
    std::vector<COutlines*> added;
    m_document.BeginUndoAction(kUndoWholeDesignSet);
    for (std::unique_ptr<COutlines>& object : made) {
        added.push_back(object.get());
        const int before = current ? design->IndexOfChild(current) : -1;
        if (before >= 0)
            design->InsertChild(before, std::move(object));
        else
            design->AddChild(std::move(object));
    }
    m_document.EndUndoAction(false, kInsertObjectCommand, kHintElementInserted);
    for (COutlines* object : added)
        InvalidateObject(object, ObjectChange::Added, true);
    return added;
}

void COru4View::SelectPointInput()
{
    m_nInputMode = InputModeCode::kPointByPoint;
    InputStateChanged();
}

bool COru4View::InsertCustomAt(CCustom& custom, QPointF device)
{
    std::vector<std::unique_ptr<COutlines>> made;
    if (!PlaceCustomAt(custom, DesignPointOf(device), 0, &m_document.GetPrjDefaults(), made))
        return false;
    // A new document gets its first design as input gives it one.
    if (!m_document.GetCurrentDesign() && m_document.GetDesignCount() == 0)
        m_document.InsertDesign(false);
    const std::vector<COutlines*> added = AddPlacedObjects(made);
    if (added.empty())
        return false;
    // Fills are stitched once they stand in the design, as placed shapes are.
    for (COutlines* object : added)
        if (object->ObjectType() == ObjectTypeCode::kOutlineGroup) {
            object->CalcWireframeAt({}, kWireframeFinished);
            object->GenerateStitches(kGenerateAll);
            InvalidateObject(object, ObjectChange::Added, true);
        }
    viewport()->update();
    return true;
}

bool COru4View::PlaceShapeIntoSelectedAt(const CPoint2D& point)
{
    const int shape = BuiltInShapeOf(m_nInputMode);
    const bool shapeMode = shape != 0 || m_nInputMode == InputModeCode::kCustomShape;
    // Without the placement the outline tool draws its outline point by point whatever the input mode says.
    const std::vector<COutlines*> selection = m_document.Selection();
    if (!shapeMode || selection.size() != 1 || !CustomShapePlacement().CanPlaceIntoObject())
        return false;
    m_document.BeginUndoAction(ActionMode::Objects);
    std::vector<std::unique_ptr<COutlines>> unused;
    if (!CustomShapePlacement().Place(
            *this, selection.front(), point, m_nInputKind, shape, false, &m_document.GetPrjDefaults(), unused)) {
        m_document.EndUndoAction(true, 0);
        viewport()->update();
        return true;
    }
    m_document.EndUndoAction(false, kInsertHoleCommand, kHintObjectsChanged);
    SelectionChanged();
    InvalidateDevice(nullptr);
    return true;
}

void COru4View::ShowOutlineFeedback(const std::vector<CPoint2D>& outline)
{
    m_outlineFeedback = outline;
}

void COru4View::DrawOutlineFeedback(QPainter& painter)
{
    if (m_outlineFeedback.size() < 2)
        return;
    QPolygonF polygon;
    for (const CPoint2D& point : m_outlineFeedback) {
        const DevicePoint device = m_mapping.DeviceFromDesign(point);
        polygon << QPointF(device.x, device.y);
    }
    painter.save();
    // The points are the window's pixels, whatever the drawing before left the painter mapped to.
    painter.resetTransform();
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(polygon);
    painter.restore();
}

} // namespace corvantia
