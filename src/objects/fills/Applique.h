#pragma once

#include "generator/params/StitchParam.h"
#include "objects/vectors/VectorFill.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvantia {

class CColorChange;
class Picture;
class CStyleDefaults;
class CPropManagerBase;
class CStyleAppliqueParams;
class CSGStitchParams;
class CCapMiterParams;

/// A piece of fabric sewn onto the garment. The object holds the shape of the piece (outlines with holes,
/// as a vector fill) and the three passes that attach it: the placement line that shows where the fabric
/// goes, the tackdown that holds it and the cover column over its cut edge, with colour changes between
/// them. It does not stitch itself: each generation builds one part object per outline and pass, in sewing
/// order, and every stitch query, output and drawing walks the parts. It draws the fabric under them.
class CApplique : public CVectorFill {
public:
    static constexpr int CurrentSchema = 3;
    /// Schemas written for each older program version, oldest first: the first five have no applique.
    static constexpr std::uint16_t DownLevelSchemas[7] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 1, 2};

    /// Which parts are shown and collected: all, the placement lines, or the tackdown and cover passes.
    enum StageFilter { kAllStages = 0, kPlacementStage = 1, kAttachStages = 2 };
    /// The passes of the part builder; kind 3 is the placement line of the outline export.
    enum PassKind { kPlacementPass = 0, kTackdownPass = 1, kCoverPass = 2, kExportPass = 3 };
    /// How the fabric is drawn.
    enum BackgroundKind { kNoBackground = 0, kCrossHatch = 1, kSolidColor = 2, kPicture = 3 };
    enum TackdownKind { kWalkTackdown = 0, kColumnTackdown = 1 };

    CApplique();
    /// A new applique in the defaults' colours and applique settings (null: the built-in ones).
    explicit CApplique(const CPrjDefaults* defaults);
    ~CApplique() override;

    using CVectorFill::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;

    int ObjectType() const override;
    std::string GetKindName() const override { return "Applique"; }
    int IsVectorObject() const override { return 0; }
    std::uint64_t GetCapabilities() const override;
    int GetEditFlags() const override { return 5; }
    std::unique_ptr<COutlines> ConvertLegacy(const CPrjDefaults*, int) override { return nullptr; }
    /// Names the object "Applique".
    void ValidateStitchType() override;

    // Colours: the placement line's is the main colour, the later passes' the additional ones
    CColorInfo* GetColorInfo(int number) override;
    int GetColorCount() const override;
    int SetColorInfo(const CColorInfo* info, int stage) override;
    int ApplyColorInfo(CColorInfo* out, int stage) override;
    /// Copies the scalar settings and the colour between the object and the applique section of a style.
    void ExchangeStyle(CStyleAppliqueParams& section, CColorInfo& color, bool toRecord, bool withColor = true);
    /// The base exchange, then the colours of the passes and the applique section of the record.
    void GetParamsRecord(CStyleDefaults& style, int objectType, int toStyle, int skipColors) override;
    /// Gives the additional colour list one entry per colour after the first, copying the last one.
    void RecountColors();
    /// Rebuilds the style record's pass parameters, with which the passes sew, from the three pass records.
    void GivePassRecordsToStyle();
    /// Brings the three pass records up to the style record's pass parameters.
    void TakePassRecordsFromStyle();

    // Parts
    void GenerateStitches(int mode) override;
    /// Appends the parts of one pass, built from the scratch defaults, to the list.
    void BuildParts(int kind, const CPrjDefaults& scratch, std::vector<std::unique_ptr<COutlines>>& out);
    /// Hands the parts to the caller as separate objects and builds new ones; the colour changes between the
    /// passes go along only when asked for, as for the outline form.
    void ReleaseParts(std::vector<std::unique_ptr<COutlines>>& out, bool withColorChanges = false);
    const std::vector<std::unique_ptr<COutlines>>& Parts() const { return m_parts; }
    /// Whether the stage filter shows the pass part at a position (the walks and columns of the passes counted).
    bool StageAccepts(int position) const;
    /// For every part, whether the stage filter keeps it; tack stitches and trims stay with their pass part.
    std::vector<bool> StageKeeps() const;
    /// Connects the parts to each other and the first to the object sewn before; inserts trims where asked.
    int UpdateTies(COutlines* previous, int force) override;

    int GetStitchCount() const override;
    CExpandedPoint* GetStitch(int index) override;
    /// The stitch at a global index, searching from a cached part; `which` tells the array it lies in.
    CExpandedPoint* GetStitch(int index, int* cachedPart, int* cachedStart, int* which);
    int ClampStitchIndex(const CExpandedPoint* stitch) const override;
    void AppendStitches(StitchArray& out) override;
    /// Every part adds its stitches by its own kind: the placement line and a walk tackdown as walks, column
    /// tackdowns and covers as columns, tack stitches as expanded stitches.
    void AddStitchCounts(const StitchCounters& counters) override;
    IntPoint GetFirstStitchPoint() const override;
    IntPoint GetLastStitchPoint() const override;
    COutlines* GetLastChild() const override;
    void CollectObjects(OutlineList& list) override;
    int IsSameOrOwner(const COutlines* object) const override;
    int MergeColorInfo(CColorInfo& running) override;
    void AddToColorSequence(CStatusInfo& statistics) override;
    int EmitCondensedOutput(CondensedList& list) override;
    /// The outline form of the parts in sewing order, with the colour changes and trims between them.
    int GetColumnOutline(CondensedList& list) override;
    void WriteExpanded(CExpandedSave& saver, int withTies) override;
    void TransformParts(const CGeneralTransformation& transformation) override;
    void SetLinkedObject(COutlines* linked) override;
    void SetArchiveContext(int editingStitches) override;

    // Drawing and bounds
    int Draw(COutlineDrawParams& params) override;
    int DrawDesign(COutlineDrawParams& params) override;
    void DrawEntryExitMarks(
        COutlineDrawParams& params, int force, const CGeneralTransformation* transformation) override;
    /// Draws the fabric piece as the background kind asks.
    void DrawBackground(COutlineDrawParams& params);
    /// The fabric piece's contours.
    void CollectShapeOutlines(std::vector<const DigitizePtArray*>& outlines) const override;
    /// Shows the fabric piece in the colour, which the outline also takes unless it has none; with a name the piece
    /// shows that fabric picture instead, read again when it is next drawn.
    void SetFabric(std::int32_t colour, const std::string* fabricName);
    /// The union of the parts' bounds, colour changes and trims left out; while stitches are edited, of their
    /// stitches.
    void CalcVectorBounds() override;
    int GetBoundingRect(CRect2D& rect, int flags) override;
    /// The full rectangle with the last stitch of the object sewn before, a margin of three point markers around
    /// it, and 10 units on every side.
    int GetBoundingRectQuick(CRect2D& rect, COru4DocInterface* document) override;

    int m_nStageFilter = kAllStages;
    double m_WalkStitchOffset = -15.0;
    int m_BackgroundType = kSolidColor;
    int m_TackdownType = kColumnTackdown;
    int m_ColumnPercentage = 80;
    int m_ColumnWidth = 30;
    int m_CoverOffsetPercent = 80;
    int m_CoverColumnWidth = 40;
    int m_nReserved = 0;
    int m_ColorChangeAfterTackdown = 0;
    int m_ColorChangeAfterOutline = 1;
    int m_EnableTackdown = 1;
    int m_EnableCoverStitch = 1;
    std::string m_GraphicsPath;
    std::int32_t m_BrushColor = 0x00FF00;
    std::int32_t m_PenColor = 0x00FF00;
    CStitchParam m_PlacementParams;
    CStitchParam m_TackdownParams;
    CStitchParam m_CoverParams;
    /// The colour changes whose colours the passes take from the defaults; each lists the applique.
    std::vector<std::unique_ptr<CColorChange>> m_ColorChanges;
    int m_bBackgroundDrawn = 0;

