/*
 * Turns Illustrator and EPS text into vector objects, or into a metafile, by running the file's
 * drawing operators on a small operand stack. A line goes from the line source through the header
 * checks to the tokenizer; each token is tried as a path, paint, colour, gradient or resource
 * operator, and one that none of them takes becomes an operand. Path operators collect points,
 * paint operators hand the path on with the current colours, and a record operator attaches
 * embroidery data to the path painted before it. A first line that names PDF sends the whole file
 * to the PDF reader instead. Reading must be finished before the result is built, because offsets,
 * scale and records are all settled by then. The import functions then merge and rebuild recorded
 * embroidery before the remaining artwork goes to the target design.
 */
#include "artwork/vector/IllustratorImport.h"

#include "artwork/metafile/EmfFormat.h"
#include "artwork/metafile/EmfWriter.h"
#include "artwork/vector/EmbroideryRestore.h"
#include "artwork/vector/ObjectRecord.h"
#include "artwork/vector/PdfReader.h"
#include "artwork/vector/VectorConversion.h"
#include "geometry/points/PointKinds.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "platform/numbers/NumberText.h"
#include "platform/numbers/Rounding.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace corvantia {

namespace {

/// PostScript points to design units.
constexpr double kPointScale = 254.0 / 72.0;
/// The centre of the page that exported designs are laid on, in points.
constexpr double kPageCentreX = 306.0;
// The exporter adds the same 306 and 396 after scaling to points, so subtracting this pair brings
// an exported design point back to its own coordinates.
constexpr double kPageCentreY = 396.0;
/// A line is read into this many bytes; longer lines are not interpreted.
constexpr std::size_t kLineBuffer = 300;
constexpr int kNoColor = ImportedPath::kNoColor;
constexpr ColorRef kWhiteResource = 0xffffff;
/// The kind of point a smooth line point ("l") leaves: exported columns separate their parts with it.
constexpr int kSmoothLinePoint = 10;
/// The handles of the pens and brushes the metafile mode makes for each painting.
constexpr std::uint32_t kPaintPen = 1;
constexpr std::uint32_t kPaintBrush = 2;

enum class PaintMode { Stroke = 0, Fill = 1, FillAndStroke = 2 };

// Drops the fraction instead of rounding: 0.5 gives 127.5 and so 127.
int Channel(double v)
{
    return TruncateToInt(v * 255.0);
}

int GreyColor(double g)
{
    const int v = Channel(g);
    return static_cast<int>(
        MakeColorRef(static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v)));
}

// Holds each channel within 0 to 255 before it is narrowed to a byte, so that 300 becomes 255
// instead of wrapping round to 44.
int ChannelsColor(int r, int g, int b)
{
    const auto byte = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
    return static_cast<int>(MakeColorRef(byte(r), byte(g), byte(b)));
}

// Black is mixed into each ink as v · (1 - k) + k, capped at 1, and the rest is light. With c =
// 0.5 and k = 0.5 the ink is 0.75, and red becomes 255 · 0.25 = 63.75, cut to 63.
int CmykColor(double c, double m, double y, double k)
{
    const auto channel = [k](double v) { return TruncateToInt(255.0 * (1.0 - std::min(1.0, v * (1.0 - k) + k))); };
    return ChannelsColor(channel(c), channel(m), channel(y));
}

int RgbColor(double r, double g, double b)
{
    return ChannelsColor(Channel(r), Channel(g), Channel(b));
}

/// The CMYK values of a colour, as the exporter converts them.
void ColorToCmyk(int color, double& c, double& m, double& y, double& k)
{
    c = 1.0 - RedOf(static_cast<ColorRef>(color)) / 255.0;
    m = 1.0 - GreenOf(static_cast<ColorRef>(color)) / 255.0;
    y = 1.0 - BlueOf(static_cast<ColorRef>(color)) / 255.0;
    k = std::min({1.0, c, m, y});
    // Black would divide by 1 - k = 0 below, so it is answered as k alone. The darkest other
    // colour, with a single channel at 1, has k of about 0.996 and stays well outside the
    // tolerance.
    if (std::abs(k - 1.0) < 0.00001) {
        c = m = y = 0.0;
        k = 1.0;
        return;
    }
    c = (c - k) / (1.0 - k);
    m = (m - k) / (1.0 - k);
    y = (y - k) / (1.0 - k);
}

// Interpret empties the operand stack after such a token. Numbers, names with a slash, strings and
// signs such as "*u" or "%_Bs" do not count. The cast keeps bytes above 127 from reaching isalpha
// as negative values, for which it is undefined.
bool BeginsWithLetter(std::string_view token)
{
    return !token.empty() && std::isalpha(static_cast<unsigned char>(token.front())) != 0;
}

/// Reads the file line by line as the reader takes it.
class LineSource {
public:
    // Keeps a view of the bytes, not a copy: they must outlive the source.
    explicit LineSource(std::span<const std::uint8_t> bytes) : m_bytes(bytes) { }

