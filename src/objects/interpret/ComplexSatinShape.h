#pragma once

#include "interpreter/interface/OIParams.h"

namespace corvantia {

class CCmplxFill;
class CPrjDefaults;

namespace interpreter {
class COIInterface;
}

/// Builds the pieces of a complex fill's satin companion through the object interpreter, making the companion
/// when the fill has none. Mode `CCmplxSatin::kReuse` moves only the entry and exit of the interpreter the
/// companion keeps, `kReuseWithCurves` also asks it for curves; any other mode (or no interpreter) sends the
/// fill's outlines to a new interpreter. A small fill is interpreted enlarged, up to three times, and its pieces
/// are brought back through the companion's transformation. Answers 1.
int GenerateComplexSatinShape(CCmplxFill& fill, const CPrjDefaults& defaults, int mode);

/// Turns the interpreter's control points into the companion's pieces and settles its kind: columns, complex fills
/// only (which leaves the fill sewing as a fill), or runs merged into one run. `bezierMode` -1 takes the fill's
/// point mode.
void ApplyComplexSatinOutput(
    interpreter::COIInterface& interpreter, CCmplxFill& fill, const CPrjDefaults& defaults, int bezierMode);

/// The options record under which the interpreter evaluates the fill's border, from the satin option, the entry
/// and exit, the fill's full bounds, the border kind and the corner values.
interpreter::OIEvalOptions& MakeEvalOptions(interpreter::OIEvalOptions& options, int satinOption, double entryX,
    double entryY, double exitX, double exitY, int left, int top, int right, int bottom, int kind, int reserved,
    double angleA, double angleB, double valueA, double valueB, double valueC);

/// The interpreter's border kind for a companion's kind: columns 0, complex fill 1, bean run 2, run 3, none -1.
int BorderKindOf(int satinKind);

} // namespace corvantia
