/*
 * Turns SVG path text into points on imported paths, and SVG transformation text into one affine
 * transformation. A path is read letter by letter: each command takes the numbers behind it, makes
 * them absolute and sends corners or cubic curves to a builder. Quadratic curves and arcs are
 * converted to cubics on the way, so the builder is given a single kind of curve. The current
 * point and the last control points carry over from one command to the next, so commands must be
 * handled in text order. Both path and transformation reading rest on the same tolerant number
 * scanner.
 */
#include "artwork/vector/VectorConversion.h"

#include "archive/XArchive.h"
#include "geometry/points/PointKinds.h"
#include "geometry/transform/AffineTransformation.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>

namespace corvantia {

namespace {

// Multiplying by this turns the degrees of arcs and transformation functions into the radians the
// maths functions take.
constexpr double kDegrees = std::numbers::pi / 180.0;
/// An arc is cut into parts of at most a quarter turn, each one cubic.
constexpr double kLargestArcPart = std::numbers::pi / 2.0;

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool StartsNumber(char c)
{
    return c == '-' || c == '.' || (c >= '0' && c <= '9');
}

/// The reader's state along one path text.
class SvgPathReader {
public:
    SvgPathReader(CVectorConversion::PathList& list, ImportedPath& target)
        : m_list(list), m_builder(target), m_isFill(target.IsFill())
    {
    }

    void Read(std::string_view text);

private:
    void Command(char command, std::string_view text, std::size_t& position);
    void MoveTo(const std::vector<CPoint2D>& points, bool relative);
    void LineTo(const std::vector<CPoint2D>& points, bool relative);
    void Straight(const std::vector<double>& numbers, bool relative, bool horizontal);
    void CurveTo(const std::vector<CPoint2D>& points, bool relative);
    void SmoothCurveTo(const std::vector<CPoint2D>& points, bool relative);
    void QuadTo(const std::vector<CPoint2D>& points, bool relative);
    void SmoothQuadTo(const std::vector<CPoint2D>& points, bool relative);
    void ArcTo(const std::vector<double>& numbers, bool relative);
    void ArcPart(double rx, double ry, double phi, double theta, double delta, const CPoint2D& centre);
    void Close();
    void SendQuadratic(const CPoint2D& control, const CPoint2D& end);

    // Before any point exists there is nothing to be relative to, so a relative point is taken as
    // absolute.
    CPoint2D Absolute(const CPoint2D& p, bool relative) const
    {
        return relative && m_current ? CPoint2D(m_current->x + p.x, m_current->y + p.y) : p;
    }
    void Add(const CPoint2D& p, int kind) { m_builder.Add(p, kind); }