    /// The next line that is not empty, and whether it fitted the buffer; none at the end of the file.
    std::optional<std::string> Next(bool& tooLong)
    {
        // A carriage return and a line feed each end a line. The second byte of a "\r\n" pair
        // therefore makes an empty line, which the loop passes over.
        while (m_position < m_bytes.size()) {
            std::string line;
            tooLong = false;
            while (m_position < m_bytes.size() && m_bytes[m_position] != '\r' && m_bytes[m_position] != '\n') {
                const char c = static_cast<char>(m_bytes[m_position++]);
                if (line.size() < kLineBuffer - 1)
                    line.push_back(c);
                else {
                    // A full line keeps its first 298 bytes, and its last place is overwritten by
                    // each further byte. The rest of the line is still consumed, so that the next
                    // call starts at a real line.
                    line.back() = c;
                    tooLong = true;
                }
            }
            if (m_position < m_bytes.size())
                ++m_position;
            if (!line.empty())
                return line;
        }
        return std::nullopt;
    }

    /// Further bytes for a string that goes on past its line, line ends included.
    std::optional<char> NextByte()
    {
        // Shares the position with Next, which has already consumed one line end byte: after a
        // "\r\n" line the first byte given here is the line feed.
        if (m_position >= m_bytes.size())
            return std::nullopt;
        return static_cast<char>(m_bytes[m_position++]);
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

// Runs the operators of one file. Call Read once and then Finish once. The reader keeps references
// to the context and the file bytes, so both must outlive it. In metafile mode points are scaled
// and recorded at once; otherwise they stay in page points in the context until Finish passes on
// scale and offsets.
class IllustratorReader {
public:
    IllustratorReader(
        CVectorConversion& context, std::span<const std::uint8_t> file, const IllustratorReadOptions& options)
        : m_context(context), m_file(file), m_lines(file), m_options(options)
    {
        // A path is open in the metafile from the start, and each painting opens the next, so that
        // drawing records always fall inside one.
        if (options.metafileMode) {
            m_metafile.emplace(EmfMapMode::LoMetric);
            m_metafile->Record(EmfRecordType::BeginPath, {});
        }
        m_context.SetInPath(true);
        m_context.SetNewContour(true);
        m_context.SetFillMode(1);
    }

    int Read();
    void Finish(std::vector<std::unique_ptr<COutlines>>* output, std::vector<std::uint8_t>* metafile);

private:
    using Stack = std::vector<std::string>;

    // False ends the reading, whether at the end of the file, on a refused file or after the PDF
    // reader took over; m_result tells which answer the caller gets.
    bool ReadLine(const std::string& line, bool tooLong, bool first);
    bool Interpret(const std::string& line);
    bool TakeStringToken(const std::string& line, std::size_t& position, std::string& token);
    bool Operator(const std::string& token, const std::string& line);
    bool PathOperator(const std::string& token);
    bool PaintOperator(const std::string& token);
    bool ColorOperator(const std::string& token);
    bool GradientOperator(const std::string& token, const std::string& line);
    bool ResourceOperator(const std::string& token);
    void TakeRecord();

    // The operand that many places below the top of the stack, 0 being the last one read; none
    // when it is missing or not a finite number.
    std::optional<double> Number(std::size_t fromTop) const;
    bool Numbers(std::size_t count, double* values) const;
    // Used for metafile points alone. The other mode leaves scale and offset to
    // BuildVectorObjects, and applying them here as well would count them twice.
    CPoint2D Device(double x, double y) const { return {x * m_scale + m_offsetX, y * m_scale + m_offsetY}; }

    void MoveTo(double x, double y);
    void LineTo(double x, double y, int kind);
    void CurveTo(const CPoint2D& c1, const CPoint2D& c2, const CPoint2D& end);
    void Close();
    void Paint(PaintMode mode, int fill, int line);
    void PaintNothing(bool close, bool beginAgain);
    void BeginAgain();
    void PaintMetafilePath(int lineColor, int fillColor, double width, bool fill);

    CVectorConversion& m_context;
    std::span<const std::uint8_t> m_file;
    LineSource m_lines;
    IllustratorReadOptions m_options;
    // Its presence is what selects metafile mode throughout the reader.
    std::optional<EmfWriter> m_metafile;
    Stack m_stack;

    double m_scale = kPointScale;
    // The offsets are in design units, already multiplied by the scale. They stay 0 when no usable
    // bounding box is found before the end of the setup.
    double m_offsetX = 0.0;
    double m_offsetY = 0.0;
    CAffineTransformation m_transformation;
    double m_lineWidth = 1.0;
    int m_fillColor = 0;
    int m_strokeColor = 0;
    int m_gradientColor = kNoColor;
    int m_gradientDepth = 0;
    std::map<std::string, int, std::less<>> m_gradients;
    std::string m_gradientName;
    std::vector<int> m_stops;
    /// A resource named by the token before, the resource open for its colour, and its colour.
    std::optional<int> m_namedResource;
    std::optional<int> m_resource;
    // True between "<<" and ">>" of a numbered resource. Colours are taken from arrays in that
    // stretch, and numbered names in it do not start another resource.
    bool m_resourceOpen = false;
    int m_resourceColor = static_cast<int>(kWhiteResource);
    std::map<std::string, int, std::less<>> m_resources;
    // Between "*u" and "*U" paint operators do not paint. They note their mode, and the whole
    // compound path is painted once at "*U".
    bool m_compound = false;
    bool m_paintedInCompound = false;
    PaintMode m_lastPaint = PaintMode::Fill;
    bool m_textObject = false;
    bool m_setupBegun = false;
    bool m_setupEnded = false;
    // Set by the first record operator with a known name. Finish then places the artwork by the
    // page centre instead of by its bounding box.
    bool m_holdsRecords = false;
    int m_result = kIllustratorRead;
    bool m_readByPdf = false;
};

int IllustratorReader::Read()
{
    bool tooLong = false;
    bool first = true;
    while (const auto line = m_lines.Next(tooLong)) {
        if (!ReadLine(*line, tooLong, first))
            break;
        first = false;
    }
    return m_result;
}

bool IllustratorReader::ReadLine(const std::string& line, bool tooLong, bool first)
{
    // Setup markers are looked for in every line, also in overlong ones, until the end of the
    // setup is found. ReadLine passes over drawing lines until one of the two has been seen.
    if (!m_setupEnded) {
        if (line.find("%%EndSetup") != std::string::npos)
            m_setupEnded = true;
        else if (line.find("%%BeginSetup") != std::string::npos)
            m_setupBegun = true;
    }
    // The text operators are not run for such a file: the PDF reader gets all the bytes and its
    // paths join the context.
    if (first && line.find("PDF") != std::string::npos) {
        CVectorConversion::PathList paths;
        m_result = ReadPdfArtwork(m_file, m_metafile ? &*m_metafile : nullptr, paths);
        for (auto& path : paths)
            m_context.Paths().push_back(std::move(path));
        // With a scale of 1 and the flag set, neither the coordinates nor the line widths of these
        // paths are multiplied by the point scale in Finish.
        m_scale = 1.0;
        m_readByPdf = true;
        return false;
    }
    // Header comments count up to the end of the setup; the same words further down the file
    // change nothing.
    if (!m_setupEnded) {
        if (const std::size_t box = line.find("%%BoundingBox"); box != std::string::npos) {
            const std::size_t colon = line.find(':', box);
            std::vector<double> numbers;
            std::size_t position = colon == std::string::npos ? line.size() : colon + 1;
            CVectorConversion::ParseNumberList(numbers, line, position);
            // A box with fewer than four numbers leaves the offsets as they were, so a later
            // complete line can still set them.
            if (numbers.size() >= 4) {
                // Corners are floored and then halved as integers. The box 10 20 111 221 has its
                // centre at 121 / 2 = 60 and 241 / 2 = 120, so the offsets are -60 and -120 times
                // the scale. The wide type keeps the sum of two large corners from overflowing.
                const auto whole = [](double v) { return static_cast<long long>(FloorToInt(v)); };
                if (m_options.keepPagePosition) {
                    m_offsetX = -kPageCentreX * m_scale;
                    m_offsetY = -kPageCentreY * m_scale;
                } else {
                    m_offsetX = -static_cast<double>((whole(numbers[0]) + whole(numbers[2])) / 2) * m_scale;
                    m_offsetY = -static_cast<double>((whole(numbers[1]) + whole(numbers[3])) / 2) * m_scale;
                }
            }
        }
        if (m_options.eps && line.find("%%Creator") != std::string::npos
            && line.find("Adobe Illustrator") == std::string::npos) {
            // An EPS file that names another creator is refused here, before its operators are
            // run, and ImportArtwork then adds nothing to the design.
            m_result = kIllustratorNotRead;
            return false;
        }
    }
    // Comment lines are not interpreted, and "%%EOF" at the start of one ends the reading. The
    // gradient operators "%_Bs" and "%_BS" still get through, as they follow their operands and do
    // not begin the line.
    if (line.front() == '%')
        return line.find("%%EOF") != 0;
    if (tooLong || (!m_setupBegun && !m_setupEnded))
        return true;
    return Interpret(line);
}

// Takes a string from its opening parenthesis to the matching one and keeps both in the token. For
// "(a(b)c)" the depth runs 1, 2, 1, 0, so the inner pair does not end it. A character after a
// backslash is not counted.
bool IllustratorReader::TakeStringToken(const std::string& line, std::size_t& position, std::string& token)
{
    int depth = 0;
    bool escaped = false;
    std::string text;
    // Takes one byte; true once the parenthesis that opened the string is closed.
    const auto step = [&](char c) {
        text.push_back(c);
        if (escaped) {
            escaped = false;
            return false;
        }
        if (c == '\\')
            escaped = true;
        else if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        return depth == 0;
    };
    for (std::size_t i = position; i < line.size(); ++i)
        if (step(line[i])) {
            position = i + 1;
            token = std::move(text);
            return true;
        }
    // The line is used up here, so Interpret ends after this token. Whatever follows the string in
    // the file is then read as a line of its own.
    position = line.size();
    // The string goes on past its line: further bytes are read, up to the size of the line buffer.
    while (text.size() < kLineBuffer) {
        const std::optional<char> c = m_lines.NextByte();
        // Reaching the end of the file inside a string is the one failure. A string that fills the
        // 300 bytes unclosed is accepted as it stands.
        if (!c)
            return false;
        if (step(*c))
            break;
    }
    token = std::move(text);
    return true;
}

// Splits the line at blanks and tabs and runs each token. For "10 20 m" the two numbers are
// pushed, "m" finds no further use for the stack after reading them, and the stack is emptied.
// False ends the reading of the file.
bool IllustratorReader::Interpret(const std::string& line)
{
    std::size_t position = 0;
    while (position < line.size()) {
        while (position < line.size() && (line[position] == ' ' || line[position] == '\t'))
            ++position;
        if (position >= line.size())
            break;
        std::string token;
        if (line[position] == '(') {
            if (!TakeStringToken(line, position, token)) {
                m_result = kIllustratorNotRead;
                // A string cut off by the end of the file makes the whole read fail, so the paths
                // gathered so far are dropped with it.
                m_context.Paths().clear();
                return false;
            }
        } else {
            const std::size_t end = line.find_first_of(" \t", position);
            token = line.substr(position, end == std::string::npos ? std::string::npos : end - position);
            position = end == std::string::npos ? line.size() : end;
        }
        if (token == "%%EOF")
            return false;
        // Asked before the operator runs, because this token may itself set a name. A name set now
        // must last until the next token, while one left by the token before expires after this
        // one.
        const bool named = m_namedResource.has_value();
        if (!Operator(token, line))
            m_stack.push_back(token);
        if (named)
            m_namedResource.reset();
        // Any word uses up the operands, whether or not an operator knew it, so that leftovers of
        // an unknown operator do not reach the next one.
        if (BeginsWithLetter(token))
            m_stack.clear();
    }
    return true;
}

std::optional<double> IllustratorReader::Number(std::size_t fromTop) const
{
    if (fromTop >= m_stack.size())
        return std::nullopt;
    const std::optional<double> value = ParseNumber(m_stack[m_stack.size() - 1 - fromTop]);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

// Fills the values in the order they were written: with 1 2 3 4 on the stack and a count of 2 it
// gives 3 and 4. On false the array may be partly filled and must not be used.
bool IllustratorReader::Numbers(std::size_t count, double* values) const
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<double> v = Number(count - 1 - i);
        if (!v)
            return false;
        values[i] = *v;
    }
    return true;
}

// True means that the token is spent; false makes Interpret push it as an operand. Operator names
// differ by case alone in many places, so comparisons must stay case sensitive.
bool IllustratorReader::Operator(const std::string& token, const std::string& line)
{
    if (m_textObject) {
        // Point text needs vector letterings, which the program does not have: its runs are passed over.
        if (token == "TO")
            m_textObject = false;
        return true;
    }
    if (token == "To") {
        m_textObject = true;
        return true;
    }
    return PathOperator(token) || PaintOperator(token) || ColorOperator(token) || GradientOperator(token, line)
        || ResourceOperator(token);
}

void IllustratorReader::MoveTo(double x, double y)
{
    if (m_metafile) {
        m_metafile->MoveTo(Device(x, y));
        return;
    }
    m_context.SetCurrentPosition({x, y});
    // A move begins another figure, so one under way with at least two points is finished first.
    if (m_context.PathWork().size() >= 2)
        m_context.ClosePathFigure();
}

// The kind is kept in the path work, where it separates the parts of exported columns; a metafile
// has no place for it.
void IllustratorReader::LineTo(double x, double y, int kind)
{
    if (m_metafile) {
        m_metafile->LineTo(Device(x, y));
        return;
    }
    m_context.AddPathPoint({x, y}, kind, true);
    m_context.SetCurrentPosition({x, y});
}

void IllustratorReader::CurveTo(const CPoint2D& c1, const CPoint2D& c2, const CPoint2D& end)
{
    if (m_metafile) {
        const CPoint2D points[] = {Device(c1.x, c1.y), Device(c2.x, c2.y), Device(end.x, end.y)};
        m_metafile->Poly(EmfRecordType::PolyBezierTo, points);
        return;
    }
    // A curve is stored as two handles followed by its end point, in that order.
    m_context.AddPathPoint(c1, PointKind::BezierHandle, true);
    m_context.AddPathPoint(c2, PointKind::BezierHandle, false);
    m_context.AddPathPoint(end, PointKind::Corner, false);
    m_context.SetCurrentPosition(end);
}

void IllustratorReader::Close()
{
    if (m_metafile)
        m_metafile->Record(EmfRecordType::CloseFigure, {});
    else
        m_context.ClosePathFigure();
}

// A known operator answers true even when its operands are missing or unreadable. It then has no
// effect, and its name does not end up on the stack.
bool IllustratorReader::PathOperator(const std::string& token)
{
    double v[6];
    if (token == "m" || token == "mo") {
        if (Numbers(2, v))
            MoveTo(v[0], v[1]);
    } else if (token == "l" || token == "L" || token == "li" || token == "ln") {
        if (Numbers(2, v))
            LineTo(v[0], v[1], token == "l" ? kSmoothLinePoint : PointKind::Corner);
    } else if (token == "c" || token == "C" || token == "cv") {
        if (Numbers(6, v))
            CurveTo({v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]});
    } else if (token == "v" || token == "V") {
        if (Numbers(4, v))
            CurveTo(m_context.CurrentPosition(), {v[0], v[1]}, {v[2], v[3]});
    } else if (token == "y" || token == "Y") {
        // This form gives one handle, and the end point doubles as the second: "10 10 20 0 y"
        // bends from (10, 10) to (20, 0) with the second handle at (20, 0).
        if (Numbers(4, v))
            CurveTo({v[0], v[1]}, {v[2], v[3]}, {v[2], v[3]});
    } else if (token == "cp") {
        Close();
    } else if (token == "*") {
        if (m_metafile) {
            // Aborting also closes the path bracket, so a new one must be opened for the records
            // that follow.
            m_metafile->Record(EmfRecordType::AbortPath, {});
            m_metafile->Record(EmfRecordType::BeginPath, {});
        } else {
            m_context.BeginPath();
        }
    } else if (token == "clp") {
        if (!m_metafile) {
            m_context.TakeClipPath();
            m_context.BeginPath();
        }
    } else if (token == "w") {
        if (Numbers(1, v))
            m_lineWidth = v[0];
    } else if (token == "XR") {
        // Values other than 0 and 1 are ignored and the fill mode stays as it was.
        if (Numbers(1, v) && (v[0] == 0.0 || v[0] == 1.0))
            m_context.SetFillMode(static_cast<int>(v[0]));
    } else if (token == "Lb") {
        m_context.SetLayer(m_context.Layer() + 1);
    } else if (token == "D" || token == "LB") {
    } else if (token == "XT") {
        TakeRecord();
    } else if (token == "scale") {
        // Scaling is gathered in the transformation and takes effect when Finish builds the
        // objects, not on the points as they are read.
        if (Numbers(2, v))
            m_transformation.Scale(v[0], v[1]);
    } else {
        return false;
    }
    return true;
}

