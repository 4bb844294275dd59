#pragma once

#include "objects/core/Outlines.h"
#include "objects/core/OutputSinks.h"

#include <cstdint>

namespace corvantia {

/// The base of the machine-function markers that only tell the machine to do something at their place in the
/// sewing sequence and carry one or two small values. They make no stitches and archive their values after the
/// design object part.
class CMarkerFunction : public COutlines {
public:
    static constexpr int CurrentSchema = 2;
    /// The first layout that carries the marker's values; layout 1 holds the design object part alone.
    static constexpr int ValuesSince = 2;

    explicit CMarkerFunction(int objectType) : COutlines(objectType) { }

    using COutlines::Serialize;
    void Serialize(CArchive& ar) override;
    /// The keyed form is the design object's, followed by the marker's value for the markers whose value travels.
    bool Serialize(CXArchive& ar) override;
    int IsStitchObject() const override { return 0; }
    /// Markers make no stitches.
    void GenerateStitches(int) override { }
    bool Equals(const CXObject& other) const override;

protected:
    /// Stores or loads the marker's own values in layout 2.
    virtual void SerializeValues(CArchive& ar) = 0;
    virtual bool SameValues(const CMarkerFunction& other) const = 0;
    /// Exchanges the value that the keyed form carries; the markers that keep theirs as members carry none.
    virtual void ExchangeKeyedValues(CXArchive& /*ar*/) { }
};

/// A machine-specific pragma code.
class CPragma : public CMarkerFunction {
public:
    CPragma();
    std::uint8_t GetValue() const { return static_cast<std::uint8_t>(m_nValue); }
    void SetValue(std::uint8_t value) { m_nValue = value; }
    std::uint64_t GetCapabilities() const override { return 1; }
    std::string GetKindName() const override { return "function.Pragma"; }
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;

private:
    void SerializeValues(CArchive& ar) override;
    bool SameValues(const CMarkerFunction& other) const override;
    void ExchangeKeyedValues(CXArchive& ar) override;
    std::uint32_t m_nValue = 0;
};

/// The start of a repeated part of the design.
class CRepeatBegin : public CMarkerFunction {
public:
    CRepeatBegin();
    std::int16_t m_nValue = 0;
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;

private:
    void SerializeValues(CArchive& ar) override;
    bool SameValues(const CMarkerFunction& other) const override;
};

/// Rotates what follows, in hundredths of a degree.
class CRotation : public CMarkerFunction {
public:
    CRotation();
    std::int16_t GetValue() const { return m_nValue; }
    std::int16_t m_nValue = 0;
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;

private:
    void SerializeValues(CArchive& ar) override;
    bool SameValues(const CMarkerFunction& other) const override;
};

/// Scales what follows, each axis in hundredths.
class CScale : public CMarkerFunction {
public:
    CScale();
    std::int16_t GetX() const { return m_nX; }
    std::int16_t GetY() const { return m_nY; }
    std::int16_t m_nY = 0;
    std::int16_t m_nX = 0;
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;

private:
    void SerializeValues(CArchive& ar) override;
    bool SameValues(const CMarkerFunction& other) const override;
};

/// Stops the machine as at a colour change that keeps the thread.
class CStop : public CMarkerFunction {
public:
    CStop();
    /// The low 16 bits of the stop value.
    std::uint16_t GetValue() const { return static_cast<std::uint16_t>(m_nValue & 0xFFFF); }
    /// Keeps the value sign-extended to 32 bits.
    void SetValue(std::int16_t value) { m_nValue = static_cast<std::uint32_t>(static_cast<std::int32_t>(value)); }
    std::uint32_t GetStoredValue() const { return m_nValue; }
    /// The machine stops as at a colour change that keeps the thread.
    void WriteExpanded(CExpandedSave& saver, int withTies) override;
    std::uint64_t GetCapabilities() const override { return 1; }
    std::string GetKindName() const override { return "function.Stop"; }
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;

private:
    void SerializeValues(CArchive& ar) override;
    bool SameValues(const CMarkerFunction& other) const override;
    void ExchangeKeyedValues(CXArchive& ar) override;
    std::uint32_t m_nValue = 0;
};

/// A stupfel code for machines with a stupfel device.
class CStupfel : public CMarkerFunction {
public:
    CStupfel();
    std::uint8_t GetValue() const { return static_cast<std::uint8_t>(m_nValue); }
    void SetValue(std::uint8_t value) { m_nValue = value; }
    std::uint64_t GetCapabilities() const override { return 1; }
    std::string GetKindName() const override { return "function.Stupfel"; }
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;

private:
    void SerializeValues(CArchive& ar) override;
    bool SameValues(const CMarkerFunction& other) const override;
    void ExchangeKeyedValues(CXArchive& ar) override;
    std::uint32_t m_nValue = 0;
};

/// A thread-feed code.
class CThreadFeed : public CMarkerFunction {
public:
    CThreadFeed();
    std::uint8_t GetValue() const { return static_cast<std::uint8_t>(m_nValue); }
    void SetValue(std::uint8_t value) { m_nValue = value; }
    std::string GetKindName() const override { return "function.ThreadFeed"; }
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;

private:
    void SerializeValues(CArchive& ar) override;
    bool SameValues(const CMarkerFunction& other) const override;
    void ExchangeKeyedValues(CXArchive& ar) override;
    std::int32_t m_nValue = 0;
};

/// The unit of the vector moves that follow; unlike the other markers it counts as a stitch object.
class CVectorUnit : public CMarkerFunction {
public:
    CVectorUnit();
    int IsStitchObject() const override { return 1; }
    std::int32_t m_nValue = 0;
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;

private:
    void SerializeValues(CArchive& ar) override;
    bool SameValues(const CMarkerFunction& other) const override;
};

/// Makes the marker functions known by name to the class archive; repeating it is harmless.
void RegisterMarkerFunctionClasses();

} // namespace corvantia
