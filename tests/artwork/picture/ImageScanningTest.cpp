/*
 * Runs scans from a test scanner into a CImage, with a scripted desktop answering the dialogs and
 * a prompt recorder catching the messages. The fixture makes both current before a test body and
 * takes them away after it. A test sets the desktop's answers first, then calls Acquire,
 * SelectScanner or ScanImage, and checks the picture together with what the desktop and the
 * prompts recorded. The chosen scanner lives in the host's profile, which outlasts a single test
 * and so has to be cleared.
 */
#include "artwork/picture/Image.h"
#include "artwork/picture/ImageDesktop.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/SettingsProfile.h"
#include "support/TempFolder.h"
#include "support/TestScanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::TestScanner;

/// The scanning dialogs as a user answers them: a scanner picked, settings changed or the scan cancelled, a file
/// chosen for the picture.
class ScanningDesktop final : public ImageDesktop {
public:
    // The current desktop is a plain pointer to this object, so the destructor has to reset it
    // before the object is gone.
    ScanningDesktop() { SetCurrentImageDesktop(this); }
    ~ScanningDesktop() override { SetCurrentImageDesktop(nullptr); }
    std::optional<fs::path> ChoosePictureToOpen(const fs::path&) override { return {}; }
    std::optional<fs::path> ChoosePictureToSave(const std::string&, const std::string&, const std::string&) override
    {
        return saveAs;
    }
    bool OpenInEditor(const fs::path&) override { return false; }
    std::optional<Picture> ClipboardBitmap() override { return {}; }
    std::optional<int> ChooseScanner(const std::vector<ScannerSource>& sources, int current) override
    {
        offered = sources.size();
        offeredCurrent = current;
        return pick;
    }
    bool ConfirmScan(const ScannerSource& source, ScannerDevice& device) override
    {
        confirmed.push_back(source.name);
        // The settings reach the device before the answer is given, so they are applied in order
        // even when the scan is then cancelled.
        for (const auto& [name, value] : settings)
            device.ChangeSetting(name, value);
        return scan;
    }

    // The index of the scanner to pick; empty answers the list as a cancel.
    std::optional<int> pick;
    std::size_t offered = 0;
    // Starts at a value that is neither an index nor the -1 for no current scanner, so a -1 proves
    // that the list was shown.
    int offeredCurrent = -2;
    std::vector<std::string> confirmed;
    std::vector<std::pair<std::string, std::string>> settings;
    bool scan = true;
    // The file answered to the save dialog; empty means none was chosen.
    std::optional<fs::path> saveAs;
};

// The destructor body runs before the members are destroyed, so the prompts are taken out of use
// while the recorder still exists. The desktop registers and unregisters itself.
class ImageScanning : public ::testing::Test {
protected:
    ImageScanning() { SetCurrentPrompts(&prompts); }
    ~ImageScanning() override
    {
        SetCurrentPrompts(nullptr);
        // A scanner kept by one test would otherwise be the current one in the next, and the -1
        // expected on the first selection would fail.
        CurrentHost().Profile().RemoveKey("Scanner", "Source");
    }

    /// A picture that was there before a scan, to see that a scan without a result leaves it.
    static void GiveEarlierPicture(CImage& image)
    {
        // Four pixels wide against 157 for a scan at the default settings, so the width alone
        // tells which picture is there.
        image.SetBitmap(Picture(4, 3, 0xff123456));
        image.SetTitle("Earlier.png");
    }

    RecordingPrompts prompts;
    ScanningDesktop desktop;
};

TEST_F(ImageScanning, AScanBecomesThePictureAtItsSize)
{
    const TestScanner scanner({"mode Color"});
    CImage image;
    ASSERT_EQ(image.Acquire(false), CImage::kScanned);
    EXPECT_TRUE(desktop.confirmed.empty()) << "no dialog without the interface";
    const Picture* picture = image.GetBitmap();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 157);
    EXPECT_EQ(picture->Height(), 196);
    // Grey pixels have equal lowest and third bytes, so one pixel where they differ is enough to
    // prove colour.
    EXPECT_TRUE(std::any_of(picture->Pixels().begin(), picture->Pixels().end(), [](std::uint32_t pixel) {
        return (pixel & 0xff) != ((pixel >> 16) & 0xff);
    })) << "the colour pattern shows";
    int width = 0, height = 0;
    image.GetImageSize(width, height, CImage::DesignUnitsPerCm, nullptr, false);
    // 157 / 50 * 254 is 797.56 and 196 / 50 * 254 is 995.68: both sizes are cut off, not rounded.
    EXPECT_EQ(width, 797) << "157 dots at 50 per inch";
    EXPECT_EQ(height, 995);
}

