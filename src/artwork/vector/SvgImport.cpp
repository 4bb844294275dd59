/*
 * Reads an SVG drawing, plain or gzip-compressed, and adds its shapes and texts to a design. The
 * walk goes down the elements with a copy of the inherited style, collecting paths and text
 * objects in two lists; on the way back up each element applies its transform to the entries added
 * since it began. Style rules and definitions are stored as they are met, so they serve elements
 * that come later in the document. PlaceSvgDrawing then turns the y axis up and scales to design
 * units, and the lists are built into objects.
 */
#include "artwork/vector/VectorConversion.h"

#include "archive/compression/CompressData.h"
#include "archive/xml/XmlReadArchive.h"
#include "geometry/points/PointKinds.h"
#include "geometry/points/Rect2D.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/design/Design.h"
#include "objects/vectors/VectorObject.h"
#include "objects/vectors/VectorText.h"
#include "platform/serial/TextCodec.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

namespace corvantia {

/// The drawing state that an element hands down to its children.
struct CVectorConversion::SvgStyle {
    // The starting values are no outline, a black fill and the even-odd rule; 0 stands for the
    // nonzero rule. Each element works on its own copy, so a change reaches its children but not
    // its siblings.
    int stroke = ImportedPath::kNoColor;
    int fill = 0;
    double strokeWidth = 1.0;
    int fillRule = 1;
    double fontSize = 36.0;
};

/// What the root element says of the drawing's size.
struct CVectorConversion::SvgRoot {
    // The texts are kept as written, because they can be used only when the extent of the finished
    // drawing is known. ImportSVG fills them by position, so the order of the fields matters.
    std::string width;
    std::string height;
    std::string viewBox;
};

namespace {

/// Elements nest at most as deep as the XML reader takes them; this guards the walk on its own.
constexpr int kDeepestElement = CXmlReadArchive::MaxDepth;
/// A compressed drawing inflates to at most this many bytes.
constexpr std::uint32_t kLargestInflatedSvg = 256u << 20;
/// The handle length of a quarter circle drawn as one cubic.
constexpr double kQuarterCircleHandle = 0.5522847498;
/// Design units per SVG user unit, a pixel at 90 dots per inch, when the drawing gives no size.
constexpr double kUnitsPerPixel = 2.822222;

struct UnitFactor {
    const char* name;
    double factor;
};
/// Design units per unit, searched for in this order.
constexpr std::array<UnitFactor, 7> kUnitFactors{{{"mm", 10.0}, {"cm", 100.0}, {"in", 253.99998}, {"pc", 42.33333},
    {"pt", 3.5277775}, {"em", 33.866664}, {"ex", 22.577776}}};

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The result stays empty for an attribute without text, and callers take an empty text to mean
// that the attribute is absent.
std::string AttributeText(CXArchive& ar, std::string_view name)
{
    std::string text;
    ar.Attribute(name, text);
    return text;
}

/// The leading number of a text, as the C library reads one; nothing without one.
std::optional<double> LeadingNumber(std::string_view text)
{
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", which would spoil bounds and scales further on, so
    // they count as no number. Trailing text is allowed: "12.5px" gives 12.5.
    if (end == text.data() || error != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Presence means that there is some text, not that it is a number: a radius of "abc" is present
// with the value 0.
double NumberAttribute(CXArchive& ar, std::string_view name, bool& present)
{
    const std::string text = AttributeText(ar, name);
    present = !text.empty();
    return LeadingNumber(text).value_or(0.0);
}

double NumberAttribute(CXArchive& ar, std::string_view name)
{
    bool present = false;
    return NumberAttribute(ar, name, present);
}

// The first unit of the table found in the text decides; without one the number is in pixels.
// "2cm" gives 200 design units and a bare "100" gives 282.2222.
double UnitLength(std::string_view text)
{
    double factor = kUnitsPerPixel;
    for (const UnitFactor& unit : kUnitFactors) {
        if (text.find(unit.name) != std::string_view::npos) {
            factor = unit.factor;
            break;
        }
    }
    return LeadingNumber(text).value_or(0.0) * factor;
}

/// The value of a property in a declaration text: after its first "name:" up to the next ";".
std::optional<std::string_view> Declaration(std::string_view text, std::string_view property)
{
    // The property is passed with its colon, which keeps "fill:" from matching "fill-rule:" and
    // "stroke:" from matching "stroke-width:". From "fill:red;stroke:none", "fill:" yields "red".
    const std::size_t at = text.find(property);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = text.substr(at + property.size());
    return rest.substr(0, rest.find(';'));
}

/// A shape element's look: a line when it has no fill, else a fill by the rule given.
std::unique_ptr<ImportedPath> NewPath(int fillColor, int strokeColor, double strokeWidth, int fillRule)
{
    auto path = std::make_unique<ImportedPath>();
    // A colour that isn't set yet, as inside definitions, still makes a fill here;
    // UseSvgDefinition turns it into a line if the using element has no fill.
    path->kind = fillColor == ImportedPath::kNoColor ? ImportedPath::Kind::Line : ImportedPath::Kind::Fill;
    path->fillColor = fillColor;
    path->lineColor = strokeColor;
    path->lineWidth = strokeWidth;
    path->fillRule = fillRule;
    return path;
}

/// Closes a shape that the reader built corner by corner.
void CloseShape(ImportedPath& path)
{
    path.closed = true;
    // The start is repeated as the last point only when the contour doesn't already end there,
    // which avoids an edge of no length.
    if (path.points.size() > 1 && path.points.back().position != path.points.front().position)
        path.points.push_back({path.points.front().position, static_cast<short>(PointKind::Corner), {}, {}});
}

/// Widens the rectangle (y growing downward) to hold a text's letters.
void UniteTextBounds(COutlines& text, CRect2D& rect, bool& empty)
{
    CRect2D bounds;
    if (!text.GetBoundingRect(bounds, 0))
        return;
    const CRect2D ordered(std::min(bounds.left, bounds.right), std::max(bounds.left, bounds.right),
        std::min(bounds.top, bounds.bottom), std::max(bounds.top, bounds.bottom));
    if (empty) {
        rect = ordered;
        empty = false;
        return;
    }
    rect = CRect2D(std::min(rect.left, ordered.left), std::max(rect.right, ordered.right),
        std::min(rect.top, ordered.top), std::max(rect.bottom, ordered.bottom));
}

// Takes the index at which an element's own paths begin, so that paths of earlier elements aren't
// moved again.
void TransformPaths(CVectorConversion::PathList& paths, std::size_t from, const CAffineTransformation& transform)
{
    if (transform.IsIdentity())
        return;
    for (std::size_t i = from; i < paths.size(); ++i)
        paths[i]->Transform(transform);
}

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path, bool& ok)
{
    std::ifstream file(path, std::ios::binary);
    // An empty file counts as read, with no bytes; failing to open it or an error while reading
    // clears the flag.
    ok = static_cast<bool>(file);
    if (!ok)
        return {};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ok = !file.bad();
    return bytes;
}

/// The text of a gzip member, its stored size and CRC checked; nothing for another file or one larger than the cap.
std::optional<std::vector<std::uint8_t>> Inflated(const std::vector<std::uint8_t>& bytes)
{
    GzipMember member;
    // The size comes from the file itself, so it is held against the cap before memory of that
    // size is set aside.
    if (!CDecompressData::DecompressGZ(bytes.data(), bytes.size(), member) || member.uncompressedSize == 0
        || member.uncompressedSize > kLargestInflatedSvg)
        return std::nullopt;
    std::vector<std::uint8_t> text(member.uncompressedSize);
    if (CDecompressData::Decompress(bytes.data(), bytes.size(), text.data(), text.size(), member.crc, true)
        != CDecompressData::ok)
        return std::nullopt;
    return text;
}

} // namespace

CVectorConversion::CVectorConversion() = default;
CVectorConversion::~CVectorConversion() = default;

void CVectorConversion::ParseSvgStyleSheet(std::string_view text)
{
    while (true) {
        const std::size_t open = text.find('{');
        // Stops when no further rule opens, or when a brace stands first and leaves no selector to
        // store the rule under.
        if (open == std::string_view::npos || open == 0)
            return;
        const std::string selector(Trimmed(text.substr(0, open)));
        const std::size_t close = text.find('}');
        // A last rule without its closing brace ends the sheet.
        if (close == std::string_view::npos || close < open)
            return;
        std::string declarations(text.substr(open + 1, close - open - 1));
        // The added semicolon keeps the last declaration apart from older text that is joined
        // behind it.
        declarations += ';';
        std::string& entry = m_styleRules[selector];
        // Newer text goes in front because Declaration takes the first match. After a{fill:red}
        // and a{fill:blue} the entry is "fill:blue;fill:red;", and blue is found.
        entry = declarations + entry;
        text.remove_prefix(close + 1);
    }
}

// Updates the inherited style with what applies to this element. The sources are gathered in
// rising rank: element name, class, element with class, id, then the style attribute. A later
// source replaces an earlier one property by property, and a non-empty attribute of the property's
// own name replaces them all. A property that none of them mentions keeps its inherited value.
void CVectorConversion::ReadSvgStyle(CXArchive& ar, SvgStyle& style, const std::string& elementName) const
{
    const std::string id(Trimmed(AttributeText(ar, "id")));
    const std::string className(Trimmed(AttributeText(ar, "class")));
    std::vector<std::string> sources;
    const auto rule = [&](const std::string& selector) {
        if (const auto found = m_styleRules.find(selector); found != m_styleRules.end())
            sources.push_back(found->second);
    };
    rule(elementName);
    if (!className.empty()) {
        rule("." + className);
        rule(elementName + "." + className);
    }
    if (!id.empty())
        rule("#" + id);
    sources.push_back(AttributeText(ar, "style"));

    struct Property {
        const char* declaration;
        const char* attribute;
        std::optional<std::string> value;
    };
    // The code below picks the properties by index, 0 for fill up to 4 for font size, so the order
    // here has to match it.
    std::array<Property, 5> properties{{{"fill:", "fill", {}}, {"fill-rule:", "fill-rule", {}},
        {"stroke-width:", "stroke-width", {}}, {"stroke:", "stroke", {}}, {"font-size:", "font-size", {}}}};
    for (const std::string& source : sources)
        for (Property& property : properties)
            if (const auto value = Declaration(source, property.declaration))
                property.value = std::string(*value);
    for (Property& property : properties)
        if (std::string attribute = AttributeText(ar, property.attribute); !attribute.empty())
            property.value = std::move(attribute);

    // ParseSvgColor leaves the colour alone when it can't read the text, so an unknown name keeps
    // the parent's fill.
    if (const auto& fill = properties[0].value)
        ParseSvgColor(*fill, style.fill);
    if (const auto& rule = properties[1].value) {
        if (*rule == "nonzero")
            style.fillRule = 0;
        else if (*rule == "evenodd")
            style.fillRule = 1;
    }
    // An empty text keeps the inherited width, while a text without a leading number sets it to 0.
    if (const auto& width = properties[2].value; width && !width->empty())
        style.strokeWidth = LeadingNumber(*width).value_or(0.0);
    if (const auto& stroke = properties[3].value)
        ParseSvgColor(*stroke, style.stroke);
    if (const auto& size = properties[4].value; size && !size->empty())
        style.fontSize = LeadingNumber(*size).value_or(0.0);
}

// Visits the children of the element the reader stands on. Each child is closed with ObjectEnd
// before NextElement, which moves on to the next sibling; an empty name ends the loop. At the
// depth limit the children are passed over.
void CVectorConversion::WalkSvgChildren(CXArchive& ar, const SvgStyle& style, int depth)
{
    if (depth >= kDeepestElement)
        return;
    for (std::string name = ar.BeginFirstChild(); !name.empty(); name = ar.NextElement()) {
        ReadSvgChild(ar, name, style, depth + 1);
        ar.ObjectEnd();
    }
}

// Handles one element and whatever lies below it. The list sizes are noted first, so that the
// steps at the end can tell what this element added. The transform and id are read before the
// children, while the reader still stands on this element.
void CVectorConversion::ReadSvgChild(CXArchive& ar, const std::string& name, const SvgStyle& parent, int depth)
{
    CAffineTransformation transform;
    ReadSvgTransform(ar, transform);
    const std::string id = AttributeText(ar, "id");
    const std::size_t start = m_paths.size();
    const std::size_t textStart = m_texts.size();

    SvgStyle style = parent;
    if (name == "g") {
        ReadSvgStyle(ar, style, name);
        WalkSvgChildren(ar, style, depth);
    } else if (name == "defs") {
        // The depth is 0 outside definitions and counts nested defs elements inside them. The
        // outermost one sets it to -1 as it ends, which tells the end of this same call to discard
        // what was drawn.
        ++m_nDefsDepth;
        // These marks stand for values that a definition leaves open. UseSvgDefinition replaces
        // them with the style at the place of use; a value given inside the definition stays.
        style.stroke = ImportedPath::kColorNotSet;
        style.fill = ImportedPath::kColorNotSet;
        style.strokeWidth = ImportedPath::kWidthNotSet;
        WalkSvgChildren(ar, style, depth);
        if (--m_nDefsDepth == 0)
            m_nDefsDepth = -1;
    } else if (name == "style") {
        std::string sheet;
        if (AttributeText(ar, "type") == "text/css" && ar.Read(sheet))
            ParseSvgStyleSheet(sheet);
    } else if (name == "use") {
        // The copies are added after the start index was taken, so this element's own transform
        // moves them along with the rest.
        UseSvgDefinition(ar, parent);
    } else {
        AddSvgShape(ar, name, style);
    }

    // Children have already applied their own transforms when control returns here, so the
    // innermost is applied first and the outermost last, as nesting demands.
    TransformPaths(m_paths, start, transform);
    TransformTexts(textStart, transform);
    // Outside definitions the work is done. Inside them an element is stored only if it has an id;
    // without one its paths still count towards an enclosing element that has one.
    if (m_nDefsDepth == 0 || (id.empty() && m_nDefsDepth != -1))
        return;
    if (m_nDefsDepth == -1) {
        // What the definitions drew is kept only for the elements that use it; their text is not.
        m_paths.erase(m_paths.begin() + static_cast<std::ptrdiff_t>(start), m_paths.end());
        m_texts.erase(m_texts.begin() + static_cast<std::ptrdiff_t>(textStart), m_texts.end());
        // Back to the normal state, so that shapes after the definitions are kept and a later defs
        // element starts counting from 0.
        m_nDefsDepth = 0;
        return;
    }
    // The definition gets copies because the originals stay in the list, where enclosing elements
    // go on transforming them until the outermost defs discards them. The copies carry the
    // transforms up to this element. A repeated id replaces the earlier definition.
    PathList copies;
    for (std::size_t i = start; i < m_paths.size(); ++i)
        copies.push_back(std::make_unique<ImportedPath>(*m_paths[i]));
    m_definitions.insert_or_assign(id, std::move(copies));
}

// Draws a stored definition once more: "#star" looks up "star". An id not stored by this point
// adds nothing. The stored paths are copied, so the same definition can be used again with another
// style.
void CVectorConversion::UseSvgDefinition(CXArchive& ar, const SvgStyle& style)
{
    std::string reference = AttributeText(ar, "xlink:href");
    if (!reference.empty() && reference.front() == '#')
        reference.erase(0, 1);
    const auto found = m_definitions.find(reference);
    if (found == m_definitions.end())
        return;
    for (const auto& definition : found->second) {
        auto copy = std::make_unique<ImportedPath>(*definition);
        if (copy->fillColor == ImportedPath::kColorNotSet) {
            copy->fillColor = style.fill;
            // The kind was chosen while the fill was still open, so it has to be corrected when
            // the place of use turns out to have no fill.
            if (copy->fillColor == ImportedPath::kNoColor)
                copy->kind = ImportedPath::Kind::Line;
        }
        if (copy->lineColor == ImportedPath::kColorNotSet)
            copy->lineColor = style.stroke;
        if (copy->lineWidth == ImportedPath::kWidthNotSet)
            copy->lineWidth = style.strokeWidth;
        m_paths.push_back(std::move(copy));
    }
}

void CVectorConversion::AddSvgShape(CXArchive& ar, const std::string& name, const SvgStyle& parent)
{
    static constexpr std::string_view kShapes[]
        = {"path", "rect", "circle", "ellipse", "line", "polyline", "polygon", "text"};
    // Other element names are skipped together with their children, since no walk is started for
    // them.
    if (std::find(std::begin(kShapes), std::end(kShapes), name) == std::end(kShapes))
        return;
    SvgStyle style = parent;
    ReadSvgStyle(ar, style, name);
    std::unique_ptr<ImportedPath> path;
    if (name == "path") {
        const std::string data = AttributeText(ar, "d");
        if (data.empty())
            return;
        path = NewPath(style.fill, style.stroke, style.strokeWidth, style.fillRule);
        ParseSvgPath(*path, data);
    } else if (name == "rect") {
        const double x = NumberAttribute(ar, "x");
        const double y = NumberAttribute(ar, "y");
        const double width = NumberAttribute(ar, "width");
        const double height = NumberAttribute(ar, "height");
        // A missing or unreadable side counts as 0, and a rectangle without area isn't drawn.
        if (!(width > 0.0 && height > 0.0))
            return;
        path = NewPath(style.fill, style.stroke, style.strokeWidth, 1);
        ImportedPathBuilder builder(*path);
        // A fill marks the start of its contour with a kind of its own, while a line begins with
        // an ordinary corner.
        const int first = path->IsFill() ? PointKind::OutlineStart : PointKind::Corner;
        builder.Add({x, y}, first);
        builder.Add({x + width, y}, PointKind::Corner);
        builder.Add({x + width, y + height}, PointKind::Corner);
        builder.Add({x, y + height}, PointKind::Corner);
        CloseShape(*path);
    } else if (name == "circle" || name == "ellipse") {
        bool hasRx = false;
        bool hasRy = false;
        const double cx = NumberAttribute(ar, "cx");
        const double cy = NumberAttribute(ar, "cy");
        double rx = 0.0;
        double ry = 0.0;
        // One attribute gives both radii, so the presence flag is copied as well for the test
        // below.
        if (name == "circle") {
            rx = ry = NumberAttribute(ar, "r", hasRx);
            hasRy = hasRx;
        } else {
            rx = NumberAttribute(ar, "rx", hasRx);
            ry = NumberAttribute(ar, "ry", hasRy);
        }
        if (!hasRx || !hasRy)
            return;
        path = NewPath(style.fill, style.stroke, style.strokeWidth, 1);
        ImportedPathBuilder builder(*path);
        // Maps the unit circle onto the ellipse. With centre (50, 40) and radii 20 and 10, the
        // starting point (0, 1) becomes (50, 50).
        const auto place = [&](double x, double y) { return CPoint2D(cx + rx * x, cy + ry * y); };
        builder.Add(place(0.0, 1.0), path->IsFill() ? PointKind::OutlineStart : PointKind::Corner);
        // Two handles and the end point of the quarter from (0, 1) to (1, 0).
        std::array<CPoint2D, 3> quarter{
            CPoint2D(kQuarterCircleHandle, 1.0), CPoint2D(1.0, kQuarterCircleHandle), CPoint2D(1.0, 0.0)};
        for (int i = 0; i < 4; ++i) {
            builder.Add(place(quarter[0].x, quarter[0].y), PointKind::BezierHandle);
            builder.Add(place(quarter[1].x, quarter[1].y), PointKind::BezierHandle);
            builder.Add(place(quarter[2].x, quarter[2].y), PointKind::SmoothBezier);
            // Turns the quarter by 90 degrees for the next round. The end points run (1, 0), (0,
            // -1), (-1, 0), (0, 1), so the fourth meets the start and no closing point is needed.
            for (CPoint2D& p : quarter)
                p = {p.y, -p.x};
        }
        path->closed = true;
    } else if (name == "line") {
        // Built without a fill so that its kind is a line; the inherited fill colour is then
        // stored without changing the kind.
        path = NewPath(ImportedPath::kNoColor, style.stroke, style.strokeWidth, style.fillRule);
        path->fillColor = style.fill;
        ImportedPathBuilder builder(*path);
        builder.Add({NumberAttribute(ar, "x1"), NumberAttribute(ar, "y1")}, PointKind::Corner);
        builder.Add({NumberAttribute(ar, "x2"), NumberAttribute(ar, "y2")}, PointKind::Corner);
    } else if (name == "polyline" || name == "polygon") {
        const std::string points = AttributeText(ar, "points");
        if (points.empty())
            return;
        // A polyline is treated as a line whatever fill it inherits.
        const int fill = name == "polyline" ? ImportedPath::kNoColor : style.fill;
        path = NewPath(fill, style.stroke, style.strokeWidth, 1);
        // With a move command in front, the point list reads as path data: "M0,0 10,0 10,5" moves
        // to the first point, and the pairs after it are lines.
        ParseSvgPath(*path, "M" + points);
    } else {
        AddSvgText(ar, style);
        return;
    }
    m_paths.push_back(std::move(path));
}

// Builds a text object right away instead of a path, kept in its own list. An element without
// content adds nothing, nor does one for which the created object lacks either of the two
// interfaces needed below.
void CVectorConversion::AddSvgText(CXArchive& ar, const SvgStyle& style)
{
    std::vector<double> xs;
    std::vector<double> ys;
    std::size_t position = 0;
    ParseNumberList(xs, AttributeText(ar, "x"), position);
    position = 0;
    ParseNumberList(ys, AttributeText(ar, "y"), position);
    std::string content;
    if (!ar.Read(content) || content.empty())
        return;
    std::unique_ptr<COutlines> object = CreateObjectOfKind(kVectorTextKind, nullptr);
    auto* shape = dynamic_cast<CVectorObject*>(object.get());
    auto* text = dynamic_cast<IVectorText*>(object.get());
    if (!shape || !text)
        return;
    shape->SetLineColor(style.stroke);
    shape->SetFillColor(style.fill);
    shape->SetLineWidth(style.strokeWidth);
    text->SetFont({}, style.fontSize);
    text->SetText(Utf8ToUtf16Replacing(content));
    // The text stands upright in the drawing's y-down units, at its position when it has one.
    CAffineTransformation place;
    // Mirrored before it is moved, so that the position itself isn't mirrored. PlaceSvgDrawing
    // mirrors the whole drawing once more, which leaves the letters upright in the design.
    place.Scale(1.0, -1.0);
    // A single number places the text; with none or several the text stays at 0 on that axis.
    if (xs.size() == 1)
        place.Translate(xs.front(), 0.0);
    if (ys.size() == 1)
        place.Translate(0.0, ys.front());
    object->Transform(place, 0);
    m_texts.push_back(std::move(object));
}

void CVectorConversion::TransformTexts(std::size_t from, const CAffineTransformation& transform)
{
    if (transform.IsIdentity())
        return;
    for (std::size_t i = from; i < m_texts.size(); ++i)
        m_texts[i]->Transform(transform, 0);
}

// Finds one transform from the drawing's y-down units to design units and applies it to texts and
// paths. It has to run after the element transforms, because the bounds measured here may decide
// both scale and centre.
void CVectorConversion::PlaceSvgDrawing(const SvgRoot& root)
{
    CRect2D area;
    bool empty = true;
    for (const auto& path : m_paths)
        path->UniteBounds(area, empty);
    for (const auto& text : m_texts)
        UniteTextBounds(*text, area, empty);

    std::vector<double> box;
    std::size_t position = 0;
    ParseNumberList(box, root.viewBox, position);

    CAffineTransformation placement;
    placement.Scale(1.0, -1.0);
    double scale = kUnitsPerPixel;
    const double width = UnitLength(root.width);
    const double height = UnitLength(root.height);
    const bool sized = !root.width.empty() && !root.height.empty();
    if (sized && box.size() >= 4 && box[2] != 0.0 && box[3] != 0.0) {
        // The smaller ratio keeps the proportions and fits both sides. A view box "0 0 200 100" on
        // a page of 10cm by 5cm gives min(1000 / 200, 500 / 100) = 5; a point at y = 10 is
        // mirrored to 90 and ends at 450.
        scale = std::min(width / box[2], height / box[3]);
        // y is mirrored inside the view box band; min-x stays where it is.
        placement.Translate(0.0, 2.0 * box[1] + box[3]);
    } else {
        // Without a usable view box the drawing's own extent is fitted to the stated size: 500
        // units across on a width of 10cm give a factor of 2. Without a stated size the pixel
        // factor stands.
        if (sized && !empty) {
            const double fitX = area.Width() > 0.0 ? width / area.Width() : 0.0;
            const double fitY = area.Height() > 0.0 ? height / area.Height() : 0.0;
            // A drawing without extent on one side is fitted by the other; one of no extent keeps a pixel's size.
            if (fitX > 0.0 && fitY > 0.0)
                scale = std::min(fitX, fitY);
            else if (fitX > 0.0 || fitY > 0.0)
                scale = std::max(fitX, fitY);
        }
        const double cx = empty ? 0.0 : std::trunc((area.left + area.right) / 2.0);
        const double cy = empty ? 0.0 : std::trunc((area.top + area.bottom) / 2.0);
        // Mirroring has moved the centre to (cx, -cy), so this shift brings it to the origin,
        // apart from the fraction cut off above.
        placement.Translate(-cx, cy);
    }
    // A stated size of 0 or less, or one without a number, would collapse or turn over the
    // drawing, so the pixel factor is used instead.
    if (!std::isfinite(scale) || scale <= 0.0)
        scale = kUnitsPerPixel;
    // Scaling comes last so that the shifts above can be given in the drawing's own units.
    placement.Scale(scale, scale);
    for (const auto& text : m_texts)
        text->Transform(placement, 0);
    for (const auto& path : m_paths) {
        path->Transform(placement);
        // Widths up to 1 stay as they are, and wider lines are scaled but never fall below 1: at a
        // factor of 0.2 a width of 3 becomes 1 rather than 0.6, and at a factor of 5 it becomes
        // 15.
        if (path->lineWidth > 1.0 && path->lineWidth != ImportedPath::kWidthNotSet)
            path->lineWidth = std::max(1.0, path->lineWidth * scale);
    }
}

void CVectorConversion::ImportSVG(const std::vector<std::uint8_t>& bytes, CDesign& target, const CPrjDefaults& defaults)
{
    {
        CXmlReadArchive ar(bytes.data(), bytes.size(), XmlEncodingHint::Cp1252);
        // With another root element both lists stay empty and nothing is placed.
        if (ar.ObjectBegin("svg")) {
            SvgRoot root{AttributeText(ar, "width"), AttributeText(ar, "height"), AttributeText(ar, "viewBox")};
            CAffineTransformation transform;
            ReadSvgTransform(ar, transform);
            SvgStyle style;
            ReadSvgStyle(ar, style, "svg");
            WalkSvgChildren(ar, style, 1);
            // The root's transform is applied after the walk, when the elements below have applied
            // theirs, and before the drawing is measured for placing.
            TransformPaths(m_paths, 0, transform);
            TransformTexts(0, transform);
            ar.ObjectEnd();
            m_definitions.clear();
            PlaceSvgDrawing(root);
        }
    }
    m_definitions.clear();
    std::vector<std::unique_ptr<COutlines>> built;
    BuildVectorObjects(built, 1.0, 0.0, 0.0, nullptr, defaults);
    for (auto& object : built) {
        // When ConvertLegacy hands back a replacement, that is added to the design and the built
        // object is dropped; otherwise the built object itself moves in.
        if (auto converted = object->ConvertLegacy(nullptr, 1))
            target.AddChild(std::move(converted));
        else
            target.AddChild(std::move(object));
    }
}

// Answers false when the file can't be read or a compressed one can't be inflated. A readable file
// without an svg root still answers true, with nothing added from it.
bool ImportSvgFile(const std::filesystem::path& path, CDesign& target, const CPrjDefaults& defaults)
{
    bool ok = false;
    std::vector<std::uint8_t> bytes = ReadWholeFile(path, ok);
    if (!ok)
        return false;
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".svgz") {
        auto text = Inflated(bytes);
        if (!text)
            return false;
        bytes = std::move(*text);
    }
    // A fresh conversion for each file keeps style rules and definitions from carrying over into
    // the next drawing.
    CVectorConversion conversion;
    conversion.ImportSVG(bytes, target, defaults);
    return true;
}

} // namespace corvantia
