/*
 * Draws small numbers over the design as white bitmap digits on a filled box. The digits are
 * compiled beforehand into ten consecutive display lists, and a label then plays the lists of its
 * digits one after another from a raster position. The font has to be built first; until then a
 * label draws nothing.
 */
#include "render/DrawThread3dGL.h"
#include "render/gl/GlHeaders.h"

#include "objects/core/OutlineDrawParams.h"

#include <cstdio>

namespace corvantia {

namespace {

/// The label font: the digits 0 to 9 as 5 x 7 pixel glyphs, rows from the top, the high five bits of each byte.
constexpr unsigned char kDigits[10][7] = {
    {0x70, 0x88, 0x98, 0xA8, 0xC8, 0x88, 0x70},
    {0x20, 0x60, 0x20, 0x20, 0x20, 0x20, 0x70},
    {0x70, 0x88, 0x08, 0x10, 0x20, 0x40, 0xF8},
    {0xF8, 0x10, 0x20, 0x10, 0x08, 0x88, 0x70},
    {0x10, 0x30, 0x50, 0x90, 0xF8, 0x10, 0x10},
    {0xF8, 0x80, 0xF0, 0x08, 0x08, 0x88, 0x70},
    {0x30, 0x40, 0x80, 0xF0, 0x88, 0x88, 0x70},
    {0xF8, 0x08, 0x10, 0x20, 0x40, 0x40, 0x40},
    {0x70, 0x88, 0x88, 0x70, 0x88, 0x88, 0x70},
    {0x70, 0x88, 0x88, 0x78, 0x08, 0x10, 0x60},
};
constexpr int kGlyphHeight = 7;
constexpr int kGlyphAdvance = 6;
constexpr int kMaxDigits = 4;
/// The label's box: a light blue.
constexpr std::int32_t kLabelColour = 16750899;

} // namespace

void CDrawThread3dGL::BuildDigitFont()
{
    // Each row is a single byte; the default alignment of four would make OpenGL skip three bytes
    // after every row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int digit = 0; digit < 10; ++digit) {
        // Bitmaps run from the bottom row up.
        unsigned char rows[kGlyphHeight];
        for (int r = 0; r < kGlyphHeight; ++r)
            rows[r] = kDigits[digit][kGlyphHeight - 1 - r];
        glNewList(DigitFontBase + digit, GL_COMPILE);
        glBitmap(8, kGlyphHeight, 0, 0, kGlyphAdvance, 0, rows);
        glEndList();
    }
    m_bDigitFontBuilt = true;
}

void CDrawThread3dGL::DrawNumberLabel(const COutlineDrawParams& params, const CPoint2D& position, int number)
{
    FlushStitches();
    if (!m_bDigitFontBuilt)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    unsigned char codes[kMaxDigits];
    int count = 0;
    // Minus signs are skipped and only the first four digits kept, so -12 shows 12 and 12345 shows
    // 1234.
    for (const char* c = text; *c && count < kMaxDigits; ++c)
        if (*c >= '0' && *c <= '9')
            codes[count++] = static_cast<unsigned char>(*c - '0');
    // The box shrinks in design units as the zoom grows: half its width is 30 at zoom 100 and 15
    // at zoom 200.
    const double z = params.m_nZoom > 0 ? params.m_nZoom : 100;
    const double halfWidth = 3000 / z;
    const double halfHeight = 2000 / z;
    const double cx = position.x + 1900 / z - (count == 1 ? 900 / z : 0);
    const double cy = position.y + 1100 / z;
    SuspendBatch();
    SelectColor(kLabelColour, params, KindFlat);
    glBegin(GL_QUADS);
    glVertex3d(cx - halfWidth, cy - halfHeight, 0);
    glVertex3d(cx + halfWidth, cy - halfHeight, 0);
    glVertex3d(cx + halfWidth, cy + halfHeight, 0);
    glVertex3d(cx - halfWidth, cy + halfHeight, 0);
    glEnd();
    // The raster position takes over the colour current when it is set, so white must be chosen
    // before glRasterPos2d.
    SelectColor(static_cast<std::int32_t>(kWhite), params, KindFlat);
    glRasterPos2d(position.x, position.y);
    glListBase(DigitFontBase);
    glCallLists(count, GL_UNSIGNED_BYTE, codes);
    glListBase(0);
    m_nColorKey = -1;
    ResumeBatch();
}

} // namespace corvantia
