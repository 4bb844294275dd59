#include "generator/columns/RandomStitchOffset.h"

#include "platform/numbers/Random.h"

#include <cmath>

namespace corvantia {

namespace {

constexpr double kDivisor = 32768.0;

} // namespace

bool CRandomStitchOffset::Init(int kind, double amount)
{
    if (kind == kNone)
        return false;
    m_kind = kind;
    m_amount = amount;
    m_seeded = false;
    return true;
}

double CRandomStitchOffset::NextRandom()
{
    // The thread's generator stands in for a time-seeded one, so that a seeded thread stitches the same
    // design the same way every time.
    if (!m_seeded) {
        for (int i = 0; i < kTableSize; ++i)
            NextRandom15();
        for (double& entry : m_table)
            entry = NextRandom15();
        m_current = NextRandom15();
        m_seeded = true;
    }
    const auto j = static_cast<std::size_t>(std::floor(m_current * kTableSize / kDivisor));
    m_current = m_table[j];
    m_table[j] = NextRandom15();
    return m_current / kDivisor;
}

void CRandomStitchOffset::Apply(CPoint2D& p, CPoint2D& q)
{
    if (m_kind == kNone)
        return;
    const double r = NextRandom();
    const CPoint2D d = ((2.0 * r - 1.0) * m_amount) * (q - p);
    if (m_kind == kFirstPoint || m_kind == kBothPoints)
        p = p + d;
    if (m_kind == kSecondPoint || m_kind == kBothPoints)
        q = q - d;
}

} // namespace corvantia
