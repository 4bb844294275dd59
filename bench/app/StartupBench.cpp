#include "app/frame/MainFrame.h"
#include "app/shell/Application.h"
#include "platform/host/Prompts.h"
#include "platform/settings/SettingsProfile.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace corvantia {
namespace {

/// From the application object's start-up to the first moment the main window is shown and no idle work is
/// left, with an empty design area, in a fresh home folder each time whose settings have seen one start before.
void BM_StartToIdleMainWindow(benchmark::State& state)
{
    if (!std::getenv("DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "corvantia-bench";
    static char* argv[] = {name, nullptr};
    static QApplication* qtApplication = new QApplication(argc, argv);
    (void)qtApplication;
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "corvantia-bench-home";
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
        std::filesystem::create_directories(home / "run");
        std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
        SettingsProfile(SettingsProfile::DefaultFile()).WriteInt("Options", "FileAssociation", 1);
        state.ResumeTiming();
        {
            COru4App app;
            app.InitInstance({"Corvantia"});
            QApplication::processEvents();
            benchmark::DoNotOptimize(app.MainFrame()->isVisible());
            RecordingPrompts quiet;
            SetCurrentPrompts(&quiet);
            app.MainFrame()->close();
            SetCurrentPrompts(nullptr);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}
BENCHMARK(BM_StartToIdleMainWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
} // namespace corvantia
