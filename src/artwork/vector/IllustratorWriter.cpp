/*
 * Builds the drawing part of an Illustrator export as text that grows in m_text. WriteObject sorts
 * objects by type: a design is walked child by child, a lettering becomes a group, and other
 * outlines go to WriteOutlineObject, which writes colours, pen and fill rule first and then has
 * the object replay its outline through PathStep. m_colorIndex and m_layer are running state that
 * colour changes move on, so objects have to be written in design order. With the embroidery
 * option on, data records and markers follow the paths, tied to their object by the number from
 * IdentifierOf.
 */
#include "artwork/vector/IllustratorWriter.h"

#include "artwork/vector/ObjectRecord.h"
#include "colors/ColorInfo.h"
#include "colors/Oru4Palette.h"
#include "geometry/curves/BezierApprox.h"
#include "geometry/points/Point2D.h"
#include "geometry/points/PointKinds.h"
#include "geometry/points/Rect2D.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/columns/Singleline.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineGeometry.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "objects/fills/Applique.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/OutlinePath.h"
#include "objects/vectors/VectorObject.h"
#include "platform/numbers/NumberText.h"
#include "stitches/points/DigitizePoint.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace corvantia {

namespace {

/// Design units (0.1 mm) to PostScript points, and where the design's origin lands on the page.
constexpr double kPointsPerUnit = 72.0 / 254.0;
constexpr double kPageCentreX = 306.0;
constexpr double kPageCentreY = 396.0;
// Stands before the colours of an object and again before a further figure that PathStep begins
// within the same object.
constexpr const char* kUnionNote = "%%AI3_Note:<< /operation /union >>\r\n";
/// The point kind that starts a sub-path in a main point list.
constexpr int kSubpathStartKind = 30;
/// An arc that no cubic fits is written as straight pieces about this long, and never more of them.
constexpr double kArcStep = 2.0;
constexpr int kMostArcSteps = 720;
/// Bit 0 of the edit flags: the object has an outline of its own.
constexpr int kHasOutlineFlag = 1;

// Infinities and NaN become 0, because a word such as "nan" in the output would not read as a
// number.
std::string Fixed(double value, int decimals)
{
    return FormatFixed(std::isfinite(value) ? value : 0.0, decimals);
}

// A missing point and a point whose x is the unset mark both count as not set; y is not looked at.
bool IsSet(const DigitizePoint* point)
{
    return point && point->GetPoint().x != CDesign::UnsetPosition;
}

/// How the paint operators that end a sub-path fill, stroke or both.
enum class PaintMode { Default = -1, Fill = 0, Stroke = 1, FillAndStroke = 2 };

} // namespace

// State of one object's outline while PathStep receives it. WriteOutlineObject chooses the paint
// before the replay and reads the sub-path count after it.
struct IllustratorWriter::PathContext {
    // Two or more make the object a compound path, and the count also goes into its data record.
    int subpaths = 0;
    // Set once a fill code has ended the current sub-path and cleared by the next move.
    bool closed = false;
    PaintMode paint = PaintMode::Default;
    /// The object paints its area and its outline as one figure: the stroke that it emits after the filled
    /// figure repeats the same contours and is not written.
    bool oneFigure = false;
    // Set by the first fill code; together with oneFigure it makes PathStep ignore whatever
    // follows.
    bool painted = false;
};

// The palette is held by reference and must outlive the writer, while the options are copied.
IllustratorWriter::IllustratorWriter(const COru4Palette& palette, const IllustratorExportOptions& options)
    : m_palette(palette), m_options(options)
{
}

// The design origin lands on the page centre and y keeps its direction. The point (254, 0) is one
// inch to the right: 254 * 72 / 254 + 306 gives "378.0000 396.0000".
std::string IllustratorWriter::PagePoint(const CPoint2D& point)
{
    return Fixed(point.x * kPointsPerUnit + kPageCentreX, 4) + " " + Fixed(point.y * kPointsPerUnit + kPageCentreY, 4);
}

