#pragma once

#include "objects/core/Outlines.h"
#include "objects/runs/DecorativeObjects.h"
#include "objects/runs/DecorativePattern.h"
#include "objects/runs/LetterUnderlayDefinition.h"
#include "objects/runs/RunEditing.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

struct OutlinePathTarget;

class CCustomID;
class CPrjDefaults;
class ILibraryPattern;
class IPatternLibrary;
class CDecorativeParams;

/// The running-stitch line that follows a digitised path. One class serves the five run kinds, told by the
/// stitch kind of the parameter record: normal, bean (each stitch sewn several times), jump (the path is
/// travelled by jump stitches), decorative (a pattern repeated along the path) and sequin runs.
///
/// Besides the path the run keeps an entry and an exit point, unset until the first generation places them
/// at the path's ends, and the decorations laid along the path by the decorative and sequin kinds.
class CWalk : public COutlines {
public:
    static constexpr int CurrentSchema = 12;
    /// A coordinate of this value in both axes marks an entry or exit point as not placed.
    static constexpr double kUnsetCoordinate = 32000.0;
    static constexpr short kExitPointType = 32;
    static constexpr short kEntryPointType = 31;

    static constexpr double kDefaultStitchLength = 38.0;
    static constexpr int kDefaultMaxStitchLength = 127;
    static constexpr double kDefaultBeanPasses = 3.0;
    static constexpr double kFullPercent = 100.0;

    CWalk();
    /// A run from the project defaults of a document; null defaults leave the values of a new run.
    explicit CWalk(const CPrjDefaults* defaults);
    ~CWalk() override;

    using COutlines::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;
    void GetParamsRecord(CStyleDefaults& style, int objectType, int toStyle, int skipColors) override;
    bool Equals(const CXObject& other) const override;

    /// Takes the run values from a defaults set; `fromConstructor` clear is the form used on existing runs.
    void InitFromDefaults(const CPrjDefaults* defaults, bool fromConstructor);
    /// Keeps the stitch kind in the run range (104 to 108, else 104) and names the run after it.
    void ValidateStitchType() override;

    std::string GetKindName() const override { return "Walk"; }
    int IsStitchObject() const override { return 1; }
    int IsClosed() const override;
    int IsEditable() const override;
    int GetEditFlags() const override { return 5; }
    std::uint64_t GetCapabilities() const override;
    int GetOutlineCount(int flags) override;
    void AddStitchCounts(const StitchCounters& counters) override;
    void GetAllPointLists(std::vector<DigitizePoint*>& list) const override;

    // Entry and exit. The pointer accessors answer the other point of the pair: the entry accessor gives
    // the exit point (kind 32) and the exit accessor the entry point (kind 31).
    DigitizePoint* GetEntryPointPtr() override { return &m_exitPoint; }
    /// The run is sewn from and to its ends where its placement puts them, and marks them there.
    const CAffineTransformation* GetEntryExitPlacement() const override { return GetTransformation(); }
    DigitizePoint* GetExitPointPtr() override { return &m_entryPoint; }
    /// Stores the position in the exit point (kind 32).
    void SetEntryPoint(const CPoint2D& position) { m_exitPoint.SetPoint(position); }
    /// Stores the position in the entry point (kind 31).
    void SetExitPoint(const CPoint2D& position) { m_entryPoint.SetPoint(position); }
    /// Moves the entry point unless it is unset.
    void SetEntryPointInt(int x, int y);
    /// Moves the exit point unless it is unset.
    void SetExitPointInt(int x, int y);
    static bool IsSet(const DigitizePoint& point);
    /// Places the entry point on the first path point and the exit point on the last (on the entry for a
    /// closed run); with `swap` the two change places.
    void UpdateVectorBounds(bool swap);
    void SetDefaultEntryExit(int flag) override { UpdateVectorBounds(flag != 0); }
    /// With `which` < 0: 1 when the point lies on the first path point, 2 on the last, else 0. With 1 or 2:
    /// copies that end's position into the point.
    int GetEntryExitPoints(DigitizePoint* point, int which) const;
    void SetWalkFlagA(int value) { m_runFlag2 = value; }
    void SetWalkFlagB(int value) { m_runFlag1 = value; }

    // Wireframe and stitches
    void CalcWireframeAt(const CPoint2D& point, int kind) override;
    /// Takes a copy of the point at the end of the run's points.
    void AddManualPoint(const DigitizePoint& point) override;
    void GenerateStitches(int notify) override;
    int GetColumnOutline(CondensedList& list) override;

