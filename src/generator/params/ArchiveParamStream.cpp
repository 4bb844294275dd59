#include "generator/params/ArchiveParamStream.h"

#include "platform/serial/Archive.h"
#include "platform/serial/Object.h"

#include <string>

namespace corvantia {

bool CArchiveParamStream::IsLoading() const
{
    return m_archive.IsLoading();
}

void CArchiveParamStream::Int32(std::int32_t& value)
{
    if (m_archive.IsLoading())
        m_archive >> value;
    else
        m_archive << value;
}

void CArchiveParamStream::Double(double& value)
{
    if (m_archive.IsLoading())
        m_archive >> value;
    else
        m_archive << value;
}

void CArchiveParamStream::Bytes(std::uint8_t* data, std::size_t count)
{
    if (m_archive.IsLoading())
        m_archive.ReadExact(data, count);
    else
        m_archive.Write(data, count);
}

void CArchiveParamStream::Text(std::string& text)
{
    if (m_archive.IsLoading())
        m_archive >> text;
    else
        m_archive << text;
}

void CArchiveParamStream::Skip(std::uint32_t count)
{
    // The count comes from the file: it is checked against what is left before anything is read.
    m_archive.EnsureAvailable(count);
    std::uint8_t buffer[256];
    while (count > 0) {
        const std::uint32_t chunk = count < sizeof buffer ? count : static_cast<std::uint32_t>(sizeof buffer);
        m_archive.ReadExact(buffer, chunk);
        count -= chunk;
    }
}

void CArchiveParamStream::NullObjectReference()
{
    if (m_archive.IsStoring()) {
        m_archive.WriteObject(nullptr);
        return;
    }
    // The field is always written empty; an object found there is read past and dropped.
    m_archive.SkipObject(nullptr);
}

void CArchiveParamStream::Fail(Fault cause)
{
    const bool loading = cause == Fault::UnknownSchemaOnLoad;
    throw CArchiveException(loading ? CArchiveException::badSchema : CArchiveException::badIndex,
        std::string(m_className) + (loading ? ": unknown schema in the file" : ": schema cannot be written"));
}

} // namespace corvantia
