#pragma once

#include "generator/recognizer/RecognizedPoint.h"

#include <vector>

namespace corvantia {

class CAdvColWidthParams;
class CStitchSegment;
struct CFillGroup;
struct OIOutputStruct;

/// Kinds of recognised structures; the same numbers head their wireframe records.
namespace StructureKind {
inline constexpr int kRun = 1000;
inline constexpr int kSatinColumn = 1001;
inline constexpr int kFill = 1002;
inline constexpr int kRunVariant = 1008;
inline constexpr int kJumpRun = 1010;
inline constexpr int kSideStepColumn = 1011;
inline constexpr int kColumnVariant = 1012;
} // namespace StructureKind

/// The transformation values of one emit pass, as the exports pass them: factors are percentages / 100.
struct RecognizerValues {
    double fillDensity = 1.0;
    double columnDensity = 1.0;
    double runStitchFactor = 1.0;
    double fillLength = 1.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double percentX = 1.0;
    double percentY = 1.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    double minimumWidth = 0.0;
    const CAdvColWidthParams* table = nullptr;
    double pullFactor = 1.0;
    double pullOffset = 0.0;
};

/// One row of a recognised fill, straightened onto its median cross coordinate.
struct CFillRow {
    double offset = 0.0;
    double crossDistance = 0.0;
    std::int32_t rowIndex = -1;
    std::int32_t reserved0 = 0;
    std::int32_t reserved1 = -1;
    RecognizedPoints points;

    /// Appends the point unless it lies exactly on the row's last point.
    void AddPoint(const CRecognizedPoint& point);
};

/// A run, column or fill found in a stitch run, with the geometry and values its output needs.
class CStitchStructure {
public:
    virtual ~CStitchStructure() = default;

    bool IsRunKind() const;
    bool IsColumnKind() const;
    /// Builds the geometry for the kind and demotes columns and fills that do not hold up to runs.
    void Prepare(int mode);
    /// Appends the other structure's segments and empties its list.
    void MergeRun(CStitchStructure& other);
    /// Stitch points of the structure, joint points shared by two segments counted once.
    int StitchPointCount() const;

    // Columns.
    void ExtractColumnSides(RecognizedPoints& sideA, RecognizedPoints& sideB, bool removeShortStitches);
    void PrepareColumn(RecognizedPoints& firstSide, RecognizedPoints& otherSide, double& columnSpacing);

    // Fills.
    void AnalyseFillRows(RecognizedPoints& left, RecognizedPoints& right, RecognizedPoints& boundary,
        double& fillStitchLength, double& rowSpacing, double& deviation, int mode);
    void PrepareFill(
        RecognizedPoints& boundaryOut, double& fillStitchLength, double& rowSpacing, double& deviation, int mode);
    void AnalyseFillPattern();

    // Runs.
    int CollectRunPoints(RecognizedPoints& out, double& runStitchLength, bool withInnerPoints) const;
    void PrepareRun(RecognizedPoints& vertices, double& runStitchLength) const;

    // Output.
    OIOutputStruct* EmitWireframe(OIOutputStruct* tail, bool first, bool last);
    OIOutputStruct* EmitRescaled(OIOutputStruct* tail, const RecognizerValues& values, bool first, bool last);
    OIOutputStruct* RescaleColumn(OIOutputStruct* tail, double density, double scaleX, double scaleY);
    OIOutputStruct* RescaleRun(
        OIOutputStruct* tail, double factor, double scaleX, double scaleY, bool first, bool last);
    OIOutputStruct* RescaleFill(
        OIOutputStruct* tail, double density, double lengthFactor, double scaleX, double scaleY);
    void GenerateFillRow(std::vector<CPoint2D>& out, double position, int reversed, int newRowIndex,
        double lengthFactor, double scaleX, double scaleY, double previousX, double nextX) const;
    void InterpolateFillRow(std::vector<CPoint2D>& out, double position) const;
    OIOutputStruct* EmitWidthChanged(OIOutputStruct* tail, const RecognizerValues& values);
    OIOutputStruct* ChangeColumnWidth(OIOutputStruct* tail, const RecognizerValues& values);
    OIOutputStruct* ChangeFillWidth(OIOutputStruct* tail, double pullFactor, double pullOffset);

    std::vector<CStitchSegment*> segments; ///< in run order; owned by the recogniser
    RecognizedPoints outline;
    RecognizedPoints secondSide;
    std::int32_t kind = 0;
    double spacing = -1.0;
    double stitchLength = 0.0;
    double rowDeviation = 0.0;
    double area = 0.0;
    CPoint2D centre;
    std::int32_t repeatCount = 0;
    std::int32_t stitchCount = 0;
    std::vector<CFillRow> rows;
    std::int32_t groupIndex = 0;
    CPoint2D direction;
    std::int32_t shortSegments = 0;
    std::int32_t rowsAscending = 0;
    std::int32_t hasOffsetPattern = 0;
    std::int32_t patternReversed = 0;
    std::int32_t patternPeriod = 0;
    double patternAngle = 0.0;
    CFillGroup* group = nullptr;

private:
    /// The fill frame turns rows parallel to x: points are rotated by minus this angle.
    double FillFrameAngle() const;
    /// Real row position: the two rows around it, the fraction between them and the offset there.
    struct RowLocation {
        int c0 = 0;
        int c1 = 0;
        double frac = 0.0;
        double offset = 0.0;
    };
    RowLocation LocateRow(double position) const;
    void BuildFillRowsWithStitches(const std::vector<int>& rowSegments, const CPoint2D& rowDirection);
    void CleanFillBoundary(RecognizedPoints& left, RecognizedPoints& right, RecognizedPoints& boundary);
};

/// Fills of one fill area, linked so they share their values.
struct CFillGroup {
    std::vector<CStitchStructure*> members;
    CPoint2D direction;
    std::int32_t shortSegments = 0;
    std::int32_t hasOffsetPattern = 0;
    std::int32_t patternPeriod = 0;
    double patternAngle = 0.0;
    std::int32_t patternReversed = 0;
};

/// Marks as curve points the inner points of every four-point window with short, even legs and gentle turns.
void MarkCurvePoints(RecognizedPoints& points);
/// Greedy simplification: appends to `out` the first point, the vertices where the chord from the last vertex
/// would pass farther than the tolerance from a point (or, with `longEdge` above 0, next to an edge longer than
/// it), the last vertex moved back towards the middle of its stretch, and the last point.
void SimplifyPolyline(const RecognizedPoints& points, RecognizedPoints& out, double tolerance, double longEdge);

} // namespace corvantia
