/*
 * Turns a picture into outlines and stitch columns for each of its reduced colours, and writes
 * these out as control points. Run loads the picture, reduces its colours, traces them and
 * prepares one processor per colour; WriteControlPoints works later on the processors and colours
 * that Run left behind. The place of a processor in m_Processors is its colour number in m_Image,
 * so both must come from the same run. Filter shares the loading and reduction but stops at a
 * bitmap and leaves no processors. The scaled picture is kept in m_working between runs.
 */
#include "interpreter/picture/ImageInterpreter.h"

#include "geometry/points/Point2D.h"
#include "interpreter/interface/InterpreterApp.h"
#include "interpreter/interface/OIOutput.h"
#include "interpreter/outline/DPoint.h"
#include "interpreter/outline/OutlinePoints.h"
#include "interpreter/picture/PictureDesktop.h"
#include "interpreter/picture/PixelPolygon.h"
#include "interpreter/processor/OutlineProcessor.h"
#include "platform/files/UserFolders.h"
#include "platform/graphics/Picture.h"
#include "platform/host/Prompts.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia::interpreter {

namespace {

/// Tolerances of the two simplifications, in pixel sizes.
constexpr double kFineTolerance = 0.05;
constexpr double kVectorTolerance = 0.25;
constexpr double kStitchTolerance = 0.5;
constexpr double kLongestChord = 5.0;
/// The folder of the copies the bitmap editor is given.
constexpr const char* kEditedFolder = "EditedImages";
/// The colour setting and filter level of the pass over an edited copy.
constexpr int kAutomaticColours = -1;

/// What the region filter reads of the reduced picture.
class TracedLayers final : public PixelLayerSource {
public:
    TracedLayers(const CReducedImage& image, int pictureHeight) : m_image(image), m_height(pictureHeight) { }
    int GridWidth() const override { return m_image.GridWidth(); }
    int GridHeight() const override { return m_image.GridHeight(); }
    int PictureHeight() const override { return m_height; }
    int GetPixelLayer(int column, int row) const override
    {
        int overlap = 0;
        return m_image.GetPixelLayer(column, row, CReducedImage::kTopLayer, overlap);
    }

private:
    // Held by reference, so this view must not outlive the reduced picture; PrepareProcessor makes
    // one for the length of a call.
    const CReducedImage& m_image;
    int m_height;
};

/// The size of one pixel of the working picture in design units, at least 1.
double PixelSize(const IntRect& rect, int width, int height)
{
    const double across = width > 0 ? static_cast<double>(rect.right - rect.left) / width : 0.0;
    const double down = height > 0 ? static_cast<double>((rect.bottom - rect.top) / height) : 0.0;
    return std::max({across, down, 1.0});
}

} // namespace

CImageInterpreter::CImageInterpreter() = default;
CImageInterpreter::~CImageInterpreter() = default;

void CImageInterpreter::ClearOutlines()
{
    m_Processors.clear();
}

int CImageInterpreter::BackgroundMode() const
{
    return m_ImageParams.bIncludeBackground != 0 ? CReducedImage::kIncludeBackground : CReducedImage::kFindBackground;
}

namespace {

std::filesystem::file_time_type LastWritten(const std::string& path)
{
    // The form with an error code does not throw; a file whose time cannot be read gets the
    // earliest time instead.
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    return error ? std::filesystem::file_time_type::min() : written;
}

} // namespace

bool CImageInterpreter::WorkingPicture::Holds(const OIImageParams& image) const
{
    // The stored bitmap pointer is only compared here. Revision is read after it has proved equal
    // to the pointer the caller passes now.
    if (!picture || image.bitmap != bitmap || image.path != path)
        return false;
    return bitmap ? bitmap->Revision() == revision : LastWritten(path) == written;
}

void CImageInterpreter::WorkingPicture::Keep(const OIImageParams& image, const Picture& scaled)
{
    path = image.path;
    bitmap = image.bitmap;
    revision = bitmap ? bitmap->Revision() : 0;
    written = bitmap ? std::filesystem::file_time_type::min() : LastWritten(path);
    // A copy of its own, so the filtering and reduction that follow in m_Image do not reach the
    // picture kept for the next run.
    picture = std::make_unique<Picture>(scaled);
}

