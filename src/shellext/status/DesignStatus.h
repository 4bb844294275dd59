#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace corvantia::shellext {

/// The statistics that the program stores with a design when it saves it: lengths and coordinates in internal
/// points (0.1 mm).
class IDesignStatus {
public:
    static constexpr int MaxColors = 20;

    virtual ~IDesignStatus() = default;
    virtual std::int32_t GetValueA() const = 0;
    virtual std::int32_t GetTotal() const = 0;
    virtual std::int16_t GetShortest() const = 0;
    virtual std::int16_t GetLongest() const = 0;
    virtual std::int32_t GetValueB() const = 0;
    /// The smallest coordinate, y when asked, else x.
    virtual std::int32_t GetMinimum(bool y) const = 0;
    virtual std::int32_t GetMaximum(bool y) const = 0;
    virtual std::int32_t GetEnd(bool y) const = 0;
    virtual std::int16_t GetColorCount() const = 0;
    /// The stitches of one of the first twenty colours; 0 for any other.
    virtual std::int32_t GetColorStitches(int color) const = 0;
    virtual double GetValueC(int color) const = 0;
};

/// A statistics record over its bytes, which differ between the two layouts only after the end point.
class CDesignStatusRecord : public IDesignStatus {
public:
    std::int32_t GetValueA() const override { return Int32At(8); }
    std::int32_t GetTotal() const override { return Int32At(0); }
    std::int16_t GetShortest() const override { return Int16At(12); }
    std::int16_t GetLongest() const override { return Int16At(14); }
    std::int32_t GetValueB() const override { return Int32At(4); }
    std::int32_t GetMinimum(bool y) const override { return Int32At(y ? 20 : 16); }
    std::int32_t GetMaximum(bool y) const override { return Int32At(y ? 28 : 24); }
    std::int32_t GetEnd(bool y) const override { return Int32At(y ? 36 : 32); }
    std::int16_t GetColorCount() const override { return Int16At(m_colorCountAt); }
    std::int32_t GetColorStitches(int color) const override;
    double GetValueC(int) const override { return 0.0; }

protected:
    CDesignStatusRecord(std::size_t size, std::size_t colorCountAt, std::size_t colorStitchesAt);
    /// Takes the record from the front of the bytes; false, keeping nothing, when they are too few.
    bool Take(const std::uint8_t* bytes, std::size_t count);

private:
    std::int32_t Int32At(std::size_t at) const;
    std::int16_t Int16At(std::size_t at) const;

    std::vector<std::uint8_t> m_data;
    std::size_t m_size;
    std::size_t m_colorCountAt;
    std::size_t m_colorStitchesAt;
};

/// The 126-byte record of a native file.
class CTotalCounter32 final : public CDesignStatusRecord {
public:
    static constexpr std::size_t Bytes = 126;
    CTotalCounter32() : CDesignStatusRecord(Bytes, 40, 46) { }
    using CDesignStatusRecord::Take;
};

/// The 228-byte record of a machine file's side file.
class CTotalCounter final : public CDesignStatusRecord {
public:
    static constexpr std::size_t Bytes = 228;
    CTotalCounter() : CDesignStatusRecord(Bytes, 48, 148) { }
    using CDesignStatusRecord::Take;
};

/// What a design file offers the property sheet: its statistics, and whether it carries group names.
struct DesignStatusFound {
    std::unique_ptr<IDesignStatus> record;
    bool groupNames = false;
};

/// Finds the statistics of a design file: a native file's "st32" chunk or "Design Status" stream, or the record of
/// a machine file's side file. No record when the file, or its side file, cannot be read or holds none.
DesignStatusFound FindDesignStatus(const std::filesystem::path& file);

/// The statistics of a native file's bytes: its leading form's "st32" chunk, else the "Design Status" stream of
/// its compound part, which may also carry group names.
DesignStatusFound NativeDesignStatus(const std::vector<std::uint8_t>& bytes);

/// Whether the status of a file with this extension comes from its side file.
bool IsMachineFileExtension(const std::string& extension);

/// Internal points per display unit: 100 for centimetres, 254 for inches, by the locale's measurement system.
int PointsPerUnit();

/// A length in the display unit with two decimals, truncated: 1205 points at 100 per unit is "12.05".
std::string FormatLength(std::int32_t points, int pointsPerUnit);

} // namespace corvantia::shellext
