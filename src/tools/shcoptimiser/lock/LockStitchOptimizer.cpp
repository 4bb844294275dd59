/*
 * Holds what both lock passes share: loading the pattern, finding the design blocks and the
 * editing steps on the record list. A derived Run sets the file, scale and limits and then calls
 * Run here, which marks the excluded records of a design block and lets the derived ScanRegion
 * edit it. The records live in a std::list because positions such as the block ends, sites and
 * markers are kept while others are inserted and erased around them. The editing helpers answer
 * displacements, which the derived classes add up and give to a later or earlier movement.
 */
#include "tools/shcoptimiser/lock/LockStitchOptimizer.h"

#include "tools/shcoptimiser/lock/LockRecords.h"

#include "platform/serial/TextCodec.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

namespace corvantia::shcopt {

namespace {

constexpr std::size_t kPatternFileBytes = 1023;
constexpr std::size_t kMostPatternPoints = 100;
constexpr int kFailed = -1;
/// The needle table is read for needle patterns 0 to 255.
constexpr int kNeedleTableSize = 256;

// Pragmas that steer where lock blocks may go.
constexpr int kResume = 90;
constexpr int kSuspend = 91;
constexpr int kProtectNextMove = 92;

/// Reads one decimal integer at `at`, moving past it; false when none stands there.
bool ReadInteger(const std::string& line, std::size_t& at, long& value)
{
    if (at >= line.size())
        return false;
    const char* start = line.c_str() + at;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(start, &end, 10);
    // strtol would skip a leading blank and accept a plus sign, so both are ruled out here, while
    // a minus sign is taken. Overflow shows in errno, which is why it is cleared before the call.
    // On failure `at` stays where it was.
    if (end == start || errno != 0 || *start == ' ' || *start == '+')
        return false;
    at += static_cast<std::size_t>(end - start);
    return true;
}

} // namespace

std::vector<StitchVector> ReadLockPattern(const std::filesystem::path& path, double scale)
{
    std::vector<StitchVector> points;
    std::ifstream in(path);
    if (!in)
        return points;
    std::string text(kPatternFileBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    std::size_t lineStart = 0;
    while (lineStart < text.size() && points.size() < kMostPatternPoints) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        std::string line = text.substr(lineStart, lineEnd - lineStart);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lineStart = lineEnd + 1;
        std::size_t at = 0;
        long first = 0;
        long second = 0;
        // The first line without two integers separated by spaces ends the reading, a blank line
        // included; the points before it are kept.
        if (!ReadInteger(line, at, first) || at >= line.size() || line[at] != ' ')
            break;
        while (at < line.size() && line[at] == ' ')
            ++at;
        if (!ReadInteger(line, at, second))
            break;
        // The fraction is cut before the value narrows to 16 bits: 15 and -7 at scale 0.5 give 7
        // and -3.
        points.push_back({static_cast<std::int16_t>(static_cast<long>(first * scale)),
            static_cast<std::int16_t>(static_cast<long>(second * scale))});
    }
    return points;
}

SC_LockStitchOptimizer::SC_LockStitchOptimizer(const std::vector<ShcRecord>& input)
{
    for (const ShcRecord& record : input)
        m_entries.emplace_back(record.Code(), record.Dx(), record.Dy());
    m_blockStart = m_blockEnd = m_entries.end();
}

void SC_LockStitchOptimizer::WriteTo(std::vector<ShcRecord>& output) const
{
    // Negative displacements leave as their 16-bit pattern, -5 as 65531.
    for (const SC_ShcEntry& entry : m_entries)
        output.emplace_back(
            entry.code, static_cast<std::uint16_t>(entry.first), static_cast<std::uint16_t>(entry.second));
}

void SC_LockStitchOptimizer::SetPatternFile(const std::uint16_t* wide, std::size_t length)
{
    std::u16string text;
    // The array needs no terminating zero, since `length` also ends the copy.
    for (std::size_t i = 0; i < length && wide[i] != 0; ++i)
        text.push_back(static_cast<char16_t>(wide[i]));
    m_patternFile = Utf16ToUtf8(text);
}

int SC_LockStitchOptimizer::Run(const ShcOptContext& context)
{
    m_context = &context;
    m_skipBlockEnds = context.lockSkipBlockEnds != 0;
    m_pattern = ReadLockPattern(m_patternFile, m_scale);
    if (m_pattern.empty())
        return kFailed;
    for (Position at = m_entries.begin();;) {
        // An end record standing where the search for a design record starts is a failure; running
        // out of records during that search is the normal finish.
        if (at != m_entries.end() && at->code == code::kEnd)
            return kFailed;
        while (at != m_entries.end() && at->code != code::kDesign)
            ++at;
        if (at == m_entries.end())
            return 0;
        m_blockStart = at;
        while (at != m_entries.end() && at->code != code::kEnd)
            ++at;
        if (at == m_entries.end())
            return kFailed;
        m_blockEnd = at;
        // Marking comes before the scan, which reads the flags while it inserts records; inserted
        // ones start out not excluded.
        MarkExclusions();
        if (ScanRegion() != 0)
            return kFailed;
        // A block must be followed by a further record.
        at = std::next(m_blockEnd);
        if (at == m_entries.end())
            return kFailed;
    }
}

void SC_LockStitchOptimizer::MarkExclusions()
{
    bool suspended = false;
    bool protect = false;
    bool moveSeen = false;
    bool stitchSeen = false;
    std::uint8_t tableByte = 0;
    for (Position at = std::next(m_blockStart); at != m_blockEnd; ++at) {
        const int recordCode = at->code;
        if (recordCode == code::kMove || recordCode == code::kSuspension) {
            if (protect) {
                if (stitchSeen)
                    protect = moveSeen = stitchSeen = false;
                else
                    moveSeen = true;
            }
        } else if (IsStitchCode(recordCode) || recordCode == code::kSpeed || recordCode == code::kBoreSize
            || recordCode == code::kNeedlePosition) {
            if (protect) {
                if (moveSeen) {
                    stitchSeen = true;
                    moveSeen = false;
                } else if (stitchSeen) {
                    protect = moveSeen = stitchSeen = false;
                }
            }
            if (recordCode == code::kNeedlePosition && m_context->lockNeedleTable) {
                // The unsigned cast turns a negative number into a large one, so -1 becomes 65535,
                // falls outside the table and excludes nothing.
                const auto pattern = static_cast<std::uint16_t>(at->first);
                tableByte = pattern < kNeedleTableSize ? m_context->lockNeedleTable[pattern] : 0;
            }
        } else if (recordCode == code::kPragma) {
            if (at->first == kResume)
                suspended = false;
            else if (at->first == kSuspend)
                suspended = true;
            else if (at->first == kProtectNextMove)
                protect = true;
        }
        at->excluded = suspended || protect || tableByte != 0;
    }
}

Position SC_LockStitchOptimizer::InsertStitches(Position before, int count, int code)
{
    // With a count of zero or less nothing is inserted and the answer is `before` itself.
    Position first = before;
    for (int i = 0; i < count; ++i) {
        const Position inserted = m_entries.insert(before, SC_ShcEntry(code, 0, 0));
        if (i == 0)
            first = inserted;
    }
    return first;
}

StitchVector SC_LockStitchOptimizer::RemoveStitches(Position before, int count)
{
    // Stitches taken out keep their displacement in the sum, even when the block's start ends the walk early, so
    // that nothing after them moves.
    StitchVector sum;
    Position at = before;
    while (count > 0 && at != m_blockStart && at != m_entries.begin()) {
        --at;
        if (at == m_blockStart)
            break;
        if (IsStitchCode(at->code)) {
            sum = Plus(sum, at->Vector());
            // The erase answers the following entry, so the next step back reaches the one before
            // the removed stitch. Markers on the way are passed and kept, so a caller must not ask
            // for more stitches than its block holds.
            at = m_entries.erase(at);
            --count;
        }
    }
    return sum;
}

StitchVector SC_LockStitchOptimizer::ApplyPattern(Position blockStart, Position blockEnd)
{
    StitchVector replaced;
    StitchVector placed;
    std::size_t k = 0;
    for (Position at = blockStart; at != blockEnd && at != m_entries.end(); ++at) {
        if (!IsStitchCode(at->code) || k >= m_pattern.size())
            continue;
        replaced = Plus(replaced, at->Vector());
        at->SetVector(m_pattern[k]);
        placed = Plus(placed, m_pattern[k]);
        ++k;
    }
    // Stitches of (30, 0) and (20, 5) that take the points (4, 0) and (6, 0) lose (50, 5) and gain
    // (10, 0); the answer (40, 5) is what another movement has to make up.
    return Minus(replaced, placed);
}

SC_LockStitchOptimizer::SiteRun SC_LockStitchOptimizer::ReadSiteRun(
    Position at, Position stop, bool forward, std::int16_t ownMarker, std::int16_t otherMarker) const
{
    SiteRun run{0, stop};
    bool stitches = false;
    for (Position p = at; p != stop; forward ? ++p : --p) {
        const int recordCode = p->code;
        if (IsStitchCode(recordCode)) {
            ++run.stitches;
            stitches = true;
            // Callers only need to know whether the minimum is reached and whether a marker is
            // near. With a minimum of 4 and reuse 2 the reading ends at the fifth stitch, and a
            // marker beyond it is not found.
            if (run.stitches > m_minStitches && run.stitches > m_reuse)
                break;
        } else if (IsMoveRecord(recordCode)) {
            if (stitches)
                break;
        } else if (IsBoreCode(recordCode)) {
            break;
        } else if (recordCode == code::kPragma) {
            if (p->first == ownMarker) {
                run.existing = p;
                break;
            }
            if (p->first == otherMarker)
                break;
            stitches = true;
        }
    }
    return run;
}

} // namespace corvantia::shcopt
