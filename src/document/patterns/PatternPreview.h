#pragma once

#include <vector>

namespace corvantia {

class COru4DocInterface;
class COutlines;
class Picture;

/// Draws the objects of a pattern as its editor previews them: at their true size on the screen, one design unit
/// a tenth of a millimetre at 96 pixels an inch, about the centre of the picture, on the background colour of the
/// colour source's palette (white without one) and in that palette's colours. An empty picture is first made
/// `width` by `height` pixels; one that has a size keeps it and is painted over. No objects leave the background.
void DrawOutlinePreview(
    Picture& picture, int width, int height, const std::vector<COutlines*>& objects, COru4DocInterface* source);

} // namespace corvantia
