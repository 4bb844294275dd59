#include "archive/riff/RiffArchive.h"
#include "archive/compression/CompressData.h"

#include <gtest/gtest.h>

#include <numeric>

namespace corvantia {
namespace {

std::vector<std::uint8_t> OneChunkForm()
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CRiffListArchive form(&ar, "ZIV8", true);
        {
            CRiffChunkArchive chunk(form, "abc");
            chunk << std::uint8_t{1} << std::uint8_t{2} << std::uint8_t{3};
        }
        form.Finish();
    }
    return file.Detach();
}

TEST(RiffArchive, ChunksAreNotPadded)
{
    const auto bytes = OneChunkForm();
    const std::vector<std::uint8_t> expected{
        'R', 'I', 'F', 'F', 15, 0, 0, 0, 'Z', 'I', 'V', '8', 'a', 'b', 'c', ' ', 3, 0, 0, 0, 1, 2, 3};
    EXPECT_EQ(bytes, expected);
}

/// A form with a chunk, a nested list holding two like chunks, a chunk begun in place, and a compressed chunk.
std::vector<std::uint8_t> RichForm(const std::vector<std::uint8_t>& payload)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    CRiffListArchive form(&ar, "ZIV8", true);
    {
        CRiffChunkArchive version(form, "vrsn");
        version << std::int32_t{9} << std::string("note");
    }
    {
        CRiffListArchive images(&form, "imgs");
        for (std::uint8_t k : {7, 8}) {
            CRiffChunkArchive image(images, "img ");
            image << k;
        }
    }
    form.BeginNextChunk("plac");
    form << std::uint16_t{0xBEEF} << std::uint8_t{5};
    {
        CRiffChunkArchive packed(form, "exp ");
        CCompressData compressor;
        std::uint32_t crc = 0;
        EXPECT_TRUE(compressor.Compress(payload.data(), payload.size(), &crc));
        packed << static_cast<std::uint32_t>(payload.size()) << crc
               << static_cast<std::uint32_t>(compressor.GetCompressedLength());
        compressor.SaveCompressedData(packed);
    }
    form.Finish();
    return file.Detach();
}

TEST(RiffArchive, RoundTripsNestedListsInPlaceChunksAndCompressedData)
{
    std::vector<std::uint8_t> payload(100000);
    std::iota(payload.begin(), payload.end(), 0);
    CMemFile file(RichForm(payload));
    CArchive ar(&file, CArchive::load);
    CRiffListArchive form(&ar, "????", true);
    ASSERT_EQ(form.GetSignature(), "ZIV8");
    EXPECT_TRUE(form.HasChunk("imgs"));
    EXPECT_FALSE(form.HasChunk("LIST"));

    {
        CRiffChunkArchive version(form, "vrsn");
        std::int32_t number = 0;
        std::string note;
        version >> number >> note;
        EXPECT_EQ(number, 9);
        EXPECT_EQ(note, "note");
    }
    int kind = -1;
    EXPECT_EQ(form.GetNextChunkSig(&kind), "imgs");
    EXPECT_EQ(kind, CRiffListArchive::ListKind);
    {
        CRiffListArchive images(&form, "imgs");
        for (std::uint8_t k : {7, 8}) {
            CRiffChunkArchive image(images, "img ");
            EXPECT_EQ(image.GetLength(), 1);
            EXPECT_EQ(image.ReadValue<std::uint8_t>(), k) << "like chunks are met one after the other";
        }
    }
    ASSERT_TRUE(form.SeekTo("plac", CRiffListArchive::ChunkKind, false));
    {
        CRiffChunkArchive placed(static_cast<CArchive&>(form), "plac");
        EXPECT_EQ(placed.GetLength(), 3) << "the size of a chunk begun in place is set when the list finishes";
        EXPECT_EQ(placed.ReadValue<std::uint16_t>(), 0xBEEF);
    }
    {
        CRiffChunkArchive packed(form, "exp ");
        const auto size = packed.ReadValue<std::uint32_t>();
        const auto crc = packed.ReadValue<std::uint32_t>();
        std::vector<std::uint8_t> compressed(packed.ReadValue<std::uint32_t>());
        packed.ReadExact(compressed.data(), compressed.size());
        std::vector<std::uint8_t> restored(size);
        EXPECT_EQ(CDecompressData::Decompress(compressed.data(), compressed.size(), restored.data(), size, crc, false),
            CDecompressData::ok);
        EXPECT_EQ(restored, payload);
        EXPECT_THROW(packed.ReadValue<std::uint8_t>(), CArchiveException) << "reading past a chunk's data";
    }
    EXPECT_EQ(form.GetNextChunkSig(), "");
}