    // Editing and drawing
    /// Moves a point by the offset; on a closed retrace run the entry and exit points move together.
    int AddPointAt(DigitizePoint* point, double dx, double dy) override;
    /// Closes the run when its last point has come within 5 units of its first, snapping it onto the first.
    void OnCloseOutline();
    /// Closes the run (three points at least).
    void DrawFillOutline();
    /// Takes back the last digitised point; 0 when no point is left.
    int TakeBackLastPoint();
    /// Deletes the selected stitches (document in stitch editing), decoration copies or points; 0 after a beep
    /// when it cannot.
    int DeleteSelectedPoints(COru4DocInterface* document, std::vector<DigitizePoint*>& selection) override;
    int HitTestVector(COru4DocInterface* document, std::vector<DigitizePoint*>& selection, const CRect2D& rect) override
    {
        return RunEditing::SelectInRect(*this, document, selection, rect);
    }
    /// Hit tolerance on either side of the path: 20 units at 100 percent and below, scaled by the zoom and
    /// doubled from 200 percent on.
    static double HitTolerance(int zoomPercent);
    /// How far the hit band reaches below and above the path at full size: 20 units each way, or for a
    /// decorative run bound to a pattern size, 10 units beyond the reach of its pattern on either side.
    struct HitBand {
        double below;
        double above;
    };
    HitBand GetHitBand() const;
    /// The bound pattern size, or null.
    const DigitizePtArray* PatternInstance() const;
    int HitTestPoint(const CPoint2D& position) override { return HitTestPoint(position, 100); }
    int HitTestPoint(const CPoint2D& position, int zoomPercent);
    /// The polygon that covers the path within the hit tolerance; empty for fewer than two wireframe points.
    std::vector<IntPoint> CreateHitBand() const;
    /// The points that a conversion reads: the path (without its closing point) and both ends when set.
    std::vector<DigitizePoint*> ConvertToOutline();
    void DrawRubberBand(Surface& surface, const CPoint2D& cursor, int zoomPercent);
    void EraseRubberBand(Surface& surface, int zoomPercent);
    /// Draws the run's connector first while the run shows connectors. Through a renderer a jump run shows the
    /// way it travels as one line; every other run draws its stitches.
    int Draw(COutlineDrawParams& params) override;
    void DrawEntryExitMarks(
        COutlineDrawParams& params, int force, const CGeneralTransformation* transformation) override;
    void Transform(const CGeneralTransformation& transformation, int pointsOnly) override;
    using COutlines::ConvertToStitchList;
    /// Appends a copy of the line as a vector line in the pass's colour, without a fill: the path points with
    /// their curve handles, or the stitches for a pattern kind. 0 when the object has no line to export.
    int ConvertToStitchList(const COutlineDrawParams* params, std::vector<std::unique_ptr<COutlines>>& list);
    /// Writes the path as PostScript text and path elements (after the thread colour), in the thread's colour,
    /// one unit wide and unfilled. False for a jump run and when the colour is none.
    bool WriteOutlinePath(const OutlinePathTarget& target);
    using COutlines::ConvertToVectorObjects;
    int ConvertToVectorObjects(const OutlinePathTarget& target) override { return WriteOutlinePath(target) ? 1 : 0; }

    // Bounds
    void CalcVectorBounds() override;
    int GetBoundingRect(CRect2D& rect, int flags) override;
    int GetFullBoundingRect(CRect2D& rect) override;

    /// Splits the run at the one selected point: a closed run opens there and answers itself; an open run
    /// keeps the points up to the selected one and answers a new run with the rest. Nothing when it cannot.
    SplitResult SplitAtSelection(std::vector<DigitizePoint*>& selection) override;

    // The library pattern of a decorative or sequin run.
    /// Gives the run a library pattern (and, for a sequin run, the sequin shape): the run's decorative or
    /// sequin record takes the pattern's identity and name, and with `regenerate` the run stitches again.
    bool SetPattern(ILibraryPattern* pattern, bool regenerate, ILibraryPattern* sequinShape = nullptr);
    /// The run's pattern in the library: for a decorative run the one its decorative record names, for the
    /// other kinds the one of its pattern identity. Null when the library has none.
    ILibraryPattern* GetPattern();
    /// The name under which `GetPattern` looks the pattern up; empty when the run names none.
    std::string GetPatternName();
    /// The walk decorative record of the run's style, which holds the copies of its pattern; made when missing.
    CDecorativeParams& PatternRecord();
    /// Binds the run's pattern identity to the library. A pattern that is missing turns the run into a normal
    /// run, and the user is told; false then.
    bool InstancePattern();
    /// Brings the pattern of a decorative run from a file older than the run's decorative record into that
    /// record: the pattern named after the run's pattern identity is looked up (under its imported name first),
    /// measured, and the run's stitch length, which was the pattern's repeat length, becomes its scale.
    void ConvertLegacyPattern();

    // Run values of the parameter record under the names of the run.
    int GetWalkType() const { return m_stitchParam.m_nStitchKind; }
    void SetWalkType(int type) { m_stitchParam.m_nStitchKind = type; }
    double GetStitchLength() const { return m_stitchParam.m_dStitchLength; }
    void SetStitchLength(double length) { m_stitchParam.m_dStitchLength = length; }
    int GetMaxStitchLength() const { return m_stitchParam.m_nValue7; }
    void SetMaxStitchLength(int length) { m_stitchParam.m_nValue7 = length; }
    double GetBeanPasses() const { return m_stitchParam.m_dDensity; }
    void SetBeanPasses(double passes) { m_stitchParam.m_dDensity = passes; }
    int GetRetrace() const { return m_stitchParam.m_nRetrace; }
    void SetRetrace(int retrace) { m_stitchParam.m_nRetrace = retrace; }

