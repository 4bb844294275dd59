#pragma once

namespace corvantia {

struct CPoint2D;

/// A move, turn and re-orientation of the objects of the page context by relative amounts.
struct PositionChange {
    /// Display units of design sizes.
    double offsetX = 0.0;
    double offsetY = 0.0;
    /// Degrees, clockwise as the page shows them.
    double rotation = 0.0;
    /// 0 to 3 turn by quarter turns, 4 to 7 mirror first, then turn the other way.
    int orientation = 0;
};

/// The eight orientations.
inline constexpr int kOrientationCount = 8;
/// Whether an orientation mirrors, and the turn it adds, in radians.
bool OrientationMirrors(int orientation);
double OrientationTurn(int orientation);

class COru4Doc;

/// Asks to unlock the locked objects that a change of the page context would touch: every object of the
/// project when the project is selected, else the selection. False, nothing unlocked, when the user refuses.
bool UnlockPageObjectsWithConsent(COru4Doc& document);

/// What applying the change did.
enum class PositionResult { Applied, NothingToMove, Cancelled };

/// Transforms the objects of the page context about the centre of their common rectangle as one undo step. It
/// first asks to unlock locked objects (every object of the project when the project is selected, else the
/// selection); a refusal changes nothing.
PositionResult ApplyPositionChange(const PositionChange& change);

} // namespace corvantia
