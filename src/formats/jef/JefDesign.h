#pragma once

#include "formats/jef/JefLayout.h"
#include "platform/graphics/ColorRef.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace corvantia {

class Surface;

/// A JEF design in memory: its header, colour code and type tables and stitch data. Every load starts from an
/// empty design, so a failed load leaves one that is empty and not loaded.
class CJefDesign {
public:
    CJefDesign() = default;
    CJefDesign(const CJefDesign&) = default;
    CJefDesign& operator=(const CJefDesign&) = default;
    virtual ~CJefDesign() = default;

    /// Screen colour, thread name and thread number of colour i, from the machine's thread table.
    virtual ColorRef GetThreadColor(int i) const;
    virtual std::string GetThreadName(int i) const;
    virtual std::string GetThreadNumber(int i) const;
    /// Colour tables for the header's colour count and a zeroed stitch buffer of its unit count.
    virtual bool Allocate();
    virtual void FreeBuffers();
    virtual void Reset();
    /// Replaces both colour tables by zeroed tables for count colours.
    virtual bool ResizeColors(int count);

    bool LoadFromMemory(const std::uint8_t* data, int size);

    int GetColorCode(int i) const;
    int GetColorType(int i) const;
    /// The size of the image without padding or enhancement block; 0 when not loaded.
    int GetPlainSize() const;
    void SetGroupMark(std::uint8_t mark, std::uint8_t number);
    void SetHoopCode(int code) { m_header.hoopCode = code; }
    bool SetExtents(int left, int top, int right, int bottom);
    bool ResizeStitches(int units);

    /// Draws the stitches from the device point (x0, y0) at scale percent; each colour in its thread's colour.
    void Draw(Surface* surface, int x0, int y0, float scale, int penWidth) const;

    bool IsLoaded() const { return m_loaded; }
    const JefHeader& Header() const { return m_header; }
    int Colors() const { return static_cast<int>(m_header.colors); }
    std::span<const std::uint8_t> StitchData() const { return m_stitches; }

protected:
    /// The plain load; raises a JefError.
    void LoadPlain(const std::uint8_t* data, int size);
    void Validate();
    /// Header, colour tables and stitch data, with the padding to four bytes; answers the bytes written.
    int WritePlain(std::uint8_t* out, std::uint32_t stitchOffset, std::uint32_t version) const;
    int ColorCodeOr(int i, int fallback) const;

    JefHeader m_header;
    std::vector<std::int32_t> m_colorCodes;
    std::vector<std::int32_t> m_colorTypes;
    std::vector<std::uint8_t> m_stitches;
    bool m_loaded = false;
};

/// A custom thread of a JEF+ colour: it takes the place of the thread table for that colour.
struct JefThreadRecord {
    static constexpr int kSize = Jef::kThreadRecordSize;
    static constexpr int kNameSize = 32;

    bool used = false;
    std::uint32_t rgb = 0;
    std::int32_t number = 0;
    std::array<char, kNameSize> name{};
};

/// A JEF design with custom thread records and per-colour values.
class CJefDesignEx : public CJefDesign {
public:
    ColorRef GetThreadColor(int i) const override;
    std::string GetThreadName(int i) const override;
    std::string GetThreadNumber(int i) const override;
    bool Allocate() override;
    void FreeBuffers() override;
    void Reset() override;
    bool ResizeColors(int count) override;

    /// out11[0] = i, then the record's ten 32-bit words; false when slot i holds no record.
    bool GetThreadRecord(int i, std::int32_t* out11) const;
    /// Stores the ten words of a record (RGB, thread number, eight words of name) in slot i.
    bool SetThreadRecord(int i, const std::uint32_t* ten);
    bool GetColorValue(int i, int* value) const;
    bool SetColorValue(int i, int value);
    bool HasColorValues() const;
    int UsedRecords() const { return m_usedRecords; }
    int StitchUnits() const { return static_cast<int>(m_header.stitchUnits); }

    void LoadThreadRecords(std::span<const std::uint8_t> block);
    void LoadColorValues(std::span<const std::uint8_t> block);

    int GetPartSize() const;
    int WritePart(std::uint8_t* buffer, int capacity) const;
    bool LoadPart(const std::uint8_t* data, int size);

    /// The stitch units from fromUnit up to toUnit as a part of their own, whose origin is (startX, startY) of
    /// this design (y downward): it starts with a move to where they begin, carries the colours they sew and ends
    /// at the last colour change or move before toUnit. Used for the two halves of the two-area hoop.
    bool ExtractPart(int fromUnit, int toUnit, int startX, int startY, CJefDesignEx& part) const;
    /// The next piece from *position of at most maxUnits stitch units and maxColours colours, cut at a colour
    /// change or a move; *position becomes the unit at which the following piece starts.
    bool ExtractPiece(int maxUnits, int maxColours, int* position, int startX, int startY, CJefDesignEx& piece) const;

protected:
    /// The used records in colour order, 44 bytes each, at out.
    void WriteRecords(std::uint8_t* out) const;
    void ApplyRecord(const std::uint8_t* record);
    /// Makes part the image of the given stitch data with colours first.. of this design, and loads it.
    bool LoadCut(std::vector<std::uint8_t> data, int firstColor, int colors, int hoopCode, bool withValues,
        CJefDesignEx& part) const;

    std::vector<JefThreadRecord> m_records;
    int m_usedRecords = 0;
    std::vector<std::int32_t> m_colorValues;
    bool m_colorValuesOn = true;
};

/// A JEF or JEF+ design as a file holds it, with its two two-area-hoop parts.
class CJefDocument : public CJefDesignEx {
public:
    void Reset() override;

    bool LoadFromFile(const std::filesystem::path& path);
    bool LoadWithEnhancement(const std::uint8_t* data, int size);
    bool LoadJefPlus(const std::uint8_t* data, int size);
    /// Writes the image to a file, under a temporary name first; false when nothing could be written or the file
    /// there is read-only.
    bool SaveFile(const std::filesystem::path& path) const;

    int GetSize() const;
    int Write(std::uint8_t* buffer, int capacity) const;
    std::vector<std::uint8_t> WriteImage() const;

    /// Cuts a design of the two-area hoop at splitUnit into its upper and lower 200 mm areas, each of which must
    /// fit the 200 mm hoop; on failure the design keeps no parts.
    bool SplitForTwoAreaHoop(int splitUnit);

    const CJefDesignEx& UpperPart() const { return m_upper; }
    const CJefDesignEx& LowerPart() const { return m_lower; }

private:
    bool HasTwoAreaParts() const;
    int EnhancementSize() const;
    int WriteEnhancement(std::uint8_t* out, int capacity) const;
    void LoadEnhancement(std::span<const std::uint8_t> block);

    CJefDesignEx m_upper;
    CJefDesignEx m_lower;
};

} // namespace corvantia
