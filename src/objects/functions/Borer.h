#pragma once

#include "objects/functions/FunctionObject.h"

namespace corvantia {

/// A bore: a hole of a width at a centre. In bore-function mode it stands in the stitch data as one
/// bore point at its centre; outside that mode the stitch generator makes its stitches.
class CBorer : public CMachineFunctionObject {
public:
    static constexpr int CurrentSchema = 3;
    /// Function code of a bore point; its attribute is the bore width.
    static constexpr int BoreFunction = 49;

    explicit CBorer(const CPrjDefaults* defaults = nullptr);

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;
    std::string GetKindName() const override { return "function.Borer"; }
    int HasEditFlags() const override { return 1; }

    void GenerateStitches(int mode) override;
    void WriteExpanded(CExpandedSave& saver, int withTies) override;
    int GetBoundingRect(CRect2D& rect, int flags) override;
    int GetTransformedStitchRect(CRect2D& rect, const CGeneralTransformation* transformation) override;
    int HitTestPoint(const CPoint2D& position) override;
    /// A bore is placed with one click: its centre goes to the position.
    int BeginCreateAt(CEditView& view, COru4ViewInterface* viewInterface, const CPoint2D& position, int mode) override;
    void Move(double dx, double dy) override;
    void FitToRect(const CRect2D& target, const CRect2D& source, int mode) override;
    void Transform(const CGeneralTransformation& transformation, int pointsOnly) override;
    void Rotate(double angle, const CPoint2D* centre) override;
    int CountColorChanges(CColorInfo& running) const override;
    /// Outside bore-function mode the stitches are distorted; the centre follows the second stitch.
    void ApplyDistortion(const DistortionEnvelope& envelope) override;
    /// The bore's diamond once more, as a mark of the selected or placed bore.
    void DrawEntryExitMarks(
        COutlineDrawParams& params, int force, const CGeneralTransformation* transformation) override;
    /// Mirrors the stitches outside bore-function mode; the centre follows the second stitch.
    void ReflectStitches(const MirrorDescription& mirror);
    int Draw(COutlineDrawParams& params) override;
    int DrawDesign(COutlineDrawParams& params) override;
    /// The bore as the machine makes it, a diamond whose corners lie on the bore circle, under every needle that
    /// its pattern uses; outside bore-function mode the circle it cuts.
    void DrawBore(COutlineDrawParams& params);
    /// Marks a stitch of the bore while the bore is highlighted: filled for the current stitch, else hollow.
    void DrawBoreMark(COutlineDrawParams& params, const CPoint2D& position, bool current);
    /// The colour of the bore circle outside bore-function mode: the complement of the palette's background, or
    /// white on a mid grey.
    static ColorRef CircleColour(const COutlineDrawParams& params);

    int GetWidth() const { return static_cast<int>(BoreWidth()); }
    void SetWidth(int width) { BoreWidth() = width; }
    const CPoint2D& GetCenter() const { return m_centre; }
    void SetCenter(double x, double y) { m_centre = CPoint2D(x, y); }
    bool IsBoreFunctionMode() const { return m_bBoreFunction != 0; }
    void SetBoreFunctionMode(bool on) { m_bBoreFunction = on ? 1 : 0; }

protected:
    bool SameValues(const CMachineFunctionObject& other) const override;

private:
    void SerializeSchema2(CArchive& ar, int count);
    void SerializeSchema3(CArchive& ar, int count);
    /// The colour under which statistics and savers count a borer.
    static CColorInfo BorerColour();
    /// After the stitches moved on their own, the centre is taken from the second stitch.
    void CentreFromStitches();
    static COru4DocInterface* DocumentOf(const COutlineDrawParams& params);
    /// The centre through the object's placement and the pass's transformations.
    CPoint2D DrawnCentre(const COutlineDrawParams& params) const;
    void DrawBoreCircle(COutlineDrawParams& params);
    void DrawBoreRepeats(COutlineDrawParams& params);
    /// The diamond once more while the bore is the one selected object.
    void DrawBoreHighlight(COutlineDrawParams& params);
    /// The bore's diamond at a centre, blue through the renderer, else with the surface's pen and brush.
    void DrawMarkDiamond(COutlineDrawParams& params, const CPoint2D& centre) const;
    /// The bore width, kept in the style record's machine-function values.
    double& BoreWidth() const;

    CPoint2D m_centre;
    int m_bBoreFunction = 1;
};

/// Makes the defaults' style, under "function.Borer", what the defaults page of borers shows and edits.
void RegisterBorerPropertyExchange();

} // namespace corvantia
