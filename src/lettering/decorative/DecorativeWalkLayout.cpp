/*
 * Spaces copies of one decorative pattern along a path and keeps pattern, spacing and motifs in
 * step. LayoutMotifs drives the work: TakePattern secures the pattern in the record and clears the
 * old motifs, the pitch comes from the record or from two size handles, and the stretches between
 * corners are filled with motifs from MakeMotif, placed by chord or by path point. Wireframe and
 * stitches are rebuilt last. GetSpacingFactor and SetSpacingFactor work on that same spacing,
 * while ApplyMotifToAll carries one edited motif into the others and the record without a new
 * layout.
 */
#include "geometry/transform/AffineTransformation.h"
#include "lettering/decorative/DecorativeWalk.h"
#include "lettering/decorative/MotifPattern.h"
#include "lettering/object/Letter.h"
#include "objects/runs/DecorativePattern.h"
#include "objects/runs/SequinObject.h"
#include "platform/numbers/Rounding.h"
#include "styles/DecorativeParams.h"

#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

constexpr double kFullPercent = 100.0;
constexpr double kHandleAngle = std::numbers::pi / 4.0;
/// Layouts of more motifs than this along one stretch, or of motifs shorter than a unit, come only from damaged
/// values and place nothing.
constexpr double kMostMotifs = 100000.0;
constexpr double kShortestMotif = 1.0;

// The angle is measured between the two legs that leave `at`, so 180 means straight on and smaller
// means sharper: (0,0), (10,0), (10,10) gives 90. A repeated point gives a leg without direction
// and counts as straight.
double DegreesBetween(const CPoint2D& previous, const CPoint2D& at, const CPoint2D& next)
{
    const CPoint2D a = previous - at;
    const CPoint2D b = next - at;
    const double la = std::hypot(a.x, a.y);
    const double lb = std::hypot(b.x, b.y);
    if (la == 0.0 || lb == 0.0)
        return 180.0;
    // Rounding can push the quotient just past 1 or -1, where acos would return NaN.
    const double cosine = std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0, 1.0);
    return std::acos(cosine) * 180.0 / std::numbers::pi;
}

/// The arc positions of the path's corners: its ends, and the inner points of a corner kind (smooth Bezier
/// points excepted) where the path turns sharper than the corner angle. In mode None only the ends count.
std::vector<double> CornerPositions(const CLetteringCustomBaseLine& path, bool none)
{
    const std::vector<CPoint2D>& points = path.Points();
    const std::vector<int>& kinds = path.Kinds();
    std::vector<double> corners{0.0};
    double along = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        // Positions rise along the path, and LayoutMotifs takes neighbouring entries as the start
        // and end of a stretch. A path of one point yields just the entry 0, which makes no
        // stretch.
        along += points[i - 1].Distance(points[i]);
        const bool inner = i + 1 < points.size();
        if (!inner) {
            corners.push_back(along);
            break;
        }
        const int kind = kinds[i];
        if (!none && IsPointKindGroupA(kind) && kind != PointKind::SmoothBezier
            && DegreesBetween(points[i - 1], points[i], points[i + 1]) < CDecorativeWalk::kCornerAngleDegrees)
            corners.push_back(along);
    }
    return corners;
}

// The order matters: the centre goes to the origin first, so scaling and turning leave it there,
// and the last move brings it to `at`. Moving to `at` any earlier would let the scale and the turn
// shift the target position too.
CAffineTransformation CentredPlacement(const CPoint2D& centre, double scale, double angle, const CPoint2D& at)
{
    CAffineTransformation placement;
    placement.Translate(-centre.x, -centre.y);
    placement.Scale(scale, scale);
    placement.Rotate(angle);
    placement.Translate(at.x, at.y);
    return placement;
}

} // namespace

double CDecorativeWalk::PatternWidth() const
{
    return m_pDecorativeParams ? m_pDecorativeParams->m_dDeco6 : 0.0;
}

double CDecorativeWalk::HandleDistance() const
{
    // Needs at least one main point, so callers ask HasSizeHandles first.
    return m_mainPoints.front()->GetPoint().Distance(m_mainPoints.back()->GetPoint());
}

bool CDecorativeWalk::TakePattern()
{
    CDecorativeParams& record = *m_pDecorativeParams;
    if (record.m_pattern.empty() && !LetterList().empty()) {
        // A file that kept its motifs but no pattern gives the first motif's objects back in its own space.
        CLetter& first = *LetterList().front();
        CAffineTransformation back = first.GetPlacement();
        back.Invert();
        MotifPattern::ObjectCopies objects = first.ReleaseObjects();
        for (auto& object : objects)
            object->Transform(back, 0);
        MotifPattern::Store(record.m_pattern, objects);
    }
    // The first motif's objects must be released before this drops the letters. The list is
    // emptied even when no pattern was found, and LayoutMotifs then stops without motifs.
    LetterList().clear();
    return !record.m_pattern.empty();
}

