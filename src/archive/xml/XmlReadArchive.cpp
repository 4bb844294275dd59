#include "archive/xml/XmlReadArchive.h"

#include "archive/XObject.h"
#include "archive/encoding/Base64.h"
#include "platform/numbers/Rounding.h"
#include "platform/serial/TextCodec.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace corvantia {

namespace {

constexpr int NoNode = -1;
const std::string NullName = "*NULL*";

/// The document's text as UTF-8, decoded by its byte-order mark or the hint.
std::string DecodeDocument(const std::uint8_t* bytes, std::size_t count, int hint)
{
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
        return Utf16ToUtf8(Utf8ToUtf16(text.substr(0, text.find('\0'))));
    };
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

struct CXmlReadArchive::Tree {
    struct Node {
        std::string name;
        std::string text;
        std::vector<std::pair<std::string, std::string>> attributes;
        std::vector<int> children;
        int parent = NoNode;
        int nextSibling = NoNode;
        bool visited = false;
        /// The child of each name that ObjectBegin enters next.
        std::unordered_map<std::string, int> nextByName;
    };

    std::vector<Node> nodes;
    int root = NoNode;
    int current = NoNode;
    int lastVisited = NoNode;

    /// False when elements nest deeper than the reader allows; the tree is then left incomplete.
    bool Build(const pugi::xml_node& top)
    {
        struct Pending {
            pugi::xml_node source;
            int index;
            int depth;
        };
        root = Add(top, NoNode);
        std::vector<Pending> pending{{top, root, 1}};
        while (!pending.empty()) {
            const auto [source, index, depth] = pending.back();
            pending.pop_back();
            int previous = NoNode;
            for (pugi::xml_node child = source.first_child(); child; child = child.next_sibling()) {
                if (child.type() != pugi::node_element)
                    continue;
                if (depth == MaxDepth)
                    return false;
                const int made = Add(child, index);
                nodes[static_cast<std::size_t>(index)].children.push_back(made);
                if (previous != NoNode)
                    nodes[static_cast<std::size_t>(previous)].nextSibling = made;
                previous = made;
                pending.push_back({child, made, depth + 1});
            }
            IndexNames(nodes[static_cast<std::size_t>(index)]);
        }
        return true;
    }

    int Add(const pugi::xml_node& source, int parent)
    {
        Node node;
        node.name = source.name();
        node.parent = parent;
        for (pugi::xml_node part = source.first_child(); part; part = part.next_sibling()) {
            if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata)
                node.text += part.value();
        }
        for (pugi::xml_attribute a = source.first_attribute(); a; a = a.next_attribute())
            node.attributes.emplace_back(a.name(), a.value());
        nodes.push_back(std::move(node));
        return static_cast<int>(nodes.size() - 1);
    }

    void IndexNames(Node& node)
    {
        node.nextByName.clear();
        for (const int child : node.children) {
            nodes[static_cast<std::size_t>(child)].visited = false;
            node.nextByName.emplace(nodes[static_cast<std::size_t>(child)].name, child);
        }
    }

    Node& At(int index) { return nodes[static_cast<std::size_t>(index)]; }
    const Node& At(int index) const { return nodes[static_cast<std::size_t>(index)]; }

    std::string NameOf(int index) const { return At(index).name.empty() ? NullName : At(index).name; }
};

