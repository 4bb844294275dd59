/*
 * Decodes an XML buffer to UTF-8, lets pugixml parse it in place and turns the result into a flat
 * array of nodes with a cursor. ObjectBegin, BeginFirstChild and NextElement move the cursor down,
 * ObjectEnd moves it up, and the Read methods convert the text under it, or an attribute's value
 * between AttributeBegin and AttributeEnd. Names and texts are views into strings that the tree
 * owns. After a parse failure the tree is there but has no root, so later calls find nothing and
 * need no null check.
 */
#include "archive/xml/XmlReadArchive.h"
#include "archive/xml/XmlNames.h"

#include "archive/XObject.h"
#include "archive/encoding/Base64.h"
#include "platform/numbers/Rounding.h"
#include "platform/serial/TextCodec.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <vector>

namespace corvantia {

namespace {

constexpr int NoNode = -1;
// Given for an element without a name, because an empty string from BeginFirstChild or NextElement
// means that no element was entered.
const std::string NullName = "*NULL*";

/// The document's text as UTF-8, decoded by its byte-order mark or the hint.
std::string DecodeDocument(const std::uint8_t* bytes, std::size_t count, int hint)
{
    // Takes code units up to the first zero one; an odd last byte forms no unit and is left out.
    // Big-endian bytes 00 41 and little-endian bytes 41 00 both give 0x0041.
    const auto utf16 = [&](std::size_t start, bool bigEndian) {
        std::u16string units;
        for (std::size_t i = start; i + 1 < count; i += 2) {
            const auto unit
                = static_cast<char16_t>(bigEndian ? (bytes[i] << 8) | bytes[i + 1] : bytes[i] | (bytes[i + 1] << 8));
            if (unit == 0)
                break;
            units.push_back(unit);
        }
        return Utf16ToUtf8(units);
    };
    const auto utf8 = [&](std::size_t start) {
        const std::string_view text(reinterpret_cast<const char*>(bytes) + start, count - start);
        const std::string_view body = text.substr(0, text.find('\0'));
        // Well-formed text decodes to itself; other text ends at its first malformed byte.
        return IsWellFormedUtf8(body) ? std::string(body) : Utf16ToUtf8(Utf8ToUtf16(body));
    };
    // The marks are tested before the hint, so a marked document is decoded by its mark whatever
    // the hint says.
    if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return utf16(2, false);
    if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
        return utf16(2, true);
    if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return utf8(3);
    if (hint == XmlEncodingHint::Utf16)
        return utf16(0, false);
    if (hint == XmlEncodingHint::Utf8)
        return utf8(0);
    const std::string_view text(reinterpret_cast<const char*>(bytes), count);
    return Cp1252ToUtf8(text.substr(0, text.find('\0')));
}

} // namespace

// Nodes refer to each other by index, not by pointer, because the array may move while Build
// appends to it. The source text must stay unchanged after parsing, since names and values point
// into it.
struct CXmlReadArchive::Tree {
    /// One element. Its texts lie in the parsed document; the children of an element are consecutive nodes.
    struct Node {
        std::string_view name;
        std::string_view text;
        std::uint32_t firstAttribute = 0;
        std::uint32_t attributeCount = 0;
        int parent = NoNode;
        int firstChild = NoNode;
        int childCount = 0;
        // Set by ObjectBegin and read by the scan in NextToEnter. BeginFirstChild and NextElement
        // leave it alone, so walking the children does not use them up for lookups by name.
        bool visited = false;
    };

    /// The children of an element with many, by name, and how many of each ObjectBegin has entered.
    struct NameIndex {
        std::unordered_map<std::string_view, std::vector<int>> childrenByName;
        std::unordered_map<std::string_view, std::size_t> entered;
    };
    /// Elements with more children than this find them by name through an index.
    static constexpr int ScannedChildren = 16;
    /// An element takes at least this many bytes of text, as `<a/>` and its line end do.
    static constexpr std::size_t BytesPerElement = 16;

