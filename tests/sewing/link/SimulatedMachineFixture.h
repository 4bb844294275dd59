#pragma once

#include "sewing/link/device/MachineDevice.h"
#include "sewing/link/device/SimulatedMachine.h"
#include "sewing/link/protocol/MachinePort.h"
#include "sewing/link/ui/MachineUi.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace corvantia::sewing {

/// The one application object of the test program, on a screen of its own.
inline QApplication& Application()
{
    static int argc = 1;
    static char name[] = "test_sewing";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

/// The visible top-level window of that name, or null.
inline QWidget* OpenWindow(const char* name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name && window->isVisible())
            return window;
    return nullptr;
}

/// Counts the tests, so that a press still waiting from an earlier test does nothing.
inline int g_testGeneration = 0;

/// Presses the named button of the named window once it is open; tries again for a while until it is.
inline void PressWhenOpen(const char* dialog, const char* button, int delayMs = 50, int tries = 100)
{
    const int generation = g_testGeneration;
    QTimer::singleShot(delayMs, [dialog, button, tries, generation] {
        if (generation != g_testGeneration)
            return;
        if (QWidget* window = OpenWindow(dialog))
            if (auto* b = window->findChild<QPushButton*>(button)) {
                b->click();
                return;
            }
        if (tries > 0)
            PressWhenOpen(dialog, button, 50, tries - 1);
    });
}

/// Counts the protocol's pauses instead of waiting them.
struct PauseCounter {
    static inline std::vector<int> pauses;
    static void Sleep(int milliseconds) { pauses.push_back(milliseconds); }
    static int Count(int milliseconds)
    {
        int n = 0;
        for (int p : pauses)
            n += p == milliseconds;
        return n;
    }
};

/// Keeps every message instead of showing it, and answers Yes or OK.
struct RecordingMachineUi final : MachineUi {
    std::vector<MachineMessage> messages;
    int driverSearches = 0;
    int answer = kAnswerYes;

    int Message(void* window, const MachineMessage& message) override
    {
        messages.push_back(message);
        if (message.buttons == MachineButtons::YesNo)
            return answer;
        return message.buttons == MachineButtons::OkCancel && answer == kAnswerCancel ? kAnswerCancel : kAnswerOk;
    }
    void SearchDriver(void* window) override { ++driverSearches; }
};

/// A folder of simulated machines in a fresh temporary folder, installed as the bus, with pauses counted.
class SimulatedMachineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = std::filesystem::temp_directory_path()
            / ("corvantia-machines-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        InstallMachineBus(std::make_unique<FolderMachineBus>(m_root));
        PauseCounter::pauses.clear();
        SetMachineSleeper(&PauseCounter::Sleep);
        InstallMachineUi(&ui);
        SetCurrentLinkName({});
        ++g_testGeneration;
    }
    void TearDown() override
    {
        InstallMachineUi(nullptr);
        SetMachineSleeper(nullptr);
        InstallMachineBus(nullptr);
        std::filesystem::remove_all(m_root);
    }

    std::filesystem::path AddMachine(const std::string& folder, int id, const std::string& name = "Sewing machine")
    {
        const std::filesystem::path path = m_root / folder;
        EXPECT_TRUE(CreateSimulatedMachine(path, id, name));
        std::ofstream(path / "traffic.log").flush();
        return path;
    }
    static void Script(const std::filesystem::path& machine, const std::string& lines)
    {
        std::ofstream(machine / "script", std::ios::app) << lines;
    }
    static std::vector<std::string> Traffic(const std::filesystem::path& machine)
    {
        std::ifstream in(machine / "traffic.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    static int Count(const std::vector<std::string>& lines, const std::string& line)
    {
        int n = 0;
        for (const std::string& l : lines)
            n += l == line;
        return n;
    }

    std::filesystem::path m_root;
    RecordingMachineUi ui;
};

} // namespace corvantia::sewing