bool CImageInterpreter::LoadAndPrepare(const OIImageParams& image, const OITraceParams& trace, bool scaled)
{
    m_TraceParams = trace;
    m_strPath = image.path;
    m_ImageParams = image;
    m_ImageParams.rect = image.rect.Normalized();
    // The caller's pixels are read here and not kept.
    m_ImageParams.bitmap = nullptr;
    const IntRect& rect = m_ImageParams.rect;
    // ToPixel divides by the width and height of this rectangle, so an empty one has to be refused
    // here.
    if (rect.right == rect.left || rect.bottom == rect.top)
        return false;
    if (scaled && m_working.Holds(image)) {
        m_Image.SetPicture(*m_working.picture);
        return true;
    }
    if (m_Image.Load(image.path, rect, image.bitmap) == 0)
        return false;
    // An edited copy is loaded at its own size and does not replace the kept picture.
    if (scaled) {
        ScaleToLimit();
        m_working.Keep(image, *m_Image.GetPicture());
    }
    return true;
}

void CImageInterpreter::ScaleToLimit()
{
    int width = 0, height = 0;
    m_Image.GetSize(width, height);
    // Multiplied as doubles, since the product of two large sides could overflow an int.
    const double pixels = static_cast<double>(width) * height;
    // The factor applies to each side, hence the root: a picture with four times the permitted
    // pixels gets 0.5 and is halved both ways. A smaller one is never enlarged, and an empty one
    // gets 1.
    const double factor = pixels > 0.0 ? std::min(1.0, std::sqrt(kLargestPicture / pixels)) : 1.0;
    m_Image.Resize(factor);
}

void CImageInterpreter::SetDesignRect()
{
    const IntRect& rect = m_ImageParams.rect;
    m_rcDesign = IntRect{0, 0, rect.right - rect.left, rect.bottom - rect.top}.Normalized();
}

PixelPoint CImageInterpreter::ToPixel(const IntPoint& point) const
{
    int width = 0, height = 0;
    m_Image.GetSize(width, height);
    const IntRect& rect = m_ImageParams.rect;
    // The share of the way across the rectangle is taken in floating point and then scaled: x =
    // 200 between 100 and 300 is 0.5, which is pixel 25 in a picture 50 wide. The size is the
    // working one, so the picture must already be scaled.
    return {TruncateToInt(static_cast<double>(point.x - rect.left) / (rect.right - rect.left) * width),
        TruncateToInt(static_cast<double>(point.y - rect.top) / (rect.bottom - rect.top) * height)};
}

int CImageInterpreter::Run(OIImageParams& image, const OITraceParams& trace, const RunOptions& options)
{
    if (!LoadAndPrepare(image, trace, !options.edited))
        return 0;
    const WaitCursor wait;
    m_Image.SetOverlap(TruncateToInt(m_TraceParams.dOverlap));
    if (options.vectorResult)
        *options.vectorResult = m_ImageParams.bVectorOutput;
    if (!options.edited) {
        SetDesignRect();
        // The polygon and the seed have to be set before BuildGrid runs; both arrive in the
        // caller's coordinates and are converted to pixels of the working picture.
        if (options.polygon && !options.polygon->empty()) {
            std::vector<PixelPoint> corners;
            for (const IntPoint& point : *options.polygon)
                corners.push_back(ToPixel(point));
            m_Image.SetClipRegion(std::make_unique<PixelPolygon>(std::move(corners)));
        }
        if (options.seed)
            m_Image.SetSeed(ToPixel(*options.seed));
        ClearOutlines();
        m_Image.Prefilter(m_ImageParams.nFilterLevel);
        if (options.reduce)
            m_Image.BuildGrid(
                m_ImageParams.nColors, BackgroundMode(), m_ImageParams.nFilterLevel, m_TraceParams.nFilterQuotient, 1);
        // The seed applies to this one reduction and must not linger in m_Image for a later one.
        m_Image.SetSeed(std::nullopt);
        // A preview ends with the reduced picture and its colour count. The processors were
        // cleared above, so WriteControlPoints would add nothing after it.
        if (options.preview) {
            m_nColours = m_Image.GetColorCount();
            return 1;
        }
        m_Image.ModeFilter(m_ImageParams.nFilterLevel);
    } else {
        SetDesignRect();
        ClearOutlines();
        // An edited copy gets filter level 0 and neither Prefilter nor ModeFilter.
        m_Image.BuildGrid(kAutomaticColours, BackgroundMode(), 0, m_TraceParams.nFilterQuotient, 1);
    }
    int edited = 0;
    // When the editor was used, a nested Run has already traced the edited copy and its result is
    // handed on. Otherwise tracing goes on with the picture as reduced here.
    if (m_ImageParams.bLaunchEditor != 0 && EditExternally(image, trace, options, edited))
        return edited;
    Trace();
    for (int colour = 0; colour < static_cast<int>(m_Processors.size()); ++colour)
        PrepareProcessor(colour);
    return 1;
}

