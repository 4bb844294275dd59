#pragma once

#include "objects/core/OutputSinks.h"
#include "stitches/points/DigitizePoint.h"

#include <array>
#include <cstdint>
#include <vector>

namespace corvantia {

class COutlines;
class DigitizePointList;
struct IntPoint;

/// Point codes of the outline form of condensed designs: what the reader turns back into digitised points.
namespace CondensedCode {
/// First point of a run, a corner of a walk or a rail, the first point of a column pair.
inline constexpr int kRunPoint = 0x81;
/// A point of a two-rail column, paired rail A then rail B.
inline constexpr int kColumnPoint = 0x82;
inline constexpr int kCurvePoint = 0x83;
/// A rail point of a column written rail by rail; in a walk one of a pair of curve points.
inline constexpr int kRailPoint = 0x84;
inline constexpr int kFillData = 0x86;
inline constexpr int kFunction = 0x87;
} // namespace CondensedCode

/// The stitch values that the complex-fill block carries.
struct ComplexFillValues {
    int fillType = 1;
    double density = 4.0;
    double stitchLength = 38.0;
    double value21 = 0.0;
    std::array<std::uint8_t, 8> partitionOrder{0, 9, 9, 9, 9, 9, 9, 9};
    bool underlay = false;
    double underlayDensity = 0.0;
    double underlayStitchLength = 0.0;
    double underlayValue21 = 0.0;
};

/// The points of an outline in order; the objects keep them.
using OutlinePoints = std::vector<DigitizePoint*>;
OutlinePoints PointsOf(const DigitizePointList& list);

/// Writes design objects in the outline form of condensed designs: their digitised points with the point
/// codes of `CondensedCode`, curves flattened where asked, columns as rail pairs or rail by rail, and the
/// records of a complex fill. With an owner object the writers follow the Bezier handles it attaches to points.
struct DavOutputStruct {
    COutlines* m_pObject = nullptr;

    void SetObject(COutlines* owner) { m_pObject = owner; }

    static void AppendPoint(CondensedList& list, int code, const IntPoint& p);
    static void AppendPoint(CondensedList& list, int code, const CPoint2D& p);
    /// A value of 0..16383 as the two 7-bit bytes of a function record: high byte first.
    static std::uint16_t Pack14(int v);
    /// The value of the record that carries a maximum stitch length: ten times the length plus one, held in
    /// the int range.
    static int MaxStitchValue(int maxStitchLength);

    /// Walks, manual runs and single lines point by point: corners and curve points with their codes.
    void WriteOutline(CondensedList& list, const OutlinePoints& points);
    void WriteManualOutline(CondensedList& list, const OutlinePoints& points) { WriteOutline(list, points); }
    /// Curves become straight pieces: equally spaced at a spacing above 5, else thinned to within one unit.
    void WriteFlattenedOutline(CondensedList& list, const OutlinePoints& points, double spacing);
    void WriteThinnedPolyline(const DigitizePtArray& points, int code, CondensedList& list, double spacing);
    void WriteWalkOutline(CondensedList& list, const OutlinePoints& points, bool flatten, double spacing);
    void WriteSingleLine(int length, int mode, CondensedList& list, const OutlinePoints& points, bool flatten);

    /// The outlines of a complex fill, each further one after a point of kind 30 and its outline record.
    void WriteFillOutlines(CondensedList& list, const OutlinePoints& points);
    void WriteFlattenedFillOutlines(CondensedList& list, const OutlinePoints& points);
    /// The whole complex-fill block: its values, the outlines, entry, exit and direction points.
    void WriteComplexFill(const ComplexFillValues& values, CondensedList& list, const OutlinePoints& points,
        const CPoint2D& entry, const CPoint2D& exit, const CPoint2D& directionStart, const CPoint2D& directionEnd,
        bool flatten);

    /// A point-pair column pair by pair where the rails allow it, else resampled. Answers 2, writing nothing,
    /// when a rail has fewer than 2 points; the output list is emptied first.
    int WriteColumn(const OutlinePoints& railA, const OutlinePoints& railB, const DigitizePtArray& arrayA,
        const DigitizePtArray& arrayB, CondensedList& list);
    /// A two-rail column rail by rail where the rails allow it, else resampled.
    int WriteColumn2(const OutlinePoints& railA, const OutlinePoints& railB, const DigitizePtArray& arrayA,
        const DigitizePtArray& arrayB, CondensedList& list);
    void WriteColumnResampled(const DigitizePtArray& arrayA, const DigitizePtArray& arrayB, CondensedList& list);
    void WriteColumn2Resampled(const DigitizePtArray& arrayA, const DigitizePtArray& arrayB, CondensedList& list);

private:
    struct Handles {
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
    };
    Handles HandlesOf(const DigitizePoint* point) const;
    bool HasHandles(const DigitizePoint* point) const;
    /// The points of the Bezier segment from `from` to `to`, without `from`.
    DigitizePtArray FlattenBezierSegment(const DigitizePoint& from, const DigitizePoint& to) const;
};

} // namespace corvantia
