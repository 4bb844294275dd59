/*
 * A flower in three colours is sent through EXP, DST, ZSK, JEF and the condensed records, read
 * back and drawn. The stitches collected from the design are drawn first, and the pictures from
 * EXP, DST, ZSK and the condensed records must match that one pixel for pixel. JEF draws itself in
 * its own thread colours, so it is checked by counting pixels instead. The EXP bytes are also the
 * source of the JEF image, so they have to be written before it.
 */
#include "formats/dav/CondensedFile.h"
#include "formats/dst/DstFile.h"
#include "formats/exp/ExpFile.h"
#include "formats/jef/JefConvert.h"
#include "formats/jef/JefDesign.h"
#include "formats/save/ExpandedFileSave.h"
#include "formats/zsk/ZskStitchData.h"
#include "objects/DesignFixtures.h"
#include "objects/functions/MachineFunctions.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "stitches/condensed/EmbData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace corvantia {
namespace {

constexpr ColorRef kThreads[] = {0x2020D0, 0xC04010, 0x10A030};
constexpr int kSize = 420;
// Pixels per 0.1 mm. The flower reaches 150 + 650 = 800 units from the middle, which is 200 pixels
// and fits the 210 on each side.
constexpr double kScale = 0.25;

/// A flower of three colours: petals as walks out and back from the middle, each petal a run of its own.
std::unique_ptr<CDesign> Flower()
{
    auto design = std::make_unique<CDesign>();
    for (int petal = 0; petal < 9; ++petal) {
        // Neighbouring petals differ in colour and the order 0, 1, 2 repeats. DrawPoints relies on
        // this, since it steps through the threads in the same order.
        const int colour = petal % 3;
        auto walk = std::make_unique<testing::FixtureStitchObject>();
        CColorInfo info = testing::Colour(static_cast<std::int32_t>(kThreads[colour]));
        walk->SetColorInfo(&info, 0);
        walk->GetColorInfo(0)->m_nColorIndex = colour;
        const double angle = petal * 2 * M_PI / 9;
        for (int i = 0; i <= 24; ++i) {
            // The angle runs from 0 to pi, so the radius goes from 150 out to 800 and back. The
            // sideways swing changes sign at the tip: at i = 6 the petal is 0.35 to one side at
            // radius 610, at i = 18 just as far to the other, so the ways out and back don't cover
            // each other.
            const double t = i / 24.0 * M_PI;
            const double r = 150 + 650 * std::sin(t);
            const double a = angle + 0.35 * std::sin(2 * t);
            walk->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(r * std::cos(a), r * std::sin(a)));
        }
        design->AddChild(std::move(walk));
        // The trim lifts the pen in DrawPoints; without it a line would join the end of one petal
        // to the start of the next.
        design->AddChild(std::make_unique<CTrim>());
    }
    return design;
}

/// Draws expanded points: lines between stitches, nothing across jumps and trims, a new thread at each change.
void DrawPoints(const std::vector<CExpandedPoint>& points, Surface& surface)
{
    int colour = 0;
    bool down = false;
    surface.SetPen({kThreads[0], 1, PenStyle::Solid});
    for (const CExpandedPoint& p : points) {
        // Positions at the formats' resolution of 0.1 mm.
        const IntPoint rounded = p.GetPoint();
        const SurfacePoint at{
            static_cast<int>(std::lround(rounded.x * kScale)), static_cast<int>(std::lround(rounded.y * kScale))};
        switch (p.GetFunctionCode()) {
        case ExpandedFunction::Stitch:
            if (down)
                surface.LineTo(at);
            else
                surface.MoveTo(at);
            down = true;
            break;
        case ExpandedFunction::ColorChange:
            // A colour change record is taken to mean the next thread, not a particular one, so a
            // lost or doubled change would turn all later petals the wrong colour.
            colour = (colour + 1) % 3;
            surface.SetPen({kThreads[colour], 1, PenStyle::Solid});
            break;
        default:
            // Jumps and trims draw nothing and don't move the pen. The next stitch does that, so
            // their positions have no effect on the picture.
            down = false;
            break;
        }
    }
}

PictureSurface Canvas()
{
    PictureSurface surface(kSize, kSize);
    // The origin goes to the middle and y points up: a point at (0, 200) after scaling lands at
    // (210, 10).
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, kSize / 2.0, kSize / 2.0});
    return surface;
}

// The picture is also written to the temporary folder, so a failed comparison can be looked at.
// The name must differ for each call, or the earlier file is overwritten.
Picture Render(const std::vector<CExpandedPoint>& points, const char* name)
{
    PictureSurface surface = Canvas();
    DrawPoints(points, surface);
    const auto path = std::filesystem::path(::testing::TempDir()) / (std::string("read-back-") + name + ".png");
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
    return surface.GetPicture();
}