void CImageInterpreter::Trace()
{
    SetDesignRect();
    // The colour count and the size must be set before AllocateGrids, which computes the grid
    // sizes from them.
    m_nColours = m_Image.GetColorCount();
    m_Image.GetSize(m_nWidth, m_nHeight);
    AllocateGrids();
    // Has to come before FillCells, which asks for each pixel's overlap to tell a colour's own
    // cells from those it covers by overlap alone.
    m_Image.ComputeOverlap(m_rcDesign.left, m_rcDesign.top, m_rcDesign.right, m_rcDesign.bottom);
    FillCells();
    ClearOutlines();
    // TraceColour writes straight into the processor of its colour, so all of them must exist
    // first.
    for (int colour = 0; colour < m_nColours; ++colour)
        m_Processors.push_back(std::make_unique<COutlineProcessor>());
    for (int colour = 0; colour < m_nColours; ++colour) {
        MarkEdges(colour);
        TraceColour(colour);
    }
    // The grids hold cells for every colour at once and are not needed once the outlines have
    // their points.
    FreeGrids();
}

void CImageInterpreter::PrepareProcessor(int colour)
{
    COutlineProcessor& processor = *m_Processors[static_cast<std::size_t>(colour)];
    COutlinePoints& outlines = processor.m_Outline;
    const IntRect& rect = m_ImageParams.rect;
    const double pixel = PixelSize(rect, m_nWidth, m_nHeight);
    const TracedLayers layers(m_Image, m_nHeight);
    // The outlines come from tracing in pixels. From here on they are in design units, which is
    // why the tolerances below are multiplied by the pixel size.
    outlines.MapToDesign(IntRect{0, 0, m_nWidth, m_nHeight}, rect);
    outlines.RemoveSmallRegions(m_TraceParams, layers, colour, 0);
    outlines.Simplify(0, pixel * kFineTolerance, std::numeric_limits<double>::max(), 0);
    const double tolerance = m_ImageParams.bVectorOutput != 0 ? kVectorTolerance : kStitchTolerance;
    // With a pixel of 2 units the first pass uses a tolerance of 0.1 and no practical chord limit;
    // this one uses 0.5 for vector output or 1.0 for stitches, with a limit of 10.
    outlines.Simplify(0, pixel * tolerance, pixel * kLongestChord, 1);
    // Run again because the outlines have changed since the first removal.
    outlines.RemoveSmallRegions(m_TraceParams, layers, colour, 1);
    processor.m_nSourceKind = COutlineProcessor::kPictureSource;
    // A colour can lose all its outlines in the steps above; its processor stays in the list so
    // that the numbering holds.
    if (outlines.GetOutlineCount() == 0)
        return;
    if (processor.FindJunctions(m_ImageParams.nVectorMode, 0, nullptr) != 0)
        processor.BuildColumns(0, &m_TraceParams, 0, nullptr);
}

bool CImageInterpreter::MakeEditedPath(std::string& path)
{
    // A picture that is already an edited copy keeps its path, so editing it again overwrites the
    // same file.
    if (path.find(kEditedFolder) != std::string::npos)
        return true;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return false;
    const std::string name = path.substr(slash + 1);
    // The name is cut at its first dot: "rose.v2.png" becomes "rose.bmp". Without a slash or a dot
    // the path is left alone and the answer is false.
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos)
        return false;
    const std::filesystem::path folder = UserDataFolder() / kEditedFolder;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    path = (folder / (name.substr(0, dot) + ".bmp")).string();
    return true;
}