    // Receives the extra paths that MoveTo creates for the further sub-paths of a line.
    CVectorConversion::PathList& m_list;
    ImportedPathBuilder m_builder;
    // Taken once from the first target; it decides whether a later sub-path stays in the same path
    // or gets one of its own.
    bool m_isFill;
    // Empty until the first point is set.
    std::optional<CPoint2D> m_current;
    // Where Close returns to; set by the first point of each move.
    CPoint2D m_subpathStart;
    // The second control point of the latest cubic, and below it the control point of the latest
    // quadratic. Each is empty unless the preceding command was of its own family, because Command
    // resets them.
    std::optional<CPoint2D> m_lastCubicControl;
    std::optional<CPoint2D> m_lastQuadControl;
};

void SvgPathReader::Read(std::string_view text)
{
    std::size_t position = 0;
    while (position < text.size()) {
        const char c = text[position++];
        // Command moves position past its numbers and leaves it on the next letter. Anything else
        // met here, such as text before the first letter, is passed over.
        if (IsLetter(c))
            Command(c, text, position);
    }
}

void SvgPathReader::Command(char command, std::string_view text, std::size_t& position)
{
    // Lower-case letters follow the upper-case ones in the character set, and only letters arrive
    // here.
    const bool relative = command >= 'a';
    std::vector<double> numbers;
    std::vector<CPoint2D> points;
    switch (command) {
    case 'M':
    case 'm':
    case 'L':
    case 'l':
    case 'C':
    case 'c':
    case 'S':
    case 's':
    case 'Q':
    case 'q':
    case 'T':
    case 't':
        CVectorConversion::ParsePointList(points, text, position);
        break;
    case 'H':
    case 'h':
    case 'V':
    case 'v':
    case 'A':
    case 'a':
        CVectorConversion::ParseNumberList(numbers, text, position);
        break;
    default:
        break;
    }
    // A smooth command may mirror a control point only if the command just before it was a curve
    // of the same family. An S after an L must therefore find no cubic control, so every
    // recognised command clears what it doesn't keep.
    bool keepCubic = false;
    bool keepQuad = false;
    switch (command) {
    case 'M':
    case 'm':
        MoveTo(points, relative);
        break;
    case 'L':
    case 'l':
        LineTo(points, relative);
        break;
    case 'H':
    case 'h':
        Straight(numbers, relative, true);
        break;
    case 'V':
    case 'v':
        Straight(numbers, relative, false);
        break;
    case 'C':
    case 'c':
        CurveTo(points, relative);
        keepCubic = true;
        break;
    case 'S':
    case 's':
        SmoothCurveTo(points, relative);
        keepCubic = true;
        break;
    case 'Q':
    case 'q':
        QuadTo(points, relative);
        keepQuad = true;
        break;
    case 'T':
    case 't':
        SmoothQuadTo(points, relative);
        keepQuad = true;
        break;
    case 'A':
    case 'a':
        ArcTo(numbers, relative);
        break;
    case 'Z':
    case 'z':
        Close();
        break;
    default:
        // An unknown letter leaves the state as it was; Read then skips the numbers behind it.
        return;
    }
    if (!keepCubic)
        m_lastCubicControl.reset();
    if (!keepQuad)
        m_lastQuadControl.reset();
}

void SvgPathReader::MoveTo(const std::vector<CPoint2D>& points, bool relative)
{
    if (points.empty())
        return;
    if (!m_isFill && m_current) {
        // A further sub-path of a line is a line of its own, listed as soon as it begins.
        const ImportedPath& previous = m_builder.Path();
        // Colours and width are copied while the builder still refers to the previous path. The
        // new path has to be in the list before the builder is retargeted, as the builder goes on
        // writing to the listed object.
        auto line = std::make_unique<ImportedPath>();
        line->lineColor = previous.lineColor;
        line->lineWidth = previous.lineWidth;
        line->fillColor = previous.fillColor;
        m_list.push_back(std::move(line));
        m_builder.Retarget(*m_list.back());
    }
    // Points after the first are straight lines, each relative to the one before: "m 10 10 5 0"
    // gives (10, 10) and then (15, 10). Only the first is the sub-path's start.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CPoint2D p = Absolute(points[i], relative);
        Add(p, i == 0 && m_isFill ? PointKind::OutlineStart : PointKind::Corner);
        if (i == 0)
            m_subpathStart = p;
        m_current = p;
    }
}

void SvgPathReader::LineTo(const std::vector<CPoint2D>& points, bool relative)
{
    for (const CPoint2D& point : points) {
        const CPoint2D p = Absolute(point, relative);
        Add(p, PointKind::Corner);
        m_current = p;
    }
}

void SvgPathReader::Straight(const std::vector<double>& numbers, bool relative, bool horizontal)
{
    for (const double value : numbers) {
        // Starting from a copy of the current point keeps the other coordinate. From (10, 20), "h
        // 5" leads to (15, 20) and "V 5" to (10, 5).
        CPoint2D p = m_current.value_or(CPoint2D());
        double& coordinate = horizontal ? p.x : p.y;
        coordinate = relative ? coordinate + value : value;
        Add(p, PointKind::Corner);
        m_current = p;
    }
}

void SvgPathReader::CurveTo(const std::vector<CPoint2D>& points, bool relative)
{
    // All three points of a group are relative to the point where the group begins, so m_current
    // changes only after the third. An incomplete last group is dropped.
    for (std::size_t i = 0; i + 3 <= points.size(); i += 3) {
        const CPoint2D c1 = Absolute(points[i], relative);
        const CPoint2D c2 = Absolute(points[i + 1], relative);
        const CPoint2D end = Absolute(points[i + 2], relative);
        Add(c1, PointKind::BezierHandle);
        Add(c2, PointKind::BezierHandle);
        Add(end, PointKind::CuspBezier);
        m_lastCubicControl = c2;
        m_current = end;
    }
}

void SvgPathReader::SmoothCurveTo(const std::vector<CPoint2D>& points, bool relative)
{
    for (std::size_t i = 0; i + 2 <= points.size(); i += 2) {
        const CPoint2D current = m_current.value_or(CPoint2D());
        // The first handle mirrors the previous second one about the current point: with the
        // current point (10, 0) and the last control (8, 3) it is (12, -3). Without a previous
        // cubic it falls on the current point. The update below lets the next group mirror this
        // one.
        const CPoint2D c1 = m_lastCubicControl ? current * 2.0 - *m_lastCubicControl : current;
        const CPoint2D c2 = Absolute(points[i], relative);
        const CPoint2D end = Absolute(points[i + 1], relative);
        Add(c1, PointKind::BezierHandle);
        Add(c2, PointKind::BezierHandle);
        Add(end, PointKind::CuspBezier);
        m_lastCubicControl = c2;
        m_current = end;
    }
}

// Raises a quadratic curve to the same curve in cubic form, each handle lying two thirds of the
// way from its end point to the control. From (0, 0) by (3, 3) to (6, 0) the handles are (2, 2)
// and (4, 2). It also records the control and the new current point, on which a following T
// depends.
void SvgPathReader::SendQuadratic(const CPoint2D& control, const CPoint2D& end)
{
    const CPoint2D start = m_current.value_or(CPoint2D());
    Add(start + (control - start) * (2.0 / 3.0), PointKind::BezierHandle);
    Add(end + (control - end) * (2.0 / 3.0), PointKind::BezierHandle);
    Add(end, PointKind::CuspBezier);
    m_lastQuadControl = control;
    m_current = end;
}

void SvgPathReader::QuadTo(const std::vector<CPoint2D>& points, bool relative)
{
    for (std::size_t i = 0; i + 2 <= points.size(); i += 2)
        SendQuadratic(Absolute(points[i], relative), Absolute(points[i + 1], relative));
}

void SvgPathReader::SmoothQuadTo(const std::vector<CPoint2D>& points, bool relative)
{
    for (const CPoint2D& point : points) {
        const CPoint2D current = m_current.value_or(CPoint2D());
        // The mirrored control is itself stored by SendQuadratic, so a run of T points keeps
        // mirroring. With no earlier quadratic the control equals the start and the piece is a
        // straight line.
        const CPoint2D control = m_lastQuadControl ? current * 2.0 - *m_lastQuadControl : current;
        SendQuadratic(control, Absolute(point, relative));
    }
}

void SvgPathReader::ArcTo(const std::vector<double>& numbers, bool relative)
{
    constexpr std::size_t kGroup = 7;
    // Each arc takes seven numbers: two radii, the rotation in degrees, the large-arc and sweep
    // flags, and the end point. A shorter rest is ignored.
    for (std::size_t i = 0; i + kGroup <= numbers.size(); i += kGroup) {
        double rx = std::fabs(numbers[i]);
        double ry = std::fabs(numbers[i + 1]);
        const double phi = numbers[i + 2] * kDegrees;
        // A flag is set by any whole part that is not 0.
        const bool largeArc = std::trunc(numbers[i + 3]) != 0.0;
        const bool sweep = std::trunc(numbers[i + 4]) != 0.0;
        const CPoint2D p1 = m_current.value_or(CPoint2D());
        const CPoint2D p2 = Absolute({numbers[i + 5], numbers[i + 6]}, relative);
        // With equal ends x1 and y1 would both be 0, and so would the divisor under the root
        // below.
        if (p1 == p2)
            continue;
        // Set once for the whole arc, since ArcPart doesn't touch it. The start remains in p1.
        m_current = p2;
        // A zero radius gives no ellipse and would be divided by below, so the end point is added
        // without handles.
        if (rx == 0.0 || ry == 0.0) {
            Add(p2, PointKind::CuspBezier);
            continue;
        }
        // The endpoint form turned into the centre form.
        const double cosPhi = std::cos(phi);
        const double sinPhi = std::sin(phi);
        const double hx = (p1.x - p2.x) / 2.0;
        const double hy = (p1.y - p2.y) / 2.0;
        // Half the chord, turned into the ellipse's own axes.
        const double x1 = cosPhi * hx + sinPhi * hy;
        const double y1 = -sinPhi * hx + cosPhi * hy;
        double radicand = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
        double cx = 0.0;
        double cy = 0.0;
        // Negative when the radii are too small to span the two ends. Both then grow by one factor
        // until they just reach, and the centre is the chord's midpoint. For radii of 1 from (0,
        // 0) to (4, 0) the radicand is -3, grow is 2 and the centre is (2, 0).
        if (radicand < 0.0) {
            const double grow = std::sqrt(x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry));
            rx *= grow;
            ry *= grow;
        } else {
            double factor = std::sqrt(radicand / (rx * rx * y1 * y1 + ry * ry * x1 * x1));
            // Two ellipses pass through both ends, and the sign picks between their centres. For
            // radii of 5 from (0, 0) to (6, 0) the factor is 4/3: differing flags give the centre
            // (3, 4), equal flags (3, -4).
            if (largeArc == sweep)
                factor = -factor;
            cx = factor * rx * y1 / ry;
            cy = -factor * ry * x1 / rx;
        }
        const double ux = (x1 - cx) / rx;
        const double uy = (y1 - cy) / ry;
        const double theta = AngleBetweenVectors(1.0, 0.0, ux, uy);
        double delta = AngleBetweenVectors(ux, uy, (-x1 - cx) / rx, (-y1 - cy) / ry);
        // The angle comes back between 0 and a full turn, so an unset sweep flag needs it run the
        // other way. In the example with centre (3, 4), about 73.7 degrees stays so with sweep set
        // and becomes about -286.3 without.
        if (!sweep && delta > 0.0)
            delta -= 2.0 * std::numbers::pi;
        else if (sweep && delta < 0.0)
            delta += 2.0 * std::numbers::pi;
        const CPoint2D centre(
            cosPhi * cx - sinPhi * cy + (p1.x + p2.x) / 2.0, sinPhi * cx + cosPhi * cy + (p1.y + p2.y) / 2.0);
        // 100 degrees gives two parts of 50, and -286.3 gives four of about -71.6. The minimum of
        // 1 keeps the division below from a zero count.
        const int parts = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / kLargestArcPart)));
        const double step = delta / parts;
        for (int part = 0; part < parts; ++part)
            ArcPart(rx, ry, phi, theta + step * part, step, centre);
    }
}

