#pragma once

#include "artwork/vector/IllustratorExport.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace corvantia {

class COru4Palette;
class COutlines;
class CColorInfo;
struct CPoint2D;

/// One Illustrator export in progress: the text written so far, the running colour and layer, and the export
/// identifiers handed out.
class IllustratorWriter {
public:
    IllustratorWriter(const COru4Palette& palette, const IllustratorExportOptions& options);

    void Write(std::string_view text) { m_text += text; }
    std::string& Text() { return m_text; }

    int LayerCounter() const { return m_layer; }
    /// Writes the begin-layer header of the current layer, in the current palette colour.
    void WriteLayerHeader();
    /// Advances the colour by a number of palette entries, and the layer counter with it.
    void AdvanceColor(int count);

    /// Writes one object; for a design every child. True when the object was written as paths.
    bool WriteObject(COutlines& object, bool first);

private:
    struct PathContext;

    bool WriteLettering(COutlines& lettering);
    bool WriteOutlineObject(COutlines& object, bool first);
    void WriteColorChange(bool first);
    void WriteColor(int colour, bool stroke);
    void WriteMarker(COutlines& object, const CPoint2D& point, int kind);
    void WriteEntryExitMarkers(COutlines& object);
    void PathStep(PathContext& context, int code, const void* values);
    void WritePoint(const CPoint2D& point, const char* op);
    /// An arc through three points as the cubics fitted to it, or as straight pieces where none fit.
    void WriteArc(const CPoint2D& start, const CPoint2D& middle, const CPoint2D& end);
    void WriteArcAsLines(const CPoint2D& start, const CPoint2D& middle, const CPoint2D& end);
    static std::string PagePoint(const CPoint2D& point);
    /// The export identifier of the object, which it keeps: its own object number unless another object of the
    /// export has it.
    std::uint32_t IdentifierOf(COutlines& object);

    const COru4Palette& m_palette;
    IllustratorExportOptions m_options;
    std::string m_text;
    int m_colorIndex = 0;
    int m_layer = 1;
    std::map<const COutlines*, std::uint32_t> m_identifiers;
    std::map<std::uint32_t, const COutlines*> m_owners;
    std::uint32_t m_nextIdentifier = 1;
};

} // namespace corvantia
