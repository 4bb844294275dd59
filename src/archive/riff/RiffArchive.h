#pragma once

#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvantia {

/// Holds the memory file that a RIFF list or chunk archive works on, so that it exists before the archive does.
class CRiffMemory {
protected:
    explicit CRiffMemory(std::unique_ptr<CMemFile> file = std::make_unique<CMemFile>())
        : m_pMemFile(std::move(file)) { }
    std::unique_ptr<CMemFile> m_pMemFile;
};

/// A list of a RIFF container: a "RIFF" form or a nested "LIST" holding chunks and lists, each found by its
/// four-character signature. The list is itself a class archive over its contents in memory. Items are not padded:
/// the next one starts right after the last data byte, also after an odd length.
class CRiffListArchive : private CRiffMemory, public CArchive {
public:
    static constexpr int ChunkKind = 0;
    static constexpr int ListKind = 1;

    /// A top-level list on a file's archive. Loading reads the list and takes the stored form type as signature;
    /// the caller checks GetSignature.
    CRiffListArchive(CArchive* parent, std::string_view signature, bool riff = true);
    /// A list nested in another. Loading finds it by its form type; without one the list is empty.
    CRiffListArchive(CRiffListArchive* parent, std::string_view signature, bool riff = false);
    ~CRiffListArchive() override;

    std::string GetSignature() const { return m_signature; }
    /// The bytes of the list's contents.
    int GetLength() const { return static_cast<int>(m_pMemFile ? m_pMemFile->GetLength() : 0); }
    /// Whether any chunk or nested list has that name.
    bool HasChunk(std::string_view signature) const;
    /// The name (and kind) of the entry after the current one; empty at the last.
    std::string GetNextChunkSig(int* kind = nullptr) const;
    /// Makes the next entry of that name and kind current, searching after the current one and, with wrap, then
    /// from the first up to (not including) the current one; the list's stream is positioned at its header.
    bool SeekTo(std::string_view signature, int kind, bool wrap);
    /// A copy of the entry's bytes from its header to the next entry, found as SeekTo with wrap finds it.
    std::unique_ptr<CMemFile> GetChunkData(std::string_view signature, int kind);
    /// Storing: starts a chunk written straight into the list's own stream; its size is set when the list finishes.
    bool BeginNextChunk(std::string_view signature);
    /// Writes the finished list into its parent (storing) and frees its memory. Nothing happens a second time.
    void Finish();

private:
    friend class CRiffChunkArchive;
    struct Entry {
        std::string name;
        int kind = ChunkKind;
        std::uint64_t offset = 0;
    };
    void BuildIndex(std::uint64_t firstItem);
    int Find(std::string_view signature, int kind, bool wrap) const;
    /// Notes where the next item written into the list begins.
    void RecordItemStart();

    bool m_bRiff;
    CArchive* m_pParent;
    std::string m_signature;
    std::vector<Entry> m_entries;
    int m_current = -1;
    std::vector<std::uint64_t> m_itemStarts;
    std::vector<std::uint64_t> m_inPlaceChunks;
    bool m_finished = false;
};

/// A chunk of a RIFF container: a signature, a 32-bit length and the data, itself a class archive over its data.
class CRiffChunkArchive : private CRiffMemory, public CArchive {
public:
    /// A chunk inside a list. Loading takes the list's next chunk of that name; without one the chunk is empty.
    CRiffChunkArchive(CRiffListArchive& list, std::string_view signature);
    /// A chunk at the current position of any archive, such as a list positioned by SeekTo.
    CRiffChunkArchive(CArchive& ar, std::string_view signature);
    ~CRiffChunkArchive() override;

    std::string GetSignature() const { return m_signature; }
    /// The length of the data, or the bytes written so far when storing.
    int GetLength() const;
    void Finish();

private:
    CArchive* m_pParent;
    std::string m_signature;
    std::uint64_t m_dataStart = 0;
    bool m_finished = false;
};

} // namespace corvantia