// Adds one cubic for the stretch from theta to theta + delta. Its start point isn't added: it must
// already be the last point of the path, either the arc's start or the end of the previous part.
void SvgPathReader::ArcPart(double rx, double ry, double phi, double theta, double delta, const CPoint2D& centre)
{
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    const auto point = [&](double a) {
        const double x = rx * std::cos(a);
        const double y = ry * std::sin(a);
        return CPoint2D(centre.x + cosPhi * x - sinPhi * y, centre.y + sinPhi * x + cosPhi * y);
    };
    const auto derivative = [&](double a) {
        const double x = -rx * std::sin(a);
        const double y = ry * std::cos(a);
        return CPoint2D(cosPhi * x - sinPhi * y, sinPhi * x + cosPhi * y);
    };
    // Scales the tangent so that the cubic follows the ellipse closely, about 0.552 for a quarter
    // turn. A negative delta makes t negative too, which turns the handles to the direction of
    // travel. The tangent grows without bound towards a full turn, hence the small parts.
    const double t = 4.0 / 3.0 * std::tan(delta / 4.0);
    const double end = theta + delta;
    Add(point(theta) + derivative(theta) * t, PointKind::BezierHandle);
    Add(point(end) - derivative(end) * t, PointKind::BezierHandle);
    Add(point(end), PointKind::CuspBezier);
}

