#pragma once

#include <memory>
#include <vector>

namespace corvantia {

class COutlines;
class CVectorFill;

/// The area arithmetic of fill shapes: unites or subtracts the operands into new shapes. The object interpreter
/// provides it; until one is installed `GetOutlineShapeEvaluator` answers null and shape booleans are not
/// available.
class IOutlineShapeEvaluator {
public:
    static constexpr int kCombine = 1;
    static constexpr int kSubtract = 2;

    virtual ~IOutlineShapeEvaluator() = default;
    /// Appends the shapes of the operands' union (or of the first minus the others) to `results`, as vector fills
    /// when `vectorResults` is set, else as complex fills; large operands of `overlapOperands` are shrunk by the
    /// overlap first. False when the evaluation failed.
    virtual bool CombineOutlines(const std::vector<COutlines*>& operands,
        std::vector<std::unique_ptr<COutlines>>& results, double tolerance, double scale, int mode, bool vectorResults,
        const std::vector<COutlines*>& overlapOperands, double overlap)
        = 0;
};

/// Installs the evaluator (null removes it); the caller keeps it alive while it is installed.
void SetOutlineShapeEvaluator(IOutlineShapeEvaluator* evaluator);
IOutlineShapeEvaluator* GetOutlineShapeEvaluator();

/// The fill shapes of the operands (complex fills, vector fills with a fill colour, and once a fill has been seen
/// single lines and the plain copies of columns and lettering) united or subtracted, the results taking the first
/// fill's look. In the design list the results stand before the first operand; combining deletes the operands,
/// subtracting the first of them. Subtracting from one shape cuts along the runs and vector lines among the
/// operands, as strips of their width. An empty design list receives the results instead. The operand list ends
/// holding the results. 1 when the evaluation ran, 0 when there was nothing to do or it is not available.
int BooleanVectorElements(
    std::vector<std::unique_ptr<COutlines>>& design, std::vector<COutlines*>& operands, int mode, double overlap);
int CombineVectorElements(std::vector<std::unique_ptr<COutlines>>& design, std::vector<COutlines*>& operands);
int SubtractVectorElements(
    std::vector<std::unique_ptr<COutlines>>& design, std::vector<COutlines*>& operands, double overlap);

/// The half width of the strip that a line cuts: half its pen width for a vector line, 0.5 at least and for a run.
double CuttingHalfWidth(const COutlines& line);

} // namespace corvantia
