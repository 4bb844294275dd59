/*
 * Turns the recognized structures into their final form: fills that belong together share one set
 * of values, neighbouring runs become one, and repeat-stitch sections are separated out.
 * FinishStructures drives the steps, and their order matters. Linking can demote a tiny fill to a
 * run, so it comes before the merging, and the splitting comes last so that it sees whole runs and
 * its parts are not merged again. Structures refer to segments by plain pointer, while the
 * recognizer's own segment list owns those made here.
 */
#include "generator/recognizer/RecognizerMath.h"
#include "generator/recognizer/StitchRecognizer.h"
#include "generator/recognizer/StitchSegment.h"

#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Fill directions closer than this to parallel or anti-parallel belong to one fill area.
constexpr double kParallelAngle = 3.0;
constexpr double kAntiParallelAngle = 177.0;
// Relative to the larger spacing: 4.2 against 5 differs by 0.16 and matches, 4 against 5 reaches
// 0.2 and does not.
constexpr double kRowDistanceTolerance = 0.2;
constexpr std::size_t kFewestLoneFillRows = 5;
constexpr double kReversalAngle = 177.0;
constexpr double kReversalLengthTolerance = 3.0;
constexpr int kShortestRepeat = 3;
constexpr int kLongestRepeat = 13;
constexpr int kRepeatSpanFactor = 5;

// A leg reverses the previous one if it turns back by about the given angle and their lengths
// differ by at most 3. The strict form excludes the limit angle itself.
bool IsReversal(const CPoint2D& leg, const CPoint2D& previous, double minimumAngle, bool strictly)
{
    const double angle = VectorAngleDegrees(leg, previous);
    const bool turned = strictly ? angle > minimumAngle : angle >= minimumAngle;
    return turned && std::fabs(VectorLength(leg) - VectorLength(previous)) <= kReversalLengthTolerance;
}

} // namespace

// Only pointers move. The other run is left empty, and the caller is expected to remove it.
void CStitchStructure::MergeRun(CStitchStructure& other)
{
    segments.insert(segments.end(), other.segments.begin(), other.segments.end());
    other.segments.clear();
}

void CStitchRecognizer::FinishStructures()
{
    for (auto& structure : structures)
        structure->Prepare(mode);
    LinkFillGroups();
    for (std::size_t p = 0; p + 1 < structures.size();) {
        CStitchStructure& here = *structures[p];
        CStitchStructure& next = *structures[p + 1];
        // Two runs merge only if both end in a jump or neither does; an empty one never merges.
        const bool sameEnd = !here.segments.empty() && !next.segments.empty()
            && here.segments.back()->isJump == next.segments.back()->isJump;
        if (here.IsRunKind() && next.IsRunKind() && sameEnd) {
            here.MergeRun(next);
            // The index stays put, so the enlarged run is compared with its new neighbour and a
            // whole chain collapses into the first.
            structures.erase(structures.begin() + static_cast<std::ptrdiff_t>(p + 1));
        } else {
            ++p;
        }
    }
    SplitRepeatRuns();
}

// Each ungrouped fill opens a group and gathers later matching fills. Runs in between are passed
// over, but a structure of another kind ends the search.
void CStitchRecognizer::LinkFillGroups()
{
    int groupCount = 0;
    for (std::size_t p = 0; p < structures.size(); ++p) {
        CStitchStructure& start = *structures[p];
        if (start.kind != StructureKind::kFill || start.groupIndex != -1)
            continue;
        std::vector<CStitchStructure*> members{&start};
        CStitchStructure* representative = &start;
        for (std::size_t q = p + 1; q < structures.size(); ++q) {
            CStitchStructure& other = *structures[q];
            if (other.kind == StructureKind::kRun)
                continue;
            if (other.kind != StructureKind::kFill)
                break;
            if (other.groupIndex != -1)
                continue;
            const double angle = VectorAngleDegrees(other.direction, representative->direction);
            const double wider = std::max(other.spacing, representative->spacing);
            const bool parallel = angle < kParallelAngle || angle > kAntiParallelAngle;
            // The test for a positive width avoids dividing by zero; two fills without spacing
            // never match.
            const bool sameRows
                = wider > 0.0 && std::fabs(other.spacing - representative->spacing) / wider < kRowDistanceTolerance;
            if (!parallel || !sameRows)
                continue;
            members.push_back(&other);
            // The largest fill so far speaks for the group, so later candidates are compared with
            // it and not with the fill that opened the group.
            if (std::fabs(other.area) > std::fabs(representative->area))
                representative = &other;
        }
        for (CStitchStructure* member : members) {
            if (member != representative) {
                member->spacing = representative->spacing;
                member->stitchLength = representative->stitchLength;
                member->shortSegments = representative->shortSegments;
                member->hasOffsetPattern = representative->hasOffsetPattern;
                member->patternPeriod = representative->patternPeriod;
                member->patternAngle = representative->patternAngle;
                member->patternReversed = representative->patternReversed;
            }
            member->groupIndex = groupCount;
        }
        ++groupCount;
    }
    // The list gets its full size before pointers to its records are handed out; growing it
    // afterwards could leave those pointers dangling.
    fillGroups.assign(static_cast<std::size_t>(groupCount), CFillGroup{});
    for (auto& structure : structures) {
        if (structure->kind != StructureKind::kFill || structure->groupIndex < 0 || structure->groupIndex >= groupCount)
            continue;
        CFillGroup& record = fillGroups[static_cast<std::size_t>(structure->groupIndex)];
        structure->group = &record;
        record.members.push_back(structure.get());
        // Unlike the pattern values, direction was not evened out among the members, so the record
        // ends up with that of the last one.
        record.direction = structure->direction;
        record.shortSegments = structure->shortSegments;
        record.hasOffsetPattern = structure->hasOffsetPattern;
        record.patternPeriod = structure->patternPeriod;
        record.patternAngle = structure->patternAngle;
        record.patternReversed = structure->patternReversed;
    }
    // A demoted fill keeps its record, so the indices of the other groups stay valid. Small fills
    // that found a partner remain fills.
    for (CFillGroup& record : fillGroups)
        if (record.members.size() == 1 && record.members.front()->rows.size() < kFewestLoneFillRows)
            record.members.front()->kind = StructureKind::kRun;
}

