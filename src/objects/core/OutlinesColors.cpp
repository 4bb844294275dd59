#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"

#include <algorithm>
#include <stdexcept>

namespace corvantia {

namespace {

/// Colour sequence flags of `CollectColorSequence`.
constexpr int kSequenceEveryColor = 0x01;
constexpr int kSequenceLetterByLetter = 0x02;
/// Sequence mode that keeps the colour indexes as they are.
constexpr int kKeepIndexes = -1;

void Show(std::vector<int>& hidden, int block)
{
    hidden.erase(std::remove(hidden.begin(), hidden.end(), block), hidden.end());
}

void Hide(std::vector<int>& hidden, int block)
{
    if (std::find(hidden.begin(), hidden.end(), block) == hidden.end())
        hidden.push_back(block);
}

void CopyColorFields(CColorInfo& target, const CColorInfo& info)
{
    target.m_nColor = info.m_nColor;
    target.m_strType = info.m_strType;
    target.m_nCode = info.m_nCode;
    target.m_strName = info.m_strName;
    target.m_nColorRefIdx = info.m_nColorRefIdx;
    target.m_nColorIndex = info.m_nColorIndex;
    if (info.GetNeedlePattern())
        target.SetNeedlePattern(info.GetNeedlePattern());
}

} // namespace

int COutlines::GetColorCount() const
{
    return static_cast<int>(m_extraColors.size()) + 1;
}

int COutlines::GetColorOverride() const
{
    return -1;
}

void COutlines::InitColorCount()
{
    m_nColorCount = ObjectType() == ObjectTypeCode::kLettering ? 2 : 1;
}

void COutlines::ResetColorCount()
{
    m_nColorCount = 0;
}

CColorInfo COutlines::GetColorInfoCopy() const
{
    return m_colorInfo;
}

CColorInfo COutlines::GetLastColorInfo() const
{
    return m_extraColors.empty() ? m_colorInfo : m_extraColors.back();
}

int COutlines::CountUsedColors() const
{
    return static_cast<int>(
        std::count_if(m_colorFlags.begin(), m_colorFlags.end(), [](int f) { return (f & ColorUsedFlag) != 0; }));
}

int COutlines::IsColorUsed(int number) const
{
    if (number < 0 || number >= static_cast<int>(m_colorFlags.size()))
        return 0;
    return (m_colorFlags[number] & ColorUsedFlag) != 0 ? 1 : 0;
}

void COutlines::SetColorUsed(int number, int used)
{
    const int colors = GetColorCount() + (ObjectType() == ObjectTypeCode::kCrossStitchWalk ? 1 : 0);
    m_colorFlags.resize(static_cast<std::size_t>(colors), 0);
    if (GetColorCount() == 1) {
        m_colorFlags.clear();
        return;
    }
    if (number < 0)
        throw std::invalid_argument("colour number below 0");
    if (number >= static_cast<int>(m_colorFlags.size()))
        return;
    if (used)
        m_colorFlags[number] |= ColorUsedFlag;
    else
        m_colorFlags[number] &= ~ColorUsedFlag;
}

CColorInfo* COutlines::GetColorInfo(int number)
{
    if (number < 0) {
        for (int i = 0; i < GetColorCount(); ++i)
            if (IsColorUsed(i))
                return GetColorInfo(i);
        return &m_colorInfo;
    }
    if (number == 0)
        return &m_colorInfo;
    if (number - 1 < static_cast<int>(m_extraColors.size()))
        return &m_extraColors[number - 1];
    return nullptr;
}

int COutlines::ApplyColorInfo(CColorInfo* out, int number)
{
    if (number < 0) {
        for (int i = 0; i < GetColorCount(); ++i)
            if (IsColorUsed(i))
                return ApplyColorInfo(out, i);
        number = 0;
    }
    const CColorInfo* color = GetColorInfo(number);
    if (!color || !out)
        return 0;
    out->Copy(*color);
    return 1;
}

int COutlines::SetColorInfo(const CColorInfo* info, int number)
{
    if (!info)
        return 0;
    if (number < 0) {
        if (CountUsedColors() > 0) {
            int changed = 0;
            for (int i = 0; i < GetColorCount(); ++i)
                if (IsColorUsed(i))
                    changed |= SetColorInfo(info, i);
            return changed;
        }
        number = 0;
    }
    // The object's own record, whichever record a subclass hands out as its colour.
    CColorInfo* target = COutlines::GetColorInfo(number);
    if (!target || target->IsEqual(*info))
        return 0;
    CopyColorFields(*target, *info);
    return 1;
}

bool COutlines::IsColorBlockVisible(int block) const
{
    if (m_bHidden)
        return false;
    if (std::find(m_hiddenBlocks.begin(), m_hiddenBlocks.end(), block) != m_hiddenBlocks.end())
        return false;
    return block < 1 || block < GetColorCount();
}

void COutlines::FindColorIndex(int block, int hide)
{
    if (hide)
        Hide(m_hiddenBlocks, block);
    else
        Show(m_hiddenBlocks, block);
}

int COutlines::SelectByColor(const CColorInfo& color, int action, OutlineList& list)
{
    const int colors = GetColorCount();
    auto select = [&] {
        if (std::find(list.begin(), list.end(), this) == list.end())
            list.push_back(this);
    };
    if (action == ColorAction::ShowAll) {
        m_bHidden = 0;
        if (colors > 1)
            m_hiddenBlocks.clear();
        return 1;
    }
    for (int i = 0; i < colors; ++i) {
        const CColorInfo& own = *GetColorInfo(i);
        const bool match = colors == 1 ? own.m_nColor == color.m_nColor : own.IsEqual(color);
        const bool several = colors > 1;
        switch (action) {
        case ColorAction::SelectMatching:
            if (match)
                select();
            break;
        case ColorAction::ShowMatching:
        case ColorAction::ShowOthers:
            if (match == (action == ColorAction::ShowMatching)) {
                m_bHidden = 0;
                if (several)
                    Show(m_hiddenBlocks, i);
            }
            break;
        case ColorAction::HideMatching:
        case ColorAction::HideOthers:
            if (match == (action == ColorAction::HideMatching)) {
                if (several)
                    Hide(m_hiddenBlocks, i);
                else
                    m_bHidden = 1;
            }
            break;
        case ColorAction::ShowOnlyMatching:
            if (match) {
                m_bHidden = 0;
                if (several)
                    Show(m_hiddenBlocks, i);
            } else if (several) {
                Hide(m_hiddenBlocks, i);
            } else {
                m_bHidden = 1;
            }
            break;
        default:
            break;
        }
    }
    return 1;
}

int COutlines::MergeColorInfo(CColorInfo& running)
{
    if (IsVectorObject())
        return 0;
    if (running.m_nColor == CColorInfo::NoColor) {
        running.Copy(m_colorInfo);
        return 0;
    }
    int changes = 0;
    for (int i = 0; i < GetColorCount(); ++i) {
        // A colour that the object counts before its list has been filled has nothing to merge yet.
        const CColorInfo* own = GetColorInfo(i);
        if (own && !own->IsEqual(running)) {
            running.Copy(*own);
            ++changes;
        }
    }
    return changes;
}

void COutlines::CollectColorSequence(ColorSequenceArray& sequence, int mode, int, int flags)
{
    const int type = ObjectType();
    const bool letterByLetter = (flags & kSequenceLetterByLetter) != 0 && type == ObjectTypeCode::kLettering;
    if (!letterByLetter && (IsVectorObject() || (type == ObjectTypeCode::kOutlineGroup && ContainsDesign())))
        return;
    const int colors = GetColorCount();
    if (mode != 0 && mode != kKeepIndexes)
        for (int i = 0; i < colors; ++i)
            GetColorInfo(i)->m_nColorIndex = -1;

    for (int i = 0; i < colors; ++i) {
        CColorInfo color = *GetColorInfo(i);
        const bool differs = sequence.empty() || !sequence.back().color.IsEqual(color);
        const bool append = differs || (colors >= 2 && mode == 0) || (flags & kSequenceEveryColor) || letterByLetter;
        if (!append) {
            // A colour that goes on with the last entry is sewn in that entry's place.
            if (mode == 0)
                GetColorInfo(i)->m_nColorIndex = sequence.back().color.m_nColorIndex;
            continue;
        }
        if (color.m_nColorIndex == -2 && mode != kKeepIndexes) {
            // A colour without a place yet joins the last entry when it is the same thread.
            if (!sequence.empty() && sequence.back().color.IsEqual(color)) {
                GetColorInfo(i)->m_nColorIndex = sequence.back().color.m_nColorIndex;
                continue;
            }
            color.m_nColorIndex = -1;
        }
        if (mode == 0 && color.m_nColorIndex != static_cast<int>(sequence.size())) {
            // The index is not part of a colour's equality, so it is stored directly.
            color.m_nColorIndex = static_cast<int>(sequence.size());
            GetColorInfo(i)->m_nColorIndex = color.m_nColorIndex;
        }
        sequence.push_back({IsColorBlockVisible(i) ? 1 : 0, color, m_bLocked, letterByLetter ? this : nullptr});
    }
}

int COutlines::CollectPointLists(
    std::vector<DigitizePointList*>& outlines, std::vector<DigitizePointList*>&, std::vector<DigitizePoint*>& entryExit)
{
    const std::size_t before = outlines.size();
    if (!m_mainPoints.empty())
        outlines.push_back(&m_mainPoints);
    for (DigitizePoint* point : {GetEntryPointPtr(), GetExitPointPtr()})
        if (point)
            entryExit.push_back(point);
    return static_cast<int>(outlines.size() - before);
}

} // namespace corvantia
