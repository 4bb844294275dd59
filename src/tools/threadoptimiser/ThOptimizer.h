#pragma once

#include "tools/threadoptimiser/ThOptiDLL.h"
#include "tools/threadoptimiser/ThOptimizerLog.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <list>
#include <optional>
#include <vector>

namespace corvantia::thopti {

using RecordBytes = std::array<std::uint8_t, 5>;

/// Record codes that the optimiser looks at; every other code passes untouched.
namespace code {
inline constexpr int kMove = 0;
inline constexpr int kStitch = 1;
inline constexpr int kBoreStitch = 4;
inline constexpr int kQuickStitch = 5;
inline constexpr int kSequinStitch = 6;
inline constexpr int kMarkerStitch = 7;
inline constexpr int kSuspension = 8;
inline constexpr int kPragma = 246;
inline constexpr int kThreadFeed = 247;
inline constexpr int kSpeed = 248;
} // namespace code

/// The parameters as the library first knows them, before the settings are read.
ThOptiParams DefaultParameters();

/// One record of a run's working chain.
struct ThWorkRecord {
    enum State { StateOriginal = 0, StateKept = 1, StateChanged = 2, StateOptimised = 3 };

    std::array<std::uint16_t, 5> bytes{};
    /// The record's place in the input; 0 for records the run put in.
    std::int32_t index = 0;
    /// The place of an optimised move in the result.
    std::int32_t newPosition = 0;
    State state = StateOriginal;

    int Code() const { return bytes[0]; }
};

using WorkChain = std::list<ThWorkRecord>;

/// The thread optimiser: its parameters, its record list with a read cursor, and the runs over that list or over
/// a pattern file.
class CThOptimizer {
public:
    enum class Mode { TH_OPTIMIZER = 0, PS_OPTIMIZER = 1 };

    /// Starts with the defaults and the parameters kept in the settings.
    CThOptimizer();

    ThOptiParams& Parameters() { return m_params; }
    const ThOptiParams& Parameters() const { return m_params; }
    /// Keeps the parameters in the settings; silent when they cannot be written.
    void SaveParameters() const;

    void ClearList();
    void ToFirst() { m_cursor = m_list.empty() ? kAtEnd : 0; }
    void PushBack(const RecordBytes& record) { m_list.push_back(record); }
    /// The record under the cursor, moving the cursor on; nothing at the end.
    std::optional<RecordBytes> Next();
    const std::vector<RecordBytes>& List() const { return m_list; }

    /// Optimises the record list, replacing it on success; false when the parameters fail their check or there
    /// are fewer than five records.
    bool RunList();
    /// Optimises the pattern file at the input path in place, with a log beside it when asked; false when the
    /// parameters fail their check or the file holds fewer than five records.
    bool RunFile();

    const std::filesystem::path& InputPath() const { return m_inputPath; }
    void SetInputPath(std::filesystem::path path) { m_inputPath = std::move(path); }
    /// The log of the file runs: the input path with its last three characters made "rtf".
    std::filesystem::path LogPath() const;
    Mode CurrentMode() const { return m_mode; }

private:
    void LoadParameters();
    void OpenLog();
    void ChooseMode();
    bool CheckArguments();
    /// Makes the chain from records; false, with the reason logged, when there are fewer than five.
    bool LoadChain(const std::vector<RecordBytes>& records);
    void MarkMoves();
    void OptimiseMoves();
    void OptimiseMove(WorkChain::iterator move);
    void ScanPositions();
    void SelfCheck(const std::vector<RecordBytes>& input);
    std::vector<RecordBytes> ChainRecords() const;
    /// Inserts a record before the element and answers the new element.
    WorkChain::iterator Insert(WorkChain::iterator before, const RecordBytes& record);
    /// Removes the element when it lies between two others; answers the element after it.
    WorkChain::iterator Delete(WorkChain::iterator element);
    /// Deletes the elements of [from, to) whose record the test picks, with the log text of each.
    template <class Pick> void DeleteWhere(WorkChain::iterator from, WorkChain::iterator to, Pick pick);

    ThOptiParams m_params;
    std::vector<RecordBytes> m_list;
    static constexpr std::size_t kAtEnd = static_cast<std::size_t>(-1);
    std::size_t m_cursor = kAtEnd;
    std::filesystem::path m_inputPath;
    ThOptimizerLog m_log;
    Mode m_mode = Mode::TH_OPTIMIZER;
    WorkChain m_chain;
};

/// The optimiser behind the library's list exports.
CThOptimizer& SharedOptimizer();

/// Reads a pattern file as records of five bytes; a trailing part record is left out, and a file that cannot be
/// read gives none.
std::vector<RecordBytes> ReadPatternRecords(const std::filesystem::path& path);

} // namespace corvantia::thopti
