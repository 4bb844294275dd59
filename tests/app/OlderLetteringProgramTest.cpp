#include "DesignProgram.h"

#include "document/NativeDesignFile.h"
#include "formats/io/StitchFileIO.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/Letter.h"
#include "lettering/object/Lettering.h"
#include "styles/PrjDefaults.h"

#include <cstdlib>
#include <filesystem>

namespace corvantia::testing {
namespace {

namespace fs = std::filesystem;

/// A design file of the oldest older version holding a two-line lettering in an installed font.
void WriteOlderLetteringDesign(const fs::path& path)
{
    const CPrjDefaults defaults;
    auto lettering = std::make_unique<CLettering>(&defaults);
    CAlphabetIdentifier font;
    font.AlphabetName = "DejaVu Sans";
    font.AlphabetType = CAlphabetMap::trueTypeType;
    lettering->LockLayout(true);
    lettering->SetAlphabet(font, false);
    lettering->SetHeight(150.0);
    lettering->SetText(u"Abc\n^Sew");
    lettering->LockLayout(false);
    lettering->GenerateStitches(0);
    NativeProject project;
    project.designs.push_back(std::make_unique<CDesign>(0));
    project.designs[0]->AddChild(std::move(lettering));
    ASSERT_TRUE(WriteFileBytes(path, WriteNativeDesignFile(project, 0, &defaults)));
}

// A design saved for an older version, whose letterings are stored in the older layout, opens with its letters.
TEST_F(DesignProgram, ADesignOfAnOlderVersionOpensWithItsLettering)
{
    ASSERT_TRUE(started);
    app.MainFrame()->resize(1024, 768);
    app.MainFrame()->show();
    const fs::path path = home.Path() / "Older.ziv";
    WriteOlderLetteringDesign(path);
    CShellDocument* opened = app.OpenDocumentFile(path.string());
    ASSERT_NE(opened, nullptr);
    auto& design = *static_cast<CDesignDocument*>(opened);
    const CDesign& read = *design.Document().GetDesign(design.Document().GetDesignCount() - 1);
    ASSERT_EQ(read.GetChildCount(), 1);
    const auto* lettering = dynamic_cast<const CLettering*>(read.Children().front().get());
    ASSERT_NE(lettering, nullptr);
    EXPECT_EQ(lettering->GetText(), u"Abc\n^Sew");
    EXPECT_EQ(lettering->CountLetters(true), 6);
    EXPECT_GT(lettering->Stitches().size(), 500u);
    EXPECT_TRUE(prompts.messages.empty());
    design.Window()->showMaximized();
    Command(CommandId::ViewFitWindow)->trigger();
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR")) {
        QTest::qWait(300);
        design.View()->DrawAll();
        QTest::qWait(300);
        app.MainFrame()->grab().save(
            QString::fromStdString((fs::path(folder) / "older-lettering-opened.png").string()));
    }
}

} // namespace
} // namespace corvantia::testing
