/*
 * Thins and splits a list of stitch records, and turns such lists into design objects. Records
 * gather in m_input, Apply runs its passes over them in a fixed order, and the result collects in
 * m_output. The passes share m_last, the record from which the next move is measured, and
 * m_previous, which allows one step back. The conversion at the end is separate: it cuts a list at
 * trims and colour changes and adds an object to the design for the pieces.
 */
#include "objects/core/ExpandedFilter.h"
#include "objects/core/StitchFunctions.h"

#include "generator/recognizer/ExpandedStitchExports.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "objects/functions/MachineFunctions.h"
#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <cmath>

namespace corvantia {

namespace {

constexpr int kFunction2 = 2;
/// Attribute of the first and last three stitches of a block, which the short-stitch rule spares.
constexpr int kProtected = 1;
constexpr int kProtectedPerEnd = 3;

int Code(const CExpandedPoint& p)
{
    return p.GetFunctionCode() & 0xFF;
}

// Tests the lowest bit, so every odd code counts as a colour change, whatever its other bits are.
bool IsColorChange(const CExpandedPoint& p)
{
    return (Code(p) & 1) != 0;
}

int ReadOption(std::string_view key, int defaultValue)
{
    return CurrentHost().Profile().GetInt(ProfileSection::kOptions, key, defaultValue);
}

} // namespace

CExpandedFilter::CExpandedFilter()
    : m_bAccumulateShortStitches(ReadOption("DF_AccumulateShortStitches", 1)),
      m_bDeleteSingleShortStitches(ReadOption("DF_DeleteSingleShortStitches", 1)),
      m_bAccumulateJumpStitches(ReadOption("DF_AccumulateJumpStitches", 0)),
      m_nShortStitchCount(ReadOption("DF_ShortStitchCount", 1)),
      m_nShortStitchLength(ReadOption("DF_ShortStitchLength", 4)),
      m_nMaxStitchLength(ReadOption("DF_MaxStitchLength", 127)), m_nXColPct(ReadOption("DF_XColPct", 0)),
      m_nYColPct(ReadOption("DF_YColPct", 0)), m_nXColPts(ReadOption("DF_XColPts", 0)),
      m_nYColPts(ReadOption("DF_YColPts", 0))
{
    m_output.reserve(500);
    Reset(CExpandedPoint());
}

// Makes the record the origin of the next move. While m_bFirstPending is set, the next record goes
// out without any length test.
void CExpandedFilter::Reset(CExpandedPoint record)
{
    m_last = record;
    m_previous = record;
    m_bFirstPending = true;
}

void CExpandedFilter::Clear()
{
    m_input.clear();
    m_output.clear();
}

// The offset is subtracted, from copies, so the caller's list keeps its positions.
void CExpandedFilter::AddStitches(const std::vector<CExpandedPoint>& stitches, int dx, int dy)
{
    for (CExpandedPoint copy : stitches) {
        if (dx != 0 || dy != 0)
            copy.SetPoint2D({copy.GetX2D() - dx, copy.GetY2D() - dy});
        m_input.push_back(copy);
    }
}

// Splits a move that is too long into equal parts with jumps between them. With a limit of 127, a
// move of 300 gives 2 steps of 100: jumps at 100 and 200, then the record itself. A move of
// exactly 127 is split too, and a limit of 0 turns splitting off.
void CExpandedFilter::AddOutput(const CExpandedPoint& record)
{
    // Measured between whole positions, not their 16-bit cuts, which wrap round for a move past 3.2 m.
    const IntPoint to = record.GetPoint();
    const IntPoint from = m_last.GetPoint();
    const float dx = static_cast<float>(static_cast<double>(to.x) - from.x);
    const float dy = static_cast<float>(static_cast<double>(to.y) - from.y);
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > 0.0f && m_nMaxStitchLength > 0) {
        const float ux = dx / length;
        const float uy = dy / length;
        const int steps = static_cast<int>(length / static_cast<float>(m_nMaxStitchLength));
        const float step = length / static_cast<float>(steps + 1);
        // Copied because m_last advances with each jump, while the jump positions are all measured
        // from the original start.
        const CExpandedPoint start = m_last;
        for (int k = 1; k <= steps; ++k) {
            CExpandedPoint jump = record;
            jump.SetFunction(StitchFunction::Jump);
            jump.SetPoint2D(
                {std::floor(start.GetX2D() + k * step * ux + 0.5), std::floor(start.GetY2D() + k * step * uy + 0.5)});
            m_output.push_back(jump);
            m_last = jump;
        }
    }
    m_output.push_back(record);
    m_bFirstPending = false;
    // After a split this is the last jump, so dropping the record leaves the output at that jump.
    m_previous = m_last;
    m_last = record;
}