TEST_F(ImageScanning, TheChosenScannerIsKeptAndItsDialogShown)
{
    const TestScanner scanner;
    desktop.pick = 1;
    CImage::SelectScanner();
    EXPECT_EQ(desktop.offered, 2u);
    EXPECT_EQ(desktop.offeredCurrent, -1);
    EXPECT_EQ(CurrentHost().Profile().GetString("Scanner", "Source", ""), "test:1");
    // With no pick the second call changes nothing, but the index 1 it offers shows that the
    // stored name was found again in the list.
    desktop.pick.reset();
    CImage::SelectScanner();
    EXPECT_EQ(desktop.offeredCurrent, 1);
    EXPECT_EQ(CurrentHost().Profile().GetString("Scanner", "Source", ""), "test:1") << "a cancel keeps the choice";

    desktop.settings = {{"resolution", "100"}};
    CImage image;
    ASSERT_EQ(image.Acquire(true), CImage::kScanned);
    EXPECT_EQ(desktop.confirmed, std::vector<std::string>{"test:1"});
    // Twice the 50 dots per inch of the default gives twice the 157 pixels.
    EXPECT_EQ(image.GetBitmap()->Width(), 314) << "as the dialog set it";
}

// Scan Image gives the picture a file, or keeps its bytes for the design when it is stored inside it.
TEST_F(ImageScanning, AScannedPictureGetsAFileOrItsBytes)
{
    const TestScanner scanner;
    const testing::TempFolder folder;
    desktop.saveAs = folder / "Scan.png";
    CImage image;
    ASSERT_TRUE(image.ScanImage());
    EXPECT_TRUE(image.IsShown());
    EXPECT_EQ(image.GetPathName(), desktop.saveAs->string());
    EXPECT_EQ(image.GetTitle(), "Scan.png");
    const auto saved = DecodePictureFile(*desktop.saveAs);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->picture.Width(), 157);

    // The save answer is still set here, so the title "Untitled" shows that an internally stored
    // picture takes no file name from it.
    CImage internal;
    internal.SetStoredInternally(true);
    ASSERT_TRUE(internal.ScanImage());
    EXPECT_EQ(internal.GetTitle(), "Untitled");
    ASSERT_GE(internal.GetEncodedBytes().size(), 2u);
    EXPECT_EQ(internal.GetEncodedBytes()[0], 0xFF) << "JPEG";
    EXPECT_EQ(internal.GetEncodedBytes()[1], 0xD8);
    EXPECT_TRUE(prompts.Messages().empty());
}

// Without a scanner, with the scan cancelled in the scanner's dialog, or with a scanner fault, the picture stays
// as it was and Scan Image tells the user.
TEST_F(ImageScanning, NoScanLeavesThePictureAsItWas)
{
    const struct {
        const char* name;
        std::initializer_list<std::string> settings;
        bool scanners;
        bool scan;
        int acquired;
    } cases[] = {
        {"no scanner", {}, false, true, static_cast<int>(ScanStatus::NoScanner)},
        {"cancelled", {}, true, false, CImage::kNotScanned},
        {"jammed", {"read-status-code \"SANE_STATUS_JAMMED\""}, true, true, static_cast<int>(ScanStatus::Jammed)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The jam can only be tested where the test scanner is able to end a scan early; the other
        // cases run regardless.
        if (c.acquired == static_cast<int>(ScanStatus::Jammed) && !TestScanner::MayEndScansEarly())
            continue;
        const TestScanner scanner(c.settings);
        if (!c.scanners)
            TestScanner::NoScanners();
        desktop.scan = c.scan;
        CImage image;
        GiveEarlierPicture(image);
        EXPECT_EQ(image.Acquire(true), c.acquired);
        EXPECT_EQ(image.GetBitmap()->Width(), 4);
        // Drops whatever Acquire reported, so the single message counted below comes from
        // ScanImage.
        prompts.Clear();
        EXPECT_FALSE(image.ScanImage());
        EXPECT_EQ(image.GetTitle(), "Earlier.png");
        EXPECT_EQ(image.GetBitmap()->Pixel(0, 0), 0xff123456u);
        const std::vector<PromptMessage> messages = prompts.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "Unable to load image--Untitled");
        EXPECT_EQ(messages[0].icon, PromptIcon::Error);
        EXPECT_FALSE(prompts.InProgress());
    }
}

} // namespace
} // namespace corvantia
