/*
 * Checks colour reduction through `COIInterface::ReduceColors`, which overwrites the caller's
 * colours with the palette and returns how many entries it holds. The tests pass weighted lists
 * through `Reduce` and compare exact palettes where the result is small, counts or membership
 * where it is larger. A positive target is a number of colours; a negative one selects the
 * automatic mode by its sensitivity. The last argument decides whether separate leaves merge to
 * their weighted mean (1) or to the heavier colour (0).
 */
#include "interpreter/interface/OIInterface.h"
#include "interpreter/picture/ReducedImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace corvantia::interpreter {
namespace {

constexpr unsigned long Rgb(unsigned long r, unsigned long g, unsigned long b)
{
    // Red sits in the low byte, so Rgb(255, 0, 0) is 0x0000FF and Rgb(0, 0, 255) is 0xFF0000. Each
    // component must stay within 0 to 255 or it spills into the next one.
    return r | (g << 8) | (b << 16);
}

struct Weighted {
    unsigned long colour;
    double weight;
};

/// Reduces the list through the interface and answers the palette it wrote.
std::vector<unsigned long> Reduce(const std::vector<Weighted>& list, int target, int mean)
{
    // The reduction works in place, so it gets copies and shared lists such as `kArtwork` can be
    // reduced again.
    std::vector<unsigned long> colours;
    std::vector<double> weights;
    for (const Weighted& entry : list) {
        colours.push_back(entry.colour);
        weights.push_back(entry.weight);
    }
    const int count
        = COIInterface::ReduceColors(colours.data(), weights.data(), static_cast<int>(colours.size()), target, mean);
    // Slots past the returned count are not part of the palette and would spoil the comparisons.
    colours.resize(static_cast<std::size_t>(count));
    return colours;
}

const unsigned long kRed = Rgb(255, 0, 0);
const unsigned long kBlue = Rgb(0, 0, 255);
const unsigned long kNone = CReducedImage::kNoColour;

TEST(ColourQuantizer, SmallListsKeepTheirColours)
{
    EXPECT_EQ(Reduce({{kRed, 4}}, 1, 1), std::vector<unsigned long>{kRed});
    EXPECT_EQ(Reduce({{kRed, 4}}, 8, 0), std::vector<unsigned long>{kRed});
    // Fewer colours than asked: each leaf keeps its own mean, in tree order (blue's slot comes before red's).
    EXPECT_EQ(Reduce({{kRed, 1}, {kBlue, 1}}, 8, 0), (std::vector<unsigned long>{kBlue, kRed}));
    // Two colours of one leaf are one colour, their weighted mean.
    EXPECT_EQ(Reduce({{Rgb(16, 0, 0), 1}, {Rgb(20, 0, 0), 3}}, 8, 0), std::vector<unsigned long>{Rgb(19, 0, 0)});
}

TEST(ColourQuantizer, AListOfNoColoursIsLeftAlone)
{
    std::vector<unsigned long> colours{kNone, kNone};
    const std::vector<double> weights{1, 1};
    EXPECT_EQ(COIInterface::ReduceColors(colours.data(), weights.data(), 2, 4, 1), 0);
    EXPECT_EQ(colours, (std::vector<unsigned long>{kNone, kNone}));
    // Empty entries are skipped wherever they stand in the list, and their weights do not dilute
    // the red.
    EXPECT_EQ(Reduce({{kNone, 1}, {kRed, 2}, {kNone, 1}}, 4, 1), std::vector<unsigned long>{kRed});
}

TEST(ColourQuantizer, APairMergesToTheMeanOrToTheHeavierColour)
{
    // Fractions are dropped, not rounded: red is 255 x 3 / 4 = 191.25, blue 255 / 4 = 63.75,
    // giving 191 and 63.
    EXPECT_EQ(Reduce({{kRed, 3}, {kBlue, 1}}, 1, 1), std::vector<unsigned long>{Rgb(191, 0, 63)});
    EXPECT_EQ(Reduce({{kRed, 3}, {kBlue, 1}}, 1, 0), std::vector<unsigned long>{kRed});
    // The weight decides, not the position: red wins from the second place too.
    EXPECT_EQ(Reduce({{kBlue, 1}, {kRed, 3}}, 1, 0), std::vector<unsigned long>{kRed});
}

TEST(ColourQuantizer, SumsOfHeavyBrightColoursDoNotOverflow)
{
    // 255 x 3e7 is far beyond 32 bits.
    EXPECT_EQ(Reduce({{Rgb(240, 240, 240), 3e7}, {Rgb(255, 255, 255), 3e7}}, 4, 1),
        std::vector<unsigned long>{Rgb(247, 247, 247)});
    EXPECT_EQ(Reduce({{Rgb(255, 255, 255), 1e9}, {kBlue, 1e9}}, 1, 1), std::vector<unsigned long>{Rgb(127, 127, 255)});
}

/// Five strong colours, each with a faint neighbour in another leaf.
const std::vector<Weighted> kArtwork{{Rgb(255, 0, 0), 100}, {Rgb(230, 20, 20), 5}, {Rgb(0, 255, 0), 100},
    {Rgb(20, 230, 20), 5}, {Rgb(0, 0, 255), 100}, {Rgb(20, 20, 230), 5}, {Rgb(255, 255, 255), 50},
    {Rgb(230, 230, 230), 5}, {Rgb(0, 0, 0), 50}, {Rgb(30, 30, 30), 5}};

TEST(ColourQuantizer, WeightedColoursReduceToTheStrongOnes)
{
    const std::vector<unsigned long> strong{
        Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(255, 255, 255), Rgb(0, 0, 0)};
    const auto eight = Reduce(kArtwork, 8, 0);
    ASSERT_EQ(eight.size(), 8u);
    for (unsigned long colour : strong)
        EXPECT_NE(std::find(eight.begin(), eight.end(), colour), eight.end()) << std::hex << colour;

    const auto five = Reduce(kArtwork, 5, 0);
    // The order of the palette is left open here; size and members must match.
    EXPECT_TRUE(std::is_permutation(five.begin(), five.end(), strong.begin(), strong.end()));

    const auto two = Reduce(kArtwork, 2, 0);
    EXPECT_EQ(two, (std::vector<unsigned long>{Rgb(0, 0, 0), Rgb(255, 0, 0)}));
}

TEST(ColourQuantizer, TheAutomaticModeMergesOnlyWhatItCannotTellApart)
{
    // Sensitivity 100 tells every pair apart.
    EXPECT_EQ(Reduce(kArtwork, -100, 0).size(), kArtwork.size());
    // Unset, ten colours take sensitivity 50: only the light grey is too close to the white.
    const auto automatic = Reduce(kArtwork, CReducedImage::kUnsetTarget, 0);
    EXPECT_EQ(automatic.size(), kArtwork.size() - 1);
    // With mean 0 the pair is not blended: the white weighs 50 against the grey's 5 and stays as
    // it was.
    EXPECT_EQ(std::count(automatic.begin(), automatic.end(), Rgb(230, 230, 230)), 0);
    EXPECT_EQ(std::count(automatic.begin(), automatic.end(), Rgb(255, 255, 255)), 1);
}

TEST(ColourQuantizer, AFullCubeFoldsAndMergesToTheTarget)
{
    std::vector<Weighted> cube;
    // Steps of 48 give 0, 48, 96, 144, 192 and 240, six values for each component and 6 x 6 x 6 =
    // 216 colours.
    for (unsigned long r = 0; r < 256; r += 48)
        for (unsigned long g = 0; g < 256; g += 48)
            for (unsigned long b = 0; b < 256; b += 48)
                cube.push_back({Rgb(r, g, b), 1.0 + static_cast<double>((r + g + b) % 7)});
    ASSERT_EQ(cube.size(), 216u);
    const auto five = Reduce(cube, 5, 1);
    EXPECT_EQ(five.size(), 5u);
    // The set removes duplicates, so this fails if two palette entries ended up equal.
    EXPECT_EQ(std::set<unsigned long>(five.begin(), five.end()).size(), 5u);
    EXPECT_EQ(Reduce(cube, 40, 1).size(), 40u);
}

} // namespace
} // namespace corvantia::interpreter
