/*
 * Decides whether a group of records belongs to a zigzag, a flat run or neither, and sets the
 * codes its stitches are written with. Classify runs Verdict over a group and the four after it;
 * Verdict takes turns and averages from WindowFor and asks PassesZigzagTest and IsFlat. Reset has
 * to come first, since it supplies the context that holds the limits. The context also carries the
 * hysteresis from one verdict to the next, so the order in which groups are judged can change the
 * result.
 */
#include "tools/shcoptimiser/borestitch/StitchClassifier.h"

#include "tools/shcoptimiser/records/ShcRecord.h"

#include <array>
#include <cmath>
#include <numbers>

namespace corvantia::shcopt {

namespace {

constexpr double kPi = std::numbers::pi;
/// Turns this close to a half turn count towards a clean zigzag in the scores.
constexpr double kFiveDegrees = 0.0872665;
constexpr double kCleanShare = 5.0;
constexpr int kPassingScore = 90;
constexpr int kLookAhead = 4;
/// The weights of the smoothed average length over the seven groups around one.
constexpr std::array<double, 7> kSmoothing = {1, 2, 3, 4, 3, 2, 1};
constexpr double kSmoothingSum = 16.0;

bool NearHalfTurn(double turn, double tolerance)
{
    return std::abs(std::abs(turn) - kPi) <= tolerance;
}

int MovementCount(const GroupEntry& group, const RecordRing& records)
{
    int count = 0;
    for (int i = 0; i < group.count; ++i)
        if (records[group.firstRecord + i].code <= code::kSuspension)
            ++count;
    return count;
}

} // namespace

struct StitchClassifier::Window {
    std::array<double, 4> turns{};
    double average = 0.0;
    double smoothed = 0.0;
};

void StitchClassifier::Reset(ShcOptContext& context)
{
    m_context = &context;
    context.hysteresisStep = context.hysteresis;
}

// kStill and kGefl are kinds of groups; a record gets kStitch or kQuickStitch in their place.
int StitchClassifier::WorkingCodeOf(int kind)
{
    if (kind == code::kStill)
        return code::kStitch;
    if (kind == code::kGefl)
        return code::kQuickStitch;
    return kind;
}

StitchClassifier::Window StitchClassifier::WindowFor(
    const GroupRing& groups, std::int64_t h, std::int64_t lastRead) const
{
    // Groups before the pass's first and after the last read count as zeros.
    const auto exists = [&](std::int64_t n) { return n >= m_firstGroup && n <= lastRead; };
    Window w;
    for (int i = 0; i < 4; ++i)
        w.turns[static_cast<std::size_t>(i)] = exists(h - i) ? groups[h - i].turn : 0.0;
    w.average = exists(h) ? groups[h].averageSquaredLength : 0.0;
    double sum = 0.0;
    for (int i = -3; i <= 3; ++i)
        if (exists(h + i))
            sum += kSmoothing[static_cast<std::size_t>(i + 3)] * groups[h + i].averageSquaredLength;
    // The divisor stays 16 even where groups are missing: at the first group, with averages of 400
    // throughout, the sum is 400 * (4 + 3 + 2 + 1) and the result 250.
    w.smoothed = sum / kSmoothingSum;
    return w;
}

bool PassesZigzagTest(const std::array<double, 4>& tn, double a, double s, double t, double near)
{
    const auto clean = [&](std::initializer_list<int> named) {
        for (int i : named)
            if (NearHalfTurn(tn[static_cast<std::size_t>(i)], near / kCleanShare))
                return false;
        return true;
    };
    if (0.5 * s < a && a <= 1.5 * s) {
        if (tn[0] > t && tn[1] < -t && tn[2] > t && tn[3] < -t && clean({0, 1, 2, 3}))
            return true;
        // Lets the three older turns decide when the newest is no clear positive turn. That covers
        // the mirrored zigzag too, whose signs from the newest on are -, +, -, +.
        const bool firstUnclear = !(tn[0] > t) || NearHalfTurn(tn[0], near / kCleanShare);
        if (firstUnclear && tn[1] > t && tn[2] < -t && tn[3] > t && clean({1, 2, 3}))
            return true;
    }
    int plus = 0;
    int minus = 0;
    const auto both = [&](int points) {
        plus += points;
        minus += points;
    };
    if (0.5 * s < a && a < 1.5 * s)
        both(21);
    // Holds when the older turn of each pair partly cancels the newer: 2.5 and -2.4 leave 0.1.
    if (std::abs(tn[0]) > std::abs(tn[0] + tn[1]) && std::abs(tn[2]) > std::abs(tn[2] + tn[3]))
        both(21);
    for (int i = 0; i < 3; ++i)
        if (NearHalfTurn(tn[static_cast<std::size_t>(i)], near)
            && NearHalfTurn(tn[static_cast<std::size_t>(i + 1)], near))
            both(-20);
    for (int i = 0; i < 4; ++i) {
        const double turn = tn[static_cast<std::size_t>(i)];
        const bool even = i % 2 == 0;
        const auto score = [&](bool expectPositive) {
            if (expectPositive ? turn > t : turn < -t)
                return 20;
            return NearHalfTurn(turn, kFiveDegrees) ? 10 : 0;
        };
        plus += score(even);
        minus += score(!even);
    }
    // Four alternating turns give 80, which is not enough alone; one of the 21-point tests lifts
    // them to 101, and one pair of near half turns then drops them to 81.
    return plus > kPassingScore || minus > kPassingScore;
}

bool StitchClassifier::IsFlat(const GroupEntry& group, const RecordRing& records, int movements) const
{
    int sharpChanges = 0;
    bool seenFirst = false;
    double previousTurn = 0.0;
    for (int i = 0; i < group.count; ++i) {
        const RingEntry& entry = records[group.firstRecord + i];
        if (entry.code > code::kSuspension)
            continue;
        // The first movement's turn leads into the group, so it escapes the limit and serves just
        // for comparison with the second.
        if (seenFirst) {
            if (std::abs(entry.turn) > m_context->flatnessTurnLimit)
                return false;
            if (std::abs(entry.turn - previousTurn) > m_context->flatnessTurnChangeLimit)
                ++sharpChanges;
        }
        seenFirst = true;
        previousTurn = entry.turn;
    }
    // Whole-number division: up to four movements allow no sharp change, five allow one.
    return sharpChanges <= movements / 5;
}

void StitchClassifier::Verdict(GroupRing& groups, const RecordRing& records, std::int64_t h, std::int64_t lastRead)
{
    if (h > lastRead)
        return;
    GroupEntry& group = groups[h];
    const Window w = WindowFor(groups, h, lastRead);
    const int n = MovementCount(group, records);
    const auto quick = [&] {
        // When this fails, the group keeps the kind it already had.
        if (n > m_context->qstiMoveCount && IsFlat(group, records, n))
            group.kind = code::kQuickStitch;
    };
    const double t0 = std::abs(w.turns[0]);
    const bool zigzag = t0 > m_context->zigzagTurnLimit
        && PassesZigzagTest(w.turns, w.average, w.smoothed, m_context->zigzagTurnLimit, m_context->nearPiTolerance);
    if (!zigzag) {
        quick();
        return;
    }
    if (std::abs(t0 - std::abs(w.turns[1])) >= m_context->turnChangeLimit) {
        quick();
        return;
    }
    if (n > m_context->geflMoveCount) {
        group.kind = code::kGefl;
    } else if (m_context->longStitchLimit + m_context->hysteresis >= w.smoothed) {
        group.kind = code::kStill;
        // With a limit of 400 and a step of 6.25, a smoothed value counts as short up to 406.25
        // after a short group, but only up to 393.75 after a long one, so values near the limit
        // don't flip the kind.
        m_context->hysteresis = m_context->hysteresisStep;
    } else {
        group.kind = code::kBoreStitch;
        m_context->hysteresis = -m_context->hysteresisStep;
    }
}

void StitchClassifier::Classify(GroupRing& groups, RecordRing& records, std::int64_t g, std::int64_t lastRead)
{
    for (std::int64_t h = g; h <= g + kLookAhead; ++h)
        Verdict(groups, records, h, lastRead);
    // Gives the group that enters the look-ahead next a plain stitch kind, which stays if its
    // verdicts settle nothing.
    if (g + kLookAhead + 1 <= lastRead)
        groups[g + kLookAhead + 1].kind = code::kStitch;
    // Judges the same groups backwards, so that group g comes last and starts from the hysteresis
    // its successors left.
    for (std::int64_t h = g + kLookAhead; h >= g; --h)
        Verdict(groups, records, h, lastRead);
    const GroupEntry& group = groups[g];
    for (int i = 0; i < group.count; ++i) {
        RingEntry& entry = records[group.firstRecord + i];
        const bool stitch
            = entry.code == code::kStitch || entry.code == code::kBoreStitch || entry.code == code::kQuickStitch;
        entry.working = stitch ? WorkingCodeOf(group.kind) : entry.code;
    }
}

} // namespace corvantia::shcopt
