#include "designlib/layout/XmlLayoutFile.h"

#include "designlib/TraceLog.h"
#include "platform/numbers/NumberText.h"
#include "platform/serial/TextCodec.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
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

template <class Field> struct TagField {
    std::u16string_view tag;
    Field field;
};

using DesignReader = void (*)(CLayoutDesign&, std::u16string_view);
using LetteringReader = void (*)(CLayoutLettering&, std::u16string_view);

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

/// The elements of a lettering in the order a line is tested for them; the colour tags come last.
const std::array<TagField<LetteringReader>, 18> kLetteringElements = {{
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
    {u"<COLORR>", nullptr},
    {u"<COLORG>", nullptr},
    {u"<COLORB>", nullptr},
}};
constexpr std::size_t kFirstColourElement = 15;

/// The element of the table that a line holds first, or the table's size when it holds none.
template <class Table> std::size_t FirstElementOf(const Table& table, std::u16string_view line)
{
    const auto found
        = std::find_if(table.begin(), table.end(), [line](const auto& entry) { return Holds(line, entry.tag); });
    return static_cast<std::size_t>(found - table.begin());
}

/// The characters of the lines that the blocks have read so far, and one for each block. Blocks that overlap (when
/// their closing lines are missing) would otherwise read their lines again without bound; a layout whose blocks
/// are closed reads each line once and spends less than twice its own characters.
class ReadBudget {
public:
    explicit ReadBudget(const std::vector<std::u16string>& lines)
    {
        for (const std::u16string& line : lines)
            m_left += line.size();
        m_left = kFactor * m_left + kFloor;
    }

    /// Takes the cost of what is read; false once the layout has spent all it may.
    bool Spend(std::size_t cost)
    {
        if (cost > m_left)
            return false;
        m_left -= cost;
        return true;
    }

private:
    static constexpr std::size_t kFactor = 4;
    static constexpr std::size_t kFloor = 1 << 16;
    std::size_t m_left = 0;
};

/// The lines of the layout with what each holds, found once per line, so that blocks that overlap (when their
/// closing lines are missing) are read without going through their lines once per block.
class LineIndex {
public:
    explicit LineIndex(const std::vector<std::u16string>& lines)
        : m_lines(lines), m_designLines(kDesignElements.size()), m_letteringLines(kLetteringElements.size())
    {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::u16string_view line = lines[i];
            if (const std::size_t e = FirstElementOf(kDesignElements, line); e < kDesignElements.size())
                m_designLines[e].push_back(i);
            if (const std::size_t e = FirstElementOf(kLetteringElements, line); e < kLetteringElements.size())
                m_letteringLines[e].push_back(i);
            if (Holds(line, kLetteringOpen))
                m_letteringOpens.push_back(i);
        }
        m_nextDesignClose = NextLinesHolding(kDesignClose);
        m_nextLetteringClose = NextLinesHolding(kLetteringClose);
    }

    /// The first line from `from` on that closes a design or a lettering block; the line count when none does.
    std::size_t NextDesignClose(std::size_t from) const { return m_nextDesignClose[from]; }
    std::size_t NextLetteringClose(std::size_t from) const { return m_nextLetteringClose[from]; }

    /// The lines in [first, end) that open a lettering block, in order.
    std::span<const std::size_t> LetteringOpens(std::size_t first, std::size_t end) const
    {
        const auto from = std::lower_bound(m_letteringOpens.begin(), m_letteringOpens.end(), first);
        const auto to = std::lower_bound(from, m_letteringOpens.end(), end);
        return {from, to};
    }

    /// The design elements of the lines [first, end): of each element the last line that holds it first. False
    /// when the budget is spent.
    bool ReadDesign(CLayoutDesign& design, std::size_t first, std::size_t end, ReadBudget& budget) const
    {
        if (!budget.Spend(1))
            return false;
        for (std::size_t e = 0; e < kDesignElements.size(); ++e) {
            const auto line = LastIn(m_designLines[e], first, end);
            if (!line)
                continue;
            if (!budget.Spend(m_lines[*line].size()))
                return false;
            kDesignElements[e].field(design, m_lines[*line]);
        }
        return true;
    }

    /// A lettering of the lines [first, end), whose colour is taken only when all three components are given;
    /// null when the budget is spent.
    std::unique_ptr<CLayoutLettering> ReadLettering(std::size_t first, std::size_t end, ReadBudget& budget) const
    {
        if (!budget.Spend(1))
            return nullptr;
        std::array<std::optional<std::size_t>, kLetteringElements.size()> lines;
        for (std::size_t e = 0; e < lines.size(); ++e) {
            lines[e] = LastIn(m_letteringLines[e], first, end);
            if (lines[e] && !budget.Spend(m_lines[*lines[e]].size()))
                return nullptr;
        }
        auto lettering = std::make_unique<CLayoutLettering>();
        for (std::size_t e = 0; e < kFirstColourElement; ++e)
            if (lines[e])
                kLetteringElements[e].field(*lettering, m_lines[*lines[e]]);
        const auto colours = std::span(lines).subspan(kFirstColourElement);
        if (std::all_of(colours.begin(), colours.end(), [](const auto& line) { return line.has_value(); })) {
            std::uint32_t colour = 0;
            for (std::size_t part = 0; part < colours.size(); ++part)
                colour |= static_cast<std::uint32_t>(IntegerOf(m_lines[*colours[part]]) & 0xFF) << (8 * part);
            lettering->color = colour;
        }
        return lettering;
    }

