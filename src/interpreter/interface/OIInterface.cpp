/*
 * Keeps the interpreters of one shape and passes calls on to those that exist, converting between
 * the caller's design units and the points used inside. Starting a picture or a font empties both
 * of those slots but leaves the complex satin, which is made when its first point is added. Font
 * points therefore need InitFont first, and satin points must be added before InitComplexSatin.
 * Where several slots are filled, some calls serve the font and the satin in turn, while others
 * stop at the first slot that applies. The trace and image records live as long as the object, so
 * settings carry over from one run to the next.
 */
#include "interpreter/interface/OIInterface.h"

#include "interpreter/interface/ArchiveVersion.h"
#include "interpreter/interface/InterpreterSlots.h"
#include "interpreter/interface/OIOutput.h"
#include "interpreter/outline/DPoint.h"
#include "interpreter/outline/OutlinePoints.h"
#include "interpreter/picture/ImageInterpreter.h"
#include "interpreter/picture/ImageOptions.h"
#include "interpreter/picture/PictureDesktop.h"
#include "interpreter/picture/ReducedImage.h"
#include "platform/graphics/Picture.h"
#include "platform/numbers/Rounding.h"
#include "platform/serial/Archive.h"

namespace corvantia::interpreter {

// One value shared by all objects: whichever object was serialized last sets what GetVersion
// answers.
int COIInterface::m_nVersion = kLatestArchiveVersion;

namespace {

/// The colour sensitivity a picture is reduced with until the user chooses another.
constexpr int kDefaultSensitivity = -50;
/// The rectangle a filtered picture is reduced in, and the strong reduction of preset 2.
constexpr IntRect kFilterRect{0, 0, 1000, 1000};
constexpr int kStrongFilterPreset = 2;
constexpr int kStrongFilterColours = -75;
constexpr int kStrongFilterLevel = 25;

/// A design length in points, or back, truncated toward zero as the interface's integer answers are.
int TruncatedToDesign(double points)
{
    // 10 points are 35.28 design units and become 35; -10 points become -35, not -36.
    return TruncateToInt(points * kPointsToDesign);
}

OIDrawParams MakeDrawParams(
    OIDrawCallback draw, OITransformCallback transform, void* userData, int percentage, int junctions, int drawMode)
{
    // Scale, offsets and drag input keep their defaults. With no input set, plain drawing cannot
    // start a drag.
    OIDrawParams params;
    params.nPercentage = percentage;
    params.bJunctions = junctions;
    params.nDrawMode = drawMode;
    params.draw = draw;
    params.transform = transform;
    params.userData = userData;
    return params;
}

} // namespace

// Both records exist from the start, so the accessors can hand out references without a check. The
// interpreter slots begin empty.
COIInterface::COIInterface()
    : m_pTraceParams(std::make_unique<OITraceParams>()), m_pImageParams(std::make_unique<OIImageParams>())
{
}

// Defined here because the header only forward-declares the slot classes, and unique_ptr needs the
// complete types to delete them.
COIInterface::~COIInterface() = default;

// The complex satin is not touched, so it survives a new picture or font.
void COIInterface::DropImageAndFont()
{
    m_pImage.reset();
    m_pFont.reset();
}

int COIInterface::InitImage(const std::string& path, IntRect rect, std::string& editedPath, int& vectorOutput,
    int showDialog, const Picture* bitmap, const IntPoint* seed, const std::vector<IntPoint>* polygon, int allowVector)
{
    // These are the object's own records, not copies: what a run or the dialog changes here is
    // still set at the next call.
    OIImageParams& image = *m_pImageParams;
    OITraceParams& trace = *m_pTraceParams;
    image.rect = rect.Normalized();
    image.path = path;
    image.bitmap = bitmap;
    m_rectBounds = image.rect;
    DropImageAndFont();
    m_pImage = std::make_unique<CImageInterpreter>();
    if (allowVector == 0) {
        vectorOutput = 0;
        image.bVectorOutput = 0;
    }
    // Set ahead of the preview run below, which receives both records.
    if (seed) {
        image.bIncludeBackground = 1;
        trace.dOverlap = 0.0;
    }
    CImageOptions options(*m_pImage, image, trace, allowVector != 0);
    // Replaces only the unset marker, so a colour setting from an earlier call is kept. Being
    // below 0, the default of -50 means automatic reduction with sensitivity 50.
    if (image.nColors == OIImageParams::kUnsetColors)
        image.nColors = kDefaultSensitivity;
    options.Load();
    options.SetTraceArea(seed, polygon);
    // The run is given the addresses of the caller's two output values, so it can write them
    // before the dialog is shown.
    CImageInterpreter::RunOptions preview;
    preview.preview = true;
    preview.seed = seed;
    preview.polygon = polygon;
    preview.vectorResult = &vectorOutput;
    preview.editedPath = &editedPath;
    int result = m_pImage->Run(image, trace, preview);
    // The colour count is taken from the finished run, so the colour window can be filled only
    // after it.
    options.m_nColourCount = m_pImage->ColourCount();
    options.FillColourWindow();
    // A failed run skips the dialog and answers 0. A cancelled dialog also answers 0 and skips
    // Store. Otherwise, with the dialog accepted or not wanted, Store supplies the answer.
    if (result != 0 && showDialog != 0 && !CurrentPictureDesktop().ShowImageOptions(options))
        result = 0;
    else if (result != 0) {
        result = options.Store(editedPath);
        vectorOutput = image.bVectorOutput;
    }
    // The caller's pixels are lent for the call alone.
    image.bitmap = nullptr;
    return result;
}

std::unique_ptr<Picture> COIInterface::FilterImage(const Picture& bitmap, int preset)
{
    OIImageParams& image = *m_pImageParams;
    image.rect = kFilterRect;
    m_rectBounds = kFilterRect;
    image.bitmap = &bitmap;
    // Preset 2 sets sensitivity 75 (stored as -75) and filter level 25. Other presets use whatever
    // the image record already holds.
    if (preset == kStrongFilterPreset) {
        image.nColors = kStrongFilterColours;
        image.nFilterLevel = kStrongFilterLevel;
    }
    DropImageAndFont();
    m_pImage = std::make_unique<CImageInterpreter>();
    std::unique_ptr<Picture> filtered = m_pImage->Filter(image, *m_pTraceParams);
    // The record only borrows the caller's picture, so the pointer must not outlive the call.
    image.bitmap = nullptr;
    return filtered;
}

// Replaces any picture or font with a new font interpreter and answers 0 if none can be made. The
// metrics are optional: null pointers are skipped, and without a first glyph the caller's values
// stay unwritten. The answer is that of Init, whether or not metrics were found.
int COIInterface::InitFont(const std::string& faceName, unsigned short character, int glyphIndex, double& height,
    int unused, int entryMode, int entryReverse, double* originX, double* top, double* advanceX, double* advanceY,
    int letterType, OITrueTypeParams* params, int advanceOverride)
{
    DropImageAndFont();
    m_pFont = MakeFontInterpreter();
    if (!m_pFont)
        return 0;
    const int result = m_pFont->Init(
        faceName, character, glyphIndex, height, entryMode, entryReverse, letterType, params, advanceOverride);
    FontSlot::GlyphMetrics metrics;
    if (m_pFont->FirstGlyph(metrics)) {
        double left = 0.0, rectTop = 0.0, right = 0.0, bottom = 0.0;
        m_pFont->GetRect(left, rectTop, right, bottom);
        if (originX)
            *originX = metrics.originX * kPointsToDesign;
        // Measured from the glyph's origin to the rectangle's bottom value: bottom 20 and origin 5
        // give 15 points, or 52.92 design units.
        if (top)
            *top = (bottom - metrics.originY) * kPointsToDesign;
        if (advanceX)
            *advanceX = metrics.advanceX * kPointsToDesign;
        if (advanceY)
            *advanceY = metrics.advanceY * kPointsToDesign;
    }
    return result;
}

void COIInterface::AddBezierPoint(double x, double y, int a, int pointType, int letterType, OITrueTypeParams* params,
    const CPoint2D* control1, const CPoint2D* control2)
{
    // No font is created here, so points sent before InitFont are dropped.
    if (m_pFont)
        m_pFont->AddBezierPoint(x, y, a, pointType, letterType, params, control1, control2);
}

IntRect COIInterface::GetVelbrimRect() const
{
    if (!m_pFont)
        return {};
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    m_pFont->GetRect(left, top, right, bottom);
    // Each edge is truncated by itself, so it can lie just under one design unit nearer to zero
    // than the exact outline.
    return {TruncatedToDesign(left), TruncatedToDesign(top), TruncatedToDesign(right), TruncatedToDesign(bottom)};
}

OIOutputStruct* COIInterface::GetBorders(int)
{
    if (!m_pFont)
        return nullptr;
    // The head's x and y carry line height and line advance, not a position.
    OIOutputStruct* head = AppendOutputNode(
        nullptr, m_pFont->LineHeight() * kPointsToDesign, m_pFont->LineAdvance() * kPointsToDesign, OIKind::kFontHead);
    m_pFont->WriteOutput(head, nullptr, 0, true);
    return head;
}

// The first point creates the satin. The scale is passed with each point, so a later SetScale does
// not reach points already added.
void COIInterface::AddComplexSatinPoint(double x, double y, int a, int b, int c, int d, int e, int f, int g, int h,
    const CPoint2D* control1, const CPoint2D* control2)
{
    if (!m_pSatin)
        m_pSatin = MakeComplexSatinInterpreter();
    if (m_pSatin)
        m_pSatin->AddPoint(x, y, a, b, c, m_dScale, d, e, f, g, h, control1, control2);
}

void COIInterface::AddLetterColumnPoint(int a, int b, double x, double y, int c)
{
    // Shares the satin with AddComplexSatinPoint, so whichever is called first creates it. No
    // scale is passed here.
    if (!m_pSatin)
        m_pSatin = MakeComplexSatinInterpreter();
    if (m_pSatin)
        m_pSatin->AddLetterColumnPoint(a, b, x, y, c);
}

int COIInterface::InitComplexSatin(
    int mode, double entryX, double entryY, double exitX, double exitY, IntRect rect, int borderKind, int option)
{
    // The corner values, that is the miter and cap angles, overlaps and stitch length, stay 0 in
    // this form.
    OIEvalOptions options;
    options.m_nMultiOutline = mode;
    options.m_dEntryX = entryX;
    options.m_dEntryY = entryY;
    options.m_dExitX = exitX;
    options.m_dExitY = exitY;
    options.m_rectBounds = rect;
    options.m_nBorderKind = borderKind;
    options.m_nOption = option;
    return InitComplexSatin(options);
}

int COIInterface::InitComplexSatin(const OIEvalOptions& options)
{
    // Without any point added there is no satin to evaluate, and the answer is 1.
    if (!m_pSatin)
        return 1;
    const int result = m_pSatin->Init(options, m_dScale);
    const IntRect r = options.m_rectBounds.Normalized();
    // The interpreter's y runs upwards: the rectangle is mirrored about the x axis.
    m_pSatin->SetBounds({r.left, -r.bottom, r.right, -r.top});
    return result;
}

void COIInterface::ChangeEntryExit(double entryX, double entryY, double exitX, double exitY)
{
    // The font takes points and the satin takes design units, so only the font's values are
    // converted.
    if (m_pFont)
        m_pFont->SetEntryExit(
            entryX * kDesignToPoints, entryY * kDesignToPoints, exitX * kDesignToPoints, exitY * kDesignToPoints);
    if (m_pSatin)
        m_pSatin->ChangeEntryExit(entryX, entryY, exitX, exitY);
}

OIOutputStruct* COIInterface::GetConvexHull()
{
    if (!m_pSatin)
        return nullptr;
    return m_pSatin->Analysis().Outlines().GetConvexHull();
}

// A fresh iterator has outline -1 and no point, so the first call moves to outline 0 and answers
// its head. After an outline's last point the next outline's head follows, and the first outline
// without a head ends the enumeration. The pointers lead into the live point, so writing through
// them moves the outline itself. At the end x and y are left as they were.
int COIInterface::GetNext(OIIterator& iterator, double*& x, double*& y) const
{
    if (!m_pSatin)
        return 0;
    const COutlinePoints& outlines = m_pSatin->Analysis().Outlines();
    auto* point = static_cast<CDPoint*>(iterator.point);
    if (point)
        point = outlines.GetNext(point, false);
    if (!point) {
        ++iterator.outline;
        point = outlines.GetHead(iterator.outline);
    }
    iterator.point = point;
    if (!point)
        return 0;
    x = &point->x;
    y = &point->y;
    return 1;
}

OIOutputStruct* COIInterface::GetControlPoints(OITrueTypeParams* params, int bezierMode)
{
    // The head starts as a picture head at 0, 0, and the font and satin branches overwrite its
    // kind. With no interpreter held, this lone node is the whole list, so the answer is never
    // null.
    OIOutputStruct* head = AppendOutputNode(nullptr, 0.0, 0.0, OIKind::kPictureHead);
    if (m_pImage) {
        m_pImage->WriteControlPoints(head, bezierMode);
    } else if (m_pFont) {
        head->kind = OIKind::kFontHead;
        head->x = m_pFont->LineHeight() * kPointsToDesign;
        head->y = m_pFont->LineAdvance() * kPointsToDesign;
        m_pFont->WriteOutput(head, params, bezierMode, false);
    } else if (m_pSatin) {
        head->kind = m_pSatin->MarksHead() ? OIKind::kMarkedSatinHead : OIKind::kSatinHead;
        m_pSatin->WriteControlPoints(head, m_dScale, bezierMode);
    }
    return head;
}

void COIInterface::GenerateData()
{
    if (m_pSatin)
        m_pSatin->Analysis().GenerateColumnStitches();
}

// The slots stay filled; GenerateData can build the satin's stitches again.
void COIInterface::ClearMemory()
{
    if (m_pFont)
        for (OutlineAnalysis* glyph : m_pFont->Glyphs())
            glyph->ClearColumnStitches();
    if (m_pSatin)
        m_pSatin->Analysis().ClearColumnStitches();
}

void COIInterface::DrawObject(Surface* surface, OIDrawCallback draw, OITransformCallback transform, void* userData,
    int percentage, int junctions, int drawMode)
{
    const OIDrawParams params = MakeDrawParams(draw, transform, userData, percentage, junctions, drawMode);
    // Glyphs are drawn first, so a satin held beside them is drawn over them.
    if (m_pFont)
        for (OutlineAnalysis* glyph : m_pFont->Glyphs())
            glyph->Draw(surface, params);
    if (m_pSatin)
        m_pSatin->Analysis().Draw(surface, params);
}

int COIInterface::HitTestPoint(Surface* surface, OIDrawCallback draw, OITransformCallback transform, void* userData,
    const IntPoint& point, int percentage, int testOnly, int command, double tolerance, int drawMode,
    OIDragInput* input)
{
    OIDrawParams params = MakeDrawParams(draw, transform, userData, percentage, 0, drawMode);
    params.input = input;
    // The tolerance is converted but the point goes on in design units: a tolerance of 10 becomes
    // 2.83 points.
    const double toleranceInPoints = tolerance * kDesignToPoints;
    int answer = 0;
    if (m_pFont)
        for (OutlineAnalysis* glyph : m_pFont->Glyphs()) {
            // Glyphs are tried in order, and the first one with a non-zero answer ends the search.
            answer = glyph->HitTest(surface, params, point, testOnly, command, toleranceInPoints);
            if (answer != 0)
                break;
        }
    if (m_pSatin)
        answer = m_pSatin->Analysis().HitTest(surface, params, point, testOnly, command, toleranceInPoints);
    return answer;
}

int COIInterface::ReduceColors(unsigned long* colours, const double* weights, int count, int target, int mean)
{
    CReducedImage image;
    return image.ReduceColorList(colours, weights, count, target, mean);
}

// A satin, when held, decides alone and the glyphs are not asked. Without one, a single glyph
// containing the point is enough. Any non-zero result from PointInShape is reported as 1.
int COIInterface::IsEnclosed(const CPoint2D& point) const
{
    const double px = point.x * kDesignToPoints;
    const double py = point.y * kDesignToPoints;
    if (m_pSatin)
        return m_pSatin->Analysis().Outlines().PointInShape(px, py) != 0 ? 1 : 0;
    if (m_pFont)
        for (OutlineAnalysis* glyph : m_pFont->Glyphs())
            if (glyph->Outlines().PointInShape(px, py) != 0)
                return 1;
    return 0;
}

int COIInterface::AddColDirectionLine(const CPoint2D& from, const CPoint2D& to, const std::vector<CPoint2D>* polyline)
{
    if (m_pSatin)
        return m_pSatin->Analysis().ApplyDirectionLine(from, to, polyline);
    if (m_pFont) {
        // A direction line goes to the first glyph alone, and only when no satin is held.
        const std::vector<OutlineAnalysis*> glyphs = m_pFont->Glyphs();
        if (!glyphs.empty())
            return glyphs.front()->ApplyDirectionLine(from, to, polyline);
    }
    return 0;
}

// The version is set before the first field, so the nested objects are written and read under it.
// The order is left, top, right, bottom, satin, font, and both directions must keep to it.
// Pictures, the scale and the two parameter records are not stored.
void COIInterface::Serialize(CArchive& ar, int version)
{
    m_nVersion = version;
    const ArchiveVersionScope scope(version);
    if (ar.IsStoring()) {
        ar << m_rectBounds.left << m_rectBounds.top << m_rectBounds.right << m_rectBounds.bottom;
        ar.WriteObject(m_pSatin.get());
        ar.WriteObject(m_pFont.get());
        return;
    }
    // Everything is read into locals first, so a read that throws leaves the rectangle and the
    // slots as they were. The picture slot is emptied because the loaded object replaces the whole
    // shape.
    IntRect bounds;
    ar >> bounds.left >> bounds.top >> bounds.right >> bounds.bottom;
    std::unique_ptr<ComplexSatinSlot> satin(ar.ReadOwnedObjectOf<ComplexSatinSlot>());
    std::unique_ptr<FontSlot> font(ar.ReadOwnedObjectOf<FontSlot>());
    m_rectBounds = bounds;
    m_pSatin = std::move(satin);
    m_pFont = std::move(font);
    m_pImage.reset();
}

} // namespace corvantia::interpreter