void IllustratorWriter::WritePoint(const CPoint2D& point, const char* op)
{
    Write(PagePoint(point) + " " + op + "\r\n");
}

// Expects m_colorIndex and m_layer to be moved on already, since both the layer's name and its
// colours are taken from them.
void IllustratorWriter::WriteLayerHeader()
{
    const int colour = m_palette.GetColorRGB(m_colorIndex);
    CColorInfo thread;
    m_palette.GetColorInfo(m_colorIndex, thread);
    const std::string name
        = "Color " + std::to_string(m_layer) + " (" + thread.m_strType + " " + std::to_string(thread.m_nCode) + ")";
    // The packed colour is taken apart from its low byte upwards, so 0x0000ff is written as 255 0
    // 0.
    Write("1 1 1 1 0 0 1 " + std::to_string(m_layer) + " " + std::to_string(colour & 0xff) + " "
        + std::to_string((colour >> 8) & 0xff) + " " + std::to_string((colour >> 16) & 0xff) + " 0 50 Lb\r\n(" + name
        + ") Ln\r\n0 A\r\n");
    double c = 0, m = 0, y = 0, k = 0;
    RgbToCmyk(colour, c, m, y, k);
    const std::string cmyk = Fixed(c, 6) + " " + Fixed(m, 6) + " " + Fixed(y, 6) + " " + Fixed(k, 6);
    // Sets fill (k) and stroke (K) alike, so that the layer starts in its thread colour.
    Write(cmyk + " k\r\n" + cmyk + " K\r\n");
}

void IllustratorWriter::AdvanceColor(int count)
{
    m_colorIndex += count;
    m_layer += count;
}

// The case of the operator tells fill from stroke: k or Xx fills, K or XX strokes. Without
// swatches the CMYK values are enough; with them the colour is also given as RGB parts and a name.
void IllustratorWriter::WriteColor(int colour, bool stroke)
{
    double c = 0, m = 0, y = 0, k = 0;
    RgbToCmyk(colour, c, m, y, k);
    const std::string cmyk = Fixed(c, 4) + " " + Fixed(m, 4) + " " + Fixed(y, 4) + " " + Fixed(k, 4);
    if (!m_options.swatches) {
        Write(cmyk + (stroke ? " K\r\n" : " k\r\n"));
        return;
    }
    std::string name = std::to_string(colour) + " System";
    // A colour equal to the current palette entry is named after its thread. Another one is named
    // by its number, so 255 becomes "255 System" with the parts 1.0000 0.0000 0.0000.
    if (colour == m_palette.GetColorRGB(m_colorIndex)) {
        CColorInfo thread;
        m_palette.GetColorInfo(m_colorIndex, thread);
        name = std::to_string(thread.m_nCode) + " " + thread.m_strType;
    }
    Write(cmyk + " " + Fixed((colour & 0xff) / 255.0, 4) + " " + Fixed(((colour >> 8) & 0xff) / 255.0, 4) + " "
        + Fixed(((colour >> 16) & 0xff) / 255.0, 4) + " (" + name + ") 0 1 " + (stroke ? "XX\r\n" : "Xx\r\n"));
}

// The first object to ask for a number keeps it, so the order of calls decides who gets which.
// Objects are known by their address and must stay in place until the export ends.
std::uint32_t IllustratorWriter::IdentifierOf(COutlines& object)
{
    if (const auto known = m_identifiers.find(&object); known != m_identifiers.end())
        return known->second;
    // Zero is not handed out. If two objects both have number 7, the second takes the next free
    // number from m_nextIdentifier, which starts at 1 and skips numbers that have an owner.
    auto identifier = static_cast<std::uint32_t>(object.GetObjectId());
    while (identifier == 0 || m_owners.count(identifier))
        identifier = m_nextIdentifier++;
    m_identifiers[&object] = identifier;
    object.m_nExportId = identifier;
    m_owners[identifier] = &object;
    return identifier;
}

