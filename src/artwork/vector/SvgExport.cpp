/*
 * Draws designs as an SVG document, plain or gzip-compressed. ExportDesignSVG settles the page,
 * opens the root element and walks the objects; they call back into the exporter, which gathers
 * path data as text and writes a path element when EndPath comes. Colours, line width and the
 * colour group therefore have to be set before the EndPath they are meant for. The exporter counts
 * the groups it has opened, so that the root element is closed by ExportDesignSVG and not by a
 * surplus EndGroup. ExportSvgFile builds the whole document in memory before it touches the target
 * path.
 */
#include "artwork/vector/SvgExport.h"

#include "archive/compression/CompressData.h"
#include "archive/xml/XmlStoreArchive.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "platform/files/UserFolders.h"
#include "platform/numbers/Rounding.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace corvantia {

namespace {

constexpr const char* kSvgHead = "<?xml version=\"1.0\" standalone=\"no\"?>\r\n"
                                 "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \r\n"
                                 "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\r\n\r\n";
constexpr const char* kSvgNamespace = "http://www.w3.org/2000/svg";
/// The drawing measures whole centimetres of design units.
constexpr double kUnitsPerCm = 100.0;
/// The export covers the design and this margin around it.
constexpr double kExportMargin = 5.0;
/// The view box holds numbers up to this size; a design reaches nowhere near it.
constexpr double kLargestBoxValue = 1e7;

// snprintf answers the length the full text would have had, or a negative number on failure. The
// clamp turns these into a text cut at 159 characters and an empty one. The values must match the
// format's conversions exactly.
std::string Format(const char* format, auto... values)
{
    char text[160];
    const int length = std::snprintf(text, sizeof text, format, values...);
    return std::string(text, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(sizeof text) - 1)));
}

// Red sits in the low byte, so 0x0080FF gives "rgb(255,128,0)".
std::string RgbText(ColorRef colour)
{
    return Format("rgb(%d,%d,%d)", static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
        static_cast<int>((colour >> 16) & 0xFF));
}

// The text is taken by value because the archive's Attribute call serves reading as well and wants
// a string it may change; the caller's literal or pending path stays untouched.
void WriteAttribute(CXArchive& ar, std::string_view name, std::string text)
{
    ar.Attribute(name, text);
}

CRect2D Ordered(CRect2D rect)
{
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    return rect;
}

/// The union of the caller's rectangle and the bounds of every object of every design.
CRect2D ExportedArea(const std::vector<CDesign*>& designs, const CRect2D* rect)
{
    CRect2D area = rect ? Ordered(*rect) : CRect2D();
    // A rectangle equal to the default one counts as no area yet, so the first object's bounds
    // replace it instead of being joined with it.
    bool empty = area == CRect2D();
    for (const CDesign* design : designs) {
        for (const auto& child : design->Children()) {
            CRect2D bounds;
            if (!child->GetBoundingRect(bounds, 0))
                continue;
            bounds = Ordered(bounds);
            if (empty) {
                area = bounds;
                empty = false;
                continue;
            }
            area = {std::min(area.left, bounds.left), std::max(area.right, bounds.right),
                std::min(area.top, bounds.top), std::max(area.bottom, bounds.bottom)};
        }
    }
    return Ordered(area);
}

/// The stitches of an expanded-stitch object as stroked runs, one between each two trims or colour changes,
/// each in the colour group of its thread.
void ExportStitchRuns(COutlines& object, CSVGVectorExporter& exporter)
{
    // Counts the colour changes passed so far and is the index handed to GetColorInfo. The
    // stitches A, B, trim, C, D, colour change, E, F give the runs A-B and C-D in block 0 and E-F
    // in block 1.
    int block = 0;
    bool open = false;
    const auto finish = [&] {
        if (open)
            exporter.EndPath(0, 1);
        open = false;
    };
    // Colour group and line settings are changed here, while no path is pending: a group opened
    // halfway through a run would take in the path written at its end. Without colour information
    // the run is drawn with colour 0.
    const auto begin = [&](const CPoint2D& at) {
        const CColorInfo* info = object.GetColorInfo(block);
        exporter.SetColorGroup(CVectorExporter::kThreadColorGroup, info);
        exporter.SetLineColor(static_cast<ColorRef>(info ? info->m_nColor : 0));
        exporter.SetLineWidth(1.0);
        exporter.MoveTo(at.x, at.y);
        open = true;
    };
    for (const CExpandedPoint& stitch : object.Stitches()) {
        const int function = stitch.GetFunctionCode();
        if (function == ExpandedFunction::ColorChange) {
            finish();
            ++block;
            continue;
        }
        if (function == ExpandedFunction::Trim) {
            finish();
            continue;
        }
        // Other function codes are passed over without ending the run, so the next stitch is
        // joined to the one before them.
        if (function != ExpandedFunction::Stitch)
            continue;
        if (!open)
            begin(stitch.GetPoint2D());
        else
            exporter.LineTo(stitch.GetPoint2D().x, stitch.GetPoint2D().y);
    }
    // The last run usually has no trim or colour change behind it and would be lost without this
    // call.
    finish();
}

