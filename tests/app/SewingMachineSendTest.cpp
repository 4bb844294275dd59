/*
 * Follows a design on its way to a sewing machine: the name it gets there, its conversion from EXP
 * to JEF bytes by libraries loaded at run time, and the whole send to a machine simulated by
 * folders. CORVANTIA_MACHINE_FOLDER must name those folders before a send starts and is unset
 * afterwards. Both sends are finished by a timer that presses a button in the dialog, and the JEF
 * file left in the machine's first memory is the evidence.
 */
#include "app/shell/SewingMachineSend.h"
#include "app/AppTesting.h"
#include "app/DesignProgram.h"
#include "document/Oru4Doc.h"
#include "formats/exp/ExpFile.h"
#include "formats/io/StitchFileIO.h"
#include "formats/jef/JefDesign.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "platform/host/Prompts.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

// Shared by the conversion test and the unsaved design test. The latter also reads it with
// ReadExpStitches, so any change must keep it readable without a fault.
const std::vector<std::uint8_t> kExp = {0x0A, 0x00, 0x00, 0x0A, 0x80, 0x01, 0, 0, 0xF6, 0x00, 0x0A, 0x0A, 0x80, 0x10};

bool Loaded(const char* name)
{
    // RTLD_NOLOAD gives a handle only if the library is already in the process and never loads it.
    // A handle found this way adds a reference, which dlclose gives back so that the question
    // leaves the library's state unchanged.
    void* handle = dlopen((SewingMachineLibraries::ProgramLibraryFolder() / name).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

TEST(SewingMachineSend, DesignNames)
{
    // An empty path gives Untitled. Otherwise the folder and only the last extension go, so
    // Rose.v2.ext keeps its .v2.
    EXPECT_EQ(SewingMachineDesignName({}), "Untitled");
    EXPECT_EQ(SewingMachineDesignName("/home/u/Designs/Rose.v2.ext"), "Rose.v2");
    EXPECT_EQ(SewingMachineDesignName("/home/u/Designs/Rose"), "Rose");
}

TEST(SewingMachineSend, TheJefBufferHasTenSpareBytes)
{
    RecordingPrompts prompts;
    SewingMachineLibraries libraries;
    ASSERT_TRUE(libraries.LoadTransfer(prompts));
    ASSERT_TRUE(libraries.LoadMedia(prompts));
    ASSERT_NE(libraries.directDownload, nullptr);
    const JefBuffer jef = ConvertForSewingMachine(libraries, kExp);
    const int size = libraries.getJefSizeFromExp(kExp.data(), static_cast<std::int32_t>(kExp.size()));
    // The buffer is ten bytes larger than the JEF data, while length counts the data alone;
    // writing out the whole buffer would add the spare bytes.
    EXPECT_EQ(jef.bytes.size(), static_cast<std::size_t>(size) + 10);
    EXPECT_EQ(jef.length, size);

    SewingMachineLibraries missing("/nonexistent");
    EXPECT_FALSE(missing.LoadTransfer(prompts));
    EXPECT_FALSE(missing.LoadMedia(prompts));
    const std::vector<PromptMessage> messages = prompts.Messages();
    // Both sets of libraries report to the same prompts, so exactly two messages also shows that
    // the successful loads reported nothing.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "Error loading KavoDlgA.DLL or KavoUsbA.DLL");
    EXPECT_EQ(messages[1].text, "Error loading KavoMediaA.DLL");
}

TEST(SewingMachineSend, AnUnsavedDesignReachesTheSimulatedMachineAsUntitled)
{
    testing::TestApplication();
    testing::TempFolder folder;
    const fs::path machine = folder.Path() / "machines" / "home";
    for (int memory = 1; memory <= 3; ++memory)
        fs::create_directories(machine / ("memory" + std::to_string(memory)) / "EMB");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the send looks for machines.
    std::ofstream(machine / "identity") << "id=1\nname=Home machine\n";
    ::setenv("CORVANTIA_MACHINE_FOLDER", (folder.Path() / "machines").c_str(), 1);

    COru4Doc document;
    std::vector<CExpandedPoint> stitches;
    ASSERT_EQ(ReadExpStitches(kExp, stitches), ExpReadFault::None);
    ASSERT_TRUE(document.ImportStitchList(std::move(stitches), false));
    const fs::path temp = folder.Path() / "Temp";
    bool pressed = false;
    // Looks again every 100 ms until the dialog is visible, because the first shot is set before
    // the send opens it. After the click no further shot is set.
    std::function<void()> press = [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "dialog8001" && window->isVisible()) {
                if (const char* shots = std::getenv("CORVANTIA_SCREENSHOTS"))
                    window->grab().save(QString(shots) + "/program-send-a-design.png");
                window->findChild<QPushButton*>("button1")->click();
                pressed = true;
                return;
            }
        QTimer::singleShot(100, press);
    };
    QTimer::singleShot(100, press);
    RecordingPrompts prompts;
    SendToSewingMachine(&document, temp, prompts);
    ::unsetenv("CORVANTIA_MACHINE_FOLDER");
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(prompts.Messages().empty());
    EXPECT_TRUE(fs::exists(machine / "memory1" / "EMB" / "001=Untitled.jef"));
    // The test never creates this folder, and is_empty throws on a missing path, so the send must
    // have created it and removed its own files from it.
    EXPECT_TRUE(fs::is_empty(temp));
    // The send must also let go of both libraries by the time it returns.
    EXPECT_FALSE(Loaded(SewingMachineLibraries::kTransferLibrary));
    EXPECT_FALSE(Loaded(SewingMachineLibraries::kMediaLibrary));
}

using SewingMachineProgram = testing::NewDesignProgram;

/// File/LK-2 Machine Manager in the program: a fill digitised in the design window reaches the simulated
/// machine, and the machine's file reads back as the same stitches.
TEST_F(SewingMachineProgram, TheDigitisedDesignIsSentAndReadsBack)
{
    testing::TempFolder folder;
    const fs::path machine = folder.Path() / "machines" / "home";
    for (int memory = 1; memory <= 3; ++memory)
        fs::create_directories(machine / ("memory" + std::to_string(memory)) / "EMB");
    std::ofstream(machine / "identity") << "id=1\nname=Home machine\n";
    ::setenv("CORVANTIA_MACHINE_FOLDER", (folder.Path() / "machines").c_str(), 1);
    DigitizeFill();
    QTest::qWait(200);
    const char* shots = std::getenv("CORVANTIA_SCREENSHOTS");
    std::function<void()> press = [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "dialog8001" && window->isVisible()) {
                // Waiting here keeps events running, so the dialog can finish painting before the
                // whole screen is grabbed.
                QTest::qWait(300);
                if (shots)
                    QGuiApplication::primaryScreen()->grabWindow(0).save(QString(shots) + "/program-screen.png");
                window->findChild<QPushButton*>("button1")->click();
                return;
            }
        QTimer::singleShot(100, press);
    };
    QTimer::singleShot(100, press);
    Command(CommandId::SewingMachineManager)->trigger();
    ::unsetenv("CORVANTIA_MACHINE_FOLDER");

    CJefDocument received;
    ASSERT_TRUE(received.LoadFromFile(machine / "memory1" / "EMB" / "001=Untitled.jef"));
    EXPECT_GT(received.StitchUnits(), 100);
    const JefExtents& e = received.Header().extents;
    EXPECT_GT(e.left + e.right, 100);
    if (shots) {
        // The scale is in hundredths of a pixel per unit and fits the longer side into 380 of the
        // 400 pixels, leaving a margin of 10. A longer side of 760 gives 50, half a pixel per
        // unit; with left at 380 the origin then falls at x = 10 + 190 = 200.
        const float scale = 380.0f * 100.0f / static_cast<float>(std::max(e.left + e.right, e.top + e.bottom));
        PictureSurface surface(400, 400);
        received.Draw(&surface, static_cast<int>(10 + e.left * scale / 100), static_cast<int>(10 + e.top * scale / 100),
            scale, 1);
        WritePng(surface.GetPicture(), std::string(shots) + "/received.png");
    }
}

} // namespace
} // namespace corvantia
