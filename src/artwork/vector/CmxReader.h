#pragma once

#include "artwork/vector/VectorConversion.h"
#include "geometry/transform/AffineTransformation.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <vector>

namespace corvantia {

class ByteReader;

/// Reads a Corel presentation exchange (CMX) drawing: every poly-curve of its pages becomes a filled path or one
/// line per sub-path, with the colours, outline widths and layer number that the drawing's tables give.
class CCmxReader {
public:
    /// Reads the drawing and appends its paths, in design units, to the list. 1, or 0 for a drawing of 16-bit
    /// coordinates, which gives no paths.
    int Read(std::span<const std::uint8_t> file, CVectorConversion::PathList& output);

private:
    struct Pen {
        std::int32_t width = 0;
    };
    struct Outline {
        std::array<std::uint16_t, 6> fields{};
    };

    std::uint16_t U16(ByteReader& reader) const;
    std::int16_t I16(ByteReader& reader) const { return static_cast<std::int16_t>(U16(reader)); }
    std::uint32_t U32(ByteReader& reader) const;
    std::int32_t I32(ByteReader& reader) const { return static_cast<std::int32_t>(U32(reader)); }
    double F64(ByteReader& reader) const;

    bool ReadHeader(ByteReader& chunk);
    void ReadPage(ByteReader& file, std::size_t end);
    long long ReadPageRecord(ByteReader& file, long long& remaining);
    void ReadPolyCurve(ByteReader& record);
    void ReadColourTable(ByteReader& chunk);
    void ReadOutlineTable(ByteReader& chunk);
    void ReadPenTable(ByteReader& chunk);
    bool ReadMatrix(ByteReader& reader, CAffineTransformation& matrix) const;
    void ReadAttributes(ByteReader& tag, int& fill, int& outline) const;
    double ToDesign(double v) const;
    void Resolve(ImportedPath& path) const;

    // The header of the "cont" chunk
    bool m_swap = false;
    bool m_swapChunks = false;
    std::uint16_t m_unit = 0;
    double m_factor = 0.0;

    CAffineTransformation m_transformation;
    std::vector<CAffineTransformation> m_saved;
    int m_layer = 0;
    std::map<int, std::uint32_t> m_colours;
    std::map<int, Outline> m_outlines;
    std::map<int, Pen> m_pens;
    CVectorConversion::PathList m_paths;
};

/// Reads a CMX file into the target design as vector objects; false when it cannot be read or holds none.
bool ImportCmx(const std::filesystem::path& path, CDesign& target, const CPrjDefaults& defaults);

} // namespace corvantia