bool CImageInterpreter::EditExternally(
    OIImageParams& image, const OITraceParams& trace, const RunOptions& options, int& result)
{
    std::string edited = m_ImageParams.path;
    if (!MakeEditedPath(edited))
        return false;
    m_Image.SaveBitmap(edited);
    // Nothing in the caller's record has changed yet, so Run can still trace the unedited picture.
    if (!CurrentPictureDesktop().OpenInEditor(edited))
        return false;
    const std::string done = CInterpreterApp::Instance().Text(InterpreterText::kEditBitmapDone);
    CurrentPrompts().Ask({done, PromptButtons::Ok, PromptIcon::None, 0, done});
    // The record names the copy from now on, so that the next run loads what the user edited.
    image.path = edited;
    // Keeps the nested Run from opening the editor again. Clearing the bitmap as well makes it
    // load from the path, where the edited copy lies.
    image.bLaunchEditor = 0;
    image.bitmap = nullptr;
    RunOptions again;
    again.edited = true;
    again.vectorResult = options.vectorResult;
    result = Run(image, trace, again);
    if (options.editedPath)
        *options.editedPath = edited;
    image.bLaunchEditor = 1;
    // The nested Run replaced m_ImageParams with a record whose flag was 0, so the flag is
    // restored here as well as in the caller's record.
    m_ImageParams.bLaunchEditor = 1;
    return true;
}

// Answers the reduced picture, or null when it cannot be loaded. It discards the outlines of an
// earlier run, so Run is needed again before WriteControlPoints has anything to write.
std::unique_ptr<Picture> CImageInterpreter::Filter(const OIImageParams& image, const OITraceParams& trace)
{
    if (!LoadAndPrepare(image, trace, true))
        return nullptr;
    m_Image.SetOverlap(TruncateToInt(m_TraceParams.dOverlap));
    SetDesignRect();
    ClearOutlines();
    m_Image.Prefilter(m_ImageParams.nFilterLevel);
    m_Image.BuildGrid(
        m_ImageParams.nColors, BackgroundMode(), m_ImageParams.nFilterLevel, m_TraceParams.nFilterQuotient, 0);
    return m_Image.ToBitmap();
}

OIOutputStruct* CImageInterpreter::WriteControlPoints(OIOutputStruct* head, int bezierMode)
{
    OIOutputStruct* tail = head;
    for (int colour = 0; colour < static_cast<int>(m_Processors.size()); ++colour) {
        COutlineProcessor& processor = *m_Processors[static_cast<std::size_t>(colour)];
        if (processor.m_Outline.GetOutlineCount() == 0)
            continue;
        // The columns are built anew here with other arguments than in PrepareProcessor, and the
        // fills after them, so that the test below sees the final state.
        processor.ResetUnbuiltGroups(0);
        processor.FindJunctions(COutlineProcessor::kKeepTypes, 1, nullptr);
        processor.BuildColumns(1, nullptr, 0, nullptr);
        processor.BuildComplexFills(-1, 0);
        if (processor.m_Columns.empty() && processor.m_ComplexFills.empty())
            continue;
        OIOutputStruct* header = AppendOutputNode(tail, static_cast<double>(m_Image.GetColor(colour)),
            static_cast<double>(m_Image.GetColor(-1)), OIKind::kColorStart);
        OIOutputStruct* end = processor.BuildControlPoints(header, 0, 0, CDPoint(), CDPoint(), 1.0, bezierMode);
        // BuildControlPoints answers the last node of the list; getting the header back means that
        // it added none. The header is then removed and the tail stays at the previous colour, so
        // no colour start is left without points.
        if (end == header) {
            delete header;
            tail->next = nullptr;
            continue;
        }
        tail = end;
    }
    // The last node, to which a caller can append; it is head itself when no colour produced
    // output.
    return tail;
}

} // namespace corvantia::interpreter
