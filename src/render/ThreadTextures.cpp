#include "render/DrawThread3dGL.h"
#include "render/gl/GlHeaders.h"

#include "platform/numbers/Random.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvantia {

namespace {

constexpr int kTextureSide = 64;
/// Grey ranges of the two fibre patterns: the darker one for most colours, the lighter for light colours.
constexpr int kDarkLow = 156;
constexpr int kDarkHigh = 252;
constexpr int kLightLow = 198;
constexpr int kLightHigh = 253;
/// Each pattern comes from its own fixed seed, so that every renderer shows the same thread.
constexpr std::uint32_t kDarkSeed = 1702;
constexpr std::uint32_t kLightSeed = 1701;

/// A grey fibre pattern: the texture's s axis runs along the thread, so fibres are streaks along x whose
/// brightness changes across y, with fine noise and a slow twist.
std::vector<std::uint8_t> FibrePattern(int low, int high, std::uint32_t seed)
{
    Random15 random(seed);
    std::vector<double> fibre(kTextureSide);
    for (double& value : fibre)
        value = random.Next() / static_cast<double>(Random15::kMax);
    std::vector<std::uint8_t> rgba(kTextureSide * kTextureSide * 4);
    for (int y = 0; y < kTextureSide; ++y) {
        for (int x = 0; x < kTextureSide; ++x) {
            // The fibres lean a little, as plied thread does; the lean wraps so that the texture tiles.
            const int row = (y + x / 8) % kTextureSide;
            const double across = 0.5 + 0.5 * std::sin(2.0 * M_PI * row / 16.0);
            const double noise = random.Next() / static_cast<double>(Random15::kMax);
            const double value = 0.45 * fibre[row] + 0.4 * across + 0.15 * noise;
            const auto grey = static_cast<std::uint8_t>(low + std::clamp(value, 0.0, 1.0) * (high - low));
            std::uint8_t* p = rgba.data() + (y * kTextureSide + x) * 4;
            p[0] = p[1] = p[2] = grey;
            p[3] = 255;
        }
    }
    return rgba;
}

unsigned UploadTexture(const std::vector<std::uint8_t>& rgba, int side)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return name;
}

} // namespace

void CDrawThread3dGL::BuildThreadTextures()
{
    m_darkTexture = UploadTexture(FibrePattern(kDarkLow, kDarkHigh, kDarkSeed), kTextureSide);
    m_lightTexture = UploadTexture(FibrePattern(kLightLow, kLightHigh, kLightSeed), kTextureSide);
}

void CDrawThread3dGL::EnableThreadTexture(const COutlineDrawParams&)
{
    if (m_b3D && m_options.m_bEnableTextures) {
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBindTexture(GL_TEXTURE_2D, m_darkTexture);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
}

} // namespace corvantia
