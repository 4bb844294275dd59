#include "designlib/garment/XmlFileStoreArchive.h"

#include "archive/XObject.h"
#include "platform/files/ReplacementFile.h"
#include "platform/numbers/NumberText.h"
#include "platform/serial/TextCodec.h"

#include <cmath>

namespace corvantia {

namespace {

constexpr std::uint8_t kByteOrderMark[] = {0xFF, 0xFE};
constexpr const char* kDeclaration = "<?xml version=\"1.0\"?>";
constexpr const char* kReferenceKey = "ref";
constexpr double kThousandths = 1000.0;

std::string Decimal(long long value)
{
    return std::to_string(value);
}

} // namespace

CXmlFileStoreArchive::CXmlFileStoreArchive() : CXArchive(true)
{
}

CXmlFileStoreArchive::~CXmlFileStoreArchive()
{
    Close();
}

bool CXmlFileStoreArchive::OpenFile(const std::filesystem::path& path)
{
    auto file = std::make_unique<CReplacementFile>(path);
    if (!file->Open())
        return false;
    m_file = std::move(file);
    m_failed = false;
    try {
        m_file->Write(kByteOrderMark, sizeof kByteOrderMark);
    } catch (const std::exception&) {
        m_failed = true;
    }
    return true;
}

bool CXmlFileStoreArchive::Close()
{
    if (!m_file)
        return false;
    const bool written = !m_failed && m_file->Commit();
    if (!written)
        m_file->Abandon();
    m_file.reset();
    return written;
}

void CXmlFileStoreArchive::Put(std::string_view text)
{
    if (!m_file || m_failed)
        return;
    std::vector<std::uint8_t> bytes;
    for (char16_t unit : Utf8ToUtf16(text)) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    try {
        m_file->Write(bytes.data(), bytes.size());
    } catch (const std::exception&) {
        m_failed = true;
    }
}

void CXmlFileStoreArchive::PutEscaped(std::string_view text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else if (c == '"' && m_inAttribute)
            escaped += "&quot;";
        else
            escaped += c;
    }
    Put(escaped);
}

void CXmlFileStoreArchive::PutLineBreak(int tabs)
{
    Put("\n" + std::string(static_cast<std::size_t>(std::max(0, tabs)), '\t'));
    m_lastIndent = tabs;
}

void CXmlFileStoreArchive::ClosePendingStartTag()
{
    if (m_startTagPending && !m_inAttribute) {
        Put(">");
        m_startTagPending = false;
    }
}

void CXmlFileStoreArchive::WriteHeader()
{
    Put(kDeclaration);
}

bool CXmlFileStoreArchive::ObjectBegin(std::string_view name)
{
    ClosePendingStartTag();
    m_open.emplace_back(name);
    PutLineBreak(static_cast<int>(m_open.size()) - 1);
    Put("<");
    Put(name);
    m_startTagPending = true;
    return true;
}

bool CXmlFileStoreArchive::AttributeBegin(std::string_view name)
{
    Put(" ");
    Put(name);
    Put("=\"");
    m_inAttribute = true;
    return true;
}

void CXmlFileStoreArchive::AttributeEnd()
{
    Put("\"");
    m_inAttribute = false;
}

void CXmlFileStoreArchive::ObjectEnd()
{
    ClosePendingStartTag();
    if (m_open.empty())
        return;
    const std::string name = std::move(m_open.back());
    m_open.pop_back();
    const int depth = static_cast<int>(m_open.size());
    if (depth != m_lastIndent)
        PutLineBreak(depth);
    Put("</" + name + ">");
}

void CXmlFileStoreArchive::PutValue(const std::string& text)
{
    ClosePendingStartTag();
    PutEscaped(text);
}

void CXmlFileStoreArchive::Write(unsigned char value)
{
    PutValue(Decimal(value));
}
void CXmlFileStoreArchive::Write(char value)
{
    PutValue(Decimal(value));
}
void CXmlFileStoreArchive::Write(short value)
{
    PutValue(Decimal(value));
}
void CXmlFileStoreArchive::Write(unsigned short value)
{
    PutValue(Decimal(value));
}
void CXmlFileStoreArchive::Write(unsigned int value)
{
    PutValue(Decimal(static_cast<std::int32_t>(value)));
}
void CXmlFileStoreArchive::Write(int value)
{
    PutValue(Decimal(value));
}
void CXmlFileStoreArchive::Write(float value)
{
    Write(static_cast<double>(value));
}

void CXmlFileStoreArchive::Write(double value)
{
    double rounded = std::floor(value * kThousandths + 0.5) * 0.001;
    if (rounded == 0)
        rounded = 0; // no "-0"
    PutValue(FormatGeneral(rounded));
}

void CXmlFileStoreArchive::Write(const std::string& text)
{
    PutValue(text);
}

void CXmlFileStoreArchive::Write(CXObject& object)
{
    ClosePendingStartTag();
    object.Serialize(*this);
}

void CXmlFileStoreArchive::Write(CXObject* object)
{
    bool isNew = false;
    int number = object ? static_cast<int>(NumberObject(object, isNew)) : 0;
    Attribute(kReferenceKey, number);
    if (object && isNew)
        Write(*object);
}

void CXmlFileStoreArchive::WriteBin(const void*, std::size_t)
{
}

} // namespace corvantia
