/*
 * Turns bitmap resources into OpenGL textures and draws icons with them. The loaders repack a
 * resource's pixels bottom row first, have NewLinearTexture create and bind a texture, and upload
 * into that binding, so nothing may bind another texture in between. DrawIcon loads an icon on its
 * first use and keeps the result in m_iconTextures, which ReleaseContext empties. The texture
 * calls need the renderer's context to be current.
 */
#include "render/DrawThread3dGL.h"
#include "render/gl/GlHeaders.h"
#include "render/resources/BitmapResources.h"

#include "platform/graphics/ColorRef.h"

#include <vector>

namespace corvantia {

namespace {

/// Depths whose pixels carry their own red, green and blue; any other depth is one grey byte a pixel.
constexpr int kTrueColourDepth = 24;

/// The resource's pixels as RGBA rows from the bottom of the picture, so that texture coordinate t grows upward.
std::vector<std::uint8_t> RgbaRows(const BitmapResourceData& resource, bool transparentKey)
{
    const Picture& picture = resource.picture;
    const bool trueColour = resource.bitsPerPixel >= kTrueColourDepth;
    // Brings both kinds of pixel to plain RGB without alpha: a grey byte of 0x80 becomes 0x808080.
    const auto rgbOf = [&](std::uint32_t argb) { return trueColour ? argb & 0xFFFFFFu : (argb & 0xFFu) * 0x010101u; };
    // The key is the top-left pixel, so the picture must not be empty; LoadBitmapTexture checks
    // that first.
    const std::uint32_t key = rgbOf(picture.Pixel(0, 0));
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(picture.Width()) * picture.Height() * 4);
    std::uint8_t* out = rgba.data();
    for (int y = picture.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.Width(); ++x, out += 4) {
            const std::uint32_t rgb = rgbOf(picture.Pixel(x, y));
            out[0] = static_cast<std::uint8_t>(rgb >> 16);
            out[1] = static_cast<std::uint8_t>(rgb >> 8);
            out[2] = static_cast<std::uint8_t>(rgb);
            out[3] = transparentKey && rgb == key ? 0 : 255;
        }
    }
    return rgba;
}

// Leaves the new texture bound, because the caller's glTexImage2D fills whatever is bound.
unsigned NewLinearTexture()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Alpha rows are packed without padding: a row five pixels wide takes five bytes, where the
    // default alignment of 4 would make OpenGL step eight.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return name;
}

} // namespace

bool CDrawThread3dGL::LoadBitmapTexture(int resourceId, unsigned& name, bool transparentKey)
{
    const std::optional<BitmapResourceData> resource = FindBitmapResource(resourceId);
    if (!resource || resource->picture.IsEmpty())
        return false;
    const std::vector<std::uint8_t> rgba = RgbaRows(*resource, transparentKey);
    name = NewLinearTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, 4, resource->picture.Width(), resource->picture.Height(), 0, GL_RGBA,
        GL_UNSIGNED_BYTE, rgba.data());
    return true;
}

int CDrawThread3dGL::LoadIconTexture(int resourceId)
{
    unsigned name = 0;
    return LoadBitmapTexture(resourceId, name, true) ? static_cast<int>(name) : -1;
}

// Takes the low byte of each pixel as its alpha, whatever the resource's depth. On failure the
// name is left as it was.
bool CDrawThread3dGL::LoadAlphaTexture(int resourceId, unsigned& name)
{
    const std::optional<BitmapResourceData> resource = FindBitmapResource(resourceId);
    if (!resource || resource->picture.IsEmpty())
        return false;
    const Picture& picture = resource->picture;
    std::vector<std::uint8_t> alpha;
    alpha.reserve(static_cast<std::size_t>(picture.Width()) * picture.Height());
    for (int y = picture.Height() - 1; y >= 0; --y)
        for (int x = 0; x < picture.Width(); ++x)
            alpha.push_back(static_cast<std::uint8_t>(picture.Pixel(x, y)));
    name = NewLinearTexture();
    glTexImage2D(
        GL_TEXTURE_2D, 0, GL_ALPHA, picture.Width(), picture.Height(), 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
    return true;
}

void CDrawThread3dGL::DrawIcon(const COutlineDrawParams& params, int resourceId, const CPoint2D& centre, float half)
{
    auto found = m_iconTextures.find(resourceId);
    // A failed load is stored as -1 too, so a missing resource is looked up once and not at every
    // draw.
    if (found == m_iconTextures.end())
        found = m_iconTextures.emplace(resourceId, LoadIconTexture(resourceId)).first;
    if (found->second < 0)
        return;
    SuspendBatch();
    SelectColor(static_cast<std::int32_t>(kWhite), params, KindFlat);
    // The saved attributes include the blend function, the texture binding and its environment
    // mode, so glPopAttrib gives the surrounding drawing its own texture state back.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT);
    // Inside an overlay the icon is combined by the overlay's raster operation instead.
    if (m_nOverlayLevel <= 0) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(found->second));
    glBegin(GL_QUADS);
    // Texture coordinate t is 0 at the lower edge, matching the bottom-up rows. The square's side
    // is twice the half size.
    glTexCoord2d(0, 0);
    glVertex3d(centre.x - half, centre.y - half, 0);
    glTexCoord2d(0, 1);
    glVertex3d(centre.x - half, centre.y + half, 0);
    glTexCoord2d(1, 1);
    glVertex3d(centre.x + half, centre.y + half, 0);
    glTexCoord2d(1, 0);
    glVertex3d(centre.x + half, centre.y - half, 0);
    glEnd();
    glPopAttrib();
    ResumeBatch();
}

} // namespace corvantia
