/*
 * Times the opening of a large design file in a running application, up to the last drawing step
 * of its view. Setup points the home and runtime folders to a temporary directory, starts the
 * application and writes the design there; each iteration then opens that file, handles pending
 * events and draws everything. Closing the window is kept out of the measured time.
 */
#include "app/frame/MainFrame.h"
#include "app/shell/Application.h"
#include "app/shell/OpenDesigns.h"
#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "platform/host/Prompts.h"
#include "platform/settings/SettingsProfile.h"

#include <QApplication>
#include <QMdiSubWindow>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace corvantia {
namespace {

constexpr int kObjects = 300;
constexpr int kStitchesPerObject = 667;

/// A native design of about 200,000 stitches in 300 objects of expanded stitches, in rows over the hoop.
void WriteLargeDesign(const std::filesystem::path& path)
{
    COru4Doc document;
    CDesign* design = document.InsertDesign(false);
    for (int o = 0; o < kObjects; ++o) {
        auto object = std::make_unique<CExpStitch>();
        // Objects fill six columns of 50 rows. Object 57 gets row -1200 + 7 * 48 = -864 and left
        // -1200 + 1 * 400 = -800. An object is 666 * 0.55 = 366.3 wide, so it stays within the
        // column pitch of 400.
        const double row = -1200.0 + (o % 50) * 48.0;
        const double left = -1200.0 + (o / 50) * 400.0;
        for (int i = 0; i < kStitchesPerObject; ++i)
            object->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(left + i * 0.55, row + (i % 2) * 40.0));
        design->AddChild(std::move(object));
    }
    document.SaveDesignFile(path);
}

/// Opening a design file in the running program until its window shows the complete picture: reading, the new
/// window fitting the design, and every drawing step of the view.
void BM_OpenDesignToFirstCompletePicture(benchmark::State& state)
{
    // The platform has to be chosen before QApplication is constructed, because Qt loads its
    // platform plugin there.
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps referring to argc and argv, so they are static like the application
    // itself.
    static int argc = 1;
    static char name[] = "corvantia-bench";
    static char* argv[] = {name, nullptr};
    static QApplication* qtApplication = new QApplication(argc, argv);
    (void)qtApplication;
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "corvantia-bench-open";
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    std::filesystem::create_directories(home / "run");
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    SettingsProfile(SettingsProfile::DefaultFile()).WriteInt("Options", "FileAssociation", 1);
    // Declared before the inner block so that it outlives app; the pointer to it is cleared only
    // after app is destroyed.
    RecordingPrompts quiet;
    {
        COru4App app;
        app.InitInstance({"Corvantia"});
        SetCurrentPrompts(&quiet);
        const std::filesystem::path path = home / "large.ziv";
        WriteLargeDesign(path);
        for (auto _ : state) {
            auto* design = static_cast<CDesignDocument*>(app.OpenDocumentFile(path.string()));
            QApplication::processEvents();
            const int steps = design->View()->DrawAll();
            benchmark::DoNotOptimize(steps);
            // The file is opened anew in the next iteration, so this window is closed first, with
            // the clock stopped.
            state.PauseTiming();
            design->Window()->close();
            QApplication::processEvents();
            state.ResumeTiming();
        }
        app.MainFrame()->close();
    }
    SetCurrentPrompts(nullptr);
    std::filesystem::remove_all(home, ignored);
}
BENCHMARK(BM_OpenDesignToFirstCompletePicture)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace corvantia
