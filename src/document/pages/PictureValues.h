#pragma once

#include <string>
#include <vector>

namespace corvantia {

class COru4Doc;
class CImage;
struct CRect2D;

/// What the "General" page of background pictures shows: the name of a lone picture, the file path of every
/// picture one a line, and whether they are hidden or dimmed (2 when they differ).
struct PictureGeneralValues {
    static constexpr int kMixed = 2;
    std::string name;
    std::string paths;
    int hide = 0;
    int dim = 0;
};
PictureGeneralValues LoadPictureGeneral(const std::vector<CImage*>& pictures);
/// Shows or hides and dims the pictures, and renames a lone picture, as one undo step (`HintPictureChanged`);
/// a mixed value leaves each picture as it was.
void ApplyPictureGeneral(COru4Doc& document, const std::vector<CImage*>& pictures, const PictureGeneralValues& values);

/// Moves the pictures by whole design units, re-orients them (1 to 7, 0 none) and turns them by the angle in
/// degrees about their centres, as one undo step.
void MovePictures(
    COru4Doc& document, const std::vector<CImage*>& pictures, int dx, int dy, int orientation, double degrees);

/// The rectangle round the pictures, its top the largest y; false when none has one.
bool PicturesRect(const std::vector<CImage*>& pictures, CRect2D& rect);
/// Scales the pictures by the percentages, each about its own centre, and several of them apart from their
/// common centre as well, so that they keep their places relative to each other; one undo step.
void ScalePictures(COru4Doc& document, const std::vector<CImage*>& pictures, double horizontal, double vertical);

} // namespace corvantia
