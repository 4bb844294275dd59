#include "DesignProgram.h"

#include "document/oldfiles/Oru3ObjectFile.h"
#include "nativefile/CompoundFile.h"

#include <filesystem>
#include <fstream>

namespace corvantia::testing {
namespace {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// An object file of the earlier generation, opened as ".oef" or ".ziv", is recognised and the user told that its
// objects are not made into designs; a file of that name that is no object file is called unreadable.
TEST_F(DesignProgram, OlderObjectFilesAreRecognisedWhenOpened)
{
    ASSERT_TRUE(started);
    const std::vector<std::uint8_t> objects
        = WriteCompoundFile({{COru3ObjectFile::kStreamName, std::vector<std::uint8_t>(7 + 4, 0)}});
    for (const char* name : {"Old.oef", "Old.ziv"}) {
        prompts.messages.clear();
        const fs::path path = home.Path() / name;
        WriteBytes(path, objects);
        CShellDocument* opened = app.OpenDocumentFile(path.string());
        if (opened)
            EXPECT_TRUE(opened->ReadFailed()) << name;
        ASSERT_EQ(prompts.messages.size(), 1U) << name;
        EXPECT_NE(prompts.messages[0].find("earlier program generation"), std::string::npos) << name;
        EXPECT_NE(prompts.messages[0].find(path.string()), std::string::npos) << name;
    }
    prompts.messages.clear();
    const fs::path plain = home.Path() / "Plain.oef";
    std::ofstream(plain) << "not an object file";
    EXPECT_EQ(app.OpenDocumentFile(plain.string()), nullptr);
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_NE(prompts.messages[0].find("Unable to read"), std::string::npos);
}

} // namespace
} // namespace corvantia::testing
