// The home sewing machine's link against a simulated machine in a folder, with the protocol's pauses instant.
#include "app/BenchApplication.h"

#include "formats/io/StitchFileIO.h"
#include "formats/jef/JefConvert.h"
#include "sewing/dialogs/lists/DesignLists.h"
#include "sewing/link/device/MachineDevice.h"
#include "sewing/link/device/SimulatedMachine.h"
#include "sewing/link/protocol/MachineCodes.h"
#include "sewing/link/protocol/MachinePort.h"
#include "sewing/link/ui/MachineUi.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace corvantia::sewing {
namespace {

namespace fs = std::filesystem;

/// A JEF image of the given number of stitches in small zigzags, a move every thousand.
std::vector<std::uint8_t> DesignOfStitches(int stitches)
{
    std::vector<std::uint8_t> exp;
    for (int i = 0; i < stitches; ++i) {
        // The test on i keeps a move from coming before the first stitch; 200,000 stitches get 199
        // moves, at 1000 up to 199,000.
        if (i > 0 && i % 1000 == 0)
            exp.insert(exp.end(), {0x80, 0x04, 0, 0});
        // 0xEC is -20 as a signed byte, so x goes 20 out and 20 back, while y steps by 0, 1 and 2
        // in turn and the zigzag slowly advances.
        exp.insert(exp.end(), {static_cast<std::uint8_t>(i % 2 ? 0xEC : 20), static_cast<std::uint8_t>(i % 3)});
    }
    exp.insert(exp.end(), {0x80, 0x10});
    // The buffer is sized before the conversion and afterwards cut to the size the converter
    // reports.
    std::vector<std::uint8_t> jef(
        static_cast<std::size_t>(ComputeJefSizeFromExp(exp.data(), static_cast<int>(exp.size()))));
    int size = 0;
    ConvertExpToJef(exp.data(), static_cast<int>(exp.size()), jef.data(), &size);
    jef.resize(static_cast<std::size_t>(size));
    return jef;
}

/// One simulated machine in a fresh folder, installed as the bus with instant pauses, for one benchmark.
struct SimulatedBus {
    // The process id keeps two runs at the same time out of each other's folder. The root must
    // stay declared before the machine folder, whose initialiser uses it.
    fs::path root = fs::temp_directory_path() / ("corvantia-bench-machines-" + std::to_string(::getpid()));
    fs::path machine = root / "home";

    SimulatedBus()
    {
        // Clears what an earlier run with the same process id may have left, before the machine is
        // created inside.
        fs::remove_all(root);
        CreateSimulatedMachine(machine, 1, "Home machine");
        InstallMachineBus(std::make_unique<FolderMachineBus>(root));
        SetMachineSleeper([](int) {});
        SetCurrentLinkName({});
    }
    ~SimulatedBus()
    {
        // The sleeper and the bus are process-wide, so they are reset here, and the bus goes
        // before the folder it was given is deleted.
        SetMachineSleeper(nullptr);
        InstallMachineBus(nullptr);
        fs::remove_all(root);
    }
};

void BM_SendTwoHundredThousandStitchesToTheSimulatedMachine(benchmark::State& state)
{
    SimulatedBus bus;
    const std::vector<std::uint8_t> image = DesignOfStitches(200000);
    for (auto _ : state) {
        // Each iteration is a whole session with a new port, so opening, beginning and ending the
        // communication count in the time as well as the send.
        MachinePort port;
        int detail = 0;
        port.Open();
        port.BeginCommunication(&detail);
        const int status = port.SendDesign(kBuiltInMemory, "\\EMB\\big.jef:001", image, &detail);
        // Ends the session before the status is looked at, so a failed send closes it too.
        port.EndCommunication();
        if (status != kStatusOk)
            state.SkipWithError("the send failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_SendTwoHundredThousandStitchesToTheSimulatedMachine)->Unit(benchmark::kMillisecond);

/// Answers every message without showing it, so that the benchmark runs without a user.
struct SilentUi final : MachineUi {
    int Message(void*, const MachineMessage&) override { return kAnswerOk; }
    void SearchDriver(void*) override { }
};

void BM_ListHundredMachineDesignsInTheSendDialog(benchmark::State& state)
{
    EnsureApplication();
    SimulatedBus bus;
    SilentUi ui;
    InstallMachineUi(&ui);
    const std::vector<std::uint8_t> image = DesignOfStitches(300);
    for (int slot = 1; slot <= 100; ++slot) {
        // Slot 7 becomes "007=design7.jef"; the longest name, for slot 100, has 17 characters and
        // fits the buffer.
        char name[32];
        std::snprintf(name, sizeof name, "%03d=design%d.jef", slot, slot);
        WriteFileBytes(bus.machine / "memory1" / "EMB" / name, image);
    }
    CSwListCtrl list;
    list.checkBoxes = false;
    list.Init();
    for (auto _ : state) {
        // The same list is read again each time, so the count of 100 also checks that a reading
        // replaces the earlier rows instead of adding to them.
        if (!list.ReadMachineFolder(kBuiltInMemory) || list.count() != 100)
            state.SkipWithError("the listing failed");
    }
    // The installed pointer refers to the local ui, so it must be withdrawn before this function
    // returns.
    InstallMachineUi(nullptr);
}
BENCHMARK(BM_ListHundredMachineDesignsInTheSendDialog)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia::sewing
