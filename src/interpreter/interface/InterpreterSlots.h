#pragma once

// What the interface object needs of its three interpreters and of the outline analysis behind them. The
// interpreters implement these faces; until one of them is part of the library, its factory answers null, its slot
// stays empty and every call that needs it gives the empty answer of an empty slot. A stored interpreter's class
// record names the face's record as its base, so that the interface reads it into its slot and refuses any other.

#include "geometry/points/Point2D.h"
#include "interpreter/interface/IntRect.h"
#include "platform/serial/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace corvantia {
class Surface;
}

namespace corvantia::interpreter {

class COutlinePoints;
struct OIDrawParams;
struct OIEvalOptions;
struct OIImageParams;
struct OIOutputStruct;
struct OITraceParams;
struct OITrueTypeParams;

/// The outline analysis of one shape (a glyph, a complex satin) as the interface drives it.
class OutlineAnalysis {
public:
    virtual ~OutlineAnalysis() = default;
    virtual COutlinePoints& Outlines() = 0;
    virtual void GenerateColumnStitches() = 0;
    virtual void ClearColumnStitches() = 0;
    virtual void Draw(Surface* surface, const OIDrawParams& params) = 0;
    /// An answer of the hit test: 0 nothing, 1 hit, 3 changed, 4 clicked, 5 cleared, 10 a line could go here.
    virtual int HitTest(Surface* surface, const OIDrawParams& params, const IntPoint& point, int testOnly, int command,
        double tolerance)
        = 0;
    /// Adds a direction line or re-cuts the junctions a polyline crosses; the points are in design units.
    virtual int ApplyDirectionLine(const CPoint2D& from, const CPoint2D& to, const std::vector<CPoint2D>* polyline) = 0;
};

/// The complex-satin interpreter.
class ComplexSatinSlot : public CObject {
public:
    virtual void AddPoint(double x, double y, int a, int b, int c, double scale, int d, int e, int f, int g, int h,
        const CPoint2D* control1, const CPoint2D* control2)
        = 0;
    virtual void AddLetterColumnPoint(int a, int b, double x, double y, int c) = 0;
    virtual int Init(const OIEvalOptions& options, double scale) = 0;
    virtual void SetBounds(const IntRect& mirrored) = 0;
    /// Entry and exit in design units; the interpreter converts them.
    virtual void ChangeEntryExit(double entryX, double entryY, double exitX, double exitY) = 0;
    /// Whether the fifth integer of the last point added was set: the output's head is then 3000.
    virtual bool MarksHead() const = 0;
    virtual OIOutputStruct* WriteControlPoints(OIOutputStruct* tail, double scale, int bezierMode) = 0;
    virtual OutlineAnalysis& Analysis() = 0;

    /// Stored interpreters are read as this class or one derived from it.
    static const CRuntimeClass classRecord;
};

/// The font interpreter, one glyph analysis per character.
class FontSlot : public CObject {
public:
    /// The metrics InitFont hands back, in points.
    struct GlyphMetrics {
        double originX = 0.0;
        double originY = 0.0;
        double advanceX = 0.0;
        double advanceY = 0.0;
    };
    virtual int Init(const std::string& faceName, unsigned short character, int glyphIndex, double& height,
        int entryMode, int entryReverse, int letterType, OITrueTypeParams* params, int advanceOverride)
        = 0;
    virtual void AddBezierPoint(double x, double y, int a, int pointType, int letterType, OITrueTypeParams* params,
        const CPoint2D* control1, const CPoint2D* control2)
        = 0;
    /// The interpreter's rectangle in points: left, top, right, bottom.
    virtual void GetRect(double& left, double& top, double& right, double& bottom) const = 0;
    virtual double LineHeight() const = 0;
    virtual double LineAdvance() const = 0;
    /// The first glyph's metrics; false without a glyph.
    virtual bool FirstGlyph(GlyphMetrics& metrics) const = 0;
    /// Entry and exit points in points, when the interpreter holds them.
    virtual bool SetEntryExit(double entryX, double entryY, double exitX, double exitY) = 0;
    virtual OIOutputStruct* WriteOutput(OIOutputStruct* tail, OITrueTypeParams* params, int bezierMode, bool borders)
        = 0;
    /// The glyph analyses in character order.
    virtual std::vector<OutlineAnalysis*> Glyphs() = 0;

    static const CRuntimeClass classRecord;
};

/// The interpreters the library holds; null for one that is not part of it.
std::unique_ptr<ComplexSatinSlot> MakeComplexSatinInterpreter();
std::unique_ptr<FontSlot> MakeFontInterpreter();

} // namespace corvantia::interpreter
