#pragma once

#include "objects/condensed/CondensedValues.h"
#include "objects/core/OutputSinks.h"
#include "objects/core/design/Design.h"
#include "stitches/condensed/EmbData.h"

#include <array>
#include <deque>
#include <list>
#include <memory>
#include <vector>

namespace corvantia {

class CColumn;
class ILibraryPattern;
class CManual;
class COutlines;
class CPrjDefaults;

/// The records of a condensed stream while it is converted: codes and coordinates may change in place and
/// function records may move, so the converter works on its own copies.
using CondensedRecords = std::list<CCondensedPoint>;
using RecordCursor = CondensedRecords::iterator;
/// The point records of the run being collected; they live in the records list or in the converter.
using PendingRecords = std::vector<CCondensedPoint*>;

/// A small design defined once inside a condensed stream and placed, turned and scaled at every direction record
/// that follows while it is selected.
class CStoredSymbol : public CDesign {
public:
    CStoredSymbol() = default;

    /// Places a copy of the symbol's objects at the anchor, turned toward the direction record and, with a size
    /// record, scaled by its distance from the anchor.
    void Place(CDesign& design, const CCondensedPoint& anchor, const CCondensedPoint& direction,
        const CCondensedPoint* size, bool generate = true) const;
    /// Scales copied objects about the origin by the ratio of the size distance to the reference distance.
    void FitScale(ChildList& objects, const CCondensedPoint& anchor, const CCondensedPoint& size) const;

    double m_dBaseAngle = 0.0;
    CCondensedPoint m_directionReference;
    CCondensedPoint m_originReference;
};

/// Turns a stream of condensed records back into editable design objects: walks, manual runs, point-pair and
/// two-rail columns, single lines, complex fills, colour changes, trims and returns to origin, and the symbols
/// and custom patterns that the stream defines. The function records between the points set the values that
/// the following objects are built with; they live in the converter for one conversion only.
class CDavToWf {
public:
    /// How much of the stream a conversion takes.
    enum Mode {
        /// The whole stream, then the design's linking pass.
        kWholeAndLink = 0,
        /// Only the first run that starts with a run point; no linking.
        kFirstRun = 1,
        /// The whole stream without linking.
        kWholeNoLink = 2,
    };
    /// Object kinds of the segmentation: the design-object codes, none and the older fill block.
    enum Kind : int {
        kNone = 0,
        kLegacyFill = 3,
        kWalk = 0x10000001,
        kColumn = 0x10000002,
        kColumn2 = 0x10000004,
        kSingleline = 0x10000008,
        kComplexFill = 0x10000010,
        kManual = 0x10000020,
    };
    /// Answers of a probed function record.
    enum Probe { kPassOver = 0, kCloseAndExecute = 1, kClose = 2, kBlockError = 3 };

    CDavToWf();
    virtual ~CDavToWf();
    CDavToWf(const CDavToWf&) = delete;
    CDavToWf& operator=(const CDavToWf&) = delete;

    /// Converts the records and appends the objects to the design in stream order. Answers false when the stream
    /// ended inside a column section that needed the next record; the objects made until then stay.
    bool ConvertList(const CondensedList& records, CDesign& design, Mode mode = kWholeAndLink);
    bool ConvertList(CondensedRecords& records, CDesign& design, Mode mode);

    /// Interprets the function record at the cursor. With probe set it only says whether the record ends the run
    /// being collected, applying the harmless changes; otherwise it executes the record and leaves the cursor on
    /// the last record that it consumed.
    int ProcessFunction(CondensedRecords& records, CDesign& design, RecordCursor& cursor, int& kind, bool probe);

    /// Builds one object of the kind from the records and appends it to the design; nothing for an unusable run.
    void BuildObject(PendingRecords& records, int kind, CDesign& design);

    /// Whether a needle-up run is kept as a jump walk (the "PreserveConnector" option).
    void SetPreserveConnector(bool preserve) { m_bPreserveConnector = preserve; }
    /// Whether built objects generate their stitches (the default); readers that need only the outlines, such as
    /// a preview of the wireframe, may leave them without.
    void SetGenerateStitches(bool generate) { m_bGenerateStitches = generate; }
    const CondensedValues& Values() const { return m_values; }

