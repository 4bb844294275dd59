#pragma once

#include "interpreter/interface/IntRect.h"
#include "interpreter/interface/OIParams.h"

#include <memory>
#include <string>
#include <vector>

namespace corvantia {
class CArchive;
class CPoint2D;
class Picture;
class Surface;
struct IntPoint;
} // namespace corvantia

namespace corvantia::interpreter {

class CImageInterpreter;
class ComplexSatinSlot;
class OIDragInput;
class FontSlot;
struct OIOutputStruct;

/// Design units (0.1 mm) per point (1/72 inch), and back: the interface converts at its boundary with these.
inline constexpr double kPointsToDesign = 3.5277777777777777;
inline constexpr double kDesignToPoints = 0.28346456692913385;

/// The object interpreter as its callers see it: one object per interpreted shape. It holds at most a picture
/// interpreter or a font interpreter, and beside either a complex-satin interpreter; it hands back point lists in
/// design units and draws and edits the analysis through the caller's callbacks. An operation whose interpreter is
/// absent does nothing and answers 0, null or an empty rectangle.
class COIInterface {
public:
    /// Where an enumeration of the complex satin's outline points stands.
    struct OIIterator {
        int reserved = 0;
        int outline = -1;
        void* point = nullptr;
    };

    COIInterface();
    virtual ~COIInterface();
    COIInterface(const COIInterface&) = delete;
    COIInterface& operator=(const COIInterface&) = delete;

    // Pictures.

    /// Traces a picture, from the bitmap when one is given, else from the file, into the rectangle (design units):
    /// reduces its colours, lets the user adjust the options when `showDialog` is set and a dialog is installed,
    /// then traces one region set per colour for GetControlPoints. A seed point (design units) traces only the
    /// connected area of its colour; a polygon traces only what lies inside it. `vectorOutput` receives whether
    /// the user chose vector output (always 0 unless `allowVector`). 0 when the picture cannot be loaded.
    /// On Cancel the answer is 0 and the records keep the choices of the last preview.
    int InitImage(const std::string& path, IntRect rect, std::string& editedPath, int& vectorOutput, int showDialog,
        const Picture* bitmap, const IntPoint* seed, const std::vector<IntPoint>* polygon, int allowVector);
    /// The picture reduced for showing in a 1000 x 1000 rectangle, its background cut away; preset 2 asks for a
    /// strong reduction. Null when the picture is empty.
    std::unique_ptr<Picture> FilterImage(const Picture& bitmap, int preset);
    /// The picture interpreter, or null.
    CImageInterpreter* ImageInterpreter() const { return m_pImage.get(); }
    OITraceParams& TraceParams() { return *m_pTraceParams; }
    OIImageParams& ImageParams() { return *m_pImageParams; }

    // Letters.
    int InitFont(const std::string& faceName, unsigned short character, int glyphIndex, double& height, int unused,
        int entryMode, int entryReverse, double* originX, double* top, double* advanceX, double* advanceY,
        int letterType, OITrueTypeParams* params, int advanceOverride);
    void AddBezierPoint(double x, double y, int a, int pointType, int letterType, OITrueTypeParams* params,
        const CPoint2D* control1, const CPoint2D* control2);
    IntRect GetVelbrimRect() const;
    OIOutputStruct* GetBorders(int unused);

    // Complex satins.
    void AddComplexSatinPoint(double x, double y, int a, int b, int c, int d, int e, int f, int g, int h,
        const CPoint2D* control1, const CPoint2D* control2);
    void AddLetterColumnPoint(int a, int b, double x, double y, int c);
    int InitComplexSatin(
        int mode, double entryX, double entryY, double exitX, double exitY, IntRect rect, int borderKind, int option);
    /// The record form: its eight leading values are the arguments of the form above.
    int InitComplexSatin(const OIEvalOptions& options);
    void ChangeEntryExit(double entryX, double entryY, double exitX, double exitY);
    OIOutputStruct* GetConvexHull();
    OIIterator GetStartPosition() const { return {}; }
    /// Steps to the next outline point of the complex satin and points x and y at its coordinates (in points,
    /// writable); 0 at the end or without a complex satin.
    int GetNext(OIIterator& iterator, double*& x, double*& y) const;

    // Every interpreter.
    /// A new list, headed by the first filled slot of picture, font and complex satin; the caller frees it.
    OIOutputStruct* GetControlPoints(OITrueTypeParams* params, int bezierMode);
    void GenerateData();
    void ClearMemory();
    void DrawObject(Surface* surface, OIDrawCallback draw, OITransformCallback transform, void* userData,
        int percentage, int junctions, int drawMode);
    /// Tests and edits the analysis at a design point; drags that the press starts read their events from
    /// `input`, and none starts without it.
    int HitTestPoint(Surface* surface, OIDrawCallback draw, OITransformCallback transform, void* userData,
        const IntPoint& point, int percentage, int testOnly, int command, double tolerance, int drawMode,
        OIDragInput* input = nullptr);
    int IsEnclosed(const CPoint2D& point) const;
    int AddColDirectionLine(const CPoint2D& from, const CPoint2D& to, const std::vector<CPoint2D>* polyline);

    /// Reduces count weighted colours (0x00BBGGRR; 0xFFFFFFFF entries take no part) to the target and writes the
    /// palette over the front of the array; `mean` non-zero merges colours to their weighted mean. Answers the
    /// palette size. Independent of the interpreters held.
    static int ReduceColors(unsigned long* colours, const double* weights, int count, int target, int mean);

    void SetScale(double scale) { m_dScale = scale; }
    double GetScale() const { return m_dScale; }
    void SetBezier(int bezier) { m_pTraceParams->bBezier = bezier; }
    void SetBoundingRect(const IntRect& rect) { m_rectBounds = rect; }
    IntRect GetBoundingRect() const { return m_rectBounds; }
    const OITraceParams& TraceParams() const { return *m_pTraceParams; }
    const OIImageParams& ImageParams() const { return *m_pImageParams; }
    int IsImageType() const { return m_pImage ? 1 : 0; }
    bool IsFontType() const { return m_pFont != nullptr; }
    bool IsSatinType() const { return m_pSatin != nullptr; }
    /// The interpreters held, or null.
    FontSlot* FontInterpreter() const { return m_pFont.get(); }
    ComplexSatinSlot* SatinInterpreter() const { return m_pSatin.get(); }

    /// Stores or loads the bounding rectangle, the complex satin and the font interpreter in the layout of the
    /// given version, which stays the one GetVersion answers.
    virtual void Serialize(CArchive& ar, int version);
    static int GetVersion() { return m_nVersion; }
    static int m_nVersion;

private:
    /// Empties the picture and font slots, which exclude each other.
    void DropImageAndFont();

    std::unique_ptr<CImageInterpreter> m_pImage;
    std::unique_ptr<FontSlot> m_pFont;
    IntRect m_rectBounds;
    std::unique_ptr<OITraceParams> m_pTraceParams;
    std::unique_ptr<OIImageParams> m_pImageParams;
    std::unique_ptr<ComplexSatinSlot> m_pSatin;
    double m_dScale = 1.0;
};

} // namespace corvantia::interpreter
