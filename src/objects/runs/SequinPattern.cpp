/*
 * Turns copies of a stitch pattern and a shape into one sequin, then adapts its stitches to the
 * neighbouring ones. Building measures the pattern, moves it to the origin and hands it to the
 * fitting step, which scales it to the shape and notes in two flags how the stitches leave the
 * drop. Joining reads those flags, the shape width and the decorative record, and edits the stitch
 * list in place, so it must come after building. Throughout, the stitch right after a drop marker
 * is taken as the drop, and angles are measured around it.
 */
#include "geometry/points/VectorMath.h"
#include "objects/core/ObjectTypes.h"
#include "objects/runs/SequinObject.h"
#include "platform/numbers/Rounding.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "styles/DecorativeParams.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;
constexpr double kPi = 3.141592653589793;
constexpr double kDegrees = 180.0 / kPi;
/// Stitches this near the drop belong to the sequin's centre when its pattern is analysed and joined.
constexpr double kNearDrop = 15.0;
/// Leaving the drop backwards or to the left, in degrees from +x.
constexpr double kFixesBackAngle = 170.0;
constexpr double kStartsLeftAngle = 10.0;
constexpr double kStraightPatternAngle = 10.0;
/// A first stitch this near the stitch before the sequin is merged with it.
constexpr double kMergeDistance = 7.0;
/// Sequins closer than this many shape widths overlap.
constexpr double kOverlapWidths = 1.2;
/// Stitches of an overlapping sequin that point back to the earlier one within this angle are dropped.
constexpr double kBackAngle = 20.0;
constexpr double kDuplicateDistance = 1.0;
/// Feed angles in degrees by the record's feed direction.
constexpr double kFeedAngles[] = {220.0, 90.0, 270.0};
constexpr double kOtherFeedAngle = 90.0;
/// The previous stitch is a candidate exit only this near the drop.
constexpr double kReferenceReach = 50.0;
constexpr double kSameExit = 4.0;
constexpr double kFallbackAngles[] = {45.0, 135.0, 225.0, 315.0};

bool IsPlain(const CExpandedPoint& stitch)
{
    return stitch.GetFunctionCode() == 0;
}

bool IsDrop(const CExpandedPoint& stitch)
{
    return stitch.GetFunctionCode() == ExpandedFunction::Sequin;
}

CPoint2D Whole(const CPoint2D& p)
{
    return {static_cast<double>(RoundToInt(p.x)), static_cast<double>(RoundToInt(p.y))};
}

/// The direction of a vector in degrees, 0 to 360.
double DirectionDegrees(const CPoint2D& v)
{
    // atan2 answers -180 to 180, so a vector pointing along -y gives -90 and is turned into 270.
    double a = std::atan2(v.y, v.x) * kDegrees;
    return a < 0.0 ? a + 360.0 : a;
}

/// The angle between two vectors in degrees, 0 to 180.
double AngleBetween(const CPoint2D& a, const CPoint2D& b)
{
    const double la = VectorLength(a);
    const double lb = VectorLength(b);
    // A vector without length counts as angle 0. When exits are compared, a candidate lying on the
    // drop therefore gets the lowest score there is.
    if (la == 0.0 || lb == 0.0)
        return 0.0;
    // Rounding can push the quotient just past 1 for parallel vectors, and acos would then answer
    // NaN.
    return std::acos(std::clamp(DotProduct(a, b) / (la * lb), -1.0, 1.0)) * kDegrees;
}

SequinRect GrownBounds(COutlines& object, bool& found)
{
    CRect2D rect;
    found = object.GetBoundingRect(rect, 0) != 0;
    return found ? SequinRect::FromBounds(rect).Grown(1) : SequinRect{};
}

} // namespace