// Nothing is needed for a metafile, as PaintMetafilePath opens the next path itself.
void IllustratorReader::BeginAgain()
{
    if (m_metafile)
        return;
    m_context.BeginPath();
    m_context.SetNewContour(true);
}

void IllustratorReader::Paint(PaintMode mode, int fill, int line)
{
    if (m_metafile) {
        PaintMetafilePath(line, fill, m_lineWidth * m_scale, mode != PaintMode::Stroke);
        return;
    }
    // The width is passed on in points here and multiplied by the scale in Finish, while the
    // metafile branch above must scale it at once.
    m_context.EmitPathObject(nullptr, mode != PaintMode::Stroke, false, line, fill, m_lineWidth);
    BeginAgain();
}

// A path without paint is still passed on, with neither fill nor line colour, so that a record
// after it has a path to attach to. "h" and "H" ask for no new beginning and leave the path work
// to the operators that follow.
void IllustratorReader::PaintNothing(bool close, bool beginAgain)
{
    if (close)
        Close();
    m_lastPaint = PaintMode::Fill;
    if (m_compound) {
        m_paintedInCompound = true;
        return;
    }
    if (m_metafile) {
        // Ending the path and opening another without a paint record between them discards it
        // undrawn.
        m_metafile->Record(EmfRecordType::EndPath, {});
        m_metafile->Record(EmfRecordType::BeginPath, {});
        return;
    }
    m_context.EmitPathObject(nullptr, true, false, kNoColor, kNoColor, m_lineWidth);
    if (beginAgain)
        BeginAgain();
}