void ExportObject(COutlines& object, CSVGVectorExporter& exporter)
{
    if (object.ObjectType() == ObjectTypeCode::kExpandedStitches) {
        if (exporter.ConvertsStitchObjects())
            ExportStitchRuns(object, exporter);
        // Returns even when stitches aren't converted, so that such an object is left out rather
        // than drawn by the general path below.
        return;
    }
    // A group of objects is a group of the drawing; an outline group, a design of fill outlines, is one shape.
    auto* group = dynamic_cast<CDesign*>(&object);
    if (group && object.ObjectType() == ObjectTypeCode::kDesign) {
        exporter.BeginGroup(group);
        for (const auto& child : group->Children())
            ExportObject(*child, exporter);
        exporter.EndGroup();
        return;
    }
    // Artwork is drawn in its own colours: it ends the thread colour group of the stitch objects before it.
    if (object.IsVectorObject())
        exporter.SetColorGroup(CVectorExporter::kNoColorGroup, nullptr);
    object.CollectMachineFunctions(exporter);
}

} // namespace

// The tag isn't used. The depth counts the g elements opened here, which is what EndGroup and
// CloseAllGroups rely on to stop short of the root element.
void CSVGVectorExporter::BeginGroup(const void*)
{
    m_archive.ObjectBegin("g");
    ++m_nGroupDepth;
}

// Each pair ends in a blank, so that numbers appended one after another stay apart. With a flip
// band from -100 to 200, y = -100 is written as 200 and y = 50 stays 50.
void CSVGVectorExporter::AppendPoint(double x, double y)
{
    m_path += Format("%.4f,%.4f ", x, FlippedY(y));
}

// Adds to the pending path without writing anything, so several contours between two EndPath calls
// end up in one path element and can cut holes in each other.
void CSVGVectorExporter::MoveTo(double x, double y)
{
    m_path += 'M';
    AppendPoint(x, y);
}

void CSVGVectorExporter::LineTo(double x, double y)
{
    m_path += 'L';
    AppendPoint(x, y);
}

void CSVGVectorExporter::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    m_path += 'C';
    AppendPoint(x1, y1);
    AppendPoint(x2, y2);
    AppendPoint(x3, y3);
}

void CSVGVectorExporter::ClosePath()
{
    m_path += "Z ";
}

void CSVGVectorExporter::EndGroup()
{
    if (m_nGroupDepth <= 0)
        return;
    --m_nGroupDepth;
    m_archive.ObjectEnd();
}

// Writes the pending path and empties it. A path is either filled or stroked, so a shape that
// needs both has to be delivered twice. The even-odd flag has no effect on a stroke, and a call
// without path data writes no element.
void CSVGVectorExporter::EndPath(int filled, int evenOdd)
{
    if (m_path.empty())
        return;
    m_archive.ObjectBegin("path");
    WriteAttribute(m_archive, "d", m_path);
    if (filled) {
        WriteAttribute(m_archive, "stroke", "none");
        WriteAttribute(m_archive, "fill", RgbText(m_fillColor));
        WriteAttribute(m_archive, "fill-rule", evenOdd ? "evenodd" : "nonzero");
    } else {
        WriteAttribute(m_archive, "stroke", RgbText(m_lineColor));
        double width = static_cast<double>(RoundToInt64(m_lineWidth));
        m_archive.Attribute("stroke-width", width);
        WriteAttribute(m_archive, "fill", "none");
    }
    m_archive.ObjectEnd();
    m_path.clear();
}

// Keeps one group open for as long as the thread stays the same: threads A, A, B give one group
// for both A's and a second for B. Null information leaves an open group alone. The two modes
// tested first close the group and forget the thread, so the next thread starts a new one.
void CSVGVectorExporter::SetColorGroup(int mode, const CColorInfo* info)
{
    if (mode == kNoColorGroup || mode == kColorChangeGroup) {
        if (m_bColorGroupOpen)
            EndGroup();
        m_colorInfo.m_nColor = kNoThread;
        m_bColorGroupOpen = false;
        return;
    }
    if (!m_bColorGroupOpen) {
        BeginGroup(nullptr);
        m_bColorGroupOpen = true;
    } else if (!info) {
        return;
    } else if (!info->IsEqual(m_colorInfo)) {
        EndGroup();
        BeginGroup(nullptr);
    }
    if (info)
        m_colorInfo = *info;
}