private:
    std::vector<std::size_t> NextLinesHolding(std::u16string_view tag) const
    {
        std::vector<std::size_t> next(m_lines.size() + 1, m_lines.size());
        for (std::size_t i = m_lines.size(); i-- > 0;)
            next[i] = Holds(m_lines[i], tag) ? i : next[i + 1];
        return next;
    }

    static std::optional<std::size_t> LastIn(const std::vector<std::size_t>& lines, std::size_t first, std::size_t end)
    {
        const auto after = std::lower_bound(lines.begin(), lines.end(), end);
        if (after == lines.begin() || *std::prev(after) < first)
            return std::nullopt;
        return *std::prev(after);
    }

    const std::vector<std::u16string>& m_lines;
    std::vector<std::vector<std::size_t>> m_designLines;
    std::vector<std::vector<std::size_t>> m_letteringLines;
    std::vector<std::size_t> m_letteringOpens;
    std::vector<std::size_t> m_nextDesignClose;
    std::vector<std::size_t> m_nextLetteringClose;
};

/// Adds the letterings opened in the lines [first, end) to the design; each runs from the line after its
/// opening line to the next closing line, or to `end` when there is none before it. False once the budget is
/// spent.
bool ReadLetterings(
    CLayoutDesign& design, const LineIndex& index, std::size_t first, std::size_t end, ReadBudget& budget)
{
    for (const std::size_t open : index.LetteringOpens(first, end)) {
        auto lettering = index.ReadLettering(open + 1, std::min(index.NextLetteringClose(open + 1), end), budget);
        if (!lettering)
            return false;
        design.letterings.push_back(std::move(lettering));
    }
    return true;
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
    const LineIndex index(m_lines);
    ReadBudget budget(m_lines);
    int depth = 0;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const std::u16string& line = m_lines[i];
        bool read = true;
        if (Holds(line, kDesignOpen)) {
            ++depth;
            auto design = std::make_unique<CLayoutDesign>();
            const std::size_t end = index.NextDesignClose(i + 1);
            read = index.ReadDesign(*design, i + 1, end, budget) && ReadLetterings(*design, index, i + 1, end, budget);
            m_designs.push_back(std::move(design));
        } else if (depth == 0 && Holds(line, kLetteringOpen)) {
            // A lettering outside every design block is a design of its own, without design elements; its block
            // takes its closing line too.
            auto design = std::make_unique<CLayoutDesign>();
            const std::size_t close = index.NextLetteringClose(i);
            read = budget.Spend(1) && ReadLetterings(*design, index, i, std::min(close + 1, m_lines.size()), budget);
            m_designs.push_back(std::move(design));
        }
        if (!read)
            return;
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
