#pragma once

#include "stitches/expanded/ExpandedPoint.h"

#include <vector>

namespace corvantia {

/// The design's stitch cleanup: takes expanded records in sewing order, removes near-duplicate and short stitches,
/// merges or keeps jumps, splits stitches longer than the machine allows into jump steps and puts sequin drops
/// where they fall. Its settings are the user's "Options".
class CExpandedFilter {
public:
    CExpandedFilter();
    virtual ~CExpandedFilter() = default;

    /// The output goes on from this record.
    void Reset(CExpandedPoint record);
    /// The next record that starts the output becomes its anchor.
    void RequestAnchor() { m_bAnchorRequested = true; }
    void Clear();
    /// Appends copies of the records to the input, moved back by (dx, dy).
    void AddStitches(const std::vector<CExpandedPoint>& stitches, int dx, int dy);
    /// Filters the input into the output and empties the input.
    void Apply();
    void CopyOutput(std::vector<CExpandedPoint>& target) const { target = m_output; }
    void AppendOutput(std::vector<CExpandedPoint>& target) const
    {
        target.insert(target.end(), m_output.begin(), m_output.end());
    }
    /// Moves the columns and fills of the output to the width the options set ("DF_XColPct", "DF_YColPct",
    /// "DF_XColPts", "DF_YColPts"); neutral options leave it alone.
    void ChangeColumnWidth();
    /// Appends one record, with jump steps before it when it is farther than the longest stitch.
    void AddOutput(const CExpandedPoint& record);
    const std::vector<CExpandedPoint>& Output() const { return m_output; }

    int m_bAccumulateShortStitches = 1;
    int m_bDeleteSingleShortStitches = 1;
    int m_bAccumulateJumpStitches = 0;
    int m_nShortStitchCount = 1;
    int m_nShortStitchLength = 4;
    int m_nMaxStitchLength = 127;
    int m_nXColPct = 0;
    int m_nYColPct = 0;
    int m_nXColPts = 0;
    int m_nYColPts = 0;

private:
    void RemoveNearDuplicates();
    void ProtectBlockEnds();
    void ProtectBlockStarts();
    void MainPass();
    void PlaceSequinDrops();
    void DropLastOutput();

    std::vector<CExpandedPoint> m_output;
    std::vector<CExpandedPoint> m_input;
    CExpandedPoint m_last;
    CExpandedPoint m_previous;
    bool m_bAnchorRequested = false;
    bool m_bFirstPending = true;
    bool m_bAfterFunction = false;
};

class CDesign;

/// Turns expanded records, as a machine stitch file holds them, into design objects: one expanded-stitch object
/// per run of stitches, a colour change per colour-change record and a trim per trim record.
class CExpToWf {
public:
    virtual ~CExpToWf() = default;
    /// Appends the objects to the design. With `sequinStitches` each sequin record is followed by a plain stitch at
    /// its place, as schiffli files need; otherwise sequins become drops of the objects.
    void Convert(const std::vector<CExpandedPoint>& records, CDesign& design, bool sequinStitches);
    void FlushRun(const std::vector<CExpandedPoint>& run, CDesign& design);
    void FlushRunWithSequinStitches(const std::vector<CExpandedPoint>& run, CDesign& design);
};

} // namespace corvantia
