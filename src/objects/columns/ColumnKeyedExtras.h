#pragma once

#include <memory>
#include <vector>

namespace corvantia {

class CCmplxFillOutline;
class CObject;
class CSequinObject;
class CXArchive;

/// The decorative-handles outline of a column in a keyed archive: "DecHandles" holds the outline itself without
/// its split lines, stored while it shows its handles; "SplitLines" holds one "SplitLine" per split line (the
/// inlaid pattern's outlines). Loading makes the outline, of the parent kind, when the column has none.
void ExchangeKeyedHandles(CXArchive& ar, std::unique_ptr<CCmplxFillOutline>& handles);

/// The lines of a column's direction list: "DirectionLines" with a "DirectionLine" per plain direction line, then
/// "EffectsLines" with an "EffectLine" per effect line ("CurveLine" or "Circle"), each holding its "PointList".
/// Lines of fewer than two points are dropped when read; read lines take the column's point mode.
void ExchangeKeyedLines(CXArchive& ar, std::vector<std::unique_ptr<CObject>>& lines, int pointMode);

/// "SequinObject": stored when the column has one; loading makes it.
void ExchangeKeyedSequin(CXArchive& ar, std::unique_ptr<CSequinObject>& sequin);

} // namespace corvantia
