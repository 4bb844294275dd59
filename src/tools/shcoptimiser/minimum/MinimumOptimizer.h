#pragma once

#include "tools/shcoptimiser/minimum/StitchWindow.h"
#include "tools/shcoptimiser/records/ShcRecord.h"

#include <cstdint>
#include <functional>
#include <limits>

namespace corvantia::shcopt {

/// The settings of the minimum optimiser. Each pass switches on exactly one of rule A, rule B and the suspension
/// rule; zero stitches are always removed.
struct MinimumParams {
    std::int16_t useCount = 0;
    std::int16_t ruleAAngleLow = 60;
    std::int16_t ruleAAngleHigh = 120;
    std::int16_t ruleBAngle = 30;
    std::int16_t ruleBLength = 10;
    std::int16_t ruleALengthLow = 300;
    std::int16_t ruleALengthHigh = 700;
    bool zeroRemovalOn = true;
    bool ruleAOn = true;
    bool ruleBOn = true;
    std::int16_t ruleBMode = 0;
    std::int16_t suspMaxLength = 50;
    std::int16_t suspMaxStitches = 4;
    std::int16_t suspMinStitches = 2;
    bool suspOn = true;

    bool InUse() const { return useCount != 0; }
};

/// What `ProcessRecord` answers.
namespace result {
inline constexpr int kAccepted = 0;
inline constexpr int kNoUnit = 1;
inline constexpr int kZeroUnit = 2;
inline constexpr int kNoHeader = 3;
inline constexpr int kNotInDesignBlock = 4;
inline constexpr int kBufferFailed = 6;
} // namespace result

/// Takes the records that an optimiser passes out; non-zero stops the pass.
using RecordOutput = std::function<int(const ShcRecord&)>;

/// The base of the streaming optimisers: records go in one by one and come out through the output.
class Optimizer {
public:
    Optimizer(MinimumParams& params, RecordOutput output);
    virtual ~Optimizer();
    Optimizer(const Optimizer&) = delete;
    Optimizer& operator=(const Optimizer&) = delete;

    /// Passes the record out; answers the output's result.
    virtual int ProcessRecord(const ShcRecord& record);
    virtual int Version() const;
    std::uint32_t PassedOut() const { return m_passedOut; }

protected:
    MinimumParams& m_params;

private:
    RecordOutput m_output;
    std::uint32_t m_passedOut = 0;
};

/// An optimiser that checks the pattern's head and keeps the records of each design block in a window.
class DessinOptimizer : public Optimizer {
public:
    using Optimizer::Optimizer;

    /// 0 when accepted, else one of `result` or the output's failure.
    int ProcessRecord(const ShcRecord& record) override;
    /// Passes out the window's next record once it holds at least `vectors` vectors.
    virtual int EmitRecords(std::uint32_t vectors);
    virtual void SetUnit(std::uint32_t unit);
    virtual void BeginDesign() { m_inDesign = true; }
    /// Empties the window, one record at a time.
    virtual int EndDesign();

protected:
    int PassOut(const ShcRecord& record) { return Optimizer::ProcessRecord(record); }
    int AddToWindow(const ShcRecord& record);

    StitchesList m_window;

private:
    std::uint32_t m_received = 0;
    bool m_inDesign = false;
};

/// Cleans up the stitches of design blocks: short runs between moves become one suspension move, moves merge,
/// short middle stitches go to their neighbours and zero stitches go.
class MinimumOptimizer : public DessinOptimizer {
public:
    /// While streaming, a record leaves the window only when it holds this many vectors.
    static constexpr std::uint32_t kWindowVectors = 10;

    using DessinOptimizer::DessinOptimizer;

    int EmitRecords(std::uint32_t vectors) override;
    void SetUnit(std::uint32_t unit) override;

private:
    void ApplySuspensionRule();
    /// True when the rule looked at two moves, whether or not it merged them.
    bool ApplyRuleB();
    bool ApplyRuleA();
    int RemoveZeroStitch();

    std::int32_t m_ruleBLength2 = 0;
    std::int32_t m_ruleALengthLow2 = 0;
    std::int32_t m_ruleALengthHigh2 = 0;
    std::int32_t m_ruleASmaller2 = 0;
    std::int32_t m_ruleALarger2 = 0;
    std::int32_t m_suspMaxLength2 = 0;
};

} // namespace corvantia::shcopt