    int m_runFlag1 = 0;
    int m_runFlag2 = 0;
    DigitizePoint m_exitPoint;
    DigitizePoint m_entryPoint;
    CDecorativeObjects m_decorations;
    /// How a decorative run lays out and measured its pattern, whose copies its style's walk decorative record
    /// holds.
    CDecorativePattern m_decorative;
    /// The rails a lettering underlay run covers, when the lettering engine made the run for one.
    std::unique_ptr<CLetterUnderlayDefinition> m_pUnderlayDefs;
    int m_generatedTravel = 0;
    /// Width and height of a decorative pattern relative to the pattern's own size, percent.
    double m_patternWidthPercent = kFullPercent;
    double m_patternHeightPercent = kFullPercent;
    std::unique_ptr<CCustomID> m_pPatternId;
    /// The library's pattern that a decorative run is bound to; the library owns it.
    ILibraryPattern* m_pPattern = nullptr;
    /// The size of `m_pPattern` made for this run, in an array of one entry that exists while the run is bound.
    /// The pattern owns the sizes; the run gives its size back when it lets go of the pattern.
    std::unique_ptr<std::vector<const DigitizePtArray*>> m_pPatternInstances;
    /// The library that held `m_pPattern` when the size was made: a size is given back only while that library
    /// is still the one in use, as a library that was replaced may be gone with its patterns.
    const IPatternLibrary* m_pInstanceLibrary = nullptr;
    /// Objects that the run deletes with itself; held in memory only.
    std::vector<std::unique_ptr<COutlines>> m_ownedObjects;
    /// Cached bounds of the wireframe (y grows upwards).
    CRect2D m_bounds;
    int m_alwaysRecalcBounds = 0;
    /// The end of the rubber band, in device units.
    CPoint2D m_lastCursor;

private:
    void SetRunDefaults();
    std::uint32_t SerializeBase(CArchive& ar);
    void SerializeRunValues(CArchive& ar, std::uint32_t schema);
    void ExchangePoint(CArchive& ar, DigitizePoint& point, std::uint32_t schema);
    void AfterBinaryLoad(std::uint32_t schema);
    void ExchangeStyleExtras(CXArchive& ar) override;
    void ExchangeDecorations(CXArchive& ar);
    void ExchangeOriginalSpacing(CXArchive& ar);
    void ExchangeSequinObject(CXArchive& ar);
    void ExchangeUnderlayDefs(CArchive& ar);
    void ExchangeUnderlayDefs(CXArchive& ar);
    /// The keyed elements of the path: its points and whether it is closed.
    void ExchangePathElements(CXArchive& ar);
    /// The keyed elements after the run's own: shadow, group number and stitches edited by hand.
    void ExchangeEditingElements(CXArchive& ar);
    void FillUnsetEnds();
    /// A copy of an entry or exit point where the run's placement puts it; an unset point stays unset.
    DigitizePoint PlacedCopy(const DigitizePoint& point) const;
    void GenerateDecorations();
    /// The run's pattern, which a decorative run's copies are made of; none for other kinds.
    PatternLists DecorationLists();
    /// The stored form keeps the run's pattern list with its decorations, whatever its kind.
    PatternLists StoredPatternLists();
    void TakeLoadedPattern();
    /// Lays the pattern's repeat frame over the run once a new pattern was measured.
    void LayOutPatternFrame(const CDecorativeParams& record);
    /// Loads the pattern that the decorative record names when it is not the one the run holds.
    void LoadNamedPattern();
    /// Sets the sequins of a sequin run along its path.
    void GenerateSequins();
    /// Makes a new sequin object when the sequin record names other patterns than the run's sequin object has,
    /// built from the library's pattern and shape of those names.
    void RenewSequinObject(CDecorativeParams& sequinRecord);
    /// The class archive keeps a sequin object without the names it was built for: they are its run's.
    void AdoptLoadedSequin();
    /// The decorative or sequin record of the run's style that keeps the measures of its pattern in the class
    /// archive; null for the other kinds and for a run whose style has no such record.
    CDecorativeParams* MeasuresRecord();
    /// Puts the pattern's measures into that record before it is stored.
    void StoreMeasuresInRecord();
    /// Takes the pattern's measures back from the record read.
    void TakeMeasuresFromRecord();
    bool IsPatternKind() const;
    /// Gives the bound pattern size back to its pattern; the array keeps its empty entry.
    void ReleasePatternInstance();
    /// Asks the bound pattern for this run's size, into the array (made when missing).
    void MakePatternInstance();
    bool DeleteSelectedDecorations(std::vector<DigitizePoint*>& selection);
    SplitResult SplitClosedAt(int index);
    SplitResult SplitOpenAt(int index);
};

} // namespace corvantia
