#pragma once

#include "geometry/points/Rect2D.h"
#include "stitches/points/DigitizePoint.h"

#include <memory>
#include <vector>

namespace corvantia {

class CCmplxFill;
class COru4DocInterface;
class COutlines;
class CPatternFill;
class Picture;

/// Draws the objects of a pattern as its editor previews them: at their true size on the screen, one design unit
/// a tenth of a millimetre at 96 pixels an inch, about the centre of the picture, on the background colour of the
/// colour source's palette (white without one) and in that palette's colours. An empty picture is first made
/// `width` by `height` pixels; one that has a size keeps it and is painted over. No objects leave the background.
void DrawOutlinePreview(
    Picture& picture, int width, int height, const std::vector<COutlines*>& objects, COru4DocInterface* source);

/// A thumbnail of a pattern's objects for lists of the library: their joint box fitted into a `width` by `height`
/// picture with its proportions kept, centred, y upwards, on white. Colour changes step through the colour
/// source's palette; expanded stitches show their stitches and the other stitch objects their outlines, hidden
/// ones too. No objects, or objects without a box, leave the picture white.
Picture DrawShapeThumbnail(const std::vector<COutlines*>& objects, COru4DocInterface* source, int width, int height);

/// A pattern fill's outlines as the rows of a fill's pattern tile read them; they stay valid while this lives and
/// the pattern keeps its outlines.
class PatternFillProfiles {
public:
    explicit PatternFillProfiles(const CPatternFill& pattern);
    PatternFillProfiles(const PatternFillProfiles&) = delete;
    PatternFillProfiles& operator=(const PatternFillProfiles&) = delete;
    bool IsEmpty() const { return m_list.empty(); }
    const std::vector<const std::vector<DigitizePt>*>& List() const { return m_list; }

private:
    std::vector<std::vector<DigitizePt>> m_profiles;
    std::vector<const std::vector<DigitizePt>*> m_list;
};

/// A fill of the pattern kind over the rectangle (y upwards), entered at its upper left and left at its lower
/// right, its rows running along the bottom side; it sews no pattern yet.
std::unique_ptr<CCmplxFill> MakePatternSampleFill(const CRect2D& area);
/// Sews the sample fill in the pattern at a density and a tile size, all in design units; nothing is sewn for a
/// pattern without outlines.
void SewPatternSample(CCmplxFill& sample, CPatternFill& pattern, const PatternFillProfiles& profiles, double density,
    double height, double width);

} // namespace corvantia