void SvgPathReader::Close()
{
    // The closing line is added only if the path isn't already back at its start, which avoids a
    // doubled point. Drawing that goes on after a close starts from there.
    if (m_current && *m_current != m_subpathStart) {
        Add(m_subpathStart, PointKind::Corner);
        m_current = m_subpathStart;
    }
}

/// The numbers after a transformation function's parenthesis, up to the next letter.
std::vector<double> FunctionNumbers(std::string_view text)
{
    std::vector<double> numbers;
    std::size_t position = 0;
    CVectorConversion::ParseNumberList(numbers, text, position);
    return numbers;
}

// Only text is folded to lower case, so prefix must already be lower case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char a = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (a != prefix[i])
            return false;
    }
    return true;
}

/// The transformation of one function of a transformation list; nothing for a wrong count of numbers.
std::optional<CAffineTransformation> TransformFunction(std::string_view name, const std::vector<double>& n)
{
    if (n.empty())
        return std::nullopt;
    CAffineTransformation t;
    if (name == "matrix(") {
        // A matrix needs exactly six numbers; the other functions ignore surplus ones.
        if (n.size() != 6)
            return std::nullopt;
        t.SetMatrixValues(n[0], n[1], n[2], n[3], n[4], n[5]);
    } else if (name == "translate(") {
        t.Translate(n[0], n.size() >= 2 ? n[1] : 0.0);
    } else if (name == "scale(") {
        // A single number scales both axes, while a missing second shift above counts as 0:
        // "scale(2)" means 2 and 2, "translate(5)" means 5 and 0.
        t.Scale(n[0], n.size() >= 2 ? n[1] : n[0]);
    } else if (name == "rotate(") {
        // Three numbers give an angle and the point to turn about; with fewer, only the angle is
        // used.
        if (n.size() >= 3)
            t.RotateAbout(n[0] * kDegrees, {n[1], n[2]});
        else
            t.Rotate(n[0] * kDegrees);
    } else if (name == "skewx(") {
        t.Shear(std::tan(n[0] * kDegrees), 0.0);
    } else if (name == "skewy(") {
        t.Shear(0.0, std::tan(n[0] * kDegrees));
    }
    return t;
}

} // namespace

