#include "platform/serial/Object.h"

#include "platform/serial/Archive.h"

#include <atomic>

namespace corvantia {

const CRuntimeClass CObject::classRecord{"CObject", NoSchema, nullptr, nullptr, {}};

namespace {

/// Threads take identities in blocks, so that making many objects at once does not contend for one counter.
constexpr std::uint64_t kIdentityBlock = 4096;
std::atomic<std::uint64_t> g_nextIdentityBlock{1};

/// The calling thread's block. Every object and point takes an identity, so the block is reached by the static
/// model: the library is linked at start, never opened later, and the general model's lookup cost more than the
/// count itself.
struct IdentityBlock {
    std::uint64_t next = 0;
    std::uint64_t end = 0;
};
[[gnu::tls_model("initial-exec")]] thread_local IdentityBlock t_identityBlock;

} // namespace

std::uint64_t CObject::NextIdentity() noexcept
{
    auto& [next, end] = t_identityBlock;
    if (next == end) {
        next = g_nextIdentityBlock.fetch_add(1, std::memory_order_relaxed) * kIdentityBlock;
        end = next + kIdentityBlock;
    }
    return next++;
}

CObject::~CObject()
{
    if (m_loadEntry)
        m_loadEntry->object = nullptr;
}

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classRecord;
}

void CObject::Serialize(CArchive&)
{
}

bool CObject::IsKindOf(const CRuntimeClass* cls) const
{
    return GetRuntimeClass()->IsDerivedFrom(cls);
}

} // namespace corvantia
