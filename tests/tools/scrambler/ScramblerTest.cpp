#include "tools/scrambler/Qavel.h"
#include "tools/scrambler/ScrambleKey.h"

#include "support/FullDisk.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace corvantia::tools {
namespace {

using Bytes = std::vector<std::uint8_t>;
using corvantia::testing::TempFolder;

constexpr std::size_t kHead = 74;

/// Rotation 2, first mask 0x5A, second mask 0x0F, and noise in the ignored high bits.
constexpr std::int32_t kKey = 2 | (0x5A << 2) | (0x0F << 10);
constexpr std::int32_t kUnusedBits = static_cast<std::int32_t>(0x7FFC0000);

std::int32_t PackKey(int rotation, int first, int second)
{
    return rotation | (first << 2) | (second << 10);
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes Counting(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
}

TEST(ScrambleKey, TransformsAreInverseForEveryKeyAndByte)
{
    for (int rotation = 0; rotation < 4; ++rotation)
        for (int mask : {0x00, 0x01, 0x5A, 0xFF}) {
            const ScrambleKey key = ScrambleKey::Unpack(PackKey(rotation, mask, 0x33));
            for (unsigned value = 0; value < 256; ++value) {
                const auto byte = static_cast<std::uint8_t>(value);
                EXPECT_EQ(key.Unscramble(key.Scramble(byte)), byte);
            }
        }
}

TEST(ScrambleKey, XorsWithBothMasksThenRotatesRight)
{
    const ScrambleKey key = ScrambleKey::Unpack(PackKey(1, 0xF0, 0x0F));
    EXPECT_EQ(key.mask, 0xFF);
    // 0x01 ^ 0xFF = 0xFE, rotated right by one: 0x7F.
    EXPECT_EQ(key.Scramble(0x01), 0x7F);
    // 0x00 ^ 0xFF = 0xFF stays 0xFF; 0xFE ^ 0xFF = 0x01 rotates its low bit to the top.
    EXPECT_EQ(key.Scramble(0xFE), 0x80);
    EXPECT_EQ(ScrambleKey::Unpack(PackKey(3, 0x12, 0x34) | kUnusedBits).mask, 0x12 ^ 0x34);
    EXPECT_EQ(ScrambleKey::Unpack(-1).rotation, 3);
}

/// Runs each copy in a folder of its own, which is also the current folder, so that the log lands there.
class Scrambler : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_before = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.Path());
    }
    void TearDown() override { std::filesystem::current_path(m_before); }

    std::filesystem::path Path(const std::string& name) const { return m_folder / name; }

    TempFolder m_folder;
    std::filesystem::path m_before;
};

TEST_F(Scrambler, HeadPassesAndLaterBytesAreTransformed)
{
    const ScrambleKey key = ScrambleKey::Unpack(kKey);
    struct Case {
        std::size_t size;
    };
    for (const Case c : {Case{0}, Case{1}, Case{kHead}, Case{kHead + 1}, Case{200000}}) {
        SCOPED_TRACE(c.size);
        const Bytes source = Counting(c.size);
        WriteFile(Path("in"), source);
        ASSERT_EQ(qavel(Path("in").c_str(), Path("out").c_str(), kKey), QAVEL_DONE);
        const Bytes scrambled = ReadFile(Path("out"));
        ASSERT_EQ(scrambled.size(), source.size());
        for (std::size_t i = 0; i < source.size(); ++i)
            ASSERT_EQ(scrambled[i], i < kHead ? source[i] : key.Scramble(source[i])) << "byte " << i;

        ASSERT_EQ(alu(Path("out").c_str(), Path("back").c_str(), kKey), QAVEL_DONE);
        EXPECT_EQ(ReadFile(Path("back")), source);
    }
}