bool IllustratorWriter::WriteObject(COutlines& object, bool first)
{
    const int type = object.ObjectType();
    if (type == ObjectTypeCode::kDesign) {
        bool any = false;
        // The |= evaluates its right side even when any is already true, so one written child does
        // not stop the rest from being written.
        for (const auto& child : static_cast<CDesign&>(object).Children())
            any |= WriteObject(*child, first);
        return any;
    }
    // Stitches read from machine files have no outline to write.
    if (type == ObjectTypeCode::kExpandedStitches)
        return false;
    if (type == ObjectTypeCode::kLettering || type == ObjectTypeCode::kVectorLettering)
        return WriteLettering(object);
    return WriteOutlineObject(object, first);
}

// Letters go between u and U, which have to stay paired for the group to close. The result is true
// even if no letter was written.
bool IllustratorWriter::WriteLettering(COutlines& lettering)
{
    Write("0 A\r\nu\r\n");
    OutlineList letters;
    lettering.CollectObjects(letters);
    int written = 0;
    bool first = true;
    for (COutlines* letter : letters) {
        // The collected list may hold the lettering itself; writing it again from here would
        // recurse without end.
        if (letter == &lettering)
            continue;
        // The first letter alone is written with first set, so later ones get no entry or exit
        // group of their own and their colour changes open no new layer.
        written += WriteObject(*letter, first) ? 1 : 0;
        first = false;
    }
    Write("1 A\r\n");
    // An unpainted corner at the lower left of the bounds carries the lettering's record. With
    // left 10 and bottom 20 it runs (10, 21), (10, 20), (11, 20). The smaller y is computed
    // because the rectangle may have its edges in either order.
    if (m_options.embroidery) {
        CRect2D bounds;
        lettering.GetBoundingRect(bounds, 0);
        const double left = std::min(bounds.left, bounds.right);
        const double bottom = std::min(bounds.top, bounds.bottom);
        WritePoint({left, bottom + 1}, "m");
        WritePoint({left, bottom}, "L");
        WritePoint({left + 1, bottom}, "L");
        Write("N\r\n/CorvantiaData (" + EncodeLetteringRecord(lettering.ObjectType(), IdentifierOf(lettering), written)
            + ") XT\r\n");
    }
    Write("U\r\n");
    return true;
}

void IllustratorWriter::WriteColorChange(bool first)
{
    // Has to come first, as the header and the colours below are taken from the new palette entry.
    AdvanceColor(1);
    if (first) {
        Write("LB\r\n%%AI5_EndLayer\r\n%%AI5_BeginLayer\r\n");
        WriteLayerHeader();
        return;
    }
    // Inside a running group no layer can be opened, so only the fill and stroke colours change.
    const int colour = m_palette.GetColorRGB(m_colorIndex);
    WriteColor(colour, false);
    WriteColor(colour, true);
}

