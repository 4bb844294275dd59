#include "designlib/shc/NeedleExpansion.h"

#include "formats/schiffli/SchiffliRecords.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/ExpandedFilter.h"
#include "objects/core/design/Design.h"
#include "objects/functions/Borer.h"

#include <algorithm>
#include <fstream>

namespace corvantia::designlib {

namespace {

constexpr std::size_t kRecordSize = 5;
constexpr std::size_t kSideRecordSize = 128;
constexpr std::size_t kCountBytes = 2;
constexpr int kBitsPerByte = 8;
/// The bitmap of a side file record has room for this many needles.
constexpr int kMostNeedles = 1008;
constexpr int kMoveFunction = 4;
/// Regenerating a borer makes its stitches.
constexpr int kRegenerate = 1;

/// Reads the side file's records in order, numbered from 0, until `visit` answers false.
template <class Visit> bool ForEachSideRecord(const std::filesystem::path& sideFile, Visit visit)
{
    std::ifstream in(sideFile, std::ios::binary);
    if (!in)
        return false;
    std::uint8_t record[kSideRecordSize];
    for (int number = 0; in.read(reinterpret_cast<char*>(record), kSideRecordSize); ++number) {
        if (!visit(number, record))
            break;
    }
    return true;
}

/// A record's needle count; counts beyond what its bitmap can mark count as that many.
int CountOf(const std::uint8_t* record)
{
    return std::min((record[0] << 8) | record[1], kMostNeedles);
}

/// Moves the position by the run's steps, once, and lays each point down.
void DrawCopy(const std::vector<CExpandedPoint>& run, std::vector<CExpandedPoint>& converted, CDesign& group,
    NeedlePosition& position, bool bore, int boreWidth)
{
    for (const CExpandedPoint& point : run) {
        position.x += static_cast<std::int16_t>(point.GetPoint().x);
        position.y += static_cast<std::int16_t>(point.GetPoint().y);
        const CPoint2D at(position.x, position.y);
        if (!bore) {
            converted.emplace_back(point.GetFunctionCode(), at);
            continue;
        }
        auto borer = std::make_unique<CBorer>();
        borer->SetCenter(at.x, at.y);
        borer->SetWidth(boreWidth);
        borer->GenerateStitches(kRegenerate);
        group.AddChild(std::move(borer));
    }
}

void Convert(std::vector<CExpandedPoint>& converted, CDesign& group)
{
    if (converted.empty())
        return;
    CExpToWf().Convert(converted, group, false);
    converted.clear();
}

/// A copy that starts elsewhere than the needle stands need not travel there: a move that ends the group's last
/// stitch object goes.
void DropTrailingMove(CDesign& group)
{
    for (int i = group.GetChildCount() - 1; i >= 0; --i) {
        auto* stitches = dynamic_cast<CExpStitch*>(group.GetChild(i));
        if (!stitches)
            continue;
        auto& points = stitches->m_stitches;
        if (points.empty() || points.back().GetFunctionCode() != kMoveFunction)
            return;
        if (points.size() == 1)
            group.TakeChild(stitches);
        else
            points.pop_back();
        return;
    }
}

void MoveByNeedles(NeedlePosition& position, int needles)
{
    position.x += kNeedleSpacing * needles;
}

} // namespace

std::optional<int> FindWidestPattern(const std::vector<std::uint8_t>& program, const std::filesystem::path& sideFile)
{
    if (program.empty())
        return std::nullopt;
    std::vector<int> selected;
    for (std::size_t at = 0; at + kRecordSize <= program.size(); at += kRecordSize) {
        if (program[at] == schiffli::record::kNeedlePattern)
            selected.push_back((program[at + 1] << 8) | program[at + 2]);
    }
    int widest = 0;
    const bool read = ForEachSideRecord(sideFile, [&](int number, const std::uint8_t* record) {
        if (std::find(selected.begin(), selected.end(), number) != selected.end())
            widest = std::max(widest, CountOf(record));
        return true;
    });
    if (!read)
        return std::nullopt;
    return widest;
}

std::optional<NeedlePattern> ReadNeedlePattern(const std::filesystem::path& sideFile, int number, int widest)
{
    NeedlePattern pattern;
    bool zeroCount = false;
    const bool read = ForEachSideRecord(sideFile, [&](int index, const std::uint8_t* record) {
        if (index < number)
            return true;
        const int count = CountOf(record);
        if (count == 0) {
            zeroCount = true;
            return false;
        }
        pattern.count = count;
        for (int needle = 0; needle < count; ++needle) {
            if (record[kCountBytes + needle / kBitsPerByte] & (1u << (needle % kBitsPerByte)))
                pattern.needles.push_back(needle + 1);
        }
        return false;
    });
    if (!read || zeroCount)
        return std::nullopt;
    if (number != 0 && pattern.count != 0)
        pattern.repeats = widest / pattern.count;
    return pattern;
}

void EmitStitchRun(std::vector<CExpandedPoint>& run, std::vector<CExpandedPoint>& converted, CDesign& group,
    NeedleState& state, NeedlePosition& position, bool bore, int boreWidth)
{
    const std::vector<int>& needles = state.activeNeedles;
    const std::size_t n = needles.size();
    const int repeats = state.repeats;
    const int first = n > 0 ? needles.front() : state.firstNeedle;
    const int shift = state.noPattern ? state.needleOffset : first - state.previousNeedle;

    if (n == 0 || (n == 1 && repeats <= 1)) {
        int single = 0;
        if (state.noPattern)
            single = state.needleOffset;
        else if (n == 1 && state.offsetSet)
            single = first - state.previousNeedle;
        if (single != 0)
            DropTrailingMove(group);
        MoveByNeedles(position, single);
        DrawCopy(run, converted, group, position, bore, boreWidth);
        Convert(converted, group);
        state.previousNeedle = n == 1 ? first : state.firstNeedle;
    } else if (repeats <= 1) {
        MoveByNeedles(position, shift);
        for (std::size_t i = 0; i < n; ++i) {
            const NeedlePosition start = position;
            DrawCopy(run, converted, group, position, bore, boreWidth);
            Convert(converted, group);
            state.previousNeedle = needles[i];
            if (i + 1 < n) {
                position = start;
                MoveByNeedles(position, needles[i + 1] - needles[i]);
            }
        }
    } else if (n == 1) {
        MoveByNeedles(position, shift);
        int needle = first;
        for (int r = 1; r <= repeats; ++r) {
            const NeedlePosition start = position;
            DrawCopy(run, converted, group, position, bore, boreWidth);
            Convert(converted, group);
            state.previousNeedle = needle;
            needle += state.patternCount;
            if (r != repeats) {
                position = start;
                MoveByNeedles(position, state.patternCount);
            }
        }
    } else {
        MoveByNeedles(position, shift);
        const NeedlePosition start = position;
        for (int r = 1; r <= repeats; ++r) {
            for (const int needle : needles) {
                const int number = needle + (r - 1) * state.patternCount;
                position = start;
                MoveByNeedles(position, number - first);
                DrawCopy(run, converted, group, position, bore, boreWidth);
                state.previousNeedle = number;
            }
            Convert(converted, group);
        }
    }
    run.clear();
    converted.clear();
    state.needleOffset = 0;
}

} // namespace corvantia::designlib