void CSVGVectorExporter::CloseAllGroups()
{
    while (m_nGroupDepth > 0) {
        m_archive.ObjectEnd();
        --m_nGroupDepth;
    }
}

int ExportDesignSVG(const std::vector<CDesign*>& designs, CFile& target, const CRect2D* rect, bool convertStitchObjects)
{
    const CRect2D area = ExportedArea(designs, rect);
    // Whole centimetres, each number kept within what the texts can hold.
    const auto whole = [](double value) {
        // Converting a double outside the range of int is undefined, hence the clamp before the
        // cast; an infinite value or NaN becomes 0. The limit also leaves room for the later width
        // * 100, at most 1000000000.
        return std::isfinite(value) ? static_cast<int>(std::clamp(value, -kLargestBoxValue, kLargestBoxValue)) : 0;
    };
    const int x = whole(std::floor(area.left / kUnitsPerCm) * kUnitsPerCm);
    const int y = whole(std::floor(area.top / kUnitsPerCm) * kUnitsPerCm);
    // Measured from the rounded x, not from the area's own left edge. For an area from -130 to
    // 250, x is -200 and the width is 450 / 100 rounded up, 5 cm, so the view box runs from -200
    // to 300.
    const int width = whole(std::ceil((area.right - x) / kUnitsPerCm));
    const int height = whole(std::ceil((area.bottom - y) / kUnitsPerCm));

    CArchive archive(&target, CArchive::store);
    {
        CXmlStoreArchive ar(&archive, true);
        ar.WriteHeader(kSvgHead);
        ar.ObjectBegin("svg");
        WriteAttribute(ar, "width", Format("%dcm", width));
        WriteAttribute(ar, "height", Format("%dcm", height));
        WriteAttribute(ar, "viewBox", Format("%d %d %d %d", x, y, width * 100, height * 100));
        WriteAttribute(ar, "version", "1.1");
        WriteAttribute(ar, "xmlns", kSvgNamespace);
        CSVGVectorExporter exporter(ar);
        // The drawing is mirrored inside the band of its page, as readers place a drawing by its view box, so that
        // it reads back where it was drawn.
        exporter.SetFlip(y + height * kUnitsPerCm, y);
        exporter.SetConvertStitchObjects(convertStitchObjects);
        for (CDesign* design : designs) {
            exporter.BeginGroup(design);
            for (const auto& child : design->Children())
                ExportObject(*child, exporter);
            exporter.EndGroup();
        }
        // A group still open here would otherwise take the ObjectEnd that is meant for the root
        // element.
        exporter.CloseAllGroups();
        ar.ObjectEnd();
        ar.Finalize();
    }
    // The XML writer works on this archive, so the block above ends its life before the archive is
    // closed.
    archive.Close();
    return 1;
}

std::string ExportSvgFile(const std::vector<CDesign*>& designs, const std::filesystem::path& path)
{
    CRect2D area;
    bool empty = true;
    for (const CDesign* design : designs) {
        for (const auto& child : design->Children()) {
            CRect2D bounds;
            if (!child->GetBoundingRect(bounds, 0))
                continue;
            bounds = Ordered(bounds);
            area = empty ? bounds
                         : CRect2D(std::min(area.left, bounds.left), std::max(area.right, bounds.right),
                             std::min(area.top, bounds.top), std::max(area.bottom, bounds.bottom));
            empty = false;
        }
    }
    // The margin is added before the page is rounded to centimetres: a left edge at 102 becomes
    // 97, and the page starts at 0 instead of 100.
    area = {
        area.left - kExportMargin, area.right + kExportMargin, area.top - kExportMargin, area.bottom + kExportMargin};
    // With the drawing built in memory, an exception during the export is returned as its message
    // before the target file is touched.
    CMemFile text;
    try {
        ExportDesignSVG(designs, text, &area, true);
    } catch (const std::exception& error) {
        return error.what();
    }
    std::string extension = path.extension().string();
    // Lower case lets ".SVGZ" select compression too. The characters pass as unsigned char because
    // tolower is undefined for negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension != ".svgz")
        return WriteFileAtomically(path, {reinterpret_cast<const char*>(text.Data()), text.Bytes().size()});
    CCompressData compressor;
    if (!compressor.Compress(text.Data(), text.Bytes().size(), nullptr, true))
        return "the drawing could not be compressed";
    return WriteFileAtomically(
        path, {reinterpret_cast<const char*>(compressor.GetCompressedBuffer()), compressor.GetCompressedLength()});
}

} // namespace corvantia
