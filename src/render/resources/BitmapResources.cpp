#include "render/resources/BitmapResources.h"

#include "platform/numbers/Random.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace corvantia {

namespace {

constexpr int kGreyDepth = 8;
constexpr int kFibreSide = 64;
/// Grey ranges of the two fibre patterns: the darker one for most colours, the lighter for light colours.
constexpr int kDarkLow = 156;
constexpr int kDarkHigh = 252;
constexpr int kLightLow = 198;
constexpr int kLightHigh = 253;
constexpr int kSparkleSide = 128;

std::uint32_t Grey(double value)
{
    const auto v = static_cast<std::uint32_t>(std::clamp(std::floor(value + 0.5), 0.0, 255.0));
    return 0xFF000000u | v << 16 | v << 8 | v;
}

/// A grey fibre pattern: its x axis runs along the thread, so fibres are streaks along x whose brightness changes
/// across y, with fine noise and a slow twist. Each pattern comes from its own fixed seed, so that every
/// renderer shows the same thread.
Picture FibrePattern(int low, int high, std::uint32_t seed)
{
    Random15 random(seed);
    std::vector<double> fibre(kFibreSide);
    for (double& value : fibre)
        value = random.Next() / static_cast<double>(Random15::kMax);
    Picture picture(kFibreSide, kFibreSide);
    for (int y = 0; y < kFibreSide; ++y) {
        for (int x = 0; x < kFibreSide; ++x) {
            // The fibres lean a little, as plied thread does; the lean wraps so that the pattern tiles.
            const int row = (y + x / 8) % kFibreSide;
            const double across = 0.5 + 0.5 * std::sin(2.0 * M_PI * row / 16.0);
            const double noise = random.Next() / static_cast<double>(Random15::kMax);
            const double value = 0.45 * fibre[row] + 0.4 * across + 0.15 * noise;
            picture.SetPixel(x, y, Grey(low + std::clamp(value, 0.0, 1.0) * (high - low)));
        }
    }
    return picture;
}

/// A grey sparkle: a bright centre fading in rings towards the rim, crossed by two soft glints.
Picture SequinSparkle()
{
    Picture picture(kSparkleSide, kSparkleSide);
    const double centre = (kSparkleSide - 1) / 2.0;
    for (int y = 0; y < kSparkleSide; ++y) {
        for (int x = 0; x < kSparkleSide; ++x) {
            const double dx = (x - centre) / centre;
            const double dy = (y - centre) / centre;
            const double r = std::hypot(dx, dy);
            const double rings = 0.5 + 0.5 * std::cos(r * 6 * M_PI);
            const double glint = std::exp(-40 * std::abs(dx - dy) * std::abs(dx + dy));
            const double fade = std::max(0.0, 1 - r);
            const double v = std::clamp(0.25 * rings * fade + 0.6 * glint * fade + 0.15, 0.0, 1.0);
            picture.SetPixel(x, y, Grey(v * 255));
        }
    }
    return picture;
}

class ResourceTable {
public:
    std::optional<BitmapResourceData> Find(int id)
    {
        std::lock_guard lock(m_mutex);
        if (!m_builtIn) {
            m_builtIn = true;
            m_resources.try_emplace(BitmapResource::DarkFibre,
                BitmapResourceData{FibrePattern(kDarkLow, kDarkHigh, BitmapResource::DarkFibre), kGreyDepth});
            m_resources.try_emplace(BitmapResource::LightFibre,
                BitmapResourceData{FibrePattern(kLightLow, kLightHigh, BitmapResource::LightFibre), kGreyDepth});
            m_resources.try_emplace(BitmapResource::SequinSparkle, BitmapResourceData{SequinSparkle(), kGreyDepth});
        }
        const auto found = m_resources.find(id);
        if (found == m_resources.end())
            return std::nullopt;
        return found->second;
    }

    void Register(int id, BitmapResourceData data)
    {
        std::lock_guard lock(m_mutex);
        m_resources[id] = std::move(data);
    }

private:
    std::mutex m_mutex;
    bool m_builtIn = false;
    std::map<int, BitmapResourceData> m_resources;
};

ResourceTable& Resources()
{
    static ResourceTable table;
    return table;
}

} // namespace

std::optional<BitmapResourceData> FindBitmapResource(int id)
{
    return Resources().Find(id);
}

void RegisterBitmapResource(int id, Picture picture, int bitsPerPixel)
{
    Resources().Register(id, BitmapResourceData{std::move(picture), bitsPerPixel});
}

} // namespace corvantia