// The order of output matters: note, colours, pen and fill rule come before the paths they apply
// to, and the data record follows them. Returns true when the object has an outline of its own and
// was replayed.
bool IllustratorWriter::WriteOutlineObject(COutlines& object, bool first)
{
    const int type = object.ObjectType();
    if (type == ObjectTypeCode::kColorChange) {
        WriteColorChange(first);
        return false;
    }
    auto* vector = object.IsVectorObject() ? dynamic_cast<CVectorObject*>(&object) : nullptr;
    auto* group = type == ObjectTypeCode::kOutlineGroup ? static_cast<COutlineGroup*>(&object) : nullptr;
    const bool vectorGroup = group && group->m_InVectorList;
    // In fill and stroke, -1 stands for no colour, and no colour operator is written for it.
    int fill = object.GetColorInfoCopy().m_nColor;
    int stroke = -1;
    if (vector) {
        // A vector line carries its line colour in fill and leaves stroke at -1; since stroked is
        // true for this type, WriteColor below still writes it as a stroke colour.
        fill = type == ObjectTypeCode::kVectorLine ? vector->GetLineColor() : vector->GetFillColor();
        stroke = type == ObjectTypeCode::kVectorLine ? -1 : vector->GetLineColor();
    }
    if (vectorGroup && group->m_vectorLineColor.m_nColor != CColorInfo::NoColor)
        stroke = group->m_vectorLineColor.m_nColor;
    if (vectorGroup)
        fill = group->m_vectorFillColor.m_nColor;
    auto* applique = type == ObjectTypeCode::kApplique ? static_cast<CApplique*>(&object) : nullptr;
    if (applique) {
        fill = applique->m_BrushColor;
        stroke = applique->GetLastColorInfo().m_nColor;
    }
    // Lines, single-line columns and open outlines that are neither column, fill nor group are
    // drawn as strokes; the rest are areas.
    const bool stroked = type == ObjectTypeCode::kVectorLine || type == ObjectTypeCode::kSingleLineColumn
        || (!group && !object.IsColumnOrFill() && !object.IsClosed());

    Write(kUnionNote);
    if (fill != -1)
        WriteColor(fill, stroked);
    if (stroke != -1)
        WriteColor(stroke, true);
    Write("0 A\r\n");
    if (stroked) {
        double width = 1.0;
        if (type == ObjectTypeCode::kSingleLineColumn)
            width = static_cast<const CSingleline&>(object).GetWidth() * kPointsPerUnit;
        else if (vector)
            width = vector->GetLineWidth() * kPointsPerUnit;
        Write(Fixed(width, 2) + " w\r\n");
    } else {
        double width = 1.0;
        // This default stands for objects that are neither vector nor group; those two bring their
        // own rule.
        bool evenOdd = !object.IsColumnOrFill() && !object.IsLetteringObject();
        if (vector) {
            evenOdd = vector->GetFillRule() == COutlineGroup::kOddEvenRule;
            width = vector->GetLineWidth() * kPointsPerUnit;
        } else if (group) {
            evenOdd = group->GetFillRule() == COutlineGroup::kOddEvenRule;
            width = group->m_dVectorLineWidth * kPointsPerUnit;
        } else if (applique) {
            width = applique->GetLineWidth() * kPointsPerUnit;
        }
        if (!applique)
            Write(evenOdd ? "1 XR\r\n" : "0 XR\r\n");
        if (stroke != -1)
            Write(Fixed(width, 2) + " w\r\n");
    }

    bool written = false;
    if (type != ObjectTypeCode::kCrossStitchWalk && (object.GetEditFlags() & kHasOutlineFlag)) {
        written = true;
        DigitizePoint* entry = object.GetEntryPointPtr();
        DigitizePoint* exit = object.GetExitPointPtr();
        const bool endsAway = object.IsColumnOrFill() && !group; // checked on the object's own ends below
        // The group keeps the paths and their entry and exit markers together. Columns and fills
        // of other types need it just when at least one of their ends is set.
        const bool wrapped = m_options.embroidery && first
            && (type == ObjectTypeCode::kComplexFill || (group && !vectorGroup)
                || (endsAway && (IsSet(entry) || IsSet(exit))));
        if (wrapped)
            Write("u\r\n");

        // The object's paths go to a buffer first, so that several sub-paths can be opened as one compound path.
        std::string body;
        // The swap leaves m_text empty and parks the earlier output in body; the second swap puts
        // it back and leaves the new paths in body. Nothing may return in between, or the earlier
        // output would be lost with the local string.
        std::swap(body, m_text);
        PathContext context;
        if (vectorGroup)
            context.paint = fill != -1 && stroke != -1 ? PaintMode::FillAndStroke
                : stroke != -1                         ? PaintMode::Stroke
                                                       : PaintMode::Fill;
        // With both colours present the first painted figure already shows area and outline, so
        // one operator does both.
        if ((type == ObjectTypeCode::kVectorFill || applique) && fill != -1 && stroke != -1) {
            context.paint = PaintMode::FillAndStroke;
            context.oneFigure = true;
        }
        OutlinePathTarget target;
        // PathStep gets the context by reference, so the counts are complete as soon as
        // ConvertToVectorObjects returns.
        target.elements = [this, &context](int code, const void* values) { PathStep(context, code, values); };
        object.ConvertToVectorObjects(target);
        std::swap(body, m_text);
        const int subpaths = context.subpaths;
        // The sub-path count is known only after the replay, which is why the opening *u can be
        // written just now, ahead of the buffered paths.
        if (subpaths >= 2)
            Write("*u\r\n");
        Write(body);
        if (subpaths >= 2)
            Write("*U\r\n0 D\r\n");
        if (m_options.embroidery)
            Write("/CorvantiaData (" + EncodeObjectRecord(object, IdentifierOf(object), subpaths) + ") XT\r\n");
        if (wrapped) {
            WriteEntryExitMarkers(object);
            if (first)
                Write("U\r\n");
        }
    }
    // This runs for objects without a written outline too: a positive count moves colour and layer
    // on together, so that the next colour change starts from the right palette entry.
    CColorInfo running = object.GetColorInfoCopy();
    if (const int more = object.MergeColorInfo(running); more > 0) {
        m_colorIndex += more;
        m_layer += more;
    }
    return written;
}

