/*
 * Loads, changes and measures a set of background pictures for their property pages. The functions
 * hold no state of their own: the caller passes the pictures, and the changing functions return at
 * once on an empty set. Otherwise they build one undo step from the document and the first
 * picture, change the pictures in turn, and hand the step to a shared commit. Scaling also
 * measures the rectangle round the whole set, in which y grows upwards.
 */
#include "document/pages/PictureValues.h"

#include "artwork/picture/Image.h"
#include "document/Oru4Doc.h"
#include "document/PictureTracing.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "document/pages/ObjectPageCore.h"

#include <algorithm>
#include <cmath>

namespace corvantia {
namespace {

/// The bounds of an empty union: every real rectangle replaces them.
constexpr double kEmptyEdge = 32000.0;

void Commit(COru4Doc& document, std::unique_ptr<CActionImage> step)
{
    document.Commit(std::move(step), HintPictureChanged, 0, TracingText::kChangeGraphic);
}

/// The centre of a rectangle in whole units, as the pages place pictures by it.
IntPoint CentreOf(const CRect2D& rect)
{
    // The casts cut towards zero: edges -3 and 0 have their middle at -1.5 and give -1.
    return {static_cast<int>((rect.left + rect.right) / 2.0), static_cast<int>((rect.top + rect.bottom) / 2.0)};
}

} // namespace

// The first picture sets the values and each later one is compared with them. A mixed mark stays,
// because 2 equals neither 0 nor 1: shown, hidden, shown gives 0, then 2, then 2 again.
PictureGeneralValues LoadPictureGeneral(const std::vector<CImage*>& pictures)
{
    PictureGeneralValues values;
    bool first = true;
    for (const CImage* picture : pictures) {
        const int hide = picture->IsShown() ? 0 : 1;
        const int dim = picture->IsDimmed() ? 1 : 0;
        if (first) {
            values.hide = hide;
            values.dim = dim;
            values.paths = picture->GetPathName();
            if (pictures.size() == 1)
                values.name = picture->GetTitle();
            first = false;
            continue;
        }
        if (values.hide != hide)
            values.hide = PictureGeneralValues::kMixed;
        if (values.dim != dim)
            values.dim = PictureGeneralValues::kMixed;
        values.paths += '\n';
        values.paths += picture->GetPathName();
    }
    return values;
}

void ApplyPictureGeneral(COru4Doc& document, const std::vector<CImage*>& pictures, const PictureGeneralValues& values)
{
    if (pictures.empty())
        return;
    auto step = std::make_unique<CActionImage>(document, pictures.front());
    for (CImage* picture : pictures) {
        if (values.hide != PictureGeneralValues::kMixed)
            picture->Show(values.hide == 0);
        if (values.dim != PictureGeneralValues::kMixed)
            picture->SetDimmed(values.dim != 0);
    }
    // Loading fills the name for a lone picture only, so writing it to several would blank their
    // titles.
    if (pictures.size() == 1)
        pictures.front()->SetTitle(values.name);
    Commit(document, std::move(step));
}

void MovePictures(
    COru4Doc& document, const std::vector<CImage*>& pictures, int dx, int dy, int orientation, double degrees)
{
    if (pictures.empty())
        return;
    auto step = std::make_unique<CActionImage>(document, pictures.front());
    for (CImage* picture : pictures) {
        if (dx != 0 || dy != 0)
            picture->Move(dx, dy);
        if (orientation != 0)
            picture->ApplyOrientation(orientation);
        if (degrees != 0.0)
            picture->Rotate(-degrees);
    }
    Commit(document, std::move(step));
}

bool PicturesRect(const std::vector<CImage*>& pictures, CRect2D& rect)
{
    if (pictures.size() == 1)
        return pictures.front()->GetBoundRect(rect);
    // Left starts at 32000 and right at -32000, top at -32000 and bottom at 32000, so the first
    // bounds win each comparison. If no picture has bounds, the caller gets false and this
    // inverted rectangle.
    rect = CRect2D(kEmptyEdge, -kEmptyEdge, -kEmptyEdge, kEmptyEdge);
    bool any = false;
    for (const CImage* picture : pictures) {
        CRect2D bounds;
        if (!picture->GetBoundRect(bounds))
            continue;
        // Both opposite edges enter each comparison, so bounds whose left and right, or top and
        // bottom, are swapped still widen the union correctly.
        rect.left = std::min({rect.left, bounds.left, bounds.right});
        rect.right = std::max({rect.right, bounds.left, bounds.right});
        rect.top = std::max({rect.top, bounds.top, bounds.bottom});
        rect.bottom = std::min({rect.bottom, bounds.top, bounds.bottom});
        any = true;
    }
    return any;
}

void ScalePictures(COru4Doc& document, const std::vector<CImage*>& pictures, double horizontal, double vertical)
{
    if (pictures.empty())
        return;
    CRect2D common;
    // The common rectangle is measured before the loop, since scaling changes the bounds it is
    // built from. For a lone picture, or when none has bounds, nothing is moved apart.
    const bool several = pictures.size() > 1 && PicturesRect(pictures, common);
    const IntPoint centre = several ? CentreOf(common) : IntPoint{};
    auto step = std::make_unique<CActionImage>(document, pictures.front());
    for (CImage* picture : pictures) {
        picture->ScalePercent(static_cast<int>(std::lround(horizontal)), static_cast<int>(std::lround(vertical)));
        CRect2D bounds;
        if (!several || !picture->GetBoundRect(bounds))
            continue;
        const IntPoint own = CentreOf(bounds);
        if (own == centre)
            continue;
        // The picture's centre moves away from the common centre by the same percentages.
        const int dx = static_cast<int>(std::trunc((own.x - centre.x) * horizontal / 100.0 + centre.x)) - own.x;
        // With the common centre at 100, a picture's centre at 300 and 150 percent, the new centre
        // is 200 * 1.5 + 100 = 400, so the picture moves by 100.
        const int dy = static_cast<int>(std::trunc((own.y - centre.y) * vertical / 100.0 + centre.y)) - own.y;
        picture->Move(dx, dy);
    }
    Commit(document, std::move(step));
}

} // namespace corvantia