void CSequinObject::BuildFromPattern(const SequinObjectList& pattern, const SequinObjectList& shapes, double,
    const SequinRect* shapeRect, const CDecorativeParams* record, bool centreOnPath, bool scale)
{
    // The lists passed in must not be this sequin's own, since those are emptied before the
    // copying starts.
    m_shapeObjects.clear();
    m_patternObjects.clear();
    for (const auto& shape : shapes)
        m_shapeObjects.push_back(shape->Clone());
    for (const auto& object : pattern)
        m_patternObjects.push_back(object->Clone());
    m_dSequinHeight = kPatternSequinHeight;
    // Without a record, one set earlier stays in force.
    if (record)
        m_pDecorative = std::make_unique<CDecorativeParams>(*record);

    std::optional<CPoint2D> start;
    std::optional<CPoint2D> drop;
    std::optional<SequinRect> patternRect;
    SequinRect lastRect;
    for (auto& object : m_patternObjects) {
        // The copies must be recalculated and stitched before their stitches and rectangles are
        // read. The start is the first plain stitch of the whole pattern, the drop the stitch
        // after the first marker that has a follower in the same object.
        object->CalcWireframeAt({}, kRecalculate);
        object->GenerateStitches(1);
        const StitchArray& stitches = object->Stitches();
        for (std::size_t i = 0; i < stitches.size(); ++i) {
            if (!start && IsPlain(stitches[i]))
                start = stitches[i].GetPoint2D();
            if (!drop && IsDrop(stitches[i]) && i + 1 < stitches.size())
                drop = stitches[i + 1].GetPoint2D();
        }
        bool found = false;
        const SequinRect rect = GrownBounds(*object, found);
        // An object left out of the measuring has already had its say in the start and the drop
        // above.
        if (!found || !(object->GetEditFlags() & 1))
            continue;
        lastRect = rect;
        if (patternRect)
            patternRect->Unite(rect);
        else
            patternRect = rect;
    }
    // A drop the pattern does not mark lies at the centre of the pattern.
    const SequinRect measured = patternRect.value_or(SequinRect{});
    if (!drop)
        drop = measured.Centre();
    if (start) {
        // With the start at (5, 8) and the drop at (30, 20), centring on the path puts them at (0,
        // -12) and (25, 0); otherwise they land at (0, 0) and (25, 12). A pattern without a plain
        // stitch stays where it is.
        const CPoint2D shift = centreOnPath ? CPoint2D(-start->x, -drop->y) : CPoint2D(-start->x, -start->y);
        for (auto& object : m_patternObjects)
            object->Move(shift.x, shift.y);
    }

    int& shapeWidth = m_nShapeWidth;
    int& shapeHeight = m_nShapeHeight;
    shapeWidth = 0;
    shapeHeight = 0;
    // The size comes from the caller's rectangle, else from the union of the shapes, else from the
    // last measured pattern object. If there are shapes but none counts, it stays 0, and fitting
    // then leaves the pattern unscaled.
    if (shapeRect) {
        m_shapeRect = *shapeRect;
        shapeWidth = shapeRect->Width();
        shapeHeight = shapeRect->Height();
    } else if (!m_shapeObjects.empty()) {
        std::optional<SequinRect> united;
        for (auto& shape : m_shapeObjects) {
            CRect2D bounds;
            if (!shape->GetBoundingRect(bounds, 0) || shape->GetEditFlags() == 0)
                continue;
            const SequinRect rect = SequinRect::FromBounds(bounds);
            if (rect.Width() == 0 || rect.Height() == 0)
                continue;
            if (united)
                united->Unite(rect);
            else
                united = rect;
        }
        if (united) {
            shapeWidth = united->Width();
            shapeHeight = united->Height();
            // Only the rectangle gets the spare unit; the width and height taken just before stay
            // those of the shape itself.
            m_shapeRect = united->Grown(1);
        }
    } else {
        shapeWidth = lastRect.Width();
        shapeHeight = lastRect.Height();
    }
    // The 2 takes off the unit that GrownBounds added on either side: a pattern 60 wide is
    // measured as 62.
    m_dPatternHeight = std::max(std::abs(measured.Height() - 2), std::abs(shapeHeight));
    m_dPatternWidth = std::max(std::abs(measured.Width() - 2), std::abs(shapeWidth));
    if (m_pDecorative) {
        // The spacing starts unscaled because FitPatternToShape multiplies it later, whereas the
        // width is scaled here. A pattern 60 wide with a shape of 40 by 40 gives a width of 60 *
        // 0.8 = 48, and the spacing reaches 48 after fitting.
        m_dSequinSpace = m_dPatternWidth;
        if (!m_shapeObjects.empty() && scale)
            m_dPatternWidth *= shapeHeight / kPatternSequinHeight;
    }
    GenerateStitches(1);
    FitPatternToShape(scale);
    // Fitting restitches the pattern objects one by one; this pass drops the old bounds, gathers
    // the new stitches into m_stitches and finds the drop position again.
    CalcWireframeAt({}, kRecalculate);
    GenerateStitches(1);
}

