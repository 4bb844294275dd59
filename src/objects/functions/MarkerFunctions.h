#pragma once

#include "objects/core/Outlines.h"
#include "objects/core/OutputSinks.h"

#include <cstdint>

namespace corvantia {

class CPrjDefaults;
class CStyleTextValueParams;

/// The base of the machine-function markers that only tell the machine to do something at their place in the
/// sewing sequence and carry one or two small values. They make no stitches and archive their values after the
/// design object part.
class CMarkerFunction : public COutlines {
public:
    static constexpr int CurrentSchema = 2;
    /// The first layout that carries the marker's values; layout 1 holds the design object part alone.
    static constexpr int ValuesSince = 2;

    explicit CMarkerFunction(int objectType, const CPrjDefaults* defaults = nullptr) : COutlines(objectType, defaults)
    {
    }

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
    /// Exchanges the marker's value beside the style in the keyed form; the markers that keep theirs as members
    /// carry none there.
    virtual void ExchangeSeparateKeyedValue(CXArchive& /*ar*/) { }
    /// The machine-function values of the marker's style record, made on first use. The pragma, stop, stupfel
    /// and thread-feed markers keep their values there, so that the keyed form carries them inside the style.
    CStyleTextValueParams& TextValues() const;
    /// The same values of the defaults' style, when there are defaults that have them.
    static const CStyleTextValueParams* DefaultTextValues(const CPrjDefaults* defaults);
};

/// A machine-specific pragma code.
class CPragma : public CMarkerFunction {
public:
    explicit CPragma(const CPrjDefaults* defaults = nullptr);
    std::uint8_t GetValue() const;
    void SetValue(std::uint8_t value);
    std::uint64_t GetCapabilities() const override { return 1; }
    std::string GetKindName() const override { return "function.Pragma"; }
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;

private:
    void SerializeValues(CArchive& ar) override;
    bool SameValues(const CMarkerFunction& other) const override;
    void ExchangeSeparateKeyedValue(CXArchive& ar) override;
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
    explicit CStop(const CPrjDefaults* defaults = nullptr);
    /// The low 16 bits of the stop value.
    std::uint16_t GetValue() const { return static_cast<std::uint16_t>(GetStoredValue() & 0xFFFF); }
    /// Keeps the value sign-extended to 32 bits.
    void SetValue(std::int16_t value);
    std::uint32_t GetStoredValue() const;
    /// The machine stops as at a colour change that keeps the thread.
    void WriteExpanded(CExpandedSave& saver, int withTies) override;
    std::uint64_t GetCapabilities() const override { return 1; }
    std::string GetKindName() const override { return "function.Stop"; }
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;

private:
    void SerializeValues(CArchive& ar) override;
    bool SameValues(const CMarkerFunction& other) const override;
    void ExchangeSeparateKeyedValue(CXArchive& ar) override;
};

/// A stupfel code for machines with a stupfel device.
class CStupfel : public CMarkerFunction {
public:
    explicit CStupfel(const CPrjDefaults* defaults = nullptr);
    std::uint8_t GetValue() const;
    void SetValue(std::uint8_t value);
    std::uint64_t GetCapabilities() const override { return 1; }
    std::string GetKindName() const override { return "function.Stupfel"; }
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;

private:
    void SerializeValues(CArchive& ar) override;
    bool SameValues(const CMarkerFunction& other) const override;
    void ExchangeSeparateKeyedValue(CXArchive& ar) override;
};

/// A thread-feed code.
class CThreadFeed : public CMarkerFunction {
public:
    explicit CThreadFeed(const CPrjDefaults* defaults = nullptr);
    std::uint8_t GetValue() const;
    void SetValue(std::uint8_t value);
    std::string GetKindName() const override { return "function.ThreadFeed"; }
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;

private:
    void SerializeValues(CArchive& ar) override;
    bool SameValues(const CMarkerFunction& other) const override;
    void ExchangeSeparateKeyedValue(CXArchive& ar) override;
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
