/*
 * Loads design files without a window and paints them into a rectangle of a given painter. Fitting
 * takes the document's bounds, finds one scale and a centring offset, hands the combined transform
 * to the drawing surface and lets each object that is not hidden draw itself. The marks switched
 * off on an object are put back after its drawing, and the painter's state is saved and restored
 * around the whole, so a caller can go on drawing in its own units.
 */
#include "app/view/print/DesignPicture.h"

#include "app/view/DesignDrawPass.h"
#include "app/view/QtSurface.h"
#include "document/Oru4Doc.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/design/Design.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace corvantia {
namespace {

constexpr const char* kNativeExtension = ".ziv";
constexpr int kActualSize = 100;

// Lowering the case makes .ZIV count as native too. The lambda takes unsigned char because tolower
// is undefined for most negative values.
std::string LowerExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

} // namespace

void DrawDesignObjects(COutlineDrawParams& params, COru4Doc& document)
{
    params.m_pDocument = &document;
    for (const auto& design : document.Designs())
        for (const auto& child : design->Children()) {
            COutlines& object = *child;
            if (object.m_bHidden)
                continue;
            // Paper shows the stitches alone: the editing marks are switched off for the time of the drawing.
            const int points = std::exchange(object.m_bShowWireframePoints, 0);
            const int lines = std::exchange(object.m_bShowWireframeLines, 0);
            const int connectors = std::exchange(object.m_bShowConnectors, 0);
            object.Draw(params);
            object.m_bShowWireframePoints = points;
            object.m_bShowWireframeLines = lines;
            object.m_bShowConnectors = connectors;
        }
}

bool DrawDesignFitted(QPainter& painter, COru4Doc& document, const QRectF& box)
{
    CRect2D bounds;
    if (!document.GetDesignBounds(bounds, false) || box.isEmpty())
        return false;
    const double top = std::max(bounds.top, bounds.bottom);
    const double bottom = std::min(bounds.top, bounds.bottom);
    // An extent below one unit counts as one, so a straight line or a single point does not divide
    // by zero.
    const double width = std::max(bounds.right - bounds.left, 1.0);
    const double height = std::max(top - bottom, 1.0);
    // The tighter direction decides: 2000 by 1000 units in a box of 1000 by 1000 give 0.5, and the
    // 500 left over in height put 250 above the design.
    const double scale = std::min(box.width() / width, box.height() / height);
    const double offsetX = box.left() + (box.width() - width * scale) / 2;
    const double offsetY = box.top() + (box.height() - height * scale) / 2;

    // The surface takes over the painter's transform, so the painter's own units are read first.
    const QTransform units = painter.worldTransform();
    painter.save();
    // The clip is set while the painter still has the caller's units, in which the box is given;
    // an existing clip is narrowed, not replaced.
    painter.setClipRect(box, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    QImage unread(1, 1, QImage::Format_ARGB32);
    QtSurface surface;
    surface.Begin(painter, unread);
    // Design units, y upward, onto the box, in whatever units the painter was given; the objects draw at 100 %
    // and leave all scaling to the transform.
    const QTransform placed
        = QTransform(scale, 0, 0, -scale, offsetX - bounds.left * scale, offsetY + top * scale) * units;
    // The negative vertical scale flips y, so the design's top edge falls on offsetY.
    surface.SetTransform(
        SurfaceMatrix{placed.m11(), placed.m12(), placed.m21(), placed.m22(), placed.dx(), placed.dy()});
    COutlineDrawParams params(surface, kActualSize, PaletteColors(document));
    DrawDesignObjects(params, document);
    surface.End();
    painter.restore();
    return true;
}

std::unique_ptr<COru4Doc> LoadWindowlessDesign(const std::filesystem::path& path)
{
    auto document = std::make_unique<COru4Doc>();
    const bool read
        = LowerExtension(path) == kNativeExtension ? document->LoadDesignFile(path) : document->ImportFile(path);
    if (!read)
        return nullptr;
    return document;
}

} // namespace corvantia
