#include "geometry/points/VectorMath.h"
#include "lettering/object/Letter.h"
#include "lettering/object/LetterBounds.h"
#include "lettering/object/Lettering.h"
#include "objects/functions/MachineFunctions.h"
#include "stitches/condensed/DavFunc.h"
#include "stitches/condensed/EmbData.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <cmath>

namespace corvantia {

namespace {

constexpr int kTieInFlags = LockFlag::TieInAfterTrim | LockFlag::TieIn | LockFlag::AutoTie;
constexpr int kTieOffFlags = LockFlag::TieOff | LockFlag::AutoTie | LockFlag::TieOffBeforeTrim;
/// How far from square a placement's axes may be, as a share of their lengths, and how near 1 a scale is taken as
/// none.
constexpr double kSquareAxesTolerance = 1e-9;
/// The function byte of a condensed stitch point.
constexpr int kCondensedStitch = 1;

/// The lengths of a placement's own axes as the design sees them, and whether they stand square to each other:
/// then the placement is a turn (or mirror) and a move of the lettering scaled along them.
struct PlacementAxes {
    double across = 1.0;
    double up = 1.0;
    bool square = false;
};

PlacementAxes AxesOf(const CAffineTransformation& placement)
{
    const CPoint2D origin = placement.TransformCopy({0.0, 0.0});
    const CPoint2D across = placement.TransformCopy({1.0, 0.0}) - origin;
    const CPoint2D up = placement.TransformCopy({0.0, 1.0}) - origin;
    PlacementAxes axes{VectorLength(across), VectorLength(up), false};
    axes.square = axes.across > 0.0 && axes.up > 0.0 && std::isfinite(axes.across) && std::isfinite(axes.up)
        && std::fabs(across.x * up.x + across.y * up.y) <= kSquareAxesTolerance * axes.across * axes.up;
    return axes;
}

/// The objects of the lettering in sewing order, each with the letter it belongs to.
struct SewnObject {
    CLetter* letter;
    COutlines* object;
};

std::vector<SewnObject> SewnObjects(const std::vector<std::vector<CLetter*>>& lines)
{
    std::vector<SewnObject> sewn;
    for (const auto& line : lines)
        for (CLetter* letter : line)
            for (const auto& object : letter->GetObjects())
                if (!object->Stitches().empty())
                    sewn.push_back({letter, object.get()});
    return sewn;
}

} // namespace

void CLettering::PlaceAt(const CPoint2D& point)
{
    m_placement = CAffineTransformation();
    m_placement.Translate(point.x, point.y);
    KernAndConnectLetters();
}

int CLettering::BeginCreateAt(CEditView&, COru4ViewInterface*, const CPoint2D& position, int)
{
    PlaceAt(position);
    GenerateStitches(0);
    return 1;
}

void CLettering::CollectObjects(OutlineList& list)
{
    GetLetterObjects(list);
}

COutlines* CLettering::GetLastChild() const
{
    return m_stitches.empty() ? nullptr : const_cast<CLettering*>(this);
}

int CLettering::GetBoundingRect(CRect2D& rect, int flags)
{
    LetterBounds bounds;
    for (auto& letter : m_letterList) {
        CRect2D part;
        if (letter->GetBoundingRect(part, flags))
            bounds.Add(part);
    }
    if (!bounds.Any())
        return 0;
    rect = bounds.DesignRect();
    return 1;
}

int CLettering::HitTestPoint(const CPoint2D& position)
{
    // A click inside a letter's bounds, between its strokes, finds the lettering too.
    return LetterAt(position) ? 1 : 0;
}

void CLettering::Transform(const CGeneralTransformation& transformation, int pointsOnly)
{
    for (auto& letter : m_letterList)
        letter->Transform(transformation, pointsOnly);
    TransformParts(transformation);
    if (pointsOnly)
        return;
    // An affine change moves the lettering's own space, so that the next layout keeps it; under any other the
    // letters keep their shape until they are laid out again.
    if (const auto* affine = dynamic_cast<const CAffineTransformation*>(&transformation)) {
        m_placement = affine->Multiply(m_placement);
        TakeScaleIntoSizes();
    }
    SetBoundsValid(0);
}

double CLettering::PlacementStretch() const
{
    const PlacementAxes axes = AxesOf(m_placement);
    return axes.square ? axes.across / axes.up : 1.0;
}

void CLettering::TakeScaleIntoSizes()
{
    // The scale of the lettering's height goes into the sizes, and a stretch across, which the spacing of the
    // letters could not follow, stays with the placement.
    const PlacementAxes axes = AxesOf(m_placement);
    const double scale = axes.up;
    if (!axes.square || std::fabs(scale - 1.0) <= kSquareAxesTolerance)
        return;
    CAffineTransformation unscale;
    unscale.Scale(1.0 / scale, 1.0 / scale);
    m_placement = m_placement.Multiply(unscale);

    for (double* size : {&m_params.Height, &m_params.FirstLetterHeight, &m_params.MiddleLetterHeight,
             &m_params.LastLetterHeight, &m_params.Horizontal, &m_params.Vertical, &m_params.Line, &m_params.Radius})
        *size *= scale;
    m_baseline.SetOrigin(m_baseline.GetOrigin() * scale);
    m_baseline.SetArc(m_baseline.GetRadius() * scale, m_baseline.GetAngle(), m_baseline.IsCounterClockwise());
    std::vector<CPoint2D> path = m_baseline.Custom().Points();
    for (CPoint2D& point : path)
        point = point * scale;
    m_baseline.Custom().SetPoints(std::move(path), m_baseline.Custom().Kinds());
    if (CLetteringDistortionBaseLine& envelope = m_baseline.Distortion(); envelope.IsSet()) {
        const CRect2D& rect = envelope.GetRect();
        envelope.FitTo(CRect2D(rect.left * scale, rect.right * scale, rect.top * scale, rect.bottom * scale));
    }
    KernAndConnectLetters();
}

void CLettering::CalcWireframeAt(const CPoint2D& offset, int mode)
{
    for (auto& letter : m_letterList)
        letter->CalcWireframeAt(offset, mode);
}

void CLettering::GenerateStitches(int mode)
{
    if (m_layoutPending && !m_layoutLocked)
        KernAndConnectLetters();
    for (auto& letter : m_letterList)
        letter->GenerateStitches(mode);
    CollectStitches();
}

void CLettering::CollectStitches()
{
    m_stitches.clear();
    const std::vector<SewnObject> sewn = SewnObjects(StitchLines());
    // Ties stand where the thread is cut between letters; elsewhere one letter runs into the next.
    for (std::size_t i = 0; i < sewn.size(); ++i) {
        COutlines& object = *sewn[i].object;
        object.TieInStitches().clear();
        object.TieOffStitches().clear();
    }
    const auto cutsBefore = [&](std::size_t i) {
        if (i == 0)
            return false;
        const SewnObject& previous = sewn[i - 1];
        const SewnObject& next = sewn[i];
        if (previous.letter == next.letter)
            return false;
        if (next.letter->TrimsBefore() || previous.letter->GetColorStep() != next.letter->GetColorStep())
            return true;
        const CPoint2D from = previous.object->Stitches().back().GetPoint2D();
        const CPoint2D to = next.object->Stitches().front().GetPoint2D();
        return from.Distance(to) > m_nTrimLength;
    };
    for (std::size_t i = 1; i < sewn.size(); ++i) {
        if (!cutsBefore(i))
            continue;
        if (sewn[i - 1].object->m_nLockFlags & kTieOffFlags)
            sewn[i - 1].object->GenerateTie(0);
        if (sewn[i].object->m_nLockFlags & kTieInFlags)
            sewn[i].object->GenerateTie(1);
    }
    for (std::size_t i = 0; i < sewn.size(); ++i) {
        if (cutsBefore(i)) {
            const CPoint2D at = m_stitches.empty() ? CPoint2D() : m_stitches.back().GetPoint2D();
            const bool colour = sewn[i - 1].letter->GetColorStep() != sewn[i].letter->GetColorStep();
            m_stitches.emplace_back(ExpandedFunction::Trim, at);
            if (colour)
                m_stitches.emplace_back(ExpandedFunction::ColorChange, at);
        }
        sewn[i].object->AppendStitches(m_stitches);
    }
    SetBoundsValid(0);
}

int CLettering::EmitCondensedOutput(CondensedList& list)
{
    const std::size_t before = list.size();
    bool inRun = false;
    const auto endRun = [&] {
        if (inRun)
            list.push_back(std::make_unique<CDavFunc10>());
        inRun = false;
    };
    for (int i = 0; i < GetStitchCount(); ++i) {
        const CExpandedPoint* stitch = GetStitch(i);
        if (!stitch)
            continue;
        const int code = stitch->GetFunctionCode();
        if (code == ExpandedFunction::Stitch) {
            if (!inRun)
                list.push_back(std::make_unique<CDavFunc06>());
            inRun = true;
            list.push_back(std::make_unique<CCondensedPoint>(kCondensedStitch, stitch->GetPoint()));
        } else if (code == ExpandedFunction::Trim || code == ExpandedFunction::ColorChange) {
            endRun();
            if (code == ExpandedFunction::Trim)
                CTrim().EmitCondensedFunction(list);
            else
                CColorChange().EmitCondensedFunction(list);
            // The needle is up before the next letter, as after any function object.
            list.push_back(std::make_unique<CDavFunc09>());
        }
    }
    endRun();
    return list.size() > before ? 1 : 0;
}

} // namespace corvantia
