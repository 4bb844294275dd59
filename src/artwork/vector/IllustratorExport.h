#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace corvantia {

class CDesign;
class CFile;
class COru4Palette;
class COutlines;
struct CRect2D;

/// What an Illustrator export writes besides the painted paths.
struct IllustratorExportOptions {
    /// Colours as named custom colours (the thread's number and chart) instead of plain CMYK.
    bool swatches = false;
    /// The object records and the invisible entry and exit marker paths that bring the embroidery back.
    bool embroidery = true;
    /// Expanded stitches written as their outlines.
    bool expand = true;
    /// Where the bounding box starts, in design units; the objects' bounds are united with it.
    const CRect2D* startRect = nullptr;
    /// When given, only objects of this design are written: the selected ones, or all of them when none is.
    const CDesign* selectionDesign = nullptr;
    const std::vector<COutlines*>* selection = nullptr;
};

/// Writes the designs' objects (or, when given, the object list instead) as an Illustrator 8 EPS document: one
/// layer per thread colour, every object as paths painted in its colours, with the embroidery records when the
/// options ask for them. Design point (x, y) lands at (x, y) · 72/254 + (306, 396) on a 612 × 792 point page.
/// False, writing nothing, when the shipped header or trailer template cannot be read.
bool WriteIllustratorFile(const std::vector<CDesign*>& designs, const COru4Palette& palette, CFile& file,
    const IllustratorExportOptions& options, const std::vector<COutlines*>* objects = nullptr);

/// Writes the designs to an Illustrator EPS file through a temporary name. Empty on success, else what went
/// wrong; an earlier file at the path is then left whole.
std::string ExportIllustratorFile(const std::vector<CDesign*>& designs, const COru4Palette& palette,
    const std::filesystem::path& path, const IllustratorExportOptions& options);

/// The CMYK values of an RGB colour (0x00BBGGRR), each 0 to 1.
void RgbToCmyk(int colour, double& c, double& m, double& y, double& k);

} // namespace corvantia