    /// The document's text, which the parsed document holds its names and values in.
    std::string source;
    pugi::xml_document document;
    std::vector<Node> nodes;
    std::vector<std::pair<std::string_view, std::string_view>> attributes;
    /// Texts made of several pieces (text around comments, CDATA sections), joined.
    std::deque<std::string> joinedTexts;
    std::unordered_map<int, NameIndex> indexes;
    int root = NoNode;
    int current = NoNode;
    // The element last left, or entered by BeginFirstChild or NextElement; NextElement goes on
    // from its next sibling.
    int lastVisited = NoNode;

    /// False when elements nest deeper than the reader allows; the tree is then left incomplete.
    bool Build(const pugi::xml_node& top, std::size_t textSize)
    {
        // An explicit stack of elements whose children are still to be added, so that nesting
        // costs heap memory and not call stack.
        struct Pending {
            pugi::xml_node source;
            int index;
            int depth;
        };
        nodes.reserve(textSize / BytesPerElement + 1);
        root = Add(top, NoNode);
        std::vector<Pending> pending{{top, root, 1}};
        while (!pending.empty()) {
            const auto [source, index, depth] = pending.back();
            pending.pop_back();
            // All text pieces of an element are added within this one loop, which is why AddText
            // may append to the last joined string.
            int pieces = 0;
            for (pugi::xml_node child = source.first_child(); child; child = child.next_sibling()) {
                const pugi::xml_node_type type = child.type();
                if (type == pugi::node_pcdata || type == pugi::node_cdata) {
                    AddText(index, child.value(), pieces++);
                    continue;
                }
                if (type != pugi::node_element)
                    continue;
                // The root has depth 1, so an element at level 512 is accepted and a child element
                // of it is refused.
                if (depth == MaxDepth)
                    return false;
                const int made = Add(child, index);
                // Looked up only after Add, which may reallocate the array and would leave an
                // earlier reference dangling.
                Node& parent = At(index);
                if (parent.childCount++ == 0)
                    parent.firstChild = made;
                // The child's own children wait until all its siblings are added, which keeps
                // siblings consecutive. For a root with a and b, where b holds c, the order is
                // root 0, a 1, b 2, c 3.
                pending.push_back({child, made, depth + 1});
            }
        }
        return true;
    }

    int Add(const pugi::xml_node& source, int parent)
    {
        Node node;
        node.name = source.name();
        node.parent = parent;
        node.firstAttribute = static_cast<std::uint32_t>(attributes.size());
        for (pugi::xml_attribute a = source.first_attribute(); a; a = a.next_attribute())
            attributes.emplace_back(a.name(), a.value());
        node.attributeCount = static_cast<std::uint32_t>(attributes.size()) - node.firstAttribute;
        nodes.push_back(node);
        return static_cast<int>(nodes.size() - 1);
    }

    /// The text of an element is all its pieces of text in order.
    void AddText(int index, std::string_view piece, int earlierPieces)
    {
        Node& node = At(index);
        // A single piece stays a view into the document. For "a", a comment and "b", the second
        // piece starts a joined string from "a" and makes it "ab".
        if (earlierPieces == 0) {
            node.text = piece;
            return;
        }
        if (earlierPieces == 1)
            joinedTexts.emplace_back(node.text);
        joinedTexts.back() += piece;
        // Appending may move the characters, so the view is taken anew. Strings joined earlier
        // keep their place, because a deque does not move its elements when it grows at the end.
        node.text = joinedTexts.back();
    }

    /// The next sibling of a child, or NoNode after the last.
    int NextSibling(int index) const
    {
        const Node& node = At(index);
        if (node.parent == NoNode)
            return NoNode;
        const Node& parent = At(node.parent);
        return index + 1 < parent.firstChild + parent.childCount ? index + 1 : NoNode;
    }