bool IllustratorReader::PaintOperator(const std::string& token)
{
    PaintMode mode = PaintMode::Fill;
    bool close = true;
    if (token == "f" || token == "F" || token == "ef") {
        mode = PaintMode::Fill;
    } else if (token == "b" || token == "B") {
        mode = PaintMode::FillAndStroke;
    } else if (token == "s" || token == "S" || token == "@") {
        mode = PaintMode::Stroke;
        // Of the strokes "s" alone closes the figure, whereas every fill closes it, in either case
        // of letter.
        close = token == "s";
    } else if (token == "n" || token == "N" || token == "h" || token == "H") {
        PaintNothing(token == "n" || token == "h", token == "n" || token == "N");
        return true;
    } else if (token == "*u") {
        m_compound = true;
        m_paintedInCompound = false;
        return true;
    } else if (token == "*U") {
        // The last paint operator inside the compound decides for all of it. Two contours that
        // each end in "f" are thus filled together in one object, which lets the inner one become
        // a hole.
        m_compound = false;
        const int fill = m_lastPaint == PaintMode::Stroke ? kNoColor : m_fillColor;
        const int line = m_lastPaint == PaintMode::Fill ? kNoColor : m_strokeColor;
        if (m_metafile) {
            PaintMetafilePath(line, fill, m_lineWidth * m_scale, m_lastPaint != PaintMode::Stroke);
        } else {
            m_context.EmitPathObject(nullptr, m_lastPaint != PaintMode::Stroke, false, line, fill, m_lineWidth);
            if (m_paintedInCompound)
                BeginAgain();
        }
        return true;
    } else {
        return false;
    }
    if (close)
        Close();
    m_lastPaint = mode;
    if (m_compound) {
        m_paintedInCompound = true;
        return true;
    }
    // The colour that the mode does not use is replaced by the no-colour mark, whatever the
    // current colours are.
    const int fill = mode == PaintMode::Stroke ? kNoColor : m_fillColor;
    const int line = mode == PaintMode::Fill ? kNoColor : m_strokeColor;
    Paint(mode, fill, line);
    return true;
}