CXmlReadArchive::CXmlReadArchive(const void* bytes, std::size_t count, int encodingHint)
    : CXArchive(false), m_tree(std::make_unique<Tree>())
{
    const std::string text = DecodeDocument(static_cast<const std::uint8_t*>(bytes), count, encodingHint);
    // A value of white space alone is the element's only child and stays; the indentation between child elements
    // has siblings and is dropped.
    constexpr unsigned ParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_ws_pcdata_single;
    pugi::xml_document document;
    const pugi::xml_parse_result parsed
        = document.load_buffer(text.data(), text.size(), ParseOptions, pugi::encoding_utf8);
    if (!parsed) {
        m_parseError = parsed.description();
        return;
    }
    if (const pugi::xml_node top = document.first_child().type() == pugi::node_element
            ? document.first_child()
            : document.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; })) {
        if (!m_tree->Build(top)) {
            // Objects read themselves level by level: a document this deep could exhaust the stack.
            m_parseError = "elements are nested too deeply";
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

bool CXmlReadArchive::ObjectBegin(std::string_view name)
{
    Tree& t = *m_tree;
    if (t.current == NoNode) {
        if (t.root == NoNode || t.At(t.root).name != name)
            return false;
        t.current = t.root;
        return true;
    }
    Tree::Node& node = t.At(t.current);
    const auto entry = node.nextByName.find(std::string(name));
    if (entry == node.nextByName.end())
        return false;
    int child = entry->second;
    if (t.At(child).visited) {
        child = t.At(child).nextSibling;
        while (child != NoNode && t.At(child).name != name)
            child = t.At(child).nextSibling;
        if (child == NoNode) {
            node.nextByName.erase(entry);
            return false;
        }
        entry->second = child;
    }
    t.At(child).visited = true;
    t.current = child;
    return true;
}

void CXmlReadArchive::ObjectEnd()
{
    Tree& t = *m_tree;
    if (t.current == NoNode)
        return;
    t.lastVisited = t.current;
    t.current = t.At(t.current).parent;
}

void CXmlReadArchive::ResetCurrIter()
{
    Tree& t = *m_tree;
    if (t.current != NoNode)
        t.IndexNames(t.At(t.current));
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
    if (node.children.empty())
        return {};
    t.current = t.lastVisited = node.children.front();
    return t.NameOf(t.current);
}

std::string CXmlReadArchive::NextElement()
{
    Tree& t = *m_tree;
    if (t.current == NoNode)
        return {};
    const Tree::Node& node = t.At(t.current);
    int next = NoNode;
    if (t.lastVisited != NoNode && t.At(t.lastVisited).parent == t.current)
        next = t.At(t.lastVisited).nextSibling;
    else if (!node.children.empty())
        next = node.children.front();
    if (next == NoNode)
        return {};
    t.current = t.lastVisited = next;
    return t.NameOf(next);
}

int CXmlReadArchive::GetCurrentChildrenCount()
{
    const Tree& t = *m_tree;
    return t.current == NoNode ? 0 : static_cast<int>(t.At(t.current).children.size());
}

bool CXmlReadArchive::AttributeBegin(std::string_view name)
{
    const Tree& t = *m_tree;
    if (t.current == NoNode)
        return false;
    for (const auto& [key, value] : t.At(t.current).attributes) {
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
    m_selectedAttribute.clear();
    m_hasSelectedAttribute = false;
}

const std::string* CXmlReadArchive::CurrentText() const
{
    if (m_hasSelectedAttribute)
        return &m_selectedAttribute;
    const Tree& t = *m_tree;
    return t.current == NoNode ? nullptr : &t.At(t.current).text;
}

bool CXmlReadArchive::ReadNumber(double& number) const
{
    const std::string* text = CurrentText();
    if (!text || text->empty())
        return false;
    // A leading number is taken, as the C library reads one; text without a number reads as 0.
    const char* begin = text->data();
    const char* end = begin + text->size();
    while (begin != end && (*begin == ' ' || *begin == '\t' || *begin == '\r' || *begin == '\n'))
        ++begin;
    if (begin != end && *begin == '+')
        ++begin;
    number = 0;
    std::from_chars(begin, end, number, std::chars_format::general);
    return true;
}

template <class T> bool CXmlReadArchive::ReadWhole(T& value)
{
    double number = 0;
    if (!ReadNumber(number))
        return false;
    value = static_cast<T>(RoundToInt64(number));
    return true;
}

bool CXmlReadArchive::Read(unsigned char& value)
{
    return ReadWhole(value);
}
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
    const std::string* current = CurrentText();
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

bool CXmlReadArchive::Read(CXObject*& object)
{
    return object ? Read(*object) : false;
}

bool CXmlReadArchive::ReadBin(void* bytes, std::size_t& count)
{
    if (!bytes) {
        int size = 0;
        if (!Attribute("Size", size) || size < 0)
            return false;
        count = static_cast<std::size_t>(size);
        return true;
    }
    const std::string* text = CurrentText();
    if (!text || text->empty())
        return false;
    std::string lowBytes;
    lowBytes.reserve(text->size());
    for (const char16_t unit : Utf8ToUtf16(*text))
        lowBytes.push_back(static_cast<char>(unit & 0xFF));
    CBase64Decoder decoder;
    decoder.Decode(lowBytes, static_cast<std::uint8_t*>(bytes), count);
    return true;
}

std::size_t CXmlReadArchive::AvailableBinBytes()
{
    const std::string* text = CurrentText();
    return text ? text->size() / 4 * 3 + 3 : 0;
}

} // namespace corvantia
