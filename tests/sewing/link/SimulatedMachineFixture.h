#pragma once

#include "sewing/link/device/MachineDevice.h"
#include "sewing/link/device/SimulatedMachine.h"
#include "sewing/link/protocol/MachinePort.h"
#include "sewing/link/ui/MachineUi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace corvantia::sewing {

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
        return message.buttons == MachineButtons::YesNo ? answer : kAnswerOk;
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
