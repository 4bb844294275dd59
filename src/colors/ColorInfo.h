#pragma once

#include "colors/NeedlePattern.h"
#include "platform/serial/Object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace corvantia {

/// One thread colour step of a design object: the colour shown, the thread that sews it and where the
/// thread comes from, and optionally which needles sew it.
class CColorInfo : public CObject {
public:
    static constexpr int CurrentSchema = 2;
    /// Colour values with a meaning of their own.
    static constexpr std::int32_t NoColor = -1;
    /// The step has no colour of its own and takes the current colour of whoever draws it.
    static constexpr std::int32_t CurrentColor = -2;
    /// Index of a mixed colour, as a style record shows several differing colours.
    static constexpr int MixedIndex = -1;

    CColorInfo() = default;
    CColorInfo(const CColorInfo& other) : CObject(other) { Copy(other); }
    CColorInfo& operator=(const CColorInfo& other)
    {
        Copy(other);
        return *this;
    }

    /// Copies every field, the needle pattern deeply.
    void Copy(const CColorInfo& other);
    /// Colour, thread number, both names and needle pattern are the same.
    bool IsEqual(const CColorInfo& other) const;
    static bool IsDifferent(const CColorInfo& a, const CColorInfo& b) { return !a.IsEqual(b); }
    /// The text that lists show for the colour: thread number and name, or the colour value without a thread.
    std::string FormatText() const;

    CNeedlePattern* GetNeedlePattern() const { return m_pNeedlePattern.get(); }
    void SetNeedlePattern(const CNeedlePattern* pattern);

    const CRuntimeClass* GetRuntimeClass() const override;
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

    /// The colour as 0x00BBGGRR, or one of the special values.
    std::int32_t m_nColor = 0;
    /// Thread number within its chart.
    std::int32_t m_nCode = 0;
    /// Name of the thread chart.
    std::string m_strType;
    std::string m_strName;
    std::int32_t m_nColorRefIdx = 0;
    /// Position of the colour in the design's colour sequence; -1 none, -2 not yet given.
    std::int32_t m_nColorIndex = -1;
    std::int32_t m_nFlags = 0;

private:
    std::unique_ptr<CNeedlePattern> m_pNeedlePattern;
};

} // namespace corvantia
