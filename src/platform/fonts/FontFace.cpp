/*
 * Finds an installed font through fontconfig, opens it with FreeType at one pixel size and hands
 * out its measures and outlines, with HarfBuzz shaping whole texts. Opening passes the library and
 * face handles to one object, which frees them. A glyph is loaded into the face's single slot,
 * made bold or slanted there if need be, and then walked by FreeType through the contour builder's
 * callbacks. The const methods therefore still change shared FreeType state, so one face must not
 * be used from two threads at once.
 */
#include "platform/fonts/FontFace.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <harfbuzz/hb-ft.h>
#include <harfbuzz/hb-ot.h>
#include <harfbuzz/hb.h>

#include <cmath>

namespace corvantia {

namespace {

/// 26.6 values become 16.16 ones.
constexpr std::int32_t kSixSixToFixed = 1 << 10;
/// A cubic piece is sewn from this many quadratic pieces.
constexpr int kQuadraticsPerCubic = 4;
/// The slant of a face made italic when the font has no italic of its own.
constexpr double kSyntheticSlant = 0.2;

// One pixel is 64 in 26.6 and 65536 in 16.16, so 96, which is 1.5 pixels, becomes 98304.
FixedPoint ToFixed(const FT_Vector& v)
{
    return {static_cast<std::int32_t>(v.x * kSixSixToFixed), static_cast<std::int32_t>(v.y * kSixSixToFixed)};
}

// A point still in 26.6 units but held as doubles, so the cubic arithmetic is rounded only once,
// in FixedOf.
struct Vec {
    double x;
    double y;
};

Vec Of(const FT_Vector& v)
{
    return {static_cast<double>(v.x), static_cast<double>(v.y)};
}

FixedPoint FixedOf(Vec v)
{
    return {static_cast<std::int32_t>(std::lround(v.x * kSixSixToFixed)),
        static_cast<std::int32_t>(std::lround(v.y * kSixSixToFixed))};
}

/// Gathers an outline's contours through FreeType's decomposition.
struct ContourBuilder {
    std::vector<GlyphContour> contours;
    // Where the previous segment ended. FreeType passes a segment's controls and end but not its
    // start, which CubicTo needs, so each callback must update this.
    Vec last{0.0, 0.0};

    // Gives the piece that new points go into. Consecutive lines share one piece, so three LineTo
    // calls in a row make one kLine with three points; a quadratic gets a fresh piece each time
    // because its callers assign the whole point list. A contour must exist already, which holds
    // because the decomposition begins each contour with MoveTo.
    GlyphCurve& Curve(GlyphCurve::Kind kind)
    {
        std::vector<GlyphCurve>& curves = contours.back().curves;
        if (curves.empty() || curves.back().kind != kind || kind == GlyphCurve::kQuadratic)
            curves.push_back({kind, {}});
        return curves.back();
    }

