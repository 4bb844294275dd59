#pragma once

#include <memory>
#include <optional>
#include <vector>

namespace corvantia {

class CAffineTransformation;
class CObject;
class CPoint2D;
class CRect2D;

/// What a decorative record asks of the design objects of its patterns. The record keeps them as class-archive
/// objects, so that it stores, copies and measures them without knowing their kinds; design objects answer it.
class IPatternObject {
public:
    virtual ~IPatternObject() = default;

    /// Recomputes the wireframe at the origin and sews the object again.
    virtual void RegenerateAsPattern() = 0;
    /// The positions of the object's stitches, in sewing order.
    virtual std::vector<CPoint2D> PatternStitchPoints() const = 0;
    /// Where the object ends in its pattern: a connector's stored end, else its last stitch or its exit.
    virtual std::optional<CPoint2D> PatternEndPoint() const = 0;
    /// The object's rectangle with its top the larger vertical value; false when it has none.
    virtual bool PatternBounds(CRect2D& rect) = 0;
    virtual void TransformAsPattern(const CAffineTransformation& transformation) = 0;
    virtual int PatternObjectType() const = 0;
    virtual std::unique_ptr<CObject> ClonePatternObject() const = 0;
};

} // namespace corvantia