    /// The child of that name that ObjectBegin enters next: the first after the last one it entered, by document
    /// order. NoNode when every one has been entered since the last reset.
    int NextToEnter(int index, std::string_view name)
    {
        const Node& node = At(index);
        // The number of children is fixed after Build, so a parent is always handled by the same
        // one of the two ways, and their separate records never mix.
        if (node.childCount > ScannedChildren)
            return NextToEnterByIndex(index, name);
        const int end = node.firstChild + node.childCount;
        int next = NoNode;
        for (int child = node.firstChild; child != NoNode && child < end; ++child) {
            if (At(child).name != name)
                continue;
            // A visited child discards any candidate before it, so the search resumes behind the
            // last one entered. With children a, b, a, a and the first a visited, the third child
            // is returned.
            if (At(child).visited)
                next = NoNode;
            else if (next == NoNode)
                next = child;
        }
        return next;
    }

    // Finding a child here also counts it as entered, unlike the scan, so this must run once per
    // entry, as it does in ObjectBegin.
    int NextToEnterByIndex(int index, std::string_view name)
    {
        const Node& node = At(index);
        auto [where, made] = indexes.try_emplace(index);
        NameIndex& names = where->second;
        if (made) {
            for (int child = node.firstChild; child < node.firstChild + node.childCount; ++child)
                names.childrenByName[At(child).name].push_back(child);
        }
        const auto list = names.childrenByName.find(name);
        if (list == names.childrenByName.end())
            return NoNode;
        // Keyed with the stored name, which lives as long as the document. The name passed in may
        // view a temporary string, as it does from ObjectBegin, and would dangle in the map.
        std::size_t& entered = names.entered[list->first];
        // The count doubles as the position of the next child: after two entries, list->second[2]
        // is the third child of that name.
        return entered < list->second.size() ? list->second[entered++] : NoNode;
    }

    /// Makes every child enterable again.
    void ResetChildren(int index)
    {
        const Node& node = At(index);
        for (int child = node.firstChild; child != NoNode && child < node.firstChild + node.childCount; ++child)
            At(child).visited = false;
        if (const auto where = indexes.find(index); where != indexes.end())
            where->second.entered.clear();
    }

    Node& At(int index) { return nodes[static_cast<std::size_t>(index)]; }
    const Node& At(int index) const { return nodes[static_cast<std::size_t>(index)]; }

    std::string NameOf(int index) const { return At(index).name.empty() ? NullName : std::string(At(index).name); }
};

CXmlReadArchive::CXmlReadArchive(const void* bytes, std::size_t count, int encodingHint)
    : CXArchive(false), m_tree(std::make_unique<Tree>())
{
    std::string& text = m_tree->source;
    text = DecodeDocument(static_cast<const std::uint8_t*>(bytes), count, encodingHint);
    // A value of white space alone is the element's only child and stays; the indentation between child elements
    // has siblings and is dropped.
    constexpr unsigned ParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_ws_pcdata_single;
    // Line ends inside values stay as written, because parse_eol and parse_wconv_attribute are not
    // among the options.
    pugi::xml_document& document = m_tree->document;
    const pugi::xml_parse_result parsed
        = document.load_buffer_inplace(text.data(), text.size(), ParseOptions, pugi::encoding_utf8);
    if (!parsed) {
        m_parseError = parsed.description();
        return;
    }
    if (const pugi::xml_node top = document.first_child().type() == pugi::node_element
            ? document.first_child()
            : document.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; })) {
        if (!m_tree->Build(top, text.size())) {
            // Objects read themselves level by level: a document this deep could exhaust the stack.
            m_parseError = "elements are nested too deeply";
            // An empty tree replaces the incomplete one, so the root is NoNode again and m_tree
            // still points to a tree.
            m_tree = std::make_unique<Tree>();
        }
    }
}

CXmlReadArchive::~CXmlReadArchive() = default;

bool CXmlReadArchive::OpenFile(const std::string&)
{
    return false;
}

std::u16string CXmlReadArchive::UTF8ToUnicode(const std::uint8_t* bytes, std::size_t count)
{
    return Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes), count));
}