bool IllustratorReader::ColorOperator(const std::string& token)
{
    double v[7];
    if (token == "g" || token == "G" || token == "gry") {
        if (Numbers(1, v))
            (token == "g" ? m_fillColor : m_strokeColor) = GreyColor(v[0]);
        return true;
    }
    if (token == "k" || token == "K" || token == "cmyk") {
        if (Numbers(4, v)) {
            const int color = CmykColor(v[0], v[1], v[2], v[3]);
            // "cmyk" passes both tests and sets the fill and the stroke colour; "k" and "K" set
            // one each.
            if (token != "K")
                m_fillColor = color;
            if (token != "k")
                m_strokeColor = color;
        }
        return true;
    }
    if (token == "x" || token == "X" || token == "Xk" || token == "XK") {
        // "x" and "X" carry a name and a tint after the four values.
        const bool named = token == "x" || token == "X";
        if (m_stack.size() >= (named ? 6u : 4u)) {
            // For "0 1 1 0 (Red) 0 x" the stack holds six entries, so the values start at entry 0
            // and give 255, 0, 0. Name and tint are not used.
            const std::size_t first = m_stack.size() - (named ? 6 : 4);
            double c[4];
            bool read = true;
            for (int i = 0; i < 4 && read; ++i) {
                const std::optional<double> value = ParseNumber(m_stack[first + static_cast<std::size_t>(i)]);
                read = value && std::isfinite(*value);
                c[i] = read ? *value : 0.0;
            }
            if (read)
                (token == "x" || token == "Xk" ? m_fillColor : m_strokeColor) = CmykColor(c[0], c[1], c[2], c[3]);
        }
        return true;
    }
    if (token == "Xa" || token == "XA" || token == "rgb" || token == "Xx" || token == "XX") {
        // "Xx" and "XX" end in a name, a tint and a type after their seven colour values.
        const std::size_t dropped = token == "Xx" || token == "XX" ? 3 : 0;
        double rgb[3];
        // The last three of the seven values are red, green and blue. With ten operands and three
        // dropped, the first read is Number(5), which is the fifth entry; the four CMYK values
        // below it are passed over.
        bool read = m_stack.size() >= 3 + dropped;
        for (std::size_t i = 0; i < 3 && read; ++i) {
            const std::optional<double> value = Number(dropped + 2 - i);
            read = value.has_value();
            rgb[i] = read ? *value : 0.0;
        }
        if (read) {
            const int color = RgbColor(rgb[0], rgb[1], rgb[2]);
            (token == "Xa" || token == "Xx" ? m_fillColor : m_strokeColor) = color;
        }
        return true;
    }
    return false;
}

