#pragma once

#include "platform/host/WindowlessHost.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QIcon>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>

namespace corvantia::testing {

/// The tool bar of the input methods.
inline constexpr int kInputBarId = 1056;

/// The one application object of a test program; windows need it. The windows live on a screen of the program's
/// own: test programs that run side by side on one display would otherwise race for its clipboard and focus.
/// Setting QT_QPA_PLATFORM (to "xcb", say) shows them on the display instead.
inline QApplication& TestApplication()
{
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Kept until the process ends: Qt's own statics go first, and an application object must not outlive them.
    static QApplication* application = new QApplication(argc, argv);
    // The standard pictures come from Breeze where the desktop's theme lacks one, as in the program. The offscreen
    // platform knows neither the icon folders nor a theme, so it gets the desktop's folders and the base theme.
    QIcon::setFallbackThemeName("breeze");
    static const bool desktopIcons = [] {
        const char* dataFolders = std::getenv("XDG_DATA_DIRS");
        QStringList folders = QIcon::themeSearchPaths();
        for (const QString& folder :
            QString(dataFolders && *dataFolders ? dataFolders : "/usr/local/share:/usr/share").split(':'))
            folders << folder + "/icons";
        QIcon::setThemeSearchPaths(folders);
        if (QIcon::themeName().isEmpty())
            QIcon::setThemeName("hicolor");
        return true;
    }();
    (void)desktopIcons;
    return *application;
}

/// A click of the button as the user gives it: the release comes as an event of its own after the press, so a drag
/// that the press starts reads it as it would read the user's.
inline void ClickAsUser(QWidget* target, Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers modifiers = {})
{
    QTimer::singleShot(
        0, target, [target, button, modifiers, at] { QTest::mouseRelease(target, button, modifiers, at); });
    QTest::mousePress(target, button, modifiers, at);
    QTest::qWait(50);
}

/// A home of its own for the test: the settings, data and runtime folders point into a fresh folder, and a host
/// on that folder is in force while the home lives. The program's default host is made once, on the home of
/// the first test that asks for it; settings written there would otherwise reach every later test.
class TestHome {
public:
    TestHome()
    {
        ::setenv("HOME", m_folder.Path().c_str(), 1);
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            ::unsetenv(variable);
        const std::filesystem::path runtime = m_folder.Path() / "run";
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        m_host = WindowlessHost::ForCurrentUser();
        SetCurrentHost(m_host.get());
    }
    ~TestHome()
    {
        if (&CurrentHost() == m_host.get())
            SetCurrentHost(nullptr);
    }
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    const std::filesystem::path& Path() const { return m_folder.Path(); }

private:
    TempFolder m_folder;
    std::unique_ptr<WindowlessHost> m_host;
};

} // namespace corvantia::testing
