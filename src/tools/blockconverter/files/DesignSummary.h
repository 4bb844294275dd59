#ifndef CORVANTIA_TOOLS_BLOCKCONVERTER_FILES_DESIGNSUMMARY_H
#define CORVANTIA_TOOLS_BLOCKCONVERTER_FILES_DESIGNSUMMARY_H

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace corvantia::kestrol {

class CRefDesign;

/// The 256-byte summary of a design: counts, extents, a date, texts and the thread the design takes. Made from a
/// design, it unpacks the design's summary bytes, measures its stitches anew, sets the thread and stitches of
/// every colour entry, and stores the repacked bytes in the design.
class CDesignSummary {
public:
    static constexpr std::size_t kBytes = 256;

    explicit CDesignSummary(CRefDesign& design);

    std::string Code;
    std::int32_t StitchCount = 0;
    std::int16_t ColourCount = 0;
    std::int16_t Code53Count = 0;
    std::int16_t Value42 = 0;
    std::int16_t Area = 0;
    float AreaF = 0.0f;
    std::int16_t Width = 0;
    std::int16_t Height = 0;
    std::int16_t EndDx = 0;
    std::int16_t EndDy = 0;
    std::int16_t LeftExtent = 0;
    std::int16_t UpExtent = 0;
    std::int16_t RightExtent = 0;
    std::int16_t DownExtent = 0;
    std::int16_t JumpCount = 0;
    std::int32_t Value57 = 0;
    std::int32_t Value118 = 0;
    std::int16_t Value120 = 0;
    std::string FunctionSequence;
    std::chrono::year_month_day Date{};
    std::uint8_t Value145 = 0;
    std::int16_t Value146 = 0;
    std::array<std::uint8_t, 34> Block147{};
    std::string Text182;
    std::string Text1, Text2, Text3;
    float ThreadConsumption = 0.0f;
    std::array<std::uint8_t, kBytes> Bytes{};
    std::array<std::int32_t, 7> LengthBins{};
    std::array<std::int32_t, 4> SplitCounts{};
    std::string SourcePath;

    /// The date of a summary's date text, starting from `fallback` (today, or the source file's date).
    static std::chrono::year_month_day DateFromText(const std::string& text, std::chrono::year_month_day fallback);

private:
    void Unpack();
    void Measure(const CRefDesign& design);
    void ThreadPerColour(CRefDesign& design) const;
    void Pack();
};

} // namespace corvantia::kestrol

#endif
