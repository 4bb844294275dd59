/*
 * Reads and writes nested RIFF lists and chunks, holding each open one in a memory file of its
 * own. When storing, content collects there until Finish passes signature, length and bytes to the
 * parent, because the length is not known earlier; a child must therefore finish before its
 * parent, which has to outlive it. When loading, a list indexes its items, and child archives
 * fetch theirs by signature through GetChunkData. Those lookups move m_current, so items with
 * equal signatures can be taken one after another.
 */
#include "archive/riff/RiffArchive.h"

#include <algorithm>
#include <cstring>

namespace corvantia {

namespace {

constexpr std::size_t SignatureSize = 4;
constexpr std::size_t ItemHeaderSize = 8;
constexpr std::string_view RiffId = "RIFF";
constexpr std::string_view ListId = "LIST";

/// A signature of exactly four characters: shorter ones are padded with spaces.
std::string FourCharacters(std::string_view signature)
{
    std::string four(signature.substr(0, SignatureSize));
    four.resize(SignatureSize, ' ');
    return four;
}

bool IsListId(std::string_view id)
{
    return id == RiffId || id == ListId;
}

// The length is cut twice: to what the parent has left, so that a wrong length cannot force a huge
// allocation, and then to what Read delivered.
CMemFile ReadUpTo(CArchive& parent, std::uint64_t length)
{
    // A stored length may promise more than there is: the bytes are taken as far as they go.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min(length, parent.BytesLeft())));
    bytes.resize(parent.Read(bytes.data(), bytes.size()));
    return CMemFile(std::move(bytes));
}

std::string ReadSignature(CFile& file)
{
    std::string signature(SignatureSize, ' ');
    signature.resize(file.Read(signature.data(), SignatureSize));
    return signature;
}

std::uint32_t ReadLength(CFile& file, bool& complete)
{
    std::uint32_t length = 0;
    complete = file.Read(&length, sizeof length) == sizeof length;
    return length;
}

} // namespace

// Opens a list directly on an archive. CArchive is given m_pMemFile.get(), so the CRiffMemory base
// has to be built before it. When loading, the list's own signature is the first thing in the
// memory file, which puts the first item at offset 4, and it replaces the one passed in.
CRiffListArchive::CRiffListArchive(CArchive* parent, std::string_view signature, bool riff)
    : CRiffMemory(), CArchive(m_pMemFile.get(), parent->IsStoring() ? store : load), m_bRiff(riff), m_pParent(parent),
      m_signature(FourCharacters(signature))
{
    // What is written inside takes the layouts of the version its container is written for.
    SetDownRevIndex(parent->GetDownRevIndex());
    if (IsStoring())
        return;
    std::string id(SignatureSize, ' ');
    parent->ReadExact(id.data(), id.size());
    const auto length = parent->ReadValue<std::uint32_t>();
    *m_pMemFile = ReadUpTo(*parent, length);
    m_signature = FourCharacters(ReadSignature(*m_pMemFile));
    BuildIndex(SignatureSize);
}

// Opens a list inside another. Unlike the constructor above, the fetched data still has its 8-byte
// item header, so the signature is at 8 and the first item at 12. When the parent has no such
// list, this one stays empty, without entries.
CRiffListArchive::CRiffListArchive(CRiffListArchive* parent, std::string_view signature, bool riff)
    : CRiffMemory(), CArchive(m_pMemFile.get(), parent->IsStoring() ? store : load), m_bRiff(riff), m_pParent(parent),
      m_signature(FourCharacters(signature))
{
    // What is written inside takes the layouts of the version its container is written for.
    SetDownRevIndex(parent->GetDownRevIndex());
    if (IsStoring())
        return;
    std::unique_ptr<CMemFile> copy = parent->GetChunkData(m_signature, ListKind);
    if (!copy)
        return;
    *m_pMemFile = std::move(*copy);
    m_pMemFile->Seek(ItemHeaderSize);
    m_signature = FourCharacters(ReadSignature(*m_pMemFile));
    BuildIndex(ItemHeaderSize + SignatureSize);
}

CRiffListArchive::~CRiffListArchive()
{
    try {
        Finish();
    } catch (...) {
        // A destructor cannot report; writers call Finish themselves to learn of a failed write.
    }
}

// Records where each item starts by hopping from header to header: an item at 4 with length 10
// puts the next at 4 + 10 + 8 = 22. Odd lengths get no padding byte, which matches what Finish
// writes. The 64-bit offset keeps a large stored length from wrapping, and an item that promises
// too much is still recorded as the last one.
void CRiffListArchive::BuildIndex(std::uint64_t firstItem)
{
    CMemFile& file = *m_pMemFile;
    std::uint64_t offset = firstItem;
    while (offset + SignatureSize <= file.GetLength()) {
        file.Seek(offset);
        const std::string id = ReadSignature(file);
        bool complete = false;
        const std::uint64_t length = ReadLength(file, complete);
        if (!complete)
            break;
        Entry entry{id, ChunkKind, offset};
        // Lists are indexed under the signature after their header, since their id says no more
        // than that they are lists.
        if (IsListId(id)) {
            entry.name = FourCharacters(ReadSignature(file));
            entry.kind = ListKind;
        }
        m_entries.push_back(std::move(entry));
        offset += length + ItemHeaderSize;
    }
    file.Seek(firstItem);
}

bool CRiffListArchive::HasChunk(std::string_view signature) const
{
    const std::string name = FourCharacters(signature);
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.name == name; });
}

