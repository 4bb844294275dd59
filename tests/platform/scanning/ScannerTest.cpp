#include "platform/scanning/Scanner.h"
#include "support/TestScanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace corvantia {
namespace {

using testing::TestScanner;

bool IsColoured(const Picture& picture)
{
    return std::any_of(picture.Pixels().begin(), picture.Pixels().end(), [](std::uint32_t pixel) {
        const std::uint32_t red = (pixel >> 16) & 0xff, green = (pixel >> 8) & 0xff, blue = pixel & 0xff;
        return red != green || green != blue;
    });
}

std::size_t DistinctPixels(const Picture& picture)
{
    return std::set<std::uint32_t>(picture.Pixels().begin(), picture.Pixels().end()).size();
}

ScanStatus ScanFirst(ScannedPicture& scanned, const ScanProgress& progress = {})
{
    const ScannerSession session;
    const std::vector<ScannerSource> sources = session.Sources();
    if (sources.empty())
        return ScanStatus::NoScanner;
    ScanStatus status = ScanStatus::Failed;
    const std::unique_ptr<ScannerDevice> device = session.Open(sources.front().name, status);
    return device ? device->Scan(scanned, progress) : status;
}

TEST(Scanner, TheTestScannersAreFoundAndNothingElse)
{
    {
        const TestScanner scanner;
        const ScannerSession session;
        const std::vector<ScannerSource> sources = session.Sources();
        ASSERT_EQ(sources.size(), 2u);
        EXPECT_EQ(sources[0].name, "test:0");
        EXPECT_FALSE(sources[0].description.empty());
    }
    const ScannerSession session;
    EXPECT_TRUE(session.Sources().empty());
    ScanStatus status = ScanStatus::Scanned;
    EXPECT_EQ(session.Open("nowhere:0", status), nullptr);
    EXPECT_EQ(status, ScanStatus::NoScanner);
}

struct FrameLayoutCase {
    std::vector<std::string> settings;
    int width, height;
    bool coloured;
};

// Each layout scans in a process of its own: the test scanner ends its reader thread by asynchronous
// cancellation, which can leave the allocator locked for the next reader thread of the same process.
class ScannerLayouts : public ::testing::TestWithParam<FrameLayoutCase> { };

// Every way a scanner can send its samples gives a picture of the scanned area, with the pattern in it.
TEST_P(ScannerLayouts, EveryFrameLayoutBecomesThePicture)
{
    const FrameLayoutCase& c = GetParam();
    const TestScanner scanner(c.settings);
    ScannedPicture scanned;
    ASSERT_EQ(ScanFirst(scanned), ScanStatus::Scanned) << c.settings.front();
    EXPECT_EQ(scanned.picture.Width(), c.width);
    EXPECT_EQ(scanned.picture.Height(), c.height);
    EXPECT_EQ(IsColoured(scanned.picture), c.coloured);
    EXPECT_GT(DistinctPixels(scanned.picture), 1u) << "the pattern shows";
    EXPECT_DOUBLE_EQ(scanned.dpiX, 50.0);
}

INSTANTIATE_TEST_SUITE_P(Scanner, ScannerLayouts,
    ::testing::Values(FrameLayoutCase{{"mode Gray"}, 157, 196, false},
        FrameLayoutCase{{"mode Gray", "depth 1"}, 157, 196, false},
        FrameLayoutCase{{"mode Gray", "depth 16"}, 157, 196, false}, FrameLayoutCase{{"mode Color"}, 157, 196, true},
        FrameLayoutCase{{"mode Color", "depth 1"}, 157, 196, true},
        FrameLayoutCase{{"mode Color", "depth 16"}, 157, 196, true},
        FrameLayoutCase{{"mode Color", "three-pass true"}, 157, 196, true},
        FrameLayoutCase{{"mode Color", "three-pass true", "three-pass-order BGR"}, 157, 196, true},
        // A hand scanner does not know how many lines it will send.
        FrameLayoutCase{{"mode Gray", "hand-scanner true"}, 216, 334, false}),
    [](const ::testing::TestParamInfo<FrameLayoutCase>& info) {
        // "mode Color", "depth 16" names the case ModeColorDepth16.
        std::string name;
        for (const std::string& setting : info.param.settings) {
            bool wordStart = true;
            for (const char letter : setting) {
                if (!std::isalnum(static_cast<unsigned char>(letter))) {
                    wordStart = true;
                    continue;
                }
                name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(letter))) : letter;
                wordStart = false;
            }
        }
        return name;
    });

