#pragma once

#include "objects/core/Outlines.h"

#include <memory>
#include <vector>

namespace corvantia {

class CSequin;
class COru4DocInterface;

/// A design object whose content is a run of finished stitches rather than an outline: what machine stitch
/// files bring in. It keeps its stitches through editing, transformation, archiving and output.
class CExpStitch : public COutlines {
public:
    static constexpr int CurrentSchema = 3;
    /// The compact layout: five bytes per stitch, positions in whole units.
    static constexpr int CompactSchema = 2;
    static constexpr int EditFlags = 4;
    static constexpr std::uint64_t Capabilities = 0x0A00010D;
    /// The extent of no stitches at all.
    static constexpr int EmptyLow = 0x7FFFFFFF;
    static constexpr int EmptyHigh = static_cast<int>(0x80000001u);

    CExpStitch();
    ~CExpStitch() override;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;

    using COutlines::Serialize;
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;
    bool Equals(const CXObject& other) const override;
    int ObjectType() const override;
    std::string GetStyleKey() const override { return "ExpandedObj"; }
    std::string GetKindName() const override { return "ExpandedObj"; }
    int GetEditFlags() const override { return EditFlags; }
    std::uint64_t GetCapabilities() const override { return Capabilities; }
    double DistanceToPoint(const CPoint2D& position) override;
    /// Rebuilds the sequin markers from the sequin records; the stitches themselves are kept.
    void GenerateStitches(int mode) override;
    /// Flags: 1 widens a flat or empty-looking extent and inflates it for hit tests.
    int GetBoundingRect(CRect2D& rect, int flags) override;
    void Transform(const CGeneralTransformation& transformation, int partsOnly) override;
    using COutlines::Scale;
    /// Stitches the columns, fills and runs of the content again: densities, the run stitch length and the fill
    /// stitch length in percent of the present ones (100 keeps a value), at the scale factors, which multiply
    /// the coordinates.
    void ProcessStitches(double columnDensity, double fillDensity, double runStitchFactor, double fillStitchLength,
        double scaleX, double scaleY);
    /// Resizes the content about the origin by stitching it again at the new size.
    void Scale(double scaleX, double scaleY);
    void TransformParts(const CGeneralTransformation&) override { }
    void WriteExpanded(CExpandedSave& saver, int withTies) override;
    /// Every colour change among the stitches counts, besides the change, if any, from the running colour to
    /// the first block's colour; the running colour becomes the last block's.
    int CountColorChanges(CColorInfo& running) const override;

    /// The extent of all records, or of the plain stitches only: left and right the smallest and largest x,
    /// top the largest and bottom the smallest y.
    CRect2D CalcStitchRect(bool plainOnly) const;
    /// Strips the jumps at the start (atStart set) or the end, up to the first plain stitch; answers false
    /// when another record comes first.
    bool StripEndJumps(bool atStart);
    const std::vector<std::unique_ptr<CSequin>>& SequinMarkers() const { return m_sequins; }

    /// The cleanup filter of one end: takes off short, retraced and folded-back stitches that imported ties
    /// leave, so that proper ties can be made.
    void CleanupEnd(bool atStart, double minimumLength);
    /// Deletes the stitches of the document's stitch selection; answers 0 when there was nothing to delete.
    int DeleteSelectedStitches(COru4DocInterface& document);
    int HitTestVector(COru4DocInterface* document, const CRect2D& rect) override;
    int ClearStitchSelection(COru4DocInterface* document, const CRect2D& rect) override;
    void DrawEntryExitMarks(
        COutlineDrawParams& params, int force, const CGeneralTransformation* transformation) override;
    /// The marker of one stitch: a circle, a dot or nothing, by zoom and selection.
    void DrawStitchMarker(COutlineDrawParams& params, const DigitizePoint& point, bool selected,
        const CGeneralTransformation* transformation, int selectedCount);
    const StitchArray& RemovedLeadingJumps() const { return m_removedLeadingJumps; }

    /// Kept for the callers that ask for the compact layout; the layout written is the one the archive
    /// records for the class, which the down-level table sets.
    int m_bDownLevelRecords = 0;

private:
    void SerializeContent(CArchive& ar, std::uint32_t schema);

    std::vector<std::unique_ptr<CSequin>> m_sequins;
    CRect2D m_stitchRect;
    bool m_bRectValid = false;
    StitchArray m_removedLeadingJumps;
    StitchArray m_removedTrailingJumps;
};

void RegisterExpandedStitchClasses();

} // namespace corvantia