std::string CRiffListArchive::GetNextChunkSig(int* kind) const
{
    const auto next = static_cast<std::size_t>(m_current + 1);
    if (next >= m_entries.size())
        return {};
    if (kind)
        *kind = m_entries[next].kind;
    return m_entries[next].name;
}

// Starts after the current entry, so repeated calls move on through equal signatures. With five
// entries and m_current at 2, the order is 3, 4 and then, with wrap, 0, 1.
int CRiffListArchive::Find(std::string_view signature, int kind, bool wrap) const
{
    const std::string name = FourCharacters(signature);
    const auto matches = [&](int i) {
        const Entry& e = m_entries[static_cast<std::size_t>(i)];
        return e.name == name && e.kind == kind;
    };
    const int count = static_cast<int>(m_entries.size());
    for (int i = m_current + 1; i < count; ++i) {
        if (matches(i))
            return i;
    }
    if (wrap) {
        for (int i = 0; i < m_current; ++i) {
            if (matches(i))
                return i;
        }
    }
    return -1;
}

bool CRiffListArchive::SeekTo(std::string_view signature, int kind, bool wrap)
{
    const int found = Find(signature, kind, wrap);
    if (found < 0)
        return false;
    m_current = found;
    const std::uint64_t offset = m_entries[static_cast<std::size_t>(found)].offset;
    if (m_pMemFile && offset < m_pMemFile->GetLength() && m_pMemFile->GetPosition() != offset)
        m_pMemFile->Seek(offset);
    return true;
}

// Returns the item with its 8-byte header, which callers skip, and makes it the current one. The
// end comes from the next entry's offset, not from the stored length: entries at 4 and 22 give 18
// bytes. Both ends are clamped to the file, and the last item runs to its end.
std::unique_ptr<CMemFile> CRiffListArchive::GetChunkData(std::string_view signature, int kind)
{
    const int found = Find(signature, kind, true);
    if (found < 0 || !m_pMemFile)
        return nullptr;
    m_current = found;
    const auto index = static_cast<std::size_t>(found);
    const std::uint64_t length = m_pMemFile->GetLength();
    const std::uint64_t begin = std::min(m_entries[index].offset, length);
    const std::uint64_t end = index + 1 < m_entries.size() ? std::min(m_entries[index + 1].offset, length) : length;
    return std::make_unique<CMemFile>(m_pMemFile->Data() + begin, static_cast<std::size_t>(end - begin));
}

void CRiffListArchive::RecordItemStart()
{
    if (m_pMemFile)
        m_itemStarts.push_back(m_pMemFile->GetLength());
}

// Starts a chunk whose data is then written straight into this list, without a CRiffChunkArchive.
// Its length is stored as zero and filled in by Finish, once the start of the following item is
// known. When loading, it does nothing and answers true.
bool CRiffListArchive::BeginNextChunk(std::string_view signature)
{
    if (!IsStoring() || !m_pMemFile)
        return true;
    // Flushed first, so that the file length taken as the start counts everything written so far.
    Flush();
    RecordItemStart();
    m_inPlaceChunks.push_back(m_pMemFile->GetLength());
    const std::string four = FourCharacters(signature);
    Write(four.data(), four.size());
    *this << std::uint32_t{0};
    return true;
}