TEST(Scanner, ItsSettingsAreOfferedAndChanged)
{
    const TestScanner scanner;
    const ScannerSession session;
    ScanStatus status = ScanStatus::Failed;
    const std::unique_ptr<ScannerDevice> device = session.Open("test:0", status);
    ASSERT_NE(device, nullptr);
    const std::vector<ScannerSetting> settings = device->Settings();
    ASSERT_EQ(settings.size(), 3u);
    EXPECT_EQ(settings[0].name, "mode");
    EXPECT_EQ(settings[0].value, "Gray");
    EXPECT_EQ(settings[1].name, "resolution");
    EXPECT_EQ(settings[1].value, "50");
    const std::vector<std::string> common = {"75", "100", "150", "200", "300", "400", "600", "1200", "50"};
    EXPECT_EQ(settings[1].values, common) << "the common resolutions in its range, and the one it has";
    EXPECT_EQ(settings[2].name, "source");

    EXPECT_TRUE(device->ChangeSetting("mode", "Color"));
    EXPECT_TRUE(device->ChangeSetting("resolution", "100"));
    EXPECT_FALSE(device->ChangeSetting("mode", "Infrared"));
    EXPECT_FALSE(device->ChangeSetting("resolution", "many"));
    EXPECT_FALSE(device->ChangeSetting("test-picture", "Grid")) << "only the offered settings";
    ScannedPicture scanned;
    ASSERT_EQ(device->Scan(scanned, {}), ScanStatus::Scanned);
    EXPECT_EQ(scanned.picture.Width(), 314);
    EXPECT_TRUE(IsColoured(scanned.picture));
    EXPECT_DOUBLE_EQ(scanned.dpiY, 100.0);
}

TEST(Scanner, AFaultOrACancelGivesNoPicture)
{
    if (!TestScanner::MayEndScansEarly())
        GTEST_SKIP() << "the test scanner can hang when a running scan is ended early";
    {
        const TestScanner scanner({"read-status-code \"SANE_STATUS_JAMMED\""});
        ScannedPicture scanned;
        EXPECT_EQ(ScanFirst(scanned), ScanStatus::Jammed);
        EXPECT_TRUE(scanned.picture.IsEmpty());
    }
    const TestScanner scanner({"mode Color", "resolution 300"});
    ScannedPicture scanned;
    int reports = 0;
    const ScanStatus status = ScanFirst(scanned, [&reports](long long done, long long total) {
        EXPECT_LE(done, total);
        return ++reports < 3;
    });
    EXPECT_EQ(status, ScanStatus::Cancelled);
    EXPECT_EQ(reports, 3) << "no report after the cancel";
    EXPECT_TRUE(scanned.picture.IsEmpty());
    // The scanner is ready again afterwards.
    EXPECT_EQ(ScanFirst(scanned), ScanStatus::Scanned);
}

/// While it lives, the only scanner is the tests' own driver, "fake:0", which scans grey frames of the given depth
/// and finishes a cancel only when it is next read.
class FakeScanner {
public:
    explicit FakeScanner(int depth)
    {
        std::ofstream(Folder() / "dll.conf") << "fake\n";
        SetDepth(depth);
        const char* path = std::getenv("LD_LIBRARY_PATH");
        ::setenv("LD_LIBRARY_PATH",
            (std::string(CORVANTIA_FAKE_SCANNER_FOLDER) + (path && *path ? ":" + std::string(path) : "")).c_str(), 1);
    }
    ~FakeScanner() { TestScanner::NoScanners(); }
    FakeScanner(const FakeScanner&) = delete;
    FakeScanner& operator=(const FakeScanner&) = delete;

    void SetDepth(int depth) { std::ofstream(Folder() / "fake.conf") << "depth " << depth << "\n"; }

private:
    static std::filesystem::path Folder() { return std::getenv("SANE_CONFIG_DIR"); }
};

// A scan that was cancelled, or that failed once its frame had started, is ended before the next one starts, also
// with a driver that only finishes a cancel when it is read; otherwise the driver refuses every later scan.
TEST(Scanner, AScanAfterACancelledOrFailedOneScansAgainWithADriverThatCancelsLater)
{
    FakeScanner driver(8);
    const ScannerSession session;
    ScanStatus status = ScanStatus::Failed;
    const std::unique_ptr<ScannerDevice> device = session.Open("fake:0", status);
    ASSERT_NE(device, nullptr);
    ScannedPicture scanned;
    int reports = 0;
    EXPECT_EQ(device->Scan(scanned, [&reports](long long, long long) { return ++reports < 2; }), ScanStatus::Cancelled);
    EXPECT_EQ(reports, 2) << "no report after the cancel";
    EXPECT_TRUE(scanned.picture.IsEmpty());
    ASSERT_EQ(device->Scan(scanned, {}), ScanStatus::Scanned);
    EXPECT_EQ(scanned.picture.Width(), 8);
    EXPECT_EQ(scanned.picture.Height(), 6);

    // Frames of seven bits a sample are refused once they have started.
    driver.SetDepth(7);
    EXPECT_EQ(device->Scan(scanned, {}), ScanStatus::Unsupported);
    driver.SetDepth(8);
    scanned = {};
    ASSERT_EQ(device->Scan(scanned, {}), ScanStatus::Scanned);
    EXPECT_EQ(scanned.picture.Height(), 6);
}

} // namespace
} // namespace corvantia
