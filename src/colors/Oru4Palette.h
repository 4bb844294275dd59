#pragma once

#include "colors/ColorInfo.h"
#include "platform/serial/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvantia {

/// One entry of a design palette: the colour shown and the thread that sews it.
class CPaletteColor : public CObject {
public:
    static constexpr int CurrentSchema = 3;
    /// The entry's colour is used by the design.
    static constexpr std::int32_t UsedFlag = 0x1;

    CPaletteColor() = default;
    CPaletteColor(std::int32_t rgb, std::int32_t code, std::string chart, std::string name)
        : m_nColor(rgb), m_nCode(code), m_strChart(std::move(chart)), m_strName(std::move(name))
    {
    }
    CPaletteColor(const CPaletteColor& other)
        : CObject(other), m_nColor(other.m_nColor), m_nCode(other.m_nCode), m_strChart(other.m_strChart),
          m_strName(other.m_strName), m_nFlags(other.m_nFlags)
    {
    }
    CPaletteColor& operator=(const CPaletteColor& other) = default;

    bool operator==(const CPaletteColor& other) const
    {
        return m_nColor == other.m_nColor && m_nCode == other.m_nCode && m_strChart == other.m_strChart
            && m_strName == other.m_strName && m_nFlags == other.m_nFlags;
    }

    const CRuntimeClass* GetRuntimeClass() const override;
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

    /// 0x00BBGGRR.
    std::int32_t m_nColor = 0;
    std::int32_t m_nCode = 0;
    std::string m_strChart;
    std::string m_strName;
    std::int32_t m_nFlags = 0;
};

/// The palette of a design: thread colour entries, how many of them the design uses, the background colour
/// behind the stitches and the current colour that new objects take.
class COru4Palette : public CObject {
public:
    static constexpr int CurrentSchema = 5;
    /// Entries of a new palette; growing the count of colours in use cycles through them.
    static constexpr int DefaultEntryCount = 150;
    /// The index that addresses the background colour.
    static constexpr int BackgroundIndex = -5;
    /// The index that addresses the current custom colour in texts.
    static constexpr int CustomIndex = -2;
    /// Stored background colour meaning "the window colour of the desktop".
    static constexpr std::int32_t SystemBackground = -1;
    static constexpr std::int32_t WindowColor = 0xFFFFFF;
    static constexpr std::int32_t White = 0xFFFFFF;

    /// A palette of the default entries, all of them in use.
    COru4Palette();
    COru4Palette(const COru4Palette& other);
    COru4Palette& operator=(const COru4Palette& other);
    ~COru4Palette() override;

    bool operator==(const COru4Palette& other) const;

    int GetArraySize() const { return static_cast<int>(m_entries.size()); }
    /// Grows (never shrinks) the entry array; new entries are black.
    void SetArraySize(int size);
    int GetNumColors() const { return m_nNumColors; }
    /// Sets the count of colours in use; entries beyond the array are added as copies of the first entries.
    void SetNumColors(int count);

    /// The display colour of entry n; the background for -5, white past the end. Throws std::invalid_argument
    /// for any other negative index.
    std::int32_t GetColor(int n) const;
    /// As GetColor, with an index at or beyond the colours in use taken modulo their count first.
    std::int32_t GetColorRGB(int n) const;
    /// Fills the colour information of entry n (modulo the colours in use; -5 the background). False and
    /// nothing filled when no colour is in use.
    bool GetColorInfo(int n, CColorInfo& out) const;
    /// The thread number and chart of an entry; throws std::invalid_argument out of range.
    std::int32_t GetThreadNumber(int n) const;
    const std::string& GetChartName(int n) const;
    /// The text that lists show for entry n; -2 gives the current custom colour's text.
    std::string GetColorText(int n) const;
    /// Sets entry n (growing the palette when n lies beyond its end); -5 sets the background colour.
    /// A null chart or name leaves the entry without one.
    void SetColor(
        int n, std::int32_t rgb, const char* chart = nullptr, const char* name = nullptr, std::int32_t code = 0);
    /// Removes count entries at index; the later entries move up and freed entries at the end are cleared.
    void RemoveColors(int index, int count);
    const CPaletteColor& Entry(int n) const;

    bool IsEntryFlagged(int n) const;
    void SetEntryFlagged(int n, bool flagged);
    void ClearFlags();

    std::int32_t GetBackgroundColor() const { return m_nBackground; }
    void SetBackgroundColor(std::int32_t rgb) { m_nBackground = rgb; }

    /// The current colour: the custom colour when one is set, else the current entry.
    CColorInfo GetCurrentColorInfo(int index = 0) const;
    /// Makes the colour current: an entry equal to it becomes the current entry, else it becomes the custom
    /// colour. True when that changed the palette.
    bool SetCurrentColorInfo(const CColorInfo& colour);
    int GetCurrentIndex() const { return m_nCurrent; }
    void SetCurrentIndex(int index);

    const std::string& GetName() const { return m_strName; }
    void SetName(const std::string& name) { m_strName = name; }

    const CRuntimeClass* GetRuntimeClass() const override;
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

private:
    int CheckedIndex(int n) const;
    int InUseIndex(int n) const;
    std::int32_t BackgroundOrWindow() const;

    std::string m_strName;
    std::vector<CPaletteColor> m_entries;
    int m_nNumColors = 0;
    std::int32_t m_nBackground = SystemBackground;
    int m_nCurrent = 0;
    bool m_bCustomCurrent = false;
    CColorInfo m_custom;
};

/// Registers the palette classes with the class archive.
void RegisterPaletteClasses();

} // namespace corvantia
