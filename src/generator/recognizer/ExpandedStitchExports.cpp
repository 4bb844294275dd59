/*
 * Cuts an array of expanded stitches into runs at jumps that are too long to absorb, and feeds the
 * plain stitches of a run to a CStitchRecognizer. Process and Wireframe share one cycle: add
 * points, analyse, emit or count, then reset for the next run. Process builds its result in a
 * separate array and replaces the caller's stitches in one last assignment, so source indices stay
 * valid during the scan. The exports check arguments, turn percentages into factors and catch
 * std::bad_alloc.
 */
#include "generator/recognizer/ExpandedStitchExports.h"

#include "generator/params/AdvColWidthParams.h"
#include "generator/recognizer/StitchRecognizer.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <cmath>
#include <new>

namespace corvantia {

namespace {

constexpr int kJumpFunction = 4;
constexpr int kListHead = 5000;
constexpr int kEndOfDesign = 1009;
constexpr int kPointKind = 2;
/// Marker x of an end-of-design record whose last stitch lies at the origin.
constexpr double kEndsAtOrigin = 20000.0;
/// A jump path shorter than this (38.1 mm) over fewer than this many jump points stays inside its run.
constexpr double kLongestAbsorbedJump = 381.0;
constexpr int kJumpPointsNeverAbsorbed = 3;
/// Moves longer than this (12.7 mm) are split into jumps in the rebuilt stitches.
constexpr double kLongestMove = 127.0;
/// Moves with more pieces than this come from broken coordinates and are left whole.
constexpr double kMostMovePieces = 100000.0;
constexpr double kNeutralPercent = 100.0;
constexpr double kNeutralTolerance = 0.01;

enum class StitchClass { InRun, AfterShortJump, RunEnd };

bool IsJump(const CExpandedPoint& p)
{
    return p.GetFunction() == kJumpFunction;
}

bool IsPlain(const CExpandedPoint& p)
{
    return p.GetFunction() == 0;
}

/// The jump path that starts at jump i: its length from the stitch before it, and the index just past the first
/// stitch after the jumps (or past the end of the array).
struct JumpPath {
    double length = 0.0;
    std::size_t end = 0;
};

// Jumps at 5 and 6 followed by a stitch at 7 give end 8, so the landing stitch is at end - 1. When
// the array ends in jumps, end is its size and end - 1 is itself a jump, which is why both callers
// test that stitch with IsPlain first.
JumpPath MeasureJumps(const ExpandedStitchArray& s, std::size_t i)
{
    JumpPath path;
    path.length = i == 0 ? 0.0 : s[i - 1].GetPoint2D().Distance(s[i].GetPoint2D());
    std::size_t j = i + 1;
    while (j < s.size() && IsJump(s[j - 1])) {
        path.length += s[j - 1].GetPoint2D().Distance(s[j].GetPoint2D());
        ++j;
    }
    path.end = j;
    return path;
}

bool Absorbable(const JumpPath& path, std::size_t i)
{
    // end - 1 - i counts the jumps: i = 5 with end = 8 gives 2, few enough to absorb. A third
    // jump, or a length of exactly 381, is too much.
    return path.length < kLongestAbsorbedJump && static_cast<int>(path.end - 1 - i) < kJumpPointsNeverAbsorbed;
}

CExpandedPoint PlainStitch(double x, double y)
{
    return CExpandedPoint(0, CPoint2D{x, y}, 0);
}

/// The rebuilt stitches: every move longer than the limit is cut into equal pieces by jumps.
ExpandedStitchArray SplitLongMoves(const ExpandedStitchArray& w, bool perAxis)
{
    ExpandedStitchArray out;
    if (w.empty())
        return out;
    out.reserve(w.size());
    out.push_back(w[0]);
    for (std::size_t k = 1; k < w.size(); ++k) {
        const CPoint2D from = w[k - 1].GetPoint2D();
        const CPoint2D move = w[k].GetPoint2D() - from;
        const double d = from.Distance(w[k].GetPoint2D());
        // Tested per axis, a move of (100, 100) stays whole; tested by its length of about 141, it
        // is cut in two.
        const bool tooLong
            = perAxis ? (std::fabs(move.x) > kLongestMove || std::fabs(move.y) > kLongestMove) : d > kLongestMove;
        // A move of 300 gives floor(2.36) + 1 = 3 pieces, so two jumps go in, at one third and two
        // thirds of the way.
        const double pieces = std::floor(d * (1.0 / kLongestMove)) + 1.0;
        // These tests must precede the cast, because converting an infinite, NaN or too large
        // double to int is undefined.
        if (tooLong && std::isfinite(d) && pieces <= kMostMovePieces) {
            const int m = static_cast<int>(pieces);
            for (int p = 1; p < m; ++p)
                out.emplace_back(kJumpFunction, from + move.Scale(static_cast<double>(p) / m), 0);
        }
        out.push_back(w[k]);
    }
    return out;
}

// Walks the nodes of one emit pass up to and including last. In emitMode 2 a node's kind is the
// index of the stitch it replaces, so w keeps its size; otherwise nodes of kind 2 are appended and
// other records are passed over.
void ApplyNodes(const OIOutputStruct* node, const OIOutputStruct* last, int emitMode, ExpandedStitchArray& w)
{
    for (; node; node = node->next) {
        if (emitMode == 2) {
            if (node->kind >= 0 && static_cast<std::size_t>(node->kind) < w.size())
                w[static_cast<std::size_t>(node->kind)] = PlainStitch(node->x, node->y);
        } else if (node->kind == kPointKind) {
            w.push_back(PlainStitch(node->x, node->y));
        }
        if (node == last)
            break;
    }
}

struct ProcessRequest {
    RecognizerValues values;
    int widthMode = 0;
    int* columnCount = nullptr;
    int* fillCount = nullptr;
    double pullPercent = kNeutralPercent;
    double pullOffset = 0.0;

