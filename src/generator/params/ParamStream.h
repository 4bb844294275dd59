#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace corvantia {

/// The field-by-field view of a class-library archive through which the parameter records store and load
/// themselves. One implementation sits on the class archive; tests use one over a byte buffer. A record
/// exchanges each field in stream order, in the archive's direction.
class CParamStream {
public:
    /// Causes of a failed exchange, as the class archive reports them.
    enum class Fault {
        UnsupportedSchemaOnStore = 5,
        UnknownSchemaOnLoad = 7,
    };

    virtual ~CParamStream() = default;

    virtual bool IsLoading() const = 0;
    virtual void Int32(std::int32_t& value) = 0;
    virtual void Double(double& value) = 0;
    virtual void Bytes(std::uint8_t* data, std::size_t count) = 0;
    /// Text in the archive's string form.
    virtual void Text(std::string& text) = 0;
    /// Loading only: reads and drops that many bytes; a count beyond the end of the data is a fault of the stream.
    virtual void Skip(std::uint32_t count) = 0;
    /// A null object reference in the archive's object form; loading reads one object reference and drops it.
    virtual void NullObjectReference() = 0;
    /// Raises the archive's exception for the cause; never returns.
    [[noreturn]] virtual void Fail(Fault cause) = 0;

    bool IsStoring() const { return !IsLoading(); }
};

} // namespace corvantia