bool IllustratorReader::GradientOperator(const std::string& token, const std::string& line)
{
    if (token == "Bd") {
        // Gradients are defined in the setup. The name is the third operand from the top and keeps
        // its parentheses, as does the name that "Bg" looks up, so the two compare equal.
        if (!m_setupEnded && m_stack.size() >= 3) {
            m_gradientName = m_stack[m_stack.size() - 3];
            m_stops.clear();
        }
        return true;
    }
    if (token == "%_Bs" || token == "%_BS") {
        if (m_stack.size() < 4)
            return true;
        // The colour kind lies below two other operands, and the colour values lie below the kind.
        // For "0 1 1 0 1 50 100 %_Bs" the kind is 1, and take(4) reads 0 1 1 0, which is red.
        std::size_t top = 2;
        const std::optional<double> kind = Number(top++);
        if (!kind)
            return true;
        const int k = TruncateToInt(*kind);
        double v[4] = {};
        bool read = true;
        const auto take = [&](std::size_t count) {
            for (std::size_t i = 0; i < count && read; ++i) {
                const std::optional<double> value = Number(top + count - 1 - i);
                read = value.has_value();
                v[i] = read ? *value : 0.0;
            }
        };
        if (k == 1 || k == 3) {
            // Kinds 3 and 4 have further operands between the colour and the kind, two and three
            // of them, which must be skipped before the values are read.
            if (k == 3)
                top += 2;
            take(4);
            if (read)
                m_stops.push_back(CmykColor(v[0], v[1], v[2], v[3]));
        } else if (k == 2 || k == 4) {
            if (k == 4)
                top += 3;
            take(3);
            if (read)
                m_stops.push_back(RgbColor(v[0], v[1], v[2]));
        } else {
            take(1);
            if (read)
                m_stops.push_back(GreyColor(v[0]));
        }
        return true;
    }
    if (token == "BD") {
        // A gradient is reduced to the average of its stops, channel by channel: red stops of 0
        // and 255 give 127. One without readable stops gets no entry, which also avoids a division
        // by zero.
        if (!m_stops.empty()) {
            long long r = 0, g = 0, b = 0;
            for (const int stop : m_stops) {
                r += RedOf(static_cast<ColorRef>(stop));
                g += GreenOf(static_cast<ColorRef>(stop));
                b += BlueOf(static_cast<ColorRef>(stop));
            }
            const auto n = static_cast<long long>(m_stops.size());
            m_gradients[m_gradientName]
                = ChannelsColor(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n));
        }
        m_stops.clear();
        return true;
    }
    if (token == "Bb") {
        ++m_gradientDepth;
        return true;
    }
    if (token == "Bg") {
        if (m_gradientDepth > 0 && m_stack.size() >= 2) {
            const auto found = m_gradients.find(m_stack[1]);
            if (found != m_gradients.end())
                m_gradientColor = found->second;
        }
        return true;
    }
    if (token == "BB") {
        m_gradientDepth = std::max(0, m_gradientDepth - 1);
        // The number is taken from the start of the line itself; one above 0 means that the
        // gradient is outlined in the stroke colour too.
        const int outlined = LeadingInteger(line);
        Close();
        const int fill = m_gradientColor != kNoColor ? m_gradientColor : m_fillColor;
        const int stroke = outlined > 0 ? m_strokeColor : kNoColor;
        Paint(stroke != kNoColor ? PaintMode::FillAndStroke : PaintMode::Fill, fill, stroke);
        return true;
    }
    return false;
}