void CSequinObject::SetDecorativeParams(const CDecorativeParams& record)
{
    // Assigning into the existing record keeps pointers handed out by DecorativeParams() valid.
    if (m_pDecorative)
        *m_pDecorative = record;
    else
        m_pDecorative = std::make_unique<CDecorativeParams>(record);
}

void CSequinObject::FitPatternToShape(bool scale)
{
    // A shape 75 wide gives 75 / 50 = 1.5. A width of 0 would collapse the pattern and is read as
    // no scaling. Scaling is about the origin, so a start moved there stays put; each further call
    // with scaling multiplies again.
    double factor = m_nShapeWidth / m_dSequinHeight;
    if (factor == 0.0 || !scale)
        factor = 1.0;
    m_dSequinSpace *= factor;
    const CPoint2D origin;
    for (auto& object : m_patternObjects) {
        if (factor != 1.0)
            object->Scale(factor, factor, &origin);
        object->CalcWireframeAt({}, kRecalculate);
        object->GenerateStitches(1);
    }

    // How the pattern leaves the drop: backwards over the sequin, or to the left of it first.
    std::size_t lastSequin = m_patternObjects.size();
    // The search runs to the end on purpose: what counts is how the pattern leaves its last drop.
    for (std::size_t i = 0; i < m_patternObjects.size(); ++i)
        if (m_patternObjects[i]->ObjectType() == ObjectTypeCode::kSequin)
            lastSequin = i;
    std::optional<CPoint2D> centre;
    if (lastSequin < m_patternObjects.size())
        for (std::size_t i = lastSequin + 1; i < m_patternObjects.size(); ++i) {
            const COutlines& object = *m_patternObjects[i];
            if (object.ObjectType() == ObjectTypeCode::kSequin)
                continue;
            const StitchArray& stitches = object.Stitches();
            for (std::size_t k = 0; k < stitches.size(); ++k) {
                if (!centre) {
                    // The first stitch found after the drop function is the drop itself and serves
                    // as centre for all objects that follow.
                    centre = Whole(stitches[k].GetPoint2D());
                    continue;
                }
                if (k == 0 || !IsPlain(stitches[k]))
                    continue;
                const CPoint2D away = stitches[k].GetPoint2D() - *centre;
                if (away.x == 0.0 && away.y == 0.0)
                    continue;
                // What counts is a stitch that sets out from near the drop, so the one before it
                // must lie within 15 units. From a centre at (50, 0), a stitch to (20, 0) has
                // angle 180 and sets m_bFixesBack; one to (80, 0) has angle 0 and sets
                // m_nStartsLeft to 1.
                if (stitches[k - 1].GetPoint2D().Distance(*centre) > kNearDrop)
                    continue;
                // Angles run up to 360, so a direction of 355 falls under the first test, not the
                // second.
                const double angle = DirectionDegrees(away);
                if (angle > kFixesBackAngle)
                    m_bFixesBack = 1;
                if (angle < kStartsLeftAngle)
                    m_nStartsLeft = 1;
            }
        }
    // Value 2 marks a pattern that runs straight on overall: from its first stitch to its last
    // within 10 degrees of +x on either side. A run from (0, 0) to (100, -5) has direction 357 and
    // qualifies.
    if (m_patternObjects.size() > 2 && centre && m_nStartsLeft == 0) {
        const StitchArray& first = m_patternObjects.front()->Stitches();
        const StitchArray& last = m_patternObjects.back()->Stitches();
        if (!first.empty() && !last.empty()) {
            const CPoint2D along = last.back().GetPoint2D() - first.front().GetPoint2D();
            const double angle = DirectionDegrees(along);
            if (VectorLength(along) > 0.0 && (angle <= kStraightPatternAngle || angle >= 360.0 - kStraightPatternAngle))
                m_nStartsLeft = 2;
        }
    }
}

