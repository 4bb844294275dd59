#pragma once

#include <filesystem>
#include <memory>

class QPainter;
class QRectF;

namespace corvantia {

class COru4Doc;
class COutlineDrawParams;

/// Draws the stitches of every shown object of every design, in order, without editing marks.
void DrawDesignObjects(COutlineDrawParams& params, COru4Doc& document);

/// Draws the document's designs as large as fits into the box and centred in it, keeping their proportions;
/// false when the document holds nothing to draw.
bool DrawDesignFitted(QPainter& painter, COru4Doc& document, const QRectF& box);

/// A design file read into a windowless document: native files whole, other kinds through the importers. Null
/// when the file cannot be read.
std::unique_ptr<COru4Doc> LoadWindowlessDesign(const std::filesystem::path& path);

} // namespace corvantia
