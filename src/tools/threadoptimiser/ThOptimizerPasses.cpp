#include "tools/threadoptimiser/ThOptimizer.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

namespace corvantia::thopti {

namespace {

/// Pragma numbers (byte 3 of a pragma record) that steer the optimiser.
constexpr int kResumePragma = 90;
constexpr int kSuspendPragma = 91;
constexpr int kExcludePragma = 92;
// Written at the start of a stretch. Older ones in the cleaned span are deleted first, so that
// optimising a pattern again does not pile them up.
constexpr int kStretchPragma = 97;
/// The restore values used when the stitch run before a move sets none: 100 % thread feed, and 100 % speed as
/// 10000 = 39 * 256 + 16.
constexpr int kDefaultTh = 100;
constexpr std::uint8_t kDefaultPsHigh = 39;
constexpr std::uint8_t kDefaultPsLow = 16;
constexpr int kPercentScale = 100;

// The argument check's ranges and the substitutes it puts in place of values outside them.
constexpr int kMostTh = 255;
constexpr int kMostPercent = 100;
constexpr int kMostRange = 50;
constexpr int kThSubstitute = 100;
constexpr int kPsSubstitute = 85;
constexpr int kPragmaSubstitute = 97;
constexpr int kRangeSubstitute = 25;
// Fits any enableRange from 2 up; enableRange itself is never replaced.
constexpr int kRangeOverEnableSubstitute = 1;
constexpr int kStitchTypeSubstitute = 1;
// The bore codes 2 and 3 and the suspension, 8, are refused as a stitch type.
constexpr std::array kStitchTypes = {0, 1, 4, 5, 6, 7};

// These stitches count towards enableRange, and they alone are retyped in a stretch.
bool IsCountedStitch(int code)
{
    return code == code::kStitch || code == code::kBoreStitch || code == code::kQuickStitch;
}

// Measures the length of the stretch. In TH mode a sequin or marker stitch restarts the count, so
// the stretch of an optimised move never reaches back to one; the two extra codes matter in PS
// mode, where each takes up a place in the stretch.
bool IsRangeStitch(int code)
{
    return IsCountedStitch(code) || code == code::kSequinStitch || code == code::kMarkerStitch;
}

int PragmaNumber(const ThWorkRecord& record)
{
    return record.bytes[2];
}

const char* StitchName(int stitchType)
{
    switch (stitchType) {
    case code::kStitch:
        return "STI";
    case code::kBoreStitch:
        return "BSTI";
    case code::kQuickStitch:
        return "QSTI";
    case code::kSequinStitch:
        return "SSTI";
    case code::kMarkerStitch:
        return "DSTI";
    default:
        return " nicht aktiv";
    }
}

const char* Activity(std::uint8_t on)
{
    return on ? ", aktiv " : ", nicht aktiv ";
}

/// Walks back from the element before `from` and answers the element at which `count` records that the test picks
/// have been passed; `from` itself when no record is to be counted, and the chain's first element when the chain
/// ends first.
template <class Pick> WorkChain::iterator CountBack(WorkChain& chain, WorkChain::iterator from, int count, Pick pick)
{
    // With stitches A, B, C, a thread feed, stitch D and then the move, a count of 2 passes D,
    // skips the feed and stops on C.
    WorkChain::iterator at = from;
    int seen = 0;
    while (seen < count && at != chain.begin()) {
        --at;
        if (pick(at->Code()))
            ++seen;
    }
    return at;
}

} // namespace

void CThOptimizer::OpenLog()
{
    // A log that is already open has its heading; going on would write it twice.
    if (m_log.IsOpen())
        return;
    // The heading is written before the argument check, so it shows the parameters as given, not
    // their substitutes.
    m_log.Open(LogPath());
    const ThOptiParams& p = m_params;
    m_log << "**************************************\n"
          << "**** TH-Optimierer by Marwen-Tosk ****\n"
          << "**************************************\n";
    m_log << "\nOptimiertes File: " << m_inputPath.string();
    m_log << "\nThWert: " << p.thValue << Activity(p.enableTh);
    m_log << "\nPsWert: " << p.psValue << Activity(p.enablePs);
    m_log << "\nPragma: " << p.pragmaValue << Activity(p.enablePragma);
    m_log << "\nStichart: " << StitchName(p.stitchType) << Activity(p.enableStitchType);
    m_log << "\nFreigabebereich: " << p.enableRange << "\nOptimierungsbereich: " << p.range << "\n\n";
}

void CThOptimizer::ChooseMode()
{
    m_log << "Detected Mode: ";
    if (m_params.enablePs && !m_params.enableTh && !m_params.enableStitchType) {
        m_mode = Mode::PS_OPTIMIZER;
        m_log << "PS_OPTIMIZER \n\n";
    } else {
        m_mode = Mode::TH_OPTIMIZER;
        m_log << "TH_OPTIMIZER \n\n";
    }
}

bool CThOptimizer::CheckArguments()
{
    m_log << "Begin: checke Argumente\n ...";
    // A reference, so substitutes stay in the parameters after the run has failed, and a later run
    // starts from them.
    ThOptiParams& p = m_params;
    bool valid = true;
    // Does not stop the check: the remaining fields are still tested, logged and replaced in the
    // same call.
    const auto fail = [&](const char* text, std::int32_t& field, int substitute) {
        m_log << text;
        field = substitute;
        valid = false;
    };
    if (p.checkFile && !std::ifstream(m_inputPath, std::ios::binary)) {
        m_log << "Fehler: Dateiname oder Pfad des Inputfile fehlerhaft, "
              << "Fehler: Dateiname oder Pfad des Outputfile fehlerhaft, ";
        valid = false;
    }
    if (p.thValue < 0 || p.thValue > kMostTh)
        fail("Fehler: TH-Wert auserhalb des Wertes 0- 250 %, ", p.thValue, kThSubstitute);
    if (p.psValue < 0 || p.psValue > kMostPercent)
        fail("Fehler: PS-Wert auserhalb des Wertes 0- 100 %, ", p.psValue, kPsSubstitute);
    if (p.pragmaValue < 0 || p.pragmaValue > kMostPercent)
        fail("Fehler: Pragma auserhalb des Wertes 0- 100 %, ", p.pragmaValue, kPragmaSubstitute);
    if (p.range < 0 || p.range > kMostRange)
        fail("Fehler: Stichanzahl liegt ausserhalb des  Wertes 0- 50, ", p.range, kRangeSubstitute);
    // Sees the range after the test above: 60 with enableRange 20 first becomes 25, then 1, as 25
    // is more than 19. The 64-bit sum keeps the subtraction from overflowing at the smallest
    // enableRange.
    if (static_cast<std::int64_t>(p.range) > static_cast<std::int64_t>(p.enableRange) - 1)
        fail("Fehler: OptimierungsBereich > OptimierungsFreigabeBereich,", p.range, kRangeOverEnableSubstitute);
    if (std::find(kStitchTypes.begin(), kStitchTypes.end(), p.stitchType) == kStitchTypes.end())
        fail("Kein glütiger Stich definiert, ", p.stitchType, kStitchTypeSubstitute);
    m_log << "End : checke Argumente   \n";
    return valid;
}

// Counts the stitches since the last move or break in one walk. With enableRange 30, a move after
// 30 stitches is kept and one after 31 is optimised. Records such as thread feeds or bores neither
// count nor end the run.
void CThOptimizer::MarkMoves()
{
    m_log << "Begin: Enable MOVs \n";
    int counter = 0;
    bool optimising = true;
    bool excludeNext = false;
    int moveNumber = 0;
    for (ThWorkRecord& element : m_chain) {
        const int recordCode = element.Code();
        // A suspension ends the run in both modes. In PS mode sequin and marker stitches leave the
        // counter as it is.
        const bool endsRun = recordCode == code::kSuspension
            || (m_mode == Mode::TH_OPTIMIZER
                && (recordCode == code::kSequinStitch || recordCode == code::kMarkerStitch));
        if (endsRun)
            counter = 0;
        if (IsCountedStitch(recordCode))
            ++counter;
        if (recordCode == code::kPragma) {
            if (PragmaNumber(element) == kResumePragma) {
                optimising = true;
                m_log << "PRAGMA90 \n";
            } else if (PragmaNumber(element) == kSuspendPragma) {
                optimising = false;
                m_log << "PRAGMA91 stoppt Optimierung bis Pragma 90 \n";
            } else if (PragmaNumber(element) == kExcludePragma) {
                excludeNext = true;
            }
        }
        if (recordCode != code::kMove)
            continue;
        ++moveNumber;
        m_log << moveNumber << ". MOV an Position : " << element.index << " Anzahl Stiche: " << counter << " \n";
        // Tested first, so the exclusion is spent on the very next move, even if that one was too
        // short or suspended anyway.
        if (excludeNext) {
            excludeNext = false;
            element.state = ThWorkRecord::StateKept;
        } else if (optimising && counter > m_params.enableRange) {
            element.state = ThWorkRecord::StateOptimised;
            m_log << "Optimiere Mov  " << moveNumber << " New Steps: " << counter << " Counter:" << element.index
                  << "\n";
        } else {
            element.state = ThWorkRecord::StateKept;
        }
        // Each move ends the run, whether it is kept or optimised.
        counter = 0;
    }
    m_log << ".......... End Enable MOVs\n\n";
}

WorkChain::iterator CThOptimizer::Insert(WorkChain::iterator before, const RecordBytes& record)
{
    m_log << "\n insert Element  ";
    // Its index stays 0. SelfCheck looks for 0 from the front of the chain, where the first input
    // record stands, so it does not take an inserted record for an input record.
    ThWorkRecord element;
    std::copy(record.begin(), record.end(), element.bytes.begin());
    element.state = ThWorkRecord::StateKept;
    const auto inserted = m_chain.insert(before, element);
    m_log << "  End insert Element  ";
    return inserted;
}

WorkChain::iterator CThOptimizer::Delete(WorkChain::iterator element)
{
    // The first and the last element stay.
    if (element == m_chain.begin() || std::next(element) == m_chain.end())
        return std::next(element);
    m_log << "\n Delete Element  ";
    // Erasing from a list invalidates only this element's iterator, so the move and the range
    // start held by OptimiseMove stay usable.
    const auto after = m_chain.erase(element);
    m_log << "   ........... End Delete Element  ";
    return after;
}

template <class Pick> void CThOptimizer::DeleteWhere(WorkChain::iterator from, WorkChain::iterator to, Pick pick)
{
    // Goes on from the iterator that Delete answers, since the deleted one can no longer be
    // advanced. The element at `to` is not tested.
    for (auto at = from; at != to;) {
        if (const char* text = pick(*at)) {
            m_log << text;
            at = Delete(at);
        } else {
            ++at;
        }
    }
}

void CThOptimizer::OptimiseMoves()
{
    m_log << "Begin: der Optimierung\n\n";
    // OptimiseMove steps to the element before its move, so the first element must never be taken
    // for an optimised move.
    if (!m_chain.empty())
        m_chain.front().state = ThWorkRecord::StateKept;
    // Insertions land before the current move and deletions hit only earlier elements, so the walk
    // stays valid and does not meet the new records.
    for (auto at = m_chain.begin(); at != m_chain.end(); ++at)
        if (at->state == ThWorkRecord::StateOptimised)
            OptimiseMove(at);
    m_log << "End Optimierung\n\n";
}

void CThOptimizer::OptimiseMove(WorkChain::iterator move)
{
    const ThOptiParams& p = m_params;
    m_log << "Found enable MOV, Begin der TH-Einzel-Optimierung bei: " << move->index << "\n";
    const auto rangeStart = CountBack(m_chain, move, p.range, IsRangeStitch);
    // Lies before the range start, because the checked range is below enableRange. The cleaning
    // therefore also covers set records standing directly before the stretch.
    auto cleanStart = CountBack(m_chain, move, p.enableRange, IsCountedStitch);

    // The range start and the clean start are stitches, which the clean-up never deletes.
    m_log << "CleanField   ";
    const bool thMode = m_mode == Mode::TH_OPTIMIZER;
    // A speed left inside the stretch would override the one set at its start.
    DeleteWhere(cleanStart, move, [&](const ThWorkRecord& element) -> const char* {
        if (element.Code() == code::kSpeed)
            return "\n  Found and delete  ";
        if (thMode && element.Code() == code::kThreadFeed)
            return " \n Found and delete  ";
        return nullptr;
    });
    m_log << "EndCleanField \n ";
    m_log << "Clean Feld PRAGMA 97_";
    DeleteWhere(cleanStart, move, [](const ThWorkRecord& element) -> const char* {
        return element.Code() == code::kPragma && PragmaNumber(element) == kStretchPragma
            ? "\n  Found and delete Pragma 97 "
            : nullptr;
    });
    m_log << "EndClean PRAGMA 97 \n ";

    if (p.enableStitchType) {
        m_log << "Change Stiche";
        for (auto at = rangeStart; at != move; ++at) {
            if (IsCountedStitch(at->Code())) {
                // Only the code changes and the displacements stay; the changed state tells
                // SelfCheck to expect a different first byte.
                at->bytes[0] = static_cast<std::uint16_t>(p.stitchType);
                at->state = ThWorkRecord::StateChanged;
            }
            m_log << ". ";
        }
        m_log << "End Change Stiche\n";
    }

    // The speed and thread feed in force before the stretch, found back to the previous optimised move.
    WorkChain::iterator speed = m_chain.end();
    WorkChain::iterator feed = m_chain.end();
    for (auto at = std::prev(move); at != m_chain.begin() && at->state != ThWorkRecord::StateOptimised; --at) {
        // Walking backwards, the first hit is the nearest one; the test against end() keeps older
        // records from replacing it.
        if (at->Code() == code::kSpeed && speed == m_chain.end())
            speed = at;
        if (at->Code() == code::kThreadFeed && feed == m_chain.end())
            feed = at;
    }

    const auto byte = [](int value) { return static_cast<std::uint8_t>(value & 0xFF); };
    if (p.enablePragma)
        Insert(rangeStart, {code::kPragma, 0, kStretchPragma, 0, 0});
    if (p.enableTh)
        Insert(rangeStart, {code::kThreadFeed, 0, byte(p.thValue), 0, 0});
    if (p.enablePs) {
        const int value = p.psValue * kPercentScale;
        // The value is split into high and low byte: 85 percent gives 8500 = 33 * 256 + 52, so the
        // bytes are 33 and 52.
        Insert(rangeStart, {code::kSpeed, byte(value / 256), byte(value % 256), 0, 0});
    }

    // Moves to the restoring speed record once there is one, so that the thread feed goes before
    // it; without speed the feed goes directly before the move.
    auto restoreAt = move;
    if (p.enablePs) {
        if (speed != m_chain.end()) {
            restoreAt = Insert(move, {code::kSpeed, byte(speed->bytes[1]), byte(speed->bytes[2]), 0, 0});
            m_log << "Insert found PS";
        } else {
            restoreAt = Insert(move, {code::kSpeed, kDefaultPsHigh, kDefaultPsLow, 0, 0});
            m_log << "Insert default PS";
        }
    }
    if (p.enableTh) {
        if (feed != m_chain.end()) {
            Insert(restoreAt, {code::kThreadFeed, 0, byte(feed->bytes[2]), 0, 0});
            m_log << "Insert found TH";
        } else {
            Insert(restoreAt, {code::kThreadFeed, 0, kDefaultTh, 0, 0});
            m_log << "Insert default TH";
        }
    }
    if (feed != m_chain.end())
        feed->state = ThWorkRecord::StateKept;
    if (speed != m_chain.end())
        speed->state = ThWorkRecord::StateKept;
    m_log << "\n End der Einzel-Optimierung\n\n";
}

void CThOptimizer::ScanPositions()
{
    m_log << "\n \nScan optimierte MOVs \n";
    // Counts from 0 over the finished chain. If two records were set and two restored around the
    // first stretch and none deleted, a move with index 40 gets position 44.
    std::int32_t position = 0;
    for (ThWorkRecord& element : m_chain) {
        if (element.state == ThWorkRecord::StateOptimised) {
            element.newPosition = position;
            m_log << "Opt Mov bei :" << element.index << "  Neue Position :" << element.newPosition << "\n";
        }
        ++position;
    }
    m_log << "   ........ END Scan optimierte MOVs  \n\n";
}

// Compares the chain with the input and only logs differences; neither the chain nor the run's
// answer changes.
void CThOptimizer::SelfCheck(const std::vector<RecordBytes>& input)
{
    m_log << "Begin: checke erzeugte Daten \n"
          << "X = geänderte Stiche = OK  \n";
    auto cursor = m_chain.begin();
    for (std::size_t i = 0; i < input.size(); ++i) {
        // The chain keeps the input's order, so each search can start at the last record found. A
        // deleted record is not found, and the cursor then stays where it was.
        const auto found = std::find_if(cursor, m_chain.end(),
            [&](const ThWorkRecord& element) { return element.index == static_cast<std::int32_t>(i); });
        if (found == m_chain.end())
            continue;
        cursor = found;
        std::size_t first = 0;
        if (found->state == ThWorkRecord::StateChanged) {
            m_log << "X";
            // The code was replaced on purpose, so the comparison starts at the first value byte.
            first = 1;
        } else if (found->state != ThWorkRecord::StateOriginal) {
            // Moves and other records with a kept or optimised state are not compared.
            continue;
        }
        for (std::size_t k = first; k < input[i].size(); ++k)
            if ((found->bytes[k] & 0xFF) != input[i][k])
                m_log << "Vergleich: Fehler bei Byte" << static_cast<int>(k + 1) << " bei  " << static_cast<int>(i)
                      << " Neu bei Stelle " << found->newPosition << "\n";
    }
    m_log << "\nEnd: Check der erzeugten Daten \n";
}

} // namespace corvantia::thopti
