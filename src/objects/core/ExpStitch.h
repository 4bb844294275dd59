#pragma once

#include "objects/core/Outlines.h"

#include <memory>
#include <vector>

namespace corvantia {

class CSequin;
class CPrjDefaults;
class CAdvColWidthParams;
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
    /// Takes its parameters from the defaults' style; it starts with no tie-in, tie-off, lock or trim.
    explicit CExpStitch(const CPrjDefaults* defaults);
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
    /// Widens a flat extent and inflates it for hit tests.
    static constexpr int InflateFlag = 1;
    /// Takes the extent of the plain stitches only, worked out afresh.
    static constexpr int PlainStitchesFlag = 2;
    int GetBoundingRect(CRect2D& rect, int flags) override;
    /// A resize that reprocesses (mode non-zero) stitches the content again at the new size about the target's
    /// centre; otherwise the records are mapped as they stand.
    void FitToRect(const CRect2D& target, const CRect2D& source, int mode) override;
    /// Jumps before the first (or after the last) plain stitch go before the tie of that end is built; a trim,
    /// colour change or other function met first leaves that end without a tie.
    void GenerateTie(int atStart) override;
    /// Counts every record; with column and fill counters the stitch analysis splits them into columns, fills and
    /// the rest, which goes to the other counter.
    void AddStitchCounts(const StitchCounters& counters) override;
    void Transform(const CGeneralTransformation& transformation, int partsOnly) override;
    using COutlines::Scale;
    /// Stitches the columns, fills and runs of the content again: densities, the run stitch length and the fill
    /// stitch length in percent of the present ones (100 keeps a value), at the scale factors, which multiply
    /// the coordinates.
    void ProcessStitches(double columnDensity, double fillDensity, double runStitchFactor, double fillStitchLength,
        double scaleX, double scaleY);
    /// Resizes the content about the origin by stitching it again at the new size.
    void Scale(double scaleX, double scaleY);
    /// Moves the legs of the content's satin columns and fills to a new width; neutral values leave it alone.
    void ChangeColumnWidth(double widthPercentX, double widthPercentY, double offsetX, double offsetY,
        double minimumWidth, const CAdvColWidthParams* widthTable, double pullPercent, double pullOffset);
    /// The design objects that the stitches read as: the runs, columns and fills recognised in them, laid out
    /// with the defaults' parameters (null: the built-in ones) and sewn in this object's colour. Manual stitches
    /// that follow one another become one object. Nothing when the stitches hold a function other than jumps,
    /// such as a trim or a colour change, which no such object would carry. The stitches are left as they are.
    std::vector<std::unique_ptr<COutlines>> ConvertToWireframe(const CPrjDefaults* defaults) const;
    void TransformParts(const CGeneralTransformation&) override { }
    void WriteExpanded(CExpandedSave& saver, int withTies) override;
    /// Under a placement the stitches are the placed copies of their untransformed positions, which the first
    /// call keeps in the digitised point list; without one nothing changes.
    void CalcWireframeAt(const CPoint2D& offset, int mode) override;
    /// Taking the placement away puts the stitches back where they stood before it.
    void SetTransformation(const CAffineTransformation* transformation) override;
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
    /// Appends the sequin markers to the list (the object keeps them), after taking back the marks that an
    /// overlap with another object left (state 2).
    void CollectSequins(std::vector<CSequin*>& out);
    /// 1 when a sequin marker that one of the object's stitches has hit lies at the position, in whole units.
    int IsSequinDropAt(const CPoint2D& position) const;

    /// The cleanup filter of one end: takes off short, retraced and folded-back stitches that imported ties
    /// leave, so that proper ties can be made.
    void CleanupEnd(bool atStart, double minimumLength);
    /// Deletes the stitches of the document's stitch selection; answers 0 when there was nothing to delete.
    int DeleteSelectedStitches(COru4DocInterface& document);
    /// Through the generic delete: the document's selected stitches go.
    using COutlines::DeleteSelectedPoints;
    int DeleteSelectedPoints(COru4DocInterface* document, std::vector<DigitizePoint*>& selection) override;
    /// Adds the stitches inside the region to the document's stitch selection.
    int SelectInRegion(EditContext& context, const CRegion2D& region) override;
    int HitTestVector(COru4DocInterface* document, const CRect2D& rect) override;
    int ClearStitchSelection(COru4DocInterface* document, const CRect2D& rect) override;
    /// Empties both stitch lists of the document.
    int GetMachineFormat(COru4DocInterface* document) override;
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
    /// Whether the stitches stand under a placement whose untransformed positions are kept.
    bool HasUntransformedPositions() const;
    /// Puts the stitches back at their kept untransformed positions.
    void RestoreUntransformedPositions();

    std::vector<std::unique_ptr<CSequin>> m_sequins;
    CRect2D m_stitchRect;
    StitchArray m_removedLeadingJumps;
    StitchArray m_removedTrailingJumps;
};

void RegisterExpandedStitchClasses();

} // namespace corvantia
