/*
 * Carries stitch parameters between the outlines of a fill tree and the stitch record of an owner.
 * A write fills the record from one outline; merges then compare further outlines with it and
 * replace differing values with a mixed marker. CopyParamsFrom goes the other way and skips marked
 * values, so outlines keep what they did not share. Outlines of kind kParent pass the exchange and
 * the copy on to their children.
 */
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

// The markers are the largest values of their types, so a real value of that size could not be
// told from a mixed one.
constexpr double kMixedDouble = std::numeric_limits<double>::max();
constexpr int kMixedInt = INT_MAX;

constexpr std::size_t kPartitionBytes = 8;

template <class T> T MixedValue()
{
    return std::is_floating_point_v<T> ? static_cast<T>(kMixedDouble) : static_cast<T>(kMixedInt);
}

template <class T> void MarkMixedUnlessEqual(T& recorded, T own)
{
    // A marker stays once set, because later ordinary values differ from it too: 3 then 4 gives
    // INT_MAX, and another 3 leaves it.
    if (recorded != own)
        recorded = MixedValue<T>();
}

template <class T> void TakeHeld(T& target, T value)
{
    if (value != MixedValue<T>())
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
    // A mixed type says nothing about this outline, so its kind and fill type stay. Type 211 makes
    // it a hole, 212 a split and anything else a fill.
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
    // The first byte speaks for the whole sequence, which is taken entire or not at all.
    if (from.m_partitionSequence[0] != kMixedPartition)
        m_Params.m_partitionSequence = from.m_partitionSequence;
}

void CCmplxFillOutline::ExchangeStitchParams(COutlines& owner, bool toRecord)
{
    if (GetOutlineKind() == OutlineType::kParent) {
        for (const auto& child : m_ChildOutlines)
            child->ExchangeStitchParams(owner, toRecord);
        return;
    }
    CStitchParam& record = owner.StitchParam();
    // One outline has to be written before others are merged, since a merge compares with what the
    // record already holds. A write through a group leaves the values of its last child.
    if (toRecord) {
        WriteStitchParams(record);
        return;
    }
    MergeStitchParams(record);
}

// Holes and splits report their kind instead of the stored fill type, which lets CopyParamsFrom
// restore the kind from the record.
int CCmplxFillOutline::KindStitchType() const
{
    switch (GetOutlineKind()) {
    case OutlineType::kHole:
        return kHoleStitchType;
    case OutlineType::kSplit:
        return kSplitStitchType;
    default:
        return m_Params.m_nFillKind;
    }
}

void CCmplxFillOutline::WriteStitchParams(CStitchParam& record) const
{
    record.m_nStitchKind = KindStitchType();
    record.m_dMinLineStitchLength = m_Params.m_dMinLineStitchLength;
    record.m_dStitchLength = m_Params.m_dStitchLength;
    record.m_nNumPartLines = m_Params.m_nNumPartLines;
    record.m_dPartLineAngle = m_Params.m_dPartLineAngle;
    record.m_bUseSatinValue2 = m_Params.m_bUseSatinValue;
    record.m_dSatinValue2 = m_Params.m_dSatinValue;
    record.m_partitionSequence = m_Params.m_partitionSequence;
}

void CCmplxFillOutline::MergeStitchParams(CStitchParam& record) const
{
    // A value that this outline does not share with the outlines merged before becomes mixed.
    MarkMixedUnlessEqual(record.m_bUseSatinValue2, m_Params.m_bUseSatinValue);
    MarkMixedUnlessEqual(record.m_dSatinValue2, m_Params.m_dSatinValue);
    MarkMixedUnlessEqual(record.m_dMinLineStitchLength, m_Params.m_dMinLineStitchLength);
    MarkMixedUnlessEqual(record.m_dStitchLength, m_Params.m_dStitchLength);
    MarkMixedUnlessEqual(record.m_nNumPartLines, m_Params.m_nNumPartLines);
    MarkMixedUnlessEqual(record.m_dPartLineAngle, m_Params.m_dPartLineAngle);
    MarkMixedUnlessEqual(record.m_nRandomFillType, m_Params.m_nRandomFillType);
    MarkMixedUnlessEqual(record.m_dRandomFillFactor, m_Params.m_dRandomFillFactor);
    MarkMixedUnlessEqual(record.m_bRandomFill, m_Params.m_bRandomFill);
    // Only the bytes in use count: with 3 lines, 3 bytes are compared. If the line counts
    // differed, the field has just become INT_MAX, and the clamp makes it all 8.
    const std::size_t compared
        = static_cast<std::size_t>(std::clamp(record.m_nNumPartLines, 0, static_cast<int>(kPartitionBytes)));
    if (!std::equal(record.m_partitionSequence.begin(), record.m_partitionSequence.begin() + compared,
            m_Params.m_partitionSequence.begin()))
        record.m_partitionSequence[0] = kMixedPartition;
    const int type = record.m_nStitchKind;
    // Holes and splits match by kind, whatever fill type they store.
    const bool kindType = (GetOutlineKind() == OutlineType::kHole && type == kHoleStitchType)
        || (GetOutlineKind() == OutlineType::kSplit && type == kSplitStitchType);
    if (!kindType && type != m_Params.m_nFillKind)
        record.m_nStitchKind = kMixedStitchType;
}

bool DeleteFromFillTree(CCmplxFillOutline& outline)
{
    CCmplxFillOutline* parent = outline.GetParentOutline();
    if (!parent)
        return false;
    // The outline is handed to its parent for deletion, so the reference must not be used
    // afterwards. A root has no parent and is left to the caller.
    parent->DeleteChildOutline(&outline);
    return true;
}

} // namespace corvantia