    static int MoveTo(const FT_Vector* to, void* user)
    {
        auto* self = static_cast<ContourBuilder*>(user);
        self->contours.push_back({ToFixed(*to), {}});
        self->last = Of(*to);
        // Zero lets the decomposition go on; any other value would stop it and make Glyph return
        // none.
        return 0;
    }
    static int LineTo(const FT_Vector* to, void* user)
    {
        auto* self = static_cast<ContourBuilder*>(user);
        self->Curve(GlyphCurve::kLine).points.push_back(ToFixed(*to));
        self->last = Of(*to);
        return 0;
    }
    static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
    {
        auto* self = static_cast<ContourBuilder*>(user);
        self->Curve(GlyphCurve::kQuadratic).points = {ToFixed(*control), ToFixed(*to)};
        self->last = Of(*to);
        return 0;
    }
    /// Each part of a cubic split at equal parameter steps becomes the quadratic that meets its ends and has the
    /// mean of the two controls a quadratic would have from either end.
    static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
    {
        auto* self = static_cast<ContourBuilder*>(user);
        const Vec p0 = self->last;
        const Vec p1 = Of(*c1);
        const Vec p2 = Of(*c2);
        const Vec p3 = Of(*to);
        const auto at = [&](double t) {
            const double u = 1.0 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            return Vec{a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
        };
        // The cubic's derivative over its whole parameter range, not over one part, which is why
        // the caller scales it by h.
        const auto slope = [&](double t) {
            const double u = 1.0 - t;
            return Vec{3 * (u * u * (p1.x - p0.x) + 2 * u * t * (p2.x - p1.x) + t * t * (p3.x - p2.x)),
                3 * (u * u * (p1.y - p0.y) + 2 * u * t * (p2.y - p1.y) + t * t * (p3.y - p2.y))};
        };
        for (int k = 0; k < kQuadraticsPerCubic; ++k) {
            const double t0 = static_cast<double>(k) / kQuadraticsPerCubic;
            const double t1 = static_cast<double>(k + 1) / kQuadraticsPerCubic;
            // A quadratic's control lies half its parameter width along the tangent from either
            // end. With four parts each is 0.25 wide, so h is 0.125.
            const double h = (t1 - t0) / 2.0;
            const Vec a = at(t0), b = at(t1), da = slope(t0), db = slope(t1);
            const Vec control{((a.x + h * da.x) + (b.x - h * db.x)) / 2.0, ((a.y + h * da.y) + (b.y - h * db.y)) / 2.0};
            // The last part takes the given end point itself, not the computed one, so the next
            // segment starts exactly where this one stops.
            self->Curve(GlyphCurve::kQuadratic).points
                = {FixedOf(control), k + 1 == kQuadraticsPerCubic ? ToFixed(*to) : FixedOf(b)};
        }
        self->last = p3;
        return 0;
    }
};

// Rounds towards minus infinity, where integer division would round towards zero: -10 gives -1,
// not 0. Together with CeilPixels this widens a box to take in each pixel it touches in part.
std::int32_t FloorPixels(FT_Pos v)
{
    return static_cast<std::int32_t>(std::floor(static_cast<double>(v) / 64.0));
}

std::int32_t CeilPixels(FT_Pos v)
{
    return static_cast<std::int32_t>(std::ceil(static_cast<double>(v) / 64.0));
}

// Owns both handles, so it cannot be copied: a second destructor would free them again.
class FreeTypeFace : public FontFace {
public:
    FreeTypeFace(FT_Library library, FT_Face face, bool bold, bool italic)
        : m_library(library), m_face(face), m_bold(bold), m_italic(italic)
    {
    }
    ~FreeTypeFace() override
    {
        // The face goes first, because closing the library also destroys the faces opened from it
        // and would leave this handle dangling.
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    int Ascent() const override { return ScaledVertical(TypoAscender(), m_face->size->metrics.ascender); }
    int Descent() const override { return ScaledVertical(TypoDescender(), m_face->size->metrics.descender); }

    std::optional<GlyphShape> Glyph(std::uint32_t code, bool glyphIndex) const override
    {
        const FT_UInt index = glyphIndex ? code : FT_Get_Char_Index(m_face, code);
        // Index 0 is the font's missing-glyph shape, so a character that maps to it counts as
        // absent. An explicit index 0 still passes, since `code` is then 0 as well.
        if (index == 0 && code != 0)
            return std::nullopt;
        // Hinting would pull the outline towards the pixel grid, and an embedded bitmap would have
        // no contours to walk.
        if (FT_Load_Glyph(m_face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
            return std::nullopt;
        FT_GlyphSlot slot = m_face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
            return std::nullopt;
        // The strength is in 26.6 units, so twice the pixels per em is 1/32 of the em: 64, or one
        // pixel, at 32 pixels per em. A face that is bold already is left alone, or it would be
        // thickened twice.
        if (m_bold && !IsBoldFace())
            FT_Outline_Embolden(&slot->outline, m_face->size->metrics.x_ppem * 2);
        if (m_italic && !IsItalicFace()) {
            // A 16.16 matrix that adds 0.2 of y to x: a point 10 pixels above the baseline moves 2
            // pixels right, and one on the baseline stays.
            FT_Matrix slant{0x10000, static_cast<FT_Fixed>(kSyntheticSlant * 0x10000), 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &slant);
        }
        GlyphShape shape;
        // Adding half a pixel before the shift rounds to the nearest: 95 gives 1 and 96 gives 2.
        shape.box.advanceX = static_cast<std::int16_t>((slot->advance.x + 32) >> 6);
        shape.box.advanceY = static_cast<std::int16_t>((slot->advance.y + 32) >> 6);
        if (slot->outline.n_points == 0)
            return shape;
        FT_BBox bounds;
        // The control box also encloses off-curve points, so it can be larger than the ink but not
        // smaller.
        FT_Outline_Get_CBox(&slot->outline, &bounds);
        shape.box.originX = FloorPixels(bounds.xMin);
        shape.box.originY = CeilPixels(bounds.yMax);
        shape.box.blackBoxX = static_cast<std::uint32_t>(CeilPixels(bounds.xMax) - FloorPixels(bounds.xMin));
        // With y pointing up, yMax is the top edge. For yMax 600 and yMin -70 the top is 10, the
        // bottom -2 and the height 12.
        shape.box.blackBoxY = static_cast<std::uint32_t>(CeilPixels(bounds.yMax) - FloorPixels(bounds.yMin));
        ContourBuilder builder;
        FT_Outline_Funcs funcs{};
        funcs.move_to = &ContourBuilder::MoveTo;
        funcs.line_to = &ContourBuilder::LineTo;
        funcs.conic_to = &ContourBuilder::ConicTo;
        funcs.cubic_to = &ContourBuilder::CubicTo;
        if (FT_Outline_Decompose(&slot->outline, &funcs, &builder) != 0)
            return std::nullopt;
        shape.contours = std::move(builder.contours);
        return shape;
    }

    TextPlacement Place(const std::u16string& text) const override
    {
        TextPlacement placement;
        // The font takes its own reference to the face, so destroying it below leaves m_face open.
        hb_font_t* font = hb_ft_font_create_referenced(m_face);
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(text.data()), static_cast<int>(text.size()),
            0, static_cast<int>(text.size()));
        // Shaping needs a direction and script, so they are guessed from the text first. The whole
        // text gets one direction.
        hb_buffer_guess_segment_properties(buffer);
        placement.rightToLeft = hb_buffer_get_direction(buffer) == HB_DIRECTION_RTL;
        hb_shape(font, buffer, nullptr, 0);
        unsigned int count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned int i = 0; i < count; ++i) {
            // After shaping, `codepoint` holds a glyph index and no longer a character, so it must
            // go to Glyph with `glyphIndex` true.
            placement.glyphs.push_back(info[i].codepoint);
            // Clusters count UTF-16 units of the text. A ligature of units 2 and 3 is one glyph
            // with cluster 2, so there can be fewer glyphs than units.
            placement.clusters.push_back(info[i].cluster);
            // Each advance is rounded by itself, so three of 1.4 pixels add up to 3, although
            // their exact sum would round to 4.
            placement.advances.push_back(static_cast<int>((positions[i].x_advance + 32) >> 6));
        }
        hb_buffer_destroy(buffer);
        hb_font_destroy(font);
        return placement;
    }

    FaceLayoutFeatures LayoutFeatures() const override
    {
        hb_face_t* face = hb_ft_face_create_referenced(m_face);
        FaceLayoutFeatures features;
        // FreeType reports the older kerning table and HarfBuzz the OpenType positioning rules;
        // either one counts.
        features.kerning = FT_HAS_KERNING(m_face) || hb_ot_layout_has_positioning(face);
        features.substitution = hb_ot_layout_has_substitution(face);
        hb_face_destroy(face);
        return features;
    }

private:
    const TT_OS2* Os2() const { return static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2)); }
    // The OS/2 table can be absent, and the lookup then gives null, so the face's general ascender
    // stands in.
    long TypoAscender() const { return Os2() ? Os2()->sTypoAscender : m_face->ascender; }
    long TypoDescender() const { return Os2() ? Os2()->sTypoDescender : m_face->descender; }
    // Scales design units to pixels: 1500 units at 20 pixels per em, with 2000 units to the em,
    // give 15. A face that states no units per em would divide by zero, so it uses the size's 26.6
    // metric instead.
    int ScaledVertical(long fontUnits, FT_Pos fallback) const
    {
        if (m_face->units_per_EM == 0)
            return static_cast<int>(fallback / 64);
        return static_cast<int>(
            std::lround(static_cast<double>(fontUnits) * m_face->size->metrics.y_ppem / m_face->units_per_EM));
    }
    bool IsBoldFace() const { return (m_face->style_flags & FT_STYLE_FLAG_BOLD) != 0; }
    bool IsItalicFace() const { return (m_face->style_flags & FT_STYLE_FLAG_ITALIC) != 0; }