// Enters the root when nothing is entered yet, otherwise the next child of that name. On false the
// cursor has not moved, so the caller must not call ObjectEnd, which would leave the enclosing
// element.
bool CXmlReadArchive::ObjectBegin(std::string_view key)
{
    const std::string name = XmlElementName(key);
    Tree& t = *m_tree;
    if (t.current == NoNode) {
        if (t.root == NoNode || t.At(t.root).name != name)
            return false;
        t.current = t.root;
        return true;
    }
    const int child = t.NextToEnter(t.current, name);
    if (child == NoNode)
        return false;
    t.At(child).visited = true;
    t.current = child;
    return true;
}

// Noting the element being left lets NextElement go on behind it, whichever method entered it.
// Leaving the root sets the cursor to NoNode, after which the root can be entered again.
void CXmlReadArchive::ObjectEnd()
{
    Tree& t = *m_tree;
    if (t.current == NoNode)
        return;
    t.lastVisited = t.current;
    t.current = t.At(t.current).parent;
}

// Lets ObjectBegin find the current element's children from the first again, for a second reading;
// the place where NextElement goes on is not changed.
void CXmlReadArchive::ResetCurrIter()
{
    Tree& t = *m_tree;
    if (t.current != NoNode)
        t.ResetChildren(t.current);
}

std::string CXmlReadArchive::BeginFirstChild()
{
    Tree& t = *m_tree;
    if (t.current == NoNode) {
        if (t.root == NoNode)
            return {};
        t.current = t.lastVisited = t.root;
        return t.NameOf(t.root);
    }
    const Tree::Node& node = t.At(t.current);
    if (node.childCount == 0)
        return {};
    t.current = t.lastVisited = node.firstChild;
    return t.NameOf(t.current);
}

// Enters a child of the current element, so ObjectEnd must come between two siblings. In a root
// with a and b, BeginFirstChild enters a, ObjectEnd returns to the root and NextElement enters b.
// Without that ObjectEnd, the call would look among the children of a.
std::string CXmlReadArchive::NextElement()
{
    Tree& t = *m_tree;
    if (t.current == NoNode)
        return {};
    const Tree::Node& node = t.At(t.current);
    int next = NoNode;
    // The last visited element counts only if it is a child of the current one; otherwise the walk
    // starts at the first child.
    if (t.lastVisited != NoNode && t.At(t.lastVisited).parent == t.current)
        next = t.NextSibling(t.lastVisited);
    else if (node.childCount > 0)
        next = node.firstChild;
    if (next == NoNode)
        return {};
    t.current = t.lastVisited = next;
    return t.NameOf(next);
}

int CXmlReadArchive::GetCurrentChildrenCount()
{
    const Tree& t = *m_tree;
    return t.current == NoNode ? 0 : t.At(t.current).childCount;
}

// Names are compared as given, without the underscore that element names may get. A failed call
// leaves an earlier selection in place.
bool CXmlReadArchive::AttributeBegin(std::string_view name)
{
    const Tree& t = *m_tree;
    if (t.current == NoNode)
        return false;
    const Tree::Node& node = t.At(t.current);
    for (std::uint32_t a = node.firstAttribute; a < node.firstAttribute + node.attributeCount; ++a) {
        const auto& [key, value] = t.attributes[a];
        if (key == name && !value.empty()) {
            m_selectedAttribute = value;
            m_hasSelectedAttribute = true;
            return true;
        }
    }
    return false;
}

void CXmlReadArchive::AttributeEnd()
{
    m_selectedAttribute = {};
    m_hasSelectedAttribute = false;
}

// Null means that no element is entered, while an element without text gives an empty view.
// Reading a string succeeds on the empty view; ReadNumber fails on both.
const std::string_view* CXmlReadArchive::CurrentText() const
{
    if (m_hasSelectedAttribute)
        return &m_selectedAttribute;
    const Tree& t = *m_tree;
    return t.current == NoNode ? nullptr : &t.At(t.current).text;
}