int CountColour(const Picture& picture, ColorRef colour)
{
    int count = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            count += ColorOfArgb(picture.Pixel(x, y)) == colour;
    return count;
}

// Both pictures must have the same size, because the loops take their bounds from the first.
// Canvas gives every picture compared here the same one.
bool SamePixels(const Picture& a, const Picture& b)
{
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return false;
    return true;
}

TEST(ReadBackPicture, EveryFormatSewsTheSameFlower)
{
    testing::RegisterFixtures();
    auto design = Flower();
    std::vector<CExpandedPoint> stitches;
    CExpandedFileSave saver;
    ASSERT_TRUE(saver.CollectDesign(stitches, {design.get()}, nullptr, StitchFilter::On));
    const Picture original = Render(stitches, "original");
    // Two empty pictures would also be equal, so the original must first show plenty of each
    // thread.
    for (ColorRef thread : kThreads)
        EXPECT_GT(CountColour(original, thread), 500);

    const std::vector<std::uint8_t> exp = WriteExpBytes(stitches);
    std::vector<CExpandedPoint> fromExp, fromZsk;
    ASSERT_EQ(ReadExpStitches(exp, fromExp), ExpReadFault::None);
    EXPECT_TRUE(SamePixels(Render(fromExp, "exp"), original));

    const auto dstPath = std::filesystem::path(::testing::TempDir()) / "read-back.dst";
    ASSERT_TRUE(SaveDstFile(dstPath, stitches, "FLOWER"));
    EXPECT_TRUE(SamePixels(Render(ReadDstFile(dstPath), "dst"), original));

    // Decoding ZSK gives EXP bytes, which is why the EXP reader takes them from here.
    ASSERT_EQ(ReadExpStitches(DecodeZskDesign(EncodeZskDesign(stitches, ZskNeedleTable()), nullptr), fromZsk),
        ExpReadFault::None);
    EXPECT_TRUE(SamePixels(Render(fromZsk, "zsk"), original));

    // The JEF image draws itself, in the machine's thread colours.
    std::vector<std::uint8_t> jef(static_cast<std::size_t>(ComputeJefSizeFromExp(exp.data(), int(exp.size()))));
    int size = 0;
    ASSERT_TRUE(ConvertExpToJef(exp.data(), static_cast<int>(exp.size()), jef.data(), &size));
    // Nine entries, one for each petal, repeat three codes as the petals repeat three colours.
    // They are put into the converted image before it is loaded.
    const JefColorCode codes[] = {{0, 10}, {1, 12}, {2, 6}, {3, 10}, {4, 12}, {5, 6}, {6, 10}, {7, 12}, {8, 6}};
    AssignColorCodes(jef.data(), codes, 9);
    CJefDocument jefDesign;
    ASSERT_TRUE(jefDesign.LoadWithEnhancement(jef.data(), size));
    PictureSurface jefSurface(kSize, kSize);
    jefDesign.Draw(&jefSurface, kSize / 2, kSize / 2, 25.0f, 1);
    const auto jefPath = std::filesystem::path(::testing::TempDir()) / "read-back-jef.png";
    EXPECT_EQ(WritePng(jefSurface.GetPicture(), jefPath), "");
    std::printf("picture: %s\n", jefPath.c_str());
    EXPECT_GT(CountColour(jefSurface.GetPicture(), MakeColorRef(255, 0, 0)), 500);

    // The condensed records keep every stitch position.
    std::vector<std::uint8_t> dav;
    // The condensed saver starts from the design, not from the collected stitches, so this
    // compares two separate ways of writing it.
    CCondensedSave condensed;
    ASSERT_TRUE(condensed.CollectBytes(dav, {design.get()}, nullptr));
    std::vector<CExpandedPoint> fromDav;
    for (const auto& record : ReadDavBytes(dav)) {
        const std::uint8_t lead = record->Byte(0) & 0x87;
        if (lead == 0x86 || lead == 0x87) {
            // The function records are translated to the codes DrawPoints knows. Their positions
            // stay at the default because it doesn't use them.
            if (record->Byte(1) == 45)
                fromDav.emplace_back(ExpandedFunction::ColorChange, CPoint2D());
            else if (record->Byte(1) == 6) // an object's stitches begin: the pen is lifted first
                fromDav.emplace_back(4, CPoint2D());
            // Function records must not reach the unchecked cast to a point below.
            continue;
        }
        const IntPoint p = static_cast<const CCondensedPoint&>(*record).GetPoint();
        fromDav.emplace_back(ExpandedFunction::Stitch, CPoint2D(p.x, p.y));
    }
    EXPECT_TRUE(SamePixels(Render(fromDav, "dav"), original));
}

} // namespace
} // namespace corvantia
