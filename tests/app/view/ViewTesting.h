#pragma once

#include "../AppTesting.h"

#include "app/view/Oru4View.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "platform/input/InputSource.h"

#include <QPixmap>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace corvantia::testing {

/// The application and the program's object classes, before any window.
struct ProgramClasses {
    ProgramClasses()
    {
        TestApplication();
        RegisterDocumentClasses();
    }
};

/// A design window of its own on an empty project, and a script that plays the mouse moves of its drags.
struct DesignWindow : ProgramClasses {
    DesignWindow()
    {
        document.SetProjectSize(2000, 2000);
        document.InsertDesign(false);
        view.resize(640, 480);
        view.show();
        view.DrawAll();
    }
    /// Saves the window as drawn now into the test's temporary folder; with an area, only that part of it,
    /// enlarged three times so that the point markers can be told apart.
    void Screenshot(const std::string& name, QRect area = {})
    {
        constexpr int kEnlargement = 3;
        view.DrawAll();
        const QPixmap shot = area.isNull() ? view.grab() : view.grab(area).scaled(area.size() * kEnlargement);
        shot.save(QString::fromStdString((std::filesystem::path(::testing::TempDir()) / name).string()));
    }

    COru4Doc document;
    COru4View view{document};
    ScriptedInputSource script;
};

} // namespace corvantia::testing