    bool Counting() const { return columnCount && fillCount; }
};

void Process(ExpandedStitchArray& stitches, const ProcessRequest& request)
{
    OIOutputStruct head{0.0, 0.0, kListHead, nullptr};
    OIOutputStruct* tail = &head;
    // The head lives on the stack, so the owner is given only the nodes behind it. It frees them
    // on leaving the function, also when an exception passes through.
    struct ListOwner {
        OIOutputStruct* first;
        ~ListOwner() { FreeOutputList(first); }
    } owner{nullptr};

    const bool widthMode = request.widthMode != 0;
    // Width mode starts from a full copy because nodes overwrite single stitches by index, which
    // keeps the jumps in place. Regenerate mode fills w from empty.
    ExpandedStitchArray w;
    if (widthMode)
        w = stitches;
    CStitchRecognizer recognizer;
    bool atStart = true;
    const std::size_t n = stitches.size();
    // In width mode a pull other than 100 and 0 selects the regenerate analysis, so that fills are
    // looked for too; emitMode depends on widthMode alone.
    const int analysis = (request.pullPercent != kNeutralPercent || request.pullOffset != 0.0)
        ? RecognizerMode::kRegenerate
        : (widthMode ? RecognizerMode::kWidthOnly : RecognizerMode::kRegenerate);
    const int emitMode = widthMode ? 2 : 1;

    for (std::size_t i = 0; i < n; ++i) {
        StitchClass kind = StitchClass::InRun;
        if (IsJump(stitches[i])) {
            kind = StitchClass::RunEnd;
            // Until a first point has been added there is no stitch to jump from, so leading jumps
            // are not absorbed.
            if (!atStart) {
                const JumpPath path = MeasureJumps(stitches, i);
                if (IsPlain(stitches[path.end - 1]) && Absorbable(path, i)) {
                    kind = StitchClass::AfterShortJump;
                    // Moving on to the landing stitch keeps the absorbed jumps out of the
                    // recogniser and, when regenerating, out of w.
                    i = path.end - 1;
                }
            }
        } else if (!IsPlain(stitches[i])) {
            kind = StitchClass::RunEnd;
        }
        const bool afterJump = kind == StitchClass::AfterShortJump;
        // The last stitch of the array falls through even inside a run, since no later stitch
        // would trigger the analysis.
        if (i + 1 < n && kind != StitchClass::RunEnd) {
            recognizer.AddPoint(stitches[i].GetPoint2D(), afterJump, static_cast<int>(i));
            atStart = false;
            continue;
        }
        if (IsPlain(stitches[i]))
            recognizer.AddPoint(stitches[i].GetPoint2D(), afterJump, static_cast<int>(i));
        recognizer.Analyse(analysis);
        if (request.Counting()) {
            recognizer.CountKindStitches(request.columnCount, request.fillCount);
            recognizer.Reset();
            continue;
        }
        OIOutputStruct* last = recognizer.EmitStructures(tail, emitMode, request.values);
        if (!owner.first && head.next)
            owner.first = head.next;
        // tail->next is the first node of this pass, so the nodes have to be applied before tail
        // moves on.
        ApplyNodes(tail->next, last, emitMode, w);
        tail = last;
        recognizer.Reset();
        if (IsJump(stitches[i]) && emitMode == 1) {
            // Regenerating copies these jumps with only their positions scaled. The step back
            // afterwards lets the outer loop's increment land on the first stitch after them.
            for (; i < n && IsJump(stitches[i]); ++i) {
                CExpandedPoint jump = stitches[i];
                jump.SetPoint2D({jump.GetX2D() * request.values.scaleX, jump.GetY2D() * request.values.scaleY});
                w.push_back(jump);
            }
            --i;
        }
    }
    if (request.Counting())
        return;
    stitches = SplitLongMoves(w, widthMode);
}

bool RoundsToOrigin(const CExpandedPoint& p)
{
    const IntPoint r = p.GetPoint();
    return r.x == 0 && r.y == 0;
}

OIOutputStruct* AppendRounded(OIOutputStruct* tail, const CExpandedPoint& p)
{
    const IntPoint r = p.GetPoint();
    return AppendOutputNode(tail, r.x, r.y, kPointKind);
}

// Unlike Process, this scan skips a stitch that is neither plain nor a jump without ending the
// run, unless a jump path lands on it. It also lets a short leading jump be absorbed.
OIOutputStruct* Wireframe(const ExpandedStitchArray& stitches, OIOutputStruct* head)
{
    const RecognizerValues neutral;
    CStitchRecognizer recognizer;
    OIOutputStruct* tail = head;
    auto endRun = [&] {
        recognizer.Analyse(RecognizerMode::kWireframe);
        tail = recognizer.EmitStructures(tail, RecognizerMode::kWireframe, neutral);
        recognizer.Reset();
    };
    const std::size_t n = stitches.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t begin = i;
        StitchClass kind = StitchClass::InRun;
        if (IsJump(stitches[i])) {
            const JumpPath path = MeasureJumps(stitches, i);
            if (!IsPlain(stitches[path.end - 1])) {
                kind = StitchClass::RunEnd;
                i = path.end - 1;
            } else if (Absorbable(path, i)) {
                kind = StitchClass::AfterShortJump;
                i = path.end - 1;
            } else {
                kind = StitchClass::RunEnd;
                // Stopping on the last jump, one before the landing stitch, lets the next pass add
                // that stitch as the first of a new run.
                i = path.end - 2;
            }
        }
        if (IsJump(stitches[i]) || kind == StitchClass::RunEnd) {
            endRun();
            // Holds only when a jump path reaches the end of the array; an array ending in a plain
            // stitch after a run gets no end record. The two points are the path's first jump and
            // its last stitch, the same one for a single trailing jump.
            if (i + 1 == n) {
                const bool origin = RoundsToOrigin(stitches[i]);
                tail = AppendOutputNode(tail, origin ? kEndsAtOrigin : 0.0, 0.0, kEndOfDesign);
                if (!origin) {
                    tail = AppendRounded(tail, stitches[begin]);
                    tail = AppendRounded(tail, stitches[i]);
                }
            }
        } else if (IsPlain(stitches[i])) {
            recognizer.AddPoint(stitches[i].GetPoint2D(), kind == StitchClass::AfterShortJump, static_cast<int>(i));
        }
    }
    endRun();
    return head;
}

} // namespace

