#pragma once

#include "objects/core/Outlines.h"
#include "objects/runs/RunEditing.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

struct OutlinePathTarget;

class CPrjDefaults;

/// Stitches placed one by one: every digitised point is one needle penetration, and the object sews straight
/// from point to point, splitting a step only where it is longer than the machine allows.
class CManual : public COutlines {
public:
    static constexpr int CurrentSchema = 2;
    static constexpr double kDefaultStitchLength = 60.0;
    static constexpr int kDefaultMaxStitchLength = 127;
    /// Stitch kind whose generated stitches, not the points, describe the line.
    static constexpr int kPatternStitchType = 106;

    CManual();
    /// A manual object from the project defaults of a document; null defaults leave the values of a new one.
    explicit CManual(const CPrjDefaults* defaults);
    ~CManual() override;

    using COutlines::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;
    void GetParamsRecord(CStyleDefaults& style, int objectType, int toStyle, int skipColors) override;
    bool Equals(const CXObject& other) const override;

    std::string GetKindName() const override { return "Manual"; }
    int GetEditFlags() const override { return 5; }
    std::uint64_t GetCapabilities() const override { return GetCapabilities2(); }
    int GetOutlineCount(int flags) override;
    void AddStitchCounts(const StitchCounters& counters) override;

    double GetStitchLength() const { return m_stitchParam.m_dStitchLength; }
    void SetStitchLength(double length) { m_stitchParam.m_dStitchLength = length; }
    int GetMaxStitchLength() const { return m_stitchParam.m_nValue7; }
    void SetMaxStitchLength(int length) { m_stitchParam.m_nValue7 = length; }
    int GetRetrace() const { return m_stitchParam.m_nRetrace; }
    void SetRetrace(int retrace) { m_stitchParam.m_nRetrace = retrace; }

    // Digitizing: every point is a straight point.
    int DigitizeClick(const CPoint2D& position, int clickKind, int bezier, int zoom, DigitizePointList* list,
        DigitizePointList* target) override;
    /// The button press places the rubber point as a straight point, whichever button it was.
    int DigitizeSetLastPoint(const CPoint2D& position, short kind, DigitizePointList* list) override;
    /// Mode 2 appends a straight point at the position; every mode rebuilds the wireframe.
    void CalcWireframeAt(const CPoint2D& point, int mode) override;
    /// Takes a copy of the point at the end of the object's points.
    void AddManualPoint(const DigitizePoint& point) override;
    void GenerateStitches(int notify) override;
    /// Takes back the last digitised point; 0 when no point is left.
    int TakeBackLastPoint();
    /// The rubber band from the last point to the cursor, drawn in the not-xor mode so that drawing it again
    /// erases it; `EraseRubberBand` takes the last band away.
    void DrawRubberBand(Surface& surface, const CPoint2D& cursor, int zoomPercent);
    void EraseRubberBand(Surface& surface, int zoomPercent);
    /// Draws the object's connector first while the object shows connectors, then its stitches.
    int Draw(COutlineDrawParams& params) override;
    /// The outline in blue while selected, black otherwise, and in stitch editing one symbol per stitch.
    void DrawEntryExitMarks(
        COutlineDrawParams& params, int force, const CGeneralTransformation* transformation) override;
    int HitTestVector(COru4DocInterface* document, std::vector<DigitizePoint*>& selection, const CRect2D& rect) override
    {
        return RunEditing::SelectInRect(*this, document, selection, rect);
    }

    // Geometry
    void CalcVectorBounds() override;
    int GetBoundingRect(CRect2D& rect, int flags) override;
    int HitTestPoint(const CPoint2D& position) override { return HitTestPoint(position, kFullZoom); }
    /// Whether the position lies within the zoom's tolerance of the stitched line.
    int HitTestPoint(const CPoint2D& position, int zoomPercent);
    /// The polygon that covers the line with a half-width of 20; empty when there is nothing to cover.
    std::vector<IntPoint> CreateHitBand() const;
    void Transform(const CGeneralTransformation& transformation, int pointsOnly) override;

    // Editing
    /// Deletes the selected stitches (document in stitch editing) or points; 0 after a beep when it cannot.
    int DeleteSelectedPoints(COru4DocInterface* document, std::vector<DigitizePoint*>& selection) override;
    /// Splits at the one selected inner point; the new object holds the rest of the points, from the split point
    /// on, for the caller to insert after this one. Nothing when it cannot split.
    SplitResult SplitAtSelection(std::vector<DigitizePoint*>& selection) override;

    // Output
    int GetColumnOutline(CondensedList& list) override;
    using COutlines::ConvertToStitchList;
    /// Appends a copy of the line as a vector line in the pass's colour, without a fill: the path points with
    /// their curve handles, or the stitches for a pattern kind. 0 when the object has no line to export.
    int ConvertToStitchList(const COutlineDrawParams* params, std::vector<std::unique_ptr<COutlines>>& list);
    /// Writes the stitch points as PostScript text and path elements (after the thread colour), in the thread's
    /// colour, one unit wide and unfilled; a closed object is written with its closing point. False when the
    /// colour is none.
    bool WriteOutlinePath(const OutlinePathTarget& target);
    using COutlines::ConvertToVectorObjects;
    int ConvertToVectorObjects(const OutlinePathTarget& target) override { return WriteOutlinePath(target) ? 1 : 0; }

    CRect2D m_bounds;
    CPoint2D m_rubberBandEnd;

protected:
    void ExchangeStyleExtras(CXArchive& ar) override;

private:
    static constexpr int kFullZoom = 100;
    void SetManualDefaults();
};

} // namespace corvantia
