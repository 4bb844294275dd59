#pragma once

#include <QApplication>

#include <cstdlib>

namespace corvantia {

/// The widgets of a benchmark need an application; without a display it draws off screen.
inline void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "corvantia-bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

} // namespace corvantia
