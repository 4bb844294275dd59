/*
 * Numbers colour blocks as objects pass through Next in sewing order; m_running and m_block carry
 * the colour and block reached from one object to the next.
 */
#include "app/view/ColorBlockWalk.h"

#include "objects/core/Outlines.h"

#include <algorithm>

namespace corvantia {

CColorBlockWalk::CColorBlockWalk(int paletteSize) : m_paletteSize(std::max(1, paletteSize))
{
    m_running.m_nColor = CColorInfo::NoColor;
}

CColorBlockWalk::Blocks CColorBlockWalk::Next(COutlines& object)
{
    // The design's very first colour stays in block 0, as no colour is running yet.
    const bool changesFirst = m_running.m_nColor != CColorInfo::NoColor && object.GetColorCount() > 0
        && !object.IsVectorObject() && !object.GetColorInfo(0)->IsEqual(m_running);
    Blocks blocks;
    blocks.first = m_block + (changesFirst ? 1 : 0);
    m_block += object.MergeColorInfo(m_running);
    // From block 2, with a merge answering 2, a new first colour gives blocks 3 to 4, a continued
    // one 2 to 4.
    blocks.last = std::max(blocks.first, m_block);
    return blocks;
}

bool CColorBlockWalk::Sews(const Blocks& blocks, int entry) const
{
    for (int block = blocks.first; block <= blocks.last; ++block)
        if (EntryOf(block) == entry)
            return true;
    return false;
}

bool CColorBlockWalk::SewsOnly(const Blocks& blocks, int entry) const
{
    for (int block = blocks.first; block <= blocks.last; ++block)
        if (EntryOf(block) != entry)
            return false;
    return true;
}

} // namespace corvantia
