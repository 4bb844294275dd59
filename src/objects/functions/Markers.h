#pragma once

#include "objects/functions/FunctionObject.h"

#include <cstdint>
#include <string>

namespace corvantia {

/// Markers of schiffli pattern files: one or two values that the pattern readers and writers keep
/// unchanged, archived from schema 2 on.
class CMarkerObject : public CMachineFunctionObject {
public:
    static constexpr int CurrentSchema = 2;

    explicit CMarkerObject(int objectType, int textId);

    void Serialize(CArchive& ar) override;

protected:
    /// The class's own values at its schema; the base step has been done.
    virtual void SerializeValues(CArchive& ar, std::uint32_t schema) = 0;
};

/// Start of an arrange block, a design block or a design call: the identifier of the pattern file.
class CBlockMarker : public CMarkerObject {
public:
    using CMarkerObject::CMarkerObject;
    std::int32_t GetValue() const { return m_nValue; }
    void SetValue(std::int32_t value) { m_nValue = value; }

protected:
    void SerializeValues(CArchive& ar, std::uint32_t schema) override;
    bool SameValues(const CMachineFunctionObject& other) const override;

private:
    std::int32_t m_nValue = 0;
};

class CArrangeBlock : public CBlockMarker {
public:
    CArrangeBlock();
    int IsStitchObject() const override { return 1; }
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;
};

class CDesignBlock : public CBlockMarker {
public:
    CDesignBlock();
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;
};

class CDesignCall : public CBlockMarker {
public:
    CDesignCall();
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;
};

class CBlockEnd : public CMarkerObject {
public:
    CBlockEnd();
    int IsStitchObject() const override { return 1; }
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;
    std::int16_t m_nFirst = 0;
    std::int16_t m_nSecond = 0;

protected:
    void SerializeValues(CArchive& ar, std::uint32_t schema) override;
    bool SameValues(const CMachineFunctionObject& other) const override;
};

/// A marker with one 16-bit value: bore width and mirror.
class CWordMarker : public CMarkerObject {
public:
    using CMarkerObject::CMarkerObject;
    std::int16_t m_nValue = 0;

protected:
    void SerializeValues(CArchive& ar, std::uint32_t schema) override;
    bool SameValues(const CMachineFunctionObject& other) const override;
};

class CBoreWidth : public CWordMarker {
public:
    CBoreWidth();
    std::uint64_t GetCapabilities() const override { return 1; }
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;
};

class CMirror : public CWordMarker {
public:
    CMirror();
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;
};

class CNeedlePosition : public CMarkerObject {
public:
    CNeedlePosition();
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;
    std::uint8_t m_nByte = 0;
    std::int16_t m_nWord = 0;

protected:
    void SerializeValues(CArchive& ar, std::uint32_t schema) override;
    bool SameValues(const CMachineFunctionObject& other) const override;
};

/// A switch of the machine: cord, festoon or automatic satin stitching, on or off. The value lives in the
/// style record's machine-function values, so that the keyed form carries it inside the style.
class CSwitchMarker : public CMarkerObject {
public:
    using ValueField = std::int32_t CStyleTextValueParams::*;

    CSwitchMarker(int objectType, int textId, ValueField field, const CPrjDefaults* defaults);

    std::uint64_t GetCapabilities() const override { return 1; }
    int GetValue() const;
    void SetValue(int value);

protected:
    void SerializeValues(CArchive& ar, std::uint32_t schema) override;
    bool SameValues(const CMachineFunctionObject& other) const override;

private:
    ValueField m_field;
};

class CAutoBlattStitch : public CSwitchMarker {
public:
    explicit CAutoBlattStitch(const CPrjDefaults* defaults = nullptr);
    std::string GetKindName() const override { return "function.AutoBlattStitch"; }
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;
};

class CCord : public CSwitchMarker {
public:
    explicit CCord(const CPrjDefaults* defaults = nullptr);
    std::string GetKindName() const override { return "function.Cord"; }
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;
};

class CFestoon : public CSwitchMarker {
public:
    explicit CFestoon(const CPrjDefaults* defaults = nullptr);
    std::string GetKindName() const override { return "function.Festoon"; }
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;
};

/// A comment of the pattern file: a code, an argument and a text.
class CComment : public CMarkerObject {
public:
    static constexpr int CommentSchema = 3;

    explicit CComment(const CPrjDefaults* defaults = nullptr);
    std::string GetKindName() const override { return "function.Comment"; }
    std::uint64_t GetCapabilities() const override { return 1; }
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;

    void SetCode(std::uint8_t code) { m_nCode = code; }
    std::uint8_t GetCode() const { return m_nCode; }
    /// The argument and the text live in the style record's machine-function values.
    void SetArgument(std::int16_t argument);
    std::int16_t GetArgument() const;
    const std::string& GetText() const;
    void SetText(const std::string& text);

protected:
    void SerializeValues(CArchive& ar, std::uint32_t schema) override;
    bool SameValues(const CMachineFunctionObject& other) const override;

private:
    std::uint8_t m_nCode = 0;
};

/// Registers the run-time classes of the markers with the class archive.
void RegisterMarkerClasses();

} // namespace corvantia