// Needs a non-empty list, which Apply ensures. Going backwards, it removes the later of two
// stitches at most one unit apart, counted as x plus y: a diagonal step of (1, 1) stays, while
// stitches at x = 0, 1, 2 shrink to the first.
void CExpandedFilter::RemoveNearDuplicates()
{
    for (std::size_t i = m_input.size() - 1; i-- > 0;) {
        const CExpandedPoint& a = m_input[i];
        const CExpandedPoint& b = m_input[i + 1];
        if (Code(a) != 0 || Code(b) != 0)
            continue;
        const IntPoint pa = a.GetPoint();
        const IntPoint pb = b.GetPoint();
        if (std::abs(static_cast<double>(pb.x) - pa.x) + std::abs(static_cast<double>(pb.y) - pa.y) <= 1.0)
            m_input.erase(m_input.begin() + static_cast<std::ptrdiff_t>(i + 1));
    }
}

// Goes backwards and marks the last three stitches before each trim, colour change or end of list.
// Of trims that directly follow each other, just the earliest is kept.
void CExpandedFilter::ProtectBlockEnds()
{
    int count = 0;
    bool seen = false;
    std::ptrdiff_t laterTrim = -1;
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(m_input.size()) - 1; i >= 0; --i) {
        CExpandedPoint& p = m_input[i];
        const int code = Code(p);
        if (code == 0) {
            seen = true;
            if (count < kProtectedPerEnd) {
                p.SetAttribute(kProtected);
                ++count;
            }
        } else if (IsColorChange(p)) {
            seen = false;
            count = 0;
        } else if (code == ExpandedFunction::Trim) {
            seen = false;
            count = 0;
            // Erasing behind the current index leaves the indices still to be visited unchanged.
            if (laterTrim == i + 1 && laterTrim < static_cast<std::ptrdiff_t>(m_input.size()))
                m_input.erase(m_input.begin() + laterTrim);
            laterTrim = i;
        } else if ((code == kFunction2 || code == StitchFunction::Jump) && seen) {
            // A jump inside the block ends the marking early, by lifting the count past its limit.
            // Jumps met before any stitch of the block do not count.
            count = kProtectedPerEnd + 1;
        }
    }
}

// The same marking from the front. Short blocks may be marked by both passes, which does no harm
// as the attribute is simply set again.
void CExpandedFilter::ProtectBlockStarts()
{
    int count = 0;
    bool seen = false;
    for (CExpandedPoint& p : m_input) {
        const int code = Code(p);
        if (code == 0) {
            seen = true;
            if (count < kProtectedPerEnd) {
                p.SetAttribute(kProtected);
                ++count;
            }
        } else if (IsColorChange(p) || code == ExpandedFunction::Trim) {
            seen = false;
            count = 0;
        } else if ((code == kFunction2 || code == StitchFunction::Jump) && seen) {
            count = kProtectedPerEnd + 1;
        }
    }
}

// Goes back a single record, since m_previous remembers no more. Each call is followed by
// AddOutput, which sets both records afresh.
void CExpandedFilter::DropLastOutput()
{
    if (!m_output.empty())
        m_output.pop_back();
    m_last = m_previous;
}

// Decides record by record what goes out. Skipped stitches leave m_last where it is, so their
// lengths add up until a stitch is far enough away. With limit 4, a count of 1 and unprotected
// stitches at 0, 3, 6 and 9, the one at 3 uses the budget, 6 is skipped, and 9 goes out as it lies
// 6 from the last.
void CExpandedFilter::MainPass()
{
    int budget = m_nShortStitchCount;
    for (const CExpandedPoint& p : m_input) {
        const int code = Code(p);
        if (m_bFirstPending) {
            // Starting at the record itself gives the first move zero length, so no jumps are put
            // before it.
            if (m_bAnchorRequested) {
                m_bAnchorRequested = false;
                Reset(p);
            }
            AddOutput(p);
            m_bFirstPending = false;
            m_bAfterFunction = false;
        } else if (m_bAfterFunction && (code == 0 || code == StitchFunction::Jump)) {
            m_bAfterFunction = false;
            AddOutput(p);
        } else if (code == 0) {
            const IntPoint at = p.GetPoint();
            const IntPoint last = m_last.GetPoint();
            const double length = std::hypot(static_cast<double>(at.x) - last.x, static_cast<double>(at.y) - last.y);
            if (!m_bAccumulateShortStitches || length > m_nShortStitchLength) {
                budget = m_nShortStitchCount;
                // A short stitch right after a jump takes the jump's place.
                AddOutput(p);
            } else if (Code(m_last) == StitchFunction::Jump) {
                DropLastOutput();
                AddOutput(p);
            } else if (p.GetAttribute() == kProtected) {
                if (m_last.GetAttribute() != kProtected)
                    DropLastOutput();
                AddOutput(p);
            } else if (budget > 0) {
                AddOutput(p);
                --budget;
            }
        } else if (IsColorChange(p) || code == ExpandedFunction::Trim || code == ExpandedFunction::Marker
            || code == ExpandedFunction::Sequin) {
            // Bypasses AddOutput, so m_last stays at the last position and the next stitch or jump
            // is measured from there. That record then goes out whatever its length.
            m_output.push_back(p);
            m_bAfterFunction = true;
        } else if (code == kFunction2 || code == StitchFunction::Jump) {
            // Left-out jumps are not lost as distance: the next stitch output is measured from
            // m_last and split again if needed.
            if (!m_bAccumulateJumpStitches)
                AddOutput(p);
        }
    }
}

