#include "app/view/print/DesignPicture.h"

#include "app/view/DesignDrawPass.h"
#include "app/view/QtSurface.h"
#include "document/Oru4Doc.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/design/Design.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cctype>
#include <string>

namespace corvantia {
namespace {

constexpr const char* kNativeExtension = ".ziv";

std::string LowerExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

} // namespace

bool DrawDesignFitted(QPainter& painter, COru4Doc& document, const QRectF& box)
{
    CRect2D bounds;
    if (!document.GetDesignBounds(bounds, false) || box.isEmpty())
        return false;
    const double top = std::max(bounds.top, bounds.bottom);
    const double bottom = std::min(bounds.top, bounds.bottom);
    const double width = std::max(bounds.right - bounds.left, 1.0);
    const double height = std::max(top - bottom, 1.0);
    const double scale = std::min(box.width() / width, box.height() / height);
    const double offsetX = box.left() + (box.width() - width * scale) / 2;
    const double offsetY = box.top() + (box.height() - height * scale) / 2;

    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    QImage unread(1, 1, QImage::Format_ARGB32);
    QtSurface surface;
    surface.Begin(painter, unread);
    // Design units, y upward, onto the box.
    surface.SetTransform(SurfaceMatrix{scale, 0, 0, -scale, offsetX - bounds.left * scale, offsetY + top * scale});
    COutlineDrawParams params(surface, std::max(1, static_cast<int>(scale * 100)), PaletteColors(document));
    for (const auto& design : document.Designs())
        design->DrawDesign(params);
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
