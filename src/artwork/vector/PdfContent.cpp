/*
 * Plays the operators of a page's content streams against a graphics state and turns the painted
 * paths into artwork. PlayStream gathers tokens as operands until DoOperator recognises one as an
 * operator. The path operators collect untransformed points in m_path, the state operators change
 * m_state, and a paint operator hands the collected path to EmitPath and then empties it. EmitPath
 * either adds paths to m_output or, when a metafile was given, lets DrawPath record them there.
 * Points and line widths meet the transformation at painting, so the one in force then applies to
 * the whole path.
 */
#include "artwork/vector/PdfReader.h"

#include "artwork/metafile/EmfFormat.h"
#include "artwork/metafile/EmfWriter.h"
#include "geometry/points/PointKinds.h"
#include "geometry/points/Rect2D.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace corvantia {

namespace {

// Zero is also what a fresh GraphicState holds for both spaces, so SC or sc before a colour space
// is chosen reads one gray value.
constexpr int kGraySpace = 0;
constexpr int kRgbSpace = 1;
constexpr int kCmykSpace = 2;
/// The pen and brush handles that drawing mode makes for each painting.
constexpr std::uint32_t kPathPen = 1;
constexpr std::uint32_t kPathBrush = 2;

// Takes PDF's white-space bytes: NUL, tab, line feed, form feed, carriage return and space.
bool IsSpace(std::uint8_t c)
{
    return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32;
}

/// An operand as the C library reads the start of a text: what number it begins with, 0 for none.
double OperandValue(const std::string& text)
{
    // from_chars accepts a minus sign but no plus, so a leading plus is dropped first: "+2.5"
    // gives 2.5.
    std::string_view view = text;
    if (!view.empty() && view.front() == '+')
        view.remove_prefix(1);
    double value = 0.0;
    const auto result = std::from_chars(view.data(), view.data() + view.size(), value);
    // An overflowing number comes back as an error, while "inf" and "nan" parse without one; the
    // finite test turns those into 0 too, so they can't spread into coordinates. Text after the
    // number is ignored, so "12x" gives 12.
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

std::uint8_t ColorByte(double v)
{
    // Rounds to the nearest step and then clamps: 0.5 gives 128, 1.2 gives 255 and -0.1 gives 0.
    return static_cast<std::uint8_t>(std::clamp(FloorToInt(v * 255.0 + 0.5), 0, 255));
}

std::uint32_t ColorOf(double r, double g, double b)
{
    return MakeColorRef(ColorByte(r), ColorByte(g), ColorByte(b));
}

std::uint32_t CmykColorOf(double c, double m, double y, double k)
{
    // Black is mixed into the ink before the result is inverted. With ink 0.5 and black 0.2 the
    // sum is 0.5 * 0.8 + 0.2 = 0.6, leaving 0.4 of light, or byte 102. Full black gives 0 whatever
    // the ink.
    const auto channel = [k](double v) { return 1.0 - std::min(1.0, v * (1.0 - k) + k); };
    return ColorOf(channel(c), channel(m), channel(y));
}

// Names are compared with their slash, because content tokens keep it, unlike the text of a parsed
// name object. An unrecognised name keeps the current space, and with it the number of operands
// the next SC or sc takes.
int ColorSpaceOf(const std::string& name, int current)
{
    if (name == "/DeviceGray")
        return kGraySpace;
    if (name == "/DeviceRGB")
        return kRgbSpace;
    if (name == "/DeviceCMYK")
        return kCmykSpace;
    return current;
}

} // namespace

int CPdfReader::PlayContents(CPdfObj* contents)
{
    // The flag is set once for the whole page. State, stack and unfinished path carry over from
    // one stream of an array to the next.
    m_subpathStart = true;
    if (!contents)
        return 0;
    if (contents->type == CPdfObj::Stream) {
        PlayStream(contents->data);
        return 1;
    }
    if (contents->type != CPdfObj::Array)
        return 0;
    // Elements that are missing or are not streams are skipped; one stream is enough to report the
    // page as played.
    int played = 0;
    for (std::size_t i = 0; i < contents->elements.size(); ++i)
        if (CPdfObj* part = GetElement(contents, i); part && part->type == CPdfObj::Stream) {
            PlayStream(part->data);
            played = 1;
        }
    return played;
}

void CPdfReader::PlayStream(const std::vector<std::uint8_t>& data)
{
    // Operands are local to this stream: those left at its end are dropped and do not reach the
    // first operator of the next one.
    std::vector<std::string> operands;
    std::size_t position = 0;
    while (position < data.size()) {
        while (position < data.size() && IsSpace(data[position]))
            ++position;
        const std::size_t start = position;
        while (position < data.size() && !IsSpace(data[position]))
            ++position;
        // An empty token means that just trailing white space was left.
        if (start == position)
            break;
        std::string token(
            data.begin() + static_cast<std::ptrdiff_t>(start), data.begin() + static_cast<std::ptrdiff_t>(position));
        // A token that no operator claims becomes an operand. Operators read their values from the
        // end of the list, so older leftovers in front do not shift them.
        if (DoOperator(token, operands))
            operands.clear();
        else
            operands.push_back(std::move(token));
    }
}

int CPdfReader::DoOperator(const std::string& token, std::vector<std::string>& operands)
{
    // The three groups are tried in turn and stop at the first that claims the token; a claimed
    // operator counts as handled even when it had too few operands to act.
    return PathOperator(token, operands) || PaintOperator(token) || StateOperator(token, operands) ? 1 : 0;
}

bool CPdfReader::PathOperator(const std::string& token, std::vector<std::string>& operands)
{
    const auto has = [&](std::size_t n) { return operands.size() >= n; };
    // Reads value i of the last n operands: with 6 operands and n = 4, i = 0 is the operand at
    // index 2. It needs has(n) first, or the index would wrap below zero.
    const auto value = [&](std::size_t n, std::size_t i) { return OperandValue(operands[operands.size() - n + i]); };
    if (token == "m") {
        if (has(2)) {
            // A move stores no point. The start enters the path with the first segment, so a move
            // followed by another move leaves nothing behind.
            m_current = {value(2, 0), value(2, 1)};
            m_subpathStart = true;
        }
    } else if (token == "l") {
        if (has(2)) {
            const CPoint2D end{value(2, 0), value(2, 1)};
            AddPathPoint(end, PointKind::Corner, true);
            m_current = end;
        }
    } else if (token == "c") {
        if (has(6)) {
            // The first control point must be added while m_current still holds the curve's
            // beginning, since that call may insert it. After that m_current can advance to the
            // end point.
            AddPathPoint({value(6, 0), value(6, 1)}, PointKind::BezierHandle, true);
            AddPathPoint({value(6, 2), value(6, 3)}, PointKind::BezierHandle, false);
            m_current = {value(6, 4), value(6, 5)};
            AddPathPoint(m_current, PointKind::Corner, false);
        }
    } else if (token == "v") {
        if (has(4)) {
            // Here the current point doubles as the first control point, so four operands describe
            // the curve.
            AddPathPoint(m_current, PointKind::BezierHandle, true);
            AddPathPoint({value(4, 0), value(4, 1)}, PointKind::BezierHandle, false);
            m_current = {value(4, 2), value(4, 3)};
            AddPathPoint(m_current, PointKind::Corner, false);
        }
    } else if (token == "y") {
        if (has(4)) {
            const CPoint2D end{value(4, 2), value(4, 3)};
            AddPathPoint({value(4, 0), value(4, 1)}, PointKind::BezierHandle, true);
            // The end point doubles as the second control point, which keeps the layout of two
            // handles and a corner that DrawPath steps over.
            AddPathPoint(end, PointKind::BezierHandle, false);
            AddPathPoint(end, PointKind::Corner, false);
            m_current = end;
        }
    } else if (token == "h") {
        ClosePath();
        m_subpathStart = true;
    } else if (token == "re") {
        if (has(4)) {
            const double x = value(4, 0), y = value(4, 1), w = value(4, 2), h = value(4, 3);
            m_current = {x, y};
            m_subpathStart = true;
            // In an empty path, "10 20 30 40 re" gives the start (10,20), then (40,20), (40,60),
            // (10,60) and (10,20) again. The first call inserts the start from m_current, so
            // m_current and the flag must be set before it.
            AddPathPoint({x + w, y}, PointKind::Corner, true);
            AddPathPoint({x + w, y + h}, PointKind::Corner, false);
            AddPathPoint({x, y + h}, PointKind::Corner, false);
            AddPathPoint({x, y}, PointKind::Corner, false);
            ClosePath();
        }
    } else {
        return false;
    }
    return true;
}

bool CPdfReader::PaintOperator(const std::string& token)
{
    if (token == "S") {
        EmitPath(true, false, false);
    } else if (token == "s") {
        ClosePath();
        EmitPath(true, false, false);
    } else if (token == "f" || token == "F" || token == "f*") {
        // ClosePath completes the last subpath alone; earlier ones stay as they were collected.
        ClosePath();
        EmitPath(false, true, token == "f*");
    } else if (token == "B" || token == "B*") {
        // Painted in two passes, fill and then stroke, so that open subpaths stay open in the
        // outline. A combined pass would close them in the metafile.
        EmitPath(false, true, token == "B*");
        EmitPath(true, false, false);
    } else if (token == "b" || token == "b*") {
        ClosePath();
        EmitPath(true, true, token == "b*");
    } else if (token != "n") {
        return false;
    }
    // Reached by the paint operators and by "n", which discards the path unpainted. Other tokens
    // return above and leave the path intact.
    ClearPath();
    return true;
}

bool CPdfReader::StateOperator(const std::string& token, std::vector<std::string>& operands)
{
    const auto has = [&](std::size_t n) { return operands.size() >= n; };
    const auto value = [&](std::size_t n, std::size_t i) { return OperandValue(operands[operands.size() - n + i]); };
    const auto setColor = [&](bool stroke, int space) {
        const std::size_t need = space == kGraySpace ? 1 : space == kRgbSpace ? 3 : 4;
        // With too few operands both the colour and the space stay as they were.
        if (!has(need))
            return;
        std::uint32_t color = 0;
        if (space == kGraySpace)
            color = ColorOf(value(1, 0), value(1, 0), value(1, 0));
        else if (space == kRgbSpace)
            color = ColorOf(value(3, 0), value(3, 1), value(3, 2));
        else
            color = CmykColorOf(value(4, 0), value(4, 1), value(4, 2), value(4, 3));
        (stroke ? m_state.strokeColor : m_state.fillColor) = color;
        (stroke ? m_state.strokeSpace : m_state.fillSpace) = space;
    };
    if (token == "q") {
        // Saves colours, spaces, line width and transformation. The path, the current point and
        // the layer number are not part of the saved state.
        m_stack.push_back(m_state);
    } else if (token == "Q") {
        // A restore without a matching save is ignored.
        if (!m_stack.empty()) {
            m_state = m_stack.back();
            m_stack.pop_back();
        }
    } else if (token == "w") {
        if (has(1))
            m_state.lineWidth = value(1, 0);
    } else if (token == "CS" || token == "cs") {
        if (has(1)) {
            int& space = token == "CS" ? m_state.strokeSpace : m_state.fillSpace;
            // Choosing a space leaves the colour itself unchanged until a colour operator follows.
            space = ColorSpaceOf(operands.back(), space);
        }
    } else if (token == "SC" || token == "sc") {
        const bool stroke = token == "SC";
        setColor(stroke, stroke ? m_state.strokeSpace : m_state.fillSpace);
    } else if (token == "G" || token == "g") {
        // The device operators also select their space, so a later SC or sc reads the matching
        // number of operands.
        setColor(token == "G", kGraySpace);
    } else if (token == "RG" || token == "rg") {
        setColor(token == "RG", kRgbSpace);
    } else if (token == "K" || token == "k") {
        setColor(token == "K", kCmykSpace);
    } else if (token == "cm") {
        if (has(6)) {
            CAffineTransformation matrix;
            matrix.SetMatrixValues(value(6, 0), value(6, 1), value(6, 2), value(6, 3), value(6, 4), value(6, 5));
            // Matrix products do not commute, so the order of the factors matters. Saved copies on
            // the stack are unaffected.
            m_state.transformation = m_state.transformation.Multiply(matrix);
        }
    } else if (token == "gs") {
    } else if (token == "BDC") {
        if (!has(2))
            return false;
        // The layer number becomes the group of paths added to the list from here on.
        if (operands[operands.size() - 2] == "/Layer")
            ++m_layer;
    } else {
        return false;
    }
    return true;
}

// Appends a point to the path. With segment set, the current point goes in first if the path does
// not already end there: "0 0 m 10 0 l" stores (0,0) and then (10,0). Later points of the same
// curve or rectangle pass false, because they continue from the point just added.
void CPdfReader::AddPathPoint(const CPoint2D& position, int kind, bool segment)
{
    const auto add = [&](const CPoint2D& p, int k) {
        if (m_subpathStart) {
            // The first point added after the flag was set becomes the outline start, whatever
            // kind was asked for, and clears the flag.
            k = PointKind::OutlineStart;
            m_subpathStart = false;
        }
        m_path.push_back({p, static_cast<short>(k), {}, {}});
    };
    if (segment
        && (m_path.empty() || m_path.back().position != m_current || m_path.back().kind == PointKind::BezierHandle))
        add(m_current, PointKind::Corner);
    add(position, kind);
}

void CPdfReader::ClosePath()
{
    if (m_path.empty())
        return;
    std::size_t start = m_path.size() - 1;
    // Searches backward, so the closing point goes to the latest subpath.
    while (start > 0 && m_path[start].kind != PointKind::OutlineStart)
        --start;
    if (m_path[start].kind != PointKind::OutlineStart)
        start = 0;
    const CPoint2D first = m_path[start].position;
    // The closing point is stored as a real corner, and is left out when the path already ends
    // exactly on its start.
    if (m_path.back().position != first)
        m_path.push_back({first, static_cast<short>(PointKind::Corner), {}, {}});
}

CPoint2D CPdfReader::Place(const CPoint2D& point) const
{
    CPoint2D placed = point;
    m_state.transformation.TransformPoint(placed);
    return placed;
}

double CPdfReader::PaintedWidth() const
{
    const double width = m_state.lineWidth;
    // Widths above 1 follow the vertical scale: 3 under a scale of 2 gives 6, while 0.5 stays 0.5.
    return width > 1.0 ? width * m_state.transformation.GetScaleY() : width;
}

void CPdfReader::EmitPath(bool stroke, bool fill, bool evenOdd)
{
    // With a metafile, painting goes there and adds nothing to m_output.
    if (m_drawing) {
        DrawPath(stroke, fill, evenOdd);
        return;
    }
    if (fill) {
        auto path = std::make_unique<ImportedPath>();
        path->kind = ImportedPath::Kind::Fill;
        path->fillColor = static_cast<int>(m_state.fillColor);
        path->lineColor = stroke ? static_cast<int>(m_state.strokeColor) : ImportedPath::kNoColor;
        if (stroke)
            path->lineWidth = PaintedWidth();
        path->fillRule = evenOdd ? 1 : 0;
        path->group = m_layer;
        // A fill keeps its subpaths together in one path with their start marks, so the fill rule
        // can relate them to each other, as for holes.
        for (const ContourPoint& point : m_path)
            path->points.push_back({Place(point.position), point.kind, {}, {}});
        m_output.push_back(std::move(path));
        return;
    }
    if (!stroke)
        return;
    const auto newLine = [&] {
        auto line = std::make_unique<ImportedPath>();
        line->lineColor = static_cast<int>(m_state.strokeColor);
        line->lineWidth = PaintedWidth();
        line->group = m_layer;
        m_output.push_back(std::move(line));
    };
    // The line is made before the loop so that back() refers to this painting and not to an
    // earlier path. The emptiness test below then stops the first start point from leaving an
    // empty line behind.
    newLine();
    for (const ContourPoint& point : m_path) {
        const bool start = point.kind == PointKind::OutlineStart;
        if (start && !m_output.back()->points.empty())
            newLine();
        // Since a stroked subpath begins its own path, its start mark is turned into a plain
        // corner.
        m_output.back()->points.push_back(
            {Place(point.position), static_cast<short>(start ? PointKind::Corner : point.kind), {}, {}});
    }
}

void CPdfReader::DrawPath(bool stroke, bool fill, bool evenOdd)
{
    if (m_path.empty() || (!stroke && !fill))
        return;
    EmfWriter& emf = *m_drawing;
    // The metafile pen takes a whole width of at least 1: 2.9 becomes 2 and 0.4 becomes 1.
    emf.CreatePen(kPathPen, EmfStyle::PenSolid, std::max(1, TruncateToInt(PaintedWidth())), m_state.strokeColor);
    emf.CreateBrush(kPathBrush, EmfStyle::BrushSolid, m_state.fillColor);
    // A fill alone is painted without an outline: the metafile's players then take no line colour from it.
    emf.Select(fill && !stroke ? kEmfStockObject | EmfStock::NullPen : kPathPen);
    if (fill)
        emf.Select(kPathBrush);
    // Moves and lines truncate while curves round, so a placed coordinate of 2.7 is recorded as 2
    // in a line and as 3 in a curve.
    const auto truncated = [&](const CPoint2D& p) {
        const CPoint2D placed = Place(p);
        return CPoint2D{static_cast<double>(TruncateToInt(placed.x)), static_cast<double>(TruncateToInt(placed.y))};
    };
    const auto rounded = [&](const CPoint2D& p) {
        const CPoint2D placed = Place(p);
        return CPoint2D{static_cast<double>(RoundToInt(placed.x)), static_cast<double>(RoundToInt(placed.y))};
    };
    // Walks the path: moves at its starts, lines, and a cubic for each control point with the two after it. A
    // control point without two points after it ends the walk.
    const auto walk = [&](bool closeFigures) {
        emf.Record(EmfRecordType::BeginPath, {});
        for (std::size_t i = 0; i < m_path.size(); ++i) {
            const ContourPoint& point = m_path[i];
            if (i == 0 || point.kind == PointKind::OutlineStart) {
                // A fill closes the previous figure and stays inside one path bracket, so the fill
                // mode sees the subpaths together. A stroke instead ends and paints the bracket,
                // leaving the subpath open, and begins a new one.
                if (i > 0 && closeFigures) {
                    emf.Record(EmfRecordType::CloseFigure, {});
                } else if (i > 0) {
                    emf.Record(EmfRecordType::EndPath, {});
                    emf.Record(EmfRecordType::StrokePath, {0, 0, 0, 0});
                    emf.Record(EmfRecordType::BeginPath, {});
                }
                emf.MoveTo(truncated(point.position));
            } else if (point.kind == PointKind::BezierHandle) {
                if (i + 2 >= m_path.size())
                    break;
                const CPoint2D curve[]
                    = {rounded(point.position), rounded(m_path[i + 1].position), rounded(m_path[i + 2].position)};
                emf.Poly(EmfRecordType::PolyBezierTo, curve);
                // Together with the loop's own step this passes three points: a curve at indexes 1
                // to 3 continues at 4.
                i += 2;
            } else {
                emf.LineTo(truncated(point.position));
            }
        }
    };
    if (fill) {
        emf.Record(EmfRecordType::SetPolyFillMode, {static_cast<std::int32_t>(evenOdd ? kEmfAlternate : kEmfWinding)});
        walk(true);
        // The walk closes a figure when it meets the next start, so the last one is closed here.
        emf.Record(EmfRecordType::CloseFigure, {});
        emf.Record(EmfRecordType::EndPath, {});
        emf.Record(stroke ? EmfRecordType::StrokeAndFillPath : EmfRecordType::FillPath, {0, 0, 0, 0});
    } else {
        walk(false);
        emf.Record(EmfRecordType::EndPath, {});
        emf.Record(EmfRecordType::StrokePath, {0, 0, 0, 0});
    }
    // Stock objects are selected first because a pen or brush should not be deleted while still
    // selected. Deleting both frees the two handles for the next painting.
    emf.Select(kEmfStockObject | EmfStock::BlackPen);
    emf.Select(kEmfStockObject | EmfStock::WhiteBrush);
    emf.Delete(kPathPen);
    emf.Delete(kPathBrush);
}

// Moves the whole output by one shared shift, so paths keep their positions relative to each
// other. Control points are folded in before the bounds are taken, and the shift waits until the
// bounds of the whole list are known.
void CPdfReader::CentreOutput()
{
    CRect2D bounds;
    bool empty = true;
    for (const auto& path : m_output) {
        FoldControlPoints(*path);
        path->UniteBounds(bounds, empty);
    }
    // Without bounds there is no centre to move from.
    if (empty)
        return;
    // The centre in whole units, halved toward zero; worked in doubles, which hold any bounds.
    const auto centre
        = [](double a, double b) { return std::trunc((std::floor(a + 0.5) + std::floor(b + 0.5)) / 2.0); };
    CAffineTransformation move;
    move.Translate(-centre(bounds.left, bounds.right), -centre(bounds.top, bounds.bottom));
    for (const auto& path : m_output)
        path->Transform(move);
}

} // namespace corvantia
