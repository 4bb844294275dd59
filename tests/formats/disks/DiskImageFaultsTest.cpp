#include "formats/disks/fdr/FdrDisk.h"
#include "formats/disks/fmc/FmcDisk.h"
#include "formats/disks/solvane/SolvaneDisk.h"
#include "formats/disks/tajima/TajimaDisk.h"
#include "formats/disks/varno/VarnoDisk.h"
#include "formats/disks/zsk/ZskDisk.h"
#include "platform/host/Prompts.h"

#include "support/FullDisk.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

/// A disk kind and the drive its images go in.
template <typename Disk, int Drive> struct DiskKind {
    using Type = Disk;
    static constexpr int kDrive = Drive;
};

/// Laying out a medium writes its whole image again; a disk that cannot take it leaves the image as it was.
template <typename Kind> class DiskImageFaults : public ::testing::Test {
protected:
    void SetUp() override { SetCurrentPrompts(&m_prompts); }
    void TearDown() override { SetCurrentPrompts(nullptr); }

    static std::string Text(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    testing::TempFolder m_folder;
    typename Kind::Type m_disk;
    RecordingPrompts m_prompts;
};

using Kinds = ::testing::Types<DiskKind<CBarFDR, 2>, DiskKind<CBarFMC, 2>, DiskKind<CSolvane, 0>,
    DiskKind<CTajimaFD, 0>, DiskKind<CVarnoFD, 0>, DiskKind<CZSK, 1>>;
TYPED_TEST_SUITE(DiskImageFaults, Kinds);

TYPED_TEST(DiskImageFaults, AMediumThatCannotBeLaidOutKeepsWhatItHeld)
{
    constexpr int kDrive = TypeParam::kDrive;
    const fs::path image = this->m_folder / "disk.img";
    std::ofstream(image, std::ios::binary) << "a medium of another layout";
    this->m_disk.InsertImage(kDrive, image);
    int status = 0;
    {
        testing::FullDiskScope full(4096);
        status = this->m_disk.Format(kDrive);
    }
    EXPECT_NE(status, 0) << "the full disk took the image";
    EXPECT_EQ(this->Text(image), "a medium of another layout");
    EXPECT_EQ(std::distance(fs::directory_iterator(this->m_folder.Path()), {}), 1) << "no temporary is left";

    // An image whose folder went, as a medium that was taken out, is not made again.
    const fs::path gone = this->m_folder / "gone";
    fs::create_directories(gone);
    this->m_disk.InsertImage(kDrive, gone / "disk.img");
    ASSERT_EQ(this->m_disk.Format(kDrive), 0);
    fs::remove_all(gone);
    EXPECT_NE(this->m_disk.Format(kDrive), 0);
    EXPECT_FALSE(fs::exists(gone));

    // A file where the image's folder should be stays as it was.
    const fs::path plain = this->m_folder / "plain";
    std::ofstream(plain) << "not a folder";
    this->m_disk.InsertImage(kDrive, plain / "disk.img");
    EXPECT_NE(this->m_disk.Format(kDrive), 0);
    EXPECT_EQ(this->Text(plain), "not a folder");
}

} // namespace
} // namespace corvantia