    // Value decoders
    /// The signed 14-bit value of bytes 3 and 4.
    static int Decode14(const CCondensedPoint& record);
    /// The 16-bit value of a scale record; `selector` receives the target.
    static int Decode16(const CCondensedPoint& record, int& selector);
    void SetRunParams(const CCondensedPoint& record);
    void SetColumnDensity(const CCondensedPoint& record);
    void SetFillParams(const CCondensedPoint& record);
    void SetColumnSetting(const CCondensedPoint& record);
    void SetColumnValue(const CCondensedPoint& record);
    void SetPartitionOrder(const CCondensedPoint& record);
    void SetScale(const CCondensedPoint& record);
    bool ValidatePartitions();

    // Column curve repair
    /// Rewrites the last six pending records A0, B0, C, A1, B1 and a spare to A0, B0, cA, cB, A1, B1: one curve
    /// point on each rail where the section had one on one rail only.
    void RepairColumnCurve(PendingRecords& pending);
    /// The two curve points of such a section.
    static void ComputeColumnCurve(const CCondensedPoint& a0, const CCondensedPoint& b0, const CCondensedPoint& c,
        const CCondensedPoint& a1, const CCondensedPoint& b1, CCondensedPoint& cA, CCondensedPoint& cB);

    /// A record that the converter adds to the stream, kept until the conversion ends.
    CCondensedPoint* NewRecord(const CCondensedPoint& from);

private:
    struct Segmenter;
    friend struct Segmenter;

    void BuildWalk(PendingRecords& records, CDesign& design);
    void BuildColumn(PendingRecords& records, CDesign& design);
    void BuildColumn1(PendingRecords& records, CColumn& column);
    void BuildColumn2(PendingRecords& records, CColumn& column);
    void BuildSingleline(PendingRecords& records, CDesign& design);
    void BuildComplexFill(PendingRecords& records, CDesign& design);
    void BuildLegacyFill(PendingRecords& records, CDesign& design);
    /// The function-13 machine functions: 0 none, 1 colour change, 2 trim; executed, the object is appended.
    int CreateMachineFunction(const CCondensedPoint& record, CDesign& design, bool probe);
    /// Copies the column mode's density into its own value before a column is built.
    void PrepareColumnMode();
    /// The column mode follows the mode flag unless it already asks for a fill or an E-stitch end.
    void SetColumnMode();
    void ApplyColumnValues(COutlines& column) const;
    void ApplyFillValues(COutlines& fill) const;

    // Blocks that the function records open
    int CollectComplexFill(CondensedRecords& records, RecordCursor& cursor, CDesign& design);
    int CollectLegacyFill(CondensedRecords& records, RecordCursor& cursor, CDesign& design);
    void CollectSingleline(CondensedRecords& records, RecordCursor& cursor, CDesign& design);
    void DefineSymbol(CondensedRecords& records, RecordCursor& cursor, int slot);
    int DefineCustomPattern(CondensedRecords& records, RecordCursor& cursor, int which);
    int PatternWalk(int& kind, bool probe);
    void ExecuteFunction26(CondensedRecords& records, RecordCursor& cursor, CDesign& design);

    void SetWalkType(int type);
    /// The finishing steps of every built object: wireframe, stitches, and its place at the design's end.
    void Finish(std::unique_ptr<COutlines> object, CDesign& design) const;
    /// Whether a stored symbol may be placed once more: every placement copies objects, and a stream may copy no
    /// more objects than it has records (with a floor for small streams).
    bool TakePlacement(int objects);
    void PostProcess(CDesign& design, Mode mode);

    std::unique_ptr<CPrjDefaults> m_pDefaults;
    CondensedValues m_values;
    std::array<std::unique_ptr<CStoredSymbol>, 2> m_symbols;
    /// Symbols are defined at the top level of a stream only; the records of a symbol define none.
    bool m_bInsideSymbol = false;
    bool m_bGenerateStitches = true;
    std::size_t m_nPlacementBudget = 0;
    /// The custom patterns A and B that the stream defined: filed in the pattern library when the program has
    /// one, else kept here as manual runs about the origin.
    std::array<ILibraryPattern*, 2> m_libraryPatterns{};
    std::array<std::unique_ptr<CManual>, 2> m_customPatterns;
    int m_nColumnModeFlag = 0;
    int m_bJump = 0;
    int m_bNeedleUp = 0;
    bool m_bPreserveConnector = false;
    int m_nMissingMask = 0;
    int m_nPatternMode = -1;
    int m_nPatternSelection = -1;
    int m_nSinglelineMode = 0;
    int m_nSymbolSelection = -1;
    int m_nSinglelineLength = 0;
    int m_nSavedStitchType = 0;
    /// Records that the converter adds (the column curve repair); freed with the converter.
    std::deque<CCondensedPoint> m_addedRecords;
};

} // namespace corvantia