TEST(RiffArchive, SeekingWrapsButNeverFindsTheCurrentEntry)
{
    CMemFile file(RichForm({1, 2, 3}));
    CArchive ar(&file, CArchive::load);
    CRiffListArchive form(&ar, "ZIV8");
    ASSERT_TRUE(form.SeekTo("plac", CRiffListArchive::ChunkKind, false));
    EXPECT_FALSE(form.SeekTo("vrsn", CRiffListArchive::ChunkKind, false));
    EXPECT_FALSE(form.SeekTo("plac", CRiffListArchive::ChunkKind, true));
    EXPECT_TRUE(form.SeekTo("vrsn", CRiffListArchive::ChunkKind, true));
    EXPECT_FALSE(form.SeekTo("imgs", CRiffListArchive::ChunkKind, true)) << "a list is no chunk";
    EXPECT_TRUE(form.SeekTo("imgs", CRiffListArchive::ListKind, false));
    CRiffChunkArchive missing(form, "none");
    EXPECT_EQ(missing.GetLength(), 0);
    EXPECT_THROW(missing.ReadValue<std::uint8_t>(), CArchiveException);
}

TEST(RiffArchive, TruncatedFormsReadAsFarAsTheyGo)
{
    const auto good = RichForm({1, 2, 3});
    for (std::size_t length = 0; length < good.size(); ++length) {
        CMemFile file(std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)));
        CArchive ar(&file, CArchive::load);
        try {
            CRiffListArchive form(&ar, "ZIV8");
            CRiffListArchive images(&form, "imgs");
            CRiffChunkArchive image(images, "img ");
            image.ReadValue<std::uint8_t>();
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
    }
}

} // namespace
} // namespace corvantia

#include "TestObjects.h"
#include "archive/binary/XBinReadArchive.h"
#include "archive/binary/XBinStoreArchive.h"

namespace corvantia {
namespace {

TEST(RiffArchive, CarriesAnObjectTreeInACompressedChunk)
{
    testing::RegisterTestClasses();
    const auto tree = testing::SampleTree(true);
    CMemFile keyed;
    {
        CXBinStoreArchive ar;
        ar.OpenStream(&keyed);
        ar.WriteHeader();
        ar.ObjectBegin("Design");
        ar.Write(*tree);
        ar.ObjectEnd();
    }
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CRiffListArchive form(&ar, "ZIV9");
        CRiffChunkArchive chunk(form, "proj");
        CCompressData compressor;
        std::uint32_t crc = 0;
        ASSERT_TRUE(compressor.Compress(keyed.Data(), keyed.GetLength(), &crc));
        chunk << static_cast<std::uint32_t>(keyed.GetLength()) << crc;
        compressor.SaveCompressedData(chunk);
    }
    CArchive ar(&file, CArchive::load);
    file.Seek(0);
    CRiffListArchive form(&ar, "ZIV9");
    CRiffChunkArchive chunk(form, "proj");
    const auto size = chunk.ReadValue<std::uint32_t>();
    const auto crc = chunk.ReadValue<std::uint32_t>();
    std::vector<std::uint8_t> packed(static_cast<std::size_t>(chunk.GetLength()) - 8);
    chunk.ReadExact(packed.data(), packed.size());
    std::vector<std::uint8_t> restored(size);
    ASSERT_EQ(CDecompressData::Decompress(packed.data(), packed.size(), restored.data(), size, crc, false),
        CDecompressData::ok);
    CXBinReadArchive reader;
    ASSERT_TRUE(reader.OpenBuffer(restored)) << reader.LastError();
    testing::Branch read;
    ASSERT_TRUE(reader.ObjectBegin("Design"));
    ASSERT_TRUE(reader.Read(read));
    EXPECT_TRUE(read.Equals(*tree));
}

} // namespace
} // namespace corvantia