void CDecorativeWalk::EnsureSizeHandles(double pitch)
{
    const std::vector<CPoint2D>& points = Path().Points();
    // Both handles are set `pitch` apart so that HandleDistance gives the same pitch back on the
    // next layout. With the path ending at (0,0) and a pitch of 100 they land near (70.7,70.7) and
    // (170.7,70.7). The order counts too, as SetSpacingFactor moves the last one.
    const CPoint2D first = points.back() + CPoint2D(std::cos(kHandleAngle), std::sin(kHandleAngle)) * pitch;
    m_mainPoints.Append(first, kFirstHandleType);
    m_mainPoints.Append(first + CPoint2D(pitch, 0.0), kSecondHandleType);
}

std::unique_ptr<CLetter> CDecorativeWalk::MakeMotif()
{
    const CDecorativeParams& record = *m_pDecorativeParams;
    // The objects are cloned anew for each motif, so scaling them below leaves the record's
    // pattern at its own size.
    MotifPattern::ObjectCopies objects = MotifPattern::Objects(record.m_pattern);
    if (!record.m_sequinPattern.empty()) {
        MotifPattern::ObjectCopies shapes = MotifPattern::Objects(record.m_sequinPattern);
        auto sequin = std::make_unique<CSequinObject>();
        // The rectangle has to be read before the next line moves the shapes away.
        sequin->m_shapeRect = ShapeRectangle(shapes).value_or(SequinRect{});
        sequin->ShapeObjects() = std::move(shapes);
        sequin->PatternObjects() = std::move(objects);
        sequin->m_dSequinHeight = kSequinHeight;
        sequin->FitPatternToShape(true);
        sequin->CalcWireframeAt(CPoint2D(), kRecalculateWireframe);
        sequin->SetDecorativeParams(record);
        // Every motif's sequin is a copy of the object's own, and is known by its identity.
        if (m_pSequin)
            sequin->m_nObjectId = m_pSequin->m_nObjectId;
        // The pattern now lives inside the sequin, so the motif's list holds that one object.
        // LayoutMotifs and ApplyMotifToAll look for the sequin at the front of it.
        objects.clear();
        objects.push_back(std::move(sequin));
    }
    CAffineTransformation scaling;
    // The targets are percentages: 50 in X halves the motif's width. This scale goes into the
    // objects themselves, apart from the placement that is set later, which is why ApplyMotifToAll
    // has to undo it before storing.
    scaling.Scale(record.m_dTargetX / kFullPercent, record.m_dTargetY / kFullPercent);
    for (auto& object : objects)
        object->Transform(scaling, 0);
    auto motif = std::make_unique<CLetter>();
    motif->SetLettering(this);
    motif->SetCode(kMotifCode);
    motif->m_colorInfo = m_colorInfo;
    motif->TakeObjects(std::move(objects));
    return motif;
}

void CDecorativeWalk::PlaceAlongChord(
    CLetter& motif, const CPoint2D& from, const CPoint2D& to, double pitch, bool scale)
{
    const CPoint2D chord = to - from;
    const double length = std::hypot(chord.x, chord.y);
    const double angle = length > 0.0 ? std::atan2(chord.y, chord.x) : 0.0;
    // From (0,0) to (60,80) the chord is 100 long, so with a pitch of 80 a scaled motif grows by
    // 1.25, turns about 53 degrees and is centred on (30,40). The chord is used, not the arc, so
    // on a bend the motif shrinks to the straight gap.
    const double factor = scale && pitch > 0.0 ? length / pitch : 1.0;
    motif.SetPlacement(CentredPlacement(motif.GetLetterBox().Centre(), factor, angle, (from + to) * 0.5));
}

void CDecorativeWalk::PlaceAtPathPoint(CLetter& motif, double distance)
{
    double direction = 0.0;
    const CPoint2D at = Path().PointAt(distance, &direction);
    // The baseline's normal there, turned back a right angle, is the path's direction.
    const double rotation = Path().NormalAngleAt(distance) - std::numbers::pi / 2.0;
    // The scale stays 1 here: motifs placed by path point keep their size, and any uneven fit
    // shows up as spacing.
    motif.SetPlacement(CentredPlacement(motif.GetLetterBox().Centre(), 1.0, rotation, at));
}

