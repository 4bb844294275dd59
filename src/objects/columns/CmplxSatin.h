#pragma once

#include "geometry/transform/AffineTransformation.h"
#include "objects/columns/Column.h"

#include <memory>
#include <vector>

namespace corvantia {

namespace interpreter {
class COIInterface;
}

/// What a complex satin's pieces turned out to be, as the satin keeps it (`CCmplxSatin::m_nKind`).
namespace SatinKind {
/// The pieces hold a column: the fill sews as a complex column.
inline constexpr int kColumns = 0x10000002;
/// Complex fills only: the fill sews as a fill, the satin is inactive.
inline constexpr int kComplexFill = 3;
/// Runs only, merged into one run; a bean run.
inline constexpr int kRun = 104;
inline constexpr int kBeanRun = 105;
/// The shape comes from a letter's outline.
inline constexpr int kLetter = 20;
/// A letter satin whose interpreter was dropped.
inline constexpr int kLetterDropped = -1;
inline constexpr int kUnset = -2;
} // namespace SatinKind

/// The companion of a complex fill that sews the fill's outline as satin columns. The object interpreter cuts the
/// outline into column-shaped parts at its junctions; the satin turns the interpreter's answer into ordinary column
/// and run objects (its pieces), sews them and hands their stitches to the fill. The interpreter stays for later
/// edits: junctions clicked, moved or deleted and direction lines drawn across the shape, each ending in a
/// regeneration of the pieces and of the fill's stitches. It never stands in a design by itself.
class CCmplxSatin : public CColumn {
public:
    static constexpr int CurrentSchema = 7;
    /// Regeneration modes: reuse the interpreter after an edit, rebuild it from the owner's outline, or reuse it
    /// and ask for its curves.
    static constexpr int kReuse = 0;
    static constexpr int kRebuild = 1;
    static constexpr int kReuseWithCurves = 5;

    CCmplxSatin();
    /// A satin of the fill `owner` (not owned), with the column values of the defaults (may be null).
    CCmplxSatin(COutlines* owner, const CPrjDefaults* defaults);
    ~CCmplxSatin() override;

    using CColumn::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    /// The column part, the satin's stitch values, then its own: built flag, kind, pieces and interpreter.
    void Serialize(CArchive& ar) override;

    COutlines* GetOwner() const { return m_pOwner; }
    void SetOwner(COutlines* owner) { m_pOwner = owner; }
    int GetKind() const { return m_nKind; }
    void SetKind(int kind) { m_nKind = kind; }
    /// Whether the fill sews through the satin: any kind but complex fills only.
    bool IsActive() const { return m_nKind != SatinKind::kComplexFill; }
    bool IsBuilt() const { return m_bBuilt != 0; }
    void SetBuilt(bool built) { m_bBuilt = built ? 1 : 0; }
    const std::vector<std::unique_ptr<COutlines>>& Pieces() const { return m_Pieces; }
    std::vector<std::unique_ptr<COutlines>>& Pieces() { return m_Pieces; }
    /// Hands the pieces over, leaving the satin without any; they are made again at the next generation.
    std::vector<std::unique_ptr<COutlines>> TakePieces();
    interpreter::COIInterface* Interpreter() const { return m_pInterpreter.get(); }
    void SetInterpreter(std::unique_ptr<interpreter::COIInterface> interpreter);
    /// The transformations applied to the satin since its interpreter was built: interpreter space to design.
    const CAffineTransformation& GetSatinTransformation() const { return m_Transformation; }
    CAffineTransformation& SatinTransformation() { return m_Transformation; }

    /// Makes the pieces again: `kRebuild` from the owner's outline, `kReuse` and `kReuseWithCurves` through the
    /// interpreter it keeps.
    void Regenerate(int mode);
    void DeletePieces();
    /// Sews every piece under the owner's placement and puts the stitches, in order, into the owner's stitches.
    void GenerateStitches(int mode) override;
    void CalcWireframeAt(const CPoint2D& offset, int mode) override;
    /// Transforms the pieces; an affine transformation is kept for the interpreter, any other drops it.
    void Transform(const CGeneralTransformation& transformation, int pointsOnly) override;
    /// A curve request: the satin fits no curves itself, it asks the interpreter for them (point mode 0) or
    /// rebuilds the pieces in the new point mode; the tolerance is the interpreter's.
    void FitCurves(int pointMode, double tolerance) override;
    void FreeInterpreter();
    void CopyParamsFrom(const COutlines& source) override;

    // Editing through the interpreter: every operation answers 0 and changes nothing without one.
    int EditEndAt(EditContext& context, const CPoint2D& position, int mode, int a) override;
    /// A press: a junction or direction line of the interpreter's, or a line drawn across the shape, freehand
    /// from a press inside it, straight from one outside.
    int HitTestHandles(EditContext& context, const CPoint2D& position, int mode, int a, int b) override;
    int EditQueryAt(EditContext& context, const CPoint2D& position) override;
    /// Deletes the selected junctions and direction lines (with Shift, the selected lines' drags are undone).
    int DeleteSelectedPoints(COru4DocInterface* document, std::vector<DigitizePoint*>& selection) override;
    int DeleteSelected(bool shift);
    /// Command 1 drags the selected direction lines back; any other clears the selection.
    int ApplyCommand(int command);
    /// Hands a line across the shape (design units) and the freehand points drawn along it to the interpreter,
    /// mapped back into its space.
    int AddDirectionLine(const CPoint2D& from, const CPoint2D& to, const std::vector<CPoint2D>* freehand);
    /// Draws the interpreter's analysis: outline, junctions and direction lines.
    void DrawInterpreter(COutlineDrawParams& params);

    /// The interpreter's callbacks: a point of its space into the design (through the owner's placement, then the
    /// satin's transformation), and its drawing and hit queries on the view.
    static void MapPointCallback(double& x, double& y, void* userData);
    static int DrawCallback(int code, void* point, void* userData);

private:
    /// Answers of the interpreter's hit test and the editing codes they become.
    int AfterEdit(int answer);
    int HitTest(EditContext* context, const CPoint2D& position, int flag, int action);
    /// Follows the line the press draws; true when it went to the interpreter and the pieces were made again.
    bool TrackDirectionLine(EditContext& context, const CPoint2D& position);
    /// The pieces of a letter's outline, through the lettering library's builder.
    void BuildLetterPieces(const CPrjDefaults& defaults);
    void RegenerateOwner();

    COutlines* m_pOwner = nullptr;
    int m_bBuilt = 0;
    std::vector<std::unique_ptr<COutlines>> m_Pieces;
    int m_nKind = SatinKind::kColumns;
    std::unique_ptr<interpreter::COIInterface> m_pInterpreter;
    CAffineTransformation m_Transformation;
};

} // namespace corvantia
