/*
 * Supplies the functions by which objects are turned into fill outlines, outline groups, complex
 * fills and appliques, and by which groups and complex fills are read as sources. Registration
 * puts them into tables keyed by target kind or by object type. The functions for a target create
 * the object, in some cases add its points, and finish it with contours, ends or a direction line;
 * those for a source report its outlines, fill rule and line colour. Many of them cast without a
 * check, so each must stay registered under the type it expects.
 */
#include "objects/core/ObjectTypes.h"
#include "objects/fills/Applique.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/ObjectConversion.h"
#include "objects/runs/Walk.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// How far inside its bounds a converted fill places missing entry and exit points.
constexpr double kEndInset = 50.0;
constexpr int kRecalculate = 4;
/// The direction line of a converted complex fill: this share of its height, and at most this long.
constexpr double kDirectionShare = 0.3;
constexpr double kLongestDirection = 254.0;

// Answers false both for a source that has no such point and for a point that exists but was not
// set.
bool HasPlacedPoint(const DigitizePoint* point)
{
    return point && CWalk::IsSet(*point);
}

// Winding travels between source and target as a plain number: non-zero means odd-even and 0 means
// non-zero. GroupWinding is the inverse and must be changed together with this.
int FillRuleOf(int winding)
{
    return winding ? COutlineGroup::kOddEvenRule : COutlineGroup::kNonZeroRule;
}

std::unique_ptr<COutlines> CreateOutlineGroup(const CPrjDefaults* defaults, int winding)
{
    auto group = std::make_unique<COutlineGroup>(defaults);
    group->m_nFillRule = FillRuleOf(winding);
    return group;
}

/// The parts become fill outlines; the entry and exit come from the source, or lie just inside the fill.
void FinishOutlineGroup(COutlines& object, COutlines& source, const CPrjDefaults*, double)
{
    auto& group = static_cast<COutlineGroup&>(object);
    group.TakeOverMainPoints();
    // The bounds read next depend on the parts just taken over, so the wireframe has to be
    // computed first.
    group.CalcWireframeAt(CPoint2D(), kRecalculate);
    CRect2D rect;
    group.GetBoundingRect(rect, 0);
    // The corners are sorted before the inset, which is applied here and once more for the
    // fallback points. Bounds of 0 to 1000 both ways give 50 and 950, then fallbacks at (100, 900)
    // and (900, 100).
    const double left = std::min(rect.left, rect.right) + kEndInset;
    const double right = std::max(rect.left, rect.right) - kEndInset;
    const double low = std::min(rect.top, rect.bottom) + kEndInset;
    const double high = std::max(rect.top, rect.bottom) - kEndInset;
    const DigitizePoint* entry = source.GetExitPointPtr();
    const DigitizePoint* exit = source.GetEntryPointPtr();
    const CPoint2D entryAt = HasPlacedPoint(entry) ? entry->GetPoint() : CPoint2D(left + kEndInset, high - kEndInset);
    const CPoint2D exitAt = HasPlacedPoint(exit) ? exit->GetPoint() : CPoint2D(right - kEndInset, low + kEndInset);
    group.SetEntryPoint(entryAt.x, entryAt.y);
    group.SetExitPoint(exitAt.x, exitAt.y);
    // The first calculation ran before the ends were set, so the wireframe is computed again with
    // them in place.
    group.CalcWireframeAt(CPoint2D(), kRecalculate);
}

int GroupWinding(COutlines& source)
{
    return static_cast<COutlineGroup&>(source).GetFillRule() == COutlineGroup::kOddEvenRule ? 1 : 0;
}

std::vector<COutlines*> GroupOutlines(COutlines& source)
{
    std::vector<COutlines*> outlines;
    // Children of other types are skipped. The pointers stay owned by the group, so the result
    // must not outlive it.
    for (const auto& child : static_cast<COutlineGroup&>(source).Children())
        if (dynamic_cast<CCmplxFillOutline*>(child.get()))
            outlines.push_back(child.get());
    return outlines;
}

/// Runs made of a group that came from a vector fill take the artwork's outline colour, when it had one.
const CColorInfo* GroupLineColour(COutlines& source)
{
    const auto& group = static_cast<COutlineGroup&>(source);
    // Null means that no artwork colour applies: the group did not come from a vector fill, or its
    // colour index is -1.
    if (!group.m_bVectorOrigin || group.m_vectorLineColor.m_nColorIndex == -1)
        return nullptr;
    return &group.m_vectorLineColor;
}

std::unique_ptr<COutlines> CreateFillOutline(const CPrjDefaults*, int)
{
    return std::make_unique<CCmplxFillOutline>(OutlineType::kSplit);
}

std::unique_ptr<COutlines> CreateComplexFill(const CPrjDefaults* defaults, int)
{
    return std::make_unique<CCmplxFill>(defaults);
}

/// A complex fill keeps its points in its outline tree: a part start begins a further outline.
void AppendToComplexFill(
    COutlines& object, const CPoint2D& at, short kind, const DigitizePoint* in, const DigitizePoint* out)
{
    auto& fill = static_cast<CCmplxFill&>(object);
    auto point = std::make_unique<DigitizePoint>(at, kind);
    // The fill takes ownership of the point on the next line, so its address is kept here for
    // attaching the handles to that same point.
    DigitizePoint* copy = point.get();
    fill.AddManualPoint(std::move(point));
    // A point without curve handles needs nothing further, and with no current outline there is
    // nothing to attach them to.
    if ((in || out) && fill.GetCurrentFillOutline())
        fill.GetCurrentFillOutline()->AttachAtPoint(copy, in, out);
}