private:
    void InitApplique();
    void InitFromDefaults(const CPrjDefaults& defaults);
    /// The number of outlines of the shape, at least one.
    int OutlineCount() const;
    /// Gives the parts their colours in order: the main colour until the first colour change.
    void ColorParts();
    /// Loads the scratch defaults with a pass record and its column value.
    static void TakePassIntoScratch(const CStitchParam& pass, CPrjDefaults& scratch);
    /// Gives a part the stitch parameters of its pass, the pass's corners and the applique's ties.
    void TakePassStyle(COutlines& part, const CSGStitchParams& pass, const CCapMiterParams* corners);
    /// A column width in design units, measured on the points when the applique is transformed.
    double MeasuredWidth(double width, const DigitizePoint& first) const;
    std::unique_ptr<COutlines> StartPart(int kind, const CPrjDefaults& scratch, const DigitizePoint& first);
    void FinishPart(int kind, int index, std::unique_ptr<COutlines> part, std::vector<std::unique_ptr<COutlines>>& out);
    /// Zero-length tack stitches around a point, alternating 1.2 units to either side.
    std::unique_ptr<COutlines> TackStitches(int count, const IntPoint& at, const CPrjDefaults& scratch) const;
    /// `baseSchema` is the layout of the parts every object shares, which tells whether a style record came along.
    void AfterClassLoad(std::uint32_t schema, std::uint32_t baseSchema);
    /// Answers the layout of the parts every object shares.
    std::uint32_t SerializeClassBody(CArchive& ar, std::uint32_t schema);
    /// The wireframes of the shape's contours, the outer one first.
    std::vector<const DigitizePtArray*> FabricContours() const;
    /// The contours in logical units of the drawing, placed by its transformation and scaled by its zoom.
    std::vector<std::vector<CPoint2D>> FabricFigures(const COutlineDrawParams& params) const;
    void DrawFlatFabric(COutlineDrawParams& params, bool hatched);
    /// The part at which a drawing stopped by the stitch budget goes on; none when the drawing starts afresh.
    std::optional<std::size_t> ResumedPart(const COutlineDrawParams& params) const;
    void DrawPictureFabric(COutlineDrawParams& params);

    std::vector<std::unique_ptr<COutlines>> m_parts;
    /// The identities of the trims between the parts, in order, handed from one sewing to the next.
    std::vector<int> m_trimIds;
    std::unique_ptr<Picture> m_pPicture;
};

/// The pass parameters of an applique section made from the three pass records; the tackdown record is read as
/// a walk or a column by the tackdown kind.
void GivePassRecordsToSection(CStyleAppliqueParams& section, int tackdownType, const CStitchParam& placement,
    const CStitchParam& tackdown, const CStitchParam& cover);
/// Brings the three pass records up to an applique section; values the section does not hold stay.
void TakePassRecordsFromSection(const CStyleAppliqueParams& section, int tackdownType, CStitchParam& placement,
    CStitchParam& tackdown, CStitchParam& cover);

/// Sets the stage filter of every applique in the list.
void SetAppliqueStageFilter(const OutlineList& objects, int filter);

/// Exchanges the "Applique" group of an applique's style, or of the defaults when there is no applique.
void ApplyAppliqueProperties(CPropManagerBase& manager, CApplique* applique, CPrjDefaults* defaults);

} // namespace corvantia