// Gives the angle from u to v, at least 0 and below a full turn. From (1, 0) to (0, -1) the
// difference is -pi/2, which becomes 3 pi/2. ArcTo relies on this range when it applies the sweep
// direction.
double AngleBetweenVectors(double ux, double uy, double vx, double vy)
{
    double angle = std::atan2(vy, vx) - std::atan2(uy, ux);
    if (angle < 0.0)
        angle += 2.0 * std::numbers::pi;
    return angle;
}

// Appends numbers until a letter or the end, leaving position on that letter for the caller. No
// separator is needed where a sign or point begins a new number: "10-5.5.5L" gives 10, -5.5 and
// 0.5. The e of an exponent is consumed with its number and so isn't taken for a command.
void CVectorConversion::ParseNumberList(std::vector<double>& numbers, std::string_view text, std::size_t& position)
{
    while (position < text.size()) {
        const char c = text[position];
        if (IsLetter(c))
            return;
        if (!StartsNumber(c)) {
            // Blanks and commas are skipped here, and so is a plus sign, which from_chars does not
            // accept.
            ++position;
            continue;
        }
        double value = 0.0;
        const char* begin = text.data() + position;
        const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
        if (end == begin) {
            // A sign or point that starts no number.
            ++position;
            continue;
        }
        position += static_cast<std::size_t>(end - begin);
        // Values out of range or not finite are passed over in the text but not stored.
        if (error == std::errc() && std::isfinite(value))
            numbers.push_back(value);
    }
}

void CVectorConversion::ParsePointList(std::vector<CPoint2D>& points, std::string_view text, std::size_t& position)
{
    std::vector<double> numbers;
    ParseNumberList(numbers, text, position);
    // A last number without a partner is dropped, although position has already moved past it.
    // Writing i + 1 on the left avoids a wrap below zero for an empty list.
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2)
        points.emplace_back(numbers[i], numbers[i + 1]);
}

// The first sub-path goes into target, which isn't added to m_paths here; further sub-paths of a
// line are appended there.
void CVectorConversion::ParseSvgPath(ImportedPath& target, std::string_view text)
{
    SvgPathReader(m_paths, target).Read(text);
}

void CVectorConversion::ParseSvgTransform(std::string_view text, CAffineTransformation& transformation)
{
    // In lower case, as the comparison requires, and with the parenthesis, so that it must follow
    // the name directly. A name added here also needs a branch in TransformFunction, which would
    // otherwise return its starting transformation.
    static constexpr std::string_view kFunctions[] = {"matrix(", "translate(", "scale(", "rotate(", "skewx(", "skewy("};
    while (!text.empty()) {
        const std::size_t start = text.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos)
            return;
        text.remove_prefix(start);
        bool recognised = false;
        for (const std::string_view function : kFunctions) {
            if (!StartsWithIgnoringCase(text, function))
                continue;
            recognised = true;
            // Functions are combined in reading order onto what the caller passed in, so
            // transformation must hold a meaningful value beforehand. One with unusable numbers
            // adds nothing, but its text is still skipped below.
            if (const auto t = TransformFunction(function, FunctionNumbers(text.substr(function.size()))))
                transformation = transformation.Multiply(*t);
            const std::size_t close = text.find(')');
            if (close == std::string_view::npos)
                return;
            text.remove_prefix(close + 1);
            break;
        }
        if (recognised)
            continue;
        const std::size_t blank = text.find(' ');
        if (blank == std::string_view::npos)
            return;
        text.remove_prefix(blank + 1);
    }
}

// Without the attribute the transformation stays as the caller set it.
void CVectorConversion::ReadSvgTransform(CXArchive& ar, CAffineTransformation& transformation)
{
    std::string text;
    if (ar.Attribute("transform", text))
        ParseSvgTransform(text, transformation);
}

} // namespace corvantia