void ClosePartOf(COutlines& object, int closeMode, const CPrjDefaults* defaults)
{
    object.DrawFillOutline(closeMode, defaults, 0);
}

/// The entry and exit of the source, and a direction line to the right from the middle of the fill.
void FinishComplexFill(COutlines& object, COutlines& source, const CPrjDefaults* defaults, double)
{
    auto& fill = static_cast<CCmplxFill&>(object);
    CRect2D rect;
    fill.GetBoundingRect(rect, 0);
    // Unlike the outline group, a complex fill gets no fallback: an end that the source has not
    // placed is left unset here.
    if (const DigitizePoint* entry = source.GetExitPointPtr(); HasPlacedPoint(entry))
        fill.SetSpecialPoint(entry->GetPoint(), CCmplxFill::kStageExit);
    if (const DigitizePoint* exit = source.GetEntryPointPtr(); HasPlacedPoint(exit))
        fill.SetSpecialPoint(exit->GetPoint(), CCmplxFill::kStageEntry);
    // Truncation goes towards zero, so a middle of 127.5 becomes 127 and one of -127.5 becomes
    // -127.
    const CPoint2D centre(std::trunc((rect.left + rect.right) / 2.0), std::trunc((rect.top + rect.bottom) / 2.0));
    // The height is taken without its sign, since top and bottom may come in either order. A
    // height of 500 gives a line of 150, while 1000 would give 300 and is held to 254.
    const double length = std::min(kDirectionShare * std::abs(rect.bottom - rect.top), kLongestDirection);
    fill.SetSpecialPoint(centre, CCmplxFill::kStageDirectionStart);
    fill.SetSpecialPoint(CPoint2D(centre.x + length, centre.y), CCmplxFill::kStageDirectionEnd);
    if (defaults)
        fill.SetFillAngle(defaults->FillAngle);
}

/// The outline group that replaced the complex fill fills by the source's rule.
void AdoptWinding(COutlines& replacement, int winding)
{
    // The replacement can be of another type, which is left untouched, so the cast is checked
    // here.
    if (auto* group = dynamic_cast<COutlineGroup*>(&replacement))
        group->m_nFillRule = FillRuleOf(winding);
}

std::unique_ptr<COutlines> CreateApplique(const CPrjDefaults* defaults, int winding)
{
    auto applique = std::make_unique<CApplique>(defaults);
    applique->m_nFillRule = winding;
    return applique;
}

/// The applique keeps its parts as contours.
void FinishApplique(COutlines& object, COutlines&, const CPrjDefaults*, double)
{
    auto& applique = static_cast<CApplique&>(object);
    // The contours are built before the wireframe is calculated, so that the calculation finds the
    // parts in their final form.
    applique.BuildContours();
    applique.CalcWireframeAt({}, kRecalculate);
}

std::vector<COutlines*> ComplexFillOutlines(COutlines& source)
{
    std::vector<COutlines*> outlines;
    // The outlines already have the right type, so no filter is needed as for a group; the list
    // only widens the pointers and leaves ownership with the fill.
    for (CCmplxFillOutline* outline : static_cast<CCmplxFill&>(source).GetOutlines())
        outlines.push_back(outline);
    return outlines;
}

} // namespace

void RegisterFillConversions()
{
    ConversionKind outline;
    outline.create = &CreateFillOutline;
    // A plain fill outline needs no finishing step, so only its creation and the fill-like mark
    // are set, and the other entries keep their defaults.
    outline.fillLike = true;
    RegisterConversionKind(ConversionTarget::kFillOutline, outline);

    ConversionKind group;
    group.create = &CreateOutlineGroup;
    group.fillLike = true;
    group.finish = &FinishOutlineGroup;
    RegisterConversionKind(ConversionTarget::kOutlineGroup, group);

    ConversionSource source;
    source.winding = &GroupWinding;
    source.outlines = &GroupOutlines;
    source.lineColour = &GroupLineColour;
    RegisterConversionSource(ObjectTypeCode::kOutlineGroup, source);

    ConversionKind complexFill;
    // Complex fills bring their own functions for adding points and closing parts, because their
    // points live in an outline tree and not in the main point list.
    complexFill.create = &CreateComplexFill;
    complexFill.append = &AppendToComplexFill;
    complexFill.closePart = &ClosePartOf;
    complexFill.finish = &FinishComplexFill;
    complexFill.adoptReplacement = &AdoptWinding;
    RegisterConversionKind(ConversionTarget::kComplexFill, complexFill);

    ConversionSource complexFillSource;
    // Only the outlines are supplied for this source; the fill rule and line colour entries keep
    // their defaults.
    complexFillSource.outlines = &ComplexFillOutlines;
    RegisterConversionSource(ObjectTypeCode::kComplexFill, complexFillSource);

    ConversionKind applique;
    applique.create = &CreateApplique;
    applique.fillLike = true;
    applique.finish = &FinishApplique;
    RegisterConversionKind(ConversionTarget::kApplique, applique);
    // The single-line conversions are registered along with the fills, so one call sets up both.
    RegisterSinglelineConversions();
}

} // namespace corvantia