// Without text this fails before number is touched, so a default that the caller put there
// survives.
bool CXmlReadArchive::ReadNumber(double& number) const
{
    const std::string_view* text = CurrentText();
    if (!text || text->empty())
        return false;
    // A leading number is taken, as the C library reads one; text without a number reads as 0.
    const char* begin = text->data();
    const char* end = begin + text->size();
    while (begin != end && (*begin == ' ' || *begin == '\t' || *begin == '\r' || *begin == '\n'))
        ++begin;
    // from_chars accepts neither leading white space nor a plus sign, so both are skipped by hand.
    if (begin != end && *begin == '+')
        ++begin;
    number = 0;
    // Stops at the first character that does not fit and leaves number at 0 if there is none to
    // read: "12.5mm" gives 12.5 and "mm" gives 0.
    std::from_chars(begin, end, number, std::chars_format::general);
    return true;
}

template <class T> bool CXmlReadArchive::ReadWhole(T& value)
{
    double number = 0;
    if (!ReadNumber(number))
        return false;
    // Double holds every 32-bit integer exactly. The cast also undoes the signed form in which the
    // store archive prints unsigned values: -1 read into an unsigned int becomes 4294967295.
    value = static_cast<T>(RoundToInt64(number));
    return true;
}

bool CXmlReadArchive::Read(unsigned char& value)
{
    return ReadWhole(value);
}
// The text is taken as a number here too: "65" gives the character A, while "A" gives 0.
bool CXmlReadArchive::Read(char& value)
{
    return ReadWhole(value);
}
bool CXmlReadArchive::Read(short& value)
{
    return ReadWhole(value);
}
bool CXmlReadArchive::Read(unsigned short& value)
{
    return ReadWhole(value);
}
bool CXmlReadArchive::Read(unsigned int& value)
{
    return ReadWhole(value);
}
bool CXmlReadArchive::Read(int& value)
{
    return ReadWhole(value);
}

bool CXmlReadArchive::Read(float& value)
{
    double number = 0;
    if (!ReadNumber(number))
        return false;
    value = static_cast<float>(number);
    return true;
}

bool CXmlReadArchive::Read(double& value)
{
    return ReadNumber(value);
}

bool CXmlReadArchive::Read(std::string& text)
{
    const std::string_view* current = CurrentText();
    if (!current)
        return false;
    text = *current;
    return true;
}

bool CXmlReadArchive::Read(CXObject& object)
{
    object.Serialize(*this);
    return true;
}

// Reads only into an object that exists already; for a null pointer none is created.
bool CXmlReadArchive::Read(CXObject*& object)
{
    return object ? Read(*object) : false;
}

// Works in two steps: with null bytes it gives the count from the Size attribute, and with a
// buffer it decodes the current text.
bool CXmlReadArchive::ReadBin(void* bytes, std::size_t& count)
{
    if (!bytes) {
        int size = 0;
        if (!Attribute("Size", size) || size < 0)
            return false;
        count = static_cast<std::size_t>(size);
        return true;
    }
    const std::string_view* text = CurrentText();
    if (!text || text->empty())
        return false;
    std::string lowBytes;
    lowBytes.reserve(text->size());
    // The decoder gets bytes, so each unit is cut to its low one; Base64 characters are ASCII and
    // pass unchanged.
    for (const char16_t unit : Utf8ToUtf16(*text))
        lowBytes.push_back(static_cast<char>(unit & 0xFF));
    CBase64Decoder decoder;
    decoder.Decode(lowBytes, static_cast<std::uint8_t*>(bytes), count);
    return true;
}

std::size_t CXmlReadArchive::AvailableBinBytes()
{
    const std::string_view* text = CurrentText();
    // An upper bound: four Base64 characters hold three bytes, and the extra 3 covers an
    // incomplete last group. Ten characters give 10 / 4 * 3 + 3 = 9.
    return text ? text->size() / 4 * 3 + 3 : 0;
}

} // namespace corvantia
