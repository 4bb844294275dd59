#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvantia {

/// The file of the installed font that the system chooses for a face name (its substitute for a name it does not
/// know); empty when there is no font at all.
std::string FindFontFile(const std::string& faceName);

/// A position in 16.16 fixed point, in pixels of the size a face was opened at, y up from the baseline.
struct FixedPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

/// One piece of a glyph contour in the font's quadratic form. A line runs through its points in turn; a quadratic
/// spline has off-curve control points and ends at its last point, its pieces meeting halfway between consecutive
/// control points.
struct GlyphCurve {
    enum Kind { kLine = 1, kQuadratic = 2 };
    Kind kind = kLine;
    std::vector<FixedPoint> points;
};

/// A closed contour: its start point and the pieces that lead round, the last back to the start (or to the point
/// a straight closing edge leaves from).
struct GlyphContour {
    FixedPoint start;
    std::vector<GlyphCurve> curves;
};

/// The measures of a glyph in whole pixels: its black box, the box's upper left corner from the origin, and how
/// far the pen moves after it.
struct GlyphBox {
    std::uint32_t blackBoxX = 0;
    std::uint32_t blackBoxY = 0;
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::int16_t advanceX = 0;
    std::int16_t advanceY = 0;
};

struct GlyphShape {
    GlyphBox box;
    /// Empty for a glyph without outline, such as a space.
    std::vector<GlyphContour> contours;
};

/// A text shaped by a face: its glyphs in drawing order, each with its advance in whole pixels and the index of the
/// text's character where it begins.
struct TextPlacement {
    std::vector<std::uint32_t> glyphs;
    std::vector<int> advances;
    std::vector<std::uint32_t> clusters;
    bool rightToLeft = false;
};

/// What a face can do to a text beyond one glyph for each character.
struct FaceLayoutFeatures {
    bool kerning = false;
    bool substitution = false;
};

/// An installed outline font opened at one size. Cubic outlines come as quadratic pieces.
class FontFace {
public:
    /// The face for the name at an em size in pixels; null when no font file can be opened.
    static std::unique_ptr<FontFace> Open(const std::string& faceName, int pixelSize, bool bold, bool italic);
    virtual ~FontFace() = default;

    /// The typographic ascent and descent (below the baseline, negative) in whole pixels.
    virtual int Ascent() const = 0;
    virtual int Descent() const = 0;
    /// The glyph of a character, or of a glyph index of the font; none when the font has no such glyph.
    virtual std::optional<GlyphShape> Glyph(std::uint32_t code, bool glyphIndex) const = 0;
    /// The text shaped as the face lays it out: reordered, kerned and joined into ligatures where the font says so.
    virtual TextPlacement Place(const std::u16string& text) const = 0;
    virtual FaceLayoutFeatures LayoutFeatures() const = 0;
};

} // namespace corvantia
