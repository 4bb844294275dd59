#pragma once

#include <vector>

namespace corvantia {

class COru4Doc;
class COutlines;
struct CRect2D;

/// How objects are aligned to one another.
namespace AlignType {
/// The choice of the align page.
inline constexpr int kPageChoice = 0;
inline constexpr int kTop = 1;
inline constexpr int kBottom = 2;
inline constexpr int kLeft = 3;
inline constexpr int kRight = 4;
inline constexpr int kCentreHorizontally = 5;
inline constexpr int kCentreVertically = 6;
} // namespace AlignType

/// The arrangement that the align page last applied, kept for the running program: the radio choice (0 top
/// edge to 5 centre vertically, -1 none) and the two spacing switches.
struct ArrangeSettings {
    int alignment = 0;
    bool spaceHorizontally = false;
    bool spaceVertically = false;
};
ArrangeSettings& CurrentArrangeSettings();

/// Whether there is enough to arrange: the whole project with at least `minimum` designs, a document of one
/// design in project mode, or at least `minimum` objects of the page context in a document of one design.
bool CanArrange(int minimum);

/// The offset that aligns an object's rectangle to the reference by an explicit type (1 to 6); the centres are
/// those of the context rectangle.
void AlignOffset(
    const CRect2D& object, const CRect2D& reference, int centreX, int centreY, int type, double& dx, double& dy);

/// Aligns the objects (every design in the project mode 2) by the type, or by the page's choice for type 0, as
/// one undo step. An object of a selection group moves with its whole group. False when the user would not
/// unlock locked objects.
bool AlignObjects(std::vector<COutlines*>& objects, COru4Doc& document, const CRect2D& contextRect, int mode, int type);

/// Spaces three or more objects (or designs) evenly from left to right, or from the top down, keeping the
/// outermost where they are, as one undo step.
void SpaceEvenlyHorizontally(std::vector<COutlines*>& objects, COru4Doc& document, int mode);
void SpaceEvenlyVertically(std::vector<COutlines*>& objects, COru4Doc& document, int mode);

} // namespace corvantia
