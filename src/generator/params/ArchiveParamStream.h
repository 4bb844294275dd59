#pragma once

#include "generator/params/ParamStream.h"

namespace corvantia {

class CArchive;

/// The parameter stream over a class archive: the records' stream forms reach files through it.
class CArchiveParamStream final : public CParamStream {
public:
    CArchiveParamStream(CArchive& archive, const char* className) : m_archive(archive), m_className(className) { }

    bool IsLoading() const override;
    void Int32(std::int32_t& value) override;
    void Double(double& value) override;
    void Bytes(std::uint8_t* data, std::size_t count) override;
    void Text(std::string& text) override;
    void Skip(std::uint32_t count) override;
    void NullObjectReference() override;
    [[noreturn]] void Fail(Fault cause) override;

private:
    CArchive& m_archive;
    const char* m_className;
};

} // namespace corvantia