int CSequinObject::JoinStitches(CExpandedPoint* previous, const CExpandedPoint* next, const CPoint2D* previousDrop)
{
    int result = 0;
    StitchArray& s = m_stitches;
    // The start: a first stitch right beside the previous one is merged with it.
    if (!s.empty() && IsPlain(s.front())) {
        if (m_nStartsLeft == 2) {
            if (previous && IsPlain(*previous)
                && previous->GetPoint2D().Distance(s.front().GetPoint2D()) < kMergeDistance) {
                // The neighbour's stitch is changed through the pointer: with 100 and 104 on x, it
                // moves to 102 and this sequin's first stitch goes. The answer stays 0, as the
                // merged stitch must remain in the previous object.
                previous->SetPoint2D((previous->GetPoint2D() + s.front().GetPoint2D()) * 0.5);
                s.erase(s.begin());
            }
        } else if (previousDrop && m_nStartsLeft == 1) {
            s.erase(s.begin());
        }
    }

    // Overlapping sequins: what points back over the earlier sequin is sewn by it already.
    std::optional<CPoint2D> approach;
    if (previousDrop && m_bFixesBack && s.size() >= 2) {
        std::size_t marker = s.size();
        for (std::size_t i = 0; i + 1 < s.size(); ++i)
            if (IsDrop(s[i]))
                marker = i;
        // The marker needs a stitch before it, the p below, and one after it, the drop. The size
        // of the list stands for no marker found.
        if (marker < s.size() && marker >= 1) {
            const CPoint2D p = s[marker - 1].GetPoint2D();
            const CPoint2D d = s[marker + 1].GetPoint2D();
            // With a shape 50 wide the limit is 60: drops 55 apart overlap, drops 60 apart do not.
            if (d.Distance(*previousDrop) < kOverlapWidths * m_nShapeWidth) {
                const CPoint2D centre = Whole(d);
                const CPoint2D back = *previousDrop - centre;
                bool removed = false;
                for (std::size_t i = marker + 2; i < s.size();) {
                    const CPoint2D at = s[i].GetPoint2D();
                    const bool pointsBack = AngleBetween(at - centre, back) <= kBackAngle && at.Distance(d) > kNearDrop;
                    // Taking out a stitch can bring two nearly equal ones together, so duplicates
                    // are looked for once something has been removed. The index stands still after
                    // an erase because the next stitch has moved into its place.
                    const bool duplicate = removed && i > 0 && at.Distance(s[i - 1].GetPoint2D()) < kDuplicateDistance;
                    if (pointsBack || duplicate) {
                        s.erase(s.begin() + static_cast<std::ptrdiff_t>(i));
                        removed = true;
                        continue;
                    }
                    ++i;
                }
                if (removed) {
                    // With all stitches before the marker gone, it is at index 0. The list then
                    // reads marker, d, p, d and the rest: the drop still follows its marker, and
                    // the needle goes out to the former entry point and back.
                    s.erase(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(marker));
                    s.insert(s.begin() + 1, {CExpandedPoint(0, d), CExpandedPoint(0, p)});
                    result = 1;
                    approach = *previousDrop;
                }
            }
        }
    }

    if (!m_pDecorative || m_pDecorative->m_nSequinCompensation == 0)
        return result;
    // The compensation is the full width in degrees of a sector centred on the feed direction; 90
    // allows 45 to either side.
    const double halfCompensation = m_pDecorative->m_nSequinCompensation / 2.0;
    const int feed = m_pDecorative->m_nFeedDirection;
    const double feedAngle = (feed >= 0 && feed < 3 ? kFeedAngles[feed] : kOtherFeedAngle) / kDegrees;
    const CPoint2D feedDirection(std::cos(feedAngle), std::sin(feedAngle));
    // A following stitch that is itself a drop marker cannot serve as an exit.
    const CExpandedPoint* after = next && !IsDrop(*next) ? next : nullptr;
    // After a merge with an overlapping sequin the earlier drop is where the needle comes from.
    if (!result)
        approach.reset();

    // The reference is where the needle comes from at the start: the earlier drop after an
    // overlap, otherwise this sequin's first plain stitch.
    std::optional<CPoint2D> reference = result ? approach : std::nullopt;
    if (!result)
        for (const CExpandedPoint& stitch : s)
            if (IsPlain(stitch)) {
                reference = stitch.GetPoint2D();
                break;
            }
    bool approachIsOwn = false;
    for (std::size_t m = 0; m < s.size(); ++m) {
        if (IsPlain(s[m])) {
            approach = s[m].GetPoint2D();
            approachIsOwn = true;
            continue;
        }
        // After an overlap the marker comes first in the list, and the earlier drop stands in as
        // the approach. A drop without any approach is passed over.
        if (!IsDrop(s[m]) || m + 1 >= s.size() || !approach)
            continue;
        const CPoint2D d = s[m + 1].GetPoint2D();
        const double r = approach->Distance(d);
        const auto offFeed = [&](const CPoint2D& p) { return AngleBetween(p - d, feedDirection); };
        // An approach outside the sector needs no change. With a feed angle of 90 and a
        // compensation of 90, coming from (0, 30) relative to the drop is 0 degrees off and is
        // reworked; coming from (30, 0) is 90 off and is left.
        if (offFeed(*approach) >= halfCompensation)
            continue;

        // The exit that turns the needle furthest from the feed.
        std::vector<CPoint2D> candidates;
        if (m + 2 < s.size())
            candidates.push_back(s[m + 2].GetPoint2D());
        else if (after)
            candidates.push_back(after->GetPoint2D());
        // Later stitches count where the pattern sets out again from within 15 units of the drop.
        for (std::size_t k = m + 3; k < s.size(); ++k)
            if (s[k].GetPoint2D().Distance(d) >= kNearDrop && s[k - 1].GetPoint2D().Distance(d) < kNearDrop)
                candidates.push_back(s[k].GetPoint2D());
        if (after && s.back().GetPoint2D().Distance(d) < kNearDrop)
            candidates.push_back(after->GetPoint2D());
        std::optional<CPoint2D> exit;
        double best = 0.0;
        const auto consider = [&](const CPoint2D& candidate) {
            const double angle = offFeed(candidate);
            // On equal angles the earlier candidate stays. The first is taken even at angle 0,
            // which is why the tests below look at best as well as exit.
            if (!exit || angle > best) {
                exit = candidate;
                best = angle;
            }
        };
        for (const CPoint2D& candidate : candidates)
            consider(candidate);
        if (best < halfCompensation && reference && reference->Distance(d) < kReferenceReach)
            consider(*reference);
        // When nothing clears the sector, four diagonal points at the approach's own distance are
        // tried instead. With a feed angle of 220, the one at 45 degrees is 175 away and wins. If
        // that distance is 0, all four fall on the drop and score 0.
        if (best < halfCompensation || best <= 0.0) {
            exit.reset();
            best = 0.0;
            for (double degrees : kFallbackAngles) {
                const double a = degrees / kDegrees;
                consider(d + CPoint2D(r * std::cos(a), r * std::sin(a)));
            }
        }
        if (!(exit && best > 0.0) && !after)
            return result;
        // This replaces the answer of the overlap step: 1 now means that the exit is the reference
        // itself, closer than a shape width.
        result = exit && reference && *exit == *reference && reference->Distance(d) < m_nShapeWidth ? 1 : 0;
        // The stitches that reach the sequin before its drop make way for the turned approach.
        std::size_t marker = m;
        // The stitch before the marker goes unless it is the list's first; then those within half
        // a shape width of the drop go too, 25 units for a width of 50. The approach was copied,
        // so it can still be used after its stitch is erased.
        if (marker > 1) {
            s.erase(s.begin() + static_cast<std::ptrdiff_t>(marker - 1));
            --marker;
        }
        while (marker > 0 && s[marker - 1].GetPoint2D().Distance(d) <= m_nShapeWidth / 2.0) {
            s.erase(s.begin() + static_cast<std::ptrdiff_t>(marker - 1));
            --marker;
        }
        if (exit && !(reference && exit->Distance(*reference) <= kSameExit)) {
            // The needle goes to the drop, out to the exit and then meets the marker, so it now
            // reaches the drop from the exit's side.
            s.insert(s.begin() + static_cast<std::ptrdiff_t>(marker), {CExpandedPoint(0, d), CExpandedPoint(0, *exit)});
            marker += 2;
        }
        if (approachIsOwn)
            s.insert(s.begin() + static_cast<std::ptrdiff_t>(marker + 1),
                {CExpandedPoint(0, d), CExpandedPoint(0, *approach)});
        // Work ends at the first drop that is reworked, since the edits have made the loop's index
        // and approach out of date.
        return result;
    }
    return result;
}

} // namespace corvantia
