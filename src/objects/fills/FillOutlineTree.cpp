#include "generator/params/StitchParam.h"
#include "objects/fills/FillOutline.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <type_traits>

namespace corvantia {

namespace {

/// Stitch types of a design object that name an outline kind, and the one that names no single type.
constexpr int kMixedStitchType = 206;
constexpr int kHoleStitchType = 211;
constexpr int kSplitStitchType = 212;
/// A first partition byte that marks the sequence as mixed.
constexpr std::uint8_t kMixedPartition = 255;

constexpr double kMixedDouble = std::numeric_limits<double>::max();
constexpr int kMixedInt = INT_MAX;

template <class T> void TakeHeld(T& target, T value)
{
    const T mixed = std::is_floating_point_v<T> ? static_cast<T>(kMixedDouble) : static_cast<T>(kMixedInt);
    if (value != mixed)
        target = value;
}

} // namespace

void CCmplxFillOutline::CopyParamsFrom(const COutlines& source)
{
    if (GetOutlineKind() == OutlineType::kParent) {
        for (const auto& child : m_ChildOutlines)
            child->CopyParamsFrom(source);
        return;
    }
    const CStitchParam& from = source.StitchParam();
    const int type = from.m_nStitchKind;
    if (type != kMixedStitchType) {
        m_Params.m_nFillKind = type;
        SetOutlineKind(type == kHoleStitchType ? OutlineType::kHole
                : type == kSplitStitchType     ? OutlineType::kSplit
                                               : OutlineType::kFill);
    }
    TakeHeld(m_Params.m_dMinLineStitchLength, from.m_dMinLineStitchLength);
    TakeHeld(m_Params.m_dStitchLength, from.m_dStitchLength);
    TakeHeld(m_Params.m_nNumPartLines, from.m_nNumPartLines);
    TakeHeld(m_Params.m_dPartLineAngle, from.m_dPartLineAngle);
    TakeHeld(m_Params.m_bUseSatinValue, from.m_bUseSatinValue2);
    TakeHeld(m_Params.m_dSatinValue, from.m_dSatinValue2);
    TakeHeld(m_Params.m_nRandomFillType, from.m_nRandomFillType);
    TakeHeld(m_Params.m_dRandomFillFactor, from.m_dRandomFillFactor);
    TakeHeld(m_Params.m_bRandomFill, from.m_bRandomFill);
    if (from.m_partitionSequence[0] != kMixedPartition)
        m_Params.m_partitionSequence = from.m_partitionSequence;
}

bool DeleteFromFillTree(CCmplxFillOutline& outline)
{
    CCmplxFillOutline* parent = outline.GetParentOutline();
    if (!parent)
        return false;
    parent->DeleteChildOutline(&outline);
    return true;
}

} // namespace corvantia