// Follows the numbered colour resources. Names, brackets and "]" answer false on purpose: they are
// noted here but must still reach the stack, where later operators search for them.
bool IllustratorReader::ResourceOperator(const std::string& token)
{
    // A slash and one or two digits, which is also what keeps stoi from failing.
    if (token.size() >= 2 && token.size() <= 3 && token.front() == '/'
        && std::all_of(token.begin() + 1, token.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        if (!m_resourceOpen)
            m_namedResource = std::stoi(token.substr(1));
        return false;
    }
    if (token == "<<") {
        // A resource opens when its number came directly before, since Interpret lets the name
        // expire after one token.
        if (m_namedResource) {
            m_resource = m_namedResource;
            m_resourceOpen = true;
            m_namedResource.reset();
        }
        return false;
    }
    if (token == ">>") {
        m_resourceOpen = false;
        return false;
    }
    const auto key = [](int n) { return "/" + std::to_string(n); };
    if (token == "]") {
        // The four operands before the bracket are C, M, Y and K. The first may still have "["
        // attached, because tokens are split at blanks alone, so it is removed before parsing. An
        // array whose last entry does not end like a number is passed over.
        if (m_resourceOpen && m_resource && m_stack.size() >= 4) {
            const std::string& last = m_stack.back();
            if (!last.empty() && (std::isdigit(static_cast<unsigned char>(last.back())) || last.back() == '.')) {
                double v[4];
                std::string trimmed = last;
                bool read = true;
                for (std::size_t i = 0; i < 4 && read; ++i) {
                    std::string text = m_stack[m_stack.size() - 4 + i];
                    std::erase(text, '[');
                    const std::optional<double> value = ParseNumber(text);
                    read = value && std::isfinite(*value);
                    v[i] = read ? *value : 0.0;
                }
                if (read) {
                    m_resourceColor = CmykColor(v[0], v[1], v[2], v[3]);
                    // Stored under the name as it is written in the file, such as "/5", so that
                    // "get_csd" can look up stack entries directly.
                    m_resources[key(*m_resource)] = m_resourceColor;
                }
            }
        }
        return false;
    }
    // "add_res" and "get_res" serve other categories of resource as well; they concern colours
    // when "/CSD" is among the operands.
    const bool namesCsd = std::find(m_stack.begin(), m_stack.end(), "/CSD") != m_stack.end();
    if (token == "add_csd" || (token == "add_res" && namesCsd)) {
        if (m_resource)
            m_resources[key(*m_resource)] = m_resourceColor;
        m_resource.reset();
        m_resourceOpen = false;
        m_resourceColor = static_cast<int>(kWhiteResource);
        return true;
    }
    if (token == "get_csd" || (token == "get_res" && namesCsd)) {
        std::optional<double> tint;
        // The search runs from the top down to the first known resource, and the first number met
        // on the way is the tint. With "/5 0.5" and a stored red, the inks 0 1 1 0 become 0 0.5
        // 0.5 0 and the fill 255, 127, 127.
        for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
            const auto found = m_resources.find(*it);
            if (found != m_resources.end()) {
                int color = found->second;
                if (tint && *tint != 1.0) {
                    double c, m, y, k;
                    ColorToCmyk(color, c, m, y, k);
                    color = CmykColor(c * *tint, m * *tint, y * *tint, k * *tint);
                }
                m_fillColor = color;
                break;
            }
            if (!tint)
                if (const std::optional<double> value = ParseNumber(*it); value && std::isfinite(*value))
                    tint = value;
        }
        return true;
    }
    return false;
}

// Attaches the record to the path passed on last, so it has to follow the painting of its path.
// Operators with other names leave the paths alone.
void IllustratorReader::TakeRecord()
{
    if (m_stack.size() < 2)
        return;
    const std::string& name = m_stack[m_stack.size() - 2];
    if (name != "/CorvantiaData" && name != "/CorvantiaEntry" && name != "/CorvantiaExit")
        return;
    m_holdsRecords = true;
    std::string value = m_stack.back();
    // String tokens keep their parentheses, which are not part of the record.
    std::erase(value, '(');
    std::erase(value, ')');
    CVectorConversion::PathList& paths = m_context.Paths();
    if (paths.empty())
        return;
    paths.back()->record = value;
    int type = -1;
    DecodeObjectRecord(value, type);
    if (type != ObjectTypeCode::kColumnMatched || value.size() < 2)
        return;
    // A column written as several paths names their number in its last byte; the paths before share the record.
    const int count = static_cast<int>(std::strtol(value.substr(value.size() - 2).c_str(), nullptr, 16));
    // A record ending in "03" speaks for three paths, so the two before the last get a copy. The
    // loop stops at a path that has a record of its own, which is never overwritten, and at the
    // first path of the file.
    for (int i = 1; i < count && static_cast<std::size_t>(i) < paths.size(); ++i) {
        ImportedPath& before = *paths[paths.size() - 1 - static_cast<std::size_t>(i)];
        if (!before.record.empty())
            break;
        before.record = value;
    }
}

void IllustratorReader::PaintMetafilePath(int lineColor, int fillColor, double width, bool fill)
{
    EmfWriter& emf = *m_metafile;
    // A path can be painted once its bracket is closed, so this record comes before the paint
    // record.
    emf.Record(EmfRecordType::EndPath, {});
    // The pen is at least one unit wide. The colour is raised to 0 for the no-colour mark, where
    // the null style keeps the line from being drawn.
    emf.CreatePen(kPaintPen, lineColor == kNoColor ? EmfStyle::PenNull : EmfStyle::PenSolid,
        TruncateToInt(std::max(width, 1.0)), static_cast<ColorRef>(std::max(lineColor, 0)));
    emf.CreateBrush(kPaintBrush, fillColor == kNoColor ? EmfStyle::BrushHollow : EmfStyle::BrushSolid,
        static_cast<ColorRef>(std::max(fillColor, 0)));
    emf.Select(kPaintPen);
    emf.Select(kPaintBrush);
    if (fill)
        emf.Record(lineColor == kNoColor ? EmfRecordType::FillPath : EmfRecordType::StrokeAndFillPath, {0, 0, 0, 0});
    else
        emf.Record(EmfRecordType::StrokePath, {0, 0, 0, 0});
    // Stock objects take the place of the pen and brush first, because an object should not be
    // deleted while it is selected. The same two handles are then free for the next painting.
    emf.Select(kEmfStockObject | EmfStock::BlackPen);
    emf.Select(kEmfStockObject | EmfStock::WhiteBrush);
    emf.Delete(kPaintPen);
    emf.Delete(kPaintBrush);
    emf.Record(EmfRecordType::BeginPath, {});
}