// Moves a sequin record to the whole position of the stitch that directly follows it.
void CExpandedFilter::PlaceSequinDrops()
{
    for (std::size_t i = 0; i + 1 < m_output.size(); ++i)
        if (Code(m_output[i]) == ExpandedFunction::Sequin && Code(m_output[i + 1]) == 0) {
            const IntPoint p = m_output[i + 1].GetPoint();
            m_output[i].SetPoint2D({static_cast<double>(p.x), static_cast<double>(p.y)});
        }
}

void CExpandedFilter::Apply()
{
    if (m_input.empty())
        return;
    RemoveNearDuplicates();
    ProtectBlockEnds();
    ProtectBlockStarts();
    MainPass();
    PlaceSequinDrops();
    // If jumps were left out, a closing jump still has to reach its position. This refers into
    // m_input, so the list is cleared only afterwards.
    const CExpandedPoint& final = m_input.back();
    if (Code(final) == StitchFunction::Jump && final.GetPoint() != m_last.GetPoint())
        AddOutput(final);
    m_input.clear();
    ChangeColumnWidth();
}

void CExpandedFilter::ChangeColumnWidth()
{
    // The options are changes relative to full width: 0 keeps 100 percent and 10 gives 110.
    constexpr double kWhole = 100.0;
    ChangeExpandedColumnWidth(
        &m_output, kWhole + m_nXColPct, kWhole + m_nYColPct, m_nXColPts, m_nYColPts, 0.0, nullptr, kWhole, 0.0);
}

// Stitches A and B, a trim and then C become an object with A and B, a trim object and an object
// with C. The gathered run is flushed before the break, which keeps the sewing order.
void CExpToWf::Convert(const std::vector<CExpandedPoint>& records, CDesign& design, bool sequinStitches)
{
    std::vector<CExpandedPoint> run;
    const auto flush = [&](const std::vector<CExpandedPoint>& part) {
        if (sequinStitches)
            FlushRunWithSequinStitches(part, design);
        else
            FlushRun(part, design);
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        const CExpandedPoint& r = records[i];
        const bool breaks = Code(r) == ExpandedFunction::Trim || IsColorChange(r);
        const bool last = i + 1 == records.size();
        if (!breaks && !last) {
            run.push_back(r);
            continue;
        }
        if (last && !breaks && (r.GetFunctionCode() & ExpandedFunction::Sequin) == 0)
            run.push_back(r);
        flush(run);
        run.clear();
        if (breaks)
            flush({r});
    }
}

void CExpToWf::FlushRun(const std::vector<CExpandedPoint>& run, CDesign& design)
{
    if (run.empty())
        return;
    const CExpandedPoint& first = run.front();
    // Convert passes each break as a run of its own, so looking at the first record is enough.
    if (IsColorChange(first)) {
        design.AddChild(std::make_unique<CColorChange>());
        return;
    }
    if (Code(first) == ExpandedFunction::Trim) {
        design.AddChild(std::make_unique<CTrim>(false, nullptr));
        return;
    }
    if (Code(first) == ExpandedFunction::Sequin)
        return;
    auto object = std::make_unique<CExpStitch>();
    // A sequin record is moved to the position of the record after it, once that one is known.
    bool afterSequin = false;
    for (const CExpandedPoint& r : run) {
        if (afterSequin)
            object->m_stitches.back().SetPoint2D(r.GetPoint2D());
        object->m_stitches.push_back(r);
        afterSequin = Code(r) == ExpandedFunction::Sequin;
    }
    object->GenerateStitches(1);
    design.AddChild(std::move(object));
}

// Leaves sequins in place and adds a plain stitch at the same position after each. Breaks are
// handed to FlushRun.
void CExpToWf::FlushRunWithSequinStitches(const std::vector<CExpandedPoint>& run, CDesign& design)
{
    if (run.empty())
        return;
    const CExpandedPoint& first = run.front();
    if (IsColorChange(first) || Code(first) == ExpandedFunction::Trim) {
        FlushRun(run, design);
        return;
    }
    auto object = std::make_unique<CExpStitch>();
    for (const CExpandedPoint& r : run) {
        object->m_stitches.push_back(r);
        if (Code(r) == ExpandedFunction::Sequin)
            object->m_stitches.emplace_back(ExpandedFunction::Stitch, r.GetPoint2D(), r.GetAttribute());
    }
    // Stitches are generated before the move, which hands the object to the design and leaves this
    // pointer empty.
    object->GenerateStitches(1);
    design.AddChild(std::move(object));
}

} // namespace corvantia