extern "C" OIOutputStruct* ConvertExpandedToWireframe(const ExpandedStitchArray* stitches)
{
    // Declared outside the try so that, if memory runs out once the head exists, the nodes linked
    // so far are still returned.
    OIOutputStruct* head = nullptr;
    try {
        head = AppendOutputNode(nullptr, 0.0, 0.0, kListHead);
        if (stitches)
            Wireframe(*stitches, head);
    } catch (const std::bad_alloc&) {
    }
    return head;
}

extern "C" void ProcessExpandedStitches(ExpandedStitchArray* stitches, double columnDensity, double fillDensity,
    double runStitchFactor, double fillStitchLengthFactor, double scaleX, double scaleY, int widthMode,
    double widthPercentX, double widthPercentY, double widthOffsetX, double widthOffsetY, int* columnCount,
    int* fillCount, double minimumWidth, const CAdvColWidthParams* widthTable, double pullPercent, double pullOffset)
{
    if (!stitches)
        return;
    // Factors that are not finite positive numbers, or widths that are not finite, ask for nothing that can be
    // stitched: the stitches stay as they are.
    const bool counting = columnCount && fillCount;
    // The finite test is needed beside the sign test because NaN <= 0 is false.
    if (!counting && widthMode == 0) {
        for (double factor : {columnDensity, fillDensity, runStitchFactor, fillStitchLengthFactor, scaleX, scaleY})
            if (!std::isfinite(factor) || factor <= 0.0)
                return;
    }
    if (!counting && widthMode != 0) {
        for (double value :
            {widthPercentX, widthPercentY, widthOffsetX, widthOffsetY, minimumWidth, pullPercent, pullOffset})
            if (!std::isfinite(value))
                return;
    }
    ProcessRequest request;
    RecognizerValues& v = request.values;
    v.fillDensity = fillDensity / 100.0;
    v.columnDensity = columnDensity / 100.0;
    v.runStitchFactor = runStitchFactor / 100.0;
    v.fillLength = fillStitchLengthFactor / 100.0;
    v.scaleX = scaleX;
    v.scaleY = scaleY;
    v.percentX = widthPercentX / 100.0;
    v.percentY = widthPercentY / 100.0;
    v.offsetX = widthOffsetX;
    v.offsetY = widthOffsetY;
    v.minimumWidth = minimumWidth;
    v.table = widthTable;
    v.pullFactor = pullPercent / 100.0;
    v.pullOffset = pullOffset;
    request.widthMode = widthMode;
    request.columnCount = columnCount;
    request.fillCount = fillCount;
    // The raw percentage is kept beside the factor because Process compares it with exactly 100 to
    // choose the analysis.
    request.pullPercent = pullPercent;
    request.pullOffset = pullOffset;
    try {
        Process(*stitches, request);
    } catch (const std::bad_alloc&) {
        // The stitches are only replaced once the whole rebuild has succeeded.
    }
}