void CDecorativeWalk::LayoutMotifs()
{
    if (m_editGuard || !m_pDecorativeParams)
        return;
    m_laidOut = 1;
    // New motifs are unmirrored, so the flag must say forward before GenerateStitches compares it
    // with the wanted direction.
    m_stitchedReverse = 0;
    if (!TakePattern())
        return;
    const CDecorativeParams& record = *m_pDecorativeParams;
    const bool sequins = !record.m_sequinPattern.empty();
    const int mode = record.m_nAutoAdjust;
    // A width of 200 at 150 percent spacing and a 50 percent X target gives a pitch of 150.
    double pitch = PatternWidth() * record.m_nScalePercent / kFullPercent * record.m_dTargetX / kFullPercent;

    if (Path().Points().size() < 2) {
        std::unique_ptr<CLetter> motif = MakeMotif();
        if (sequins && !motif->GetObjects().empty()) {
            // A lone sequin is built as a sequin of the pattern, fitted to its shape.
            auto* sequin = dynamic_cast<CSequinObject*>(motif->GetObjects().front().get());
            const SequinRect rect
                = ShapeRectangle(MotifPattern::Objects(record.m_sequinPattern)).value_or(SequinRect{});
            sequin->BuildFromPattern(MotifPattern::Objects(record.m_pattern),
                MotifPattern::Objects(record.m_sequinPattern), kSequinHeight, &rect, &record, false, true);
        }
        PlaceAtPathPoint(*motif, 0.0);
        LetterList().push_back(std::move(motif));
    } else {
        // Existing handles override the pitch from the record. Otherwise handles are added to
        // match it, so later layouts follow the handles.
        if (HasSizeHandles())
            pitch = HandleDistance();
        else
            EnsureSizeHandles(pitch);
        const std::vector<double> corners = CornerPositions(Path(), mode == kNone);
        for (std::size_t c = 0; c + 1 < corners.size(); ++c) {
            const double start = corners[c];
            const double length = corners[c + 1] - start;
            // Written as a negated comparison so that a NaN pitch is refused as well. The length
            // test also keeps the quotient small enough to convert to int below.
            if (!(pitch >= kShortestMotif) || length / pitch > kMostMotifs)
                break;
            // For a length of 250 and a pitch of 100, mode None truncates to 2 motifs while the
            // other modes round to 3. In those modes a stretch shorter than half a pitch gets
            // none.
            const int count = mode == kNone ? TruncateToInt(length / pitch) : FloorToInt(length / pitch + 0.5);
            if (count <= 0)
                continue;
            // Dividing the stretch evenly makes the motifs end exactly at its corner: 250 over 3
            // motifs gives steps of about 83.3.
            const double step = length / count;
            for (int i = 0; i < count; ++i) {
                std::unique_ptr<CLetter> motif = MakeMotif();
                // Only kSize rescales motifs to their step. kSpace lines them up with the chord at
                // full size, except that sequins go to the path point instead.
                const bool alongChord = mode == kSize || (mode == kSpace && !sequins);
                if (alongChord) {
                    const CPoint2D from = Path().PointAt(start + i * step, nullptr);
                    const CPoint2D to = Path().PointAt(start + (i + 1) * step, nullptr);
                    PlaceAlongChord(*motif, from, to, pitch, mode == kSize);
                } else {
                    // None keeps the true pitch, so in the example above the centres are 50 and
                    // 150 and the last 50 units stay bare. Its single stretch starts at 0, so
                    // `start` isn't needed.
                    const double centre = mode == kNone ? (i + 0.5) * pitch : start + (i + 0.5) * step;
                    PlaceAtPathPoint(*motif, centre);
                }
                LetterList().push_back(std::move(motif));
            }
        }
    }
    if (m_pDecorativePattern)
        Params().Height = m_pDecorativePattern->patternHeight;
    CalcWireframeAt(CPoint2D(), kRecalculateWireframe);
    GenerateStitches(1);
}

double CDecorativeWalk::BaselineOffsetOf(const CLetter& motif) const
{
    const std::vector<CPoint2D>& points = Path().Points();
    const CPoint2D anchor = motif.GetReferencePoint();
    // One point forms no segment to measure against.
    if (points.size() < 2)
        return 0.0;
    // The path point across from the motif's centre along the normal of the motif's own direction.
    const double rotation = motif.GetPlacement().GetRotation();
    const CPoint2D normal(-std::sin(rotation), std::cos(rotation));
    double best = 0.0;
    bool found = false;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const CPoint2D a = points[i - 1];
        const CPoint2D d = points[i] - a;
        const double denominator = normal.x * d.y - normal.y * d.x;
        // A segment parallel to the normal makes the denominator vanish, so it is passed over
        // before the divisions.
        if (std::fabs(denominator) < 1e-12)
            continue;
        const CPoint2D w = a - anchor;
        const double t = (normal.x * w.y - normal.y * w.x) / denominator;
        if (t < 0.0 || t > 1.0)
            continue;
        const double s = (d.x * w.y - d.y * w.x) / denominator;
        if (!found || std::fabs(s) < std::fabs(best)) {
            best = s;
            found = true;
        }
    }
    // The point lies `best` along the normal from the anchor; the anchor lies the other way from the path.
    return found ? -best : 0.0;
}

