#pragma once

#include "geometry/points/Point2D.h"

#include <memory>
#include <optional>

namespace corvantia {

class COutlineDrawParams;
class COutlines;

/// Digitised point kinds that the shape tools hand their target.
namespace ShapePointKind {
inline constexpr int kStraight = 2;
inline constexpr int kCurve = 3;
/// Ends the input of the object.
inline constexpr int kInputEnd = 4;
inline constexpr int kOutlineStart = 30;
inline constexpr int kEntry = 31;
inline constexpr int kExit = 32;
inline constexpr int kDirectionStart = 33;
inline constexpr int kDirectionEnd = 34;
/// Ends the outline of a complex fill before its special points.
inline constexpr int kFillOutlineEnd = 35;
inline constexpr int kLineStart = 41;
inline constexpr int kLineEnd = 42;
} // namespace ShapePointKind

/// The object a shape tool feeds, seen as a list of digitised points: the points go in one by one as if the user
/// had digitised them, and the kinds that need it are closed or given their special points afterwards.
class IShapeTarget {
public:
    virtual ~IShapeTarget() = default;

    virtual int ObjectType() const = 0;
    virtual int PointCount() const = 0;
    /// Appends a point of the kind; the input-ending kinds end the outline or the input instead.
    virtual void DigitizeAddPoint(const CPoint2D& position, int kind) = 0;
    /// Removes the last or the first point; nothing when there is none.
    virtual void RemoveLastPoint() = 0;
    virtual void RemoveFirstPoint() = 0;
    virtual std::optional<CPoint2D> PointAt(int index) const = 0;
    virtual void SetPointKind(int index, int kind) = 0;
    virtual void OnCloseOutline() = 0;
    /// A single line's width: how far its end point lies from its start.
    virtual double LineLength() const = 0;
    /// Sets a single line's start (41) or end (42) point.
    virtual void SetLineEndPoint(int code, const CPoint2D& position) = 0;
    /// A complex fill's entry, exit and direction points (31 to 34).
    virtual void SetSpecialPoint(const CPoint2D& position, int kind) = 0;
    virtual void InvalidateComplexSatin() = 0;
    virtual void SetFillOutlineMode(int mode) = 0;
    virtual void GenerateStitches(int mode) = 0;
    virtual void Draw(COutlineDrawParams& params) = 0;
};

/// The target over a design object: its main points, the outline of a complex fill, the width points of a
/// single line. The object is not owned.
std::unique_ptr<IShapeTarget> ShapeTargetFor(COutlines& object);

} // namespace corvantia