void IllustratorWriter::WriteEntryExitMarkers(COutlines& object)
{
    if (DigitizePoint* entry = object.GetEntryPointPtr(); IsSet(entry))
        WriteMarker(object, entry->GetPoint(), kEntryMarkerKind);
    if (DigitizePoint* exit = object.GetExitPointPtr(); IsSet(exit))
        WriteMarker(object, exit->GetPoint(), kExitMarkerKind);
}

// The marker is a line of no length that is locked and not painted; its purpose is to carry the
// record that names its object.
void IllustratorWriter::WriteMarker(COutlines& object, const CPoint2D& point, int kind)
{
    CPoint2D placed = point;
    // The object's placement is applied so that the marker lies where the placed object has the
    // point.
    if (const CAffineTransformation* placement = object.GetTransformation())
        placement->TransformPoint(placed);
    Write("1 A\r\n");
    WritePoint(placed, "m");
    WritePoint(placed, "L");
    Write("N\r\n");
    Write(std::string(kind == kEntryMarkerKind ? "/CorvantiaEntry (" : "/CorvantiaExit (")
        + EncodeMarkerRecord(IdentifierOf(object), kind) + ") XT\r\n");
}

// Expects the current point to be at start already, so start itself is not written.
void IllustratorWriter::WriteArc(const CPoint2D& start, const CPoint2D& middle, const CPoint2D& end)
{
    const TypedPoint run[] = {{start, PointKind::Corner}, {middle, PointKind::Curve}, {end, PointKind::Corner}};
    std::vector<TypedPoint> fitted;
    CBezierApprox().FitCurves(run, fitted, false);
    // A Curve point left in the result means that the fit did not replace the arc by cubics.
    const bool unfitted
        = std::any_of(fitted.begin(), fitted.end(), [](const TypedPoint& p) { return p.type == PointKind::Curve; });
    if (unfitted) {
        WriteArcAsLines(start, middle, end);
        return;
    }
    for (std::size_t i = 1; i < fitted.size(); ++i) {
        const TypedPoint& p = fitted[i];
        // A cubic comes as two handles and its end. With four fitted points, i = 1 writes points
        // 1, 2 and 3 as one curve and the loop ends. The bound keeps the look-ahead within the
        // list.
        if (p.type == PointKind::BezierHandle && i + 2 < fitted.size()) {
            Write(PagePoint(p.point) + " " + PagePoint(fitted[i + 1].point) + " ");
            WritePoint(fitted[i + 2].point, "c");
            i += 2;
        } else {
            WritePoint(p.point, "L");
        }
    }
}

