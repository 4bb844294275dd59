/*
 * Keeps one letter's outlines placed in the design, together with the affine placement that
 * carries the letter's own space there. New outlines are measured in their own space and then
 * placed; later layouts move the objects by the difference between the old and the new placement.
 * While the letter is bent, a second list holds the straight objects, and each new bend starts
 * from those. Drawing, hit-testing and stitching work on the shown list, bent or not.
 */
#include "lettering/object/Letter.h"
#include "lettering/object/OldLetter.h"

#include "lettering/letters/LetterSave.h"
#include "lettering/object/LetterBounds.h"
#include "objects/core/ObjectTypes.h"

#include <cmath>
#include <utility>

namespace corvantia {

namespace {

/// The letter's objects keep their own wireframe mode after they were moved.
constexpr int kWireframeAtOrigin = 4;

} // namespace

// A space is not a control here, although it is named beside the controls: it counts as a letter.
bool IsControlCharacter(char16_t code)
{
    using namespace LetterControl;
    return code == LineFeed || code == CarriageReturn || code == ColorChange || code == Trim || code == KernLeft
        || code == KernRight;
}

CLetter::CLetter() = default;
// Defined here because the header only declares COldLetter, and deleting the owned one needs its
// full type.
CLetter::~CLetter() = default;

void CLetter::SetOldLetter(std::unique_ptr<COldLetter> letter)
{
    m_oldLetter = std::move(letter);
}

std::unique_ptr<COldLetter> CLetter::TakeOldLetter()
{
    return std::move(m_oldLetter);
}

int CLetter::ObjectType() const
{
    return ObjectTypeCode::kLetter;
}

std::string CLetter::GetKindName() const
{
    return "Letter";
}

void CLetter::SetOutlines(const CLetterSave& outlines)
{
    DropBend();
    m_objects.clear();
    CopyObjectList(m_objects, outlines.GetObjects(), false);
    // The box must be measured before the loop below, while the copies still lie in the letter's
    // own space.
    MeasureLetterBox();
    for (auto& object : m_objects)
        object->Transform(m_placement, 0);
}

void CLetter::AdoptPlacedObjects(std::vector<std::unique_ptr<COutlines>> objects)
{
    DropBend();
    m_objects = std::move(objects);
    // With an identity placement the letter's own space is the design itself, so the box is
    // measured in design coordinates.
    m_placement = CAffineTransformation();
    MeasureLetterBox();
}

void CLetter::TakeOwnSpace(const CAffineTransformation& placement)
{
    DropBend();
    m_placement = placement;
    m_scaleX = placement.GetScaleX();
    m_scaleY = placement.GetScaleY();
    m_rotation = placement.GetRotation();
    CAffineTransformation back = placement;
    back.Invert();
    std::vector<std::unique_ptr<COutlines>> own;
    // Only copies are carried back through the inverse and measured; the shown objects do not
    // move.
    CopyObjectList(own, m_objects, false);
    for (auto& object : own)
        object->Transform(back, 0);
    const LetterBounds bounds = MeasureOutlines(own);
    m_letterBox = bounds.Any() ? bounds.Rect() : CRect2D();
}

void CLetter::ReplacePlacedObjects(std::vector<std::unique_ptr<COutlines>> objects)
{
    DropBend();
    m_objects = std::move(objects);
}

void CLetter::TakeObjects(std::vector<std::unique_ptr<COutlines>> objects)
{
    m_objects = std::move(objects);
    MeasureLetterBox();
    for (auto& object : m_objects)
        object->Transform(m_placement, 0);
}

void CLetter::SetPlacement(const CAffineTransformation& placement)
{
    // Must come before the new placement is stored, since the move is worked out from the old one.
    MoveObjectsTo(placement);
    m_placement = placement;
    m_scaleX = placement.GetScaleX();
    m_scaleY = placement.GetScaleY();
    m_rotation = placement.GetRotation();
}

void CLetter::MeasureLetterBox()
{
    const LetterBounds bounds = MeasureOutlines(m_objects);
    m_letterBox = bounds.Any() ? bounds.Rect() : CRect2D();
}

std::unique_ptr<CLetterSave> CLetter::MakeLetterSave() const
{
    auto save = std::make_unique<CLetterSave>();
    MakeLetterSave(*save);
    return save;
}

// Copies the shown objects and takes only the placement off them, so a bent letter is saved with
// its bend.
void CLetter::MakeLetterSave(CLetterSave& save) const
{
    save.GetObjects().clear();
    CopyObjectList(save.GetObjects(), m_objects, false);
    CAffineTransformation back = m_placement;
    back.Invert();
    for (auto& object : save.GetObjects())
        object->Transform(back, 0);
}

// The list gets plain pointers; the letter still owns the objects, so the pointers last only until
// its objects are replaced.
void CLetter::AppendObjectsTo(OutlineList& list) const
{
    for (const auto& object : m_objects)
        list.push_back(object.get());
}

std::vector<std::unique_ptr<COutlines>> CLetter::ReleaseObjects()
{
    DropBend();
    return std::exchange(m_objects, {});
}

// Forgets the straight objects without bringing them back: whatever is shown from now on counts as
// straight.
void CLetter::DropBend()
{
    m_straight.clear();
    m_bBent = false;
}

void CLetter::Bend(const CGeneralTransformation& bend)
{
    if (!m_bBent) {
        m_straight = std::move(m_objects);
        // Objects are paired by index, so values pass over only while both lists have the same
        // length.
        m_bBent = true;
    } else if (m_objects.size() == m_straight.size()) {
        for (std::size_t i = 0; i < m_objects.size(); ++i) {
            m_straight[i]->CopyParamsFrom(*m_objects[i]);
            const CColorInfo colour = m_objects[i]->GetColorInfoCopy();
            m_straight[i]->SetColorInfo(&colour, 0);
        }
    }
    // Bending fresh copies of the straight objects keeps repeated bends from adding up.
    std::vector<std::unique_ptr<COutlines>> bent;
    CopyObjectList(bent, m_straight, false);
    for (auto& object : bent)
        object->Transform(bend, 0);
    m_objects = std::move(bent);
}

void CLetter::Unbend()
{
    if (!m_bBent)
        return;
    m_objects = std::move(m_straight);
    DropBend();
}

void CLetter::KeepBentEdits(const CGeneralTransformation& unbend)
{
    if (!m_bBent)
        return;
    std::vector<std::unique_ptr<COutlines>> straight;
    CopyObjectList(straight, m_objects, false);
    for (auto& object : straight)
        object->Transform(unbend, 0);
    m_straight = std::move(straight);
}

void CLetter::Place(const CPoint2D& anchor, double scaleX, double scaleY, double slant, double rotation,
    const CAffineTransformation& lettering)
{
    // The steps act on a point in the order written. With the box's left at 10, scaleX 2, no slant
    // or turn and the anchor at x = 100, a baseline point at x = 15 goes to 5, 10 and then 110.
    // The slant leaves the baseline where it is, because it shifts points in proportion to their
    // height.
    CAffineTransformation own;
    own.Translate(-m_letterBox.left, 0.0);
    own.Scale(scaleX, scaleY);
    own.Shear(std::tan(slant), 0.0);
    own.Rotate(rotation);
    own.Translate(anchor.x, anchor.y);
    const CAffineTransformation placement = lettering.Multiply(own);
    MoveObjectsTo(placement);
    m_placement = placement;
    // The scales are kept as given, without the lettering's own, while the rotation is read from
    // the whole placement.
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    m_rotation = placement.GetRotation();
}

CPoint2D CLetter::LetterToDesign(const CPoint2D& point) const
{
    CPoint2D placed = point;
    m_placement.TransformPoint(placed);
    return placed;
}

void CLetter::MoveObjectsTo(const CAffineTransformation& placement)
{
    // The placement a layout gives a letter that nothing moved is the one it has. The change into it, the
    // new placement times the inverse of the old one, is the identity only up to rounding: applied all the
    // same, it would nudge the outlines at every layout, and a stitch whose place hangs on a close choice of
    // the generator would jump between two places at each Apply.
    if (placement == m_placement)
        return;
    // The change undoes the old placement and then applies the new one. If the old one shifts by
    // 10 and the new one by 15, objects move by 5, so one nudged 2 off its place stays 2 off.
    CAffineTransformation change = m_placement;
    change.Invert();
    ApplyToObjects(placement.Multiply(change));
}

void CLetter::ApplyToObjects(const CAffineTransformation& change)
{
    if (change.IsIdentity())
        return;
    for (auto& object : m_objects)
        object->Transform(change, 0);
    // The straight objects move along so that the next bend starts from the new place; the list is
    // empty unless the letter is bent.
    for (auto& object : m_straight)
        object->Transform(change, 0);
}

void CLetter::CollectObjects(OutlineList& list)
{
    AppendObjectsTo(list);
}

// Returns 0 and leaves the rectangle untouched when no object reports bounds.
int CLetter::GetBoundingRect(CRect2D& rect, int flags)
{
    LetterBounds bounds;
    for (auto& object : m_objects) {
        CRect2D part;
        if (object->GetBoundingRect(part, flags))
            bounds.Add(part);
    }
    if (!bounds.Any())
        return 0;
    rect = bounds.DesignRect();
    return 1;
}

int CLetter::HitTestPoint(const CPoint2D& position)
{
    for (auto& object : m_objects)
        if (object->HitTestPoint(position))
            return 1;
    return 0;
}

// The placement is left alone on purpose: later layouts move objects relative to it, which keeps
// this offset.
void CLetter::MoveOutlines(double dx, double dy)
{
    CAffineTransformation move;
    move.Translate(dx, dy);
    for (auto& object : m_objects) {
        object->Transform(move, 0);
        object->CalcWireframeAt({}, kWireframeAtOrigin);
    }
}

void CLetter::Transform(const CGeneralTransformation& transformation, int pointsOnly)
{
    for (auto& object : m_objects)
        object->Transform(transformation, pointsOnly);
    // A points-only change ends here, with the placement and the straight objects as they were.
    if (pointsOnly)
        return;
    // The placement follows an affine change exactly; any other keeps the letter's last placement.
    if (const auto* affine = dynamic_cast<const CAffineTransformation*>(&transformation)) {
        for (auto& object : m_straight)
            object->Transform(transformation, 0);
        // The change goes on the left, so it acts after the present placement.
        m_placement = affine->Multiply(m_placement);
        m_rotation = m_placement.GetRotation();
    }
}

void CLetter::CalcWireframeAt(const CPoint2D& offset, int mode)
{
    for (auto& object : m_objects)
        object->CalcWireframeAt(offset, mode);
}

void CLetter::GenerateStitches(int mode)
{
    for (auto& object : m_objects) {
        // The wireframe is worked out again before the stitches are generated for each object.
        object->CalcWireframeAt({}, kWireframeAtOrigin);
        object->GenerateStitches(mode);
    }
}

int CLetter::Draw(COutlineDrawParams& params)
{
    // Stops at the first object whose drawing returns 0 and passes that on; the rest are not
    // drawn.
    for (auto& object : m_objects)
        if (!object->Draw(params))
            return 0;
    return 1;
}

void CLetter::AppendStitches(StitchArray& out)
{
    for (auto& object : m_objects)
        object->AppendStitches(out);
}

} // namespace corvantia
