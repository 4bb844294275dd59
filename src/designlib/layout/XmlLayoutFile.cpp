#include "designlib/layout/XmlLayoutFile.h"

#include "designlib/TraceLog.h"
#include "platform/numbers/NumberText.h"
#include "platform/serial/TextCodec.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string_view>
#include <utility>

namespace corvantia {

namespace {

constexpr char16_t kLineFeed = u'\n';

constexpr std::u16string_view kDesignOpen = u"<DESIGN>";
constexpr std::u16string_view kDesignClose = u"</DESIGN>";
constexpr std::u16string_view kLetteringOpen = u"<LETTERING>";
constexpr std::u16string_view kLetteringClose = u"</LETTERING>";

bool Holds(std::u16string_view line, std::u16string_view tag)
{
    return line.find(tag) != std::u16string_view::npos;
}

/// The text between the line's first ">" and the first "<" after it; empty when either is missing.
std::u16string ValueOf(std::u16string_view line)
{
    const auto open = line.find(u'>');
    if (open == std::u16string_view::npos)
        return {};
    const auto close = line.find(u'<', open + 1);
    if (close == std::u16string_view::npos)
        return {};
    return std::u16string(line.substr(open + 1, close - open - 1));
}

int IntegerOf(std::u16string_view line)
{
    return LeadingInteger(Utf16ToUtf8(ValueOf(line)));
}

/// The decimal number at the start of the value, as the C library reads one in the C locale; 0 when none.
double DecimalOf(std::u16string_view line)
{
    const std::string text = Utf16ToUtf8(ValueOf(line));
    const char* first = text.data();
    const char* const last = text.data() + text.size();
    while (first != last && (*first == ' ' || (*first >= '\t' && *first <= '\r')))
        ++first;
    if (first != last && *first == '+')
        ++first;
    double value = 0;
    if (std::from_chars(first, last, value).ec != std::errc())
        return 0;
    return value;
}

/// An 8-bit line as text: UTF-8 when it is well-formed UTF-8, as this platform writes text, else one
/// Windows-1252 character per byte.
std::u16string EightBitLine(const std::string& bytes)
{
    if (IsWellFormedUtf8(bytes))
        return Utf8ToUtf16(bytes);
    return Utf8ToUtf16(Cp1252ToUtf8(bytes));
}

/// The lines of one block, viewed in the layout's own lines.
using LineSpan = std::vector<std::u16string_view>;

template <class Field> struct TagField {
    std::u16string_view tag;
    Field field;
};

using DesignReader = void (*)(CLayoutDesign&, std::u16string_view);
using LetteringReader = void (*)(CLayoutLettering&, std::u16string_view);

/// The component tags of a lettering's colour, which is taken only when all three are present.
struct ColourParts {
    std::array<int, 3> value{};
    std::array<bool, 3> seen{};
};

const std::array<TagField<DesignReader>, 9> kDesignElements = {{
    {u"<DESIGNPATH>", [](CLayoutDesign& d, std::u16string_view l) { d.designPath = ValueOf(l); }},
    {u"<SIZEX>", [](CLayoutDesign& d, std::u16string_view l) { d.xScale = DecimalOf(l); }},
    {u"<SIZEY>", [](CLayoutDesign& d, std::u16string_view l) { d.yScale = DecimalOf(l); }},
    {u"<DEG>", [](CLayoutDesign& d, std::u16string_view l) { d.angle = IntegerOf(l); }},
    {u"<HORIENT>", [](CLayoutDesign& d, std::u16string_view l) { d.hMirror = IntegerOf(l); }},
    {u"<VORIENT>", [](CLayoutDesign& d, std::u16string_view l) { d.vMirror = IntegerOf(l); }},
    {u"<XOFF>", [](CLayoutDesign& d, std::u16string_view l) { d.xOffset = DecimalOf(l); }},
    {u"<YOFF>", [](CLayoutDesign& d, std::u16string_view l) { d.yOffset = DecimalOf(l); }},
    {u"<NUM>", [](CLayoutDesign& d, std::u16string_view l) { d.count = IntegerOf(l); }},
}};

const std::array<TagField<LetteringReader>, 15> kLetteringElements = {{
    {u"<ALPTYPE>", [](CLayoutLettering& t, std::u16string_view l) { t.alphabetType = IntegerOf(l); }},
    {u"<ALPNAME>", [](CLayoutLettering& t, std::u16string_view l) { t.alphabetName = ValueOf(l); }},
    {u"<TEXT>", [](CLayoutLettering& t, std::u16string_view l) { t.text = ValueOf(l); }},
    {u"<JUSTIFICATION>", [](CLayoutLettering& t, std::u16string_view l) { t.justification = IntegerOf(l); }},
    {u"<TYPE>", [](CLayoutLettering& t, std::u16string_view l) { t.baselineType = IntegerOf(l); }},
    {u"<ARCRAD>", [](CLayoutLettering& t, std::u16string_view l) { t.arcRadius = DecimalOf(l); }},
    {u"<CCW>", [](CLayoutLettering& t, std::u16string_view l) { t.counterClockwise = IntegerOf(l); }},
    {u"<HEIGHT>", [](CLayoutLettering& t, std::u16string_view l) { t.height = DecimalOf(l); }},
    {u"<ROTANG>", [](CLayoutLettering& t, std::u16string_view l) { t.rotation = IntegerOf(l); }},
    {u"<BOLD>", [](CLayoutLettering& t, std::u16string_view l) { t.bold = IntegerOf(l); }},
    {u"<ITALIC>", [](CLayoutLettering& t, std::u16string_view l) { t.italic = IntegerOf(l); }},
    {u"<XOFFSET>", [](CLayoutLettering& t, std::u16string_view l) { t.xOffset = DecimalOf(l); }},
    {u"<YOFFSET>", [](CLayoutLettering& t, std::u16string_view l) { t.yOffset = DecimalOf(l); }},
    {u"<XSCALE>", [](CLayoutLettering& t, std::u16string_view l) { t.xScale = DecimalOf(l); }},
    {u"<YSCALE>", [](CLayoutLettering& t, std::u16string_view l) { t.yScale = DecimalOf(l); }},
}};

constexpr std::array<std::u16string_view, 3> kColourTags = {u"<COLORR>", u"<COLORG>", u"<COLORB>"};

/// Reads one lettering block's lines; the colour tags come last in the order of tests.
std::unique_ptr<CLayoutLettering> ReadLettering(const LineSpan& lines)
{
    auto lettering = std::make_unique<CLayoutLettering>();
    ColourParts colour;
    for (const std::u16string_view line : lines) {
        const auto element = std::find_if(kLetteringElements.begin(), kLetteringElements.end(),
            [line](const TagField<LetteringReader>& entry) { return Holds(line, entry.tag); });
        if (element != kLetteringElements.end()) {
            element->field(*lettering, line);
            continue;
        }
        for (std::size_t part = 0; part < kColourTags.size(); ++part) {
            if (Holds(line, kColourTags[part])) {
                colour.value[part] = IntegerOf(line) & 0xFF;
                colour.seen[part] = true;
                break;
            }
        }
    }
    if (std::all_of(colour.seen.begin(), colour.seen.end(), [](bool seen) { return seen; }))
        lettering->color = static_cast<std::uint32_t>(colour.value[0] | colour.value[1] << 8 | colour.value[2] << 16);
    return lettering;
}

void ReadDesignElements(CLayoutDesign& design, const LineSpan& lines)
{
    for (const std::u16string_view line : lines) {
        const auto element = std::find_if(kDesignElements.begin(), kDesignElements.end(),
            [line](const TagField<DesignReader>& entry) { return Holds(line, entry.tag); });
        if (element != kDesignElements.end())
            element->field(design, line);
    }
}

/// Each lettering of a block runs from the line after its opening line to the next closing line, or to the end of
/// the block when it has none.
void ReadLetterings(CLayoutDesign& design, const LineSpan& lines)
{
    for (auto open = lines.begin(); open != lines.end(); ++open) {
        if (!Holds(*open, kLetteringOpen))
            continue;
        const auto close = std::find_if(
            std::next(open), lines.end(), [](std::u16string_view line) { return Holds(line, kLetteringClose); });
        design.letterings.push_back(ReadLettering(LineSpan(std::next(open), close)));
    }
}

/// Lines up to the first that holds the tag, that line included or not; all the rest when none does.
LineSpan LinesUpTo(const std::vector<std::u16string>& lines, std::size_t first, std::u16string_view tag, bool included)
{
    LineSpan block;
    for (std::size_t i = first; i < lines.size(); ++i) {
        const bool closing = Holds(lines[i], tag);
        if (!closing || included)
            block.emplace_back(lines[i]);
        if (closing)
            break;
    }
    return block;
}

} // namespace

const CLayoutLettering* CLayoutDesign::GetLettering(int index) const
{
    if (index < 0 || index >= GetLetteringCount())
        return nullptr;
    return letterings[static_cast<std::size_t>(index)].get();
}

void CXmlLayoutFile::SetBuffer(const void* buffer, std::size_t size)
{
    m_buffer = buffer;
    m_bufferSize = size;
}

const CLayoutDesign* CXmlLayoutFile::GetDesign(int index) const
{
    if (index < 0 || index >= GetDesignCount())
        return nullptr;
    return m_designs[static_cast<std::size_t>(index)].get();
}

void CXmlLayoutFile::Parse()
{
    if (m_parsed)
        return;
    m_parsed = true;
    ReadLines();
    ReadTopLevelElements();
    ReadBlocks();
}

void CXmlLayoutFile::ReadLines()
{
    if (m_buffer && m_bufferSize > 0) {
        SplitLines(static_cast<const std::uint8_t*>(m_buffer), m_bufferSize);
        return;
    }
    TraceLog::WriteLine("Open XML File");
    std::ifstream file(m_layoutPath, std::ios::binary);
    if (!file)
        return;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    SplitLines(bytes.data(), bytes.size());
    TraceLog::WriteLine("Close XML File");
}

void CXmlLayoutFile::SplitLines(const std::uint8_t* data, std::size_t size)
{
    TraceLog::WriteLine("Begin Parse XML File");
    const auto store = [this](std::u16string&& line) {
        if (!line.empty())
            m_lines.push_back(std::move(line));
    };
    const bool littleEndian = size >= 2 && data[0] == 0xFF && data[1] == 0xFE;
    const bool bigEndian = size >= 2 && data[0] == 0xFE && data[1] == 0xFF;
    if (littleEndian || bigEndian) {
        std::u16string line;
        for (std::size_t at = 2; at + 1 < size; at += 2) {
            const auto unit
                = static_cast<char16_t>(littleEndian ? data[at] | data[at + 1] << 8 : data[at] << 8 | data[at + 1]);
            if (unit == 0)
                break;
            if (unit == kLineFeed)
                store(std::exchange(line, {}));
            else
                line.push_back(unit);
        }
        store(std::move(line));
    } else {
        std::string line;
        for (std::size_t at = 0; at < size && data[at] != 0; ++at) {
            if (data[at] == '\n')
                store(EightBitLine(std::exchange(line, {})));
            else
                line.push_back(static_cast<char>(data[at]));
        }
        store(EightBitLine(line));
    }
    TraceLog::WriteLine("End Parse XML File");
}

void CXmlLayoutFile::ReadTopLevelElements()
{
    for (const std::u16string& line : m_lines) {
        if (Holds(line, u"<OUTPUTPATH>"))
            m_outputPath = ValueOf(line);
        else if (Holds(line, u"<GENERATEFILES>"))
            m_generateFiles = IntegerOf(line);
        else if (Holds(line, u"<EXPANDEDFILE>"))
            m_expandedFile = IntegerOf(line);
    }
}

void CXmlLayoutFile::ReadBlocks()
{
    int depth = 0;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const std::u16string& line = m_lines[i];
        if (Holds(line, kDesignOpen)) {
            ++depth;
            auto design = std::make_unique<CLayoutDesign>();
            const LineSpan block = LinesUpTo(m_lines, i + 1, kDesignClose, false);
            ReadDesignElements(*design, block);
            ReadLetterings(*design, block);
            m_designs.push_back(std::move(design));
        } else if (depth == 0 && Holds(line, kLetteringOpen)) {
            // A lettering outside every design block is a design of its own, without design elements.
            auto design = std::make_unique<CLayoutDesign>();
            ReadLetterings(*design, LinesUpTo(m_lines, i, kLetteringClose, true));
            m_designs.push_back(std::move(design));
        }
        // A stray closing line has nothing to close.
        if (Holds(line, kDesignClose) && depth > 0)
            --depth;
    }
}

