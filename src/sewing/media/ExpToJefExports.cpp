/*
 * Offers C callers the conversion of expanded stitch bytes into a JEF image. ExpToJefConvert has
 * ConvertExpToJef build the image and then patches it in place: the hoop code at byte 32 is chosen
 * from the four extents at bytes 36 to 51, and the colour codes become a running number. Running
 * out of memory is turned into the answer 0, so that no bad_alloc crosses the C boundary.
 */
#include "sewing/media/KavoMediaA.h"

#include "formats/jef/JefConvert.h"
#include "formats/jef/JefLayout.h"

#include <new>
#include <vector>

namespace corvantia {

namespace {

/// A hoop field of the home machine and its code, checked from the largest to the smallest.
struct HoopField {
    int code;
    int halfWidth;
    int halfHeight;
};

constexpr HoopField kHoopFields[] = {{6, 1200, 1000}, {3, 630, 550}, {1, 250, 250}};
constexpr int kNoHoop = -1;

int ChooseHoop(const JefExtents& e)
{
    int code = kNoHoop;
    // The loop goes on after a fit, so the last and smallest fitting field wins: four extents of
    // 300 fit codes 6 and 3 but not 1, and give 3.
    for (const HoopField& f : kHoopFields)
        if (e.left <= f.halfWidth && e.right <= f.halfWidth && e.top <= f.halfHeight && e.bottom <= f.halfHeight)
            code = f.code;
    return code;
}

JefExtents ExtentsOf(const std::uint8_t* jef)
{
    auto at = [jef](int offset) { return static_cast<int>(static_cast<std::int32_t>(GetU32(jef + offset))); };
    return {at(36), at(40), at(44), at(48)};
}

} // namespace

} // namespace corvantia

extern "C" int32_t GetJefSizeFromExp(const uint8_t* exp, int32_t expLength)
{
    return corvantia::ComputeJefSizeFromExp(exp, expLength);
}

extern "C" uint8_t ExpToJefConvert(const uint8_t* exp, int32_t expLength, uint8_t* jef, int32_t* jefLength)
{
    using namespace corvantia;
    try {
        int written = 0;
        if (!ConvertExpToJef(exp, expLength, jef, &written))
            return 0;
        if (jefLength)
            *jefLength = written;
        // This must follow the conversion, because the extents are read back from the finished
        // image.
        PutU32(jef + 32, static_cast<std::uint32_t>(ChooseHoop(ExtentsOf(jef))));
        const int colors = CountExpColors(exp, expLength);
        std::vector<JefColorCode> map;
        map.reserve(static_cast<std::size_t>(colors));
        for (int i = 0; i < colors; ++i)
            map.emplace_back(i, i + 1);
        AssignColorCodes(jef, map.data(), colors);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
