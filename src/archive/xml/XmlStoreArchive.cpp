/*
 * Builds an XML document in memory and hands it to the target archive in one go when Finalize
 * runs, at the latest in the destructor. Start tags are written late: ObjectBegin only notes the
 * name, FlushStartTag writes it once something follows, and the closing bracket waits for a value
 * or a child. This leaves room for attributes and lets ObjectEnd choose between a short tag, an
 * end tag and no output.
 */
#include "archive/xml/XmlStoreArchive.h"
#include "archive/xml/XmlNames.h"

#include "archive/XObject.h"
#include "archive/encoding/Base64.h"
#include "platform/serial/Archive.h"
#include "platform/serial/TextCodec.h"

#include <charconv>
#include <cmath>

namespace corvantia {

namespace {

constexpr std::string_view LineEnd = "\r\n";
// Makes CXmlReadArchive decode the text as UTF-8 whatever its hint.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view Declaration = "<?xml version=\"1.0\"?>\r\n";
constexpr int SignificantDigits = 6;
constexpr double Thousandths = 1000.0;

/// A text as the document can hold it: up to its first NUL, as the other archives keep texts, and with a byte that is
/// no UTF-8 replaced by U+FFFD. Either would otherwise end the reader's document there and lose all that follows.
std::string StorableText(std::string_view text)
{
    return WellFormedUtf8(text.substr(0, text.find('\0')));
}

} // namespace

CXmlStoreArchive::CXmlStoreArchive(CArchive* target, bool indent) : CXArchive(true), m_target(target), m_indent(indent)
{
}

CXmlStoreArchive::~CXmlStoreArchive()
{
    try {
        Finalize();
    } catch (...) {
        // A destructor cannot report; callers that care call Finalize themselves.
    }
}

void CXmlStoreArchive::Cancel()
{
    // With this flag false, Finalize returns before it touches the target, also when the
    // destructor calls it.
    m_hasText = false;
    m_text.clear();
    m_text.shrink_to_fit();
}

bool CXmlStoreArchive::OpenFile(const std::string&)
{
    return true;
}

bool CXmlStoreArchive::WriteHeader(const std::string& header)
{
    Put(header);
    return true;
}

bool CXmlStoreArchive::WriteHeader()
{
    Put(Declaration);
    return true;
}

// Quotes need escaping only between the quotes of an attribute. Going byte by byte is enough,
// because no byte of a multi-byte UTF-8 character equals one of these ASCII characters.
void CXmlStoreArchive::PutEscaped(std::string_view text)
{
    for (const char c : StorableText(text)) {
        switch (c) {
        case '&':
            Put("&amp;");
            break;
        case '<':
            Put("&lt;");
            break;
        case '>':
            Put("&gt;");
            break;
        case '"':
            m_inAttribute ? Put("&quot;") : m_text.push_back(c);
            break;
        case '\'':
            m_inAttribute ? Put("&apos;") : m_text.push_back(c);
            break;
        default:
            m_text.push_back(c);
        }
    }
}

void CXmlStoreArchive::PutTabs(int count)
{
    if (m_indent && count > 0)
        m_text.append(static_cast<std::size_t>(count), '\t');
}

void CXmlStoreArchive::FlushStartTag()
{
    if (!m_startTagPending)
        return;
    // ObjectBegin has already counted this element in m_depth, so its own indentation is one less.
    PutTabs(m_depth - 1);
    Put("<");
    Put(m_openName);
    m_startTagPending = false;
}

void CXmlStoreArchive::PrepWriteData()
{
    FlushStartTag();
    // Inside an attribute the tag must stay open, since the value belongs between its quotes. No
    // line end follows the bracket, as it would become part of the element's text.
    if (m_startTagOpen && !m_inAttribute) {
        Put(">");
        m_startTagOpen = false;
    }
}

bool CXmlStoreArchive::ObjectBegin(std::string_view name)
{
    FlushStartTag();
    if (m_startTagOpen) {
        Put(">");
        Put(LineEnd);
        m_startTagOpen = false;
    }
    if (!m_openName.empty())
        m_enclosing.push_back(m_openName);
    ++m_depth;
    m_openName = XmlElementName(name);
    // These flags describe the innermost element only. When a child ends, ObjectEnd clears
    // m_noChildYet on behalf of the parent.
    m_startTagPending = m_noChildYet = m_startTagOpen = true;
    return true;
}

// Must come before the element's first value or child, while the start tag is still open. The name
// is written as given, without XmlElementName.
bool CXmlStoreArchive::AttributeBegin(std::string_view name)
{
    FlushStartTag();
    Put(" ");
    Put(name);
    Put("=\"");
    m_attributeName = std::string(name);
    m_inAttribute = true;
    return true;
}

void CXmlStoreArchive::AttributeEnd()
{
    m_attributeName.clear();
    Put("\"");
    m_inAttribute = false;
}

void CXmlStoreArchive::ObjectEnd()
{
    if (m_startTagPending) {
        if (m_bWriteEmptyElements) {
            FlushStartTag();
        } else {
            // With the name cleared too, neither branch below writes anything, and the element
            // leaves no trace.
            m_startTagPending = m_startTagOpen = false;
            m_openName.clear();
        }
    }
    --m_depth;
    if (m_startTagOpen) {
        Put("/>");
        Put(LineEnd);
        m_startTagOpen = false;
    } else if (!m_openName.empty()) {
        // After a child the end tag stands on a line of its own and is indented; after plain text
        // it follows directly, as in <b>5</b>.
        if (!m_noChildYet)
            PutTabs(m_depth);
        Put("</");
        Put(m_openName);
        Put(">");
        Put(LineEnd);
    }
    if (m_enclosing.empty()) {
        m_openName.clear();
    } else {
        m_openName = std::move(m_enclosing.back());
        m_enclosing.pop_back();
    }
    m_noChildYet = false;
}

void CXmlStoreArchive::PutNumber(long long value)
{
    // The longest value, -9223372036854775808, takes 20 characters.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    Put(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

void CXmlStoreArchive::Write(unsigned char value)
{
    PrepWriteData();
    PutNumber(value);
}
void CXmlStoreArchive::Write(char value)
{
    PrepWriteData();
    PutNumber(value);
}
void CXmlStoreArchive::Write(short value)
{
    PrepWriteData();
    PutNumber(value);
}
void CXmlStoreArchive::Write(unsigned short value)
{
    PrepWriteData();
    PutNumber(value);
}
void CXmlStoreArchive::Write(unsigned int value)
{
    // Printed as a signed 32-bit number, as readers of these files expect.
    PrepWriteData();
    PutNumber(static_cast<std::int32_t>(value));
}
void CXmlStoreArchive::Write(int value)
{
    PrepWriteData();
    PutNumber(value);
}
void CXmlStoreArchive::Write(float value)
{
    Write(static_cast<double>(value));
}

// Rounds to thousandths, halves upward, then prints six significant digits: 1234.5678 becomes
// 1234.568 and is written as 1234.57, while 0.0004 becomes 0.
void CXmlStoreArchive::Write(double value)
{
    PrepWriteData();
    // Values too large to scale have no thousandths to round away.
    const double scaled = value * Thousandths;
    const double rounded = std::isfinite(scaled) ? std::floor(scaled + 0.5) / Thousandths : value;
    char buffer[40];
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::general, SignificantDigits);
    Put(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

void CXmlStoreArchive::Write(const std::string& text)
{
    PrepWriteData();
    PutEscaped(text);
}

void CXmlStoreArchive::WriteRawString(const std::string& text, bool escape)
{
    PrepWriteData();
    // Unescaped text may carry markup, but it still passes through StorableText.
    if (escape)
        PutEscaped(text);
    else
        Put(StorableText(text));
}

void CXmlStoreArchive::WriteBin(const void* bytes, std::size_t count)
{
    // The size goes into an attribute because ReadBin asks for it before it decodes the data.
    AttributeBegin("Size");
    Write(static_cast<int>(count));
    AttributeEnd();
    PrepWriteData();
    CBase64Encoder encoder;
    encoder.Encode(bytes, count, m_text);
    encoder.Finish(m_text);
}

void CXmlStoreArchive::PutObject(CXObject* object)
{
    bool isNew = false;
    // A null object is written as id 0 and has no content.
    int number = object ? static_cast<int>(NumberObject(object, isNew)) : 0;
    AttributeBegin("id");
    Write(number);
    AttributeEnd();
    // The start tag stays open: the object may add attributes of its own before its values and children close it.
    if (object)
        object->Serialize(*this);
}

void CXmlStoreArchive::Write(CXObject& object)
{
    PutObject(&object);
}

void CXmlStoreArchive::Write(CXObject* object)
{
    PutObject(object);
}

void CXmlStoreArchive::Finalize()
{
    if (!m_hasText)
        return;
    // Cleared before writing, so that the destructor does not write again after an explicit call,
    // even one that threw.
    m_hasText = false;
    if (m_target) {
        // The prefix counts the three bytes of the mark as well: 100 bytes of text give 103.
        if (m_bLengthPrefix)
            *m_target << static_cast<std::uint32_t>(m_text.size() + ByteOrderMark.size());
        m_target->Write(ByteOrderMark.data(), ByteOrderMark.size());
        m_target->Write(m_text.data(), m_text.size());
    }
    m_text.clear();
    m_text.shrink_to_fit();
}

} // namespace corvantia