extern "C" void ChangeExpandedColumnWidth(ExpandedStitchArray* stitches, double widthPercentX, double widthPercentY,
    double widthOffsetX, double widthOffsetY, double minimumWidth, const CAdvColWidthParams* widthTable,
    double pullPercent, double pullOffset)
{
    // Width values closer than 0.01 to neutral count as unchanged: 100.005 percent is ignored,
    // 100.02 is not. The pull values are compared exactly, as in Process.
    const bool changes = std::fabs(widthPercentX - kNeutralPercent) >= kNeutralTolerance
        || std::fabs(widthPercentY - kNeutralPercent) >= kNeutralTolerance
        || std::fabs(widthOffsetX) >= kNeutralTolerance || std::fabs(widthOffsetY) >= kNeutralTolerance
        || std::fabs(minimumWidth) >= kNeutralTolerance || (widthTable && widthTable->m_nPreset != 0)
        || pullPercent != kNeutralPercent || pullOffset != 0.0;
    if (!changes)
        return;
    ProcessExpandedStitches(stitches, kNeutralPercent, kNeutralPercent, kNeutralPercent, kNeutralPercent, 1.0, 1.0, 1,
        widthPercentX, widthPercentY, widthOffsetX, widthOffsetY, nullptr, nullptr, minimumWidth, widthTable,
        pullPercent, pullOffset);
}

} // namespace corvantia
