/*
 * Helper for tests that need a top-stitching style on disk: it writes a keyed document with a
 * single Fill object holding the style's top-stitching groups.
 */
#pragma once

#include "app/dialogs/FillTypePreviewDlg.h"
#include "archive/XArchive.h"
#include "properties/store/PropManagerBase.h"
#include "styles/KeyedFiles.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace corvantia::testing {

/// Writes a stored top-stitching style whose fills by width have that density.
inline void WriteTopStitchingStyle(const std::string& name, double density)
{
    // Does nothing if the folder is already there.
    std::filesystem::create_directories(TopStitchingStyleFolder());
    CStyleDefaults style;
    style.Params.AutoFill1.Density = density;
    style.Params.AutoFill2.Density = density;
    // A failed write ends only this function, so the calling test goes on.
    ASSERT_TRUE(WriteKeyedDocument(TopStitchingStylePath(name), "Style", [&style](CXArchive& archive) {
        archive.ObjectBegin("Fill");
        CPropManager writer;
        writer.SetArchive(&archive);
        style.ExchangeTopStitchingGroups(writer, 1);
        // Section and archive are released before the Fill object is closed, in the reverse order
        // of the opening.
        writer.SetSection("");
        writer.SetArchive(nullptr);
        archive.ObjectEnd();
    }));
}

} // namespace corvantia::testing