    FT_Library m_library;
    FT_Face m_face;
    bool m_bold;
    bool m_italic;
};

/// The pattern fontconfig matches: the name with the weight and slant asked for.
std::string FindFontFile(const std::string& faceName, bool bold, bool italic)
{
    // This configuration is loaded anew on each call and belongs to this function, which must
    // destroy it.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return {};
    std::string file;
    if (FcPattern* pattern = FcPatternCreate()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceName.c_str()));
        if (bold)
            FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
        if (italic)
            FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ITALIC);
        FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
        // Both substitutions must come before the match, as they fill in the aliases and defaults
        // it compares.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* path = nullptr;
            // The path belongs to `match`, so it is copied into `file` before the pattern is
            // destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                file = reinterpret_cast<const char*>(path);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return file;
}

} // namespace

std::string FindFontFile(const std::string& faceName)
{
    return FindFontFile(faceName, false, false);
}

std::unique_ptr<FontFace> FontFace::Open(const std::string& faceName, int pixelSize, bool bold, bool italic)
{
    const std::string file = FindFontFile(faceName, bold, italic);
    FT_Library library = nullptr;
    // The library is started last, so when an earlier test fails there is nothing to release.
    if (file.empty() || pixelSize <= 0 || FT_Init_FreeType(&library) != 0)
        return nullptr;
    FT_Face face = nullptr;
    // A width of 0 means the same as the height, so `pixelSize` sets both.
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0 || !FT_IS_SCALABLE(face)
        || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        // The face is still null when the file itself could not be opened.
        if (face)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
        return nullptr;
    }
    return std::make_unique<FreeTypeFace>(library, face, bold, italic);
}

} // namespace corvantia
