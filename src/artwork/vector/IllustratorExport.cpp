#include "artwork/vector/IllustratorExport.h"

#include "artwork/vector/IllustratorWriter.h"
#include "colors/ColorInfo.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/vectors/OutlinePath.h"
#include "platform/files/FindIgnoringCase.h"
#include "platform/files/UserFolders.h"
#include "platform/host/Host.h"
#include "platform/serial/File.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>

namespace corvantia {

namespace {

constexpr const char* kHeaderTemplate = "illustrator/Header.eps";
constexpr const char* kTrailerTemplate = "illustrator/Trailer.eps";
/// The placeholders of the header template stand within its first bytes.
constexpr std::size_t kPlaceholderSpan = 1600;
constexpr std::string_view kPlaceholder = "xxxx";
constexpr double kPointsPerUnit = 72.0 / 254.0;
constexpr int kPageCentreX = 306;
constexpr int kPageCentreY = 396;
/// Bounding-box numbers stay within what the header's integers hold.
constexpr double kLargestPagePoint = 1e9;
constexpr double kCmykBlackTolerance = 0.00001;

std::optional<std::string> ReadTemplate(const char* name)
{
    const Host& host = CurrentHost();
    for (const auto& folder : {host.UserFolder(DataKind::Program, false), host.ShippedFolder(DataKind::Program)}) {
        const auto path = FindIgnoringCase(folder, name);
        if (!path)
            continue;
        std::ifstream in(*path, std::ios::binary);
        if (in)
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return std::nullopt;
}

/// An object that the export meets on its walk, and whether it is written.
struct ExportStep {
    COutlines* object;
    bool written;
};

/// Whether a walk over the designs writes the object: every object, or only the current design's selection
/// (all of that design when nothing is selected).
bool IsWritten(const IllustratorExportOptions& options, const CDesign& design, const COutlines& object)
{
    if (!options.selectionDesign)
        return true;
    if (&design != options.selectionDesign)
        return false;
    const std::vector<COutlines*>* selection = options.selection;
    if (!selection || selection->empty())
        return true;
    return std::any_of(selection->begin(), selection->end(),
        [&](const COutlines* chosen) { return chosen == &object || chosen == &design; });
}

/// The objects of a design that is left out, nested designs opened, so that their colours still count.
void AddLeftOut(CDesign& design, std::vector<ExportStep>& steps)
{
    for (const auto& child : design.Children()) {
        if (child->ObjectType() == ObjectTypeCode::kDesign)
            AddLeftOut(static_cast<CDesign&>(*child), steps);
        else
            steps.push_back({child.get(), false});
    }
}

/// The objects an export meets, in order: the list when given (all written), else every design's children.
std::vector<ExportStep> ExportSteps(const std::vector<CDesign*>& designs, const std::vector<COutlines*>* objects,
    const IllustratorExportOptions& options)
{
    std::vector<ExportStep> steps;
    if (objects) {
        for (COutlines* object : *objects)
            steps.push_back({object, true});
        return steps;
    }
    for (CDesign* design : designs)
        for (const auto& child : design->Children()) {
            const bool written = IsWritten(options, *design, *child);
            if (!written && child->ObjectType() == ObjectTypeCode::kDesign)
                AddLeftOut(static_cast<CDesign&>(*child), steps);
            else
                steps.push_back({child.get(), written});
        }
    return steps;
}

bool IsColorChange(const COutlines& object)
{
    return object.ObjectType() == ObjectTypeCode::kColorChange;
}

int PageCoordinate(double units, bool up)
{
    const double points = units * kPointsPerUnit;
    const double whole = up ? std::ceil(points) : std::floor(points);
    return static_cast<int>(std::isfinite(whole) ? std::clamp(whole, -kLargestPagePoint, kLargestPagePoint) : 0.0);
}

/// The values that replace the header's placeholders, in order: date, time, bounding box twice, layer count.
std::vector<std::string> HeaderValues(const CRect2D& box, bool empty, int layers)
{
    const std::time_t now = std::chrono::system_clock::to_time_t(CurrentClock().Now());
    std::tm local{};
    localtime_r(&now, &local);
    const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    std::string rect = "0 0 0 0";
    if (!empty) {
        const int left = PageCoordinate(std::min(box.left, box.right), false) + kPageCentreX;
        const int right = PageCoordinate(std::max(box.left, box.right), true) + kPageCentreX;
        const int bottom = PageCoordinate(std::min(box.top, box.bottom), false) + kPageCentreY;
        const int top = PageCoordinate(std::max(box.top, box.bottom), true) + kPageCentreY;
        rect = std::to_string(left) + " " + std::to_string(bottom) + " " + std::to_string(right) + " "
            + std::to_string(top);
    }
    return {std::to_string(local.tm_mon + 1), std::to_string(local.tm_mday), std::to_string(local.tm_year + 1900),
        std::to_string(hour), std::to_string(local.tm_min), local.tm_hour >= 12 ? "PM" : "AM", rect, rect,
        std::to_string(std::max(1, layers))};
}

std::string FilledHeader(const std::string& header, const std::vector<std::string>& values)
{
    const std::size_t span = std::min(header.size(), kPlaceholderSpan);
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < span;) {
        if (header.compare(i, kPlaceholder.size(), kPlaceholder) == 0 && i + kPlaceholder.size() <= span
            && next < values.size()) {
            out += values[next++];
            i += kPlaceholder.size();
        } else {
            out += header[i++];
        }
    }
    out.append(header, span);
    return out;
}

/// The bounds of every written object, united with the start rectangle, and the number of layers it needs: a
/// written colour change, or a written object after a colour change that was left out, begins one.
void MeasureExport(const std::vector<ExportStep>& steps, const CRect2D* start, CRect2D& box, bool& empty, int& layers)
{
    box = start ? *start : CRect2D();
    empty = !start;
    layers = 1;
    bool skippedChange = false;
    for (const ExportStep& step : steps) {
        if (!step.written) {
            skippedChange |= IsColorChange(*step.object);
            continue;
        }
        if (IsColorChange(*step.object) || skippedChange)
            ++layers;
        skippedChange = false;
        CRect2D bounds;
        if (!step.object->GetBoundingRect(bounds, 0))
            continue;
        if (empty) {
            box = bounds;
            empty = false;
            continue;
        }
        box = {std::min({box.left, box.right, bounds.left, bounds.right}),
            std::max({box.left, box.right, bounds.left, bounds.right}),
            std::min({box.top, box.bottom, bounds.top, bounds.bottom}),
            std::max({box.top, box.bottom, bounds.top, bounds.bottom})};
    }
}

/// Writes the objects in order. The colours of the objects left out still count: the next written object then
/// begins a layer of its own colour, through a colour change written for it.
void WriteSteps(IllustratorWriter& writer, const std::vector<ExportStep>& steps)
{
    int remembered = writer.LayerCounter();
    bool firstLeftOut = true;
    for (const ExportStep& step : steps) {
        COutlines& object = *step.object;
        if (step.written) {
            if (!IsColorChange(object) && writer.LayerCounter() != remembered) {
                CColorChange change;
                writer.WriteObject(change, true);
            }
            writer.WriteObject(object, true);
            remembered = writer.LayerCounter();
            firstLeftOut = true;
            continue;
        }
        CColorInfo running = object.GetColorInfoCopy();
        const int colours = IsColorChange(object) ? 1 : object.MergeColorInfo(running);
        if (colours == 0)
            continue;
        if (firstLeftOut) {
            --remembered;
            if (colours >= 2)
                writer.AdvanceColor(colours - 1);
            firstLeftOut = false;
        } else {
            writer.AdvanceColor(colours);
        }
    }
}

/// Clears the idle flag for the time of an export, also when writing throws.
class ExportBusy {
public:
    ExportBusy() { SetIllustratorExportIdle(false); }
    ~ExportBusy() { SetIllustratorExportIdle(true); }
    ExportBusy(const ExportBusy&) = delete;
    ExportBusy& operator=(const ExportBusy&) = delete;
};

} // namespace

void RgbToCmyk(int colour, double& c, double& m, double& y, double& k)
{
    c = 1.0 - (colour & 0xff) / 255.0;
    m = 1.0 - ((colour >> 8) & 0xff) / 255.0;
    y = 1.0 - ((colour >> 16) & 0xff) / 255.0;
    k = std::min({1.0, c, m, y});
    if (std::fabs(k - 1.0) < kCmykBlackTolerance) {
        c = m = y = 0.0;
        k = 1.0;
        return;
    }
    c = (c - k) / (1.0 - k);
    m = (m - k) / (1.0 - k);
    y = (y - k) / (1.0 - k);
}

bool WriteIllustratorFile(const std::vector<CDesign*>& designs, const COru4Palette& palette, CFile& file,
    const IllustratorExportOptions& options, const std::vector<COutlines*>* objects)
{
    const auto header = ReadTemplate(kHeaderTemplate);
    const auto trailer = ReadTemplate(kTrailerTemplate);
    if (!header || !trailer)
        return false;
    const std::vector<ExportStep> steps = ExportSteps(designs, objects, options);
    CRect2D box;
    bool empty = true;
    int layers = 1;
    MeasureExport(steps, options.startRect, box, empty, layers);

    IllustratorWriter writer(palette, options);
    writer.Write(FilledHeader(*header, HeaderValues(box, empty, layers)));
    {
        const ExportBusy busy;
        writer.Write("%%AI5_BeginLayer\r\n");
        writer.WriteLayerHeader();
        writer.Write("1 D\r\n%%AI3_Note:<< /operation /union >>\r\n0 O\r\n0 R\r\n"
                     "2 J 0 j 0.566929 w 10 M []0 d 1 XR\r\n");
        WriteSteps(writer, steps);
        writer.Write("LB\r\n%%AI5_EndLayer\r\n");
    }
    writer.Write(*trailer);
    const std::string& text = writer.Text();
    file.Write(text.data(), text.size());
    return true;
}

std::string ExportIllustratorFile(const std::vector<CDesign*>& designs, const COru4Palette& palette,
    const std::filesystem::path& path, const IllustratorExportOptions& options)
{
    CMemFile text;
    try {
        if (!WriteIllustratorFile(designs, palette, text, options))
            return "the Illustrator header and trailer templates are missing";
    } catch (const std::exception& error) {
        return error.what();
    }
    return WriteFileAtomically(path, {reinterpret_cast<const char*>(text.Data()), text.Bytes().size()});
}

} // namespace corvantia