std::u16string CXmlLayoutFile::EscapedText(std::u16string_view text)
{
    // The decoding replaces one reference after another over the whole text, and drops the CDATA end marker
    // last: a marker after every reference and every "]" keeps a decoded character from forming a later
    // reference or marker with what follows it, and the decoding removes the marker again.
    static constexpr std::u16string_view kSeparator = u"]]>";
    std::u16string escaped;
    for (const char16_t c : text) {
        switch (c) {
        case u'&':
            escaped.append(u"&amp;");
            break;
        case u'<':
            escaped.append(u"&lt;");
            break;
        case u'>':
            escaped.append(u"&gt;");
            break;
        case kLineFeed:
            escaped.append(u"&#10;");
            break;
        case u']':
            escaped.push_back(c);
            break;
        default:
            escaped.push_back(c);
            continue;
        }
        escaped.append(kSeparator);
    }
    return escaped;
}

std::u16string CXmlLayoutFile::DecodedText(const CLayoutLettering& lettering)
{
    static constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 8> kReplacements = {{
        {u"&lt;", u"<"},
        {u"&gt;", u">"},
        {u"&#10;", u"\n"},
        {u"&amp;", u"&"},
        {u"&apos;", u"'"},
        {u"&quot;", u"\""},
        {u"<![CDATA[", u""},
        {u"]]>", u""},
    }};
    std::u16string text = lettering.text;
    for (const auto& [from, to] : kReplacements) {
        std::u16string replaced;
        std::size_t at = 0;
        for (auto found = text.find(from); found != std::u16string::npos; found = text.find(from, at)) {
            replaced.append(text, at, found - at).append(to);
            at = found + from.size();
        }
        replaced.append(text, at);
        text = std::move(replaced);
    }
    return text;
}

} // namespace corvantia