// Builds a run from the points first to last, taking one two-point segment at every step-th point.
// Step 1 keeps every stitch; step 3 from 4 to 22 keeps the legs 4-5, 7-8 and so on up to 19-20. An
// empty range gives null.
std::unique_ptr<CStitchStructure> CStitchRecognizer::MakeRunPart(
    const RecognizedPoints& vertices, int first, int last, int step)
{
    if (first == last)
        return nullptr;
    auto part = std::make_unique<CStitchStructure>();
    part->kind = StructureKind::kRun;
    for (int i = first; i + 1 <= last && i <= last - 1; i += step) {
        auto segment = std::make_unique<CStitchSegment>();
        segment->AddPoint(vertices[static_cast<std::size_t>(i)]);
        segment->AddPoint(vertices[static_cast<std::size_t>(i + 1)]);
        part->segments.push_back(segment.get());
        segments.push_back(std::move(segment));
    }
    return part;
}

// A repeat-stitch section (every stitch sewn forward and back an odd number of times) becomes a run of its own
// that keeps one leg per stitch and the repeat count, between runs of the stitches before and after it.
void CStitchRecognizer::SplitRepeatRuns()
{
    for (std::size_t p = 0; p < structures.size(); ++p) {
        CStitchStructure* current = structures[p].get();
        if (!current->IsRunKind() || current->segments.empty() || current->segments.back()->isJump)
            continue;
        RecognizedPoints v;
        double length = 0.0;
        // Every stitch point, not only the segment ends: on a straight line the forward legs of neighbouring
        // stitches are collinear and would merge into one segment, hiding the repeat.
        current->CollectRunPoints(v, length, true);
        const int n = static_cast<int>(v.size());
        auto leg = [&](int b) {
            return v[static_cast<std::size_t>(b)].Position() - v[static_cast<std::size_t>(b - 1)].Position();
        };
        // restStart is the first point not yet given to a finished part, and at is the position of
        // the run being split. Both must follow each split, since v is collected once and still
        // covers the original run.
        int restStart = 0;
        std::size_t at = p;
        for (int i = 0; i < n && current;) {
            int reversals = 0;
            // Counting stops once the stitch is sewn more often than any repeat count allows.
            for (int b = i + 2; b <= n - 1 && reversals < kLongestRepeat; ++b) {
                if (!IsReversal(leg(b), leg(b - 1), kReversalAngle, true))
                    break;
                ++reversals;
            }
            // Positions 0, 10, 0, 10, 20 start with two reversals, so k is 3 legs per stitch.
            // Counting stops at 13 reversals, which gives 14 and is refused.
            const int k = reversals + 1;
            if (k % 2 == 0 || k < kShortestRepeat || k > kLongestRepeat) {
                ++i;
                continue;
            }
            int s = i;
            // c is the end point of one repeated stitch, and all legs inside that stitch must
            // reverse. On a failure s falls back to the end of the last good stitch; otherwise it
            // stops at the last stitch that fits completely.
            for (int c = i + k; c < n; c += k) {
                bool passes = true;
                for (int t = c - k + 1; t <= c - 1 && passes; ++t)
                    passes = t + 1 < n && IsReversal(leg(t + 1), leg(t), kReversalAngle, false);
                if (!passes) {
                    s = c - k;
                    break;
                }
                if (c + k >= n)
                    s = c;
            }
            // More than five stitches are required: with k = 3, a span of 15 points is still too
            // short and 18 is enough.
            if (std::abs(i - s) <= kRepeatSpanFactor * k) {
                ++i;
                continue;
            }
            // Neighbouring parts share their boundary point, so the sewn path stays connected.
            auto before = MakeRunPart(v, restStart, i, 1);
            auto repeat = MakeRunPart(v, i, s, k);
            if (repeat)
                repeat->repeatCount = k;
            auto after = MakeRunPart(v, s, n - 1, 1);
            structures.erase(structures.begin() + static_cast<std::ptrdiff_t>(at));
            for (auto* part : {&before, &repeat})
                if (*part)
                    structures.insert(structures.begin() + static_cast<std::ptrdiff_t>(at++), std::move(*part));
            // The old run was destroyed by the erase above. Without a remainder, current stays
            // null and ends the loop, and at steps back to the last part inserted.
            current = nullptr;
            if (after) {
                current = after.get();
                structures.insert(structures.begin() + static_cast<std::ptrdiff_t>(at), std::move(after));
            } else {
                --at;
            }
            restStart = s;
            i = s;
        }
        // Resumes behind the parts just made, so that they are not examined again.
        p = at;
    }
}

} // namespace corvantia
