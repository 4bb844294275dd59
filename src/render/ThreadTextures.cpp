/*
 * Loads the dark and light fibre textures and switches texturing on for 3D drawing when the
 * options allow it, or off otherwise.
 */
#include "render/DrawThread3dGL.h"
#include "render/gl/GlHeaders.h"
#include "render/resources/BitmapResources.h"

namespace corvantia {

void CDrawThread3dGL::BuildThreadTextures()
{
    LoadBitmapTexture(BitmapResource::DarkFibre, m_darkTexture, false);
    LoadBitmapTexture(BitmapResource::LightFibre, m_lightTexture, false);
}

void CDrawThread3dGL::EnableThreadTexture(const COutlineDrawParams&)
{
    if (m_b3D && m_options.m_bEnableTextures) {
        glEnable(GL_TEXTURE_2D);
        // Multiplies the grey fibres by the lit colour, so two textures serve all thread colours.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBindTexture(GL_TEXTURE_2D, m_darkTexture);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
}

} // namespace corvantia
