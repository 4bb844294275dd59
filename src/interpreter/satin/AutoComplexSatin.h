#pragma once

#include "interpreter/interface/InterpreterSlots.h"
#include "interpreter/processor/OutlineProcessor.h"

namespace corvantia::interpreter {

/// The complex-satin interpreter: a closed shape the caller digitises outline by outline, or a letter the caller
/// gives as columns rail by rail, collected into the outline set of its processor, cut into columns and fills and
/// written as control points. Points are kept in points, y up; it owns its processor.
class CAutoComplexSatin : public ComplexSatinSlot {
public:
    CAutoComplexSatin();
    ~CAutoComplexSatin() override;
    CAutoComplexSatin(const CAutoComplexSatin&) = delete;
    CAutoComplexSatin& operator=(const CAutoComplexSatin&) = delete;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

    /// One digitised point (design units): its kind, whether it starts an outline and the outline's kind, the
    /// scale, the two flags that keep gaps unfilled, the satin mode with the level and fill rule of a new outline,
    /// and the handles of the curve segments it closes and opens.
    void AddPoint(double x, double y, int pointType, int newOutline, int outlineKind, double scale, int noFillA,
        int mode, int level, int rule, int noFillB, const CPoint2D* control1, const CPoint2D* control2) override;
    /// One rail point of a letter column given rail by rail: side 0 is rail A, any other rail B.
    void AddLetterColumnPoint(int column, int side, double x, double y, int corner) override;
    int Init(const OIEvalOptions& options, double scale) override;
    /// The argument form: even-odd setting (-1 for two outlines or more), entry, exit, stitch mode, scale, marks.
    int Init(int evenOdd, double entryX, double entryY, double exitX, double exitY, int stitchMode, double scale,
        int markMode);
    void SetBounds(const IntRect& mirrored) override { m_rcArea = mirrored; }
    void ChangeEntryExit(double entryX, double entryY, double exitX, double exitY) override;
    bool MarksHead() const override { return m_nSatinMode != 0; }
    OIOutputStruct* WriteControlPoints(OIOutputStruct* tail, double scale, int bezierMode) override;
    OutlineAnalysis& Analysis() override { return m_Processor; }

    /// An end of column a that lies inside column b: 0 and the end, or the largest double and rail A's first point.
    static double FindEndInside(const CColumnInterpreter& a, const CColumnInterpreter& b, CDPoint& end);

    int m_bLetterColumns = 0;
    IntRect m_rcArea;
    COutlineProcessor m_Processor;
    int m_nSatinMode = 0;

private:
    void BuildLetterRing(CColumnInterpreter& column);
    void JoinLetterColumns();
};

} // namespace corvantia::interpreter