void CRiffListArchive::Finish()
{
    if (m_finished)
        return;
    // Set before writing, so that after an exception the destructor does not write the list a
    // second time.
    m_finished = true;
    if (IsStoring() && m_pMemFile) {
        Flush();
        Close();
        std::vector<std::uint8_t> contents = m_pMemFile->Detach();
        // The total size closes the last chunk. With in-place chunks at 0 and 20 and 50 bytes in
        // all, the lengths become 20 - 0 - 8 = 12 and 50 - 20 - 8 = 22.
        m_itemStarts.push_back(contents.size());
        std::sort(m_itemStarts.begin(), m_itemStarts.end());
        for (const std::uint64_t start : m_inPlaceChunks) {
            const auto next = std::upper_bound(m_itemStarts.begin(), m_itemStarts.end(), start);
            const auto size = static_cast<std::uint32_t>(*next - start - ItemHeaderSize);
            std::memcpy(contents.data() + start + SignatureSize, &size, sizeof size);
        }
        const std::string_view id = m_bRiff ? RiffId : ListId;
        // A parent list notes this start too, because it ends an in-place chunk begun there
        // before.
        if (auto* list = dynamic_cast<CRiffListArchive*>(m_pParent))
            list->RecordItemStart();
        // The stored length includes the list signature, which is not part of contents: 50 bytes
        // are announced as 54.
        m_pParent->Write(id.data(), id.size());
        *m_pParent << static_cast<std::uint32_t>(contents.size() + SignatureSize);
        m_pParent->Write(m_signature.data(), m_signature.size());
        m_pParent->Write(contents.data(), contents.size());
    } else {
        Close();
    }
    m_pMemFile.reset();
}

CRiffChunkArchive::CRiffChunkArchive(CRiffListArchive& list, std::string_view signature)
    : CRiffMemory(), CArchive(m_pMemFile.get(), list.IsStoring() ? store : load), m_pParent(&list),
      m_signature(FourCharacters(signature))
{
    // What is written inside takes the layouts of the version its container is written for.
    SetDownRevIndex(list.GetDownRevIndex());
    if (IsStoring())
        return;
    std::unique_ptr<CMemFile> copy = list.GetChunkData(m_signature, CRiffListArchive::ChunkKind);
    if (!copy)
        return;
    *m_pMemFile = std::move(*copy);
    // An item cut off inside its header leaves the position at the end, and so a data length of
    // zero.
    m_pMemFile->Seek(std::min<std::uint64_t>(ItemHeaderSize, m_pMemFile->GetLength()));
    m_dataStart = m_pMemFile->GetPosition();
}

CRiffChunkArchive::CRiffChunkArchive(CArchive& ar, std::string_view signature)
    : CRiffMemory(), CArchive(m_pMemFile.get(), ar.IsStoring() ? store : load), m_pParent(&ar),
      m_signature(FourCharacters(signature))
{
    // What is written inside takes the layouts of the version its container is written for.
    SetDownRevIndex(ar.GetDownRevIndex());
    if (IsStoring())
        return;
    std::string id(SignatureSize, ' ');
    ar.ReadExact(id.data(), id.size());
    const auto length = ar.ReadValue<std::uint32_t>();
    *m_pMemFile = ReadUpTo(ar, length);
}

CRiffChunkArchive::~CRiffChunkArchive()
{
    try {
        Finish();
    } catch (...) {
        // A destructor cannot report; writers call Finish themselves to learn of a failed write.
    }
}

// Counts the data without the item header; after Finish the memory file is gone and the answer is
// 0.
int CRiffChunkArchive::GetLength() const
{
    if (!m_pMemFile)
        return 0;
    return static_cast<int>(m_pMemFile->GetLength() - m_dataStart);
}

// Works like the list's Finish, but the length covers the data alone, as a chunk's signature
// stands before its length.
void CRiffChunkArchive::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (IsStoring() && m_pMemFile) {
        Flush();
        Close();
        const std::vector<std::uint8_t> data = m_pMemFile->Detach();
        if (auto* list = dynamic_cast<CRiffListArchive*>(m_pParent))
            list->RecordItemStart();
        m_pParent->Write(m_signature.data(), m_signature.size());
        *m_pParent << static_cast<std::uint32_t>(data.size());
        m_pParent->Write(data.data(), data.size());
    } else {
        Close();
    }
    m_pMemFile.reset();
}

} // namespace corvantia