// Closes the metafile or builds the objects. Line widths are scaled in place here, so a second
// call would scale them again.
void IllustratorReader::Finish(std::vector<std::unique_ptr<COutlines>>* output, std::vector<std::uint8_t>* metafile)
{
    if (m_metafile) {
        m_metafile->Record(EmfRecordType::EndPath, {});
        if (metafile)
            *metafile = m_metafile->Finish();
        return;
    }
    // Records hold design positions, so the artwork must lie as it was exported, not centred on
    // its box. With a box centre of x = 300 the offset is -300 scaled, the shift is -6 scaled, and
    // together they make -306. Offsets made from the page centre come from the same product, so
    // the exact comparison finds them equal.
    if (m_holdsRecords && (m_offsetX != -kPageCentreX * m_scale || m_offsetY != -kPageCentreY * m_scale))
        m_transformation.Translate(-kPageCentreX * m_scale - m_offsetX, -kPageCentreY * m_scale - m_offsetY);
    // Has to run before the widths are scaled and the objects built, so that paths still held for
    // clipping are settled by then.
    m_context.FlushClipPath();
    if (!m_readByPdf)
        for (const auto& path : m_context.Paths())
            path->lineWidth *= m_scale;
    if (m_options.transformation)
        m_transformation = m_options.transformation->Multiply(m_transformation);
    if (!output)
        return;
    const CPrjDefaults fresh;
    const CPrjDefaults& defaults = m_options.defaults ? *m_options.defaults : fresh;
    m_context.BuildVectorObjects(*output, m_scale, m_offsetX, m_offsetY, &m_transformation, defaults);
}

} // namespace

int ReadIllustratorFile(CVectorConversion& context, std::span<const std::uint8_t> file,
    const IllustratorReadOptions& options, std::vector<std::unique_ptr<COutlines>>* output,
    std::vector<std::uint8_t>* metafile)
{
    // Finish runs even when Read refused the file, so the result must be checked before the output
    // is used, as ImportArtwork does.
    IllustratorReader reader(context, file, options);
    const int result = reader.Read();
    reader.Finish(output, metafile);
    return result;
}

namespace {

// The extension is answered with its dot, or empty when the path has none.
std::string LowerExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

} // namespace

bool IsIllustratorFile(const std::filesystem::path& path)
{
    const std::string extension = LowerExtension(path);
    return extension == ".ai" || extension == ".eps";
}

namespace {

// Adds nothing to either design unless the file was read and gave at least one object. The merge
// is carried out when a design for the embroidery is given too; without one, objects with records
// go to the target as plain artwork, marker paths included.
bool ImportArtwork(std::span<const std::uint8_t> bytes, const IllustratorReadOptions& options, CDesign& target,
    const CPrjDefaults& defaults, CDesign* embroidery, OutlineMerge* merge)
{
    CVectorConversion context;
    std::vector<std::unique_ptr<COutlines>> objects;
    if (ReadIllustratorFile(context, bytes, options, &objects, nullptr) != kIllustratorRead || objects.empty())
        return false;
    if (embroidery) {
        // Works on the object list by reference and takes objects out of it, so what is left
        // afterwards is the plain artwork for the target.
        RecordedArtwork recorded(objects);
        // Merging comes first: outlines that go into existing objects leave the artwork, and would
        // otherwise be rebuilt as new objects too.
        if (merge)
            recorded.Merge(*merge);
        for (auto& object : recorded.Rebuild(defaults))
            embroidery->AddChild(std::move(object));
    }
    for (auto& object : objects)
        target.AddChild(std::move(object));
    return true;
}

} // namespace

// False when the file cannot be opened, read as artwork or gives no objects. The defaults serve
// both the vector objects and the rebuilt embroidery.
bool ImportIllustratorArtwork(const std::filesystem::path& path, CDesign& target, const CPrjDefaults& defaults,
    CDesign* embroidery, OutlineMerge* merge)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    IllustratorReadOptions options;
    // The creator check applies to ".eps" files; an ".ai" file is read whatever creator it names.
    options.eps = LowerExtension(path) == ".eps";
    options.defaults = &defaults;
    return ImportArtwork(bytes, options, target, defaults, embroidery, merge);
}

bool ImportIllustratorClipboard(std::span<const std::uint8_t> bytes, CDesign& target, const CPrjDefaults& defaults,
    CDesign* embroidery, OutlineMerge* merge)
{
    IllustratorReadOptions options;
    // The page centre is used as the origin instead of the centre of the bounding box, so pasted
    // artwork keeps the place it had on the page.
    options.keepPagePosition = true;
    options.defaults = &defaults;
    return ImportArtwork(bytes, options, target, defaults, embroidery, merge);
}

} // namespace corvantia