void IllustratorWriter::WriteArcAsLines(const CPoint2D& start, const CPoint2D& middle, const CPoint2D& end)
{
    CPoint2D centre;
    // Three points that give no circle are joined by a straight line to the end.
    if (!PointCircleCentre(centre, start, middle, end)) {
        WritePoint(end, "L");
        return;
    }
    const double radius = std::hypot(start.x - centre.x, start.y - centre.y);
    const double a0 = std::atan2(start.y - centre.y, start.x - centre.x);
    // Measures an angle as a turn from the start, from 0 up to a full turn, because fmod keeps the
    // sign of a negative difference.
    const auto turnFromStart = [a0](double a) {
        const double d = std::fmod(a - a0, 2 * std::numbers::pi);
        return d < 0 ? d + 2 * std::numbers::pi : d;
    };
    // The middle point decides the direction. With start at 0, end at half a turn and middle at
    // three quarters, the middle lies beyond the end, so the sweep becomes minus half a turn.
    double sweep = turnFromStart(std::atan2(end.y - centre.y, end.x - centre.x));
    if (turnFromStart(std::atan2(middle.y - centre.y, middle.x - centre.x)) > sweep)
        sweep -= 2 * std::numbers::pi;
    // Half a turn at radius 100 is about 314.2 units long and gives 158 pieces.
    const int count = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) * radius / kArcStep)), 1, kMostArcSteps);
    for (int i = 1; i < count; ++i) {
        const double a = a0 + sweep * i / count;
        WritePoint({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)}, "l");
    }
    // The end is written as given, not computed from the angle, so that the next segment joins
    // exactly.
    WritePoint(end, "L");
}

// What values points to depends on the code: one point for moves and lines, three for a cubic, six
// doubles for an arc. Stroke and fill codes do not read it.
void IllustratorWriter::PathStep(PathContext& context, int code, const void* values)
{
    if (context.oneFigure && context.painted)
        return;
    const auto* points = static_cast<const CPoint2D*>(values);
    // The lower-case operators close the sub-path as they paint it; Default paints like Fill.
    const auto paint = [&context]() -> const char* {
        switch (context.paint) {
        case PaintMode::Stroke:
            return "s\r\n";
        case PaintMode::FillAndStroke:
            return "b\r\n";
        default:
            return "f\r\n";
        }
    };
    switch (code) {
    case PathElement::kMoveTo:
        // When a new sub-path begins before a fill code has ended the one before, that one is
        // painted here and the note is repeated for the next figure.
        if (context.subpaths > 0 && !context.closed) {
            Write(paint());
            Write(kUnionNote);
        }
        ++context.subpaths;
        context.closed = false;
        WritePoint(points[0], "m");
        break;
    case PathElement::kLineTo:
        WritePoint(points[0], "L");
        break;
    case PathElement::kSplitPoint:
        // A smooth line point on the straight segment: a column's outline parts its rails with it.
        WritePoint(points[0], "l");
        break;
    case PathElement::kSmoothCurveTo:
    case PathElement::kCurveTo: {
        // Lower case marks a smooth end point, upper case a corner.
        const char* op = code == PathElement::kSmoothCurveTo ? "c" : "C";
        Write(PagePoint(points[0]) + " " + PagePoint(points[1]) + " ");
        WritePoint(points[2], op);
        break;
    }
    case PathElement::kArc: {
        const auto* v = static_cast<const double*>(values);
        WriteArc({v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]});
        break;
    }
    case PathElement::kStroke:
        Write("S\r\n");
        break;
    case PathElement::kFillEvenOdd:
    case PathElement::kFillNonZero:
        Write(paint());
        context.closed = true;
        context.painted = true;
        break;
    default:
        // Widths, colours and split points are written by the object itself, or not at all.
        break;
    }
}

} // namespace corvantia