double CDecorativeWalk::GetSpacingFactor() const
{
    if (!m_pDecorativeParams)
        return 1.0;
    const CDecorativeParams& record = *m_pDecorativeParams;
    if (!HasSizeHandles())
        return record.m_nScalePercent / kFullPercent;
    const double width = PatternWidth();
    if (width <= 0.0 || record.m_dTargetX == 0.0)
        return 1.0;
    // This reverses the pitch sum in LayoutMotifs: handles 150 apart, a width of 200 and an X
    // target of 50 give 0.75 * 2 = 1.5.
    return HandleDistance() / width * (kFullPercent / record.m_dTargetX);
}

void CDecorativeWalk::SetSpacingFactor(double factor)
{
    constexpr double kSmallChange = 0.01;
    if (!m_pDecorativeParams)
        return;
    if (!HasSizeHandles()) {
        // The cast drops fractions of a percent, so 1.257 is stored as 125. LayoutMotifs isn't
        // called here; it picks up the value on its next run.
        m_pDecorativeParams->m_nScalePercent = static_cast<int>(factor * kFullPercent);
        return;
    }
    // A small change moves the second handle along the line from the first; larger changes keep the handles.
    const double current = GetSpacingFactor();
    // A current factor of zero has no ratio, so 1 is used and the handles stay put.
    const double ratio = current != 0.0 ? factor / current : 1.0;
    DigitizePoint& first = *m_mainPoints.front();
    DigitizePoint& second = *m_mainPoints.back();
    if (std::fabs(ratio - 1.0) >= kSmallChange || first.GetPoint() == second.GetPoint())
        return;
    second.SetPoint(first.GetPoint() + (second.GetPoint() - first.GetPoint()) * ratio);
}

void CDecorativeWalk::ApplyMotifToAll(const CLetter& edited)
{
    // The inverse placement takes the clones back to the motif's own space, where they can serve
    // motifs at other positions and angles.
    CAffineTransformation back = edited.GetPlacement();
    back.Invert();
    MotifPattern::ObjectCopies own;
    for (const auto& object : edited.GetObjects())
        if (std::unique_ptr<COutlines> copy = object->Clone()) {
            copy->Transform(back, 0);
            own.push_back(std::move(copy));
        }
    for (const auto& motif : LetterList()) {
        if (motif.get() == &edited)
            continue;
        MotifPattern::ObjectCopies copies;
        for (const auto& object : own)
            if (std::unique_ptr<COutlines> copy = object->Clone())
                copies.push_back(std::move(copy));
        const CAffineTransformation placement = motif->GetPlacement();
        motif->ReleaseObjects();
        // The placement is reset before the new objects go in and restored afterwards, so they
        // enter in their own space and then take this motif's position and turn.
        motif->SetPlacement(CAffineTransformation());
        motif->TakeObjects(std::move(copies));
        motif->SetPlacement(placement);
    }
    if (m_pDecorativeParams) {
        // The record keeps the pattern at its own size; the motifs are scaled as the record asks.
        const CDecorativeParams& record = *m_pDecorativeParams;
        if (record.m_dTargetX != 0.0 && record.m_dTargetY != 0.0) {
            CAffineTransformation ownSize;
            // Undoes the scaling from MakeMotif: a target of 50 enlarges by 2. It runs after the
            // other motifs got their copies, which must stay at the scaled size. A zero target has
            // no inverse and is passed over.
            ownSize.Scale(kFullPercent / record.m_dTargetX, kFullPercent / record.m_dTargetY);
            for (auto& object : own)
                object->Transform(ownSize, 0);
        }
        // A sequin motif holds its pattern in its sequin object.
        auto* sequin = own.size() == 1 ? dynamic_cast<CSequinObject*>(own.front().get()) : nullptr;
        MotifPattern::Store(m_pDecorativeParams->m_pattern, sequin ? sequin->PatternObjects() : own);
    }
    CalcWireframeAt(CPoint2D(), kRecalculateWireframe);
    GenerateStitches(1);
}

} // namespace corvantia