TEST_F(Scrambler, KeysThatChangeNothingOrDifferOnlyInIgnoredBits)
{
    const Bytes source = Counting(1000);
    WriteFile(Path("in"), source);
    ASSERT_EQ(qavel(Path("in").c_str(), Path("same").c_str(), PackKey(0, 0x6C, 0x6C)), QAVEL_DONE);
    EXPECT_EQ(ReadFile(Path("same")), source);

    ASSERT_EQ(qavel(Path("in").c_str(), Path("plain").c_str(), kKey), QAVEL_DONE);
    ASSERT_EQ(qavel(Path("in").c_str(), Path("noisy").c_str(), kKey | kUnusedBits), QAVEL_DONE);
    EXPECT_EQ(ReadFile(Path("plain")), ReadFile(Path("noisy")));
}

TEST_F(Scrambler, SourceNamedAsDestinationIsReplacedByItsCopy)
{
    const Bytes source = Counting(5000);
    WriteFile(Path("file"), source);
    ASSERT_EQ(qavel(Path("file").c_str(), Path("file").c_str(), kKey), QAVEL_DONE);
    EXPECT_EQ(ReadFile(Path("file")).size(), source.size());
    ASSERT_EQ(alu(Path("file").c_str(), Path("file").c_str(), kKey), QAVEL_DONE);
    EXPECT_EQ(ReadFile(Path("file")), source);
}

TEST_F(Scrambler, MissingSourceOrUncreatableDestination)
{
    WriteFile(Path("in"), Counting(100));
    EXPECT_EQ(qavel(Path("absent").c_str(), Path("out").c_str(), kKey), QAVEL_SOURCE_NOT_OPENED);
    EXPECT_FALSE(std::filesystem::exists(Path("out")));
    EXPECT_EQ(alu(Path("in").c_str(), Path("no-folder/out").c_str(), kKey), QAVEL_DESTINATION_NOT_CREATED);
    EXPECT_EQ(qavel(nullptr, Path("out").c_str(), kKey), QAVEL_SOURCE_NOT_OPENED);
    // The source stays usable: a later copy of it succeeds.
    EXPECT_EQ(qavel(Path("in").c_str(), Path("out").c_str(), kKey), QAVEL_DONE);
}

TEST_F(Scrambler, ReadOnlySourceGivesOneAndNoDestination)
{
    // Root opens any file for writing, so the copy runs in a child that has given up root where it had it.
    WriteFile(Path("in"), Counting(100));
    ::chmod(Path("in").c_str(), 0444);
    ::chmod(m_folder.Path().c_str(), 0777);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(100);
        ::_exit(qavel(Path("in").c_str(), Path("out").c_str(), kKey));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), QAVEL_SOURCE_NOT_OPENED);
    EXPECT_FALSE(std::filesystem::exists(Path("out")));
}

TEST_F(Scrambler, WriteErrorGivesTwoAndLeavesNoPartialFile)
{
    WriteFile(Path("in"), Counting(300000));
    WriteFile(Path("out"), Counting(10));
    {
        corvantia::testing::FullDiskScope full(100000);
        EXPECT_EQ(qavel(Path("in").c_str(), Path("out").c_str(), kKey), QAVEL_DESTINATION_NOT_CREATED);
    }
    EXPECT_EQ(ReadFile(Path("out")), Counting(10));
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        EXPECT_NE(entry.path().filename().string().front(), '.') << "a temporary copy was left behind";
}

TEST_F(Scrambler, EachCopyAddsItsLineToTheLog)
{
    WriteFile(Path("in"), Counting(10));
    ASSERT_EQ(qavel("in", "mid", kKey), QAVEL_DONE);
    ASSERT_EQ(alu("mid", "out", kKey), QAVEL_DONE);
    EXPECT_EQ(qavel("absent", "x", kKey), QAVEL_SOURCE_NOT_OPENED);
    std::ifstream log(Path("qavel.log"));
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "S in mid\nU mid out\n");
}

} // namespace
} // namespace corvantia::tools
